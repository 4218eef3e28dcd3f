// The transport protocols table window: the list over the workspace
// settings' transports, its commands, the "Auto Update" box, sorting, the
// CSV file, the search and the online update.
#include "discovery/TransportTable.h"
#include "discovery/TransportWindow.h"

#include "tablekit/CTableTaskDlg.h"
#include "tablekit/DeviceDataService.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"
#include "widgetry/ImportExportMenu.h"
#include "widgetry/TableButtonRow.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>

namespace discovery {

using namespace transport;

namespace {

// Shows the store's transport records in a sortable, tickable table and carries out the commands
// on them. Fill reads the records into m_records and gives each row its record's index as item
// data; RecordOfRow goes back the same way, so rows can be reordered without touching the records.
// Commands that change data first ask CanEdit. Import and online update choose records, write them
// in one UpsertTransports call and then call Fill again. m_settingBoxes is raised while code sets
// tick boxes, so that OnAutoUpdateChanged reacts to the user alone.
constexpr const char* kOffline =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
// CanEdit asks for both privileges, and a refusal of either one blocks editing.
constexpr int kPrivilegeChange = 2;
constexpr int kPrivilegeChangeMore = 4;

// Puts the store's last error text on a second line under the given message, or returns the
// message alone when there is no such text. Call it before other store work can replace that
// error.
std::string StoreError(const char* what) {
    const std::string reason = QVLastError::Instance()->GetLastErrorText();
    return reason.empty() ? std::string(what) : std::string(what) + "\n" + reason;
}

} // namespace

// These macros supply the runtime class data that RUNTIME_CLASS hands over in
// RegisterTransportTable, which lets the three classes be created dynamically.
IMPLEMENT_DYNCREATE(CTransPortDoc, CDocument)
IMPLEMENT_DYNCREATE(CTransPortFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CTransPortView, CView)

CTransPortView* CTransPortFrame::GetTransPortView(bool refresh) {
    ActivateFrame(-1);
    // The cast gives null when the active view is missing or of another class. The refresh is then
    // skipped and the caller receives null, so it has to check.
    auto* view = dynamic_cast<CTransPortView*>(GetActiveView());
    if (view && refresh)
        view->OnInitialUpdate();
    return view;
}

BEGIN_MESSAGE_MAP(CTransPortView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_TRANSPORT_ADD, &CTransPortView::OnAdd)
ON_BN_CLICKED(IDC_TRANSPORT_EDIT, &CTransPortView::OnEdit)
ON_BN_CLICKED(IDC_TRANSPORT_DELETE, &CTransPortView::OnDelete)
ON_BN_CLICKED(IDC_TRANSPORT_SEARCH, &CTransPortView::OnSearch)
ON_BN_CLICKED(IDC_TRANSPORT_UPDATE, &CTransPortView::OnUpdateFromServer)
ON_NOTIFY(NM_DBLCLK, IDC_TRANSPORT_LIST, &CTransPortView::OnDblClk)
END_MESSAGE_MAP()

int CTransPortView::OnCreate(LPCREATESTRUCT lpcs) {
    // Returning -1 makes window creation fail, so the child controls are created only once the
    // base class has succeeded.
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The rectangles are placeholders; OnSize lays out the list and the buttons.
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 10, 10}, this,
                  IDC_TRANSPORT_LIST);
    m_update.Create("Update", child, RECT{0, 0, 80, 26}, this, IDC_TRANSPORT_UPDATE);
    m_add.Create("Add", child, RECT{0, 0, 80, 26}, this, IDC_TRANSPORT_ADD);
    m_edit.Create("Edit", child, RECT{0, 0, 80, 26}, this, IDC_TRANSPORT_EDIT);
    m_search.Create("Search", child, RECT{0, 0, 80, 26}, this, IDC_TRANSPORT_SEARCH);
    m_delete.Create("Delete", child, RECT{0, 0, 80, 26}, this, IDC_TRANSPORT_DELETE);
    return 0;
}

void CTransPortView::OnSize(UINT, int cx, int cy) {
    // A size message can arrive before OnCreate has made the list, and there is nothing to lay out
    // then.
    if (!m_list.GetSafeHwnd())
        return;
    widgetry::LayoutTableButtonRow(m_list, {&m_delete, &m_edit, &m_add, &m_search}, &m_update, cx, cy);
}

