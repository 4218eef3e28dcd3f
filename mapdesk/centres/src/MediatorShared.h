// What more than one mediator does: show a file in the program's file viewer.
#pragma once

#include <string>

namespace centres::mediators {

// Shows the file read-only in the file viewer; false (and a message from
// the viewer) when it cannot be read.
bool ShowFileContent(const std::string& path);

} // namespace centres::mediators
