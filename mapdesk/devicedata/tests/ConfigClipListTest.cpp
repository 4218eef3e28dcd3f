// A Shift click in the device list of the clear and copy dialogs: the run
// from the row clicked before (not itself) to the row clicked now takes the
// tick of the row clicked before, in either direction.
#include "devicedata/CStateListCtrl.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigClipList, AShiftClickTicksTheRunAsTheRowClickedBefore) {
    const std::vector<bool> ticks = {true, false, true, false, false};
    struct Case {
        int last, clicked;
        std::vector<bool> after;
    };
    const std::vector<Case> cases = {
        {0, 3, {true, true, true, true, false}},    // downwards, the clicked row included
        {4, 1, {true, false, false, false, false}}, // upwards, unticked like row 4
        {2, 2, ticks},                              // the same row: nothing
        {-1, 3, ticks},                             // nothing clicked before
        {1, 7, ticks},                              // no such row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " to " + std::to_string(c.clicked));
        EXPECT_EQ(devicedata::TicksAfterShiftClick(ticks, c.last, c.clicked), c.after);
    }
}

} // namespace
