// The formatting commands' changes, object kind by kind: which objects take
// a line colour, a fill, a text colour, a width, a dash or an arrow, and
// that a change to nothing answers false so the map stays unmarked.
#include "mapcommands/MapFormatting.h"

#include "canvas/CDrawObject.h"
#include "canvas/MapRenderer.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace canvas;
using mapcommands::MapFormatting;
using mapcommands::MapObjects;

namespace {

// One object of each kind, owned by value. All() hands out plain pointers to the members, so the
// list is good only while this struct lives.
struct Objects {
    CCompSimple rect{kShapeRectangle};
    CCompSimple line{kShapeLine};
    CCompLink link;
    CCompText text;
    CCompSite site;
    CCompDevice device;
    MapObjects All() { return {&rect, &line, &link, &text, &site, &device}; }
};

} // namespace

// The steps run on one set of objects, and each change stays in place for the next. A command
// answers true as soon as one object in the list changed, so the kinds that ignore it do not turn
// the answer to false.
TEST(MapFormatting, EachKindTakesWhatItCanShow) {
    Objects o;
    const QColor red(255, 0, 0);
    EXPECT_TRUE(MapFormatting::ApplyLineColor(o.All(), red));
    EXPECT_EQ(o.rect.GetLineColor(), red);
    EXPECT_EQ(o.line.GetLineColor(), red);
    EXPECT_EQ(o.link.GetColor(), red);
    EXPECT_EQ(o.text.GetTextColor(), red) << "a text's line colour is its text";
    EXPECT_FALSE(MapFormatting::ApplyLineColor(o.All(), red)) << "nothing changed the second time";

    const QColor green(0, 255, 0);
    EXPECT_TRUE(MapFormatting::ApplyFillColor(o.All(), green));
    EXPECT_TRUE(o.rect.IsFilled());
    EXPECT_EQ(o.rect.GetFillColor(), green);
    EXPECT_FALSE(o.line.IsFilled()) << "a line has nothing to fill";
    EXPECT_EQ(o.site.GetFillColor(), green);
    EXPECT_TRUE(MapFormatting::ApplyNoFill(o.All()));
    EXPECT_FALSE(o.rect.IsFilled());

    EXPECT_TRUE(MapFormatting::ApplyLineWidth(o.All(), 5));
    EXPECT_EQ(o.rect.GetLineWidth(), 5);
    EXPECT_EQ(o.link.GetWidth(), 5);
    // The rectangle's dash is not checked here, only that of the line and the link.
    EXPECT_TRUE(MapFormatting::ApplyDashStyle(o.All(), 3));
    EXPECT_EQ(o.line.GetDashStyle(), 3);
    EXPECT_EQ(o.link.GetDashStyle(), 3);
    EXPECT_TRUE(MapFormatting::ApplyArrowStyle(o.All(), 2));
    EXPECT_EQ(o.line.GetArrowStyle(), 2);
    EXPECT_EQ(o.link.GetArrowStyle(), 2);
    EXPECT_EQ(o.rect.GetArrowStyle(), 0) << "a rectangle has no ends";

    EXPECT_TRUE(MapFormatting::ApplyTextAlignment(o.All(), 2));
    EXPECT_EQ(o.text.GetAlignment(), 2);
    EXPECT_FALSE(MapFormatting::ApplyTextAlignment(o.All(), 2)) << "only the text takes an alignment";

    // CommonFont gives back its second argument while no text in the list has a font of its own.
    // Once one is set, the text's font wins over "current".
    EXPECT_EQ(MapFormatting::CommonFont(o.All(), "current"), "current") << "no text has a font yet";
    // The font travels as the comma-separated text that QFont::toString writes, and the object
    // must keep it character for character.
    EXPECT_TRUE(MapFormatting::ApplyFont(o.All(), "Serif,14,-1,5,700,0,0,0,0,0"));
    EXPECT_EQ(o.text.GetFont(), "Serif,14,-1,5,700,0,0,0,0,0");
    EXPECT_EQ(MapFormatting::CommonFont(o.All(), "current"), o.text.GetFont());
}

