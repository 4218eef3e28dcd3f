/*
 * Shows one set of rows either as a list of pictures or as a table with columns. Both views stand
 * on the same model and the same selection, so switching the mode keeps the rows and what is
 * selected. The first cell of a row carries two numbers, the caller's entry and the index of its
 * picture, and these stay with the row when it is moved. Input on either view comes through
 * eventFilter and leaves through the handlers, each of which may be unset.
 */
#include "mapfiles/mapbrowser/ThumbnailListWidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <map>

namespace {
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
} // namespace

ThumbnailListWidget::ThumbnailListWidget(QWidget* parent) : QStackedWidget(parent) {
    m_model = new QStandardItemModel(this);
    m_list = new QListView(this);
    m_tree = new QTreeView(this);
    // Both views must exist before the loop below installs the event filter, which asks each of
    // them for its viewport.
    m_list->setModel(m_model);
    m_tree->setModel(m_model);
    m_selection = m_list->selectionModel();
    m_tree->setSelectionModel(m_selection);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_tree)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The right click is handled in eventFilter, so no context menu event of Qt's own should
        // follow it.
        view->setContextMenuPolicy(Qt::PreventContextMenu);
        // Every move over the list counts, not only drags.
        view->viewport()->setMouseTracking(true);
        // Mouse and wheel events reach the viewport, key events the view itself, so both are
        // watched.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid() && m_handlers.activated)
                m_handlers.activated();
        });
        auto scrolled = [this] {
            if (m_handlers.hideTip)
                m_handlers.hideTip();
        };
        // These two signals come from the user's handling of a bar. A scroll position set by the
        // program does not raise them and so leaves the tip alone.
        connect(view->verticalScrollBar(), &QScrollBar::sliderPressed, this, scrolled);
        connect(view->horizontalScrollBar(), &QScrollBar::sliderPressed, this, scrolled);
        connect(view->verticalScrollBar(), &QScrollBar::actionTriggered, this, scrolled);
        connect(view->horizontalScrollBar(), &QScrollBar::actionTriggered, this, scrolled);
    }
    m_list->setUniformItemSizes(false);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setSectionsClickable(true);
    m_tree->header()->setSortIndicatorShown(false);
    connect(m_tree->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_handlers.headerClicked)
            m_handlers.headerClicked(column);
    });
    addWidget(m_list);
    addWidget(m_tree);
    SetMode(2, {96, 98});
}

ThumbnailListWidget::~ThumbnailListWidget() = default;

// Mode 4 is the table, mode 3 a list running down and wrapping into columns, and any other value
// the icon view. The rows are not touched, so the mode can change at any time.
void ThumbnailListWidget::SetMode(int mode, QSize iconSize) {
    m_mode = mode;
    m_iconSize = iconSize;
    if (mode == 4) {
        m_tree->setIconSize(iconSize);
        setCurrentWidget(m_tree);
        return;
    }
    if (mode == 3) {
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(true);
        // An empty size turns the grid off, which the icon view may have left set.
        m_list->setGridSize({});
    } else {
        m_list->setViewMode(QListView::IconMode);
        m_list->setFlow(QListView::LeftToRight);
        // For an icon of 96 x 98 and a font 16 high, a cell is 120 x 138: 96 + 24 across, and 98 +
        // 32 + 8 down.
        m_list->setWrapping(true);
        // Room for the picture and two lines of its name under it.
        m_list->setGridSize({iconSize.width() + 24, iconSize.height() + 2 * fontMetrics().height() + 8});
        m_list->setWordWrap(true);
    }
    m_list->setIconSize(iconSize);
    setCurrentWidget(m_list);
}

int ThumbnailListWidget::GetColumnCount() const {
    return m_model->columnCount();
}

// The alignment is stored in the header, from where InsertItem copies it to the cells of later
// rows. Columns are therefore added before the rows; cells that exist already are not realigned.
void ThumbnailListWidget::AddColumn(const QString& title, int width, Qt::Alignment alignment) {
    const int column = m_model->columnCount();
    m_model->setColumnCount(column + 1);
    auto* header = new QStandardItem(title);
    header->setTextAlignment(alignment | Qt::AlignVCenter);
    m_model->setHorizontalHeaderItem(column, header);
    m_tree->setColumnWidth(column, width);
}

