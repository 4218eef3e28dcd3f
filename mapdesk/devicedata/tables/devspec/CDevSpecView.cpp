/*
 * Shows the stored device specs in a list and lets the user add, modify, delete, import and export
 * them. m_specs holds the records read from KOMPlus and the rows are drawn in the same order, so a
 * row number is also an index into m_specs, and each change has to keep the two in step. Adding
 * and importing read everything again through Reload, while modifying and deleting touch one row
 * and one record after the store has agreed. Import and export are reached by a right click, which
 * the list passes to the view.
 */
#include "devicedata/CDevSpecView.h"

#include "corelib/CsvRecords.h"
#include "devicedata/CAddDeviceSpecDlg.h"
#include "devicedata/DevSpecIds.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/DeviceSpecRows.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "widgetry/ImportExportMenu.h"
#include "win32/MessageBox.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace devicedata {

using namespace devspec;

IMPLEMENT_DYNCREATE(CDevSpecDoc, CDocument)
IMPLEMENT_DYNCREATE(CDevSpecFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CDevSpecView, CView)

BEGIN_MESSAGE_MAP(CDevSpecList, CListCtrl)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDevSpecView, CView)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_DEVSPEC_ADD, &CDevSpecView::OnAdd)
ON_BN_CLICKED(IDC_DEVSPEC_MODIFY, &CDevSpecView::OnModify)
ON_BN_CLICKED(IDC_DEVSPEC_DELETE, &CDevSpecView::OnDelete)
ON_NOTIFY(NM_DBLCLK, IDC_DEVSPEC_LIST, &CDevSpecView::OnListDblClk)
END_MESSAGE_MAP()

namespace {

struct Column {
    const char* title;
    int width;
};
// The first column is the running row number. The others take the texts of ListTexts in order,
// text i going to column i + 1, so a column added or moved here needs the same change there.
const Column kColumns[] = {{"ID", 20},
                           {"Vendor", 100},
                           {"Model", 100},
                           {"Device type", 100},
                           {"Retrieve CPU", 100},
                           {"Retrieve Memory", 300},
                           {"Retrieve configuration", 100},
                           {"Retrieve route table", 100},
                           {"Retrieve route count", 100},
                           {"Retrieve ARP table", 100},
                           {"Retrieve MAC table", 100},
                           {"Retrieve CDP table", 100},
                           {"Retrieve STP table", 100},
                           {"Stop paging", 100},
                           {"The command to exit", 100},
                           {"Enter the privilege mode", 100},
                           {"Invalid command", 100},
                           {"PwdInterval", 100}};

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;

bool Offline() {
    return QVEnvironment::Instance()->IsOffline();
}

std::string StoppedText(const ImportResult& result) {
    char buffer[1024];
    // The format must take the line number, the error text, the stored count and the total in this
    // order. A message longer than 1023 characters is cut.
    std::snprintf(buffer, sizeof buffer, kImportStopped, result.failedLine, result.error.c_str(),
                  result.stored, result.total);
    return buffer;
}

} // namespace

// ---- list -------------------------------------------------------------------------------

void CDevSpecList::OnContextMenu(CWnd*, CPoint point) {
    // The list only catches the click; the view owns the records and does the work.
    if (auto* view = dynamic_cast<CDevSpecView*>(GetParent()))
        view->OnListContextMenu(point);
}

// ---- view -------------------------------------------------------------------------------

int CDevSpecView::Message(const std::string& text, const char* title, UINT flags) {
    return ::MessageBox(GetSafeHwnd(), text.c_str(), title, flags);
}

void CDevSpecView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    InitList();
    LoadSpecs();
    FillList();
    // This has to follow InitList, which sets the buttons by the user's right alone and would
    // enable them again.
    if (Offline()) {
        m_add.EnableWindow(FALSE);
        m_modify.EnableWindow(FALSE);
        m_delete.EnableWindow(FALSE);
    }
}

