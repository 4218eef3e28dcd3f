// The toolkit's report control over a tree widget: group rows are top-level
// items spanning the columns, record rows their children (or top-level items
// without grouping).
#include "xtp/ReportControl.h"

#include "mfc/CTreeCtrl.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>

// Shows records as rows of a tree widget, optionally sorted and grouped by the value of one
// column. Records and columns are the lasting data; Populate derives m_rows from them, and
// ShowRows turns m_rows into tree items. Tree items find their row by its position in m_rows, and
// checkbox cells find their record item by its address, so selection and ticks travel back from
// the widget to the data. Captions of groups and clicks on the header go to the parent window as
// WM_NOTIFY messages. After records are added or the sort column or group order is changed,
// Populate has to be called for it to show.
CXTPReportColumn::CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize, int nIconID,
                                   BOOL bSortable, BOOL bVisible)
    : m_nItemIndex(nItemIndex), m_strName(strName ? strName : ""), m_nWidth(nWidth), m_bAutoSize(bAutoSize),
      m_nIconID(nIconID), m_bSortable(bSortable), m_bVisible(bVisible) {}

// Ignores null and a column that is already listed. The columns belong to CXTPReportColumns; this
// list merely points at them.
void CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn) {
    if (pColumn && std::find(m_columns.begin(), m_columns.end(), pColumn) == m_columns.end())
        m_columns.push_back(pColumn);
}

// Null outside the range, which Populate relies on: asking an empty group order for index 0 tells
// it that there is no grouping.
CXTPReportColumn* CXTPReportColumnOrder::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_columns[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_columns[static_cast<size_t>(nIndex)].get() : nullptr;
}

// Zero stands for no string resource, so Populate groups by the item's caption instead.
int CXTPReportRecordItem::GetGroupCaptionID(CXTPReportColumn*) const {
    return 0;
}

// Compares captions as plain strings, so "10" comes before "9"; an item that needs numeric order
// has to override this. Any item counts as greater than a null one.
int CXTPReportRecordItem::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    if (pItem == nullptr)
        return 1;
    return GetCaption(pColumn).str().compare(pItem->GetCaption(pColumn).str());
}

void CXTPReportColumns::SetSortColumn(CXTPReportColumn* pColumn, BOOL bIncreasing) {
    m_pSort = pColumn;
    m_bIncreasing = bIncreasing;
}

// Takes ownership. The position in the record is what a column's item index refers to, so the
// order of the AddItem calls matters.
CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* pItem) {
    m_items.emplace_back(pItem);
    return pItem;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
}

CXTPReportRecord* CXTPReportRecords::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_records[static_cast<size_t>(nIndex)].get() : nullptr;
}

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* pRecord) {
    m_records.emplace_back(pRecord);
    return pRecord;
}

CXTPReportRow* CXTPReportRows::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_rows[static_cast<size_t>(nIndex)].get() : nullptr;
}

int CXTPReportRecords::IndexOf(const CXTPReportRecord* pRecord) const {
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].get() == pRecord)
            return static_cast<int>(i);
    return -1;
}

BOOL CXTPReportRecords::RemoveRecord(CXTPReportRecord* pRecord) {
    const int at = IndexOf(pRecord);
    if (at < 0)
        return FALSE;
    // Frees the record, so rows that point at it have to go first, as RemoveRecordEx sees to.
    m_records.erase(m_records.begin() + at);
    return TRUE;
}

CXTPReportRow* CXTPReportSelectedRows::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_rows[static_cast<size_t>(nIndex)] : nullptr;
}

// Group rows cannot be selected. For other rows the flag is set first and ShowSelection then
// copies the state of all rows to the tree.
void CXTPReportRow::SetSelected(BOOL bSelected) {
    if (IsGroupRow())
        return;
    m_bSelected = bSelected;
    if (m_pControl != nullptr)
        m_pControl->ShowSelection();
}

IMPLEMENT_DYNAMIC(CXTPReportControl, CWnd)

CXTPReportControl::CXTPReportControl() = default;
CXTPReportControl::~CXTPReportControl() = default;

// Columns, grid style and rows set up before the window existed had no widget to go to, so they
// are shown now. The columns come first because the cells are filled column by column.
BOOL CXTPReportControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    ShowColumns();
    ApplyGridStyle();
    ShowRows();
    return TRUE;
}

