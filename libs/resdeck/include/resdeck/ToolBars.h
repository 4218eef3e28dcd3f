// The button layouts of the program's toolbars by toolbar resource id: the
// command of each button in order (0 for a separator) with the caption the
// button shows when its command has none of its own.
#pragma once

#include <vector>

namespace resdeck {

struct ToolBarButton {
    unsigned id;
    const char* caption;
};

// Null when the resource set has no toolbar of that id.
const std::vector<ToolBarButton>* ToolBar(unsigned id);

} // namespace resdeck
