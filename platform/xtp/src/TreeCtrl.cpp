// The toolkit's tree: the tree control with several items selected at once.
// The control keeps the order in which they were selected.
#include "xtp/TreeCtrl.h"

#include <QTreeWidget>

#include <algorithm>

// Answers questions about a multiple selection by reading SelectionOrder afresh on each call, so
// walks follow the order of selecting and not the order in the tree. A walk starts with
// GetFirstSelectedItem and hands each result to GetNextSelectedItem until null comes back.
IMPLEMENT_DYNAMIC(CXTPTreeCtrl, CTreeCtrl)

QWidget* CXTPTreeCtrl::CreateWidget(QWidget* parent, DWORD dwStyle) {
    return CreateTreeWidget(parent, dwStyle, true);
}

HTREEITEM CXTPTreeCtrl::GetFirstSelectedItem() const {
    const std::vector<HTREEITEM> items = SelectionOrder();
    return items.empty() ? nullptr : items.front();
}

HTREEITEM CXTPTreeCtrl::GetNextSelectedItem(HTREEITEM hItem) const {
    const std::vector<HTREEITEM> items = SelectionOrder();
    auto it = std::find(items.begin(), items.end(), hItem);
    // Both the last item and an item that is no longer selected give null, so deselecting the
    // current item ends a walk.
    return it == items.end() || it + 1 == items.end() ? nullptr : *(it + 1);
}

UINT CXTPTreeCtrl::GetSelectedCount() const {
    return static_cast<UINT>(SelectionOrder().size());
}

BOOL CXTPTreeCtrl::IsSelected(HTREEITEM hItem) const {
    // TVI_ROOT is a marker and not an item, so it is ruled out before ItemOf.
    return hItem != nullptr && hItem != TVI_ROOT && ItemOf(hItem)->isSelected();
}

BOOL CXTPTreeCtrl::SelectAll(BOOL bSelect) {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    if (t == nullptr)
        return FALSE;
    if (bSelect)
        t->selectAll();
    else
        t->clearSelection();
    return TRUE;
}

BOOL CXTPTreeCtrl::SelectItems(HTREEITEM hItem, BOOL bSelect) {
    if (hItem == nullptr || hItem == TVI_ROOT || GetWidget() == nullptr)
        return FALSE;
    ItemOf(hItem)->setSelected(bSelect != FALSE);
    return TRUE;
}
