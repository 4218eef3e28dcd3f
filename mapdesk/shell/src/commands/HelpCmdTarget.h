// The frame's help, link, table and tool commands.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameHelpCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameHelpCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    // F1 and the help command: the program's help (or the tutorial).
    afx_msg void OnHelp();
    // Help, link, table and tool commands.
    // Opens a link of the settings on the desktop; says what failed.
    bool OpenLink(const std::string& what, const std::string& link);
    static std::string FeedbackLink();
    afx_msg void OnHelpFeedback();
    afx_msg void OnHelpTutorial();
    afx_msg void OnHelpManual();
    afx_msg void OnHelpOnline();
    afx_msg void OnHelpForum();
    afx_msg void OnHelpEmail();
    afx_msg void OnServerBenchmarkPage();
    afx_msg void OnNetworkDefinitionTable();
    afx_msg void OnVendorModelTable();
    afx_msg void OnInternetBoundaryTable();
    afx_msg void OnOuiTable();
    afx_msg void OnDeviceSpecTable();
    // The ribbon's menu of the device data tables opens whenever the frame is up.
    afx_msg void OnUpdateDeviceDataTables(CCmdUI* pCmdUI);
    afx_msg void OnDoNotScanCurrentList();
    afx_msg void OnDataSources();
    afx_msg void OnDataSourceSettings();
    afx_msg void OnCheckWorkspace();
    afx_msg void OnExternalTools();
    afx_msg void OnDemoList();
    afx_msg void OnDuplicateIpInterfaces();
    afx_msg void OnUnnumberedTable();
    afx_msg void OnLiveNetworkSettings();
    afx_msg void OnCliCredentials();
    afx_msg void OnRouteSummary();
    afx_msg void OnRouteChanges();
    afx_msg void OnAutomationTasks();
    afx_msg void OnBenchmarkTask();
    afx_msg void OnDesignNotes();
    afx_msg void OnDesignReaderRules();
    afx_msg void OnDesignReaderResults();
    afx_msg void OnShowCommandWindow();
    afx_msg void OnShowDataSet();
    afx_msg void OnShowCommandResultsOfLive();
    afx_msg void OnDispatch2057();
    afx_msg void OnStartIm();
    afx_msg void OnImContacts();
    afx_msg void OnSiteDevices();
    afx_msg void OnAddMplsCloud();
    afx_msg void OnTipIp();
    afx_msg void OnIgnoreManagementIp();

    DECLARE_MESSAGE_MAP()
};
