// The frame's shared command-state rules: which commands need an open
// workspace, which show only for some accounts or kinds of workspace, the
// tips that change with the kind of workspace and the few commands that are
// always off. A plain table over the program's state, so that the rules are
// read and tested without a window; the frame's update pass applies them.
#pragma once

#include "win32/Win32Types.h"

#include <functional>
#include <optional>

namespace shell {

// What the rules look at, as the frame reads it from the program.
struct CommandStateInputs {
    bool workspaceNode = false;   // the workspace root has a current node
    bool workspaceProper = false; // ... and that node is a workspace
    bool workspaceObject = false; // the workspace object exists
    bool shared = false;          // a workspace of the server
    bool offline = false;
    std::function<bool(int)> level; // the account's level test; null grants none
    bool studioFeature = false;     // the procedure studio is part of the program
    bool topology = false;          // a current topology exists
    bool imStarted = false;
    bool dataSetShown = false; // the show-command module shows the current data set

    bool Level(int n) const { return level && level(n); }
    // The level that the settings commands ask for.
    bool SettingsLevel() const { return Level(shared ? 2 : 11); }
    bool LocalOrLevel5() const { return !shared || Level(5); }
};

// A rule's answer; a field left empty is left as the control has it.
struct CommandState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<bool> checked;
    const char* tooltip = nullptr;
    const char* description = nullptr;
};

// The state the shared rules give the command, or nothing when no shared
// rule covers it (its own family's handler, or the framework, decides).
std::optional<CommandState> SharedCommandState(UINT id, const CommandStateInputs& in);

} // namespace shell
