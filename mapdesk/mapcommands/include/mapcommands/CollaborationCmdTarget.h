// The collaboration commands of a map view (slot 2): the map's devices and
// LAN segments, or the selected device, handed to the collaboration centre,
// which exchanges them with the collaboration service of a shared
// workspace. The target decides which commands are enabled and gathers what
// each passes on.
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

#include "mfc/CCmdTarget.h"

#include <string>
#include <utility>
#include <vector>

class GlobalDevstock;

namespace mapcommands {

enum CollaborationCommandId : unsigned {
    // The whole map.
    ID_COLLABORATION_MAP_FIRST = 34006,
    ID_COLLABORATION_MAP_DEVICE_TYPES = 34007,
    ID_COLLABORATION_MAP_LAST = 34008,
    ID_COLLABORATION_ROOT = 34167,
    // The selected device.
    ID_COLLABORATION_DEVICE = 33097,
    ID_COLLABORATION_DEVICE_2 = 33619,
    ID_COLLABORATION_DEVICE_RANGE_FIRST = 33658,
    ID_COLLABORATION_DEVICE_RANGE_LAST = 33663,
    ID_COLLABORATION_DEVICE_RANGE2_FIRST = 34057,
    ID_COLLABORATION_DEVICE_RANGE2_LAST = 34059,
    // The selected network device, with the map's context.
    ID_COLLABORATION_NETWORK_FIRST = 33469,
    ID_COLLABORATION_NETWORK_LAST = 33472,
    // Enabled here, carried out elsewhere.
    ID_COLLABORATION_UPDATE_ONLY_FIRST = 33617,
    ID_COLLABORATION_UPDATE_ONLY_LAST = 33618,
};

class CCollaborationCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;

    // What the map commands pass on: the names of the map's devices and of
    // its LAN segments, and (sub type, name) of the devices the topology holds.
    static std::vector<std::string> MapDeviceNames(const canvas::CNetMap& map);
    static std::vector<std::string> MapLanSegmentNames(const canvas::CNetMap& map);
    static std::vector<std::pair<int, std::string>> KnownDeviceTypes(const std::vector<std::string>& names,
                                                                     const GlobalDevstock& topo);

    afx_msg void OnMapCollaborationCommand(UINT nID);
    afx_msg void OnUpdateMapCollaboration(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRootCollaboration(CCmdUI* pCmdUI);
    afx_msg void OnDeviceCollaborationCommand(UINT nID);
    afx_msg void OnUpdateDeviceCollaboration(CCmdUI* pCmdUI);
    afx_msg void RunNetworkDeviceCommand(UINT nID);

    DECLARE_MESSAGE_MAP()
};

} // namespace mapcommands
