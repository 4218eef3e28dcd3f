// What the tree control's source files share: the widget that shows a tree
// and tells the control what the user did, the roles that keep an item's
// pictures and states, and the image lists that exist.
#pragma once

#include "mfc/CTreeCtrl.h"

#include "AfxCtrlsShared.h"

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <set>
#include <vector>

namespace afxtree_detail {

using afxctrls_detail::kDataRole;

constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kSelectedImageRole = Qt::UserRole + 3;
constexpr int kStateRole = Qt::UserRole + 4; // TVIS_DROPHILITED, TVIS_BOLD

// The image lists that exist: a tree never draws from one that is gone.
std::set<const CImageList*>& LiveImageLists();

// An item whose children sort by text without regard to case.
class TreeItem : public QTreeWidgetItem {
public:
    TreeItem() : QTreeWidgetItem(QTreeWidgetItem::UserType) {}
    bool operator<(const QTreeWidgetItem& other) const override {
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

inline HTREEITEM Handle(QTreeWidgetItem* item) {
    return CTreeCtrl::HandleOf(item);
}

inline LPARAM DataOf(const QTreeWidgetItem* item) {
    return item ? static_cast<LPARAM>(item->data(0, kDataRole).toULongLong()) : 0;
}

inline UINT OwnState(const QTreeWidgetItem* item) {
    return item->data(0, kStateRole).toUInt();
}

// The tree's widget: the mouse and keys as the tree view handles them.
class CTreeWidget : public QTreeWidget {
public:
    CTreeWidget(CTreeCtrl* owner, QWidget* parent, bool multiple);
    // A tree going away tells nothing of the items it takes with it.
    ~CTreeWidget() override {
        ++silent;
        blockSignals(true);
    }

    CTreeCtrl* owner;
    const bool multiple;
    CImageList* images = nullptr;
    // The selected items, the first selected first.
    std::vector<QPersistentModelIndex> order;
    // What the selection change that comes now is caused by.
    UINT action = TVC_UNKNOWN;
    // The program's own changes that notify nothing.
    int silent = 0;
    // An expansion Expand has told the parent of already.
    QTreeWidgetItem* announced = nullptr;

    LRESULT Notify(NMHDR& hdr, UINT code) { return afxctrls_detail::NotifyParent(owner, hdr, code); }
    static void Describe(TVITEM& tv, QTreeWidgetItem* item) {
        tv.hItem = Handle(item);
        tv.lParam = DataOf(item);
        tv.state = item ? ((item->isSelected() ? TVIS_SELECTED : 0) |
                           (item->isExpanded() ? TVIS_EXPANDED : 0) | OwnState(item))
                        : 0;
    }
    // TVN_ITEMEXPANDING; true when the parent lets it happen.
    bool AnnounceExpansion(QTreeWidgetItem* item, bool open) {
        NMTREEVIEW nm;
        nm.action = open ? TVE_EXPAND : TVE_COLLAPSE;
        Describe(nm.itemNew, item);
        // The state before the change, also when the view made it already.
        nm.itemNew.state = open ? (nm.itemNew.state & ~TVIS_EXPANDED) : (nm.itemNew.state | TVIS_EXPANDED);
        return Notify(nm.hdr, TVN_ITEMEXPANDING) == 0;
    }
    void Expanded(QTreeWidgetItem* item, bool open) {
        NMTREEVIEW nm;
        nm.action = open ? TVE_EXPAND : TVE_COLLAPSE;
        Describe(nm.itemNew, item);
        Notify(nm.hdr, TVN_ITEMEXPANDED);
    }
    void OnExpansion(QTreeWidgetItem* item, bool open);
    void OnSelectionChanged();
    void ExpandBelow(QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool OnExpandButton(const QPoint& at) const;
    void ResetPress() {
        pressed_ = QPersistentModelIndex();
        pressButton_ = Qt::NoButton;
        dragging_ = false;
        deferred_ = false;
    }
    QPersistentModelIndex pressed_;
    QPoint pressAt_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    bool dragging_ = false;
    // A press on one of several selected items: the others stay selected
    // until the button comes up without a drag.
    bool deferred_ = false;
};

} // namespace afxtree_detail
