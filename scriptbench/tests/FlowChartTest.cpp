// The group chart without windows: the node record in a box's tag, the
// drawing's text form and tree layout, its formatting, and the chart
// document's node ids.
#include "scriptbench/FlowChart.h"

#include "activex/FlowDrawing.h"
#include "scriptbench/FlowChartFormat.h"
#include "scriptbench/NodeArguments.h"
#include "taskcore/QVPESComponent.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using scriptbench::FlowChart;
using scriptbench::FlowNodeTag;

// The tag text is a row of fields parted by semicolons, in the order kind, layout, reserved,
// clipMark, targetId, attachment. Fields that the text leaves out keep their defaults, so "3;1"
// still reads as reserved -1, clipMark 0 and target -1, and text that is no number at all reads
// like an empty tag.
TEST(FlowNodeTag, ReadsWhatTheTextSuppliesAndClampsKindAndLayout) {
    struct Case {
        const char* text;
        int kind, layout, reserved, clipMark;
        // Wider than int because one case stores the target 9000000000, which does not fit in 32
        // bits.
        long long target;
        const char* attachment;
    };
    // A kind or layout out of range falls back to 0 and not to the nearest bound: "9;7" reads as 0
    // and 0, and so does "-1;-2". The fields after them are still read from the same text.
    const Case cases[] = {
        {"", 0, 0, -1, 0, -1, ""},
        {"3;1", 3, 1, -1, 0, -1, ""},
        {"9;7;3;1;42;x", 0, 0, 3, 1, 42, "x"},
        {"-1;-2;0;2;9000000000;", 0, 0, 0, 2, 9000000000LL, ""},
        {"garbage", 0, 0, -1, 0, -1, ""},
    };
    for (const Case& c : cases) {
        const FlowNodeTag tag = FlowNodeTag::Read(c.text);
        EXPECT_EQ(tag.kind, c.kind) << c.text;
        EXPECT_EQ(tag.layout, c.layout) << c.text;
        EXPECT_EQ(tag.reserved, c.reserved) << c.text;
        EXPECT_EQ(tag.clipMark, c.clipMark) << c.text;
        EXPECT_EQ(tag.targetId, c.target) << c.text;
        EXPECT_EQ(tag.attachment, c.attachment) << c.text;
    }
    // Write puts out all six fields even when only the kind was set, and the last semicolon stands
    // before the empty attachment. Changing the order or the defaults would change how tags
    // already stored are read.
    FlowNodeTag tag = FlowNodeTag::Read("");
    tag.kind = 1;
    EXPECT_EQ(tag.Write(), "1;0;-1;0;-1;");
}

TEST(FlowDrawing, TextRoundTripKeepsItemsAndBadTextLeavesTheDrawing) {
    activex::FlowDrawing drawing;
    // AddBox hands back a key, not a position. The checks below use the same keys on the loaded
    // drawing, so they also show that saving and loading keep them.
    const int a = drawing.AddBox(QRect(10, 20, 100, 30));
    const int b = drawing.AddBox(QRect(200, 20, 140, 50), activex::kShapeDiamond);
    drawing.Box(a)->nodeId = 4;
    // The quotes and the line break have to be escaped in the saved text, or it would no longer
    // parse or would come back altered.
    drawing.Box(b)->text = "Judge \"quoted\"\nline";
    drawing.Box(b)->tag = "3;1;-1;0;-1;";
    // AddArrow returns an optional key. It is empty when an end is not a box of the drawing, as
    // with 999 below.
    const int arrow = *drawing.AddArrow(a, b);
    drawing.Arrow(arrow)->label = "Yes";
    EXPECT_FALSE(drawing.AddArrow(a, 999));

    activex::FlowDrawing loaded;
    ASSERT_TRUE(loaded.Load(drawing.Save()));
    ASSERT_EQ(loaded.Boxes().size(), 2u);
    EXPECT_EQ(loaded.Box(a)->nodeId, 4);
    EXPECT_EQ(loaded.Box(b)->rect, QRect(200, 20, 140, 50));
    EXPECT_EQ(loaded.Box(b)->text, "Judge \"quoted\"\nline");
    EXPECT_EQ(loaded.Box(b)->tag, "3;1;-1;0;-1;");
    ASSERT_EQ(loaded.Outgoing(a).size(), 1u);
    EXPECT_EQ(loaded.Outgoing(a).front()->label, "Yes");
    // New items never reuse a loaded key.
    EXPECT_GT(loaded.AddBox(QRect()), arrow);

    // The three texts fail at different stages: broken syntax, a list where an object is needed,
    // and a key used twice. The last one is found only after a box has been read, so Load must not
    // touch the current items until the whole text has passed.
    for (const char* bad : {"{not json", "[]", R"({"boxes":[{"key":1},{"key":1}]})"}) {
        EXPECT_FALSE(loaded.Load(bad)) << bad;
        EXPECT_EQ(loaded.Boxes().size(), 3u) << bad;
    }

    // Box b is the arrow's destination, so the arrow has to go although its source stays;
    // otherwise a would keep an arrow to a box that is gone.
    loaded.DeleteBox(b);
    EXPECT_TRUE(loaded.Outgoing(a).empty()) << "a box takes its arrows with it";
}

