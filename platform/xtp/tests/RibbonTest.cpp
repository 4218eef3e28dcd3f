// The ribbon's widgets as a user meets them: captions whole (two lines
// under large icons), groups that lack room reduced to one button whose
// popup holds their commands, the tab row's buttons at the right end, and a
// combo box on the quick-access bar that follows its command's state and
// tells the frame of a choice.
#include "FrameBarsTest.h"
#include "mfc/Afx.h"
#include "xtp/CommandBarPickers.h"
#include "xtp/Xtp.h"

#include "../src/RibbonWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// FillTab counts up from kFirst: five groups of three buttons use 36001 to 36015, well below kZoom
// at 36100, so the ids do not collide.
constexpr UINT kFirst = 36001;
constexpr UINT kZoom = 36100;
constexpr UINT kLineColour = 36200, kPalette = 36201, kNoColour = 36202, kWidth = 36203;

// Records what reaches the frame: the text of the combo box for each zoom choice, and the command
// id with its control for each picker choice.
class ComboFrame : public CMDIFrameWnd {
public:
    void OnZoomChosen(NMHDR* hdr, LRESULT* result) {
        // The text is read while the notification is handled, so it shows what the control held at
        // that moment. A handle with no window is recorded as a question mark, which makes the
        // test's comparison fail instead of crashing.
        chosen.push_back(CWnd::FromHandle(hdr->hwndFrom) ? CWnd::FromHandle(hdr->hwndFrom)->GetWindowText()
                                                         : CString("?"));
        *result = 0;
    }
    void OnPicked(NMHDR* hdr, LRESULT* result) {
        // The notification header is the start of a larger structure that also names the control.
        // The id tells which choice was made and the control tells in which picker.
        auto* notify = reinterpret_cast<NMXTPCONTROL*>(hdr);
        picked.push_back({static_cast<UINT>(hdr->idFrom), notify->pControl});
        *result = 0;
    }
    std::vector<CString> chosen;
    std::vector<std::pair<UINT, CXTPControl*>> picked;
    DECLARE_MESSAGE_MAP()
};
// Picker notifications arrive under the id of the choice, so kPalette, kNoColour and kWidth have
// entries while kLineColour, the colour picker's own id, has none. kZoom has only a notification
// entry and no command handler, which the update pass in the combo box test relies on.
BEGIN_MESSAGE_MAP(ComboFrame, CMDIFrameWnd)
ON_NOTIFY(CXTPControlComboBox::kExecuteNotification, kZoom, &ComboFrame::OnZoomChosen)
ON_NOTIFY(CXTPControlPicker::kExecuteNotification, kPalette, &ComboFrame::OnPicked)
ON_NOTIFY(CXTPControlPicker::kExecuteNotification, kNoColour, &ComboFrame::OnPicked)
ON_NOTIFY(CXTPControlPicker::kExecuteNotification, kWidth, &ComboFrame::OnPicked)
END_MESSAGE_MAP()

class RibbonTest : public FrameBarsTest<ComboFrame> {
protected:
    void SetUp() override {
        FrameBarsTest::SetUp();
        // The ribbon needs the command bars, which the base SetUp creates.
        ribbon = bars->AddRibbonBar("Ribbon");
    }
    void ShowAt(int width) {
        QMainWindow* mw = frame->GetMainWindowWidget();
        mw->show();
        mw->resize(width, 600);
        // Resizing only takes full effect once events are handled, so widths and reduced states
        // must be read after this.
        testsupport::PumpEvents(10);
    }
    // A tab of groups of large and small buttons with long captions.
    CXTPRibbonTab* FillTab(int groups) {
        CXTPRibbonTab* tab = ribbon->AddTab("Home", 1);
        UINT id = kFirst;
        for (int g = 0; g < groups; ++g) {
            CXTPRibbonGroup* group = tab->AddGroup(("Group " + std::to_string(g)).c_str());
            // The id runs on across groups, so no two buttons share a command.
            for (int i = 0; i < 3; ++i, ++id) {
                QPixmap picture(16, 16);
                picture.fill(Qt::darkCyan);
                // Each command gets an icon of its own, so that comparing cache keys later can
                // tell the first command's picture from the others.
                bars->SetIcon(id, QIcon(picture));
                CXTPControl* c = group->Add(xtpControlButton, id);
                c->SetCaption(("Calculate Long Path " + std::to_string(id)).c_str());
                // The first button of each group is large with its caption below, the other two
                // are small with the caption beside the icon.
                c->SetStyle(i == 0 ? xtpButtonIconAndCaptionBelow : xtpButtonIconAndCaption);
            }
        }
        return tab;
    }
    CXTPRibbonBar* ribbon = nullptr;
};

