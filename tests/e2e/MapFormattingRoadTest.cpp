// The Map tab's drawing, selection and formatting controls on "Sample
// Network" after the real start-up: each drawing mode puts its own object
// down as one undo step; the drawing, device, selection-mode and colour
// buttons show the current choice; dragging empty space draws a selection
// band only in the band mode; each Format control changes what it names on
// a selection of a device, a text, a shape, a link and a label as one undo
// step; the font and colour dialogs start with what the selection shares;
// and a read-only map refuses the drawing, colour and font commands while
// alignment still works.
#include "MapRoad.h"

#include "mapcommands/CMapContextMenu.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "mfc/CColorDialog.h"
#include "mfc/CFontDialog.h"
#include "win32/ModalHook.h"
#include "xtp/CommandBarPickers.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>

using namespace maproad;
using namespace mapcommands;

namespace {

class MapFormattingRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        m = Open(package);
        ASSERT_NE(m.Page(), nullptr);
        ShowAtOrigin(*m.Page());
    }
    canvas::CMapEditCtrl& Edit() { return *m.Page()->GetMapEditCtrl(); }
    size_t Steps() { return Edit().GetCommandsControler().GetUndoCount(); }
    void Press(UINT id) { PressRibbon(id); }
    // The choice of a ribbon picker that sends choice (the nth of them, or
    // the one with value), chosen as a click chooses it.
    void Pick(UINT picker, UINT choice, long value, size_t nth = 0) {
        if (CXTPControlPicker* p = PickerOf(picker)) {
            const auto& choices = p->GetChoices();
            for (size_t c = 0; c < choices.size(); ++c)
                if (choices[c].command == choice && (value == kAny || choices[c].value == value) &&
                    nth-- == 0) {
                    p->Choose(c);
                    testsupport::PumpEvents(5);
                    return;
                }
        }
        ADD_FAILURE() << "no choice " << choice << " on picker " << picker;
    }
    static constexpr long kAny = -2;
    static inline const QColor kDialogColour{0x80, 0x40, 0x20};
    CXTPControlPicker* PickerOf(UINT id) {
        CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
        for (int t = 0; t < ribbon->GetTabCount(); ++t)
            for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
                for (int i = 0; i < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++i)
                    if (auto* p = dynamic_cast<CXTPControlPicker*>(ribbon->GetTab(t)->GetGroup(g)->GetAt(i));
                        p && p->GetID() == id)
                        return p;
        return nullptr;
    }
    void DragOnPage(QPoint from, QPoint to) { MapRoadTest::DragOnPage(*m.Page(), from, to); }
    std::vector<canvas::CCompBase*> Live() const { return LiveComponents(*m.Map()); }
    QPoint EmptySpot() const { return EmptySpotOn(*m.Page()); }
    OpenMap m;
    std::vector<std::string> said; // the message boxes, where a test records them
};