TEST(FlowDrawing, FormattingIsStoredWithTheDrawingAndBadValuesKeepTheDefaults) {
    activex::FlowDrawing drawing;
    const int a = drawing.AddBox(QRect(0, 0, 100, 30));
    const int b = drawing.AddBox(QRect(200, 0, 100, 30));
    const int arrow = *drawing.AddArrow(a, b);
    activex::FlowBox& box = *drawing.Box(a);
    box.fillColor = 0xCCFFCC;
    box.frameColor = 0x000080;
    box.textColor = 0x0000FF;
    box.frameStyle = activex::kLineDot;
    box.frameWidth = 4;
    // Font sizes are in ten-thousandths of a point, so 97500 is 9.75 points.
    box.font = activex::FlowFont{"Courier New", 97500, true, false, true};
    activex::FlowArrow& line = *drawing.Arrow(arrow);
    line.color = 0xFF0000;
    line.lineStyle = activex::kLineDashDot;
    line.lineWidth = 3;
    line.head = 7;
    line.route = activex::kRoutePerpendicular;
    line.font = activex::FlowFont{"Arial", 120000, false, true, false};

    activex::FlowDrawing loaded;
    ASSERT_TRUE(loaded.Load(drawing.Save()));
    const activex::FlowBox& got = *loaded.Box(a);
    // Comparing tuples checks the fields in one go; a new stored format field has to be added on
    // both sides to be covered.
    EXPECT_EQ(std::make_tuple(got.fillColor, got.frameColor, got.textColor, got.frameStyle, got.frameWidth),
              std::make_tuple(box.fillColor, box.frameColor, box.textColor, box.frameStyle, box.frameWidth));
    EXPECT_EQ(got.font, box.font);
    const activex::FlowArrow& gotLine = *loaded.Arrow(arrow);
    EXPECT_EQ(
        std::make_tuple(gotLine.color, gotLine.lineStyle, gotLine.lineWidth, gotLine.head, gotLine.route),
        std::make_tuple(line.color, line.lineStyle, line.lineWidth, line.head, line.route));
    EXPECT_EQ(gotLine.font, line.font);
    // An unformatted box stays unformatted: it keeps drawing in the defaults.
    EXPECT_FALSE(loaded.Box(b)->fillColor.has_value());
    EXPECT_FALSE(loaded.Box(b)->font.has_value());

    // Values out of range in a stored drawing read as the defaults; the
    // drawing itself still loads.
    struct Case {
        const char* fields;
        // A lambda without captures converts to this plain function pointer, so each row carries
        // its own check.
        bool (*holds)(const activex::FlowDrawing&);
    };
    // 16777216 is 0x1000000, one past the largest 24-bit colour. Bad colours are dropped, while a
    // bad frame style reads as 0 and a bad width as 1. The bad font does not vanish: an optional
    // equals a value only when it holds one, so the box gets a font with default fields.
    const Case cases[] = {
        {R"("fill":16777216)", [](const activex::FlowDrawing& d) { return !d.Box(1)->fillColor; }},
        {R"("textColor":-1)", [](const activex::FlowDrawing& d) { return !d.Box(1)->textColor; }},
        {R"("frameStyle":9)", [](const activex::FlowDrawing& d) { return d.Box(1)->frameStyle == 0; }},
        {R"("frameWidth":1000)", [](const activex::FlowDrawing& d) { return d.Box(1)->frameWidth == 1; }},
        {R"("font":{"name":"","size":1e12})",
         [](const activex::FlowDrawing& d) { return d.Box(1)->font == activex::FlowFont{}; }},
    };
    for (const Case& c : cases) {
        activex::FlowDrawing bad;
        // The fields are set beside a key alone, which also shows that a box without a rectangle
        // loads.
        const std::string text = std::string(R"({"boxes":[{"key":1,)") + c.fields + "}]}";
        ASSERT_TRUE(bad.Load(text)) << text;
        EXPECT_TRUE(c.holds(bad)) << text;
    }
    // Head 12, width 0 and route 5 are each out of range and read as 1, 1 and the polyline route,
    // while the arrow itself is kept.
    activex::FlowDrawing badArrow;
    ASSERT_TRUE(badArrow.Load(
        R"({"boxes":[{"key":1},{"key":2}],"arrows":[{"key":3,"from":1,"to":2,"head":12,"width":0,"route":5}]})"));
    const activex::FlowArrow& dropped = badArrow.Arrows().front();
    EXPECT_EQ(std::make_tuple(dropped.head, dropped.lineWidth, dropped.route),
              std::make_tuple(1, 1, int(activex::kRoutePolyline)));
}

