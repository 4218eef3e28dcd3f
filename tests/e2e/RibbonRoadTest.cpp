// The ribbon as a new user meets it on a 1280 x 900 window after the real
// start-up: every button shows a picture and its whole caption, the
// quick-access bar holds the commands it should with the zoom box last, the
// tab row ends with the minimise, expand and About buttons, the zoom box
// follows the map windows and zooms the map, About and Print open their
// dialogs, and a screenshot of the main window is saved for review.
#include "MapRoad.h"

#include "shell/AboutDlg.h"

#include "resdeck/Resdeck.h"

#include "xtp/CommandBarPickers.h"
#include "xtp/CommandBars.h"

#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <map>
#include <set>

using namespace maproad;

namespace {

// The widgets are measured as laid out in the real main window, so each test depends on the base
// fixture having brought up the frame. The tests also use the base's scripted answers for modal
// dialogs and its sample package.
class RibbonRoadTest : public MapRoadTest {
protected:
    // The base start-up has to come first, because the frame it creates is used on the next line.
    // If the ribbon assertion fails, GoogleTest skips the test body, so the tests can use the
    // pointer without checking it again. The events are pumped after the resize so that the layout
    // has settled before anything is measured.
    void SetUp() override {
        MapRoadTest::SetUp();
        ribbon = frame->GetCommandBars()->GetRibbonBar();
        ASSERT_NE(ribbon, nullptr);
        frame->GetWidget()->resize(1280, 900);
        testsupport::PumpEvents(20);
    }
    // The buttons of the quick-access bar, in order, as command ids (the
    // zoom box by its own id).
    std::vector<UINT> QuickAccessCommands() const {
        std::vector<UINT> ids;
        for (int i = 0; i < ribbon->GetQuickAccessCount(); ++i)
            ids.push_back(ribbon->GetQuickAccessControl(i)->GetID());
        return ids;
    }
    // Borrowed from the frame's command bars and not deleted here; null until SetUp has run.
    CXTPRibbonBar* ribbon = nullptr;
};

// Qt's size hint is the room the button wants for its icon, text and style, so a smaller button
// has to cut something off. With a hint of 80 x 22, a button of 72 x 22 fails although its height
// is enough.
bool ShowsWholeCaption(const QToolButton* b) {
    return b->width() >= b->sizeHint().width() && b->height() >= b->sizeHint().height();
}

TEST_F(RibbonRoadTest, EveryButtonShowsAPictureAndItsWholeCaptionAt1280PixelsWide) {
    // A window may refuse a resize, for example because of its minimum size. The right-edge check
    // further down compares with a literal 1280, so the width is confirmed first.
    ASSERT_EQ(frame->GetWidget()->width(), 1280);
    QTabWidget* tabs = ribbon->GetTabWidget();
    for (int t = 0; t < ribbon->GetTabCount(); ++t) {
        CXTPRibbonTab* tab = ribbon->GetTab(t);
        // Only the current page of a tab widget is visible, so each tab is brought forward and its
        // layout given time before its buttons are measured.
        tabs->setCurrentIndex(t);
        testsupport::PumpEvents(10);
        for (int g = 0; g < tab->GetGroupCount(); ++g) {
            CXTPRibbonGroup* group = tab->GetGroup(g);
            SCOPED_TRACE(std::string(tab->GetCaption()) + " / " + std::string(group->GetCaption()));
            EXPECT_FALSE(std::string(group->GetCaption()).empty());
            for (int i = 0; i < group->GetCount(); ++i) {
                CXTPControl* c = group->GetAt(i);
                QToolButton* b = c->GetButton();
                SCOPED_TRACE(c->GetID());
                ASSERT_NE(b, nullptr);
                EXPECT_FALSE(b->icon().isNull()) << "a picture";
                // An icon can be non-null and still yield no pixmap, so one is really asked for at
                // 16 x 16.
                EXPECT_FALSE(b->icon().pixmap(16, 16).isNull());
                if (b->toolButtonStyle() != Qt::ToolButtonIconOnly)
                    EXPECT_FALSE(b->text().trimmed().isEmpty()) << "a caption";
                else
                    EXPECT_FALSE(b->toolTip().isEmpty()) << "an icon alone says what it is in its tip";
                // Buttons in a reduced group or with a hidden action are not on the page to be
                // measured. They have already passed the picture and caption checks above; only
                // the visibility and size checks are left out.
                if (group->IsReduced() || !c->GetAction()->isVisible())
                    continue;
                EXPECT_TRUE(b->isVisible());
                EXPECT_TRUE(ShowsWholeCaption(b)) << b->text().toStdString();
                // The button's right edge is translated into main window coordinates. A button at
                // x 1200 that is 72 wide ends at 1272 and passes; one 100 wide ends at 1300 and
                // fails.
                const int right = b->mapTo(frame->GetWidget(), QPoint(b->width(), 0)).x();
                EXPECT_LE(right, 1280) << "on the screen";
            }
        }
    }
    // The system button and its menu, the tab row and the quick-access bar.
    CXTPControl* system = ribbon->GetSystemButton();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->GetButton()->icon().isNull());
    for (QAction* a : system->GetButton()->menu()->actions()) {
        if (!a->isSeparator() && a->isVisible()) { // the recent files' marker is hidden
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        }
    }
    for (int i = 0; i < ribbon->GetTabRowCount(); ++i)
        EXPECT_FALSE(ribbon->GetTabRowControl(i)->GetButton()->icon().isNull());
    for (UINT id : QuickAccessCommands()) {
        // The zoom box is a combo box and has no command picture to check.
        if (id != shell::ID_ZOOM_COMBO) {
            EXPECT_FALSE(frame->GetCommandBars()->GetAction(id)->icon().isNull()) << id;
        }
    }
}

