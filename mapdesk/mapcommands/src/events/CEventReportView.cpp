// The event console's frame and view.
#include "mapcommands/events/CEventReportView.h"

#include "mapcommands/events/CEventPropertiesDlg.h"

#include "corelib/CoreLog.h"
#include "mfc/AfxRes.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "resdeck/Resdeck.h"

#include <log4cpp/Category.hh>

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cstdio>

namespace mapcommands::events {

// --- the frame ---

IMPLEMENT_DYNCREATE(CEventChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CEventChildFrame, CMDIChildWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_MDIACTIVATE, &CEventChildFrame::OnMdiActivate)
END_MESSAGE_MAP()

// The field chooser floats beside the console, hidden until asked for.
int CEventChildFrame::OnCreate(LPCREATESTRUCT lpcs) {
    // The base class must build the frame's widget first, as the chooser takes it as parent.
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // Being a child of the frame's widget, the chooser is deleted with it; Qt::Tool makes it a
    // floating window all the same.
    m_fieldChooser = new QWidget(GetWidget(), Qt::Tool);
    m_fieldChooser->setWindowTitle(kFieldChooserTitle);
    auto* layout = new QVBoxLayout(m_fieldChooser);
    m_fieldList = new QListWidget(m_fieldChooser);
    layout->addWidget(m_fieldList);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // It starts a third of the way down the screen: at 360 on a screen 1080 high, or at 300 when
    // Qt reports no screen.
    m_fieldChooser->move(100, screen ? screen->geometry().height() / 3 : 300);
    m_fieldChooser->resize(160, 240);
    m_fieldChooser->hide();
    return 0;
}

// The wish to have the chooser open is kept apart from its visibility. Asked for while another tab
// is in front, it stays hidden until OnMdiActivate brings this frame forward.
void CEventChildFrame::ShowFieldChooser(bool show) {
    m_chooserOpen = show;
    if (m_fieldChooser)
        m_fieldChooser->setVisible(show && m_active);
}

// The bar floats over the main frame: another tab coming to the front hides
// it, the console coming back shows it again when it was open.
LRESULT CEventChildFrame::OnMdiActivate(WPARAM, LPARAM gaining) {
    // The message names the window that gains activation; if it is another one, this frame is
    // going to the back.
    m_active = reinterpret_cast<HWND>(gaining) == m_hWnd;
    if (m_fieldChooser)
        m_fieldChooser->setVisible(m_chooserOpen && m_active);
    return 0;
}

// --- the view ---

IMPLEMENT_DYNCREATE(CEventReportView, CView)

BEGIN_MESSAGE_MAP(CEventReportView, CView)
ON_WM_DESTROY()
ON_MESSAGE(WM_EVENT_ADDED, &CEventReportView::OnEventAdded)
ON_MESSAGE(WM_EVENT_CHANGED, &CEventReportView::OnEventChanged)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CEventReportView::OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CEventReportView::OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CEventReportView::OnUpdateDisabled)
END_MESSAGE_MAP()

namespace {
log4cpp::Category& GuiLog() {
    return CoreLog::Get("gui");
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A selected row keeps the colour of its event and shows its selection by
// a frame in the highlight colour.
class KeepColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        // Without the selected state the base class paints the cell in its own background instead
        // of the highlight.
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_Selected))
            return;
        // The painter is shared with the cells drawn after this one, so its pen has to be put
        // back.
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        // The rectangle shrinks by one pixel above and below to keep the pen, two wide, inside the
        // row. A cell from 20 to 37 gets its lines at 21 and 36.
        const QRect r = option.rect.adjusted(0, 1, 0, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        // Each cell draws its own piece of the upper and lower line, which join across the row;
        // only the first column adds the left edge.
        if (index.column() == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->restore();
    }
};