TEST(FlowChartFormat, TheBarsFontHasTheScreensHeightAndShowsItsSizeAgain) {
    using scriptbench::FlowChartFormat;
    // The height is size times ppi over 72, rounded to whole pixels and negative, which in Windows
    // fonts means character height. Size 14 at 96 ppi gives 18.67, so 19 pixels; those are 14.25
    // points, stored as 142500 and shown as 14.
    struct Case {
        int size, ppi, height;
        std::int64_t oleSize;
    };
    // 10 points on a 96 dpi screen: 13 pixels, 9.75 points, shown as 10.
    for (const Case& c : {Case{10, 96, -13, 97500}, Case{14, 96, -19, 142500}, Case{8, 120, -13, 78000},
                          Case{72, 96, -96, 720000}}) {
        scriptbench::ToolbarFontChoice choice;
        choice.size = c.size;
        EXPECT_EQ(FlowChartFormat::FontHeight(c.size, c.ppi), c.height) << c.size << "@" << c.ppi;
        const activex::FlowFont font = FlowChartFormat::MakeFont(choice, c.ppi);
        EXPECT_EQ(font.size, c.oleSize) << c.size << "@" << c.ppi;
        // The points are rounded, not cut: size 8 at 120 ppi becomes 13 pixels or 7.8 points and
        // must show as 8 again, or the size would shrink each time it is read back and applied.
        EXPECT_EQ(FlowChartFormat::FontPoints(font), c.size) << c.size << "@" << c.ppi;
    }
    // A missing font shows as 10 points.
    EXPECT_EQ(FlowChartFormat::FontPoints(std::nullopt), 10);
    scriptbench::ToolbarFontChoice longName;
    // A name of 40 characters is cut to 31, and the other choices still reach the font.
    longName.name = std::string(40, 'x');
    longName.bold = true;
    const activex::FlowFont font = FlowChartFormat::MakeFont(longName, 96);
    EXPECT_EQ(font.name.size(), 31u);
    EXPECT_TRUE(font.bold);
}

