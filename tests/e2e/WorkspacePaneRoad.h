// What the roads do with the Workspace pane as the engineer does it: find
// items of its group tree and device tree, and click, double-click and
// right-click them with the mouse, so that the trees tell the pane and the
// pane the object browser.
#pragma once

#include "shell/MainFrm.h"
#include "shell/WorkspacePane.h"

#include "browser/ObjectBrowser.h"
#include "testsupport/GuiTest.h"

#include <QCursor>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace paneroad {

inline QTreeWidget* TreeWidget(CTreeCtrl& tree) {
    return qobject_cast<QTreeWidget*>(tree.GetWidget());
}

// The first item at or below start (the whole tree when null) whose text
// is `text` or, with prefix, begins with it.
inline HTREEITEM FindItem(CTreeCtrl& tree, const std::string& text, HTREEITEM start = nullptr,
                          bool prefix = false) {
    for (HTREEITEM item = start ? tree.GetChildItem(start) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item)) {
        const std::string t = tree.GetItemText(item).str();
        if (t == text || (prefix && t.rfind(text, 0) == 0))
            return item;
        if (HTREEITEM below = FindItem(tree, text, item, prefix))
            return below;
    }
    return nullptr;
}

// The device item of that host name in the device list, or null.
inline HTREEITEM FindDevice(CWorkspacePane& pane, const std::string& host) {
    for (HTREEITEM item : pane.DeviceItems())
        if (pane.DeviceTree().GetItemText(item).str() == host)
            return item;
    return nullptr;
}

inline std::vector<std::string> DeviceNames(CWorkspacePane& pane) {
    std::vector<std::string> names;
    for (HTREEITEM item : pane.DeviceItems())
        names.push_back(pane.DeviceTree().GetItemText(item).str());
    return names;
}

// The text of the device list's selected item; empty when none is selected.
inline std::string SelectedDeviceText(CWorkspacePane& pane) {
    HTREEITEM item = pane.DeviceTree().GetSelectedItem();
    return item && pane.DeviceTree().IsSelected(item) ? pane.DeviceTree().GetItemText(item).str() : "";
}

// The centre of the item's row, brought into view first.
inline QPoint CentreOf(CTreeCtrl& tree, HTREEITEM item) {
    QTreeWidget* w = TreeWidget(tree);
    w->scrollToItem(CTreeCtrl::ItemOf(item));
    testsupport::PumpEvents(1);
    const QRect r = w->visualItemRect(CTreeCtrl::ItemOf(item));
    return QPoint(r.left() + std::min(20, r.width() / 2), r.center().y());
}

// The mouse on the item: the cursor goes there first, where the browser
// looks for the item under it.
inline void Click(CTreeCtrl& tree, HTREEITEM item, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint at = CentreOf(tree, item);
    QWidget* viewport = tree.GetPaintWidget();
    QCursor::setPos(viewport->mapToGlobal(at));
    QTest::mouseClick(viewport, button, mods, at);
    testsupport::PumpEvents(5);
}

inline void DoubleClick(CTreeCtrl& tree, HTREEITEM item) {
    const QPoint at = CentreOf(tree, item);
    QWidget* viewport = tree.GetPaintWidget();
    QCursor::setPos(viewport->mapToGlobal(at));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    testsupport::PumpEvents(5);
}

// Opens the item with the mouse on its expand button.
inline void ClickExpandButton(CTreeCtrl& tree, HTREEITEM item) {
    QTreeWidget* w = TreeWidget(tree);
    CentreOf(tree, item);
    const QRect r = w->visualItemRect(CTreeCtrl::ItemOf(item));
    const QPoint at(r.left() - w->indentation() / 2, r.center().y());
    QTest::mouseClick(tree.GetPaintWidget(), Qt::LeftButton, {}, at);
    testsupport::PumpEvents(5);
}

// Lists every device of the workspace: the sites root chosen in the group
// tree (as moving onto it with the keys does, without a click's showing of
// its properties).
inline void ShowWholeWorkspace(CWorkspacePane& pane) {
    CTreeCtrl& groups = pane.GroupTree();
    IObjectBrowser* browser = pane.Browser();
    for (HTREEITEM top = groups.GetRootItem(); browser && top; top = groups.GetNextSiblingItem(top))
        if (browser->GetItemType(top) == kGroupItemSitesRoot) {
            if (groups.GetSelectedItem() != top)
                browser->SelectGroupItem(top);
            testsupport::PumpEvents(2);
            return;
        }
}

} // namespace paneroad
