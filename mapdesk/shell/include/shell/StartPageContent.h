// What the start page shows and what a click on it does: the workspace's
// name, description and device counts written into the page's elements,
// the tasks shown by the open workspace and the account's level, and the
// table that turns a click on an element into a command or a message for
// the main window.
#pragma once

#include "shell/StartPageDocument.h"

#include "win32/Win32Types.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The state of the program the page reflects.
struct StartPageState {
    bool workspaceOpen = false;
    bool sharedWorkspace = false;
    std::string name;
    std::string description;
    bool haveTopology = false;
    std::map<int, int> deviceCounts; // main device type, devices
    bool level2Allowed = false;
};

struct StartPageClick {
    bool guarded = false; // nothing happens while no workspace is open
    UINT command = 0;     // WM_COMMAND to the main window, or
    UINT message = 0;     // this message with its parameters
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // What the task offers, in the page's words, when its command belongs
    // to the live-access module: without that module the page says so in
    // these words rather than the command's.
    const char* liveFeature = nullptr;
};

class StartPageContent {
public:
    // Writes the state into the page's elements.
    static void Fill(StartPageDocument& page, const StartPageState& state);
    // The action of a click on an element, or none.
    static std::optional<StartPageClick> ClickOf(const std::string& id);
    // The main device types the page counts, with their elements.
    static const std::vector<std::pair<const char*, int>>& CountElements();
    static constexpr int kNameLimit = 41;
    // The report task's own words.
    static constexpr const char* kWorkspaceReport = "The workspace report";
};

} // namespace shell
