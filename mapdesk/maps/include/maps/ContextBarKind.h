// Which floating map bar fits the map selection: the rule on plain facts
// about the map, the selection and the open workspace, so that it can be
// read without a window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace canvas {
class CCompBase;
}

namespace maps {

// The bars of the main frame's bar registry.
enum ContextBar : int {
    kNoBar = 0,
    kMapBar = 1,
    kL2MapBar = 2,
    kDeviceBar = 3,
    kDevice2Bar = 4,
    kPathBar = 5,
    kL2PathBar = 6,
    kLanBar = 7,
    kWanBar = 8,
    kMplsBar = 9,
    kDeviceGroupBar = 10,
    kSiteMapBar = 11,
};

// What the workspace topology says of a device: unknown to it, a router, a
// switch, or something else (hosts and the like).
enum class DeviceRole { Unknown, Router, Switch, Other };

struct ContextBarFacts {
    bool hasMap = false;
    bool workspaceOpen = false;
    int mapType = 1; // 1 layer-3 design map, 2 layer-2 map
    bool overviewSiteMap = false;
    std::size_t selectCount = 0;
    const canvas::CCompBase* selected = nullptr; // the one selected object
    // Null without a workspace topology.
    std::function<DeviceRole(const std::string&)> roleOf;
    std::function<bool(const std::string&)> deviceGroupExists;
    std::function<bool(const std::string&)> siteExists;
};

int ContextBarKindOf(const ContextBarFacts& facts);

} // namespace maps
