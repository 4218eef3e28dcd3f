// The engineer's rights as the browser asks them: every operation that
// changes the workspace checks its protected level itself, whatever its
// menu entry showed.
#pragma once

#include <functional>

namespace browser {

// Protected levels the browser asks.
enum RightsLevel : int {
    kLevelRemoveDevices = 5,
    kLevelSharedDeviceGroups = 8,
    kLevelSharedLinkGroups = 19,
    kLevelSites = 20,
};

// Whether the engineer may use that level (the GUI centre's answer).
bool IsLevelAllowed(int level);
// Tests answer the question themselves; an empty function restores the
// GUI centre's answer.
void SetRightsCheckForTest(std::function<bool(int)> check);

} // namespace browser
