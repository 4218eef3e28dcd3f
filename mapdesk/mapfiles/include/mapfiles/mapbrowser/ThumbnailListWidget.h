// The widget of the map browser view: an icon or list view (modes 1 to 3)
// and a details table (mode 4) over one model and one selection, shown one
// at a time. Each row keeps the index of its entry and of its image; the
// images are the view's image list, image i belonging to entry i in the
// thumbnail modes and to kind - 1 in the list and details modes.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStackedWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

class ThumbnailListWidget : public QStackedWidget {
public:
    // What the list tells its view; points are in the shown list's viewport.
    struct Handlers {
        std::function<void(const QPoint&)> mouseMove;
        std::function<void(const QPoint&)> contextMenu; // screen point
        std::function<void()> activated;                // double click, Enter
        std::function<void()> hideTip;                  // button, wheel, scroll
        std::function<void(int column)> headerClicked;
    };
    explicit ThumbnailListWidget(QWidget* parent = nullptr);
    ~ThumbnailListWidget() override;
    void SetHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    // 1 large and 2 small thumbnails (icon size), 3 list, 4 details.
    void SetMode(int mode, QSize iconSize);
    int GetMode() const { return m_mode; }
    // Details columns; added only while the table has none.
    int GetColumnCount() const;
    void AddColumn(const QString& title, int width, Qt::Alignment alignment);
    QString GetColumnTitle(int column) const;

    // Items. Redrawing off while a fill inserts (on again invalidates).
    void SetRedraw(bool on);
    void DeleteAllItems();
    int InsertItem(const QString& text, int entry, int image);
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const;
    int GetItemEntry(int row) const; // -1 for no such row
    int GetItemImage(int row) const;
    // The row at a point of the shown list's viewport, -1 over no item.
    int HitTest(const QPoint& point) const;
    // Selection, in row order.
    std::vector<int> GetSelectedRows() const;
    // The same, in the order the engineer selected them.
    std::vector<int> GetSelectedRowsInOrder() const;
    void SelectRow(int row, bool only = true);
    // Reorders the rows: order[i] is the old row that becomes row i.
    void ReorderRows(const std::vector<int>& order);

    // The image list: replaced whole by a fill, one image by the loader,
    // which redraws only the items showing it.
    void SetImages(std::vector<QImage> images);
    void SetImage(int image, const QImage& picture);
    int GetImageCount() const { return int(m_images.size()); }
    QImage GetImage(int image) const;
    QSize GetIconSize() const { return m_iconSize; }

    // The list shown now (its viewport takes the mouse) and the two lists.
    QAbstractItemView* GetShownList() const;
    QListView* GetIconList() const { return m_list; }
    QTreeView* GetDetailsList() const { return m_tree; }
    QStandardItemModel* GetModel() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItem* ItemAt(int row, int column) const;
    Handlers m_handlers;
    QStandardItemModel* m_model = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QListView* m_list = nullptr;
    QTreeView* m_tree = nullptr;
    std::vector<QIcon> m_icons;
    std::vector<QImage> m_images;
    QSize m_iconSize{16, 16};
    int m_mode = 0;
};
