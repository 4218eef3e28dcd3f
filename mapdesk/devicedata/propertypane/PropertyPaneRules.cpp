/*
 * Holds the pane's rules as plain calculations: page traits and help topics by page kind, and the
 * split of the pane's height. Layout turns a stored share into rectangles, and ShareAfterMove
 * turns a dragged height back into a share.
 */
#include "devicedata/PropertyPaneRules.h"

namespace propertypane {

PageTraits TraitsOf(int pageKind) {
    switch (pageKind) {
    case kPageMap:
        return {1, "Properties", false};
    case kPageInterface:
        return {7, "Interface Info", false};
    case kPageDeviceRouteTables:
        return {0, "Route Info", false};
    case kPageDevice:
        return {2, "Device Info", true};
    case kPageModules:
        return {5, "Device Info", true};
    case kPageConfigFile:
        return {6, "Device Info", true};
    case kPageDataObject:
        return {8, "Properties", false};
    default:
        return {0, "Properties", false};
    }
}

unsigned HelpTopic(int pageKind) {
    const int number = TraitsOf(pageKind).helpNumber;
    return number == 0 ? 0u : kHelpBase + static_cast<unsigned>(number);
}

double PaneGeometry::ValidShare(double share) {
    // 0, 1 and NaN all fail the test and give the default.
    return share > 0.0 && share < 1.0 ? share : kDefaultShare;
}

PaneLayout PaneGeometry::Layout(int width, int height, int toolbarHeight, bool split, double share) {
    PaneLayout l;
    const int h = toolbarHeight;
    l.toolbar = {0, 0, width, h};
    if (!split) {
        l.grid = {0, h, width, height - h};
        return l;
    }
    const int c = static_cast<int>(height * ValidShare(share));
    int g = height - h - c - kSplitterHeight;
    // A share too large for the pane leaves the grid no room: at height 600, toolbar 30 and share
    // 0.95, the configlet would want 570. The grid then takes 300 and the configlet gets what
    // remains.
    if (g <= 0)
        g = height / 2;
    l.grid = {0, h, width, g};
    l.splitter = {0, h + g, width, kSplitterHeight};
    const int top = h + g + kSplitterHeight;
    l.configlet = {0, top, width, height - top};
    return l;
}

double PaneGeometry::ShareAfterMove(int configletHeight, int paneHeight, double oldShare) {
    if (paneHeight <= 0)
        return oldShare;
    // Measured against the full pane height, as in Layout: 150 of 600 gives 0.25.
    const double share = static_cast<double>(configletHeight) / paneHeight;
    return share > 0.0 && share < 1.0 ? share : oldShare;
}

} // namespace propertypane