TEST(FlowChartFormat, EachFormatReachesOnlyTheSelectedItemsItIsFor) {
    using scriptbench::FlowChartFormat;
    activex::FlowDrawing drawing;
    const int a = drawing.AddBox(QRect(0, 0, 100, 30));
    const int b = drawing.AddBox(QRect(200, 0, 100, 30));
    const int arrow = *drawing.AddArrow(a, b);
    // A selection lists the box keys first and the arrow keys second.
    const scriptbench::FlowSelection none;
    const scriptbench::FlowSelection boxA{{a}, {}};
    const scriptbench::FlowSelection line{{}, {arrow}};

    // The saved text stands for the whole drawing, so comparing it afterwards shows that the
    // refused calls changed nothing at all. Each Apply call returns false when the selection holds
    // no item that the format is for.
    const std::string before = drawing.Save();
    EXPECT_FALSE(FlowChartFormat::ApplyTextColor(drawing, none, 0xFF));
    EXPECT_FALSE(FlowChartFormat::ApplyLineWidth(drawing, none, 5));
    EXPECT_FALSE(FlowChartFormat::ApplyArrowHead(drawing, boxA, 3)) << "a head is for arrows only";
    EXPECT_FALSE(FlowChartFormat::ApplyFillColor(drawing, line, 0xFF)) << "a fill is for boxes only";
    EXPECT_EQ(drawing.Save(), before);

    // The line colour of a box is its frame's.
    EXPECT_TRUE(FlowChartFormat::ApplyLineColor(drawing, boxA, 0x00FF00));
    EXPECT_EQ(drawing.Box(a)->frameColor, 0x00FF00u);
    EXPECT_FALSE(drawing.Arrow(arrow)->color.has_value());
    EXPECT_FALSE(drawing.Box(b)->frameColor.has_value());
    // Only the arrow is selected here, so the frame of a must stay solid even though the same kind
    // of style exists for frames.
    EXPECT_TRUE(FlowChartFormat::ApplyLineStyle(drawing, line, activex::kLineDot));
    EXPECT_EQ(drawing.Arrow(arrow)->lineStyle, activex::kLineDot);
    EXPECT_EQ(drawing.Box(a)->frameStyle, activex::kLineSolid);
    // A font is for boxes and arrows alike, so one call with a mixed selection reaches both; b is
    // not selected and stays without a font.
    EXPECT_TRUE(FlowChartFormat::ApplyFont(drawing, scriptbench::FlowSelection{{a}, {arrow}},
                                           activex::FlowFont{"Arial", 140000, true, false, false}));
    EXPECT_TRUE(drawing.Box(a)->font->bold);
    EXPECT_TRUE(drawing.Arrow(arrow)->font->bold);
    EXPECT_FALSE(drawing.Box(b)->font.has_value());
}

TEST(FlowDrawing, TreeLayoutPlacesChildrenAfterTheirParentWithoutOverlap) {
    for (const bool horizontal : {true, false}) {
        // All boxes start at the origin and overlap, so any distance found afterwards comes from
        // the layout. The diamond is larger than the rest, which catches spacing that assumes one
        // size.
        activex::FlowDrawing drawing;
        const int root = drawing.AddBox(QRect(0, 0, 130, 36));
        const int judge = drawing.AddBox(QRect(0, 0, 170, 64), activex::kShapeDiamond);
        const int yes = drawing.AddBox(QRect(0, 0, 130, 36));
        const int no = drawing.AddBox(QRect(0, 0, 130, 36));
        drawing.AddArrow(root, judge);
        drawing.AddArrow(judge, yes);
        drawing.AddArrow(judge, no);
        // This arrow closes a ring, so following arrows without noting the boxes already placed
        // would not end. It also gives the root an incoming arrow: no box here is without one, yet
        // the root must still come first.
        drawing.AddArrow(no, root); // a way back is not followed again
        drawing.TreeLayout(std::nullopt, horizontal);
        // QRect's right() and bottom() are the last pixel inside the rectangle, so a child that
        // starts one pixel further already counts as after its parent.
        auto after = [&](int parent, int child) {
            const QRect p = drawing.Box(parent)->rect, c = drawing.Box(child)->rect;
            return horizontal ? c.left() > p.right() : c.top() > p.bottom();
        };
        EXPECT_TRUE(after(root, judge) && after(judge, yes) && after(judge, no)) << horizontal;
        for (const auto& x : drawing.Boxes())
            for (const auto& y : drawing.Boxes())
                if (x.key != y.key)
                    EXPECT_FALSE(x.rect.intersects(y.rect)) << horizontal;
    }
}

