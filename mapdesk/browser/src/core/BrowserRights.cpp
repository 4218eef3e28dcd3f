/*
 * Decides whether a rights level is allowed: a check stored through SetRightsCheckForTest answers
 * first, else the GuiCenter, and without a GuiCenter the answer is no.
 */
#include "browser/BrowserRights.h"

#include "outside/modhub/GuiCenter.h"

namespace browser {

namespace {
std::function<bool(int)>& Override() {
    static std::function<bool(int)> check;
    return check;
}
} // namespace

bool IsLevelAllowed(int level) {
    if (Override())
        return Override()(level);
    GuiCenter* centre = GuiCenter::Instance();
    return centre && centre->IsLevelAllowed(level);
}

void SetRightsCheckForTest(std::function<bool(int)> check) {
    Override() = std::move(check);
}

} // namespace browser