// Whether the button is given the room its caption needs.
bool ShowsWholeCaption(const QToolButton* b) {
    // The size hint is what the style needs for icon and text together, so a button smaller than
    // it in either direction would cut something off.
    return b->width() >= b->sizeHint().width() && b->height() >= b->sizeHint().height();
}

// The expected break is the one with the shorter longest line. "Map Configuration Files" breaks
// after 17 characters, because breaking after "Map" would leave a line of 19. "Discover Live
// Network" breaks after the first word, giving 12 at most instead of 13. A single word stays on
// one line whatever its length.
TEST(RibbonCaptions, LongCaptionsBreakOnceNearTheMiddleAndButtonTextsLoseTheirMarks) {
    struct Case {
        const char* caption;
        const char* twoLines;
    } cases[] = {{"Route Table", "Route\nTable"},
                 {"Map Configuration Files", "Map Configuration\nFiles"},
                 {"Discover Live Network", "Discover\nLive Network"},
                 {"Benchmark", "Benchmark"},
                 {"Fit", "Fit"},
                 {"Superlongsingleword", "Superlongsingleword"}};
    for (const Case& c : cases)
        EXPECT_EQ(xtp_detail::TwoLineCaption(c.caption).toStdString(), c.twoLines) << c.caption;
    // A button's text loses the outer space, the mnemonic mark, the trailing dots and the shortcut
    // after the tab, while a doubled ampersand is kept as one.
    EXPECT_EQ(xtp_detail::ButtonCaption(" &New Workspace...").toStdString(), "New Workspace");
    EXPECT_EQ(xtp_detail::ButtonCaption("Save &Map\tCtrl+S").toStdString(), "Save Map");
    EXPECT_EQ(xtp_detail::ButtonCaption("Drag && Drop").toStdString(), "Drag & Drop");
}

TEST_F(RibbonTest, ButtonsKeepTheirWholeCaptionsAndGroupsWithoutRoomAreReduced) {
    CXTPRibbonTab* tab = FillTab(5);
    ShowAt(1600);
    const auto reducedCount = [&] {
        int n = 0;
        for (int g = 0; g < tab->GetGroupCount(); ++g)
            n += tab->GetGroup(g)->IsReduced() ? 1 : 0;
        return n;
    };
    // Some groups may be reduced even at 1600, depending on fonts, so the test compares the two
    // counts and does not expect zero here.
    const int wide = reducedCount();
    ShowAt(700);
    const int narrow = reducedCount();
    EXPECT_GT(narrow, wide) << "a narrower window reduces more groups";
    EXPECT_TRUE(tab->GetGroup(tab->GetGroupCount() - 1)->IsReduced()) << "the last group goes first";
    EXPECT_FALSE(tab->GetGroup(0)->IsReduced());
    for (int g = 0; g < tab->GetGroupCount(); ++g) {
        CXTPRibbonGroup* group = tab->GetGroup(g);
        if (group->IsReduced())
            continue;
        // Only groups shown whole are checked; the buttons of a reduced group are not on view.
        for (int i = 0; i < group->GetCount(); ++i) {
            QToolButton* b = group->GetAt(i)->GetButton();
            EXPECT_TRUE(b->isVisible());
            EXPECT_TRUE(ShowsWholeCaption(b)) << b->text().toStdString();
            // The button's right edge is converted to the page's coordinates, since its own
            // position is relative to the group.
            EXPECT_LE(b->mapTo(tab->GetPage(), QPoint(b->width(), 0)).x(), tab->GetPage()->width())
                << "inside the page";
        }
        const QToolButton* large = group->GetAt(0)->GetButton();
        EXPECT_TRUE(large->text().contains('\n')) << "a large caption of several words takes two lines";
        EXPECT_FALSE(group->GetAt(1)->GetButton()->text().contains('\n'));
    }

    // A reduced group is one button whose popup offers its commands.
    CXTPRibbonGroup* last = tab->GetGroup(tab->GetGroupCount() - 1);
    // The widget's own type is needed to reach the reduced button and the content, which the
    // public group class gives only as a plain widget.
    auto* g = static_cast<xtp_detail::RibbonGroupWidget*>(last->GetWidget());
    ASSERT_TRUE(g->ReducedButton()->isVisible());
    EXPECT_FALSE(g->Content()->isVisible());
    EXPECT_EQ(g->ReducedButton()->icon().cacheKey(), last->GetAt(0)->GetAction()->icon().cacheKey())
        << "the picture of its first command";
    QMenu* popup = g->ReducedButton()->menu();
    ASSERT_NE(popup, nullptr);
    // The popup is not really opened, so the signal that comes before opening is emitted by hand
    // and its entries are read afterwards.
    Q_EMIT popup->aboutToShow();
    ASSERT_EQ(popup->actions().size(), 3);
    // The entry is the same action object as the button's, so state and handlers are shared
    // between the two.
    EXPECT_EQ(popup->actions()[0], last->GetAt(0)->GetAction());

    // Room again: the group comes back whole.
    ShowAt(1900);
    // At 1900 there is room for all five groups, so this time the count must be exactly zero.
    EXPECT_EQ(reducedCount(), 0);
}