// What each drawing entry of the ribbon puts down where the mouse goes:
// rectangle, ellipse, line and a LAN cloud from the device button's bar,
// one undo step each, taken back by one undo.
TEST_F(MapFormattingRoadTest, EachDrawingModePutsItsObjectDownAsOneUndoStep) {
    struct Case {
        UINT command;
        int type;
        bool drag; // shapes are dragged out, devices placed by a click
    };
    const Case cases[] = {
        {ID_SHAPE_RECTANGLE, canvas::kShapeRectangle, true},
        {ID_SHAPE_ELLIPSE, canvas::kShapeEllipse, true},
        {ID_SHAPE_LINE, canvas::kShapeLine, true},
        {34121, canvas::kTypeLan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Press(c.command);
        EXPECT_EQ(Edit().GetType(), canvas::kEditPlacing);
        const QPoint at = EmptySpot();
        ASSERT_FALSE(at.isNull());
        const size_t objects = Live().size();
        const size_t steps = Steps();
        if (c.drag)
            DragOnPage(at - QPoint(30, 20), at + QPoint(30, 20));
        else
            QTest::mouseClick(m.Page()->GetPaintWidget(), Qt::LeftButton, {}, at);
        testsupport::PumpEvents(5);
        ASSERT_EQ(Live().size(), objects + 1);
        canvas::CCompBase* made = Live().back();
        EXPECT_EQ(made->GetType(), c.type);
        EXPECT_EQ(Steps(), steps + 1);
        Command(kUndo);
        EXPECT_TRUE(made->IsDeleted());
        // Drawing stops before the next mode is chosen.
        Edit().SetType(canvas::kEditSelect);
    }

    // The device button: an entry outside the symbol table keeps the LAN
    // just chosen and starts placing it; the button pressed while it is
    // being placed ends the placing.
    Press(34121);
    Press(34114);
    EXPECT_EQ(Edit().GetType(), canvas::kEditPlacing);
    EXPECT_EQ(Edit().GetActiveSymbol(), canvas::kTypeLan);
    Press(ID_DRAW_DEVICE);
    EXPECT_EQ(Edit().GetType(), canvas::kEditSelect);
    EXPECT_EQ(Edit().GetActiveSymbol(), 0);
}

// The drawing, device and selection-mode buttons show the picture of the
// entry last chosen from their bars.
TEST_F(MapFormattingRoadTest, TheDrawDeviceAndSelectionButtonsShowTheChoiceMade) {
    CXTPCommandBars* bars = frame->GetCommandBars();
    auto picture = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
    struct Case {
        UINT entry;
        UINT button;
    };
    for (const Case& c :
         {Case{ID_SHAPE_ELLIPSE, ID_DRAW_SHAPE}, Case{ID_SHAPE_LINE, ID_DRAW_SHAPE},
          Case{34121, ID_DRAW_DEVICE}, Case{34124, ID_DRAW_DEVICE},
          Case{ID_SELECT_MODE_MULTIPLE, ID_SELECTION_MODES}, Case{ID_SELECT_MODE_AREA, ID_SELECTION_MODES}}) {
        SCOPED_TRACE(c.entry);
        Press(c.entry);
        bars->UpdateCommandBars();
        Edit().SetType(canvas::kEditSelect);
        const QImage shown = picture(bars->GetAction(c.button)->icon());
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(shown, picture(bars->GetAction(c.entry)->icon()));
    }
}

// The colour buttons show the current colour of the map in front: black
// after "Automatic", and each map's own when the engineer goes from one map
// to another.
TEST_F(MapFormattingRoadTest, TheColourButtonsShowTheCurrentColourOfTheMapInFront) {
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPControlPicker* line = PickerOf(ID_LINE_COLOR);
    CXTPControlPicker* fill = PickerOf(ID_FILL_COLOR);
    ASSERT_TRUE(line && fill);
    Pick(ID_LINE_COLOR, ID_AUTOMATIC_COLOR, kAny);
    bars->UpdateCommandBars();
    EXPECT_EQ(line->GetColor(), COLORREF(0)) << "Automatic is black";

    Pick(ID_FILL_COLOR, ID_FILL_PALETTE, kAny, 5);
    const COLORREF picked = fill->GetColor();
    const fs::path branch = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", branch);
    OpenMap other = Open(branch);
    ASSERT_NE(other.Page(), nullptr);
    bars->UpdateCommandBars();
    const QColor own = other.Page()->GetMapEditCtrl()->GetCurrentFillColor();
    ASSERT_NE(RGB(own.red(), own.green(), own.blue()), picked);
    EXPECT_EQ(fill->GetColor(), RGB(own.red(), own.green(), own.blue()));
    frame->MDIActivate(m.frame);
    testsupport::PumpEvents(10);
    bars->UpdateCommandBars();
    EXPECT_EQ(fill->GetColor(), picked);
}

// A drag across empty space around a device: in the band mode it selects
// the device and leaves the page where it was; in the hand and the
// multiple-select modes it moves the page and selects nothing.
TEST_F(MapFormattingRoadTest, DraggingEmptySpaceDrawsABandOnlyInTheBandMode) {
    canvas::CCompDevice* device = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(device, nullptr);
    // Zoomed in, so that the page has room to move either way.
    m.Page()->OnSetZoom(2.0);
    const QPoint centre = device->Center() * 2;
    const CPoint start(std::max(0, centre.x() - 300), std::max(0, centre.y() - 200));
    struct Case {
        UINT mode;
        bool band;
    };
    for (const Case& c : {Case{ID_SELECT_MODE_AREA, true}, Case{ID_SELECT_MODE_HAND, false},
                          Case{ID_SELECT_MODE_MULTIPLE, false}}) {
        SCOPED_TRACE(c.mode);
        m.Page()->ScrollToPosition(start);
        testsupport::PumpEvents(5);
        Press(c.mode);
        Edit().SelectClear();
        // From just below and right of the device's box to just above and
        // left of it: both ends on empty space.
        const QPoint from =
            m.Page()->GetViewport().MapToWindow(device->GetRect().bottomRight()) + QPoint(14, 40);
        const QPoint to = m.Page()->GetViewport().MapToWindow(device->GetRect().topLeft()) - QPoint(14, 14);
        ASSERT_EQ(m.Page()->HitTest(CPoint(from.x(), from.y())), nullptr);
        ASSERT_EQ(m.Page()->HitTest(CPoint(to.x(), to.y())), nullptr);
        const CPoint scroll = m.Page()->GetScrollPosition();
        DragOnPage(from, to);
        EXPECT_EQ(Edit().IsSelected(device), c.band);
        EXPECT_EQ(m.Page()->GetScrollPosition() == scroll, c.band) << "a drag outside the band mode pans";
    }
}

// Each Format control of the ribbon (and the menus' Background Color) on
// one selection of a device, a text, a rectangle, a link and the device's
// label: what it changes, as one undo step that one undo takes back whole.
TEST_F(MapFormattingRoadTest, EachFormatControlChangesTheSelectionAsOneUndoStep) {
    canvas::CNetMap& map = *m.Map();
    canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(device, nullptr);
    canvas::CCompLink* link = nullptr;
    for (canvas::CCompBase* c : Live())
        if (!link && c->GetType() == canvas::kTypeLink)
            link = static_cast<canvas::CCompLink*>(c);
    ASSERT_NE(link, nullptr);
    Press(ID_SHAPE_RECTANGLE);
    const QPoint at = EmptySpot();
    DragOnPage(at - QPoint(30, 20), at + QPoint(30, 20));
    Edit().SetType(canvas::kEditSelect);
    auto* shape = dynamic_cast<canvas::CCompSimple*>(Live().back());
    ASSERT_NE(shape, nullptr);
    auto made = std::make_unique<canvas::CCompText>();
    made->SetText("Server room");
    made->SetRect(QRect(at + QPoint(0, 60), QSize(120, 24)));
    auto* text = static_cast<canvas::CCompText*>(map.AddComponent(std::move(made)));
    auto tag = std::make_unique<canvas::CCompLabel>();
    tag->SetOwnerName(device->GetName());
    tag->SetTexts({"core switch"});
    tag->SetRect(QRect(device->Center().x() - 20, device->GetRect().bottom() + 20, 40, 14));
    auto* label = static_cast<canvas::CCompLabel*>(map.AddComponent(std::move(tag)));

    // What the engineer sees of the five objects.
    struct Look {
        QColor shapeLine, shapeFill, linkColour, textColour, textFill;
        bool shapeFilled;
        int shapeWidth, linkWidth, align;
        std::string font, labelFont;
        QRect deviceRect, labelRect;
        bool operator==(const Look&) const = default;
    };
    auto look = [&] {
        return Look{shape->GetLineColor(), shape->GetFillColor(), link->GetColor(),      text->GetTextColor(),
                    text->GetFillColor(),  shape->IsFilled(),     shape->GetLineWidth(), link->GetWidth(),
                    text->GetAlignment(),  text->GetFont(),       label->GetFont(),      device->GetRect(),
                    label->GetRect()};
    };
    const std::string font = QFont("Serif", 15, QFont::Bold).toString().toStdString();
    struct Case {
        const char* control;
        std::function<void()> use;
        std::function<bool(const Look& before, const Look& after)> changed;
        // The width goes only to a selection whose every object has a line.
        bool linesOnly = false;
    };
    const Case cases[] = {
        {"line colour", [&] { Pick(ID_LINE_COLOR, ID_LINE_PALETTE, kAny, 2); },
         [](const Look& b, const Look& a) {
             return a.shapeLine != b.shapeLine && a.linkColour == a.shapeLine && a.textColour == a.shapeLine;
         }},
        {"fill colour", [&] { Pick(ID_FILL_COLOR, ID_FILL_PALETTE, kAny, 3); },
         [](const Look& b, const Look& a) { return a.shapeFill != b.shapeFill && a.shapeFilled; }},
        {"no fill", [&] { Pick(ID_FILL_COLOR, ID_NO_FILL_CHOICE, kAny); },
         [](const Look& b, const Look& a) { return b.shapeFilled && !a.shapeFilled; }},
        {"text colour", [&] { Pick(ID_TEXT_COLOR, ID_TEXT_PALETTE, kAny, 5); },
         [](const Look& b, const Look& a) {
             return a.textColour != b.textColour && a.shapeLine == b.shapeLine;
         }},
        // The objects' menus send Background Color to the map as their
        // command; its dialog's colour fills the texts and the shape.
        {"background colour", [&] { Command(ID_BACKGROUND_COLOR); },
         [](const Look&, const Look& a) {
             return a.textFill == kDialogColour && a.shapeFill == kDialogColour;
         }},
        {"centred", [&] { Press(ID_ALIGN_CENTER); },
         [](const Look& b, const Look& a) { return b.align != 1 && a.align == 1; }},
        // The label grows to show its text whole, still centred under
        // its device.
        {"font", [&] { Press(ID_TEXT_FONT); },
         [&](const Look&, const Look& a) {
             QFont f;
             return f.fromString(QString::fromStdString(a.font)) && f.family() == "Serif" &&
                    f.pointSize() == 15 && f.bold() && a.labelFont == a.font &&
                    a.labelRect.width() >= QFontMetrics(f).horizontalAdvance("core switch") &&
                    a.labelRect.height() >= QFontMetrics(f).height() &&
                    std::abs(a.labelRect.left() + a.labelRect.width() / 2 - device->Center().x()) <= 1;
         }},
        {"line width", [&] { Pick(ID_LINE_WIDTH, ID_LINE_WIDTH, 6); },
         [](const Look&, const Look& a) { return a.shapeWidth == 6 && a.linkWidth == 6; }, true},
    };
    const int token = win32::ModalHook::Push([&](win32::ModalContext& dialog) {
        if (dialog.ClassName() == "CFontDialog")
            dialog.SetItemText(CFontDialog::kFontId, font);
        else if (dialog.ClassName() == "CColorDialog")
            dialog.SetItemText(CColorDialog::kColorId, kDialogColour.name().toStdString());
        else
            return false;
        return dialog.Press(IDOK);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Edit().SelectClear();
        for (canvas::CCompBase* o :
             std::initializer_list<canvas::CCompBase*>{device, text, shape, link, label})
            if (!c.linesOnly || o == shape || o == link)
                Edit().SetObjectSelect(o);
        const Look before = look();
        const size_t steps = Steps();
        c.use();
        const Look after = look();
        EXPECT_TRUE(c.changed(before, after));
        EXPECT_EQ(after.deviceRect, before.deviceRect) << "the device keeps its place and size";
        EXPECT_EQ(Steps(), steps + 1) << "one undo step";
        EXPECT_TRUE(m.doc->IsModified());
        Command(kUndo);
        EXPECT_TRUE(look() == before) << "one undo takes it all back";
        Command(kRedo);
        EXPECT_TRUE(look() == after);
    }
    win32::ModalHook::Remove(token);
}

// The font button's and the menus' Background Color dialogs start with
// what the selected texts share: the bold size both have, no face when
// their faces differ, and black when their backgrounds differ.
TEST_F(MapFormattingRoadTest, TheDialogsStartWithWhatTheSelectedTextsShare) {
    const QPoint at = EmptySpot();
    std::vector<canvas::CCompText*> texts;
    for (const auto& [face, fill] :
         {std::pair{"Serif", QColor(Qt::red)}, std::pair{"Monospace", QColor(Qt::blue)}}) {
        auto made = std::make_unique<canvas::CCompText>();
        made->SetText(face);
        made->SetFont(QFont(face, 13, QFont::Bold).toString().toStdString());
        made->SetFillColor(fill);
        made->SetRect(QRect(at + QPoint(0, 30 * static_cast<int>(texts.size())), QSize(120, 24)));
        texts.push_back(static_cast<canvas::CCompText*>(m.Map()->AddComponent(std::move(made))));
    }
    struct Case {
        size_t selected;
        std::string face;
        std::string colour;
    };
    for (const Case& c : {Case{1, "Serif", "#ff0000"}, Case{2, "", "#000000"}}) {
        SCOPED_TRACE(c.selected);
        Edit().SelectClear();
        for (size_t i = 0; i < c.selected; ++i)
            Edit().SetObjectSelect(texts[i]);
        // The dialogs' fields: the font's face, then its size, weight and
        // flags; the colour.
        std::string font, colour;
        answers->AnswerDialog("CFontDialog", [&](win32::ModalContext& dialog) {
            font = dialog.ItemText(CFontDialog::kFontId);
            dialog.Press(IDCANCEL);
        });
        Press(ID_TEXT_FONT);
        answers->AnswerDialog("CColorDialog", [&](win32::ModalContext& dialog) {
            colour = dialog.ItemText(CColorDialog::kColorId);
            dialog.Press(IDCANCEL);
        });
        Command(ID_BACKGROUND_COLOR);
        const size_t comma = font.find(',');
        ASSERT_NE(comma, std::string::npos) << font;
        EXPECT_EQ(font.substr(0, comma), c.face);
        QFont offered;
        ASSERT_TRUE(offered.fromString(QString::fromStdString("Any" + font.substr(comma)))) << font;
        EXPECT_TRUE(offered.bold());
        EXPECT_EQ(offered.pointSize(), 13);
        EXPECT_EQ(colour, c.colour);
    }
    EXPECT_EQ(texts[1]->GetFont(), QFont("Monospace", 13, QFont::Bold).toString().toStdString())
        << "Cancel changes nothing";
    EXPECT_EQ(texts[1]->GetFillColor(), QColor(Qt::blue));
}

// A locked map: the drawing, colour and font commands say it is read-only
// and change nothing; alignment still aligns.
TEST_F(MapFormattingRoadTest, AReadOnlyMapRefusesDrawingColourAndFontButNotAlignment) {
    auto made = std::make_unique<canvas::CCompText>();
    made->SetText("Note");
    made->SetRect(QRect(EmptySpot(), QSize(120, 24)));
    auto* text = static_cast<canvas::CCompText*>(m.Map()->AddComponent(std::move(made)));
    Edit().SelectClear();
    Edit().SetObjectSelect(text);
    m.Map()->SetLock(true);
    ASSERT_EQ(Edit().GetType(), canvas::kEditReadOnly);
    answers->RecordMessageBoxes(said);
    const QColor colour = text->GetTextColor();
    for (UINT id : {UINT(ID_SHAPE_RECTANGLE), UINT(ID_DRAW_DEVICE), UINT(ID_TEXT_COLOR), UINT(ID_FILL_COLOR),
                    UINT(ID_TEXT_FONT)}) {
        said.clear();
        Press(id);
        ASSERT_EQ(said.size(), 1u) << id;
        EXPECT_EQ(said.front(), "The current D-graph is read only.") << id;
        EXPECT_EQ(Edit().GetType(), canvas::kEditReadOnly) << id;
    }
    said.clear();
    Press(ID_LINE_COLOR);
    EXPECT_EQ(said, std::vector<std::string>{"The current D-graph is read only"});
    EXPECT_EQ(text->GetTextColor(), colour);
    Press(ID_ALIGN_RIGHT);
    EXPECT_EQ(text->GetAlignment(), 2);
}

} // namespace
