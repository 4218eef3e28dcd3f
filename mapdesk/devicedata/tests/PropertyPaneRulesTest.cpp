#include "devicedata/PropertyPaneRules.h"

#include <gtest/gtest.h>

using namespace propertypane;

TEST(PropertyPaneRules, PagesGiveTheirToolbarCaptionHelpAndToolbar) {
    struct Case {
        int kind;
        const char* caption;
        unsigned help;
        bool toolbar;
    };
    const Case cases[] = {
        {kPageNone, "Properties", 0, false},
        {kPageMap, "Properties", 0x60001, false},
        {kPageInterface, "Interface Info", 0x60007, false},
        {kPageDeviceAcls, "Properties", 0, false},
        {kPageAcl, "Properties", 0, false},
        {kPageDeviceRouteTables, "Route Info", 0, false},
        {kPageRouteTable, "Properties", 0, false},
        {kPageDevice, "Device Info", 0x60002, true},
        {kPageModules, "Device Info", 0x60005, true},
        {kPageConfigFile, "Device Info", 0x60006, true},
        {kPageDataObject, "Properties", 0x60008, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(TraitsOf(c.kind).deviceInfoCaption, c.caption);
        EXPECT_EQ(HelpTopic(c.kind), c.help);
        EXPECT_EQ(TraitsOf(c.kind).toolbarShown, c.toolbar);
    }
}

TEST(PropertyPaneRules, LayoutSplitsTheGridAndTheConfiglet) {
    // Without the configlet the grid takes everything under the toolbar.
    PaneLayout l = PaneGeometry::Layout(300, 500, 24, false, 0.4);
    EXPECT_EQ(l.grid, (PaneRect{0, 24, 300, 476}));

    // With it: 40 % for the configlet, 6 pixels of splitter, the rest for the grid.
    l = PaneGeometry::Layout(300, 500, 24, true, 0.4);
    EXPECT_EQ(l.grid, (PaneRect{0, 24, 300, 270}));
    EXPECT_EQ(l.splitter, (PaneRect{0, 294, 300, 6}));
    EXPECT_EQ(l.configlet, (PaneRect{0, 300, 300, 200}));

    // A share outside (0, 1) is the default again.
    for (double share : {0.0, 1.0, 1.5, -0.2})
        EXPECT_EQ(PaneGeometry::Layout(300, 500, 24, true, share).grid, l.grid) << share;

    // A pane too small for the grid gives it half of its height.
    l = PaneGeometry::Layout(300, 20, 24, true, 0.4);
    EXPECT_EQ(l.grid.h, 10);
}

TEST(PropertyPaneRules, DraggingTheSplitterKeepsOnlyShares) {
    EXPECT_DOUBLE_EQ(PaneGeometry::ShareAfterMove(100, 400, 0.4), 0.25);
    EXPECT_DOUBLE_EQ(PaneGeometry::ShareAfterMove(0, 400, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(PaneGeometry::ShareAfterMove(400, 400, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(PaneGeometry::ShareAfterMove(10, 0, 0.3), 0.3);
}
