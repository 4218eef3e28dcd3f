// Stored flow-chart drawings that others wrote: keys and rectangles out of
// range are refused with a word and leave the drawing as it was, and a large
// drawing loads without a search per box.
#include "activex/FlowDrawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using activex::FlowDrawing;

namespace {

// A good box with key 1 comes first, so the box under test is the second one. That is why an error
// names "Box 2", and why another key 1 is a repeat.
std::string OneBox(const std::string& fields) {
    return R"({"boxes":[{"key":1,"x":0,"y":0,"w":10,"h":10},{)" + fields + "}]}";
}

} // namespace

TEST(FlowDrawingLoad, RefusesKeysAndRectanglesOutOfRangeWithAWord) {
    struct Case {
        std::string text;
        const char* says; // part of the error
    };
    // Several rows sit one step past a limit: key 1073741825, width 65537, y -16777217. Others
    // would overflow an int if taken as they are: key 2147483647 leaves no next key, and x
    // 2147483000 plus its width has no right edge. 1e300 does not even convert to an int, so the
    // range has to be checked before the conversion.
    const Case cases[] = {
        {OneBox(R"("key":2147483647,"x":0,"y":0,"w":5,"h":5)"), "has the key 2147483647"},
        {OneBox(R"("key":1073741825)"), "keys run from 1 to 1073741824"},
        {OneBox(R"("key":0)"), "Box 2 of the drawing has the key 0"},
        {OneBox(R"("key":2.5)"), "has the key 2.5"},
        {OneBox(R"("key":1)"), "repeats the key 1"},
        {OneBox(R"("key":2,"x":2147483000,"y":0,"w":2147483647,"h":5)"), "lies outside the drawing area"},
        {OneBox(R"("key":2,"x":0,"y":0,"w":65537,"h":5)"), "width 65537"},
        {OneBox(R"("key":2,"x":0,"y":-16777217,"w":5,"h":5)"), "y -16777217"},
        {OneBox(R"("key":2,"x":1e300,"y":0,"w":5,"h":5)"), "outside the drawing area"},
        {R"({"boxes":[{"key":1}],"arrows":[{"key":2147483647,"from":1,"to":1}]})",
         "Arrow 1 of the drawing has the key 2147483647"},
        {"{not json", "does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FlowDrawing drawing;
        // This box has to survive the refused load. The texts hold boxes of their own, so a load
        // that was applied in part would show in the count or in the rectangle.
        const int kept = drawing.AddBox(QRect(1, 2, 3, 4));
        EXPECT_FALSE(drawing.Load(c.text));
        EXPECT_NE(drawing.LoadError().find(c.says), std::string::npos) << drawing.LoadError();
        ASSERT_EQ(drawing.Boxes().size(), 1u);
        EXPECT_EQ(drawing.Box(kept)->rect, QRect(1, 2, 3, 4));
    }
}

TEST(FlowDrawingLoad, TakesTheLimitsThemselvesAndKeepsKeysGrowing) {
    // The box and the arrow both use the largest key, so a key has to be unique only among items
    // of its own kind. The arrow also starts and ends at the same box, which is allowed.
    const std::string limits = std::to_string(FlowDrawing::kMaxKey);
    FlowDrawing drawing;
    ASSERT_TRUE(drawing.Load(R"({"boxes":[{"key":)" + limits +
                             R"(,"x":-16777216,"y":16777216,"w":65536,"h":0}],"arrows":[{"key":)" + limits +
                             R"(,"from":)" + limits + R"(,"to":)" + limits + "}]}"))
        << drawing.LoadError();
    EXPECT_TRUE(drawing.LoadError().empty());
    const activex::FlowBox* box = drawing.Box(FlowDrawing::kMaxKey);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect, QRect(-16777216, 16777216, 65536, 1)); // sides under 1 read as 1
    // QRect's right edge is left plus width minus one, here -16711681, so even the outermost
    // rectangles stay well inside an int.
    EXPECT_EQ(box->rect.right(), -16777216 + 65535);
    // The largest key is 2 to the power of 30, so counting on from it still fits in an int.
    EXPECT_EQ(drawing.AddBox(QRect(0, 0, 5, 5)), FlowDrawing::kMaxKey + 1);
}

TEST(FlowDrawingLoad, BoxesAreFoundByKeyAfterEveryChange) {
    FlowDrawing drawing;
    const int a = drawing.AddBox(QRect(0, 0, 10, 10));
    const int b = drawing.AddBox(QRect(20, 0, 10, 10));
    const int c = drawing.AddBox(QRect(40, 0, 10, 10));
    // Removing the first box can shift the places of those behind it, so finding c afterwards
    // shows that the lookup by key followed.
    drawing.DeleteBox(a);
    ASSERT_NE(drawing.Box(c), nullptr);
    EXPECT_EQ(drawing.Box(c)->rect.left(), 40);
    EXPECT_EQ(drawing.Box(a), nullptr);
    drawing.AddArrow(b, c);
    // Merge gives the pasted boxes new keys and returns them in the order of the saved boxes, so
    // added[0] is the copy of b and added[1] that of c.
    const std::vector<int> added = drawing.Merge(drawing.SaveBoxes({b, c}));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(drawing.Box(added[1])->rect.left(), 40);
    // A pasted arrow joins the pasted boxes.
    ASSERT_EQ(drawing.Outgoing(added[0]).size(), 1u);
    EXPECT_EQ(drawing.Outgoing(added[0]).front()->destination, added[1]);
    // Deleting in the copy is checked from both sides: the copy still finds its remaining boxes,
    // and the original still has b.
    FlowDrawing copy = drawing;
    copy.DeleteBox(b);
    EXPECT_EQ(copy.Box(added[0])->rect.left(), 20);
    EXPECT_EQ(drawing.Box(b)->rect.left(), 20) << "the copy has an index of its own";
    // Clearing has to empty the lookup as well, or an old key would lead to a box that is gone.
    drawing.Clear();
    EXPECT_EQ(drawing.Box(c), nullptr);
}

// 150,000 boxes with an arrow each: once a search per box (tens of seconds);
// the bound only says the load does not hang. The timing is in bench/flowdrawing.
TEST(FlowDrawingLoad, ALargeDrawingLoadsWithoutHanging) {
    FlowDrawing drawing;
    int previous = drawing.AddBox(QRect(0, 0, 10, 10));
    for (int i = 1; i < 150000; ++i) {
        // The boxes form a chain, each with an arrow from the one before, so there is one arrow
        // fewer than boxes.
        const int next = drawing.AddBox(QRect(i % 1000, i / 1000, 10, 10));
        drawing.AddArrow(previous, next);
        previous = next;
    }
    const std::string text = drawing.Save();
    FlowDrawing loaded;
    // The clock starts after the text is built, so only the load is timed; a steady clock does not
    // jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(loaded.Load(text)) << loaded.LoadError();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(loaded.Boxes().size(), 150000u);
    EXPECT_EQ(loaded.Arrows().size(), 149999u);
}
