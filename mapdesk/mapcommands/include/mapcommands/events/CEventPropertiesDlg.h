// "Event": the property sheet of one event, with two pages: "Information"
// (device, interface, name, message, times, count and the entry's own
// properties) and "Journal" (the event's notes, which the engineer adds to
// and deletes from).
#pragma once

#include "outside/eventlog/EventItem.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

class QTabWidget;

namespace mapcommands::events {

// The sheet's title bar.
constexpr const char* kEventSheetTitle = "Event Properties";
constexpr const char* kInformationPageText = "Information";
constexpr const char* kJournalPageText = "Journal";
constexpr const char* kGridFailedText = "The system failed to create the grid control.";

// The information page: a read-only grid of (property, value) rows.
class CEventInformationDlg : public CWnd {
public:
    enum : UINT { IDD = 244, IDC_EVENT_GRID = 265 };
    explicit CEventInformationDlg(QV_Event::EventItem& item) : m_item(item) {}
    // The page inside the sheet with its grid filled; without a grid the
    // page stays empty and the engineer is told.
    BOOL CreatePage(CWnd* sheet, const RECT& rect);

private:
    QV_Event::EventItem& m_item;
    CListCtrl m_grid;
};

// The journal page: the notes newest first, a note to add and the one
// selected to delete.
class CEventJournalDlg : public CWnd {
public:
    enum : UINT {
        IDD = 245,
        IDC_JOURNAL_LIST = 252,
        IDC_JOURNAL_EDIT = 260,
        IDC_JOURNAL_ADD = 263,
        IDC_JOURNAL_DELETE = 264,
    };
    explicit CEventJournalDlg(QV_Event::EventItem& item) : m_item(item) {}
    BOOL CreatePage(CWnd* sheet, const RECT& rect);
    bool HasTypedNote() const;

    afx_msg void OnAdd();
    afx_msg void OnDelete();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillJournal();

    QV_Event::EventItem& m_item;
    CListBox m_journal;
    CEdit m_note;
    CButton m_add, m_delete;
};

class CEventPropertiesDlg : public CDialog {
    DECLARE_DYNAMIC(CEventPropertiesDlg)
public:
    // The pages' controls, as the sheet finds them.
    enum ControlId : UINT {
        IDC_EVENT_GRID = CEventInformationDlg::IDC_EVENT_GRID,
        IDC_JOURNAL_LIST = CEventJournalDlg::IDC_JOURNAL_LIST,
        IDC_JOURNAL_EDIT = CEventJournalDlg::IDC_JOURNAL_EDIT,
        IDC_JOURNAL_ADD = CEventJournalDlg::IDC_JOURNAL_ADD,
        IDC_JOURNAL_DELETE = CEventJournalDlg::IDC_JOURNAL_DELETE,
    };
    CEventPropertiesDlg(QV_Event::EventItem& item, CWnd* pParent = nullptr);

    // With a note typed and not added, adds it and keeps the sheet open.
    void OnOK() override;
    CString GetDialogClassName() const override { return "CEventPropertiesDlg"; }
    QTabWidget* GetPages() const { return m_pages; }

protected:
    void BuildLayout() override;

private:
    CEventInformationDlg m_information;
    CEventJournalDlg m_journalPage;
    QTabWidget* m_pages = nullptr;
    CButton m_ok, m_cancel;
};

} // namespace mapcommands::events