// Grouped rows are indented: the indentation takes the row's colour too.
// Rows are dragged in the console's own format and may be dropped back into
// it, before the row under the drop.
class EventTree : public QTreeWidget {
public:
    EventTree(CEventReportView* view, QWidget* parent) : QTreeWidget(parent), m_view(view) {}

protected:
    // Qt checks a drag against this list while it moves over the tree, so other formats are turned
    // away before the drop.
    QStringList mimeTypes() const override { return {kEventDragFormat}; }
    // Qt calls this with the dragged rows when a drag starts and takes over the returned object.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
        return m_view->DragRows(items);
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    void dropEvent(QDropEvent* event) override {
        if (!event->mimeData() || !event->mimeData()->hasFormat(kEventDragFormat)) {
            event->ignore();
            return;
        }
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // DropRows inserts before a row, so a drop on the lower edge of a row means the row after
        // it. Below the last row there is none, and the null target sends the rows to the end.
        if (target && dropIndicatorPosition() == QAbstractItemView::BelowItem)
            target = itemBelow(target);
        // This rebuilds the tree and deletes its rows, so target must not be used afterwards.
        m_view->DropRows(*event->mimeData(), target);
        // The rows moved here already: the drag leaves the source rows alone.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // The base class's dropEvent is not called, so the auto-scroll and the dragging state that
        // the drag began are ended here.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
    }

    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        // Rows without a background, such as group rows, have nothing to convert and keep the
        // tree's plain indentation.
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.canConvert<QBrush>())
            painter->fillRect(rect, back.value<QBrush>());
        QTreeWidget::drawBranches(painter, rect, index);
    }

private:
    CEventReportView* m_view;
};

// Gives null when there is no slot, when the slot is empty, or when the frame in it has no live
// window, so callers need just one test.
CEventChildFrame* FrameOf(CEventChildFrame** slot) {
    return slot && *slot && ::IsWindow((*slot)->GetSafeHwnd()) ? *slot : nullptr;
}
} // namespace

// Covers a view that goes without WM_DESTROY; after OnDestroy the slot pointer is already null and
// nothing is written here.
CEventReportView::~CEventReportView() {
    if (m_ownerSlot)
        *m_ownerSlot = nullptr;
}

// The viewer is looked up by name at each use and not kept, and it may be missing, so callers must
// test for null.
QV_Event::EventViewer* CEventReportView::Viewer() {
    return QV_Event::EventViewer::Find(kGuiEventViewerName);
}

QWidget* CEventReportView::CreateWidget(QWidget* parent, DWORD) {
    m_tree = new EventTree(this, parent);
    m_tree->setObjectName("EventReport");
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setRootIsDecorated(false);
    // The order of the rows comes from EventReport::Rows; the tree's own sorting would override it
    // and the rows moved by dragging.
    m_tree->setSortingEnabled(false);
    m_tree->setItemDelegate(new KeepColourDelegate(m_tree));
    m_tree->setIconSize(QSize(kEventImageSize, kEventImageSize));
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->setDragDropMode(QAbstractItemView::DragDrop);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    // The images must be loaded before the captions get their icons, as Image gives an empty icon
    // for an index it does not hold.
    LoadImages();
    QStringList captions;
    for (const EventColumn& c : EventColumns())
        captions << c.caption;
    m_tree->setHeaderLabels(captions);
    for (const EventColumn& c : EventColumns()) {
        m_tree->setColumnWidth(c.index, c.width);
        if (c.icon >= 0)
            m_tree->headerItem()->setIcon(c.index, Image(c.icon));
    }
    m_tree->header()->setSectionsClickable(true);
    m_tree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The connections below name the tree as their context, so Qt drops them with the tree and the
    // captured view is not called through it later.
    QObject::connect(m_tree->header(), &QHeaderView::customContextMenuRequested, m_tree,
                     [this](const QPoint& at) {
                         const QPoint global = m_tree->header()->mapToGlobal(at);
                         ShowHeaderMenu(m_tree->header()->logicalIndexAt(at), CPoint(global.x(), global.y()));
                     });
    QObject::connect(m_tree, &QTreeWidget::customContextMenuRequested, m_tree, [this](const QPoint& at) {
        const QPoint global = m_tree->viewport()->mapToGlobal(at);
        // A click on empty space or on a group row has no record; the menu then offers only the
        // field chooser.
        ShowRowMenu(RecordOf(m_tree->itemAt(at)), CPoint(global.x(), global.y()));
    });
    QObject::connect(m_tree->header(), &QHeaderView::sectionClicked, m_tree, [this](int column) {
        // A click on a new column sorts it ascending, and further clicks on the same column turn
        // the order round: ascending, descending, ascending.
        const bool ascending = m_report.GetSortColumn() != column || !m_ascendingShown;
        m_ascendingShown = ascending;
        m_report.SortBy(column, ascending);
        Populate();
    });
    QObject::connect(m_tree, &QTreeWidget::itemSelectionChanged, m_tree, [this] { ShowRowImages(); });
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this](QTreeWidgetItem* row, int) {
        if (EventRecord* record = RecordOf(row))
            ShowEventProperties(record->item);
    });
    ApplyColumns();
    return m_tree;
}