void CTransPortView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // This method runs again when GetTransPortView is asked to refresh. The column test keeps the
    // columns from being added twice and the signals from being connected twice, which would run
    // each handler twice per click.
    if (m_list.GetColumnCount() == 0) {
        m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, "Auto Update", LVCFMT_LEFT, 110);
        m_list.InsertColumn(1, "ID", LVCFMT_LEFT, 70);
        m_list.InsertColumn(2, "Protocol Name", LVCFMT_LEFT, 120);
        m_list.InsertColumn(3, "Port Number", LVCFMT_LEFT, 120);
        m_list.InsertColumn(4, "Transport Protocol", LVCFMT_LEFT, 140);
        m_list.InsertColumn(5, "Description", LVCFMT_LEFT, 200);
        if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget())) {
            QObject::connect(tree, &QTreeWidget::itemChanged, tree,
                             [this, tree](QTreeWidgetItem* item, int column) {
                                 // The signal fires for a change in any column, but the tick box
                                 // is in column 0, so changes to the other cells are dropped here.
                                 if (column == 0)
                                     OnAutoUpdateChanged(tree->indexOfTopLevelItem(item));
                             });
            tree->header()->setSectionsClickable(true);
            QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree,
                             [this](int column) { OnColumnClick(column); });
        }
    }
    // Fill brings the rows back in the store's order, so the sort state is reset with it and the
    // first click on any column sorts upwards.
    m_sortColumn = -1;
    std::fill(std::begin(m_ascending), std::end(m_ascending), true);
    Fill();
    // Asked without messages, since opening the table should not raise a box. Search stays enabled
    // because it changes nothing, and the handlers ask again with messages when they run.
    const BOOL editable = CanEdit(false) ? TRUE : FALSE;
    for (CButton* b : {&m_add, &m_edit, &m_delete, &m_update})
        b->EnableWindow(editable);
}

int CTransPortView::Message(const std::string& text, unsigned flags, bool boxTitle) {
    if (boxTitle)
        return MessageBox(text.c_str(), kBoxTitle, flags);
    return AfxMessageBox(text.c_str(), flags);
}

// True when the workspace is online and both privileges are granted. Offline is tested first, and
// the reason shown for a refused privilege is the text filled in by the check that failed.
bool CTransPortView::CanEdit(bool showMessages) {
    if (QVEnvironment::Instance()->IsOffline()) {
        if (showMessages)
            Message(kOffline, MB_OK | MB_ICONINFORMATION, true);
        return false;
    }
    GuiCenter* centre = GuiCenter::Instance();
    std::string why;
    if (centre && (!centre->CheckOperationPrivilege(kPrivilegeChange, why) ||
                   !centre->CheckOperationPrivilege(kPrivilegeChangeMore, why))) {
        if (showMessages)
            Message(why, MB_OK | MB_ICONINFORMATION, true);
        return false;
    }
    return true;
}

// Writes columns 2 to 5 only. The tick box, the ID cell and the item data are left to the caller.
void CTransPortView::SetRow(int row, const STransport& rec) {
    m_list.SetItemText(row, 2, rec.protocolName.c_str());
    m_list.SetItemText(row, 3, std::to_string(rec.port).c_str());
    m_list.SetItemText(row, 4, rec.transportProtocol.c_str());
    m_list.SetItemText(row, 5, rec.description.c_str());
}

// Discards the rows and the cached records and reads both again from the store. Pointers obtained
// from RecordOfRow are invalid afterwards.
void CTransPortView::Fill() {
    // The previous value is put back at the end instead of false, so a caller that has already
    // raised the flag stays protected.
    const bool setting = m_settingBoxes;
    m_settingBoxes = true;
    m_records.clear();
    m_list.DeleteAllItems();
    KOMPlus::Instance()->GetTransports(m_records);
    for (size_t i = 0; i < m_records.size(); ++i) {
        const int row = m_list.InsertItem(static_cast<int>(i), "");
        // The box is the reverse of the stored field: updateExclusion 0 shows a tick, any other
        // value shows none.
        m_list.SetCheck(row, m_records[i].updateExclusion == 0);
        m_list.SetItemText(row, 1, std::to_string(row + 1).c_str());
        SetRow(row, m_records[i]);
        m_list.SetItemData(row, i);
    }
    m_settingBoxes = setting;
}

// Finds the record through the item data, because after a sort the row number no longer equals the
// index. Gives null for a row or an index out of range. The pointer leads into m_records and lasts
// only until that vector is refilled or grows.
STransport* CTransPortView::RecordOfRow(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    const auto index = static_cast<size_t>(m_list.GetItemData(row));
    return index < m_records.size() ? &m_records[index] : nullptr;
}

void CTransPortView::OnAdd() {
    if (!CanEdit(true))
        return;
    CAddTransportDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    m_records.push_back(dlg.GetRecord());
    const bool setting = m_settingBoxes;
    m_settingBoxes = true;
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    m_list.SetCheck(row, FALSE);
    m_list.SetItemText(row, 1, std::to_string(row + 1).c_str());
    SetRow(row, m_records.back());
    // The record was just added at the end of m_records, so its index is the size minus one,
    // whatever order the rows are in.
    m_list.SetItemData(row, m_records.size() - 1);
    m_settingBoxes = setting;
}

