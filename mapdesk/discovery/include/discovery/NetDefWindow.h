// The network definition table window: an empty document, its MDI frame and
// the view with the list of the workspace's rules and the buttons Add, Edit,
// Delete, Import, Export and Apply; and the row dialog that adds or edits one
// rule. Every change is stored at once through NDTableStore.
#pragma once

#include "dataport/KOMPlus.h"
#include "discovery/NetDefCheck.h"
#include "discovery/NetDefRules.h"
#include "discovery/NetDefStore.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace discovery::netdef {

class CNetworkDefinitionView;
class CNDTableProgressDlg;

// The check's messages to the view: 1034 with a progress code, 1035 with
// the proposals.
constexpr unsigned kMsgCheckProgress = 0x0400 + 10;
constexpr unsigned kMsgCheckDone = 0x0400 + 11;
enum NDProgressCode { kShow = 1, kPosition, kClose, kText, kRange, kCancelQuery };

// Changes the devices' types and drivers as chosen, then rebuilds the
// topology; every failure is listed in one message at the end.
void ApplyNDChanges(const std::vector<NDDeviceChange>& changes, CWnd* parent);
// What the check needs of the open workspace's network devices.
std::vector<NDCheckDevice> SnapshotNetworkDevices();

class CNetworkDefinitionDoc : public CDocument {
    DECLARE_DYNCREATE(CNetworkDefinitionDoc)
};

class CNetworkDefinitionFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CNetworkDefinitionFrame)
public:
    // The title the GUI centre gave the window stays.
    void OnUpdateFrameTitle(BOOL) override {}
    // Shows the frame and gives its view; null when it has none.
    CNetworkDefinitionView* GetDefinitionView();

protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CNetworkDefinitionView : public CView {
    DECLARE_DYNCREATE(CNetworkDefinitionView)
public:
    void OnInitialUpdate() override;
    // Esc only moves the focus to the view; it never closes the window.
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnImport();
    void OnExport();
    // Checks the selected rows (all when none is selected) on a worker.
    void OnApply();
    // Whether a check is running.
    bool IsChecking() const { return m_progress != nullptr; }
    CNDTableProgressDlg* ProgressDialog() const { return m_progress; }
    // Whether the list and the buttons take input (not during a check).
    bool ControlsEnabled() const;
    // Rebuilds the list from the store.
    void Fill();
    // Runs one context-menu choice.
    void RunMenuChoice(int choice);
    // The choices the context menu offers for the current selection.
    std::vector<int> MenuChoices() const;
    // Closes the modal dialog the view has open, if any.
    void CloseOpenDialog();

    CListCtrl& GetList() { return m_list; }
    const std::vector<NDTableRow>& Rows() const { return m_rows; }
    // Tests put their own server writer in.
    NDTableStore& Store() { return m_store; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDblClk(NMHDR* hdr, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* hdr, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCheckProgress(WPARAM code, LPARAM value);
    afx_msg LRESULT OnCheckDone(WPARAM, LPARAM proposals);
    DECLARE_MESSAGE_MAP()

private:
    void Preview(const std::vector<NDDeviceChange>& proposals);
    void EnableControls(bool enable);
    void SetRow(int index, const NDTableRow& row);
    void SelectOnly(int index);
    std::vector<int> SelectedRows() const;
    int Message(const std::string& text, unsigned flags);

    CListCtrl m_list;
    CButton m_add, m_edit, m_delete, m_import, m_export, m_apply, m_close;
    std::vector<NDTableRow> m_rows;  // row i of the list
    std::vector<NDDriver> m_drivers; // the drivers the labels name
    NDTableStore m_store;
    CWnd* m_openDialog = nullptr;
    CNDTableProgressDlg* m_progress = nullptr;
};

// Picks one device of the workspace by its host name.
class CNDDevicePickDlg : public CDialog {
    DECLARE_DYNAMIC(CNDDevicePickDlg)
public:
    CNDDevicePickDlg(CWnd* parent, std::vector<std::string> hostNames);
    BOOL OnInitDialog() override;
    void OnOK() override;
    const std::string& Chosen() const { return m_chosen; }

protected:
    void BuildLayout() override;

private:
    std::vector<std::string> m_hosts;
    std::string m_chosen;
    CListBox m_list;
    CButton m_ok, m_cancel;
};

// The row dialog: add (mode 2) or edit (mode 1) one rule.
class CNetworkDefinitionDlg : public CDialog {
    DECLARE_DYNAMIC(CNetworkDefinitionDlg)
public:
    enum Mode { kEdit = 1, kAdd = 2 };
    CNetworkDefinitionDlg(CWnd* parent, NDTableRow& row, Mode mode, NDTableStore& store);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Esc selects the whole Hostname text instead of closing the dialog;
    // Cancel still closes it.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Whether what the controls hold differs from the row.
    bool IsChanged() const;

protected:
    void BuildLayout() override;
    afx_msg void OnTypeChanged();
    afx_msg void OnPickHost();
    DECLARE_MESSAGE_MAP()

private:
    struct DriverEntry {
        std::string id;
        std::string name;
    };
    void FillDrivers();
    int SelectedType() const;
    std::string SelectedDriver() const;
    bool RegexKind() const;
    int Message(const std::string& text);

    NDTableRow& m_row;
    const NDTableRow m_copy;
    Mode m_mode;
    NDTableStore& m_store;
    std::vector<DriverEntry> m_drivers;
    CStatic m_hostLabel, m_rangeLabel, m_typeLabel, m_driverLabel;
    CEdit m_hostname, m_ranges;
    CButton m_regex, m_normal, m_pick, m_ok, m_cancel;
    CComboBox m_type, m_driver;
};

} // namespace discovery::netdef