QWidget* CXTPReportControl::CreateWidget(QWidget* parent, DWORD) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName("ReportControl");
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(m_bMultiple ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    t->setColumnCount(0);
    // The tree is the context object of these connections, so they end with the widget.
    QObject::connect(t, &QTreeWidget::itemChanged, t,
                     [this](QTreeWidgetItem* item, int column) { OnItemChecked(item, column); });
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] { OnWidgetSelection(); });
    t->header()->setSectionsClickable(true);
    QObject::connect(t->header(), &QHeaderView::sectionClicked, t,
                     [this](int column) { SortByColumn(column); });
    t->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(t->header(), &QWidget::customContextMenuRequested, t, [this, t](const QPoint& at) {
        const int column = t->header()->logicalIndexAt(at);
        const QPoint global = t->header()->mapToGlobal(at);
        // Right of the last column logicalIndexAt returns -1, and the click is not reported.
        if (column >= 0)
            OnHeaderRightClick(column, POINT{global.x(), global.y()});
    });
    return t;
}

// Takes ownership of the column and refreshes the header. Cells of rows already shown are filled
// in by the next ShowRows.
CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* pColumn) {
    m_columns.m_columns.emplace_back(pColumn);
    ShowColumns();
    return pColumn;
}

// Takes ownership of the record, which gets no row until Populate runs.
CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* pRecord) {
    return m_records.Add(pRecord);
}

// Returns FALSE for a record that is not in this control. The rows go before the record because
// they hold plain pointers to it.
BOOL CXTPReportControl::RemoveRecordEx(CXTPReportRecord* pRecord, BOOL bAdjustLayout) {
    if (m_records.IndexOf(pRecord) < 0)
        return FALSE;
    auto& rows = m_rows.m_rows;
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [&](const auto& r) { return r->m_pRecord == pRecord; }),
        rows.end());
    m_records.RemoveRecord(pRecord);
    if (bAdjustLayout)
        ShowRows();
    return TRUE;
}

// Refills one shared list, so a later call replaces the contents of the earlier result. The
// pointers in it last until the rows are next rebuilt.
CXTPReportSelectedRows* CXTPReportControl::GetSelectedRows() {
    m_selected.m_rows.clear();
    for (const auto& row : m_rows.m_rows)
        if (row->IsSelected())
            m_selected.m_rows.push_back(row.get());
    return &m_selected;
}

void CXTPReportControl::SetMultipleSelection(BOOL bMultiple) {
    m_bMultiple = bMultiple;
    if (auto* t = qobject_cast<QTreeWidget*>(GetWidget()))
        t->setSelectionMode(bMultiple ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
}

namespace {

// Every item of the tree, parents before their children.
void ForEachItem(QTreeWidget& tree, const std::function<void(QTreeWidgetItem&)>& visit) {
    // Two levels are enough, as ShowRows puts nothing deeper than a record row under its heading.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree.topLevelItem(i);
        visit(*top);
        for (int c = 0; c < top->childCount(); ++c)
            visit(*top->child(c));
    }
}

// The role under which an item keeps the position of the row it shows.
constexpr int kRowRole = Qt::UserRole + 1;

} // namespace

// Copies the selection from the tree to the rows. The flags are written directly, since
// SetSelected would call ShowSelection and change the tree while its selection is being read.
void CXTPReportControl::OnWidgetSelection() {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    if (t == nullptr)
        return;
    for (const auto& row : m_rows.m_rows)
        row->m_bSelected = FALSE;
    for (QTreeWidgetItem* item : t->selectedItems()) {
        // ShowRows gives headings no position, so a selected heading has an invalid value here and
        // marks no row.
        const QVariant at = item->data(0, kRowRole);
        if (CXTPReportRow* row = at.isValid() ? m_rows.GetAt(at.toInt()) : nullptr)
            row->m_bSelected = !row->IsGroupRow();
    }
}

void CXTPReportControl::ShowSelection() {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    if (t == nullptr)
        return;
    // Without the blocker the first setSelected could raise OnWidgetSelection, which clears the
    // flags of all rows before the rest have been copied to the tree.
    const QSignalBlocker quiet(t);
    ForEachItem(*t, [this](QTreeWidgetItem& item) {
        const QVariant at = item.data(0, kRowRole);
        CXTPReportRow* row = at.isValid() ? m_rows.GetAt(at.toInt()) : nullptr;
        item.setSelected(row != nullptr && row->IsSelected());
    });
}

