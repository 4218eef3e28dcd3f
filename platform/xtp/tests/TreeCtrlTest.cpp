// The tree controls: what the parent hears of the user's clicks, drags and
// expansions (and in which order), the selection walked in the order it was
// made, item pictures from the image list, hit tests, states and sorting.
#include "xtp/TreeCtrl.h"

#include "testsupport/GuiTest.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

#include <functional>

namespace {

// Feeds synthetic mouse and key events to a tree control and compares the notifications its parent
// receives, in order, with the selection, expansion and pictures the tree then shows. The fixture
// creates the parent, then the tree as its child, links the two and adds four top-level items.
// Owner::OnNotify writes each notification from the tree into a list and may answer it through a
// function set by the test, which is how an expansion gets refused. Tests clear the list after
// their preparation, since selections made by the program are recorded as well. Two free functions
// paint an image strip and count coloured pixels in a row.
constexpr UINT kTreeId = 4242;

// Holds texts instead of item handles, so a record can still be read after its item has been
// deleted.
struct Heard {
    UINT code;
    std::string item;  // itemNew's text, where the code carries one
    UINT action;       // NMTREEVIEW::action
    std::string shown; // the tree's selected item when the parent heard it
};

// The tree's parent: records what it hears, answers with `answer`.
class Owner : public CWnd {
public:
    // Set right after the tree is created and before any item is inserted, because OnNotify reads
    // the item texts through it.
    CTreeCtrl* tree = nullptr;
    std::vector<Heard> heard;
    // Optional: when empty, each notification is answered with 0. `nm` is null for codes that
    // carry no NMTREEVIEW, so an answer has to check the code before it reads `nm`.
    std::function<LRESULT(UINT code, NMTREEVIEW* nm)> answer;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // idFrom belongs to the common header and can be read for any code. Notifications from
        // other controls are reported as not handled.
        if (hdr->idFrom != kTreeId)
            return FALSE;
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        // Just for these four codes is the data read as an NMTREEVIEW; for a code such as
        // NM_CLICK, itemNew and action are not touched.
        const bool carries = hdr->code == TVN_SELCHANGED || hdr->code == TVN_ITEMEXPANDING ||
                             hdr->code == TVN_ITEMEXPANDED || hdr->code == TVN_BEGINDRAG;
        // Recorded before the answer runs, since an answer may delete or insert items and the
        // record is to show the tree as it was when the parent was told.
        heard.push_back({hdr->code, carries ? tree->GetItemText(nm->itemNew.hItem).str() : "",
                         carries ? nm->action : 0u, tree->GetItemText(tree->GetSelectedItem()).str()});
        *result = answer ? answer(hdr->code, carries ? nm : nullptr) : 0;
        return TRUE;
    }
    // Comparing this whole list checks the order of the notifications and also that no extra one
    // came.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const Heard& h : heard)
            codes.push_back(h.code);
        return codes;
    }
};

class TreeCtrlTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_OVERLAPPED, CRect(0, 0, 300, 400), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 400), &owner,
                                kTreeId));
        owner.tree = &tree;
        // The tests address the items by index: items[0] is "core-1", 1 "dist-1", 2 "edge-1" and 3
        // "edge-2", from top to bottom.
        for (const char* name : {"core-1", "dist-1", "edge-1", "edge-2"})
            items.push_back(tree.InsertItem(name));
        owner.ShowWindow(SW_SHOW);
        testsupport::PumpEvents(5);
    }
    void TearDown() override {
        // The windows go child first, and before the base fixture's own clean-up.
        tree.DestroyWindow();
        owner.DestroyWindow();
        GuiTest::TearDown();
    }
    QWidget* Viewport() { return tree.GetPaintWidget(); }
    // visualItemRect gives viewport coordinates, the same ones Mouse sends its events in. The item
    // must be visible: inside a closed branch its rectangle is empty.
    QPoint CentreOf(HTREEITEM item) {
        auto* t = qobject_cast<QTreeWidget*>(tree.GetWidget());
        return t->visualItemRect(CTreeCtrl::ItemOf(item)).center();
    }
    // `button` is the one that caused the event and `held` are those down after it. A left press
    // thus has Left in both, its release has Left and NoButton, and a move in a drag has NoButton
    // and Left.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, at, Viewport()->mapToGlobal(at), button, held, mods);
        // Gives every synthetic event a later time than the one before, as real input would have.
        e.setTimestamp(++stamp);
        QApplication::sendEvent(Viewport(), &e);
    }
    void Click(HTREEITEM item, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, button, button, CentreOf(item), mods);
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, CentreOf(item), mods);
    }
    std::vector<std::string> SelectionWalk() {
        std::vector<std::string> names;
        for (HTREEITEM i = tree.GetFirstSelectedItem(); i; i = tree.GetNextSelectedItem(i))
            names.push_back(tree.GetItemText(i).str());
        return names;
    }
    Owner owner;
    CXTPTreeCtrl tree;
    std::vector<HTREEITEM> items;
    quint64 stamp = 0;
};