QString ThumbnailListWidget::GetColumnTitle(int column) const {
    QStandardItem* header = m_model->horizontalHeaderItem(column);
    return header ? header->text() : QString();
}

// Stops the painting of both views while many rows change. Turning it on again also asks for a
// repaint of both.
void ThumbnailListWidget::SetRedraw(bool on) {
    m_list->setUpdatesEnabled(on);
    m_tree->setUpdatesEnabled(on);
    if (on) {
        m_list->viewport()->update();
        m_tree->viewport()->update();
    }
}

void ThumbnailListWidget::DeleteAllItems() {
    m_model->removeRows(0, m_model->rowCount());
}

// Appends a row and returns its number. An image index outside the loaded pictures is stored all
// the same, but the row gets no icon until SetImage is called for that index.
int ThumbnailListWidget::InsertItem(const QString& text, int entry, int image) {
    auto* item = new QStandardItem(text);
    item->setData(entry, kEntryRole);
    item->setData(image, kImageRole);
    item->setEditable(false);
    if (image >= 0 && image < int(m_icons.size()))
        item->setIcon(m_icons[image]);
    QList<QStandardItem*> row{item};
    // The other columns get empty cells at once, so that they cannot be edited and follow their
    // header's alignment.
    for (int c = 1; c < m_model->columnCount(); ++c) {
        auto* cell = new QStandardItem;
        cell->setEditable(false);
        if (QStandardItem* header = m_model->horizontalHeaderItem(c))
            cell->setTextAlignment(header->textAlignment());
        row.push_back(cell);
    }
    m_model->appendRow(row);
    return m_model->rowCount() - 1;
}

QStandardItem* ThumbnailListWidget::ItemAt(int row, int column) const {
    if (row < 0 || row >= m_model->rowCount() || column < 0 || column >= std::max(1, m_model->columnCount()))
        return nullptr;
    return m_model->item(row, column);
}

void ThumbnailListWidget::SetItemText(int row, int column, const QString& text) {
    if (row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->columnCount())
        return;
    QStandardItem* cell = m_model->item(row, column);
    // A place without a cell gets one on its first text, read-only like those of InsertItem.
    if (!cell) {
        cell = new QStandardItem;
        cell->setEditable(false);
        m_model->setItem(row, column, cell);
    }
    cell->setText(text);
}

QString ThumbnailListWidget::GetItemText(int row, int column) const {
    QStandardItem* cell = ItemAt(row, column);
    return cell ? cell->text() : QString();
}

int ThumbnailListWidget::GetItemCount() const {
    return m_model->rowCount();
}

// Gives the number passed to InsertItem, not the row: after ReorderRows the two differ. A row out
// of range gives -1.
int ThumbnailListWidget::GetItemEntry(int row) const {
    QStandardItem* item = ItemAt(row, 0);
    return item ? item->data(kEntryRole).toInt() : -1;
}

int ThumbnailListWidget::GetItemImage(int row) const {
    QStandardItem* item = ItemAt(row, 0);
    return item ? item->data(kImageRole).toInt() : -1;
}

// The point is in the coordinates of the shown view's viewport, the same that the mouseMove
// handler receives. Empty space gives -1.
int ThumbnailListWidget::HitTest(const QPoint& point) const {
    const QModelIndex index = GetShownList()->indexAt(point);
    return index.isValid() ? index.row() : -1;
}

std::vector<int> ThumbnailListWidget::GetSelectedRowsInOrder() const {
    // A row counts when its first column is selected: outside the details
    // table a click selects that column only, the other columns being the
    // table's.
    std::vector<int> rows;
    // The rows stay in the order the selection model reports them; GetSelectedRows sorts them by
    // position instead.
    for (const QModelIndex& index : m_selection->selectedIndexes())
        if (index.column() == 0 && std::find(rows.begin(), rows.end(), index.row()) == rows.end())
            rows.push_back(index.row());
    return rows;
}

