// The main frame's routing rules without the frame: the View commands that
// toggle docking panes, which of them need an open workspace, and which way a
// window message of the main window goes.
#pragma once

#include "win32/Win32Types.h"

#include <array>
#include <string>
#include <utility>

namespace shell {

// {View command, docking pane}, in table order.
const std::array<std::pair<UINT, UINT>, 41>& ViewPaneTable();
// The pane of a View command, 0 when the command is not in the table.
UINT PaneIdOfViewCommand(UINT commandId);

enum class CommandDecision {
    Swallow,        // the invalid id: logged and taken
    DisableAndStop, // a workspace-bound View command while no workspace is open
    Route,          // on to the dispatcher, then the frame's routing
};
// code is the routing code (CN_UPDATE_COMMAND_UI for the update pass).
CommandDecision DecideCommand(UINT commandId, int code, bool workspaceOpen);
// "<text>, errorno:<n>." for the swallowed invalid command.
std::string InvalidCommandLogText(unsigned long lastError);

enum class MessageRoute {
    OwnHandlerOnly, // handled by the frame, no default processing (2693)
    OwnHandlerThenDefault,
    DispatcherFirst, // above WM_USER: the message dispatcher, then default when nobody took it
    DefaultOnly,
};
MessageRoute RouteOfMessage(UINT message);

// The text of a WM_COPYDATA block: at most 511 characters, ending at a zero byte.
std::string CopyDataText(const void* data, size_t size);

// What a synchronisation notice (message 0x49B, its wParam) asks for.
enum class SyncNotice {
    FreeArray,   // 0: only free the array in lParam
    State,       // 1 to 6 and 10: show a synchronisation state
    SyncManager, // 8: tell the synchronisation manager
    Nothing,     // 7, 9, above 10 and below 0
};
SyncNotice SyncNoticeOf(int notice);
// The state a State notice shows: 1 -> 0, 2 and 3 -> 1, 4 and 6 -> 2, 5 -> 4, 10 -> 5.
int SyncStateOf(int notice);

// Where a new window goes (its "DockCLI" or "DockMapbyVisio" setting): the
// tab-client command to send, or 0 to leave it where it opened.
using CommandEnabled = bool (*)(UINT command);
UINT TabGroupCommandFor(int setting, CommandEnabled enabled);

} // namespace shell