TEST_F(TreeCtrlTest, TheSelectionIsWalkedInTheOrderTheItemsWereSelected) {
    // The order of the clicks, 2, 0, 3, differs from the order on screen, so a walk from top to
    // bottom would give "core-1" first and fail.
    Click(items[2]);
    Click(items[0], Qt::LeftButton, Qt::ControlModifier);
    Click(items[3], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(SelectionWalk(), (std::vector<std::string>{"edge-1", "core-1", "edge-2"}));
    EXPECT_EQ(tree.GetSelectedCount(), 3u);
    EXPECT_TRUE(tree.IsSelected(items[0]));
    EXPECT_FALSE(tree.IsSelected(items[1]));

    tree.SelectItems(items[0], FALSE);
    // A newly added item goes to the end of the walk, although "dist-1" stands above the other two
    // in the tree.
    tree.SelectItems(items[1], TRUE);
    EXPECT_EQ(SelectionWalk(), (std::vector<std::string>{"edge-1", "edge-2", "dist-1"}));
    // A deleted item must drop out of the walk as well; its handle in `items` is not to be used
    // after this.
    tree.DeleteItem(items[3]);
    EXPECT_EQ(SelectionWalk(), (std::vector<std::string>{"edge-1", "dist-1"}));
    tree.SelectAll(FALSE);
    EXPECT_EQ(tree.GetSelectedCount(), 0u);
    EXPECT_EQ(tree.GetFirstSelectedItem(), nullptr);
    // The program's own choice of one item leaves that one alone selected.
    tree.SelectItems(items[0], TRUE);
    tree.SelectItem(items[1]);
    EXPECT_EQ(SelectionWalk(), (std::vector<std::string>{"dist-1"}));
}

TEST_F(TreeCtrlTest, AClickIsHeardBeforeTheSelectionFollowsItAndARightClickMovesNothing) {
    Click(items[1]);
    ASSERT_EQ(owner.Codes(), (std::vector<UINT>{NM_CLICK, TVN_SELCHANGED}));
    EXPECT_EQ(owner.heard[0].shown, "") << "at NM_CLICK the click's item is not selected yet";
    EXPECT_EQ(owner.heard[1].item, "dist-1");
    EXPECT_EQ(owner.heard[1].action, TVC_BYMOUSE);

    owner.heard.clear();
    // A right click on another item gives NM_RCLICK alone, and the selection stays on "dist-1".
    Click(items[3], Qt::RightButton);
    EXPECT_EQ(owner.Codes(), (std::vector<UINT>{NM_RCLICK}));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "dist-1");
    // The handler finds the item under the cursor as of the click.
    POINT at;
    ASSERT_TRUE(GetCursorPos(&at));
    tree.ScreenToClient(&at);
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(at.x, at.y), &flags), items[3]);
    EXPECT_EQ(flags, TVHT_ONITEM);
    // Four rows fill just the top of the 400 pixel high tree, so a point at y = 390 lies below the
    // last item.
    EXPECT_EQ(tree.HitTest(CPoint(5, 390), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);

    owner.heard.clear();
    // This selection is recorded too, as heard[0]; that is why the double click is looked for at
    // heard[1].
    tree.SelectItem(items[0]);
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, CentreOf(items[2]));
    ASSERT_FALSE(owner.heard.empty());
    EXPECT_EQ(owner.heard[1].code, NM_DBLCLK);
    EXPECT_EQ(owner.heard[0].action, TVC_UNKNOWN) << "the program's own selection";
}