TEST(FlowChart, RegisteredNodesReachTheGroupAndPruningDropsGoneJumpTargets) {
    QVPESComponent group;
    // Node 2 is in the group before the chart knows of it, and its description serves as the mark
    // that shows whether registering replaced it. Node 3 is new and has to be added, which makes
    // two.
    QVPESComponentNode stored(2);
    stored.SetDesc("kept");
    group.UpsertNode(stored);
    FlowChart chart(QVGuid2(-1));
    chart.group = &group;
    chart.RegisterNode(2);
    chart.RegisterNode(3);
    EXPECT_EQ(group.GetNodes().size(), 2u);
    EXPECT_EQ(group.GetNodeByd(2)->GetDesc(), "kept") << "a stored node is not replaced";
    // Asking for a node that was never registered gives a procedure with an empty name.
    EXPECT_TRUE(chart.GetNodeProcedure(7).GetName().GetName().empty());

    chart.SetJumpTarget(2, QVGuid2(11));
    chart.SetJumpTarget(3, QVGuid2(12));
    // UnregisterNode returns how many nodes it removed, so a second call for the same node gives
    // 0.
    EXPECT_EQ(chart.UnregisterNode(3), 1);
    EXPECT_EQ(chart.UnregisterNode(3), 0);
    // Pruning goes by the nodes still registered, so it has to come after the removal. The target
    // of node 3 is dropped and reads as 0 from then on, while node 2 keeps 11.
    chart.PruneJumpTargets();
    EXPECT_EQ(chart.JumpTargets().size(), 1u);
    EXPECT_EQ(chart.GetJumpTarget(2).GetValue(), 11u);
    EXPECT_EQ(chart.GetJumpTarget(3).GetValue(), 0u);
}

// What the Define Node dialog shows of a stored argument and writes back.
TEST(NodeArguments, GeneralValuesBecomeLiteralsAndObjectInputsPassTheirName) {
    using scriptbench::NodeArguments;
    // Apostrophes, backslashes and line breaks are escaped, so the result is one literal on one
    // line.
    EXPECT_EQ(NodeArguments::Quote("it's a\\b\n"), "'it\\'s a\\\\b\\n'");
    for (const std::string text : {"", "plain", "it's", "back\\slash", "two\nlines"}) {
        std::string back;
        ASSERT_TRUE(NodeArguments::Unquote(NodeArguments::Quote(text), back)) << text;
        EXPECT_EQ(back, text);
    }
    std::string out;
    // An expression such as 'a' + 'b' starts and ends with a quote, so Unquote cannot look at the
    // ends alone: a bare quote inside must make it fail. The other texts lack one quote or both.
    for (const char* notOne : {"abc", "'a' + 'b'", "'open", "x'"})
        EXPECT_FALSE(NodeArguments::Unquote(notOne, out)) << notOne;
    // A whole number keeps its ".0", so that it is still a float when Python reads it.
    EXPECT_EQ(NodeArguments::FromDouble(2), "2.0");
    EXPECT_EQ(NodeArguments::FromDouble(0.5), "0.5");
    EXPECT_TRUE(NodeArguments::ToBool("True"));
    EXPECT_FALSE(NodeArguments::ToBool("False"));

    const QVPESRunParam text("text", enumQVPESParamTypeString, "", "done");
    const QVPESRunParam count("count", enumQVPESParamTypeInteger, "", "2");
    const QVPESRunParam dev("dev", enumQVPESParamTypeDevice, "", "");
    const std::string quoted = "'up'", expression = "'a' + 'b'", other = "target";
    // Without a stored argument, Shown falls back to the parameter's own value, or for a device
    // input to its name. A stored string literal is shown without its quotes, and an expression
    // that cannot be unquoted is shown as it stands.
    EXPECT_EQ(NodeArguments::Shown(text, nullptr), "done");
    EXPECT_EQ(NodeArguments::Shown(text, &quoted), "up");
    EXPECT_EQ(NodeArguments::Shown(text, &expression), expression);
    EXPECT_EQ(NodeArguments::Shown(count, nullptr), "2");
    EXPECT_EQ(NodeArguments::Shown(dev, nullptr), "dev");
    EXPECT_EQ(NodeArguments::Shown(dev, &other), "target");
}