void CDevSpecView::InitList() {
    if (m_list.GetSafeHwnd() == nullptr) {
        const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                      RECT{0, 0, 600, 300}, this, IDC_DEVSPEC_LIST);
        m_add.Create("Add", child, RECT{0, 0, kButtonWidth, kButtonHeight}, this, IDC_DEVSPEC_ADD);
        m_modify.Create("Modify", child, RECT{0, 0, kButtonWidth, kButtonHeight}, this, IDC_DEVSPEC_MODIFY);
        m_delete.Create("Delete", child, RECT{0, 0, kButtonWidth, kButtonHeight}, this, IDC_DEVSPEC_DELETE);
        CRect client;
        GetClientRect(&client);
        // Places the new controls at once, because OnSize ignores size messages that came before
        // the list existed.
        OnSize(0, client.Width(), client.Height());
    }
    const BOOL may = CanEditDeviceData() ? TRUE : FALSE;
    m_add.EnableWindow(may);
    m_modify.EnableWindow(may);
    m_delete.EnableWindow(may);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_list.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT, kColumns[i].width);
}

void CDevSpecView::OnSize(UINT, int cx, int cy) {
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    const int listHeight = std::max(0, cy - 35);
    m_list.MoveWindow(0, 0, cx, listHeight);
    const int top = listHeight + 8;
    // Add and Delete keep a quarter of the width from their edges and Modify sits in the middle.
    // At a width of 800 they start at 200, 520 and 360.
    m_add.MoveWindow(cx / 4, top, kButtonWidth, kButtonHeight);
    m_modify.MoveWindow((cx - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight);
    m_delete.MoveWindow(cx - cx / 4 - kButtonWidth, top, kButtonWidth, kButtonHeight);
}

void CDevSpecView::LoadSpecs() {
    m_specs.clear();
    if (!KOMPlus::Instance()->GetDeviceSpecs(m_specs, true)) {
        // Cleared again so that a read that failed halfway does not show part of the records as if
        // they were all.
        m_specs.clear();
        Message(kCannotLoad + QVLastError::Instance()->GetLastErrorText(), kProductTitle,
                MB_OK | MB_ICONERROR);
    }
}

void CDevSpecView::FillList() {
    m_rowCounter = 0;
    for (const SDeviceSpec& spec : m_specs)
        ShowSpec(spec, -1);
}

void CDevSpecView::ShowSpec(const SDeviceSpec& spec, int row) {
    // -1 appends a row with the next number. Any other value rewrites that row in place and leaves
    // its number alone.
    if (row == -1) {
        row = m_list.GetItemCount();
        ++m_rowCounter;
        m_list.InsertItem(row, std::to_string(m_rowCounter).c_str());
    }
    const std::vector<std::string> texts = ListTexts(spec);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i == 2 && texts[i].empty())
            continue; // a type the registry does not know keeps what the row showed
        m_list.SetItemText(row, static_cast<int>(i) + 1, texts[i].c_str());
    }
}

void CDevSpecView::Reload() {
    m_list.DeleteAllItems();
    LoadSpecs();
    FillList();
}