TEST_F(TreeCtrlTest, DraggingFromAnItemStartsADragThatKeepsTheWholeSelection) {
    Click(items[0]);
    Click(items[2], Qt::LeftButton, Qt::ControlModifier);
    owner.heard.clear();
    const QPoint from = CentreOf(items[2]);
    // The item pressed is already one of two selected. The press must not reduce the selection to
    // it yet, as the drag takes both along.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    // One pixel each way stays below Qt's start distance, 10 by default.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(1, 1));
    EXPECT_EQ(owner.Codes(), (std::vector<UINT>{NM_CLICK})) << "not yet past the drag distance";
    // Goes two pixels past the start distance, so it holds for any value the platform sets. The
    // later move and the release must not start a second drag.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
          from + QPoint(QApplication::startDragDistance() + 2, 0));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(40, 0));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPoint(40, 0));
    ASSERT_EQ(owner.Codes(), (std::vector<UINT>{NM_CLICK, TVN_BEGINDRAG})) << "one drag, nothing else";
    EXPECT_EQ(owner.heard[1].item, "edge-1");
    EXPECT_EQ(SelectionWalk(), (std::vector<std::string>{"core-1", "edge-1"}));

    // Without a drag, the press and release on one of them selects it alone.
    Click(items[0]);
    EXPECT_EQ(SelectionWalk(), (std::vector<std::string>{"core-1"}));
}

TEST_F(TreeCtrlTest, AnExpansionIsToldBeforeTheChildrenShowAndTheParentMayRefuseIt) {
    // A device with a placeholder child that the parent replaces when it opens.
    HTREEITEM device = items[0];
    HTREEITEM placeholder = tree.InsertItem("", device);
    // The value -1 marks the placeholder. The answer below replaces the children only when it
    // finds the mark, so real children are not inserted twice.
    tree.SetItemData(placeholder, static_cast<DWORD_PTR>(-1));
    bool refuse = false;
    // Starts as true so that the check for false further down can pass only if the answer really
    // ran.
    bool expandedWhenAsked = true;
    owner.answer = [&](UINT code, NMTREEVIEW* nm) -> LRESULT {
        // The code is compared first: `nm` is null for notifications without tree data, and the
        // short circuit keeps it from being read then.
        if (code != TVN_ITEMEXPANDING || nm->action != TVE_EXPAND)
            return 0;
        // Looks both at the state sent with the notification and at the tree's own state, as
        // either could already claim the item is open.
        expandedWhenAsked = (nm->itemNew.state & TVIS_EXPANDED) != 0 ||
                            (tree.GetItemState(nm->itemNew.hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        // A nonzero answer to TVN_ITEMEXPANDING forbids the expansion.
        if (refuse)
            return TRUE;
        if (HTREEITEM first = tree.GetChildItem(nm->itemNew.hItem);
            first && tree.GetItemData(first) == DWORD_PTR(-1)) {
            // The item has no children for a moment while its expansion is under way; the
            // expansion must still go through with the two inserted next.
            tree.DeleteItem(first);
            tree.InsertItem("Gi0/0", device);
            tree.InsertItem("Gi0/1", device);
        }
        return 0;
    };
    // Refused from the keyboard: the item stays closed and nothing else is heard.
    refuse = true;
    // The arrow key acts on the current item, so the device is selected first. The list is cleared
    // afterwards because this selection is recorded as well.
    tree.SelectItem(device);
    owner.heard.clear();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(tree.GetWidget(), &right);
    EXPECT_EQ(owner.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING}));
    EXPECT_EQ(tree.GetItemState(device, TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetChildItem(device), placeholder);
    EXPECT_FALSE(tree.Expand(device, TVE_EXPAND)) << "refused by the program's expansion too";

    refuse = false;
    owner.heard.clear();
    // With the refusal lifted, the same call succeeds, and by the time it returns the placeholder
    // has been replaced.
    EXPECT_TRUE(tree.Expand(device, TVE_EXPAND));
    EXPECT_FALSE(expandedWhenAsked) << "asked before the item opened";
    ASSERT_EQ(owner.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    EXPECT_EQ(owner.heard[1].item, "core-1");
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(device)), "Gi0/0");
    EXPECT_EQ(tree.GetItemState(device, TVIS_EXPANDED | TVIS_SELECTED), TVIS_EXPANDED | TVIS_SELECTED);

    // A state set by the program tells nothing.
    owner.heard.clear();
    // The third argument is the mask of bits to change: a state of 0 under TVIS_EXPANDED closes
    // the item.
    tree.SetItemState(device, 0, TVIS_EXPANDED);
    tree.SetItemState(items[1], TVIS_DROPHILITED, TVIS_DROPHILITED);
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_EQ(tree.GetItemState(items[1], TVIS_DROPHILITED | TVIS_EXPANDED), TVIS_DROPHILITED);
}

