// The private messages through which the session tells the main window about
// every change of its state, and the texts those changes carry.
#pragma once

#include "win32/Win32Types.h"

#include <string>

namespace session {

constexpr UINT WM_QV_SESSION_LOST = 0x496;          // connection lost after repeated keep-alive failures
constexpr UINT WM_QV_SESSION_UNKNOWN = 0x497;       // the server no longer knows the session
constexpr UINT WM_QV_RELOGIN_DONE = 0x499;          // session applied; lParam 0 server, 4 local
constexpr UINT WM_QV_SESSION_ENDED = 0x49A;         // log-out finished
constexpr UINT WM_QV_DISCONNECTED_TOO_LONG = 0x49C; // lParam: heap text, see TakeSessionText

constexpr LPARAM kAppliedServer = 0;
constexpr LPARAM kAppliedLocal = 4;

constexpr const char* kDisconnectedTooLongText =
    "The mapdesk has been disconnected from Mainyard Server for more than 2 hours.  Exiting now...";

// A text posted in lParam is allocated by MakeSessionText; the receiver takes
// it back (and frees it) with TakeSessionText. Null gives an empty text.
LPARAM MakeSessionText(const char* text);
std::string TakeSessionText(LPARAM lParam);

} // namespace session
