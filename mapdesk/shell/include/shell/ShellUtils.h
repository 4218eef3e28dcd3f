// Free functions of the shell that other parts of the program call: the
// status texts that background services hand to the main window, the import
// of files dropped onto the main window, and the drawing program's list of
// recent files.
#pragma once

#include "win32/Shell.h"

#include <string>
#include <vector>

namespace shell {

// The status callback of the live services (it may run on their threads):
// posts WM_QV_SERVER_NOTICE with a heap copy of the text (the frame frees
// it) and the value. Dropped while the program closes or without a main
// window.
void PostStatusText(const char* text, int value);

// What a drop of files onto the main window does: the files (folders are
// searched) are imported into the open workspace, and an active map takes
// the workspace's data afterwards. Without a workspace the engineer is asked
// to open one first; nothing is imported then.
void ImportDroppedFiles(HDROP drop);

// The drawing program's own recent files (newest program version with at
// least one file that still exists) appended to files; returns the number
// of entries files then holds.
int GetVisioRecentFiles(std::vector<std::string>& files);

} // namespace shell