std::vector<int> ThumbnailListWidget::GetSelectedRows() const {
    std::vector<int> rows = GetSelectedRowsInOrder();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ThumbnailListWidget::SelectRow(int row, bool only) {
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Clear empties the old selection in the same step. Without it the row is added to what is
    // selected.
    if (only)
        flags |= QItemSelectionModel::Clear;
    m_selection->select(index, flags);
    // NoUpdate moves the current item, where the keyboard goes on from, without changing the
    // selection just made.
    m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// order[i] is the old row that comes to stand at row i, so each old row has to be named exactly
// once. With rows A, B, C the order {2, 0, 1} gives C, A, B. An order of another length changes
// nothing.
void ThumbnailListWidget::ReorderRows(const std::vector<int>& order) {
    const int count = m_model->rowCount();
    if (int(order.size()) != count)
        return;
    std::vector<QList<QStandardItem*>> rows;
    rows.reserve(count);
    // Rows are taken from the end so that the numbers of those still in the model do not shift;
    // the reverse below puts them back in old order, making rows[old] the right one.
    for (int r = count - 1; r >= 0; --r)
        rows.push_back(m_model->takeRow(r));
    std::reverse(rows.begin(), rows.end());
    for (int old : order)
        m_model->appendRow(rows[old]);
}

// Replaces the pictures only: rows already in the list keep their icons until SetImage or a new
// InsertItem.
void ThumbnailListWidget::SetImages(std::vector<QImage> images) {
    m_images = std::move(images);
    m_icons.clear();
    m_icons.reserve(m_images.size());
    // The placeholders are copies of two pictures: one icon each.
    std::map<qint64, QIcon> made;
    for (const QImage& image : m_images) {
        // Copies of a QImage that share their data have the same cache key, so a thousand
        // placeholders need just a few conversions to a pixmap.
        auto it = made.find(image.cacheKey());
        if (it == made.end())
            it = made.emplace(image.cacheKey(), QIcon(QPixmap::fromImage(image))).first;
        m_icons.push_back(it->second);
    }
}

void ThumbnailListWidget::SetImage(int image, const QImage& picture) {
    if (image < 0 || image >= int(m_images.size()))
        return;
    m_images[image] = picture;
    m_icons[image] = QIcon(QPixmap::fromImage(picture));
    // The rows are searched by their stored image index, as sorting may have moved them away from
    // the row of the same number.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (QStandardItem* item = m_model->item(r, 0); item && item->data(kImageRole).toInt() == image)
            item->setIcon(m_icons[image]);
}

QImage ThumbnailListWidget::GetImage(int image) const {
    return image >= 0 && image < int(m_images.size()) ? m_images[image] : QImage();
}

QAbstractItemView* ThumbnailListWidget::GetShownList() const {
    return m_mode == 4 ? static_cast<QAbstractItemView*>(m_tree) : static_cast<QAbstractItemView*>(m_list);
}

// The view's own window sees only its own widget's input; the lists' is
// passed on here.
bool ThumbnailListWidget::eventFilter(QObject* watched, QEvent* event) {
    const bool viewport = watched == m_list->viewport() || watched == m_tree->viewport();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (viewport && m_handlers.mouseMove) {
            // The position is relative to the viewport, as HitTest expects it.
            m_handlers.mouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true; // the list's own handling of moves is not wanted
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!viewport)
            break;
        // Any press hides the tip, also one that the list goes on to handle itself.
        if (m_handlers.hideTip)
            m_handlers.hideTip();
        if (mouse->button() == Qt::RightButton && m_handlers.contextMenu) {
            // The item under the mouse becomes the selection unless it is
            // selected already, as the list does on a right click.
            QAbstractItemView* list = GetShownList();
            const QModelIndex index = list->indexAt(mouse->position().toPoint());
            if (index.isValid() && !m_selection->isRowSelected(index.row(), {}))
                SelectRow(index.row(), true);
            else if (!index.isValid())
                m_selection->clearSelection();
            // The menu gets the screen position, and it is called after the selection is settled,
            // so it can act on the selected rows.
            m_handlers.contextMenu(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        if (viewport && m_handlers.hideTip)
            m_handlers.hideTip();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, which is therefore ignored. With
        // Ctrl, Shift or Alt the key goes on to the view.
        if (!viewport && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_handlers.activated) {
            m_handlers.activated();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QStackedWidget::eventFilter(watched, event);
}