void CTransPortView::OnEdit() {
    if (!CanEdit(true))
        return;
    if (m_list.GetSelectedCount() != 1) {
        Message(kSelectItem, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    STransport* rec = RecordOfRow(row);
    if (!rec)
        return;
    CAddTransportDlg dlg(this);
    dlg.SetRecord(*rec);
    if (dlg.DoModal() != IDOK)
        return;
    *rec = dlg.GetRecord();
    SetRow(row, *rec);
    // Clearing the tick here must not count as a click by the user, so the flag is raised around
    // it.
    const bool setting = m_settingBoxes;
    m_settingBoxes = true;
    m_list.SetCheck(row, FALSE);
    m_settingBoxes = setting;
}

void CTransPortView::OnDblClk(NMHDR*, LRESULT* result) {
    OnEdit();
    if (result)
        *result = 0;
}

void CTransPortView::OnDelete() {
    if (!CanEdit(true))
        return;
    if (m_list.GetSelectedCount() == 0) {
        Message(kSelectItem, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Message(kConfirmDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<int> rows;
    std::vector<STransport> gone;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (STransport* rec = RecordOfRow(row)) {
            rows.push_back(row);
            // The records are copied, since Fill empties m_records after the store call.
            gone.push_back(*rec);
        }
    // What the store kept is shown again rather than rows it still holds
    // being dropped from the window.
    if (!KOMPlus::Instance()->DeleteTransports(gone)) {
        Fill();
        Message(kDeleteFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Fill();
}

void CTransPortView::OnSearch() {
    // The search is given the currently selected row, or -1 when nothing is selected.
    CTransPortFind find(&m_list, m_list.GetNextItem(-1, LVNI_SELECTED));
    devicedata::CGeneralFindDlg dlg(&find, this);
    dlg.DoModal();
}

void CTransPortView::OnUpdateFromServer() {
    if (!CanEdit(true) || !devicedata::ConfirmServiceTransport(this))
        return;
    // The worker only fetches and reads the reply; the store is asked and
    // written here, once the dialog has ended, and never after a cancel.
    auto fetched = std::make_shared<ParsedTransports>();
    devicedata::CTableTaskDlg dlg(
        kUpdateTitle,
        [fetched](const std::atomic<bool>& stop) { *fetched = FetchTransportUpdates(stop, true); }, this);
    dlg.DoModal();
    if (dlg.WasCancelled())
        return;
    if (!fetched->ok) {
        Message(std::string(kCheckFailed) + "\n" + fetched->error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    KOMPlus& store = *KOMPlus::Instance();
    // SelectUpdates decides which fetched records to take, using this callback to look up what the
    // store knows for a port and protocol.
    const std::vector<STransport> taken =
        SelectUpdates(fetched->records, [&store](int port, const std::string& protocol, STransport& known) {
            return store.FindTransport(port, protocol, known);
        });
    if (taken.empty()) {
        Message(kCheckDone, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const bool stored = store.UpsertTransports(taken);
    // The reason is read before Fill, whose own store call could replace the last error.
    const std::string why = stored ? std::string() : StoreError(kUpdateNotStored);
    // The store takes all of the entries or none; the list shows what it holds.
    Fill();
    if (!stored) {
        Message(std::string(kCheckFailed) + "\n" + why, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    char text[64];
    // The text is cut to fit the buffer, 63 characters and the closing null, if the message is
    // longer.
    std::snprintf(text, sizeof text, kUpdated, static_cast<int>(taken.size()));
    Message(text, MB_OK | MB_ICONINFORMATION);
}

void CTransPortView::OnAutoUpdateChanged(int row) {
    if (m_settingBoxes)
        return;
    STransport* rec = RecordOfRow(row);
    if (!rec)
        return;
    const bool ticked = m_list.GetCheck(row) != FALSE;
    // The signal also fires for changes in column 0 that leave the box alone. When the box already
    // agrees with the record there is nothing to store.
    if (ticked == (rec->updateExclusion == 0))
        return;
    // Returns the box to its state before the click. The flag keeps this from being taken for
    // another click, and it can simply go back to false because the method has already returned if
    // it was raised.
    auto putBack = [&] {
        m_settingBoxes = true;
        m_list.SetCheck(row, ticked ? FALSE : TRUE);
        m_settingBoxes = false;
    };
    if (!CanEdit(true))
        return putBack();
    const int before = rec->updateExclusion;
    // The record is changed first because the store call takes it whole; a refusal restores both
    // the field and the box, so record, row and store agree again.
    rec->updateExclusion = ticked ? 0 : 1;
    if (!KOMPlus::Instance()->ModifyTransport(*rec)) {
        rec->updateExclusion = before;
        putBack();
    }
}

// Sorts the rows by the clicked column. Clicking the same column again reverses the direction, and
// moving to another column starts upwards.
void CTransPortView::OnColumnClick(int column) {
    if (column < 0 || column > 5)
        return;
    if (column == m_sortColumn)
        m_ascending[column] = !m_ascending[column];
    else
        m_ascending[column] = true;
    m_sortColumn = column;
    // A full copy of what a row holds. The item data has to travel with the cells, or RecordOfRow
    // would give the wrong record after the sort.
    struct Row {
        bool ticked;
        std::vector<std::string> cells;
        DWORD_PTR data;
    };
    std::vector<Row> rows;
    for (int r = 0; r < m_list.GetItemCount(); ++r) {
        Row row{m_list.GetCheck(r) != FALSE, {}, m_list.GetItemData(r)};
        for (int c = 0; c < 6; ++c)
            row.cells.push_back(m_list.GetItemText(r, c).str());
        rows.push_back(std::move(row));
    }
    const bool ascending = m_ascending[column];
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int order = CompareRows(column, a.ticked, a.cells[column], b.ticked, b.cells[column]);
        // Descending order swaps the test instead of reversing the result, so rows that compare
        // equal keep their current order in both directions.
        return ascending ? order < 0 : order > 0;
    });
    m_settingBoxes = true;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        m_list.SetCheck(r, rows[r].ticked);
        // Starts at 1 because column 0 holds the tick box, set just above. The ID text moves with
        // its row and is not renumbered.
        for (int c = 1; c < 6; ++c)
            m_list.SetItemText(r, c, rows[r].cells[c].c_str());
        m_list.SetItemData(r, rows[r].data);
    }
    m_settingBoxes = false;
}

void CTransPortView::OnContextMenu(CWnd* wnd, CPoint point) {
    if (wnd == nullptr || wnd->GetSafeHwnd() != m_list.GetSafeHwnd())
        return;
    switch (widgetry::ChooseImportExport(this, point)) {
    case widgetry::ImportExportChoice::Import:
        ImportTransports();
        break;
    case widgetry::ImportExportChoice::Export:
        ExportTransports();
        break;
    case widgetry::ImportExportChoice::None:
        break;
    }
}

void CTransPortView::ImportTransports() {
    if (!CanEdit(true))
        return;
    CFileDialog dlg(TRUE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().GetString();
    std::error_code ec;
    // With the error_code overload a bad path gives false and not an exception, and folders are
    // refused as well.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Message(kNoFile, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A local file: read at once and checked whole before anything is stored.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const ParsedTransports parsed = ParseImportFile(text.str());
    if (!parsed.ok) {
        Message(std::string(kImportFailed) + "\n" + parsed.error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    KOMPlus& store = *KOMPlus::Instance();
    // SelectImports picks the records to store, asking through the callback which application name
    // the store has for a port and protocol.
    const std::vector<STransport> taken =
        SelectImports(parsed.records, [&store](int port, const std::string& protocol, std::string& name) {
            return store.FindApplicationName(port, protocol, name);
        });
    // With nothing selected the store is not called, and the import still ends as done.
    if (!taken.empty() && !store.UpsertTransports(taken)) {
        Fill();
        Message(kImportFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Fill();
    Message(kImportDone, MB_OK | MB_ICONINFORMATION);
}

void CTransPortView::ExportTransports() {
    CFileDialog dlg(FALSE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<ExportRow> rows;
    auto cell = [this](int row, int column) { return m_list.GetItemText(row, column).str().substr(0, 254); };
    // Rows go out in the order on screen, so a sort carries over to the file. Column 0, the tick
    // box, is left out, and each cell is cut to 254 bytes.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        rows.push_back({cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4), cell(row, 5)});
    const std::string text = ExportText(rows);
    std::ofstream out(dlg.GetPathName().GetString(), std::ios::binary | std::ios::trunc);
    // Opening, writing and flushing are all tested, as a full disk may show up only at the flush.
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        Message(kExportFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    out.close();
    Message(kExportDone, MB_OK | MB_ICONINFORMATION);
}

// Passes the document, frame and view classes to the caller's function, so registration needs no
// access to the class definitions here.
void RegisterTransportTable(const SetTransportClasses& set) {
    set(RUNTIME_CLASS(CTransPortDoc), RUNTIME_CLASS(CTransPortFrame), RUNTIME_CLASS(CTransPortView));
}

} // namespace discovery
