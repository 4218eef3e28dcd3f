// The button layouts of the program's toolbars by toolbar resource id: the
// command of each button in order, 0 for a separator.
#pragma once

#include <vector>

namespace resdeck {

// Null when the resource set has no toolbar of that id.
const std::vector<unsigned>* ToolBar(unsigned id);

} // namespace resdeck
