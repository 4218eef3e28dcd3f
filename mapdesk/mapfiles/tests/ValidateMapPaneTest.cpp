// The validate-map pane's window without a map: it lists nothing, its
// commands do nothing, Enter and Escape leave it open, and its report takes
// the room the pane is given.
#include "mapfiles/CValidateMapPaneDlg.h"

#include "testsupport/GuiTest.h"

#include <QTreeWidget>
#include <QWidget>

namespace {

// GoogleTest builds a new fixture for each test, so a lock state or window size set in one test
// never reaches the next.
class ValidateMapPaneTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A fatal failure here skips the test body, so the tests can rely on a created window.
        ASSERT_TRUE(pane.Create(CValidateMapPaneDlg::IDD, nullptr));
        pane.ShowWindow(SW_SHOW);
        testsupport::PumpEvents();
    }
    // Null when the control is missing or its widget is no QTreeWidget, so the first test asserts
    // on it before dereferencing.
    QTreeWidget* Report() {
        CWnd* report = pane.GetDlgItem(CValidateMapPaneDlg::kReport);
        return report ? qobject_cast<QTreeWidget*>(report->GetWidget()) : nullptr;
    }
    CValidateMapPaneDlg pane;
};

TEST_F(ValidateMapPaneTest, WithoutAMapThePaneListsNothingAndItsCommandsDoNothing) {
    ASSERT_NE(Report(), nullptr);
    EXPECT_EQ(Report()->columnCount(), 3);
    EXPECT_EQ(Report()->headerItem()->text(0), "Device in Map");
    EXPECT_EQ(Report()->headerItem()->text(1), "Map Element");
    EXPECT_EQ(Report()->headerItem()->text(2), "Configuration");

    pane.SetView(nullptr);
    pane.Refresh(true);
    EXPECT_TRUE(pane.GetRows().empty());
    EXPECT_EQ(Report()->topLevelItemCount(), 0);
    EXPECT_EQ(pane.CompareConfig("HQ-WAN-R1"), "");
    EXPECT_EQ(pane.GetMapConfigPath("HQ-WAN-R1"), "");

    // No view: neither the button nor the menus act (no menu is offered).
    pane.OnLockButton();
    pane.OnAdvanced();
    pane.OnReportContextMenu(CPoint(0, 0));
    pane.OnRefreshButton();
    pane.OnRegenerateMap();
    // OnLockButton has run once by now; a click that flipped the state would show as true.
    EXPECT_FALSE(pane.GetLockState());

    // The lock picture follows the state it is given, once.
    pane.SetLockState(true);
    EXPECT_TRUE(pane.GetLockState());
    // The repeated value tells a setter from a toggle, which would be back at false here.
    pane.SetLockState(true);
    EXPECT_TRUE(pane.GetLockState());
    pane.SetLockState(false);
    EXPECT_FALSE(pane.GetLockState());
}

TEST_F(ValidateMapPaneTest, EnterAndEscapeLeaveThePaneOpen) {
    for (int id : {IDOK, IDCANCEL}) {
        // MFC dialogs turn Enter into IDOK and Escape into IDCANCEL, whose default handlers end
        // the dialog; the low word carries the id, the high word the click.
        pane.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
        testsupport::PumpEvents();
        EXPECT_TRUE(pane.GetWidget()->isVisible()) << id;
    }
}

TEST_F(ValidateMapPaneTest, TheReportGrowsWithThePaneAndTheRightButtonsFollowTheEdge) {
    CWnd* help = pane.GetDlgItem(CValidateMapPaneDlg::kHelpButton);
    CWnd* refresh = pane.GetDlgItem(CValidateMapPaneDlg::kRefreshButton);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(refresh, nullptr);
    const QRect refreshBefore = refresh->GetWidget()->geometry();
    // QRect::right() is left + width - 1, so a button at 700, 80 wide, in an 800 wide pane gives
    // 21, not 20. The same formula after the resize cancels that extra pixel.
    const int helpGap = pane.GetWidget()->width() - help->GetWidget()->geometry().right();
    const int reportGap = pane.GetWidget()->height() - Report()->geometry().bottom();

    pane.GetWidget()->resize(900, 400);
    testsupport::PumpEvents();
    EXPECT_EQ(900 - help->GetWidget()->geometry().right(), helpGap);
    EXPECT_EQ(400 - Report()->geometry().bottom(), reportGap);
    // The bottom gap proves only the height; this checks the width, leaving under 100 pixels
    // beside the report.
    EXPECT_GT(Report()->width(), 800);
    EXPECT_EQ(refresh->GetWidget()->geometry(), refreshBefore) << "the left buttons stay where they are";
}

} // namespace
