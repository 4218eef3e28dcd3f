// The do-not-scan dialog: the subnet list over the settings store, its
// commands and the CSV file.
#include "discovery/CStoreProgressDlg.h"
#include "discovery/DiscoverSetting.h"
#include "discovery/DiscoveryTexts.h"
#include "discovery/DoNotScanDlg.h"
#include "discovery/DoNotScanList.h"

#include "corelib/CsvRecords.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "widgetry/ImportExportMenu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace discovery {

// Keeps the do-not-scan subnets in a list control in step with the store behind KOMPlus, and edits
// a ticked list of device types beside it. OnInitDialog fills both lists. Add, Modify, Delete and
// Import write subnets to the store as soon as they run, so Cancel does not take them back, while
// the device type ticks wait for OnOK. Each row carries its subnet text in column 1, and Modify
// and Delete use that text to address the store entry. Export writes the rows as the list shows
// them.
BEGIN_MESSAGE_MAP(CDonotScanDlg, CDialog)
ON_BN_CLICKED(IDC_DNS_ADD, &CDonotScanDlg::OnAdd)
ON_BN_CLICKED(IDC_DNS_MODIFY, &CDonotScanDlg::OnModify)
ON_BN_CLICKED(IDC_DNS_DELETE, &CDonotScanDlg::OnDelete)
ON_NOTIFY(NM_DBLCLK, IDC_DNS_LIST, &CDonotScanDlg::OnListDblClk)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDonotScanDlg::CDonotScanDlg(CWnd* parent) : CDialog(IDD_DONOTSCAN, parent) {}

// The controls are created with an empty rectangle because the Qt layouts give them their place
// and size. Both lists get stretch 1, so they share the spare height equally.
void CDonotScanDlg::BuildLayout() {
    SetWindowText(kDoNotScanCaption);
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    m_subnetGroup.Create("IP or Subnet", child, none, this);
    outer->addWidget(m_subnetGroup.GetWidget());
    m_list.Create(child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, none, this, IDC_DNS_LIST);
    outer->addWidget(m_list.GetWidget(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnAdd.Create("Add", child | WS_TABSTOP, none, this, IDC_DNS_ADD);
    m_btnModify.Create("Modify", child | WS_TABSTOP, none, this, IDC_DNS_MODIFY);
    m_btnDelete.Create("Delete", child | WS_TABSTOP, none, this, IDC_DNS_DELETE);
    buttons->addWidget(m_btnAdd.GetWidget());
    buttons->addWidget(m_btnModify.GetWidget());
    buttons->addWidget(m_btnDelete.GetWidget());
    outer->addLayout(buttons);
    m_typeGroup.Create("Device Type", child, none, this);
    outer->addWidget(m_typeGroup.GetWidget());
    m_types.Create(child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, none, this,
                   IDC_DNS_TYPES);
    outer->addWidget(m_types.GetWidget(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // The IDOK and IDCANCEL ids tie these buttons to the dialog's standard commands, which is why
    // they have no entry in the message map.
    m_btnOk.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("Cancel", child | WS_TABSTOP, none, this, IDCANCEL);
    bottom->addWidget(m_btnOk.GetWidget());
    bottom->addWidget(m_btnCancel.GetWidget());
    outer->addLayout(bottom);
    SetDialogSize(480, 420);
}

BOOL CDonotScanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "NO.", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Subnet", LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, "Description", LVCFMT_LEFT, 100);
    LoadList();
    LoadDeviceTypes();
    // A subnet chosen before the window existed was only remembered by SelectSubnet. It can be
    // selected now that LoadList has made the rows.
    if (!m_selectSubnet.empty())
        SelectSubnet(m_selectSubnet.c_str());
    return TRUE;
}

// Can be called before or after the dialog is open. Without a window the text is kept for
// OnInitDialog; with one, the first row whose subnet text is exactly equal is selected and
// scrolled into view. No match leaves the selection as it was.
void CDonotScanDlg::SelectSubnet(const char* text) {
    if (text == nullptr)
        return;
    m_selectSubnet = text;
    if (!GetSafeHwnd())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 1).str() == m_selectSubnet) {
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            m_list.EnsureVisible(row, FALSE);
            break;
        }
    }
}

// Returns the button pressed, which OnDelete compares with IDYES. A null caption falls back to the
// dialog's own.
int CDonotScanDlg::Message(const char* text, UINT type, const char* caption) {
    return MessageBox(text, caption ? caption : kDoNotScanCaption, type);
}