// The rows go before the records they point at.
void CXTPReportControl::ResetContent(BOOL bUpdateControl) {
    m_rows.m_rows.clear();
    m_records.RemoveAll();
    if (bUpdateControl)
        ShowRows();
}

// Offers the parent a default caption, which it can replace along with the icon while it handles
// the message. SendMessage returns only after that, so the structure can live on the stack. With
// no window or parent the default is returned unchanged.
CString CXTPReportControl::AskGroupCaption(CXTPReportGroupRow& row, const CString& caption) {
    XTP_NM_REPORTGROUPROWCAPTION nm;
    nm.pRow = &row;
    nm.strCaption = caption;
    CWnd* parent = GetParent();
    if (m_hWnd != nullptr && parent != nullptr) {
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        nm.hdr.code = XTP_NM_REPORT_GETGROUPROWCAPTION;
        parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm.hdr));
    }
    row.m_nIcon = nm.nIcon;
    return nm.strCaption;
}

void CXTPReportControl::SortRecords(std::vector<CXTPReportRecord*>& records) {
    CXTPReportColumn* sort = m_columns.GetSortColumn();
    if (sort == nullptr)
        return;
    const int index = sort->GetItemIndex();
    const bool increasing = m_columns.IsSortIncreasing();
    // The sort is stable, so records with equal values stay in the order in which they were added,
    // in both directions.
    std::stable_sort(records.begin(), records.end(), [&](CXTPReportRecord* a, CXTPReportRecord* b) {
        CXTPReportRecordItem* ia = a->GetItem(index);
        CXTPReportRecordItem* ib = b->GetItem(index);
        // Records without an item in this column come first whichever way the sort runs. Two such
        // records count as equal, which keeps the comparison consistent as the sort requires.
        if (ia == nullptr || ib == nullptr)
            return ia == nullptr && ib != nullptr;
        const int c = ia->Compare(sort, ib);
        // Descending order tests c > 0 instead of negating the ascending answer, because !(c < 0)
        // would be true for equal items and break the sort.
        return increasing ? c < 0 : c > 0;
    });
}

// Rebuilds all rows from the records, so row pointers obtained earlier are no longer valid.
// Sorting comes before grouping, and so the records of a group are already in sort order when they
// are added to it.
void CXTPReportControl::Populate() {
    m_rows.m_rows.clear();
    std::vector<CXTPReportRecord*> records;
    for (int i = 0; i < m_records.GetCount(); ++i)
        records.push_back(m_records.GetAt(i));
    SortRecords(records);
    // Only the first column of the group order is used.
    CXTPReportColumn* group = m_columns.GetGroupsOrder()->GetAt(0);
    if (group == nullptr) {
        for (CXTPReportRecord* record : records) {
            auto row = std::make_unique<CXTPReportRow>();
            row->m_pRecord = record;
            row->m_pControl = this;
            m_rows.m_rows.push_back(std::move(row));
        }
        ShowRows();
        return;
    }
    // One group per value of the grouping column: an item's group caption
    // string when it names one, else its caption. Groups follow the items'
    // order (Compare, ascending); the records keep their order within.
    struct Group {
        std::string value;
        std::vector<CXTPReportRecord*> records;
    };
    std::vector<Group> groups;
    for (CXTPReportRecord* record : records) {
        CXTPReportRecordItem* item = record->GetItem(group->GetItemIndex());
        std::string value;
        if (item != nullptr) {
            CString text;
            // A string resource named by the item replaces its caption as the group value, which
            // lets items with different captions share a group. If the string cannot be loaded,
            // the caption is used.
            const int id = item->GetGroupCaptionID(group);
            value = id != 0 && AfxLoadString(static_cast<UINT>(id), text) ? text.str()
                                                                          : item->GetCaption(group).str();
        }
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.value == value; });
        if (it == groups.end())
            groups.push_back({value, {record}});
        else
            it->records.push_back(record);
    }
    const int index = group->GetItemIndex();
    // The first record speaks for its group, and the order is ascending even when the records are
    // sorted descending. Sorted descending by size and grouped by type, group A still precedes B,
    // with the largest record first in each.
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        CXTPReportRecordItem* ia = a.records.front()->GetItem(index);
        CXTPReportRecordItem* ib = b.records.front()->GetItem(index);
        if (ia == nullptr || ib == nullptr)
            return ia == nullptr && ib != nullptr;
        return ia->Compare(group, ib) < 0;
    });
    for (const Group& g : groups) {
        auto heading = std::make_unique<CXTPReportGroupRow>();
        // Kept because heading is empty after the move; the row itself stays at the same address
        // inside m_rows.
        CXTPReportGroupRow* groupRow = heading.get();
        groupRow->m_strValue = g.value.c_str();
        m_rows.m_rows.push_back(std::move(heading));
        for (CXTPReportRecord* record : g.records) {
            auto row = std::make_unique<CXTPReportRow>();
            row->m_pRecord = record;
            row->m_pControl = this;
            // ShowRows looks at this pointer to decide whether the row goes under a heading.
            row->m_pParent = groupRow;
            m_rows.m_rows.push_back(std::move(row));
        }
        // Asked once the rows under the group are there: the parent may read them.
        groupRow->m_strCaption = AskGroupCaption(*groupRow, group->GetCaption() + ": " + g.value.c_str());
    }
    ShowRows();
}

