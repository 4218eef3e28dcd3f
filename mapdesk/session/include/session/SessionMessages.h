// The private messages through which the session tells the main window about
// every change of its state, and the texts those changes carry. These numbers
// are the main window's: the frame handles each one under the name below.
#pragma once

#include "win32/Win32Types.h"

#include <string>

namespace session {

// 0x496: the server cannot be reached (keep-alive gave up, or a retry of the
// disconnection dialog failed); the frame shows that dialog. (0, 0)
constexpr UINT WM_QV_SESSION_LOST = 0x496;
// 0x497: the server no longer knows the session; the frame asks for a new
// log-in. (0, 0)
constexpr UINT WM_QV_SESSION_UNKNOWN = 0x497;
// 0x499: a log-in or re-log-in was applied; the frame completes it. wParam 0,
// lParam the connection-pane state: 0 server, 4 local.
constexpr UINT WM_QV_RELOGIN_DONE = 0x499;
// 0x49A: the session ended (log-out, or a fresh log-in was refused). (0, 0)
constexpr UINT WM_QV_SESSION_ENDED = 0x49A;
// 0x49C: disconnected too long; lParam a text payload (MakeSessionText) or 0,
// which the frame takes back with TakeSessionText before the process ends.
constexpr UINT WM_QV_DISCONNECTED_TOO_LONG = 0x49C;

constexpr LPARAM kAppliedServer = 0;
constexpr LPARAM kAppliedLocal = 4;

constexpr const char* kDisconnectedTooLongText =
    "The mapdesk has been disconnected from Mainyard Server for more than 2 hours.  Exiting now...";

// A text posted in lParam is a tagged text payload (corelib/FrameMessages.h)
// made by MakeSessionText; the receiver takes it back (and frees it) with
// TakeSessionText. 0, or anything that is no text payload, gives an empty text.
LPARAM MakeSessionText(const char* text);
std::string TakeSessionText(LPARAM lParam);

} // namespace session
