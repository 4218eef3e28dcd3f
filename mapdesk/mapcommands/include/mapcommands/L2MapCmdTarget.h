// The layer-2 map commands of a map view (slot 3): the layer-2 tables of the
// selected device (show, compare, import, export, commit), the switch
// commands, the switch and device groups drawn onto a layer-2 map, and the
// map's devices and segments handed to the layer-2 map module.
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

#include <list>
#include <string>
#include <vector>

class GlobalDevstock;

namespace mapcommands {

// What command 33398 hands over: the workspace devices of the source (the
// selection, else the whole map) and the segments shown as links that its
// links' ends lie on (an end's address is that of its interface in the
// workspace), with their sub types; plain so that it can be checked without
// a window.
struct Layer2Handover {
    std::vector<std::string> names;
    std::vector<int> types;
};
Layer2Handover CollectLayer2Handover(const std::list<canvas::CCompBase*>& source, const GlobalDevstock& topo);

class CL2MapCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;

    enum : UINT {
        ID_L2_HANDOVER = 33398,
        ID_L2_COMPARE_ARP = 33442,
        ID_L2_COMPARE_MAC = 33445,
        ID_L2_COMPARE_CDP = 34053,
        // The view's own commands the three compare commands send.
        ID_VIEW_COMPARE_MAC = 33981,
        ID_VIEW_COMPARE_ARP = 33982,
        ID_VIEW_COMPARE_CDP = 34054,
        ID_L2_DEVICE_FROM_WORKSPACE = 33612,
        ID_L2_MAP_SWITCH_GROUPS = 33989,
        ID_L2_MAP_DEVICE_GROUPS = 34578,
    };
    static constexpr const char* kSwitchGroupTitle = "Map Switch Group";
    static constexpr const char* kDeviceGroupTitle = "Select Device Group-L2";

    // The selected device's layer-2 operation of that id, through the
    // context helper.
    void OnRun(UINT id);
    // 33612: the same with the device type of the workspace record.
    void OnRunWithWorkspaceType(UINT id);
    void OnCompare(UINT id);
    void OnHandover();
    void OnMapSwitchGroups();
    void OnMapDeviceGroups();

    void OnUpdateWorkspaceRule(CCmdUI* pCmdUI);
    void OnUpdateActionRule(CCmdUI* pCmdUI);
    void OnUpdateLayer2MapRule(CCmdUI* pCmdUI);
    void OnUpdateEmpty(CCmdUI*) {}
    DECLARE_MESSAGE_MAP()

private:
    // The current object when it is a device symbol, else null.
    const canvas::CCompDevice* CurrentDevice() const;
    // The mouse cursor's position on the map now.
    QPoint CursorMapPoint() const;
    void MapGroups(bool switchGroups);
};

} // namespace mapcommands
