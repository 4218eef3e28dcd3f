// A right click names the window it happened in: the window's own
// OnContextMenu sees it first, and a window without one hands it to its
// parents with that window's handle, as on Windows.
#include "mfc/Afx.h"
#include "testsupport/GuiTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

enum : UINT { IDC_ROWS = 2101, IDC_TREE, IDC_OWN };

// A list with a menu of its own.
class OwnMenuList : public CListCtrl {
public:
    int menus = 0;
    void OnContextMenu(CWnd*, CPoint) { ++menus; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OwnMenuList, CListCtrl)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

class MenuDlg : public CDialog {
public:
    CListCtrl rows;
    CTreeCtrl tree;
    OwnMenuList own;
    std::vector<std::pair<CWnd*, CPoint>> menus;

    void OnContextMenu(CWnd* wnd, CPoint point) { menus.emplace_back(wnd, point); }

protected:
    void BuildLayout() override {
        rows.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), this, IDC_ROWS);
        tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 110, 200, 210), this, IDC_TREE);
        own.Create(WS_VISIBLE | LVS_REPORT, CRect(210, 0, 400, 100), this, IDC_OWN);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuDlg, CDialog)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// Where a control shows its rows.
QWidget* RowsArea(CWnd& control) {
    auto* tree = qobject_cast<QTreeWidget*>(control.GetWidget());
    return tree ? tree->viewport() : control.GetWidget();
}

class ContextMenuTest : public testsupport::GuiTest {};

TEST_F(ContextMenuTest, ARightClickReachesTheParentsHandlerNamingTheControlClicked) {
    MenuDlg dlg;
    ASSERT_TRUE(dlg.Create(0, nullptr));
    dlg.MoveWindow(0, 0, 420, 240);
    dlg.rows.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    dlg.rows.InsertItem(0, "core-1");
    dlg.own.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    dlg.own.InsertItem(0, "edge-1");
    dlg.tree.InsertItem("Site A");
    dlg.ShowWindow(SW_SHOW);
    testsupport::PumpEvents(5);

    struct Case {
        const char* what;
        QWidget* area;
        QPoint at;
        CWnd* named;  // what the dialog's OnContextMenu is told; nullptr: not called
        int ownMenus; // the calls of the list's own handler
    };
    const Case cases[] = {
        {"a row of the list", RowsArea(dlg.rows), {10, 5}, &dlg.rows, 0},
        {"the list's header",
         qobject_cast<QTreeWidget*>(dlg.rows.GetWidget())->header(),
         {10, 5},
         &dlg.rows,
         0},
        {"the dialog beside its controls", dlg.GetWidget(), {300, 150}, &dlg, 0},
        {"a list with its own menu", RowsArea(dlg.own), {10, 5}, nullptr, 1},
        // A tree tells its parent of a right click with NM_RCLICK instead.
        {"an item of the tree", RowsArea(dlg.tree), {10, 5}, nullptr, 0},
    };
    for (const Case& c : cases) {
        dlg.menus.clear();
        dlg.own.menus = 0;
        const QPoint at = c.at;
        // What the toolkit delivers after a right click there.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, c.area->mapToGlobal(at));
        QApplication::sendEvent(c.area, &click);
        EXPECT_EQ(dlg.own.menus, c.ownMenus) << c.what;
        if (c.named == nullptr) {
            EXPECT_TRUE(dlg.menus.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(dlg.menus.size(), 1u) << c.what << ": one right click, one menu";
        EXPECT_EQ(dlg.menus[0].first, c.named) << c.what;
        const QPoint global = c.area->mapToGlobal(at);
        EXPECT_EQ(dlg.menus[0].second, CPoint(global.x(), global.y())) << c.what;
    }
    dlg.DestroyWindow();
}

} // namespace