// The header index is also the position in m_columns. The first click on a column sorts ascending,
// a second one descending, and a click on another column starts with ascending again. A column
// that is not sortable leaves everything as it was.
void CXTPReportControl::SortByColumn(int nColumn) {
    CXTPReportColumn* column = m_columns.GetAt(nColumn);
    if (column == nullptr || !column->IsSortable())
        return;
    // A second click on the sort column turns the order round.
    const BOOL increasing = m_columns.GetSortColumn() == column ? !m_columns.IsSortIncreasing() : TRUE;
    m_columns.SetSortColumn(column, increasing);
    if (auto* t = qobject_cast<QTreeWidget*>(GetWidget())) {
        t->header()->setSortIndicatorShown(true);
        t->header()->setSortIndicator(nColumn, increasing ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // The tree does not sort by itself, so the rows are rebuilt in the new order.
    Populate();
}

// Tells the parent which column was hit and where, in screen coordinates, so that it can open a
// menu there. Nothing is sent without a window and a parent.
void CXTPReportControl::OnHeaderRightClick(int nColumn, POINT ptScreen) {
    CWnd* parent = GetParent();
    if (m_hWnd == nullptr || parent == nullptr)
        return;
    XTP_NM_REPORTRECORDITEM nm;
    nm.pColumn = m_columns.GetAt(nColumn);
    nm.pt = ptScreen;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = XTP_NM_REPORT_HEADER_RCLICK;
    parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm.hdr));
}

void CXTPReportControl::OnItemChecked(QTreeWidgetItem* pItem, int nColumn) {
    // ShowRows stores an address in checkbox cells alone, so a change to another cell ends here.
    // ShowRows also blocks signals while it fills the cells, so its own changes do not arrive.
    const QVariant data = pItem ? pItem->data(nColumn, Qt::UserRole) : QVariant();
    if (!data.isValid())
        return;
    auto* item = reinterpret_cast<CXTPReportRecordItem*>(data.value<quintptr>());
    if (item != nullptr && item->GetHasCheckbox())
        item->SetChecked(pItem->checkState(nColumn) == Qt::Checked);
}

// A group row gives its caption for any column. For a record row the column's item index picks the
// item: column 0 with item index 3 shows the record's fourth item. A missing row, column or item
// gives an empty text.
CString CXTPReportControl::GetRowText(const CXTPReportRow* pRow, int nColumn) const {
    if (pRow == nullptr)
        return CString();
    if (pRow->IsGroupRow())
        return static_cast<const CXTPReportGroupRow*>(pRow)->GetCaption();
    CXTPReportColumn* column = m_columns.GetAt(nColumn);
    CXTPReportRecordItem* item =
        column && pRow->GetRecord() ? pRow->GetRecord()->GetItem(column->GetItemIndex()) : nullptr;
    return item ? item->GetCaption(column) : CString();
}

void CXTPReportControl::SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle) {
    (bVertical ? m_vertical : m_horizontal) = gridStyle;
    ApplyGridStyle();
}

void CXTPReportControl::ShadeGroupHeadings(BOOL bEnable) {
    m_bShadeGroups = bEnable;
    ShowRows();
}

