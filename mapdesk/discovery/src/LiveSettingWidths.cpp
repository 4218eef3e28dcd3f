// The access-settings list's remembered column widths.
#include "discovery/LiveSettingWidths.h"

#include "discovery/AccessSettingsLists.h"

#include <map>

namespace discovery {
namespace {

// Logins and jumpboxes have a list of their own in the local CLI mode.
int Slot(int kind, bool local) {
    return kind * 2 + ((kind == kLogin || kind == kJumpbox) && local ? 1 : 0);
}

std::map<int, std::vector<int>>& Remembered() {
    static std::map<int, std::vector<int>> widths; // GUI thread only
    return widths;
}

} // namespace

std::vector<int> LiveSettingWidths::Get(int kind, bool local, const std::vector<int>& defaults) {
    const auto it = Remembered().find(Slot(kind, local));
    if (it == Remembered().end() || it->second.size() != defaults.size())
        return defaults;
    return it->second;
}

void LiveSettingWidths::Save(int kind, bool local, const std::vector<int>& widths) {
    if (!widths.empty())
        Remembered()[Slot(kind, local)] = widths;
}

void LiveSettingWidths::Forget() {
    Remembered().clear();
}

} // namespace discovery
