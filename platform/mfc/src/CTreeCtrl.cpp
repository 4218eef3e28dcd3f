// The tree control: items, their data, pictures, colours and states, over
// the tree's widget (CTreeWidget.cpp), which tells the parent what the user
// did.
#include "CTreeWidget.h"

#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

using namespace afxctrls_detail;
using namespace afxtree_detail;

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CTreeCtrl::CreateWidget(QWidget* parent, DWORD dwStyle) {
    return CreateTreeWidget(parent, dwStyle, false);
}

QWidget* CTreeCtrl::CreateTreeWidget(QWidget* parent, DWORD dwStyle, bool multiple) {
    auto* t = new CTreeWidget(this, parent, multiple);
    t->setRootIsDecorated(dwStyle & TVS_LINESATROOT);
    if (dwStyle & TVS_CHECKBOXES)
        t->setProperty("mapdeskChecks", true);
    return t;
}

// A Qt item view draws its items on the viewport, a child of the tree widget, so painting has to
// go there.
QWidget* CTreeCtrl::GetPaintWidget() const {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    return t ? t->viewport() : GetWidget();
}

// With single selection the result is the current item if it is also selected, or nothing. With
// multiple selection it follows the order list kept by the widget.
std::vector<HTREEITEM> CTreeCtrl::SelectionOrder() const {
    std::vector<HTREEITEM> items;
    auto* t = dynamic_cast<CTreeWidget*>(GetWidget());
    if (t == nullptr)
        return items;
    if (!t->multiple) {
        if (QTreeWidgetItem* current = t->currentItem(); current && current->isSelected())
            items.push_back(Handle(current));
        return items;
    }
    for (const QPersistentModelIndex& i : t->order)
        if (i.isValid())
            items.push_back(Handle(t->itemFromIndex(i)));
    return items;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

// An hInsertAfter that is not a child of the chosen parent leaves at equal to count, and the item
// is appended. Null and TVI_LAST do the same.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return nullptr;
    // Belongs to the tree once it is inserted at the end of this method.
    auto* item = new TreeItem;
    item->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    item->setData(0, kImageRole, nImage);
    item->setData(0, kSelectedImageRole, nSelectedImage);
    if (t->property("mapdeskChecks").toBool())
        item->setCheckState(0, Qt::Unchecked);
    // Null and TVI_ROOT both stand for the top level, where there is no parent item and the tree
    // itself is asked for the children.
    QTreeWidgetItem* parent = (hParent == nullptr || hParent == TVI_ROOT) ? nullptr : ItemOf(hParent);
    int count = parent ? parent->childCount() : t->topLevelItemCount();
    auto childAt = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
    int at = count;
    if (hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (hInsertAfter == TVI_SORT) {
        // Stops at the first sibling that sorts after the new text, which presumes siblings
        // already in order. Equal texts are passed, so "Beta" put among "Alpha", "beta", "Delta"
        // lands at 2, behind "beta".
        at = 0;
        while (at < count && QString::compare(childAt(at)->text(0), item->text(0), Qt::CaseInsensitive) <= 0)
            ++at;
    } else if (hInsertAfter != TVI_LAST && hInsertAfter != nullptr) {
        for (int i = 0; i < count; ++i)
            if (childAt(i) == ItemOf(hInsertAfter))
                at = i + 1;
    }
    if (parent)
        parent->insertChild(at, item);
    else
        t->insertTopLevelItem(at, item);
    return HandleOf(item);
}

namespace {
// Climbs from item to the root. An item contains itself, and a null item is contained in nothing.
bool Contains(QTreeWidgetItem* ancestor, QTreeWidgetItem* item) {
    for (; item != nullptr; item = item->parent())
        if (item == ancestor)
            return true;
    return false;
}
} // namespace

// The selection does not move on to a neighbour of a deleted item: the tree
// is left without one, and the parent hears it once.
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    auto* t = dynamic_cast<CTreeWidget*>(GetWidget());
    if (!t || hItem == nullptr)
        return FALSE;
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(hItem);
    // Also true when the current item lies somewhere below the deleted one, as it goes away with
    // it.
    const bool current = Contains(item, t->currentItem());
    if (current) {
        // Taking the current item away first keeps Qt from choosing a neighbour during the delete.
        // silent is a counter, so each increment needs its decrement, and quiet stretches can
        // nest.
        ++t->silent;
        t->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        --t->silent;
    }
    // The pointer must not outlive the item: a later item could be allocated at the same address
    // and be mistaken for it in Expand.
    if (t->announced == item)
        t->announced = nullptr;
    // The parent's handler for the notification below may itself delete this item. The persistent
    // index then turns invalid and the second delete is skipped, which the bare pointer could not
    // tell.
    QPersistentModelIndex index = t->indexFromItem(item);
    if (current) {
        // Sent before the delete, because Describe reads the item and the handler may still want
        // to use its handle.
        NMTREEVIEW nm;
        CTreeWidget::Describe(nm.itemOld, item);
        t->Notify(nm.hdr, TVN_SELCHANGED);
    }
    if (index.isValid()) {
        ++t->silent;
        delete t->itemFromIndex(index);
        --t->silent;
    }
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    auto* t = dynamic_cast<CTreeWidget*>(GetWidget());
    if (!t)
        return FALSE;
    // Must be read before clear(), after which there is no current item. The parent is told of a
    // change only if there was one.
    const bool current = t->currentItem() != nullptr;
    ++t->silent;
    t->clear();
    // These refer to items that clear() has just destroyed.
    t->announced = nullptr;
    t->order.clear();
    --t->silent;
    if (current) {
        NMTREEVIEW nm;
        t->Notify(nm.hdr, TVN_SELCHANGED);
    }
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    return hItem ? CString(ItemOf(hItem)->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    if (!hItem)
        return FALSE;
    ItemOf(hItem)->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    if (!hItem)
        return FALSE;
    // Stored as qulonglong, a type that QVariant can hold, and cast back in GetItemData. An item
    // whose data was not set reads as 0.
    ItemOf(hItem)->setData(0, kDataRole, QVariant::fromValue(static_cast<qulonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    return hItem ? static_cast<DWORD_PTR>(ItemOf(hItem)->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    if (!hItem)
        return FALSE;
    nImage = ItemOf(hItem)->data(0, kImageRole).toInt();
    nSelectedImage = ItemOf(hItem)->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    if (!hItem)
        return FALSE;
    ItemOf(hItem)->setData(0, kImageRole, nImage);
    ItemOf(hItem)->setData(0, kSelectedImageRole, nSelectedImage);
    return TRUE;
}

// A color of -1 removes the item's own colour, so it is drawn in the default one again;
// GetItemColor reports -1 for such an item.
BOOL CTreeCtrl::SetItemColor(HTREEITEM hItem, COLORREF color) {
    if (!hItem)
        return FALSE;
    if (color == static_cast<COLORREF>(-1))
        ItemOf(hItem)->setData(0, Qt::ForegroundRole, QVariant());
    else
        ItemOf(hItem)->setForeground(0, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    return TRUE;
}

COLORREF CTreeCtrl::GetItemColor(HTREEITEM hItem) const {
    if (!hItem || !ItemOf(hItem)->data(0, Qt::ForegroundRole).isValid())
        return static_cast<COLORREF>(-1);
    const QColor c = ItemOf(hItem)->foreground(0).color();
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// Selected and expanded are asked of the widget at the time of the call, the other bits come from
// OwnState. The mask is applied last.
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    if (!hItem)
        return 0;
    QTreeWidgetItem* item = ItemOf(hItem);
    UINT state = OwnState(item);
    if (item->isSelected())
        state |= TVIS_SELECTED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    return state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    auto* t = dynamic_cast<CTreeWidget*>(GetWidget());
    if (!t || !hItem)
        return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    const UINT own = TVIS_DROPHILITED | TVIS_BOLD;
    // Replaces just the bits named in the mask. For a bold item, a state of 0 with the mask
    // TVIS_DROPHILITED clears the highlight and keeps it bold; with the mask TVIS_BOLD it is the
    // other way round.
    if (nStateMask & own)
        item->setData(0, kStateRole, (OwnState(item) & ~(nStateMask & own)) | (nState & nStateMask & own));
    if (nStateMask & TVIS_EXPANDED) {
        ++t->silent;
        item->setExpanded((nState & TVIS_EXPANDED) != 0);
        --t->silent;
    }
    if (nStateMask & TVIS_SELECTED) {
        // With single selection the current item has to move along, because SelectionOrder and
        // GetSelectedItem read it. Deselecting, or any change under multiple selection, touches
        // just this item's flag.
        if (!t->multiple && (nState & TVIS_SELECTED))
            SelectItem(hItem);
        else
            item->setSelected((nState & TVIS_SELECTED) != 0);
    }
    return TRUE;
}

// Handles TVSIL_NORMAL; another type changes nothing and returns null. The previous list is handed
// back to the caller and not deleted here.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int nImageListType) {
    if (nImageListType != TVSIL_NORMAL)
        return nullptr;
    CImageList* before = normalImages_;
    normalImages_ = list;
    if (auto* t = dynamic_cast<CTreeWidget*>(GetWidget())) {
        t->images = list;
        if (list != nullptr)
            t->setIconSize(QSize(list->Width(), list->Width()));
        t->viewport()->update();
    }
    return before;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    return nImageListType == TVSIL_NORMAL ? normalImages_ : nullptr;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    auto* t = As<QTreeWidget>(this);
    return t && t->topLevelItemCount() > 0 ? HandleOf(t->topLevelItem(0)) : nullptr;
}

// Null and TVI_ROOT ask for the first top-level item.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    if (hItem == nullptr || hItem == TVI_ROOT)
        return GetRootItem();
    QTreeWidgetItem* it = ItemOf(hItem);
    return it->childCount() > 0 ? HandleOf(it->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    auto* t = As<QTreeWidget>(this);
    if (!t || !hItem)
        return nullptr;
    QTreeWidgetItem* it = ItemOf(hItem);
    // A top-level item has no parent() in Qt, so its position comes from the tree itself, further
    // down. The last sibling gives null.
    if (QTreeWidgetItem* p = it->parent()) {
        int i = p->indexOfChild(it) + 1;
        return i < p->childCount() ? HandleOf(p->child(i)) : nullptr;
    }
    int i = t->indexOfTopLevelItem(it) + 1;
    return i < t->topLevelItemCount() ? HandleOf(t->topLevelItem(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    auto* t = As<QTreeWidget>(this);
    if (!t || !hItem)
        return nullptr;
    QTreeWidgetItem* it = ItemOf(hItem);
    if (QTreeWidgetItem* p = it->parent()) {
        int i = p->indexOfChild(it) - 1;
        return i >= 0 ? HandleOf(p->child(i)) : nullptr;
    }
    int i = t->indexOfTopLevelItem(it) - 1;
    return i >= 0 ? HandleOf(t->topLevelItem(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    return hItem && hItem != TVI_ROOT ? HandleOf(ItemOf(hItem)->parent()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    if (hItem == nullptr || hItem == TVI_ROOT)
        return GetRootItem() != nullptr;
    return ItemOf(hItem)->childCount() > 0;
}

// Reports the current item, which with multiple selection is just one of possibly many;
// SelectionOrder gives them all.
HTREEITEM CTreeCtrl::GetSelectedItem() const {
    auto* t = As<QTreeWidget>(this);
    return t ? HandleOf(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return FALSE;
    if (hItem == nullptr) {
        // Both steps are needed: clearing the selection leaves the current item in place, and
        // GetSelectedItem would still return it.
        t->clearSelection();
        t->setCurrentItem(nullptr);
        return TRUE;
    }
    t->setCurrentItem(ItemOf(hItem));
    // Selected explicitly, so that the result does not depend on what the selection mode does with
    // a new current item.
    ItemOf(hItem)->setSelected(true);
    return TRUE;
}

// Announces the change to the parent, carries it out, then makes sure its completion is reported.
// An item already in the wanted state returns TRUE without any announcement. FALSE means that the
// change was refused or the item went away.
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    auto* t = dynamic_cast<CTreeWidget*>(GetWidget());
    if (!t || !hItem || hItem == TVI_ROOT)
        return FALSE;
    QTreeWidgetItem* it = ItemOf(hItem);
    // A code other than TVE_EXPAND and TVE_TOGGLE collapses the item.
    const bool open = nCode == TVE_EXPAND || (nCode == TVE_TOGGLE && !it->isExpanded());
    if (open == it->isExpanded())
        return TRUE;
    // The announcement may lead the parent to delete the item, so its index is checked before the
    // pointer is used again.
    const QPersistentModelIndex index = t->indexFromItem(it);
    if (!t->AnnounceExpansion(it, open) || !index.isValid())
        return FALSE;
    // Marks the item as already announced while setExpanded runs. If the mark is still there
    // afterwards, the view did not report the change, and Expanded is called directly below.
    t->announced = it;
    it->setExpanded(open);
    // An item the view does not show (yet) changes without telling.
    if (t->announced == it) {
        t->announced = nullptr;
        // Reported only if the item really took the new state.
        if (it->isExpanded() == open)
            t->Expanded(it, open);
    }
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return FALSE;
    // Qt's invisible root holds the top-level items as its children. The sort covers one level;
    // grandchildren keep their order.
    QTreeWidgetItem* parent =
        (hItem == nullptr || hItem == TVI_ROOT) ? t->invisibleRootItem() : ItemOf(hItem);
    parent->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

// The point is in viewport coordinates, those of GetPaintWidget.
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    auto* t = As<QTreeWidget>(this);
    QTreeWidgetItem* item = t ? t->itemAt(QPoint(point.x, point.y)) : nullptr;
    if (flags)
        *flags = item ? TVHT_ONITEM : TVHT_NOWHERE;
    return HandleOf(item);
}

UINT CTreeCtrl::GetCount() const {
    auto* t = As<QTreeWidget>(this);
    if (!t)
        return 0;
    UINT n = 0;
    // Visits the items at every depth, collapsed branches included, so the cost grows with the
    // size of the tree.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        ++n;
    return n;
}

// An item without a check state reads as unchecked.
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    return hItem && ItemOf(hItem)->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    if (!hItem)
        return FALSE;
    ItemOf(hItem)->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    auto* t = As<QTreeWidget>(this);
    if (!t || !hItem)
        return FALSE;
    // Qt expands collapsed ancestors where needed to bring the item into view.
    t->scrollToItem(ItemOf(hItem));
    return TRUE;
}