// The image list: the strip of 16 x 16 images, magenta showing through.
void CEventReportView::LoadImages() {
    m_images.clear();
    const QPixmap strip = resdeck::Bitmap(IDB_EVENT_IMAGES);
    // Only whole images are cut: a strip 200 wide gives 12 of them, and the last 8 pixels are
    // ignored.
    for (int x = 0; x + kEventImageSize <= strip.width(); x += kEventImageSize) {
        QPixmap image = strip.copy(x, 0, kEventImageSize, kEventImageSize);
        // The mask makes the magenta pixels transparent, so the row's colour shows behind the
        // image.
        image.setMask(image.createMaskFromColor(QColor(255, 0, 255)));
        m_images.emplace_back(image);
    }
}

// An index outside the loaded images gives an empty icon, so a strip that is missing or too short
// leaves cells without a picture.
QIcon CEventReportView::Image(int index) const {
    return index >= 0 && index < static_cast<int>(m_images.size()) ? m_images[static_cast<size_t>(index)]
                                                                   : QIcon();
}

QMimeData* CEventReportView::DragRows(const QList<QTreeWidgetItem*>& rows) const {
    std::vector<const EventRecord*> records;
    // Group rows have no record and are left out; dragging only a group row therefore gives empty
    // data, which DropRows refuses.
    for (const QTreeWidgetItem* row : rows)
        if (const EventRecord* record = RecordOf(row))
            records.push_back(record);
    auto* data = new QMimeData;
    data->setData(kEventDragFormat, QByteArray::fromStdString(EventReport::DragData(records)));
    return data;
}

// The dragged text is matched to the records held now, and a drop that matches none changes
// nothing. While a sort column is set, Rows sorts on top of the new order, so a move then shows
// only among rows that compare equal.
bool CEventReportView::DropRows(const QMimeData& data, const QTreeWidgetItem* before) {
    const std::vector<const EventRecord*> moved =
        m_report.RecordsOfDragData(data.data(kEventDragFormat).toStdString());
    if (moved.empty())
        return false;
    // A group row stands for its first row.
    const EventRecord* at = RecordOf(before);
    if (!at && before && before->childCount() > 0)
        at = RecordOf(before->child(0));
    // A null target, from a drop below the rows, puts the moved records at the end.
    m_report.MoveRecords(moved, at);
    Populate();
    return true;
}

// Every record row is visited, not only the selected ones, because a row that has just lost its
// selection must get its read or unread image back.
void CEventReportView::ShowRowImages() {
    if (!m_tree)
        return;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (const EventRecord* record = RecordOf(*it))
            (*it)->setIcon(kColSelected, Image(EventRowImage(*record, (*it)->isSelected())));
}

// The owner's slot is emptied so that it no longer leads to this view, and the slot pointer is
// dropped so that the destructor does not write through it again.
void CEventReportView::OnDestroy() {
    CView::OnDestroy();
    if (m_ownerSlot)
        *m_ownerSlot = nullptr;
    m_ownerSlot = nullptr;
}

// The chooser is filled before the events are loaded, so the field list exists when Populate
// brings its ticks up to date.
void CEventReportView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    FillFieldChooser();
    LoadEvents();
}