TEST_F(RibbonRoadTest, TheQuickAccessBarAndTheTabRowHoldTheirCommandsInOrder) {
    EXPECT_EQ(QuickAccessCommands(), (std::vector<UINT>{3630, 32823, 32824, 32987, 32986, 57607, 33891}));
    ASSERT_EQ(ribbon->GetTabRowCount(), 3);
    EXPECT_EQ(ribbon->GetTabRowControl(0)->GetID(), UINT(shell::ID_RIBBON_EXPAND));
    EXPECT_EQ(ribbon->GetTabRowControl(1)->GetID(), UINT(shell::ID_RIBBON_MINIMIZE));
    CXTPControl* about = ribbon->GetTabRowControl(2);
    EXPECT_EQ(about->GetID(), UINT(shell::ID_APP_ABOUT));
    EXPECT_EQ(about->GetType(), xtpControlSplitButtonPopup);
    ASSERT_NE(about->GetButton()->menu(), nullptr);
    EXPECT_GE(about->GetButton()->menu()->actions().size(), 5) << "the help menu";
    // This holds for every action in the menu, so a separator without text would fail here too.
    for (QAction* a : about->GetButton()->menu()->actions())
        EXPECT_FALSE(a->text().isEmpty());

    // Minimising hides the minimise button and shows expand; both tips stay empty.
    frame->GetCommandBars()->UpdateCommandBars();
    QToolButton* expand = ribbon->GetTabRowControl(0)->GetButton();
    QToolButton* minimise = ribbon->GetTabRowControl(1)->GetButton();
    EXPECT_FALSE(expand->isVisible());
    EXPECT_TRUE(minimise->isVisible());
    // Taken while the ribbon is still whole, to compare with the height after minimising.
    const int full = ribbon->GetTabWidget()->height();
    minimise->click();
    testsupport::PumpEvents(10);
    // The update pass is run by hand so that the visibility read below reflects the new ribbon
    // state.
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(ribbon->IsRibbonMinimized());
    EXPECT_LT(ribbon->GetTabWidget()->height(), full);
    EXPECT_TRUE(expand->isVisible());
    EXPECT_FALSE(minimise->isVisible());
    // A click on a disabled button does nothing, so this is checked before the way back is tried.
    EXPECT_TRUE(expand->isEnabled());
    expand->click();
    testsupport::PumpEvents(10);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_FALSE(ribbon->IsRibbonMinimized());
    EXPECT_TRUE(minimise->isVisible());
    EXPECT_FALSE(expand->isVisible());
    EXPECT_TRUE(minimise->toolTip().isEmpty());
    EXPECT_TRUE(expand->toolTip().isEmpty());
}

