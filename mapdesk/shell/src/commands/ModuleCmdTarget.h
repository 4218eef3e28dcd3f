// The frame's module commands: the commands that the outside modules carry out (layer-2 maps, live access,
// monitors, propagation, route tables, devices, servers, collaboration, updates).
#pragma once

#include "commands/FrameCmdTarget.h"

// Gathers the frame's handlers for module commands in one command target, apart from the pane,
// path and procedure commands. It adds no data of its own: the constructor hands the frame to the
// base, and the handlers act on that one frame. The message map joins command ids to the methods,
// so control enters through the map, with a plain void method for a command and a CCmdUI method
// for the state of its menu item or button.
class CFrameModuleCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameModuleCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    // Not a message handler: it answers with a bool, so it is called directly and needs no entry
    // in the message map.
    bool PassDeviceImportChecks();
    afx_msg void OnMapCentreCommand();
    afx_msg void OnLayer2Map();
    afx_msg void OnLayer2Connectivity();
    afx_msg void OnLayer2SwitchTable();
    afx_msg void OnLayer2SpanningTree();
    afx_msg void OnLayer2NeighbourTable();
    afx_msg void OnSearch();
    afx_msg void OnShowCommandPane();
    afx_msg void OnBenchmarkPane();
    afx_msg void OnShowToolsItem();
    afx_msg void OnExportDeviceNames();
    afx_msg void OnLiveAccessDevices();
    afx_msg void OnLiveAccessPane();
    afx_msg void OnTuneLiveAccess();
    afx_msg void OnTuneLiveAccessAll();
    afx_msg void OnLiveSettingsPane();
    afx_msg void OnLiveSettings();
    afx_msg void OnDoNotScanList();
    afx_msg void OnDeviceAccessTables();
    afx_msg void OnActivateLiveAccess();
    afx_msg void OnOptions();
    afx_msg void OnCheckUpdate();
    // Update handlers run whenever the control's state is refreshed, not just on a click, so they
    // should stay quick and free of side effects.
    afx_msg void OnUpdateCheckUpdate(CCmdUI* pCmdUI);
    afx_msg void OnManualUpdate();
    afx_msg void OnUpdateManualUpdate(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeepState(CCmdUI* pCmdUI);
    afx_msg void OnMonitorMap();
    afx_msg void OnMonitorMapAndStart();
    afx_msg void OnStartAllMonitors();
    afx_msg void OnStopAllMonitors();
    afx_msg void OnMonitorSettings();
    afx_msg void OnLoadMonitors();
    afx_msg void OnPropagationDefinitions();
    afx_msg void OnPropagation();
    afx_msg void OnRouteTableOfDevice();
    afx_msg void OnRouteTables();
    afx_msg void OnDeviceManager();
    afx_msg void OnAddCallManager();
    afx_msg void OnAddIpPhone();
    afx_msg void OnAddEndSystem();
    afx_msg void OnAddUnclassifiedDevice();
    afx_msg void OnTechSupportLog();
    afx_msg void OnImportServers();
    afx_msg void OnExportServers();
    afx_msg void OnCollaborationImport();
    afx_msg void OnCollaborationExport();
    afx_msg void OnReloadAccessSettings();
    // Has the signature of a notification handler, where the answer goes back through pResult
    // rather than a return value.
    afx_msg void OnNotifyNothing(NMHDR* pNotify, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