// Header section i always shows m_columns entry i. SortByColumn, GetRowText and OnHeaderRightClick
// use the section number as that index, so the two orders must stay the same.
void CXTPReportControl::ShowColumns() {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    if (t == nullptr)
        return;
    QStringList captions;
    for (int i = 0; i < m_columns.GetCount(); ++i)
        captions << QString::fromStdString(m_columns.GetAt(i)->GetCaption().str());
    t->setColumnCount(static_cast<int>(captions.size()));
    t->setHeaderLabels(captions);
    for (int i = 0; i < m_columns.GetCount(); ++i) {
        const CXTPReportColumn* c = m_columns.GetAt(i);
        t->setColumnWidth(i, c->GetWidth());
        t->setColumnHidden(i, !c->IsVisible());
        // A stretched section shares the free space and does not keep the width set above; the
        // others keep it and can be dragged by the user.
        t->header()->setSectionResizeMode(i,
                                          c->IsAutoSize() ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

void CXTPReportControl::ApplyGridStyle() {
    QWidget* w = GetWidget();
    if (w == nullptr)
        return;
    // Null means no line, and the border rule is then left out of the style sheet altogether.
    const auto line = [](XTPReportGridStyle s) -> const char* {
        switch (s) {
        case xtpReportGridNoLines:
            return nullptr;
        case xtpReportGridSolid:
            return "solid";
        case xtpReportGridDashes:
            return "dashed";
        default:
            return "dotted";
        }
    };
    // A solid vertical style without horizontal lines gives "QTreeView::item { border-right: 1px
    // solid #d4d4d4; }". The selector also matches QTreeWidget, which derives from QTreeView.
    QString sheet = "QTreeView::item {";
    if (const char* v = line(m_vertical))
        sheet += QString(" border-right: 1px %1 #d4d4d4;").arg(v);
    if (const char* h = line(m_horizontal))
        sheet += QString(" border-bottom: 1px %1 #e4e4e4;").arg(h);
    w->setStyleSheet(sheet + " }");
}

// Builds the tree anew from m_rows and does nothing before the window exists. With signals
// blocked, OnWidgetSelection cannot run either, so the rows keep their selected flags while the
// old items are removed, and the new items take them over.
void CXTPReportControl::ShowRows() {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    if (t == nullptr)
        return;
    // Filling the cells is no ticking by the user.
    const QSignalBlocker quiet(t);
    t->clear();
    // The expand arrows are shown only when there are groups to open and close.
    const bool grouped = std::any_of(m_rows.m_rows.begin(), m_rows.m_rows.end(),
                                     [](const auto& r) { return r->IsGroupRow(); });
    t->setRootIsDecorated(grouped);
    // The latest group heading. Populate places the records of a group right after its row, so
    // this is the parent for the rows that follow.
    QTreeWidgetItem* heading = nullptr;
    // Counts headings as well, so it equals the index in m_rows. For a heading, two records, a
    // heading and a record, the last record gets 4, and GetAt(4) finds it again.
    int position = -1;
    for (const auto& row : m_rows.m_rows) {
        ++position;
        if (row->IsGroupRow()) {
            heading = new QTreeWidgetItem(t);
            heading->setText(0, QString::fromStdString(GetRowText(row.get(), 0).str()));
            heading->setFirstColumnSpanned(true);
            QFont bold = heading->font(0);
            bold.setBold(true);
            heading->setFont(0, bold);
            if (m_bShadeGroups)
                heading->setBackground(0, QColor(0xe8, 0xe8, 0xe8));
            const int icon = static_cast<const CXTPReportGroupRow*>(row.get())->GetIconIndex();
            // An index that is negative or past the end of the image list leaves the heading
            // without an icon.
            if (m_pImageList != nullptr && icon >= 0 && icon < m_pImageList->GetImageCount())
                heading->setIcon(0, m_pImageList->GetIcon(icon));
            continue;
        }
        auto* item = row->GetParentRow() && heading ? new QTreeWidgetItem(heading) : new QTreeWidgetItem(t);
        item->setData(0, kRowRole, position);
        item->setSelected(row->IsSelected());
        for (int c = 0; c < m_columns.GetCount(); ++c) {
            item->setText(c, QString::fromStdString(GetRowText(row.get(), c).str()));
            CXTPReportColumn* column = m_columns.GetAt(c);
            CXTPReportRecordItem* cell = column ? row->GetRecord()->GetItem(column->GetItemIndex()) : nullptr;
            if (cell != nullptr && cell->GetHasCheckbox()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(c, cell->IsChecked() ? Qt::Checked : Qt::Unchecked);
                // The address leads OnItemChecked from the ticked cell back to the record item,
                // and having one is what marks the cell as a checkbox. It lasts only as long as
                // the record does.
                item->setData(c, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(cell)));
            }
        }
    }
    // Groups the user had closed are open again after each rebuild.
    t->expandAll();
}