TEST_F(RibbonRoadTest, TheZoomBoxListsItsRatesAndZoomsTheActiveMap) {
    CXTPControlComboBox* zoom = frame->GetZoomBox();
    ASSERT_NE(zoom, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < zoom->GetCount(); ++i)
        items.push_back(zoom->GetListText(i).GetString());
    EXPECT_EQ(items,
              (std::vector<std::string>{"500%", "300%", "200%", "150%", "120%", "100%", "50%", "25%", "5%"}));
    EXPECT_TRUE(zoom->GetDropDownListStyle()) << "no typing";
    EXPECT_FALSE(zoom->GetEnabled()) << "no map window yet";
    EXPECT_EQ(zoom->GetCurSel(), -1) << "no rate shown before a map shows its own";
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_FALSE(zoom->GetEnabled()) << "the update pass leaves it alone";

    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(zoom->GetEnabled()) << "a map window is active";
    auto* combo = qobject_cast<QComboBox*>(zoom->GetWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand. Index 2 in the list above is "200%", hence the zoom of
    // 2.0 expected below.
    Q_EMIT combo->activated(2);
    testsupport::PumpEvents(10);
    EXPECT_DOUBLE_EQ(m.Page()->GetZoom(), 2.0);
}

TEST_F(RibbonRoadTest, AboutAndPrintOpenTheirDialogs) {
    bool aboutShown = false;
    // The answer is registered before the click because the dialog is modal and needs something to
    // end it.
    answers->AnswerDialog("CAboutDlg", [&](win32::ModalContext& d) {
        aboutShown = true;
        d.End(IDOK);
    });
    ribbon->GetTabRowControl(2)->GetButton()->click();
    testsupport::PumpEvents(10);
    EXPECT_TRUE(aboutShown);

    // Print needs a map: without one the button is disabled.
    QToolBar* quick = frame->GetWidget()->findChild<QToolBar*>("QuickAccess");
    ASSERT_NE(quick, nullptr);
    QAction* print = frame->GetCommandBars()->GetAction(57607);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_FALSE(print->isEnabled());
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(print->isEnabled());
    bool printAsked = false;
    // Cancelling closes the dialog without a print job; the flag alone proves that it was asked
    // for.
    answers->AnswerDialog("CPrintDialog", [&](win32::ModalContext& d) {
        printAsked = true;
        d.End(IDCANCEL);
    });
    auto* button = qobject_cast<QToolButton*>(quick->widgetForAction(print));
    ASSERT_NE(button, nullptr);
    button->click();
    testsupport::PumpEvents(10);
    EXPECT_TRUE(printAsked) << "the map's print dialog";
}

// The icon table: 162 pairs, each icon one the resource library draws; the
// commands named twice are exactly those that take a later picture, and
// each shows the later one.
TEST_F(RibbonRoadTest, TheCommandIconTableNamesPicturesTheLibraryHas) {
    const auto& table = CMainFrame::CommandIconTable();
    ASSERT_EQ(table.size(), 162u);
    std::map<UINT, int> uses;
    std::map<UINT, UINT> last;
    for (const auto& [icon, command] : table) {
        EXPECT_TRUE(resdeck::HasIcon(icon)) << icon << " for " << command;
        ++uses[command];
        // Later rows overwrite earlier ones, so after the loop this holds the last icon listed for
        // each command.
        last[command] = icon;
    }
    std::set<UINT> twice;
    for (const auto& [command, n] : uses)
        if (n > 1)
            twice.insert(command);
    EXPECT_EQ(twice, (std::set<UINT>{3630, 4105, 6686, 32823, 32824, 33094, 33095, 57607}));
    for (UINT command : twice) {
        // Pixmaps have no equality operator, so both are converted to images and compared by their
        // pixels at the same size.
        const QImage shown = frame->GetCommandBars()->GetAction(command)->icon().pixmap(32, 32).toImage();
        EXPECT_EQ(shown, resdeck::Icon(last[command]).pixmap(32, 32).toImage()) << command;
    }
}

// The drawing group's pickers start with their colours; the map view's
// choices show on them; a choice reaches the routing from its own command.
TEST_F(RibbonRoadTest, TheDrawingPickersShowTheirColoursAndOfferTheirChoices) {
    CXTPControlPicker* line = frame->GetColorPopup(0);
    CXTPControlPicker* fill = frame->GetColorPopup(1);
    CXTPControlPicker* text = frame->GetColorPopup(2);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(text, nullptr);
    CXTPControlPicker* background = frame->GetColorPopup(3);
    ASSERT_NE(background, nullptr) << "the map background has the fourth picker";
    EXPECT_EQ(background->GetID(), 32868u);
    EXPECT_EQ(line->GetID(), 32866u);
    // Colours are in COLORREF order, blue in the high byte: 0xFF0000 is pure blue, not red.
    EXPECT_EQ(line->GetColor(), 0xFF0000u);
    EXPECT_EQ(fill->GetColor(), 0x00FF00u);
    EXPECT_EQ(text->GetColor(), 0x000000u) << "the text colour starts black";
    frame->SetTextColorButton(RGB(200, 0, 0));
    // The setter names do not match the pickers' names here: the back colour goes to the fill
    // picker and the fill colour to the line picker. Three different colours are used so that a
    // mix-up would show.
    frame->SetBackColorButton(RGB(0, 0, 200));
    frame->SetFillColorButton(RGB(0, 200, 0));
    EXPECT_EQ(text->GetColor(), RGB(200, 0, 0));
    EXPECT_EQ(fill->GetColor(), RGB(0, 0, 200));
    EXPECT_EQ(line->GetColor(), RGB(0, 200, 0));
    // The colour button first, then the palette, each sending its command.
    ASSERT_GT(line->GetChoices().size(), 5u);
    EXPECT_EQ(line->GetChoices()[0].command, 9948u);
    EXPECT_EQ(line->GetChoices()[1].command, 131u);
    EXPECT_EQ(fill->GetChoices()[0].command, 9947u);
    EXPECT_EQ(fill->GetChoices()[1].command, 135u);
    EXPECT_EQ(text->GetChoices()[1].command, 34247u);
    ASSERT_GT(background->GetChoices().size(), 1u);
    // The line picker's first choice sends the same command, 9948; the two pickers differ in their
    // second, 131 and 162.
    EXPECT_EQ(background->GetChoices()[0].command, 9948u);
    EXPECT_EQ(background->GetChoices()[1].command, 162u);

    CXTPRibbonTab* map = ribbon->FindTab(34284);
    ASSERT_NE(map, nullptr);
    std::map<UINT, size_t> choices;
    for (int g = 0; g < map->GetGroupCount(); ++g)
        for (int i = 0; i < map->GetGroup(g)->GetCount(); ++i)
            if (auto* p = dynamic_cast<CXTPControlPicker*>(map->GetGroup(g)->GetAt(i)))
                choices[p->GetID()] = p->GetChoices().size();
    // A picker missing from the tab would read as 0 here, since the map's operator inserts an
    // empty entry, and so fail the comparison.
    EXPECT_EQ(choices[32869], 9u) << "line widths 1 to 9";
    EXPECT_EQ(choices[32870], 5u) << "dash styles 0 to 4";
    EXPECT_EQ(choices[34241], 11u) << "arrows 1 to 11";
}

// A picture of the main window with a map open, for review.
TEST_F(RibbonRoadTest, ScreenshotOfTheMainWindowAt1280x900) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    // Set again once the map is open, since the picture below must have exactly this size.
    frame->GetWidget()->resize(1280, 900);
    testsupport::PumpEvents(30);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    // The test needs this variable in its environment; stopping here also keeps a null pointer out
    // of the path below.
    ASSERT_NE(buildDir, nullptr);
    const fs::path shot = fs::path(buildDir) / "mainframe-1280x900.png";
    // The widget paints itself into the pixmap, whose size counts device pixels: at a scale factor
    // of 2 it would be 2560 x 1800 and the next check would fail.
    const QPixmap picture = frame->GetWidget()->grab();
    EXPECT_EQ(picture.size(), QSize(1280, 900));
    ASSERT_TRUE(picture.save(QString::fromStdString(shot.string())));
    // A rough sign that something was drawn, as a blank window compresses to far less.
    EXPECT_GT(fs::file_size(shot), 10000u);
}

} // namespace