void CDonotScanDlg::LoadList() {
    m_list.DeleteAllItems();
    std::map<std::string, DoNotScanEntry> stored;
    KOMPlus::Instance()->GetDoNotScanMap(stored);
    for (const auto& [subnet, entry] : stored)
        AppendRow(entry);
}

void CDonotScanDlg::AppendRow(const DoNotScanEntry& entry) {
    const int row = m_list.GetItemCount();
    // The visible number is just the position plus one, so the first row shows 1. The entry's own
    // id goes into the item data instead.
    m_list.InsertItem(row, std::to_string(row + 1).c_str());
    m_list.SetItemData(row, static_cast<DWORD_PTR>(entry.id));
    m_list.SetItemText(row, 1, entry.subnet.c_str());
    m_list.SetItemText(row, 2, donotscan::RowDescription(entry.description).c_str());
}

// Shows one tick box per device type, with the type code in the item data so that OnOK can collect
// codes without going back to the names.
void CDonotScanDlg::LoadDeviceTypes() {
    m_types.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_types.InsertColumn(0, "", LVCFMT_LEFT, 250);
    if (auto* tree = qobject_cast<QTreeWidget*>(m_types.GetWidget()))
        tree->header()->hide();
    int row = 0;
    for (const donotscan::DeviceTypeRow& type :
         donotscan::DeviceTypeRows(CDiscoverSetting::GetNotScanType())) {
        m_types.InsertItem(row, type.name.c_str());
        m_types.SetItemData(row, static_cast<DWORD_PTR>(type.type));
        m_types.SetCheck(row, type.excluded);
        // The column is 250 wide, so the full name is also given as a tooltip. The lookup relies
        // on the row just inserted having the same index in the tree.
        if (auto* tree = qobject_cast<QTreeWidget*>(m_types.GetWidget()))
            tree->topLevelItem(row)->setToolTip(0, QString::fromStdString(type.name));
        ++row;
    }
}

