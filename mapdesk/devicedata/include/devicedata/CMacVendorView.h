// The MAC vendor (OUI) table window: an empty document, its MDI frame and the
// view with the list of the workspace's OUI entries and the buttons Update,
// Add, Modify, Search and Delete. Every change goes straight to the
// workspace settings; the view keeps the entries it shows, row i of the
// list standing for the entry its item data names.
#pragma once

#include "dataport/KOMPlus.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <string>
#include <vector>

namespace devicedata {

class CMacVendorView;

class CMacVendorDoc : public CDocument {
    DECLARE_DYNCREATE(CMacVendorDoc)
};

class CMacVendorFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMacVendorFrame)
public:
    // The title the GUI centre gave the window stays.
    void OnUpdateFrameTitle(BOOL) override {}
};

class CMacVendorView : public CView {
    DECLARE_DYNCREATE(CMacVendorView)
public:
    void OnInitialUpdate() override;

    // Commands (each checks the engineer's rights itself).
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnSearch();
    void OnOnlineUpdate();
    void ImportOuis();
    void ExportOuis();
    // Reloads the entries from the store and fills the list again.
    void ReloadTable();
    // Whether the table may be changed now; with messages the engineer is
    // told why not.
    bool CheckEditAllowed(bool showMessages);

    // The engineer ticked or unticked a row's "Auto Update" box: stores the
    // record's flag, or puts the box back when that is refused or fails.
    void OnAutoUpdateChanged(int row);
    // A click on a column's header: sorts the rows by it, the same column
    // again the other way round. Every row keeps standing for its record.
    void OnColumnClick(int column);

    CListCtrl& GetList() { return m_list; }
    const std::vector<SMacVendor>& Records() const { return m_records; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDblClk(NMHDR* hdr, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void AppendRow(const SMacVendor& rec, int number);
    // The record a row stands for, or null.
    SMacVendor* RecordOfRow(int row);
    int Message(const std::string& text, unsigned flags, bool boxTitle = false);

    CListCtrl m_list;
    CButton m_update, m_add, m_modify, m_search, m_delete;
    std::vector<SMacVendor> m_records;
    // Set while the view itself sets boxes, which is no change by the engineer.
    bool m_settingBoxes = false;
    int m_sortColumn = -1;
    bool m_ascending[4] = {true, true, true, true};
};

// The entry dialog: a new entry (prefix and vendor) or a new vendor for one.
class CAddMacvendorDlg : public CDialog {
    DECLARE_DYNAMIC(CAddMacvendorDlg)
public:
    explicit CAddMacvendorDlg(CWnd* parent);
    // Copies the entry in and switches to modify mode.
    void SetRecord(const SMacVendor& rec);
    const SMacVendor& GetRecord() const { return m_record; }
    bool IsModify() const { return m_modify; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;

private:
    int Message(const std::string& text, bool boxTitle = false);
    SMacVendor m_record;
    bool m_modify = false;
    CStatic m_prefixLabel, m_vendorLabel;
    CEdit m_prefix, m_vendor;
    CButton m_ok, m_cancel;
};

} // namespace devicedata
