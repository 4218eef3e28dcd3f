// The vendor-and-model table window: a tree of device types, the list of
// the workspace's definitions of the chosen type, an icon preview and the
// buttons that add, edit, delete, find, export, import and update them. The
// view keeps a copy of the definitions for display; every change goes to the
// workspace's store at once.
#pragma once

#include "dataport/KOMPlus.h"
#include "devicedata/TableWindows.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QObject;
class QProgressDialog;

namespace devicedata::vendormodel {

class CVendorModelDlg;
class CFindVendorModelDlg;

class CVendorModelDoc : public CDocument {
    DECLARE_DYNCREATE(CVendorModelDoc)
};

class CVendorModelFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CVendorModelFrame)
public:
    class CVendorModelView* FindVendorModelView(bool activate);
    class CVendorModelView* GetVendorModelView() {
        return FindVendorModelView(true);
    }

protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CVendorModelView : public CView {
    DECLARE_DYNCREATE(CVendorModelView)
public:
    CVendorModelView();
    ~CVendorModelView() override;

    void OnInitialUpdate() override;

    // The find dialog's search and history.
    void FindText(const std::string& keyword);
    void SetFindHistory(const std::vector<std::string>& history) { m_findHistory = history; }
    const std::vector<std::string>& GetFindHistory() const { return m_findHistory; }
    CFindVendorModelDlg* GetFindDialog();

    void ReloadRecords();
    void ReloadList();
    void ReloadTypeTree();
    void UpdateIconColumn();
    void LocateByDriver(const std::string& driverId);
    void ShowImportExportMenu();

    // The commands (each checks the engineer's rights itself).
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void ExportCsv();
    void ImportCsv();
    void OnCheckUpdate();
    void OnChangeIcon();

    // Before the window closes: stops and waits for a running import or
    // update, and closes the dialogs the view opened.
    void PrepareClose();

    const std::vector<SVendorModel>& GetRecords() const { return m_records; }
    CListCtrl& GetList() { return m_list; }
    CTreeCtrl& GetTree() { return m_tree; }
    int GetCurrentDeviceType() const { return m_currentType; }
    bool IsImportRunning() const { return m_importRunning.load(); }
    bool IsUpdateRunning() const { return m_updateRunning.load(); }
    QProgressDialog* GetProgress() const { return m_progress; }
    // The line the export writes for a row; empty when its type is unknown.
    std::string BuildCsvLine(int row) const;

protected:
    void OnDraw(CDC*) override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnRowChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnTypeSelChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnSearch();
    afx_msg void OnCloseButton();
    afx_msg LRESULT OnAddConfirmed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddRowMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLocateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadListMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadTreeMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateControls();
    void AddRecordRow(const SVendorModel& rec);
    void ClearRows();
    void ShowRowsOf(int type);
    void SetPreview(const std::string& caption, int type, const std::string& key);
    void EnableEditing(bool on);
    bool Refuse(bool needOnline);
    SVendorModel RecordFromDialog(const CVendorModelDlg& dlg) const;
    int SelectedRow() const;
    void ShowProgress(const char* title, const char* text, bool cancellable);
    void CloseProgress();
    void FinishImport();
    void FinishUpdate();
    void StopWorker();

    CListCtrl m_list;
    CTreeCtrl m_tree;
    CButton m_add, m_edit, m_delete, m_checkUpdate, m_export, m_import, m_search, m_close, m_changeIcon;
    CStatic m_iconCaption, m_iconArea;
    CVendorModelDlg* m_openDialog = nullptr;
    std::unique_ptr<CFindVendorModelDlg> m_findDialog;
    std::vector<std::string> m_findHistory;
    std::vector<SVendorModel> m_records;
    std::vector<std::unique_ptr<std::string>> m_rowDriverIds; // item data of the rows
    int m_currentType = -1;
    std::string m_iconKey;
    std::string m_driverFilter;
    bool m_driverFilterOn = false;
    bool m_controlsMade = false;

    // The import and the update run on a worker; the view waits for it
    // before it goes.
    std::thread m_worker;
    std::atomic<bool> m_importRunning{false};
    std::atomic<bool> m_updateRunning{false};
    std::atomic<bool> m_stop{false};
    std::string m_importPath;
    std::mutex m_resultLock;
    std::vector<SVendorModel> m_importRecords;
    std::string m_workerError;
    std::string m_updateBody;
    bool m_updateOk = false;
    QProgressDialog* m_progress = nullptr;
    QObject* m_relay = nullptr; // lives on the GUI thread; the worker's news go through it
};

// Hands the table's classes to set and installs the maps' device icons (at
// start-up).
void RegisterVendorModelTable(const SetTableClasses& set);

} // namespace devicedata::vendormodel
