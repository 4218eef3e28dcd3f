// The map update dialogs. "Update Maps" edits the list of maps and the
// options of an update the engineer starts now: OK runs it over the listed
// maps and saves list and options for the next opening. "Schedule of Map
// Update" adds the schedule panel: OK saves list, options and schedule and
// hands them to the running scheduled update, running nothing itself.
#pragma once

#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapList.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "xtp/ReportControl.h"

#include <memory>

namespace mapupdate {

class CDlgSchedule;

class CDlgUpdateMap : public CDialog {
    DECLARE_DYNAMIC(CDlgUpdateMap)
public:
    enum { IDD = 9181 };
    static constexpr UINT kReportId = 6778;
    static constexpr UINT kPlaceholderId = 6351;
    static constexpr UINT kAddSharedMap = 9171;
    static constexpr UINT kAddLocalFiles = 9172;
    static constexpr UINT kAddLocalFolder = 9177;
    static constexpr UINT kRemove = 3431;
    static constexpr UINT kRefreshCheck = 9178;
    static constexpr UINT kExportCheck = 9174;
    static constexpr UINT kExportFolderEdit = 9175;
    static constexpr UINT kExportBrowse = 9176;
    static constexpr UINT kViewLog = 9173;
    static constexpr UINT kHelpButton = 57670;

    explicit CDlgUpdateMap(CWnd* pParent = nullptr);
    ~CDlgUpdateMap() override;

    // The update data, made on the first call.
    virtual CUpdateMapData* GetUpdateMapData();
    // Runs the update now; false keeps the dialog open.
    virtual bool OnApply();
    // After the data is saved.
    virtual bool OnSaved();

    const UpdateMapList& GetList() const { return m_list; }
    CXTPReportControl& GetReport() { return m_report; }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnAddSharedMap();
    afx_msg void OnAddLocalFiles();
    afx_msg void OnAddLocalFolder();
    afx_msg void OnRemove();
    afx_msg void OnExportCheck();
    afx_msg void OnExportBrowse();
    afx_msg void OnRefreshCheck();
    afx_msg void OnViewLog();
    afx_msg void OnHelpButton();

    // The rows shown again from the list.
    void ShowRows();
    // OK's steps 5 and 6: the rows and options into the data, saved.
    void SaveSettings();
    void EnableExportControls();

    std::unique_ptr<CUpdateMapData> m_pData;
    UpdateMapList m_list;
    CString m_strExportFolder;
    int m_nExport = 0;
    int m_nRefresh = 1;
    UINT m_helpId = IDD;

    CStatic m_placeholder;
    CXTPReportControl m_report;
    CButton m_addShared, m_addFiles, m_addFolder, m_remove;
    CButton m_refresh, m_export;
    CEdit m_exportFolder;
    CButton m_browse, m_ok, m_cancel, m_viewLog, m_help;

    DECLARE_MESSAGE_MAP()
};

class CDlgScheduleUpdateMap : public CDlgUpdateMap {
    DECLARE_DYNAMIC(CDlgScheduleUpdateMap)
public:
    explicit CDlgScheduleUpdateMap(CWnd* pParent = nullptr);
    ~CDlgScheduleUpdateMap() override;

    CUpdateMapData* GetUpdateMapData() override;
    bool OnApply() override;
    bool OnSaved() override;
    // The schedule panel, once the dialog is open.
    CDlgSchedule* GetSchedulePanel() const { return m_schedule.get(); }

protected:
    BOOL OnInitDialog() override;

private:
    CScheduleUpdateMapData* ScheduleData();
    std::unique_ptr<CDlgSchedule> m_schedule;
};

} // namespace mapupdate