TEST_F(RibbonTest, SplitPopupsRunTheirCommandAndHiddenCommandsHideTheirButtons) {
    CXTPRibbonTab* tab = ribbon->AddTab("Home", 1);
    CXTPRibbonGroup* group = tab->AddGroup("Paths");
    CXTPControl* split = group->Add(xtpControlSplitButtonPopup, kFirst);
    split->SetPopupCommands({kFirst + 1, kFirst + 2});
    CXTPControl* popup = group->Add(xtpControlPopup, kFirst + 3);
    popup->SetPopupCommands({kFirst + 4});
    ShowAt(1200);
    // A split button has a command of its own beside the arrow, so only the arrow opens the menu.
    // A plain popup opens it on a press anywhere.
    EXPECT_EQ(split->GetButton()->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(popup->GetButton()->popupMode(), QToolButton::InstantPopup);
    ASSERT_NE(split->GetButton()->menu(), nullptr);
    EXPECT_EQ(split->GetButton()->menu()->actions().size(), 2);

    // Visibility is set on the control and must reach its button in both directions.
    split->SetVisible(FALSE);
    EXPECT_FALSE(split->GetButton()->isVisible());
    split->SetVisible(TRUE);
    EXPECT_TRUE(split->GetButton()->isVisible());
}

TEST_F(RibbonTest, TabRowButtonsSitAtTheRightEndAndTheRibbonMinimises) {
    ribbon->AddTab("Home", 1)
        ->AddGroup("One")
        ->Add(xtpControlButton, kFirst)
        ->SetStyle(xtpButtonIconAndCaptionBelow);
    CXTPControl* minimise = ribbon->AddTabRowControl(xtpControlButton, kFirst + 1);
    // Added after minimise, so this is the button expected at the far right.
    CXTPControl* about = ribbon->AddTabRowControl(xtpControlSplitButtonPopup, kFirst + 2);
    about->SetPopupCommands({kFirst + 3});
    ShowAt(1000);
    QTabWidget* tabs = ribbon->GetTabWidget();
    EXPECT_EQ(tabs->cornerWidget(Qt::TopRightCorner), minimise->GetButton()->parentWidget());
    // The button's right edge in the tab widget's coordinates. The check below leaves ten pixels
    // for margins.
    const int right = about->GetButton()->mapTo(tabs, QPoint(about->GetButton()->width(), 0)).x();
    EXPECT_GT(right, tabs->width() - 10) << "at the right end of the tab row";
    EXPECT_EQ(minimise->GetButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(ribbon->FindTabRowControl(kFirst + 2), about);

    // The height before minimising is kept, so the last check can show that restoring brings back
    // exactly the same height.
    const int full = tabs->height();
    ribbon->SetRibbonMinimized(TRUE);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(ribbon->IsRibbonMinimized());
    EXPECT_LT(tabs->height(), full);
    ribbon->SetRibbonMinimized(FALSE);
    testsupport::PumpEvents(5);
    EXPECT_EQ(tabs->height(), full);
}

TEST_F(RibbonTest, TheQuickAccessComboBoxFollowsItsCommandAndTellsTheFrameOfAChoice) {
    CXTPControlComboBox* box = ribbon->AddQuickAccessComboBox(kZoom);
    ASSERT_NE(box->GetWidget(), nullptr);
    box->SetWidth(50);
    box->SetDropDownListStyle(TRUE);
    box->SetFlags(xtpFlagManualUpdate);
    for (const char* rate : {"200%", "100%", "50%"})
        box->AddString(rate);
    // The control is disabled by hand after the manual-update flag is set, and must still be
    // disabled once the window has been shown.
    box->SetEnabled(FALSE);
    ShowAt(900);
    EXPECT_EQ(box->GetCount(), 3);
    EXPECT_EQ(box->GetListText(1), "100%");
    EXPECT_TRUE(box->GetDropDownListStyle());
    EXPECT_FALSE(box->GetWidget()->isEnabled());
    EXPECT_GE(box->GetWidget()->width(), 50);

    // The update pass leaves a manual-update control alone: no handler
    // would otherwise disable it, or enable it here.
    box->GetAction()->setEnabled(true);
    bars->UpdateCommandBars();
    EXPECT_TRUE(box->GetWidget()->isEnabled());
    // With the flag gone the pass looks for a command handler for kZoom. The frame has none, so
    // the box is disabled.
    box->SetFlags(0);
    bars->UpdateCommandBars();
    EXPECT_FALSE(box->GetWidget()->isEnabled()) << "without the flag the pass decides";
    // The flag goes back on before enabling, so that a later pass does not undo it.
    box->SetFlags(xtpFlagManualUpdate);
    box->SetEnabled(TRUE);
    EXPECT_TRUE(box->GetEnabled());

    auto* combo = qobject_cast<QComboBox*>(box->GetWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(2);
    // As setCurrentIndex does not send activated, the signal is emitted by hand. Index 2 is the
    // third string added, "50%".
    Q_EMIT combo->activated(2);
    ASSERT_EQ(frame->chosen.size(), 1u);
    EXPECT_EQ(frame->chosen[0], "50%");
    // A text that matches an item selects it: "200%" was added first, so the index is 0.
    box->SetEditText("200%");
    EXPECT_EQ(box->GetCurSel(), 0);
    box->SetEditText("7%");
    EXPECT_EQ(box->GetCurSel(), -1) << "no item is 7%";
    EXPECT_EQ(std::string(box->GetEditText().GetString()), "7%") << "the text is shown all the same";
    // With no current item a combo box that cannot be edited shows its placeholder, which is how a
    // text outside the list stays visible.
    EXPECT_EQ(combo->placeholderText(), "7%");
    box->SetEditText("200%");
    EXPECT_EQ(std::string(box->GetEditText().GetString()), "200%");
}

// A picker's choice becomes its value and reaches the frame from the
// choice's own command with the picker in the notification; a colour
// picker shows its colour under its icon.
TEST_F(RibbonTest, PickersTellTheFrameOfAChoiceAndShowTheirColour) {
    CXTPRibbonGroup* group = ribbon->AddTab("Map", 1)->AddGroup("Drawing");
    auto* colour = static_cast<CXTPControlPicker*>(group->AddControl(
        std::make_unique<CXTPControlPicker>(bars.get(), kLineColour, xtpControlSplitButtonPopup, true)));
    // Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. Red and Blue
    // share one command, so the id alone cannot tell them apart and the frame has to ask the
    // picker for its value.
    colour->SetChoices({{kNoColour, "Automatic", -1, false},
                        {kPalette, "Red", 0x0000FF, true},
                        {kPalette, "Blue", 0xFF0000, true}});
    colour->SetColor(0x00FF00);
    auto* width = static_cast<CXTPControlPicker*>(group->AddControl(
        std::make_unique<CXTPControlPicker>(bars.get(), kWidth, xtpControlButtonPopup, false)));
    width->SetChoices({{kWidth, "1 pt", 1}, {kWidth, "2 pt", 2}});
    ShowAt(900);

    EXPECT_EQ(colour->GetButton()->popupMode(), QToolButton::MenuButtonPopup) << "the button part applies";
    EXPECT_EQ(width->GetButton()->popupMode(), QToolButton::InstantPopup);
    ASSERT_EQ(colour->GetButton()->menu()->actions().size(), 3);
    // Row 14 of the 16 is near the bottom of the picture, where the colour bar is drawn.
    const QImage shown = colour->GetAction()->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(QColor(shown.pixel(8, 14)), QColor(0, 255, 0)) << "the colour bar under the icon";

    // Menu entries follow the order of the choices: index 2 is Blue, and index 1 of the widths is
    // "2 pt" with the value 2.
    colour->GetButton()->menu()->actions()[2]->trigger();
    width->GetButton()->menu()->actions()[1]->trigger();
    ASSERT_EQ(frame->picked.size(), 2u);
    // The id is that of the choice, kPalette, and not the picker's own kLineColour.
    EXPECT_EQ(frame->picked[0], std::make_pair(kPalette, static_cast<CXTPControl*>(colour)));
    EXPECT_EQ(colour->GetColor(), 0xFF0000u);
    EXPECT_EQ(frame->picked[1], std::make_pair(kWidth, static_cast<CXTPControl*>(width)));
    EXPECT_EQ(width->GetValue(), 2);
    // Choosing Blue redraws the bar. It also checks the byte order, which the green used before
    // could not, since green is the middle byte either way.
    EXPECT_EQ(QColor(colour->GetAction()->icon().pixmap(16, 16).toImage().pixel(8, 14)), QColor(0, 0, 255));
}

} // namespace
