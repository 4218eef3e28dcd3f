// The analysis commands of a map view (slot 6).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

class CAnalysisCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    // The commands of a device's context menu, for the one selected device:
    // handed to the context helper, which carries them out.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    static bool IsDeviceMenuCommand(UINT id);

    // Its own analysis commands: 33143 and 33144 end here and change
    // nothing; 33145 (route table of the current data set, through the
    // device menu's route) and 34090 (live configuration as text) need a
    // show-command data set.
    enum : UINT {
        ID_ANALYSIS_DEVICE_CHECK = 33143,
        ID_ANALYSIS_PROPAGATION = 33144,
        ID_ANALYSIS_DATASET_ROUTE_TABLE = 33145,
        ID_ANALYSIS_LIVE_CONFIG_TEXT = 34090,
    };
    void OnConsumed() {}
    void OnUpdateDeviceInWorkspace(CCmdUI* pCmdUI);
    void OnUpdateWorkspaceActive(CCmdUI* pCmdUI);
    void OnUpdateDataSetRouteTable(CCmdUI* pCmdUI);
    void OnUpdateLiveConfigText(CCmdUI* pCmdUI);
    void OnLiveConfigText();
    // The current object, else the first selected one, when it is a device.
    const canvas::CCompDevice* SelectedDevice() const;
    DECLARE_MESSAGE_MAP()
};

} // namespace mapcommands
