// "Event": an event's properties (device, interface, name, message, times,
// count and the entry's own properties) and its journal of notes, which the
// engineer adds to and deletes from.
#pragma once

#include "outside/eventlog/EventItem.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace mapcommands::events {

class CEventPropertiesDlg : public CDialog {
    DECLARE_DYNAMIC(CEventPropertiesDlg)
public:
    enum ControlId : UINT {
        IDD_EVENT_PROPERTIES = 244,
        IDC_EVENT_GRID = 265,
        IDC_JOURNAL_LIST = 252,
        IDC_JOURNAL_EDIT = 260,
        IDC_JOURNAL_ADD = 263,
        IDC_JOURNAL_DELETE = 264,
        IDC_INFORMATION_LABEL = 266,
        IDC_JOURNAL_LABEL = 267,
    };
    CEventPropertiesDlg(QV_Event::EventItem& item, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // With a note typed and not added, adds it and keeps the dialog open.
    void OnOK() override;
    CString GetDialogClassName() const override { return "CEventPropertiesDlg"; }

    afx_msg void OnAdd();
    afx_msg void OnDelete();

protected:
    void BuildLayout() override;
    DECLARE_MESSAGE_MAP()

private:
    void FillJournal();
    bool HasTypedNote() const;

    QV_Event::EventItem& m_item;
    CStatic m_infoLabel, m_journalLabel;
    CListCtrl m_grid;
    CListBox m_journal;
    CEdit m_note;
    CButton m_add, m_delete, m_ok, m_cancel;
};

} // namespace mapcommands::events
