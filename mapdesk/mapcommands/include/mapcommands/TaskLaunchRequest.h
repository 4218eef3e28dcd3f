// The request with which a map view asks for an analysis task on its map:
// the task's name and, per parameter, the names it runs on. The view sends
// it through the message dispatcher; whoever launches tasks receives it.
#pragma once

#include "win32/Win32Types.h"

#include <map>
#include <string>
#include <vector>

namespace mapcommands {

// Dispatcher message of a task launch: wParam the TaskLaunchRequest (the
// sender's, valid during the call), lParam the workspace network the map is
// operated under (null when none).
constexpr UINT kMsgTaskLaunchRequest = 2052;

struct TaskLaunchRequest {
    std::string taskName;
    // 0 the map's paths, 1 its route-propagation icons, 2 the devices.
    std::map<int, std::vector<std::string>> params;
};

} // namespace mapcommands
