// Rich-text boxes on a page: they keep their formatting, fill and frame
// through the page file, pages written without them still open, and they
// are painted inside their box. The free-position search keeps new symbols
// off what the page shows.
#include "TestMaps.h"

#include "canvas/MapPageXml.h"
#include "canvas/MapRenderer.h"
#include "canvas/NetMapHelper.h"
#include "corelib/QVLastError.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace canvas;
using namespace canvas::test;

namespace {

// The map takes ownership of the box. The returned pointer is only borrowed, so it must not
// outlive the map; tests use it to set colours after adding.
CCompRichText* AddBox(CNetMap& map, const QRect& rect, const std::string& html) {
    auto box = std::make_unique<CCompRichText>();
    box->SetRect(rect);
    box->SetRichText(html);
    return static_cast<CCompRichText*>(map.AddComponent(std::move(box)));
}

// Both kinds of escaping meet here: the HTML already holds entities, and the page file is XML, so
// the markup must survive a second layer and come back character for character. As plain text the
// two paragraphs join with one newline.
const char* kTitle = "<p align=\"center\" style=\"color:#0000ff\"><b>Core &amp; &lt;WAN&gt;</b></p>"
                     "<p style=\"font-family:Arial\">uplinks</p>";

} // namespace

TEST(RichText, KeepsTextFillAndFrameThroughThePageFile) {
    const auto dir = TempDir("richtext");
    CNetMap map;
    BuildTriangle(map);
    CCompRichText* box = AddBox(map, QRect(100, 50, 500, 100), kTitle);
    box->SetFillColor(QColor(250, 240, 200));
    box->SetFrameColor(Qt::white);
    // A box that gives no width gets a frame of 1, so a 0 that comes back must have been stored in
    // the file.
    box->SetFrameWidth(0);
    map.SetFullName(dir / "Title.dgraph");
    ASSERT_TRUE(map.Save()) << QVLastError::Instance()->GetLastErrorText();

    // The second map is given nothing but the file name, so whatever it holds after Load came from
    // the file.
    CNetMap back;
    back.SetFullName(map.GetFullName());
    ASSERT_TRUE(back.Load()) << QVLastError::Instance()->GetLastErrorText();
    const CCompRichText* loaded = nullptr;
    // The triangle's devices and links are on the page too, so the box is looked up by type, not
    // by position.
    for (const auto& c : back.GetComponentList())
        if (c->GetType() == kTypeRichText)
            loaded = static_cast<const CCompRichText*>(c.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetId(), box->GetId());
    EXPECT_EQ(loaded->GetRect(), QRect(100, 50, 500, 100));
    EXPECT_EQ(loaded->GetRichText(), kTitle);
    EXPECT_EQ(loaded->GetPlainText(), "Core & <WAN>\nuplinks");
    EXPECT_EQ(loaded->GetFillColor(), QColor(250, 240, 200));
    EXPECT_EQ(loaded->GetFrameColor(), QColor(Qt::white));
    EXPECT_EQ(loaded->GetFrameWidth(), 0);
    // Writing both maps again and comparing the XML also catches differences in parts of the page
    // not checked one by one above.
    EXPECT_EQ(MapPageXml::Write(back), MapPageXml::Write(map));
    std::filesystem::remove_all(dir);
}

TEST(RichText, PagesWithoutBoxesStillOpenAndBadBoxesAreRefused) {
    CNetMap old;
    ASSERT_TRUE(MapPageXml::Read("<NetMap version=\"1\"><Device name=\"A\" x=\"1\" y=\"1\"/>"
                                 "<Text type=\"52\" x=\"5\" y=\"5\">note</Text></NetMap>",
                                 old, false, "mem"));
    EXPECT_EQ(old.GetComponentList().size(), 2u);

    // Defaults for what a box leaves out.
    CNetMap plain;
    ASSERT_TRUE(MapPageXml::Read("<NetMap><RichText x=\"1\" y=\"2\" w=\"30\" h=\"10\">hi</RichText></NetMap>",
                                 plain, false, "mem"));
    // An assertion rather than an expectation, because the next line indexes the first component
    // and casts it unchecked.
    ASSERT_EQ(plain.GetComponentList().size(), 1u);
    const auto& box = static_cast<const CCompRichText&>(*plain.GetComponentList()[0]);
    EXPECT_EQ(box.GetPlainText(), "hi");
    EXPECT_EQ(box.GetFillColor(), QColor(Qt::white));
    EXPECT_EQ(box.GetFrameWidth(), 1);

    // A negative frame width, a fill that is no colour, and a missing x.
    for (const char* xml : {"<NetMap><RichText x=\"1\" y=\"2\" frameWidth=\"-3\"/></NetMap>",
                            "<NetMap><RichText x=\"1\" y=\"2\" fill=\"greyish\"/></NetMap>",
                            "<NetMap><RichText y=\"2\"/></NetMap>"}) {
        SCOPED_TRACE(xml);
        CNetMap map;
        EXPECT_FALSE(MapPageXml::Read(xml, map, false, "mem"));
        // A refused page must not leave a half-read component behind.
        EXPECT_TRUE(map.GetComponentList().empty());
    }
}