// Each command gets a single object here, because in a mixed list another object's change would
// hide the false.
TEST(MapFormatting, ObjectsThatCannotShowAChangeAnswerFalse) {
    CCompDevice device;
    CCompSite site;
    CCompSimple line{kShapeLine};
    MapObjects deviceOnly{&device};
    EXPECT_FALSE(MapFormatting::ApplyLineColor(deviceOnly, Qt::red));
    EXPECT_FALSE(MapFormatting::ApplyTextColor(MapObjects{&site}, Qt::red));
    EXPECT_FALSE(MapFormatting::ApplyFillColor(MapObjects{&line}, Qt::red));
    EXPECT_FALSE(MapFormatting::ApplyArrowStyle(MapObjects{&site}, 1));
    // Deleted objects are left alone.
    CCompLink link;
    link.SetDeleted(true);
    EXPECT_FALSE(MapFormatting::ApplyLineWidth(MapObjects{&link}, 7));
    // 1 is the width a new link starts with; a 7 here would mean the deleted link was touched.
    EXPECT_EQ(link.GetWidth(), 1);
}

TEST(MapFormatting, ArrowStylesPickTheEndsAndTheHeads) {
    struct Case {
        int style;
        ArrowHead start;
        ArrowHead end;
    };
    // Different numbers may give the same heads: 2 and 5 both put an open head at the start only,
    // and 0 and 12 both draw none.
    const Case cases[] = {
        {0, ArrowHead::None, ArrowHead::None},   {1, ArrowHead::None, ArrowHead::Open},
        {2, ArrowHead::Open, ArrowHead::None},   {3, ArrowHead::Open, ArrowHead::Open},
        {5, ArrowHead::Open, ArrowHead::None},   {6, ArrowHead::Filled, ArrowHead::Filled},
        {7, ArrowHead::None, ArrowHead::Filled}, {11, ArrowHead::Filled, ArrowHead::None},
        {12, ArrowHead::None, ArrowHead::None},
    };
    for (const Case& c : cases) {
        const ArrowHeads heads = ArrowHeadsOf(c.style);
        // The style is printed with a failure, since the row cannot be told from the heads alone.
        EXPECT_EQ(heads.start, c.start) << c.style;
        EXPECT_EQ(heads.end, c.end) << c.style;
    }
}

// A text given a larger font grows from its top-left corner until every
// line shows whole; a smaller font leaves the box as the engineer drew it.
TEST(MapFormatting, ATextBoxGrowsToShowItsTextInTheNewFont) {
    CCompText text;
    text.SetText("Core pair\nCore pair");
    // 60 by 20 is too small for two lines at 20 points, so the box has to grow both ways.
    text.SetRect(QRect(100, 50, 60, 20));
    QFont big;
    big.setPointSize(20);
    big.setBold(true);
    ASSERT_TRUE(MapFormatting::ApplyFont({&text}, big.toString().toStdString()));
    // Measured after the font is applied, so it is the size the new font needs. No pixel sizes are
    // written out, because the metrics depend on the fonts of the machine.
    const QSize needed = MapRenderer::GetTextBoxSize(text);
    EXPECT_EQ(text.GetRect().topLeft(), QPoint(100, 50));
    EXPECT_GE(text.GetRect().width(), needed.width());
    EXPECT_GE(text.GetRect().height(), needed.height());
    // This bound comes from the font itself and not from GetTextBoxSize, so a measure that counted
    // only one line would fail here.
    EXPECT_GT(text.GetRect().height(), 2 * QFontMetrics(big).height()) << "both lines";

    const QRect grown = text.GetRect();
    QFont small;
    small.setPointSize(6);
    // The answer is still true although the box stays put, because the font itself changed.
    ASSERT_TRUE(MapFormatting::ApplyFont({&text}, small.toString().toStdString()));
    EXPECT_EQ(text.GetRect(), grown);
}
