// The toolkit's report control over a tree widget: group rows are top-level
// items spanning the columns, record rows their children (or top-level items
// without grouping).
#include "xtp/ReportControl.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <map>

CXTPReportColumn::CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize, int nIconID,
                                   BOOL bSortable, BOOL bVisible)
    : m_nItemIndex(nItemIndex), m_strName(strName ? strName : ""), m_nWidth(nWidth), m_bAutoSize(bAutoSize),
      m_nIconID(nIconID), m_bSortable(bSortable), m_bVisible(bVisible) {}

void CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn) {
    if (pColumn && std::find(m_columns.begin(), m_columns.end(), pColumn) == m_columns.end())
        m_columns.push_back(pColumn);
}

CXTPReportColumn* CXTPReportColumnOrder::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_columns[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_columns[static_cast<size_t>(nIndex)].get() : nullptr;
}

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

IMPLEMENT_DYNAMIC(CXTPReportControl, CWnd)

CXTPReportControl::CXTPReportControl() = default;
CXTPReportControl::~CXTPReportControl() = default;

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
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setColumnCount(0);
    return t;
}

CXTPReportColumn* CXTPReportControl::AddColumn(CXTPReportColumn* pColumn) {
    m_columns.m_columns.emplace_back(pColumn);
    ShowColumns();
    return pColumn;
}

CXTPReportRecord* CXTPReportControl::AddRecord(CXTPReportRecord* pRecord) {
    return m_records.Add(pRecord);
}

void CXTPReportControl::ResetContent(BOOL bUpdateControl) {
    m_rows.m_rows.clear();
    m_records.RemoveAll();
    if (bUpdateControl)
        ShowRows();
}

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
    return nm.strCaption;
}

void CXTPReportControl::Populate() {
    m_rows.m_rows.clear();
    CXTPReportColumn* group = m_columns.GetGroupsOrder()->GetAt(0);
    if (group == nullptr) {
        for (int i = 0; i < m_records.GetCount(); ++i) {
            auto row = std::make_unique<CXTPReportRow>();
            row->m_pRecord = m_records.GetAt(i);
            m_rows.m_rows.push_back(std::move(row));
        }
        ShowRows();
        return;
    }
    // One group per value of the grouping column, in ascending order; the
    // records keep their order within their group.
    std::map<std::string, std::vector<CXTPReportRecord*>> groups;
    for (int i = 0; i < m_records.GetCount(); ++i) {
        CXTPReportRecord* record = m_records.GetAt(i);
        CXTPReportRecordItem* item = record->GetItem(group->GetItemIndex());
        groups[item ? item->GetCaption(group).str() : std::string()].push_back(record);
    }
    for (const auto& [value, records] : groups) {
        auto heading = std::make_unique<CXTPReportGroupRow>();
        CXTPReportGroupRow* groupRow = heading.get();
        groupRow->m_strValue = value.c_str();
        m_rows.m_rows.push_back(std::move(heading));
        groupRow->m_strCaption = AskGroupCaption(*groupRow, group->GetCaption() + ": " + value.c_str());
        for (CXTPReportRecord* record : records) {
            auto row = std::make_unique<CXTPReportRow>();
            row->m_pRecord = record;
            row->m_pParent = groupRow;
            m_rows.m_rows.push_back(std::move(row));
        }
    }
    ShowRows();
}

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
        t->header()->setSectionResizeMode(i,
                                          c->IsAutoSize() ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

void CXTPReportControl::ApplyGridStyle() {
    QWidget* w = GetWidget();
    if (w == nullptr)
        return;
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
    QString sheet = "QTreeView::item {";
    if (const char* v = line(m_vertical))
        sheet += QString(" border-right: 1px %1 #d4d4d4;").arg(v);
    if (const char* h = line(m_horizontal))
        sheet += QString(" border-bottom: 1px %1 #e4e4e4;").arg(h);
    w->setStyleSheet(sheet + " }");
}

void CXTPReportControl::ShowRows() {
    auto* t = qobject_cast<QTreeWidget*>(GetWidget());
    if (t == nullptr)
        return;
    t->clear();
    const bool grouped = std::any_of(m_rows.m_rows.begin(), m_rows.m_rows.end(),
                                     [](const auto& r) { return r->IsGroupRow(); });
    t->setRootIsDecorated(grouped);
    QTreeWidgetItem* heading = nullptr;
    for (const auto& row : m_rows.m_rows) {
        if (row->IsGroupRow()) {
            heading = new QTreeWidgetItem(t);
            heading->setText(0, QString::fromStdString(GetRowText(row.get(), 0).str()));
            heading->setFirstColumnSpanned(true);
            QFont bold = heading->font(0);
            bold.setBold(true);
            heading->setFont(0, bold);
            if (m_bShadeGroups)
                heading->setBackground(0, QColor(0xe8, 0xe8, 0xe8));
            continue;
        }
        auto* item = row->GetParentRow() && heading ? new QTreeWidgetItem(heading) : new QTreeWidgetItem(t);
        for (int c = 0; c < m_columns.GetCount(); ++c)
            item->setText(c, QString::fromStdString(GetRowText(row.get(), c).str()));
    }
    t->expandAll();
}