// A stored argument the value editors can show (a literal of the input's
// type) or one kept as text (an expression such as a group input's name).
TEST(NodeArguments, LiteralsOfTheInputsTypeAreToldFromExpressions) {
    using scriptbench::NodeArguments;
    // The text must be a literal as a whole, so "-" and "n + 1" are no integers. C's strtod would
    // take both "nan" and "0x10", so a float check resting on it alone would wrongly accept them.
    // Object inputs have no literal form to tell apart, and a plain name counts for them.
    const std::vector<std::tuple<enumQVPESParamType, std::string, bool>> cases{
        {enumQVPESParamTypeInteger, "5", true},         {enumQVPESParamTypeInteger, "-12", true},
        {enumQVPESParamTypeInteger, "count", false},    {enumQVPESParamTypeInteger, "n + 1", false},
        {enumQVPESParamTypeInteger, "-", false},        {enumQVPESParamTypeInteger, "", false},
        {enumQVPESParamTypeFloat, "0.5", true},         {enumQVPESParamTypeFloat, "1e-3", true},
        {enumQVPESParamTypeFloat, "ratio", false},      {enumQVPESParamTypeFloat, "nan", false},
        {enumQVPESParamTypeFloat, "0x10", false},       {enumQVPESParamTypeBool, "True", true},
        {enumQVPESParamTypeBool, "False", true},        {enumQVPESParamTypeBool, "enabled", false},
        {enumQVPESParamTypeString, "'up'", true},       {enumQVPESParamTypeString, "name", false},
        {enumQVPESParamTypeString, "'a' + 'b'", false}, {enumQVPESParamTypeDevice, "Object", true},
    };
    for (const auto& [type, stored, literal] : cases)
        EXPECT_EQ(NodeArguments::IsLiteral(type, stored), literal) << type << " " << stored;
}

// An object input of a node's procedure is given the group's object of its
// type: a group made in the studio names its context object "Object", and
// a call passing the callee's own parameter name fails with a NameError.
TEST(NodeArguments, ObjectInputsAreGivenTheGroupsObjectOfTheirType) {
    using scriptbench::NodeArguments;
    const QVPESRunParam dev("dev", enumQVPESParamTypeDevice, "", "");
    const QVPESRunParam object("Object", enumQVPESParamTypeDevice, "", "");
    const QVPESRunParam sameName("dev", enumQVPESParamTypeDevice, "", "");
    const QVPESRunParam textNamedDev("dev", enumQVPESParamTypeString, "", "");
    const QVPESRunParam link("Object", enumQVPESParamTypeLink, "", "");
    const QVPESRunParam count("count", enumQVPESParamTypeInteger, "", "3");
    // The type decides first and the name second. Of the group's devices, one named like the input
    // wins even when it stands later in the list; failing that, another device is taken. A string
    // named "dev" or a link named "Object" does not count, and with no device at all the input's
    // own name remains.
    const struct {
        std::vector<QVPESRunParam> group;
        std::string shown;
    } cases[] = {
        {{}, "dev"},
        {{object}, "Object"},
        {{object, sameName}, "dev"},
        {{textNamedDev, object}, "Object"},
        {{link}, "dev"},
        {{count}, "dev"},
    };
    for (const auto& c : cases) {
        std::string names;
        for (const QVPESRunParam& p : c.group)
            names += p.GetName() + " ";
        EXPECT_EQ(NodeArguments::Shown(dev, nullptr, c.group), c.shown) << names;
    }
    const std::string stored = "other";
    // The group's object only fills in for an argument that is missing, and only for object
    // inputs: the integer below keeps its value 3 although the group has a device.
    EXPECT_EQ(NodeArguments::Shown(dev, &stored, {object}), "other") << "a stored argument stays";
    EXPECT_EQ(NodeArguments::Shown(count, nullptr, {object}), "3");
}