TEST(RichText, IsPaintedInsideItsBoxOverItsFill) {
    CNetMap map;
    // Yellow has a lightness of about 127, above the limit of 100 used for dark pixels below, so
    // fill is never counted as text; it also differs from the white page.
    AddBox(map, QRect(100, 50, 300, 60), "<p style=\"color:#000000\"><b>WWWWWWWWWWWW</b></p>")
        ->SetFillColor(QColor(255, 255, 0));
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    MapRenderer::Draw(p, map, MapViewport(), img.rect());
    p.end();
    int dark = 0, fill = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            // The box covers x 100 to 399 and y 50 to 109, so its frame has to lie within those
            // pixels as well.
            const bool inside = QRect(100, 50, 300, 60).contains(x, y);
            if (inside && c.lightness() < 100)
                ++dark;
            if (inside && c == QColor(255, 255, 0))
                ++fill;
            // Magenta left over from the initial fill counts here too, so the page background must
            // have been painted everywhere around the box.
            if (!inside && c != QColor(Qt::white))
                ++outside;
        }
    EXPECT_GT(dark, 30) << "the text is drawn";
    EXPECT_GT(fill, 300 * 60 / 2) << "over the box's fill";
    EXPECT_EQ(outside, 0) << "nothing outside the box";
}

TEST(FreePosition, AvoidsDevicesTheirNamesAndTextsWithTheSpacingAsked) {
    CNetMap map;
    EXPECT_EQ(NetMapHelper::GetAppropriatePos({100, 100}, map, 50, 10), QPoint(100, 100)) << "an empty page";
    AddDevice(map, "R1", 120, 120); // covers (100,100)-(139,139)
    AddBox(map, QRect(230, 90, 60, 30), "title");
    const QPoint spot = NetMapHelper::GetAppropriatePos({100, 100}, map, 50, 10);
    // The search returns the top left corner of the new symbol, whereas AddDevice takes a centre.
    const QRect symbol(spot, QSize(MapRenderer::kSymbolSize, MapRenderer::kSymbolSize));
    for (const auto& c : map.GetComponentList()) {
        // Each component is grown by the spacing asked, with 20 more below for a name under the
        // symbol. R1 then takes x 50 to 189 and the title x 180 to 339. These overlap, so in row
        // 100 a symbol cannot fit between them and must start at x 340 or later, or end before x
        // 50.
        const QRect taken = c->GetRect().adjusted(-50, -10, 50, 10 + 20);
        EXPECT_FALSE(symbol.intersects(taken)) << c->GetName() << " at " << spot.x() << "," << spot.y();
    }
    EXPECT_EQ(spot.y(), 100) << "the same row while it has room";
    // Deleted components take no room.
    CNetMap other;
    // This device would cover the very position asked for, so getting that position back shows it
    // was skipped.
    AddDevice(other, "Gone", 120, 120)->SetDeleted(true);
    EXPECT_EQ(NetMapHelper::GetAppropriatePos({100, 100}, other, 50, 10), QPoint(100, 100));
}

// A note with a hyperlink keeps its link, its parameters and its
// show-command fields through the page file, and is drawn as a box.
TEST(RichText, AHyperlinkNoteKeepsItsLinkThroughThePageFile) {
    const auto dir = TempDir("hyperlinknote");
    CNetMap map;
    BuildTriangle(map);
    auto note = std::make_unique<CCompRichTextHyperlink>();
    note->SetRect(QRect(70, 50, 300, 40));
    note->SetRichText("<p><u>rack &amp; plan</u></p>");
    // The angle brackets and ampersand in the values must be escaped in the page file and restored
    // on reading.
    note->SetLinkFunPara({{"AttachmentFile", {"", "docs/rack <1>.pdf"}}, {"MapOrPage", {"page", "1"}}}, 4,
                         "rack & plan");
    note->SetDevice("HQ-CORE1");
    note->SetDataFolder("run 1");
    note->SetShowCommand("show ip route");
    note->SetExecTime("2026-12-19 10:00");
    // The unique_ptr is empty after the move, so the id is later read through the pointer the map
    // returns.
    auto* added = static_cast<CCompRichTextHyperlink*>(map.AddComponent(std::move(note)));
    map.SetFullName(dir / "Notes.dgraph");
    ASSERT_TRUE(map.Save()) << QVLastError::Instance()->GetLastErrorText();

    CNetMap back;
    back.SetFullName(map.GetFullName());
    ASSERT_TRUE(back.Load()) << QVLastError::Instance()->GetLastErrorText();
    const CCompRichTextHyperlink* loaded = nullptr;
    for (const auto& c : back.GetComponentList())
        if (c->GetType() == kTypeNoteHyperlink)
            loaded = dynamic_cast<const CCompRichTextHyperlink*>(c.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetId(), added->GetId());
    EXPECT_EQ(loaded->GetRect(), QRect(70, 50, 300, 40));
    EXPECT_EQ(loaded->GetPlainText(), "rack & plan");
    HyperlinkParams params;
    // Starts at a value other than the expected 4, so a getter that leaves it untouched fails the
    // test.
    int kind = -1;
    std::string text;
    loaded->GetLinkFunPara(params, kind, text);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(text, "rack & plan");
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    EXPECT_EQ(params,
              (HyperlinkParams{{"AttachmentFile", {"", "docs/rack <1>.pdf"}}, {"MapOrPage", {"page", "1"}}}));
    // Joined with separators, so a value that ends up in the wrong field fails the comparison as
    // well.
    EXPECT_EQ(loaded->GetDevice() + "|" + loaded->GetDataFolder() + "|" + loaded->GetShowCommand() + "|" +
                  loaded->GetExecTime(),
              "HQ-CORE1|run 1|show ip route|2026-12-19 10:00");
    EXPECT_EQ(MapPageXml::Write(back), MapPageXml::Write(map));

    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    // Draws the loaded map, not the one built above, so the picture depends on what the file kept.
    MapRenderer::Draw(p, back, MapViewport(), image.rect());
    p.end();
    // The box spans x 70 to 369 and y 50 to 89; this point lies near its bottom right corner, away
    // from the short text.
    EXPECT_EQ(QColor(image.pixel(360, 85)), QColor(Qt::white)) << "the note's box is filled";
    std::filesystem::remove_all(dir);
}
