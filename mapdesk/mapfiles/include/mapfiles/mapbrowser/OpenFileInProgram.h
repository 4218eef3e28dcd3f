// Opens a map or drawing of the map browser (or its tip) as a window of the
// program, and has the main window arrange the new window.
#pragma once

#include <string>

// True when the file opened as a window.
bool OpenFileInProgram(const std::string& fullPath);
