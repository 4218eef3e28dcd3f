// The View-pane table is fixed at build time; the routing functions only
// read it.
#include "shell/CommandRouting.h"

#include "shell/ShellIds.h"

#include <algorithm>
#include <cstring>

namespace shell {

// Each row pairs a command id with the id of its pane. Command ids are unique, so row order does
// not matter, but a pane can have two commands: 33932 and 33485 both give 915. A pane id must not
// be 0, because the lookup returns 0 for no match.
const std::array<std::pair<UINT, UINT>, 41>& ViewPaneTable() {
    static const std::array<std::pair<UINT, UINT>, 41> table = {{
        {32792, 164},   {32793, 165},   {32794, 169},  {32796, 163},  {32797, 32950}, {32798, 174},
        {32799, 32850}, {32800, 226},   {32804, 167},  {32807, 232},  {32808, 233},   {32809, 278},
        {32810, 279},   {32811, 280},   {32812, 281},  {32813, 283},  {32814, 282},   {33917, 551},
        {34423, 552},   {34742, 553},   {34539, 241},  {33932, 915},  {33668, 284},   {33485, 915},
        {33630, 288},   {32815, 284},   {32816, 277},  {33525, 1434}, {33714, 33715}, {33747, 401},
        {33843, 402},   {33744, 33707}, {33780, 1436}, {33548, 228},  {5015, 1429},   {34062, 32774},
        {34061, 32773}, {32817, 290},   {34348, 292},  {34349, 293},  {34365, 3988},
    }};
    return table;
}

UINT PaneIdOfViewCommand(UINT commandId) {
    for (const auto& [command, pane] : ViewPaneTable())
        if (command == commandId)
            return pane;
    return 0;
}

// Only an update query (code -1) can be disabled here. With no workspace open, 32792 with code -1
// gives DisableAndStop, while 32792 with code 0 still gives Route.
CommandDecision DecideCommand(UINT commandId, int code, bool workspaceOpen) {
    if (commandId == kInvalidCommand)
        return CommandDecision::Swallow;
    constexpr int kUpdateCommandUi = -1;
    if (code == kUpdateCommandUi && !workspaceOpen && commandId != ID_VIEW_MAP_PANE &&
        PaneIdOfViewCommand(commandId) != 0)
        return CommandDecision::DisableAndStop;
    return CommandDecision::Route;
}

std::string InvalidCommandLogText(unsigned long lastError) {
    return std::string(kRouteFailed) + ", errorno:" + std::to_string(lastError) + ".";
}

MessageRoute RouteOfMessage(UINT message) {
    switch (message) {
    case WM_QV_REMOTE_REQUEST:
        return MessageRoute::OwnHandlerOnly;
    case WM_QV_SCHEDULED_UPDATE:
    case WM_QV_LIVEACCESS_PANE:
    case WM_QV_SHOW_PANE_401:
    case WM_QV_LIVE_SETTINGS:
    case WM_QV_UNNUMBERED_PANE:
        return MessageRoute::OwnHandlerThenDefault;
    default:
        // The comparison is strict, so WM_USER itself gets DefaultOnly.
        return message > WM_USER ? MessageRoute::DispatcherFirst : MessageRoute::DefaultOnly;
    }
}

std::string CopyDataText(const void* data, size_t size) {
    if (!data)
        return {};
    // At most 511 bytes are looked at, and the text ends before the first zero byte among them, so
    // the data need not be terminated: 600 bytes without a zero give 511 characters.
    const size_t limit = std::min<size_t>(size, 511);
    const auto* p = static_cast<const char*>(data);
    const void* zero = std::memchr(p, 0, limit);
    return std::string(p, zero ? static_cast<const char*>(zero) - p : limit);
}

SyncNotice SyncNoticeOf(int notice) {
    if (notice == 0)
        return SyncNotice::FreeArray;
    if ((notice >= 1 && notice <= 6) || notice == 10)
        return SyncNotice::State;
    if (notice == 8)
        return SyncNotice::SyncManager;
    return SyncNotice::Nothing;
}

// Covers exactly the notices that SyncNoticeOf reports as State, so the two must change together.
// Others, such as 0 and 8, give -1.
int SyncStateOf(int notice) {
    switch (notice) {
    case 1:
        return 0;
    case 2:
    case 3:
        return 1;
    case 4:
    case 6:
        return 2;
    case 5:
        return 4;
    case 10:
        return 5;
    default:
        return -1;
    }
}

UINT TabGroupCommandFor(int setting, CommandEnabled enabled) {
    if (setting == 0 || enabled == nullptr)
        return 0;
    // The setting picks a direction only while both new-group commands are enabled; a value other
    // than 1 or 2 then gives 0. Otherwise any non-zero setting falls through to the move command.
    if (enabled(ID_TAB_NEW_HORIZONTAL_GROUP) && enabled(ID_TAB_NEW_VERTICAL_GROUP)) {
        if (setting == 1)
            return ID_TAB_NEW_HORIZONTAL_GROUP;
        if (setting == 2)
            return ID_TAB_NEW_VERTICAL_GROUP;
        return 0;
    }
    if (enabled(ID_TAB_MOVE_NEXT_GROUP))
        return ID_TAB_MOVE_NEXT_GROUP;
    return 0;
}

} // namespace shell
