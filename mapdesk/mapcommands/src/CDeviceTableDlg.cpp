// The window of a device's stored ARP, MAC, CDP or STP table, read from the
// workspace's configuration data folder when it opens.
#include "mapcommands/CDeviceTableDlg.h"

#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QTreeWidget>

#include <map>
#include <memory>
#include <utility>

namespace mapcommands {

// Shows one stored table of one device in a modeless window, and keeps the windows alive in a map
// keyed by table and device name. ShowDeviceTable settles the name, takes the table from the
// workspace or else parses the data folder's text, and moves the result into a new dialog. The
// dialog fills its list once, when it is initialised. Find looks a window up by the key exactly as
// given, so the spelling of the name matters there.
IMPLEMENT_DYNAMIC(CDeviceTableDlg, CDialog)

namespace {

using TableKey = std::pair<DeviceTable, std::string>;

// The map owns the dialogs: erasing or overwriting an entry destroys its window object. It is
// created on first use.
std::map<TableKey, std::unique_ptr<CDeviceTableDlg>>& OpenTables() {
    static std::map<TableKey, std::unique_ptr<CDeviceTableDlg>> tables;
    return tables;
}

} // namespace

CDeviceTableDlg::CDeviceTableDlg(StoredDeviceTable table, CWnd* pParent)
    : CDialog(IDD_DEVICE_TABLE, pParent), m_table(std::move(table)) {}

void CDeviceTableDlg::BuildLayout() {
    SetWindowText(m_table.Title().c_str());
    SetDialogSize(720, 420);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 712, 372}, this,
                  IDC_ENTRIES);
    m_count.Create("", WS_CHILD | WS_VISIBLE, RECT{8, 384, 480, 404}, this);
    m_close.Create("Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{632, 382, 712, 408}, this, IDOK);
    SetDefID(IDOK);
}

BOOL CDeviceTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int columns = static_cast<int>(m_table.columns.size());
    // The first column is wider than the rest, 140 against 110.
    for (int c = 0; c < columns; ++c)
        m_list.InsertColumn(c, m_table.columns[c].c_str(), LVCFMT_LEFT, c == 0 ? 140 : 110);
    for (size_t i = 0; i < m_table.rows.size(); ++i) {
        const std::vector<std::string>& row = m_table.rows[i];
        // A row without cells still takes a line, so list positions match the indexes of
        // m_table.rows.
        const int item = m_list.InsertItem(static_cast<int>(i), row.empty() ? "" : row[0].c_str());
        // Rows may be shorter or longer than the header. With 5 columns, a row of 3 cells fills
        // columns 0 to 2 and leaves 3 and 4 blank; cells beyond the last column are ignored.
        for (int c = 1; c < columns && c < static_cast<int>(row.size()); ++c)
            m_list.SetItemText(item, c, row[c].c_str());
    }
    std::string count = m_table.CountText();
    if (m_table.skipped > 0)
        count += "; " + std::to_string(m_table.skipped) + " line(s) of the file were not understood";
    m_count.SetWindowText(count.c_str());
    return TRUE;
}

// Reads the headings back from the control itself; the result is empty if the widget is not a
// tree.
std::vector<std::string> CDeviceTableDlg::ShownColumns() const {
    std::vector<std::string> out;
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget()))
        for (int c = 0; c < tree->columnCount(); ++c)
            out.push_back(tree->headerItem()->text(c).toStdString());
    return out;
}

std::vector<std::vector<std::string>> CDeviceTableDlg::ShownRows() const {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        std::vector<std::string> row;
        // The width comes from the table's columns, so a short row comes back with one entry for
        // each column.
        for (int c = 0; c < static_cast<int>(m_table.columns.size()); ++c)
            row.push_back(m_list.GetItemText(i, c).GetString());
        out.push_back(std::move(row));
    }
    return out;
}

CDeviceTableDlg* CDeviceTableDlg::Find(DeviceTable table, const std::string& device) {
    const auto it = OpenTables().find({table, device});
    // An entry can outlive its window, so the handle is tested as well; a closed one counts as not
    // found.
    return it != OpenTables().end() && it->second->GetSafeHwnd() ? it->second.get() : nullptr;
}

void ShowDeviceTable(const std::string& device, DeviceTable table) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    // Both are needed: the topology for the name and the kept tables, the folder for the fallback
    // file.
    if (!topo || !folder) {
        AfxMessageBox(kNoWorkspaceForTablesText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The workspace spells the name its own way; the files follow it.
    const TopoDevice known = topo->FindDevice(device);
    const std::string name = known.isValid() ? known.getName() : device;
    // Shared by both sources below. A window that cannot be created is dropped here and does not
    // reach the map.
    auto open = [&name, table](StoredDeviceTable shown) {
        auto dlg = std::make_unique<CDeviceTableDlg>(std::move(shown), AfxGetMainWnd());
        if (!dlg->Create(CDeviceTableDlg::IDD_DEVICE_TABLE, AfxGetMainWnd()))
            return;
        dlg->ShowWindow(SW_SHOW);
        // Storing under a key already in use destroys the dialog kept there, so a table and device
        // have at most one entry and a repeated request shows fresh data.
        OpenTables()[{table, name}] = std::move(dlg);
    };
    // The table the workspace keeps; a workspace that keeps none for the
    // device (written before it kept them) has the data folder's file.
    if (const DeviceLayer2Tables* kept = topo->GetLayer2Tables().Find(name); kept && kept->Has(table)) {
        open(KeptDeviceTable(table, name, *kept));
        return;
    }
    std::string text;
    // Cleared first, so a text found after a failed read comes from that read and not from an
    // earlier error.
    QVLastError::Instance()->Clear();
    if (!folder->ReadTable(name, table, text)) {
        // A table that is there but cannot be read (too large) says so.
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        // No error text means the table is simply not there, which gets the general message.
        AfxMessageBox(why.empty() ? StrFormat(kNoDeviceTableText, StoredTableName(table), name).c_str()
                                  : why.c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    open(ReadStoredDeviceTable(table, name, text));
}

} // namespace mapcommands
