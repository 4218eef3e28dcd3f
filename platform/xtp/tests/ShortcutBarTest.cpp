// The shortcut bar: its item rows, selection by a click with the owner told
// first, and hidden items.
#include "xtp/ShortcutBar.h"

#include "testsupport/GuiTest.h"

#include <QStackedWidget>

namespace {

// Records the bar's notifications.
class Owner : public CWnd {
public:
    // Pairs each notification code with the item's id, read while the call is running. For codes
    // other than XTP_SBN_SELECTION_CHANGING the id is 0 and lParam is not treated as an item.
    std::vector<std::pair<WPARAM, UINT>> heard;
    afx_msg LRESULT OnNotify(WPARAM w, LPARAM l) {
        heard.push_back(
            {w, w == XTP_SBN_SELECTION_CHANGING ? reinterpret_cast<CXTPShortcutBarItem*>(l)->GetID() : 0u});
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Owner, CWnd)
ON_MESSAGE(XTPWM_SHORTCUTBAR_NOTIFY, &Owner::OnNotify)
END_MESSAGE_MAP()

class Page : public CWnd {};

class ShortcutBarTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_OVERLAPPED, CRect(0, 0, 300, 500), nullptr, 0));
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 500), &owner, 8888));
        // The rows follow this order, not the numeric one: 5555 lies between 5559 and 5556, and
        // pages[2] belongs to 5556. Both tests count on this.
        for (UINT id : {5559u, 5555u, 5556u}) {
            pages.push_back(std::make_unique<Page>());
            pages.back()->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &bar, id);
            bar.AddItem(id, pages.back().get())->SetCaption(std::to_string(id).c_str());
        }
        owner.ShowWindow(SW_SHOW);
        testsupport::PumpEvents(5);
    }
    void TearDown() override {
        bar.DestroyWindow();
        owner.DestroyWindow();
        GuiTest::TearDown();
    }
    // Sends a bare button release at the centre of the item's row, with no press before it, so the
    // selection has to happen on WM_LBUTTONUP.
    void ClickOn(UINT id) {
        const CRect r = bar.GetItemRect(bar.FindItem(id));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    }
    Owner owner;
    CXTPShortcutBar bar;
    // Held by pointer because the bar is given raw Page addresses, which must stay the same while
    // the vector grows.
    std::vector<std::unique_ptr<Page>> pages;
};

TEST_F(ShortcutBarTest, AClickSelectsTheItemUnderItAndShowsItsWindow) {
    ClickOn(5556);
    EXPECT_TRUE(bar.FindItem(5556)->IsSelected());
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(owner.heard[0], (std::pair<WPARAM, UINT>{XTP_SBN_SELECTION_CHANGING, 5556}));
    auto* stack = bar.GetWidget()->findChild<QStackedWidget*>();
    EXPECT_EQ(stack->currentWidget(), pages[2]->GetWidget());
    // The selected item again: nothing to tell.
    ClickOn(5556);
    EXPECT_EQ(owner.heard.size(), 1u);
}

TEST_F(ShortcutBarTest, HiddenItemsHaveNoRowAndKeepTheirPlace) {
    const CRect before = bar.GetItemRect(bar.FindItem(5556));
    bar.FindItem(5555)->SetVisible(FALSE);
    EXPECT_TRUE(bar.GetItemRect(bar.FindItem(5555)).IsRectEmpty());
    const CRect after = bar.GetItemRect(bar.FindItem(5556));
    // With 5555 gone, 5556 moves up by exactly one row height.
    EXPECT_EQ(after.top, before.top - before.Height()) << "the rows close up";
    // 5556 was the last row, so after the move no row covers its old centre until 5555 is shown
    // again.
    EXPECT_EQ(bar.HitTest(before.CenterPoint()), nullptr);
    bar.FindItem(5555)->SetVisible(TRUE);
    EXPECT_EQ(bar.HitTest(before.CenterPoint()), bar.FindItem(5556));
    EXPECT_EQ(bar.HitTest(bar.GetItemRect(bar.FindItem(5559)).CenterPoint()), bar.FindItem(5559));
}

} // namespace