void CEventReportView::LoadEvents() {
    QV_Event::EventViewer* viewer = Viewer();
    if (!viewer)
        return;
    const bool tooMany = m_report.LoadEvents(viewer->GetEvents());
    // The rows are shown first, so the events that did fit stand in the console while the message
    // box waits.
    Populate();
    if (tooMany) {
        char text[256];
        std::snprintf(text, sizeof text, kTooManyEventsText, kMaxEvents);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
}

// Only the console's records go; the viewer's events are not touched here, and a later LoadEvents
// brings them back.
void CEventReportView::RemoveAllEvents() {
    m_report.RemoveAllEvents();
    Populate();
}

// An item is used only while the viewer still holds it: a message posted
// for an event deleted or cleared before it arrived does nothing.
LRESULT CEventReportView::OnEventAdded(WPARAM, LPARAM lParam) {
    auto* item = reinterpret_cast<QV_Event::EventItem*>(lParam);
    QV_Event::EventViewer* viewer = Viewer();
    if (!item || !viewer || !viewer->HasEvent(item))
        return 0;
    // A full console drops the new event and writes to the log; a message box, as in LoadEvents,
    // would open again for each further event.
    if (m_report.GetRecordCount() >= kMaxEvents) {
        char text[128];
        std::snprintf(text, sizeof text, kTooManyEventsLog, kMaxEvents);
        GuiLog().info(text);
        return 0;
    }
    // An item that already has a record is refused by AddEvent, so a message posted twice does not
    // rebuild the tree.
    if (m_report.AddEvent(item))
        Populate();
    return 0;
}

LRESULT CEventReportView::OnEventChanged(WPARAM, LPARAM lParam) {
    auto* item = reinterpret_cast<QV_Event::EventItem*>(lParam);
    QV_Event::EventViewer* viewer = Viewer();
    // HasEvent must come before UpdateEvent, which reads the item. An item without a record, such
    // as one left out by the limit, causes no rebuild.
    if (item && viewer && viewer->HasEvent(item) && m_report.UpdateEvent(item))
        Populate();
    return 0;
}

void CEventReportView::OnUpdateDisabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

// Rows that are not in the map, which are group rows and a null row, give null.
EventRecord* CEventReportView::RecordOf(const QTreeWidgetItem* row) const {
    auto it = m_rowRecords.find(row);
    return it == m_rowRecords.end() ? nullptr : it->second;
}

void CEventReportView::ApplyColumns() {
    if (!m_tree)
        return;
    for (int c = 0; c < kColumnCount; ++c)
        m_tree->setColumnHidden(c, !m_report.IsColumnVisible(c));
    // Grouped rows are indented in the tree's column: that is the first
    // shown column after "Selected", whose narrow cells keep their marks.
    int treeColumn = -1;
    // The columns are tried in the order shown, which the user may have changed by dragging
    // headers. In the table's order, with all shown, position 0 is "Selected" and is passed over,
    // so "No." becomes the tree's column. It stays -1 when no other column is shown.
    for (int v = 0; v < kColumnCount && treeColumn < 0; ++v) {
        const int c = m_tree->header()->logicalIndex(v);
        if (c != kColSelected && m_report.IsColumnVisible(c))
            treeColumn = c;
    }
    m_tree->setTreePosition(treeColumn);
    if (m_fieldList) {
        // Setting a tick can fire itemChanged; its handler finds the report already in agreement
        // and stops there, so the two do not call each other endlessly.
        for (int c = 0; c < m_fieldList->count() && c < kColumnCount; ++c)
            m_fieldList->item(c)->setCheckState(m_report.IsColumnVisible(c) ? Qt::Checked : Qt::Unchecked);
    }
}

// Rebuilds all rows from the report. The tree keeps no state of its own that matters except the
// selection, which is carried over by record.
void CEventReportView::Populate() {
    if (!m_tree)
        return;
    // The selection has to be read first, as it needs both the old rows and the map. After a
    // removal the set may hold addresses of records that are gone; they are only compared, not
    // followed.
    std::set<const EventRecord*> selected = SelectedRecords();
    // The map's keys point at rows that clear() deletes, so it is emptied before them.
    m_rowRecords.clear();
    m_tree->clear();
    QV_Event::EventViewer* viewer = Viewer();
    QTreeWidgetItem* group = nullptr;
    for (const EventRow& row : m_report.Rows()) {
        if (row.IsGroup()) {
            // The records that follow a group row become its children until the next group row;
            // without grouping, group stays null and they go to the top level.
            group = new QTreeWidgetItem(m_tree, QStringList{QString::fromStdString(row.groupCaption)});
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
            continue;
        }
        QStringList cells;
        // Hidden columns get their text too, so showing one later takes only ApplyColumns and no
        // rebuild.
        for (int c = 0; c < kColumnCount; ++c)
            cells << QString::fromStdString(row.record->Text(c));
        auto* item = group ? new QTreeWidgetItem(group, cells) : new QTreeWidgetItem(m_tree, cells);
        m_rowRecords[item] = row.record;
        // Without a viewer the events count as enabled and keep the colour of their criticality.
        const bool enabled = viewer ? viewer->IsEnableEvent(row.record->item->GetEntry()) : true;
        const QBrush back(ToQColor(EventRowColour(*row.record->item, enabled)));
        for (int c = 0; c < kColumnCount; ++c)
            item->setBackground(c, back);
        if (selected.count(row.record))
            item->setSelected(true);
        // The image depends on the selection, so it is set after the selection is restored.
        item->setIcon(kColSelected, Image(EventRowImage(*row.record, item->isSelected())));
    }
    m_tree->setRootIsDecorated(m_report.GetGroupColumn() >= 0);
    // A rebuild opens all groups, including those the user had folded.
    m_tree->expandAll();
    ApplyColumns();
    // Columns that size themselves take the width of what they show.
    for (const EventColumn& c : EventColumns())
        if (c.autoSize && m_report.IsColumnVisible(c.index))
            m_tree->resizeColumnToContents(c.index);
}

// Selected group rows add nothing: selecting a group does not select the events under it.
std::set<const EventRecord*> CEventReportView::SelectedRecords() const {
    std::set<const EventRecord*> selected;
    if (!m_tree)
        return selected;
    for (const QTreeWidgetItem* row : m_tree->selectedItems())
        if (EventRecord* record = RecordOf(row))
            selected.insert(record);
    return selected;
}

void CEventReportView::DeleteSelectedEvents() {
    QV_Event::EventViewer* viewer = Viewer();
    if (!viewer)
        return;
    const std::set<const EventRecord*> selected = SelectedRecords();
    // Clearing the selection runs ShowRowImages, which reads the record of each row. It must
    // happen while the records still exist, and after the set above has been taken.
    m_tree->clearSelection();
    m_report.DeleteEvents(selected, *viewer);
    Populate();
}

void CEventReportView::FillFieldChooser() {
    CEventChildFrame* frame = FrameOf(m_ownerSlot);
    // A list that is already set means the chooser was filled before; a second pass would add
    // every column twice.
    if (!frame || !frame->GetFieldChooserList() || m_fieldList)
        return;
    m_fieldList = frame->GetFieldChooserList();
    for (const EventColumn& c : EventColumns()) {
        // Entries are added in the order of the column table, so an entry's row number serves as
        // its column index in the handler below.
        auto* entry = new QListWidgetItem(c.caption, m_fieldList);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    // The first ticks are set before the handler is connected, so they do not come back as changes
    // by the user.
    ApplyColumns();
    QObject::connect(m_fieldList, &QListWidget::itemChanged, m_tree, [this](QListWidgetItem* entry) {
        const int column = m_fieldList->row(entry);
        const bool visible = entry->checkState() == Qt::Checked;
        // Only a real difference is a click by the user; ticks written by ApplyColumns already
        // agree with the report.
        if (m_report.IsColumnVisible(column) != visible) {
            m_report.SetColumnVisible(column, visible);
            ApplyColumns();
        }
    });
}

void CEventReportView::ToggleFieldChooser() {
    if (CEventChildFrame* frame = FrameOf(m_ownerSlot))
        frame->ShowFieldChooser(!frame->IsFieldChooserShown());
}

void CEventReportView::ShowEventProperties(QV_Event::EventItem* item) {
    QV_Event::EventViewer* viewer = Viewer();
    if (!item || !viewer || !viewer->HasEvent(item))
        return;
    CEventPropertiesDlg dlg(*item, this);
    dlg.DoModal();
    // Saved whichever button closed the sheet, because the journal page has written its changes to
    // the item by then.
    viewer->Save();
}

void CEventReportView::ShowRowMenu(EventRecord* record, CPoint point) {
    QV_Event::EventViewer* viewer = Viewer();
    QV_Event::EventItem* item = record && viewer && viewer->HasEvent(record->item) ? record->item : nullptr;
    CMenu menu;
    menu.CreatePopupMenu();
    std::vector<std::string> callables;
    if (item) {
        menu.AppendMenu(MF_STRING, ID_EVENT_INFORMATION, kInformationText);
        menu.AppendMenu(MF_SEPARATOR);
        for (const auto& [key, name] : item->GetEntry()->GetCallables()) {
            // The id is formed before the name is added, so it matches the name's place in the
            // vector: the third callable gets the first id plus 2 and sits at index 2.
            menu.AppendMenu(MF_STRING, ID_EVENT_CALLABLE_FIRST + callables.size(), name.c_str());
            callables.push_back(name);
        }
        if (!callables.empty())
            menu.AppendMenu(MF_SEPARATOR);
        // A fixed event has no entry for enabling or disabling.
        if (!item->fixed)
            menu.AppendMenu(MF_STRING, ID_EVENT_ENABLE,
                            viewer->IsEnableEvent(item->GetEntry()) ? kDisableText : kEnableText);
        menu.AppendMenu(MF_STRING, ID_EVENT_DELETE, kDeleteText);
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING, ID_EVENT_FIELD_CHOOSER, kFieldChooserText);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command; 0 means the
    // menu was dismissed, and falls to the default case.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, this));
    // The menu ran its own loop: the event may have gone meanwhile.
    if (item && !viewer->HasEvent(item))
        item = nullptr;
    // This range has no upper end, so the ids of the other commands must lie below
    // ID_EVENT_CALLABLE_FIRST, or they would be swallowed here.
    if (chosen >= ID_EVENT_CALLABLE_FIRST && item) {
        const size_t index = chosen - ID_EVENT_CALLABLE_FIRST;
        // A name under which no callable is registered is passed over without a message.
        if (index < callables.size())
            if (QV_Event::ACallable* callable = QV_Event::CallableEntities::GetCallable(callables[index]))
                callable->Invoke(item);
        return;
    }
    switch (chosen) {
    case ID_EVENT_FIELD_CHOOSER:
        ToggleFieldChooser();
        break;
    case ID_EVENT_INFORMATION:
        // The item may have become null above; ShowEventProperties then does nothing.
        ShowEventProperties(item);
        break;
    case ID_EVENT_DELETE:
        if (AfxMessageBox(kDeleteQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // Deletes all selected events, not just the one under the mouse. The viewer is not
            // null here, since this entry is added only for an item found in it.
            DeleteSelectedEvents();
            viewer->Save();
        }
        break;
    case ID_EVENT_ENABLE:
        if (item) {
            // The switch belongs to the entry and not to this one item, so other rows with the
            // same entry change colour too and the whole list is rebuilt.
            viewer->EnableEvent(item->GetEntry(), !viewer->IsEnableEvent(item->GetEntry()));
            viewer->Save();
            Populate();
        }
        break;
    default:
        break;
    }
}

void CEventReportView::ShowHeaderMenu(int column, CPoint point) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EVENT_GROUP_BY, kGroupByText);
    menu.AppendMenu(MF_STRING, ID_EVENT_CLEAR_GROUPING, kClearGroupingText);
    menu.AppendMenu(MF_STRING, ID_EVENT_HIDE_COLUMN, kHideColumnText);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_EVENT_FIELD_CHOOSER, kFieldChooserText);
    CMenu* columns = CMenu::NewPopupMenu();
    for (const EventColumn& c : EventColumns())
        columns->AppendMenu(MF_STRING | (m_report.IsColumnVisible(c.index) ? MF_CHECKED : MF_UNCHECKED),
                            ID_EVENT_COLUMN_FIRST + c.index, c.caption);
    // Inserted at position 0, the submenu stands above the entries already appended.
    menu.InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(columns), kColumnsText);
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, this));
    // A click to the right of the last header gives column -1; hiding and grouping then do
    // nothing.
    const bool onColumn = column >= 0 && column < kColumnCount;
    if (chosen >= ID_EVENT_COLUMN_FIRST && chosen < ID_EVENT_COLUMN_FIRST + kColumnCount) {
        // The offset from the first id is the column index, as the submenu was built that way: the
        // first id plus 3 switches column 3.
        const int c = static_cast<int>(chosen - ID_EVENT_COLUMN_FIRST);
        m_report.SetColumnVisible(c, !m_report.IsColumnVisible(c));
        ApplyColumns();
        return;
    }
    switch (chosen) {
    case ID_EVENT_HIDE_COLUMN:
        if (onColumn) {
            m_report.SetColumnVisible(column, false);
            Populate();
        }
        break;
    case ID_EVENT_FIELD_CHOOSER:
        ToggleFieldChooser();
        break;
    case ID_EVENT_GROUP_BY:
        // Grouping by the column already in use would only rebuild the same rows.
        if (onColumn && m_report.GetGroupColumn() != column) {
            m_report.GroupBy(column);
            Populate();
        }
        break;
    case ID_EVENT_CLEAR_GROUPING:
        m_report.ClearGrouping();
        Populate();
        break;
    default:
        break;
    }
}

} // namespace mapcommands::events
