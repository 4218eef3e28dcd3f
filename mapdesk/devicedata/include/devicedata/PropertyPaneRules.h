// The property pane's rules apart from any window: what each page kind
// shows on the toolbar and asks of the help, and where the toolbar, the grid,
// the splitter and the configlet window go.
#pragma once

#include "devicedata/PropertyPaneIds.h"

#include <string>

namespace propertypane {

struct PageTraits {
    int helpNumber;
    const char* deviceInfoCaption; // the caption and tooltip of the device-info command
    bool toolbarShown;
};
PageTraits TraitsOf(int pageKind);

// The help topic for a page: 0x60000 plus its help number, 0 for none.
unsigned HelpTopic(int pageKind);

// Rectangles as (x, y, width, height).
struct PaneRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PaneRect&) const = default;
};
struct PaneLayout {
    PaneRect toolbar, grid, splitter, configlet;
};

class PaneGeometry {
public:
    static constexpr int kSplitterHeight = 6;
    static constexpr double kDefaultShare = 0.4;

    // A share outside (0, 1) becomes the default.
    static double ValidShare(double share);
    // The pane's layout for its client size, the toolbar's height (0 while
    // hidden) and whether the configlet window is shown under the grid. A
    // grid that would get no height takes half the pane.
    static PaneLayout Layout(int width, int height, int toolbarHeight, bool split, double share);
    // The share after the splitter moved, or the old one when the new one is
    // not strictly between 0 and 1.
    static double ShareAfterMove(int configletHeight, int paneHeight, double oldShare);
};

} // namespace propertypane
