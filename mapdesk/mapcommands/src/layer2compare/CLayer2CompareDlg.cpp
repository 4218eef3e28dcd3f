// The window of a device's table compare, and the command's road from the
// choice of sources to the window.
#include "mapcommands/layer2compare/CLayer2CompareDlg.h"

#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/layer2compare/CLayer2DataSetDlg.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QBrush>
#include <QFont>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <utility>

namespace mapcommands {

IMPLEMENT_DYNAMIC(CLayer2CompareDlg, CDialog)

namespace {

using CompareKey = std::pair<DeviceTable, std::string>;

// The map owns the modeless windows, which must outlive the command that opened them. Closing a
// window does not remove its entry, so Find also checks the window handle.
std::map<CompareKey, std::unique_ptr<CLayer2CompareDlg>>& OpenCompares() {
    static std::map<CompareKey, std::unique_ptr<CLayer2CompareDlg>> open;
    return open;
}

// Null when the list has no widget or one of another class; the callers check for this.
QTreeWidget* TreeOf(const CListCtrl& list) {
    return qobject_cast<QTreeWidget*>(list.GetWidget());
}

} // namespace

// The dialog keeps the finished comparison itself, since the window stays open after the caller's
// tables are gone.
CLayer2CompareDlg::CLayer2CompareDlg(Layer2Comparison comparison, CWnd* pParent)
    : CDialog(IDD_LAYER2_COMPARE, pParent), m_comparison(std::move(comparison)) {}

// Makes the controls empty; OnInitDialog fills them, so they must exist by then.
void CLayer2CompareDlg::BuildLayout() {
    SetWindowText(m_comparison.Title().c_str());
    SetDialogSize(720, 440);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_sources.Create("", child, RECT{8, 8, 712, 26}, this);
    m_list.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 30, 712, 392}, this, IDC_ENTRIES);
    m_count.Create("", child, RECT{8, 404, 560, 424}, this);
    m_close.Create("Close", child | BS_DEFPUSHBUTTON, RECT{632, 402, 712, 428}, this, IDOK);
    SetDefID(IDOK);
}

BOOL CLayer2CompareDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const Layer2Comparison& c = m_comparison;
    m_sources.SetWindowText(
        StrFormat("{0}: first {1}, second {2}", c.device, c.firstName, c.secondName).c_str());
    const int columns = static_cast<int>(c.columns.size());
    // Column 0 holds the short change word and is narrower than the data columns.
    for (int col = 0; col < columns; ++col)
        m_list.InsertColumn(col, c.columns[col].c_str(), LVCFMT_LEFT, col == 0 ? 90 : 150);
    QTreeWidget* tree = TreeOf(m_list);
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const Layer2CompareRow& row = c.rows[i];
        // Cell 0 goes in with the row itself and the rest by SetItemText. A row with fewer cells
        // than columns leaves the remainder blank.
        const int item =
            m_list.InsertItem(static_cast<int>(i), row.cells.empty() ? "" : row.cells[0].c_str());
        for (int col = 1; col < columns && col < static_cast<int>(row.cells.size()); ++col)
            m_list.SetItemText(item, col, row.cells[col].c_str());
        // The marks are set on the Qt item behind the row. Without a tree the text is still shown,
        // only unmarked.
        QTreeWidgetItem* shown = tree ? tree->topLevelItem(item) : nullptr;
        if (!shown)
            continue;
        // changed runs parallel to cells, so one column index serves both.
        for (int col = 0; col < columns && col < static_cast<int>(row.changed.size()); ++col) {
            if (!row.changed[col])
                continue;
            // Starting from the cell's present font keeps its family and size, and only the weight
            // changes.
            QFont bold = shown->font(col);
            bold.setBold(true);
            shown->setFont(col, bold);
            shown->setForeground(col, QBrush(Qt::red));
        }
    }
    m_count.SetWindowText(c.CountText().c_str());
    return TRUE;
}

// Reads the texts back from the list control, not from m_comparison, so the result is what the
// window really holds.
std::vector<std::vector<std::string>> CLayer2CompareDlg::ShownRows() const {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        std::vector<std::string> row;
        for (int col = 0; col < static_cast<int>(m_comparison.columns.size()); ++col)
            row.push_back(m_list.GetItemText(i, col).GetString());
        out.push_back(std::move(row));
    }
    return out;
}

// A cell counts as marked when its font is bold, so this depends on the bold set in OnInitDialog.
// Without a tree the result is empty.
std::vector<std::vector<bool>> CLayer2CompareDlg::ShownMarks() const {
    std::vector<std::vector<bool>> out;
    QTreeWidget* tree = TreeOf(m_list);
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        std::vector<bool> row;
        for (int col = 0; col < tree->columnCount(); ++col)
            row.push_back(tree->topLevelItem(i)->font(col).bold());
        out.push_back(std::move(row));
    }
    return out;
}

std::string CLayer2CompareDlg::ShownCount() const {
    CString text;
    m_count.GetWindowText(text);
    return text.GetString();
}

// The device must be spelled as the workspace spells it, since that name is the key. The map keeps
// ownership, so the pointer is good only until the same table and device are compared again.
CLayer2CompareDlg* CLayer2CompareDlg::Find(DeviceTable table, const std::string& device) {
    const auto it = OpenCompares().find({table, device});
    return it != OpenCompares().end() && it->second->GetSafeHwnd() ? it->second.get() : nullptr;
}

// Finds the sources, lets the user choose two, reads both and opens the window. Each step that
// fails ends the command, and no window opens.
void CompareDeviceLayer2Table(const std::string& device, int kind, CWnd* owner) {
    // A kind with no compare table ends the command without a message.
    const std::optional<DeviceTable> table = Layer2CompareTableOfKind(kind);
    if (!table)
        return;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo) {
        AfxMessageBox(kNoWorkspaceForCompareText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The workspace spells the name its own way; the files follow it.
    const TopoDevice known = topo->FindDevice(device);
    const std::string name = known.isValid() ? known.getName() : device;
    std::vector<Layer2DataSource> sources = ListLayer2DataSources(*topo, name, *table);
    // One source is not enough, because the choice dialog refuses the same source twice.
    if (sources.size() < 2) {
        AfxMessageBox(StrFormat(kTooFewSourcesText, Layer2CompareTableName(*table), name).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    CLayer2DataSetDlg choice(StrFormat("Compare {0} Table of {1}", Layer2CompareTableName(*table), name),
                             std::move(sources), owner);
    if (choice.DoModal() != IDOK)
        return;
    DeviceLayer2Tables first, second;
    std::string error;
    // The second source is read only if the first succeeded, so error belongs to the first read
    // that failed.
    if (!ReadLayer2DataSource(*topo, choice.First(), name, *table, first, error) ||
        !ReadLayer2DataSource(*topo, choice.Second(), name, *table, second, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    auto dlg = std::make_unique<CLayer2CompareDlg>(
        CompareLayer2Tables(*table, name, first, choice.First().name, second, choice.Second().name), owner);
    // On failure the unique_ptr deletes the new dialog, and a window already open for this table
    // and device stays.
    if (!dlg->Create(CLayer2CompareDlg::IDD_LAYER2_COMPARE, owner))
        return;
    dlg->ShowWindow(SW_SHOW);
    // Storing comes last, once the window exists. An earlier compare with the same key is
    // destroyed by this assignment, so there is at most one per table and device.
    OpenCompares()[{*table, name}] = std::move(dlg);
}

} // namespace mapcommands
