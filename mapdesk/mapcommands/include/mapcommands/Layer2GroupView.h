// What the layer-2 map target asks of the map view it serves: drawing the
// chosen switch groups or device groups onto the page from a map point, and
// restarting a running instant monitor afterwards. The map view implements
// it; the target reaches it through its view.
#pragma once

#include "mfc/AfxTypes.h"

#include <string>
#include <vector>

namespace mapcommands {

class ILayer2GroupView {
public:
    virtual ~ILayer2GroupView() = default;
    // The groups' devices and links onto the page from origin, leaving what
    // the page shows where it is; how many were added.
    virtual int MapSwitchGroups(const std::vector<std::string>& groups, bool unused1, CPoint& origin,
                                bool unused2) = 0;
    // With applyColours each list's devices take the list's colour
    // (listColours[i], 0x00BBGGRR, 0 none).
    virtual int MapDeviceGroups(const std::vector<std::vector<std::string>>& lists, bool applyColours,
                                CPoint origin, bool unused2, const std::vector<unsigned>& listColours) = 0;
    virtual void RestartInstantMonitor() = 0;
};

} // namespace mapcommands
