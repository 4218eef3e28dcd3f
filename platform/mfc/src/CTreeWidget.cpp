// The tree's widget: the tree view's mouse and keys as the tree control
// reports them (CTreeCtrl.h says which notification when), and the item
// pictures drawn from the control's image list.
#include "CTreeWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>

namespace afxtree_detail {

std::set<const CImageList*>& LiveImageLists() {
    static std::set<const CImageList*> lists;
    return lists;
}

namespace {

// Draws each item with its picture from the tree's image list (the selected
// picture while selected) and its own states.
class ImageDelegate : public QStyledItemDelegate {
public:
    explicit ImageDelegate(CTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const UINT state = index.data(kStateRole).toUInt();
        if (state & TVIS_DROPHILITED)
            option->state |= QStyle::State_Selected;
        if (state & TVIS_BOLD)
            option->font.setBold(true);
        const CImageList* list = tree_->images;
        if (list == nullptr || !LiveImageLists().count(list))
            return;
        const bool selected = (option->state & QStyle::State_Selected) != 0;
        const int image = index.data(selected ? kSelectedImageRole : kImageRole).toInt();
        const QIcon icon = list->GetIcon(image);
        if (icon.isNull())
            return;
        // The picture as it is, also on a selected row.
        const QSize size(list->Width(), list->Width());
        const QPixmap picture = icon.pixmap(size);
        QIcon shown;
        shown.addPixmap(picture, QIcon::Normal);
        shown.addPixmap(picture, QIcon::Selected);
        option->icon = shown;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = size;
    }

private:
    CTreeWidget* tree_;
};

} // namespace

CTreeWidget::CTreeWidget(CTreeCtrl* ctrl, QWidget* parent, bool several)
    : QTreeWidget(parent), owner(ctrl), multiple(several) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAnimated(false);
    setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setItemDelegate(new ImageDelegate(this));
    // Texts are shown whole; a long one makes the tree scroll sideways.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    QObject::connect(this, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (silent)
                             return;
                         NMTREEVIEW nm;
                         nm.action = action;
                         Describe(nm.itemNew, now);
                         Describe(nm.itemOld, before);
                         Notify(nm.hdr, TVN_SELCHANGED);
                     });
    QObject::connect(this, &QTreeWidget::itemExpanded, this,
                     [this](QTreeWidgetItem* item) { OnExpansion(item, true); });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* item) { OnExpansion(item, false); });
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

// The view has changed the item already but not yet drawn it: a parent that
// refuses sees the item put back before anything shows.
void CTreeWidget::OnExpansion(QTreeWidgetItem* item, bool open) {
    if (silent)
        return;
    const QPersistentModelIndex index = indexFromItem(item);
    if (announced == item) {
        announced = nullptr;
    } else if (!AnnounceExpansion(item, open)) {
        if (index.isValid()) {
            ++silent;
            item->setExpanded(!open);
            --silent;
        }
        return;
    }
    if (index.isValid())
        Expanded(item, open);
}

void CTreeWidget::OnSelectionChanged() {
    std::vector<QPersistentModelIndex> kept;
    for (const QPersistentModelIndex& i : order)
        if (i.isValid() && selectionModel()->isSelected(i))
            kept.push_back(i);
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (i.column() == 0 && std::find(kept.begin(), kept.end(), QPersistentModelIndex(i)) == kept.end())
            kept.emplace_back(i);
    order = std::move(kept);
}

void CTreeWidget::ExpandBelow(QTreeWidgetItem* item) {
    const QPersistentModelIndex index = indexFromItem(item);
    if (!item->isExpanded())
        owner->Expand(Handle(item), TVE_EXPAND);
    if (!index.isValid())
        return;
    // The children as they are after the expansion (it may have loaded them).
    std::vector<QPersistentModelIndex> children;
    for (int i = 0; i < item->childCount(); ++i)
        children.emplace_back(indexFromItem(item->child(i)));
    for (const QPersistentModelIndex& c : children)
        if (c.isValid())
            ExpandBelow(itemFromIndex(c));
}

bool CTreeWidget::OnExpandButton(const QPoint& at) const {
    QTreeWidgetItem* item = itemAt(at);
    if (item == nullptr || item->childCount() == 0)
        return false;
    const QRect r = visualItemRect(item);
    return at.x() < r.left() && at.x() >= r.left() - indentation();
}

