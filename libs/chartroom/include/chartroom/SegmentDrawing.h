// How a design map draws a shared segment of the workspace: a subnet with a
// mask of 30 bits or longer joins two ends only, so it is drawn as a plain
// link between them rather than as a LAN symbol.
#pragma once

#include <string>

namespace chartroom {

// Whether the segment of that name ("10.1.254.20/30") is drawn as a link.
bool IsSegmentShownAsLink(const std::string& name);

} // namespace chartroom
