// The frame's map commands: new and opened maps, the map centre's operations, live benchmarks and show
// commands, configuration files, documentation, map update, route table simulation, the switch groups' map
// and the layer-2 working map.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameMapCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameMapCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnFileNewMap();
    afx_msg void OnFileOpenMap();
    // Map commands of the ribbon.
    afx_msg void OnMapLiveBenchmark();
    afx_msg void OnMapShowCommand();
    afx_msg void OnShowCommandResults();
    afx_msg void OnDiscoverLiveNetwork();
    afx_msg void OnUpdateMapCommand(CCmdUI* pCmdUI);
    afx_msg void OnMapSwitchGroupsCommand();
    afx_msg void OnLayer2WorkingMap();
    afx_msg void OnMapCenterOperation();
    afx_msg void OnMapDeviceGroupCommand();
    afx_msg void OnLiveAccessForBrowserDevice();
    afx_msg void OnCompareRouteTables();
    afx_msg void OnShowCommandData(UINT nID);
    afx_msg void OnDocumentationCommand();
    afx_msg void OnAssetReport();
    afx_msg void OnOverviewMap();
    afx_msg void OnDesignReaderManager();
    afx_msg void OnMapConfigurationFiles();
    afx_msg void OnMapUpdateNow();
    afx_msg void OnScheduleMapUpdate();
    afx_msg void OnUpdateMapUpdate(CCmdUI* pCmdUI);
    afx_msg void OnRouteTableSimulation();
    afx_msg void OnUpdateRouteTableSimulation(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
