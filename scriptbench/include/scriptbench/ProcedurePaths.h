// Where procedure files live: the folder the studio offers first, and the
// procedure location of a file inside an anchor's procedure folder.
#pragma once

#include "taskcore/QVPESLocation.h"

#include <string>

namespace scriptbench {

// The workspace anchor's procedure folder, else the first anchor's; empty
// without anchors.
std::string DefaultProcedureFolder();
// True when the file lies in the procedure folder of an anchor and names a
// procedure (".py") or a procedure group (".qvpc") there; the location is
// then filled in.
bool LocationFromPath(const std::string& path, QVPESLocation& location);

} // namespace scriptbench