TEST_F(TreeCtrlTest, DeletingTheSelectedItemLeavesNoSelection) {
    HTREEITEM child = tree.InsertItem("Gi0/0", items[1]);
    // The selected item is a child of the one deleted, so the selection has to go along with the
    // whole branch and not move to a neighbour.
    tree.SelectItem(child);
    owner.heard.clear();
    tree.DeleteItem(items[1]);
    ASSERT_EQ(owner.Codes(), (std::vector<UINT>{TVN_SELCHANGED}));
    EXPECT_EQ(owner.heard[0].item, "");
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // Four top-level items and one child make five; deleting "dist-1" with its child leaves three.
    EXPECT_EQ(tree.GetCount(), 3u);
}

// Three cells of red, green and blue with a grey corner that is see-through.
QImage Strip() {
    // Format_RGB32 has no transparency of its own, so a see-through corner can come only from the
    // mask colour given to AddStrip.
    QImage strip(48, 16, QImage::Format_RGB32);
    const QColor cells[] = {Qt::red, Qt::green, Qt::blue};
    // Cell c covers the columns from c * 16 to c * 16 + 15, so cell 1 lies at 16 to 31. Its top
    // left 2 by 2 pixels take the mask colour.
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                strip.setPixelColor(c * 16 + x, y, x < 2 && y < 2 ? QColor(192, 192, 192) : cells[c]);
    return strip;
}

// Counts the pixels of a colour in an item's row.
int PixelsInRow(CTreeCtrl& tree, HTREEITEM item, QColor colour) {
    auto* t = qobject_cast<QTreeWidget*>(tree.GetWidget());
    // grab() paints the viewport at the time of the call, so a change to an item is seen without
    // pumping events first.
    const QImage shot = t->viewport()->grab().toImage();
    // Widened by 40 pixels to the left to take in what is drawn beside the item's own rectangle.
    // The left edge may then be negative, which the loop cuts off at 0.
    const QRect row = t->visualItemRect(CTreeCtrl::ItemOf(item)).adjusted(-40, 0, 0, 0);
    int n = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = std::max(0, row.left()); x <= row.right() && x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == colour)
                ++n;
    return n;
}

