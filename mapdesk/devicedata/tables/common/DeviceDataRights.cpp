/*
 * Decides whether the user holds a given right level by asking GuiCenter, unless a test has put
 * its own check in place, which then answers alone.
 */
#include "devicedata/DeviceDataRights.h"

#include "outside/modhub/GuiCenter.h"

namespace devicedata {

namespace {
std::function<bool(int)>& Override() {
    static std::function<bool(int)> check;
    return check;
}
} // namespace

bool IsLevelAllowed(int level) {
    if (Override())
        return Override()(level);
    // Without a GuiCenter the level is refused.
    GuiCenter* centre = GuiCenter::Instance();
    return centre && centre->IsLevelAllowed(level);
}

bool CanEditDeviceData() {
    return IsLevelAllowed(kLevelEditDeviceData) && IsLevelAllowed(kLevelEditDeviceDataMore);
}

void SetDeviceDataRightsForTest(std::function<bool(int)> check) {
    Override() = std::move(check);
}

} // namespace devicedata