// Saves the whole set of ticked types in place of the former one; with nothing ticked an empty set
// is saved. The dialog closes only when the save succeeds, so after a failure the ticks are still
// there to try again.
void CDonotScanDlg::OnOK() {
    std::vector<int> excluded;
    for (int row = 0; row < m_types.GetItemCount(); ++row)
        if (m_types.GetCheck(row))
            excluded.push_back(static_cast<int>(m_types.GetItemData(row)));
    if (!CDiscoverSetting::SetNotScanType(excluded)) {
        Message(kNoScanTypesNotSaved, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

void CDonotScanDlg::OnAdd() {
    CAddSubnetDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    DoNotScanEntry entry;
    entry.subnet = donotscan::MaskedSubnet(dlg.Address(), dlg.MaskLength());
    entry.description = dlg.Description().substr(0, donotscan::kMaxDescriptionLength);
    KOMPlus& store = *KOMPlus::Instance();
    if (store.FindDoNotScan(entry.subnet))
        return;
    if (!store.AddDoNotScan(entry)) {
        Message(kSubnetExists, MB_OK | MB_ICONWARNING);
        return;
    }
    // The new row goes to the end; it takes its place in text order at the next LoadList.
    AppendRow(entry);
}

void CDonotScanDlg::OnModify() {
    if (m_list.GetSelectedCount() != 1) {
        Message(kSelectItem, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    KOMPlus& store = *KOMPlus::Instance();
    DoNotScanEntry found;
    // The entry is read from the store and not from the row, because the row shows the description
    // without its line breaks and the edit dialog should start from the full text.
    if (!store.FindDoNotScan(m_list.GetItemText(row, 1).str(), found))
        return;
    CAddSubnetDlg dlg(this);
    dlg.SetEntry(found);
    if (dlg.DoModal() != IDOK)
        return;
    DoNotScanEntry replacement;
    replacement.id = found.id;
    replacement.subnet = donotscan::MaskedSubnet(dlg.Address(), dlg.MaskLength());
    replacement.description = dlg.Description().substr(0, donotscan::kMaxDescriptionLength);
    // The lookup runs only when the subnet has changed; otherwise the entry would find itself and
    // count as a duplicate.
    if (replacement.subnet != found.subnet && store.FindDoNotScan(replacement.subnet)) {
        Message(kSubnetExists, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!donotscan::ReplaceEntry(store, found, replacement)) {
        Message((std::string(kEntryNotChanged) + "\n" + QVLastError::Instance()->GetLastErrorText()).c_str(),
                MB_OK | MB_ICONWARNING);
        return;
    }
    // The row changes only after the store has accepted the replacement, so a refusal leaves the
    // old values on show.
    m_list.SetItemText(row, 1, replacement.subnet.c_str());
    m_list.SetItemText(row, 2, donotscan::RowDescription(replacement.description).c_str());
}

// Goes through OnModify and its checks, so a double click with no single row selected gives the
// same message as the button.
void CDonotScanDlg::OnListDblClk(NMHDR*, LRESULT* result) {
    OnModify();
    if (result)
        *result = 0;
}

void CDonotScanDlg::OnDelete() {
    if (m_list.GetSelectedCount() == 0) {
        Message(kSelectItem, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Message(kConfirmDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<int> rows;
    std::vector<std::string> subnets;
    // Row numbers and subnet texts are both gathered before anything is removed, since deleting
    // rows would shift the search and lose the texts. The numbers come out in ascending order.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
        subnets.push_back(m_list.GetItemText(row, 1).str());
    }
    // Rows are removed from the bottom up so that the numbers still to be handled stay valid. With
    // rows 2 and 5, removing 2 first would turn 5 into 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_list.DeleteItem(*it);
    KOMPlus::Instance()->DeleteDoNotScanSubnets(subnets);
    // Selects the row above the topmost deleted one: after deleting 3 and 5 that is row 2, and
    // after deleting 0 it is the new row 0. An emptied list gets no selection.
    const int next = std::max(0, rows.front() - 1);
    if (next < m_list.GetItemCount()) {
        m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(next, FALSE);
    }
}

void CDonotScanDlg::OnContextMenu(CWnd* wnd, CPoint point) {
    // The menu belongs to the subnet list only; a click over another control or the dialog itself
    // is ignored.
    if (wnd == nullptr || wnd->GetSafeHwnd() != m_list.GetSafeHwnd())
        return;
    switch (widgetry::ChooseImportExport(this, point)) {
    case widgetry::ImportExportChoice::Import:
        ImportList();
        break;
    case widgetry::ImportExportChoice::Export:
        ExportList();
        break;
    case widgetry::ImportExportChoice::None:
        break;
    }
}

void CDonotScanDlg::ImportList() {
    if (QVEnvironment::Instance()->IsOffline()) {
        Message(kOffline, MB_OK | MB_ICONINFORMATION, kProductTitle);
        return;
    }
    CFileDialog dlg(TRUE, ".csv", nullptr, OFN_HIDEREADONLY, kCsvFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().GetString();
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a missing path, a folder and
    // an unreadable path all end in the same message.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Message(kNoFile, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Read and stored on a worker under the progress window, as one write:
    // a cancelled import stores none of the file. Subnets the store holds
    // already are left out of the batch without a word.
    CStoreProgressDlg progress(this, kImportCaption, kImportSeconds, [path] {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<DoNotScanEntry> entries = donotscan::ParseImportText(text.str());
        if (!entries.empty())
            KOMPlus::Instance()->AddDoNotScanList(entries);
        return true;
    });
    const bool cancelled = progress.DoModal() != IDOK;
    // Reloaded after a cancel too, so the rows match the store however the import ended.
    LoadList();
    if (!cancelled)
        Message(kImportDone, MB_OK | MB_ICONINFORMATION);
}

void CDonotScanDlg::ExportList() {
    CFileDialog dlg(FALSE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kCsvFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<donotscan::ExportRow> rows;
    // Cells are cut to 254 bytes. They come from the list, so descriptions are exported without
    // line breaks.
    auto cell = [this](int row, int column) { return m_list.GetItemText(row, column).str().substr(0, 254); };
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        rows.push_back({cell(row, 0), cell(row, 1), cell(row, 2)});
    const std::string text = donotscan::ExportText(rows);
    std::ofstream out(dlg.GetPathName().GetString(), std::ios::binary | std::ios::trunc);
    // The flush is part of the check because buffered data may fail only when it reaches the disk,
    // and success must not be reported before that.
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        Message(kExportFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    out.close();
    Message(kExportDone, MB_OK | MB_ICONINFORMATION);
}

} // namespace discovery
