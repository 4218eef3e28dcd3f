// The global tips' configuration: the program's event decides, and tips
// about the workspace wait for one to be open.
#include "corelib/GlobalTipConfig.h"

#include <atomic>
#include <string_view>

namespace {

// Not owned: nothing here deletes it. Null means no event has been set.
std::atomic<IGlobalTipConfigEvent*> g_event{nullptr};

} // namespace

void CGlobalTipConfig::SetTipEvent(IGlobalTipConfigEvent* event) {
    g_event = event;
}

IGlobalTipConfigEvent* CGlobalTipConfig::GetTipEvent() {
    return g_event;
}

bool CGlobalTipConfig::NeedsWorkspace(const std::string& name) {
    static constexpr std::string_view kWorkspaceTips[] = {"Add Device to Workspace",
                                                          "Configure Network Settings"};
    for (std::string_view tip : kWorkspaceTips)
        if (name == tip)
            return true;
    return false;
}

bool CGlobalTipConfig::IsTipShow(const std::string& name, std::string& text) {
    text.clear();
    if (name.empty())
        return false;
    // Loaded once into a local, so a SetTipEvent(nullptr) on another thread cannot turn it null
    // between the check and the calls. Without an event, any name that is not empty is shown,
    // workspace tips included.
    if (IGlobalTipConfigEvent* event = g_event) {
        if (!event->CanShowTips())
            return false;
        if (NeedsWorkspace(name) && !event->HasWorkspace(name.c_str()))
            return false;
    }
    // Reached only when the tip may be shown; refusals leave text empty.
    text = name;
    return true;
}