void CTreeWidget::mousePressEvent(QMouseEvent* e) {
    QPointer<CTreeWidget> alive(this);
    pressAt_ = e->position().toPoint();
    pressed_ = QPersistentModelIndex(indexAt(pressAt_));
    pressButton_ = e->button();
    dragging_ = false;
    deferred_ = false;
    if (e->button() == Qt::RightButton) {
        // A right click leaves the selection alone; its menu comes on release.
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton && !OnExpandButton(pressAt_)) {
        NMHDR hdr;
        Notify(hdr, NM_CLICK);
        if (!alive)
            return;
        QTreeWidgetItem* item = pressed_.isValid() ? itemFromIndex(pressed_) : nullptr;
        if (multiple && e->modifiers() == Qt::NoModifier && item && item->isSelected() &&
            selectedItems().size() > 1) {
            deferred_ = true;
            e->accept();
            return;
        }
    }
    action = TVC_BYMOUSE;
    QTreeWidget::mousePressEvent(e);
    if (alive)
        action = TVC_UNKNOWN;
}

void CTreeWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        QTreeWidget::mouseMoveEvent(e);
        return;
    }
    // With a button held the tree sweeps no selection: it only starts drags.
    e->accept();
    if (dragging_ || !pressed_.isValid() ||
        (pressButton_ != Qt::LeftButton && pressButton_ != Qt::RightButton))
        return;
    if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    NMTREEVIEW nm;
    Describe(nm.itemNew, itemFromIndex(pressed_));
    nm.ptDrag = POINT{pressAt_.x(), pressAt_.y()};
    Notify(nm.hdr, pressButton_ == Qt::LeftButton ? TVN_BEGINDRAG : TVN_BEGINRDRAG);
}

void CTreeWidget::mouseReleaseEvent(QMouseEvent* e) {
    QPointer<CTreeWidget> alive(this);
    const bool dragged = dragging_, deferred = deferred_;
    const QPersistentModelIndex pressed = pressed_;
    const Qt::MouseButton button = pressButton_;
    ResetPress();
    if (e->button() == Qt::RightButton) {
        e->accept();
        if (button == Qt::RightButton && !dragged) {
            NMHDR hdr;
            Notify(hdr, NM_RCLICK);
        }
        return;
    }
    if (deferred) {
        e->accept();
        if (!dragged && pressed.isValid()) {
            action = TVC_BYMOUSE;
            setCurrentItem(itemFromIndex(pressed));
            if (alive)
                action = TVC_UNKNOWN;
        }
        return;
    }
    QTreeWidget::mouseReleaseEvent(e);
}

void CTreeWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    QPointer<CTreeWidget> alive(this);
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    pressAt_ = e->position().toPoint();
    pressed_ = QPersistentModelIndex(indexAt(pressAt_));
    pressButton_ = Qt::LeftButton;
    NMHDR hdr;
    const LRESULT handled = Notify(hdr, NM_DBLCLK);
    if (!alive || handled != 0)
        return;
    action = TVC_BYMOUSE;
    QTreeWidget::mouseDoubleClickEvent(e);
    if (alive)
        action = TVC_UNKNOWN;
}

// The view would make its first item the current one on focus without
// selecting it; the tree keeps having no selection instead.
void CTreeWidget::focusInEvent(QFocusEvent* e) {
    const bool none = currentItem() == nullptr;
    ++silent;
    QTreeWidget::focusInEvent(e);
    if (none && currentItem() != nullptr && !currentItem()->isSelected())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --silent;
}

void CTreeWidget::keyPressEvent(QKeyEvent* e) {
    QPointer<CTreeWidget> alive(this);
    if (e->key() == Qt::Key_Asterisk) {
        // Every level is told of before it opens, so each can be loaded first.
        if (QTreeWidgetItem* item = currentItem())
            ExpandBelow(item);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        NMHDR hdr;
        Notify(hdr, NM_RETURN);
        e->accept();
        return;
    }
    action = TVC_BYKEYBOARD;
    QTreeWidget::keyPressEvent(e);
    if (alive)
        action = TVC_UNKNOWN;
}

} // namespace afxtree_detail