TEST_F(TreeCtrlTest, ItemsShowTheirPictureAndTheirSelectedPictureWhileSelected) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, 0, 1, 1));
    // Returns the index of the first picture added. The strip is 48 pixels wide and a cell 16,
    // which gives three pictures.
    EXPECT_EQ(images.AddStrip(Strip(), RGB(192, 192, 192)), 0);
    EXPECT_EQ(images.AddStrip(QImage(8, 16, QImage::Format_RGB32), 0), -1) << "narrower than a cell";
    ASSERT_EQ(images.GetImageCount(), 3);
    const QImage cell = images.GetIcon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(cell.pixelColor(0, 0).alpha(), 0) << "the mask colour is see-through";
    EXPECT_EQ(cell.pixelColor(8, 8), QColor(Qt::red));
    CImageList copy;
    ASSERT_TRUE(copy.Create(&images));
    // The copy starts with the three pictures, so the added one gets index 3. Cutting the copy to
    // two does not touch `images`, whose picture 2 is still shown further down.
    EXPECT_EQ(copy.Add(images.GetIcon(2)), 3);
    copy.SetImageCount(2);
    EXPECT_EQ(copy.GetImageCount(), 2);
    EXPECT_TRUE(copy.GetIcon(2).isNull());

    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    // Picture 0 (red) is for the normal state and picture 1 (green) for the selected one.
    HTREEITEM site = tree.InsertItem("HQ", 0, 1, TVI_ROOT, TVI_FIRST);
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(site, image, selected));
    EXPECT_EQ(std::make_pair(image, selected), std::make_pair(0, 1));
    testsupport::PumpEvents(5);
    // A full cell has 256 pixels less the 4 of its corner, 252, so a limit of 100 leaves room for
    // a picture that is partly covered or tinted.
    EXPECT_GT(PixelsInRow(tree, site, Qt::red), 100);
    EXPECT_EQ(PixelsInRow(tree, site, Qt::green), 0);
    tree.SelectItem(site);
    EXPECT_GT(PixelsInRow(tree, site, Qt::green), 100);
    // The item is still selected, so it is the second of the two pictures that shows blue here.
    tree.SetItemImage(site, 2, 2);
    EXPECT_GT(PixelsInRow(tree, site, Qt::blue), 100);

    tree.SetItemColor(site, RGB(255, 0, 0));
    EXPECT_EQ(tree.GetItemColor(site), RGB(255, 0, 0));
    tree.SetItemColor(site, static_cast<COLORREF>(-1));
    EXPECT_EQ(tree.GetItemColor(site), static_cast<COLORREF>(-1));
    // The list is local to this test while the tree lives until TearDown, so it is taken off the
    // tree before it is destroyed.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

TEST_F(TreeCtrlTest, SortingOrdersAnItemsChildrenByTextWithoutRegardToCase) {
    HTREEITEM site = items[0];
    for (const char* name : {"b-router", "A-switch", "c-cloud", "a-host"})
        tree.InsertItem(name, site);
    // Hung below the first child, "b-router" at this time, so that the sort has to move an item
    // with an open branch.
    HTREEITEM kept = tree.InsertItem("Gi0/0", tree.GetChildItem(site));
    tree.Expand(tree.GetChildItem(site), TVE_EXPAND);
    // Without regard to case "a-host" comes before "A-switch", as h precedes s. By character codes
    // the capital A would come first.
    ASSERT_TRUE(tree.SortChildren(site));
    std::vector<std::string> names;
    for (HTREEITEM c = tree.GetChildItem(site); c; c = tree.GetNextSiblingItem(c))
        names.push_back(tree.GetItemText(c).str());
    EXPECT_EQ(names, (std::vector<std::string>{"a-host", "A-switch", "b-router", "c-cloud"}));
    // An item keeps its children and its expansion through the sort.
    EXPECT_EQ(tree.GetItemText(tree.GetParentItem(kept)), "b-router");
    EXPECT_EQ(tree.GetItemState(tree.GetParentItem(kept), TVIS_EXPANDED), TVIS_EXPANDED);

    // The top level sorts alone; the children stay as they are.
    tree.InsertItem("Branch", TVI_ROOT, TVI_FIRST);
    tree.InsertItem("access-1");
    // "access-1" was added last and "Branch" first, so both have to move. By character codes
    // "Branch" would stay in front.
    ASSERT_TRUE(tree.SortChildren(TVI_ROOT));
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "access-1");
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(tree.GetRootItem())), "Branch");
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(site)), "a-host");
}

} // namespace
