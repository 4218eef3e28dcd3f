// The engineer's right to change the device-data tables (device
// specifications, vendors and models, MAC vendors, boundary interfaces).
// Every command that changes a table asks it itself, whatever its button
// showed when the window opened.
#pragma once

#include <functional>

namespace devicedata {

// Protected levels that together allow editing device data.
inline constexpr int kLevelEditDeviceData = 2;
inline constexpr int kLevelEditDeviceDataMore = 4;

// True when the GUI centre grants the protected level.
bool IsLevelAllowed(int level);
// True when the GUI centre grants both level 2 and level 4.
bool CanEditDeviceData();

// Tests answer the level question themselves; an empty function restores
// the GUI centre's answer.
void SetDeviceDataRightsForTest(std::function<bool(int)> check);

} // namespace devicedata