// Checks both the right and the connection, for OnDelete and ImportSpecs. OnAdd and OnModify check
// the right only, as the dialog they open refuses to store while offline.
bool CDevSpecView::MayChange() {
    if (!CanEditDeviceData()) {
        Message(kNoRight, kShortTitle, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (Offline()) {
        Message(kOffline, kShortTitle, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void CDevSpecView::OnAdd() {
    if (!CanEditDeviceData()) {
        Message(kNoRight, kShortTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CAddDeviceSpecDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    Reload();
    // Reload has rebuilt the rows and with them dropped the selection, so the last row is selected
    // and scrolled into view.
    const int count = m_list.GetItemCount();
    if (count > 0) {
        m_list.SetFocus();
        m_list.SetItemState(count - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(count - 1, FALSE);
    }
}

void CDevSpecView::OnModify() {
    if (!CanEditDeviceData()) {
        Message(kNoRight, kShortTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // GetNextItem gives -1 when nothing is selected. The upper bound protects the index into
    // m_specs.
    if (row < 0 || row >= static_cast<int>(m_specs.size())) {
        AfxMessageBox(kSelectItem);
        return;
    }
    CAddDeviceSpecDlg dlg(this);
    dlg.SetDeviceSpec(&m_specs[static_cast<size_t>(row)]);
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog hands back the spec it stored, so the record and its row can be updated without
    // loading the whole list again.
    m_specs[static_cast<size_t>(row)] = dlg.GetDeviceSpec();
    ShowSpec(m_specs[static_cast<size_t>(row)], row);
}

void CDevSpecView::OnListDblClk(NMHDR*, LRESULT* pResult) {
    // Without the right a double click does nothing, where the Modify handler itself would show a
    // message.
    if (CanEditDeviceData())
        OnModify();
    if (pResult)
        *pResult = 0;
}

void CDevSpecView::OnDelete() {
    if (!MayChange())
        return;
    if (m_list.GetSelectedCount() == 0) {
        AfxMessageBox(kSelectItem);
        return;
    }
    if (Message(kAskDelete, kProductTitle, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_specs.size()))
        return;
    // The row goes only when the store has let the record go.
    if (!KOMPlus::Instance()->DeleteDeviceSpec(m_specs[static_cast<size_t>(row)])) {
        Message(kDeleteFailed + QVLastError::Instance()->GetLastErrorText(), kProductTitle,
                MB_OK | MB_ICONERROR);
        return;
    }
    // Row and record go together. Dropping only one would shift the later rows against m_specs,
    // and the next change would reach the wrong spec.
    m_list.DeleteItem(row);
    m_specs.erase(m_specs.begin() + row);
}

void CDevSpecView::OnListContextMenu(CPoint point) {
    // ImportSpecs checks again through MayChange, which also covers being offline. ExportSpecs
    // changes nothing in the store and makes no such check.
    switch (widgetry::ChooseImportExport(this, point, CanEditDeviceData())) {
    case widgetry::ImportExportChoice::Import:
        ImportSpecs();
        break;
    case widgetry::ImportExportChoice::Export:
        ExportSpecs();
        break;
    case widgetry::ImportExportChoice::None:
        break;
    }
}

void CDevSpecView::ExportSpecs() {
    CFileDialog dlg(FALSE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().GetString();
    // Binary mode keeps the "\r\n" written below as it is; in text mode Windows would turn it into
    // "\r\r\n". An existing file is emptied first.
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        AfxMessageBox(kExportFailed);
        return;
    }
    // The records are exported from m_specs, not from the cell texts, and no header line is
    // written.
    for (const SDeviceSpec& spec : m_specs)
        out << csv::JoinCsvRecord(CsvCells(spec)) << "\r\n";
    // Closing flushes what is still buffered, so a full disk may show only now. That is why the
    // stream is tested again before success is reported.
    out.close();
    if (!out) {
        AfxMessageBox(kExportFailed);
        return;
    }
    AfxMessageBox(kExported);
}

void CDevSpecView::ImportSpecs() {
    if (!MayChange())
        return;
    CFileDialog dlg(TRUE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::filesystem::path path = std::filesystem::u8path(dlg.GetPathName().GetString());
    std::error_code ec;
    // With an error code exists does not throw, and a path that cannot be examined is treated as
    // missing.
    if (!std::filesystem::exists(path, ec)) {
        AfxMessageBox(kNoFile, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AfxMessageBox((std::string(kCannotRead) + path.string()).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    const std::vector<CsvSpec> incoming = ReadCsvSpecs(in);
    std::vector<SDeviceSpec> stored;
    // The store is read afresh instead of using m_specs, which may be older than what others have
    // saved since the view was loaded.
    if (!KOMPlus::Instance()->GetDeviceSpecs(stored, true)) {
        Message(kCannotLoad + QVLastError::Instance()->GetLastErrorText(), kProductTitle,
                MB_OK | MB_ICONERROR);
        return;
    }
    // The file decides what devices of these models will be told to run:
    // the engineer sees the commands first.
    const std::vector<CommandChange> changes = CommandChanges(incoming, stored);
    // The question appears only when there are command changes to show. Any answer but yes ends
    // the import before anything is stored.
    if (!changes.empty() &&
        Message(CommandQuestion(changes), kProductTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const ImportResult result = StoreCsvSpecs(*KOMPlus::Instance(), incoming, stored);
    // The list is reloaded before the result is looked at, since an import that stopped partway
    // may already have stored some specs.
    Reload();
    // A failed line of 0 means the import ran to its end.
    if (result.failedLine) {
        Message(StoppedText(result), kProductTitle, MB_OK | MB_ICONERROR);
        return;
    }
    AfxMessageBox(kImported);
}

} // namespace devicedata
