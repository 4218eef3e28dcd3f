// The tab client's groups: where a new window goes, which group commands
// can run, and what moving and closing windows does to the groups.
#include "xtp/TabClientWnd.h"

#include "testsupport/GuiTest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {

class TabClientTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        ASSERT_TRUE(tabs.Attach(frame, TRUE));
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 900, 600);
    }
    void TearDown() override {
        tabs.Detach();
        if (IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        GuiTest::TearDown();
    }
    CMDIChildWnd* Open(const char* title) {
        auto* child = new CMDIChildWnd;
        EXPECT_TRUE(child->LoadFrame(0, WS_OVERLAPPEDWINDOW, frame));
        child->SetWindowText(title);
        child->ActivateFrame();
        testsupport::PumpEvents(5);
        return child;
    }
    std::vector<std::string> Titles(int group) const {
        std::vector<std::string> out;
        QTabBar* bar = tabs.GetWorkspace(group)->GetTabBar();
        for (int i = 0; i < bar->count(); ++i)
            out.push_back(bar->tabText(i).toStdString());
        return out;
    }
    bool Enabled(UINT id) const { return tabs.IsWorkspaceCommandEnabled(id); }
    CMDIFrameWnd* frame = nullptr;
    CXTPTabClientWnd tabs;
};

TEST_F(TabClientTest, ANewGroupTakesTheActiveWindowAndNewWindowsJoinTheActiveGroup) {
    CMDIChildWnd* a = Open("A");
    EXPECT_FALSE(Enabled(ID_WINDOW_NEW_VERTICAL_GROUP)) << "one tab cannot be split off";
    CMDIChildWnd* b = Open("B");
    EXPECT_EQ(Titles(0), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Enabled(ID_WINDOW_NEW_VERTICAL_GROUP));
    EXPECT_TRUE(Enabled(ID_WINDOW_NEW_HORIZONTAL_GROUP));
    EXPECT_FALSE(Enabled(ID_WINDOW_ARRANGE_NEXT_GROUP));
    EXPECT_FALSE(Enabled(ID_WINDOW_ARRANGE_PREVIOUS_GROUP));

    ASSERT_TRUE(tabs.RunWorkspaceCommand(ID_WINDOW_NEW_VERTICAL_GROUP));
    ASSERT_EQ(tabs.GetWorkspaceCount(), 2);
    EXPECT_EQ(tabs.FindWorkspace(a), 0);
    EXPECT_EQ(tabs.FindWorkspace(b), 1);
    EXPECT_EQ(frame->MDIGetActive(), b);
    EXPECT_TRUE(Enabled(ID_WINDOW_ARRANGE_PREVIOUS_GROUP));
    EXPECT_FALSE(Enabled(ID_WINDOW_ARRANGE_NEXT_GROUP));
    // Side by side: the two windows do not overlap.
    const QRect ra = a->GetWidget()->geometry(), rb = b->GetWidget()->geometry();
    EXPECT_FALSE(ra.intersects(rb));
    EXPECT_LE(ra.right(), rb.left());
    EXPECT_TRUE(a->GetWidget()->isVisible() && b->GetWidget()->isVisible());

    CMDIChildWnd* c = Open("C");
    EXPECT_EQ(tabs.FindWorkspace(c), 1) << "a new window opens in the active group";
    EXPECT_EQ(Titles(1), (std::vector<std::string>{"B", "C"}));
    // Groups lie one way only.
    EXPECT_TRUE(Enabled(ID_WINDOW_NEW_VERTICAL_GROUP));
    EXPECT_FALSE(Enabled(ID_WINDOW_NEW_HORIZONTAL_GROUP));
    // In a group its current window lies over the others.
    EXPECT_EQ(tabs.GetWorkspace(1)->GetSelectedItem(), c);
    EXPECT_EQ(c->GetWidget()->geometry(), b->GetWidget()->geometry());
    const QObjectList order = frame->GetMdiArea()->viewport()->children();
    EXPECT_GT(order.indexOf(c->GetWidget()), order.indexOf(b->GetWidget()));
    // A tab chosen again brings its window up.
    frame->MDIActivate(b);
    testsupport::PumpEvents(5);
    EXPECT_EQ(tabs.GetWorkspace(1)->GetSelectedItem(), b);
    EXPECT_EQ(tabs.GetWorkspace(1)->GetTabBar()->currentIndex(), 0);
}

TEST_F(TabClientTest, AGroupLeftEmptyGoes) {
    CMDIChildWnd* a = Open("A");
    CMDIChildWnd* b = Open("B");
    ASSERT_TRUE(tabs.RunWorkspaceCommand(ID_WINDOW_NEW_HORIZONTAL_GROUP));
    ASSERT_EQ(tabs.GetWorkspaceCount(), 2);
    // Stacked: the second group lies below the first.
    EXPECT_LE(a->GetWidget()->geometry().bottom(), b->GetWidget()->geometry().top());

    ASSERT_TRUE(tabs.RunWorkspaceCommand(ID_WINDOW_ARRANGE_PREVIOUS_GROUP));
    EXPECT_EQ(tabs.GetWorkspaceCount(), 1);
    EXPECT_EQ(Titles(0), (std::vector<std::string>{"A", "B"}));

    ASSERT_TRUE(tabs.RunWorkspaceCommand(ID_WINDOW_NEW_VERTICAL_GROUP));
    ASSERT_EQ(tabs.GetWorkspaceCount(), 2);
    b->DestroyWindow();
    testsupport::PumpEvents(5);
    EXPECT_EQ(tabs.GetWorkspaceCount(), 1);
    EXPECT_EQ(tabs.GetItemCount(), 1);
    EXPECT_EQ(tabs.FindWorkspace(a), 0);
    EXPECT_EQ(tabs.GetActiveWorkspaceIndex(), 0);
    // The last window fills the area again, below its tab.
    EXPECT_GT(a->GetWidget()->width(), 800);
}

TEST_F(TabClientTest, TheActiveGroupCanBeChosenForTheNextWindow) {
    Open("A");
    Open("B");
    ASSERT_TRUE(tabs.RunWorkspaceCommand(ID_WINDOW_NEW_VERTICAL_GROUP));
    tabs.SetActiveWorkspace(0);
    CMDIChildWnd* c = Open("C");
    EXPECT_EQ(tabs.FindWorkspace(c), 0);
    tabs.SetActiveWorkspace(7); // no such group: the choice stays
    EXPECT_EQ(tabs.GetActiveWorkspaceIndex(), 0);
    // A press on a tab reaches the frame first, with the window under it.
    QTabBar* bar = tabs.GetWorkspace(1)->GetTabBar();
    const QPoint at = bar->mapTo(frame->GetMdiArea(), bar->tabRect(0).center());
    EXPECT_EQ(tabs.HitTest(CPoint(at.x(), at.y()))->GetSafeHwnd(),
              tabs.GetWorkspace(1)->GetItem(0)->GetSafeHwnd());
}

} // namespace
