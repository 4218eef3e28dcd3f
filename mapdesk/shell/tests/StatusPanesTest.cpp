// The status panes' widths by the bar's width, and the synchronisation
// pane's look of each state.
#include "shell/StatusLine.h"

#include <gtest/gtest.h>

#include <string>

using namespace shell;

// A third of the rest goes to the connection pane and half of that to the other one, rounded down:
// at 1280 pixels 830 are left, 830 / 3 = 276 and 276 / 2 = 138. At 456 only 6 are left, which
// gives 2 and 1.
TEST(StatusPanes, WidthsShareWhatIsLeftAfter450Pixels) {
    struct Case {
        int width, connection, other;
    } cases[] = {
        {1280, 276, 138},                           // 830 left
        {1400, 316, 158}, {451, 0, 0},              // 1 left: integer division
        {456, 2, 1},      {450, 0, 0}, {300, 0, 0}, // narrower than 450: only the date pane keeps a width
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        const StatusPaneWidths w = StatusPaneWidthsFor(c.width);
        // The date pane's width is fixed and does not shrink, not even for a bar of width 0.
        EXPECT_EQ(w.date, 150) << c.width;
        EXPECT_EQ(w.connection, c.connection) << c.width;
        EXPECT_EQ(w.other, c.other) << c.width;
    }
}

// State 0 has two labels: "Idle" with the firstIdle flag and "In Sync" without it, at the same
// icon and width.
TEST(StatusPanes, SyncStatesHaveTheirLabelWidthAndTip) {
    struct Case {
        int state;
        bool firstIdle;
        const char* label;
        unsigned icon;
        int width;
    } cases[] = {
        {0, true, "Idle", 4101, 70},         {0, false, "In Sync", 4101, 70},
        {1, true, "Downloading", 4100, 100}, {2, false, "Data Ready", 4098, 90},
        {3, false, "Loading", 3596, 80},     {4, false, "", 4099, 70},
        {5, false, "Updating", 4146, 85},
    };
    for (const Case& c : cases) {
        const SyncStateLook* look = SyncStateLookOf(c.state, c.firstIdle);
        ASSERT_NE(look, nullptr) << c.state;
        // Compared as std::string, since comparing two char pointers would compare addresses and
        // not the text.
        EXPECT_EQ(std::string(look->label), c.label) << c.state;
        EXPECT_EQ(look->icon, c.icon) << c.state;
        EXPECT_EQ(look->width, c.width) << c.state;
    }
    // State 4 has an empty label, so the failure is put into words only in its tip.
    EXPECT_EQ(std::string(SyncStateLookOf(4, false)->tooltip),
              "Failed to download server data during the last time slot. \nDownload manually or wait for the "
              "next time slot");
    EXPECT_EQ(std::string(SyncStateLookOf(3, false)->tooltip), "");
    // A state outside 0 to 5 gives a null pointer, on either side of the range, so a caller must
    // check the look before reading it.
    EXPECT_EQ(SyncStateLookOf(6, false), nullptr);
    EXPECT_EQ(SyncStateLookOf(-1, true), nullptr);
}
