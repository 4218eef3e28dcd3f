// The design-map frame's plain rules: where its splitter's button is and
// where the split goes after a click on it, and what the note and data
// windows show of a page.
#include "maps/MapFramePanes.h"
#include "maps/MapNoteWindows.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"

#include <gtest/gtest.h>

namespace {

using maps::PaneSplitRules;

TEST(PaneSplitRulesTest, TheButtonIsAFiftyPixelBandAcrossTheMiddle) {
    const QRect area = PaneSplitRules::ButtonArea(QRect(0, 0, 8, 600));
    EXPECT_EQ(area.top(), 275);
    EXPECT_EQ(area.bottom(), 325);
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.width(), 8);
}

TEST(PaneSplitRulesTest, OpeningGivesTheFirstPaneRoomAndClosingCollapsesIt) {
    struct Case {
        bool open;
        int first, second;
        bool rtl;
        int wantFirst; // -1: about the open offset
    };
    // Splitter 8 wide at x 100 (screen); the second pane starts after it.
    const Case cases[] = {
        {true, 0, 900, false, -1},   // collapsed -> open
        {false, 378, 514, false, 0}, // open -> collapsed
        {false, 0, 900, false, 0},   // already collapsed stays so
    };
    for (const Case& c : cases) {
        const int splitterLeft = 100 + c.first;
        const QRect second(splitterLeft + 8, 0, c.second, 600);
        const auto [first, rest] =
            PaneSplitRules::SizesAfterToggle(c.open, splitterLeft, second, c.first, c.second, 8, c.rtl);
        EXPECT_EQ(first + rest + 8, c.first + c.second + 8) << "the total is kept";
        EXPECT_GE(first, 0);
        EXPECT_GE(rest, 0);
        if (c.wantFirst < 0)
            EXPECT_NEAR(first, PaneSplitRules::kOpenOffset - 8, 8);
        else
            EXPECT_EQ(first, c.wantFirst);
    }
}

TEST(PaneSplitRulesTest, RightToLeftMirrorsTheFirstPane) {
    const QRect second(108, 0, 900, 600);
    const auto [ltr, ltrRest] = PaneSplitRules::SizesAfterToggle(true, 100, second, 0, 900, 8, false);
    const auto [rtl, rtlRest] = PaneSplitRules::SizesAfterToggle(true, 100, second, 0, 900, 8, true);
    EXPECT_EQ(rtl, 900 - ltr) << "total less the mirrored width less the splitter";
    EXPECT_EQ(rtlRest, ltr);
    (void)ltrRest;
}

TEST(MapNoteTextTest, TheNoteIsThePagesMapNoteAndWritingItMarksThePage) {
    canvas::CNetMap map;
    EXPECT_EQ(maps::MapNoteText(map), "");
    EXPECT_FALSE(maps::SetMapNoteText(map, "")) << "an empty text makes no note";
    EXPECT_FALSE(map.IsModified());

    EXPECT_TRUE(maps::SetMapNoteText(map, "maintenance window Sunday"));
    EXPECT_EQ(maps::MapNoteText(map), "maintenance window Sunday");
    EXPECT_TRUE(map.IsModified());
    map.SetModified(false);
    EXPECT_FALSE(maps::SetMapNoteText(map, "maintenance window Sunday")) << "the same text is no change";
    EXPECT_FALSE(map.IsModified());

    // A deleted note is no note.
    maps::FindMapNote(map)->SetDeleted(true);
    EXPECT_EQ(maps::FindMapNote(map), nullptr);
}

TEST(MapDataLinesTest, TheLiveDevicesInMapOrder) {
    canvas::CNetMap map;
    canvas::CCompBase* last = nullptr;
    for (const char* name : {"core-1", "edge-2", "gone-3"}) {
        auto dev = std::make_unique<canvas::CCompDevice>();
        dev->SetName(name);
        last = map.AddComponent(std::move(dev));
    }
    last->SetDeleted(true);
    EXPECT_EQ(maps::MapDataLines(map), (std::vector<std::string>{"core-1", "edge-2"}));
}

} // namespace
