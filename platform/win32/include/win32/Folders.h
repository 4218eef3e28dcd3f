// Where per-user state lives: the user folder (MAPDESK_HOME, else the XDG data
// home's "mapdesk") and the runtime folder for locks. The window layer sits
// below Corelib, so it keeps this small rule of its own.
#pragma once

#include <string>

namespace win32 {

std::string UserFolder();
std::string RuntimeFolder();

} // namespace win32
