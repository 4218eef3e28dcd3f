// The OUI table's document, frame and view.
#include "devicedata/CMacVendorView.h"

#include "CMacInfoFind.h"
#include "OuiTasks.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/OuiIds.h"
#include "tablekit/DeviceDataService.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "widgetry/ImportExportMenu.h"
#include "widgetry/TableButtonRow.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace devicedata {

using namespace devicedata::oui;

IMPLEMENT_DYNCREATE(CMacVendorDoc, CDocument)
IMPLEMENT_DYNCREATE(CMacVendorFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CMacVendorView, CView)

namespace {
// The text with its one placeholder filled.
std::string Filled(const char* text, const char* placeholder, const std::string& value) {
    // Replaces the first occurrence only, and exactly two characters of it, so the placeholder
    // must be two characters long, such as "%d". A text without it comes back unchanged.
    std::string out = text;
    if (const auto at = out.find(placeholder); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

constexpr const char* kOffline =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";

// Adds the reason from the last error, which is shared state, so call it right after the failed
// store call and before another one can replace the text.
std::string StoreError(const char* what) {
    const std::string reason = QVLastError::Instance()->GetLastErrorText();
    return reason.empty() ? std::string(what) : std::string(what) + "\n" + reason;
}
} // namespace

BEGIN_MESSAGE_MAP(CMacVendorView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(kAddId, &CMacVendorView::OnAdd)
ON_BN_CLICKED(kModifyId, &CMacVendorView::OnModify)
ON_BN_CLICKED(kDeleteId, &CMacVendorView::OnDelete)
ON_BN_CLICKED(kSearchId, &CMacVendorView::OnSearch)
ON_BN_CLICKED(kUpdateId, &CMacVendorView::OnOnlineUpdate)
ON_NOTIFY(NM_DBLCLK, kListId, &CMacVendorView::OnDblClk)
END_MESSAGE_MAP()

int CMacVendorView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const RECT none{0, 0, 10, 10};
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, none, this, kListId);
    m_update.Create("Update", child, RECT{0, 0, 80, 26}, this, kUpdateId);
    m_add.Create("Add", child, RECT{0, 0, 80, 26}, this, kAddId);
    m_modify.Create("Modify", child, RECT{0, 0, 80, 26}, this, kModifyId);
    m_search.Create("Search", child, RECT{0, 0, 80, 26}, this, kSearchId);
    m_delete.Create("Delete", child, RECT{0, 0, 80, 26}, this, kDeleteId);
    return 0;
}

void CMacVendorView::OnSize(UINT, int cx, int cy) {
    // A size message can arrive before OnCreate has made the list, and there is nothing to lay out
    // then.
    if (!m_list.GetSafeHwnd())
        return;
    widgetry::LayoutTableButtonRow(m_list, {&m_delete, &m_modify, &m_add, &m_search}, &m_update, cx, cy);
}

// Sets up the columns and signals before the first load. The signals are already connected when
// ReloadTable fills the list, which is why the filling code has to raise m_settingBoxes.
void CMacVendorView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "Auto Update", LVCFMT_LEFT, 110);
    m_list.InsertColumn(1, "ID", LVCFMT_LEFT, 70);
    m_list.InsertColumn(2, "MAC Prefix", LVCFMT_LEFT, 100);
    m_list.InsertColumn(3, "Vendor", LVCFMT_LEFT, 200);
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget())) {
        // itemChanged also fires when the program itself changes an item, not just on a click.
        // Column 0 holds the box, so changes to the other columns are dropped here.
        QObject::connect(tree, &QTreeWidget::itemChanged, tree,
                         [this, tree](QTreeWidgetItem* item, int column) {
                             if (column == 0)
                                 OnAutoUpdateChanged(tree->indexOfTopLevelItem(item));
                         });
        tree->header()->setSectionsClickable(true);
        QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree,
                         [this](int column) { OnColumnClick(column); });
    }
    ReloadTable();
    // Asked silently when the view opens; each editing command asks again with messages, since the
    // offline state or the rights may have changed by then. Search needs no rights and stays
    // enabled.
    if (!CheckEditAllowed(false))
        for (CButton* b : {&m_add, &m_modify, &m_delete, &m_update})
            b->EnableWindow(FALSE);
}

int CMacVendorView::Message(const std::string& text, unsigned flags, bool boxTitle) {
    if (boxTitle)
        return MessageBox(text.c_str(), kBoxTitle, flags);
    return AfxMessageBox(text.c_str(), flags);
}

// The common gate of the editing commands: offline mode is tested first, then the user's rights.
// With showMessages false it only answers, without a message box.
bool CMacVendorView::CheckEditAllowed(bool showMessages) {
    if (QVEnvironment::Instance()->IsOffline()) {
        if (showMessages)
            Message(kOffline, MB_OK | MB_ICONINFORMATION, true);
        return false;
    }
    if (!CanEditDeviceData()) {
        if (showMessages) {
            std::string why;
            GuiCenter* centre = GuiCenter::Instance();
            // These calls are made for the reason they write into why. The second level is asked
            // only when the first one passes, as the refusal must then come from the higher one.
            // If neither gives a text, or there is no centre, the general sentence below is used.
            if (!centre || centre->CheckOperationPrivilege(kLevelEditDeviceData, why))
                if (centre)
                    centre->CheckOperationPrivilege(kLevelEditDeviceDataMore, why);
            if (why.empty())
                why = "The operation requires higher privilege level than your current account has.";
            Message(why, MB_OK | MB_ICONINFORMATION, true);
        }
        return false;
    }
    return true;
}

// The box is ticked for manual 0, meaning the update service may change the entry. The number is
// for display only; the record's id goes into the item data, where RecordOfRow finds it whatever
// the sort order.
void CMacVendorView::AppendRow(const SMacVendor& rec, int number) {
    // The old value is restored at the end instead of plain false, so a caller that has already
    // raised the flag keeps it raised.
    const bool setting = m_settingBoxes;
    m_settingBoxes = true;
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    m_list.SetCheck(row, rec.manual == 0);
    m_list.SetItemText(row, 1, std::to_string(number).c_str());
    m_list.SetItemText(row, 2, rec.macPrefix.c_str());
    m_list.SetItemText(row, 3, rec.vendor.c_str());
    m_list.SetItemData(row, static_cast<DWORD_PTR>(rec.id));
    m_settingBoxes = setting;
}

// Sorts by reading the rows out of the list, ordering them and filling the list anew. m_records
// keeps its own order, which does no harm because rows find their records by id.
void CMacVendorView::OnColumnClick(int column) {
    if (column < 0 || column > 3)
        return;
    // A second click on the same column turns the order round; a click on another column starts
    // ascending.
    if (column == m_sortColumn)
        m_ascending[column] = !m_ascending[column];
    else
        m_ascending[column] = true;
    m_sortColumn = column;
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget())) {
        tree->header()->setSortIndicatorShown(true);
        tree->header()->setSortIndicator(column,
                                         m_ascending[column] ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // One list row held outside the control while sorting. Cell 0 stays empty because that column
    // is the box, kept in ticked, and data carries the record's id.
    struct Row {
        bool ticked;
        std::string cells[4];
        DWORD_PTR data;
    };
    std::vector<Row> rows;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        Row r{static_cast<bool>(m_list.GetCheck(i)), {}, m_list.GetItemData(i)};
        for (int c = 1; c < 4; ++c)
            r.cells[c] = m_list.GetItemText(i, c).GetString();
        rows.push_back(std::move(r));
    }
    const bool ascending = m_ascending[column];
    // Descending tests order > 0 instead of negating the ascending answer. Equal rows then compare
    // as false both ways, which std::stable_sort requires, and they keep their previous order
    // among themselves.
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const Row& a, const Row& b) {
        const int order = CompareOuiRows(column, a.ticked, a.cells[column], b.ticked, b.cells[column]);
        return ascending ? order < 0 : order > 0;
    });
    // Without the flag, each SetCheck below would reach OnAutoUpdateChanged as if the user had
    // clicked the box.
    m_settingBoxes = true;
    m_list.DeleteAllItems();
    for (const Row& r : rows) {
        const int i = m_list.InsertItem(m_list.GetItemCount(), "");
        m_list.SetCheck(i, r.ticked);
        for (int c = 1; c < 4; ++c)
            m_list.SetItemText(i, c, r.cells[c].c_str());
        m_list.SetItemData(i, r.data);
    }
    m_settingBoxes = false;
}

// Stores a click on the "Auto Update" box. The box has already changed when this runs, so a
// refusal or a failed store has to set it back to what the record says.
void CMacVendorView::OnAutoUpdateChanged(int row) {
    SMacVendor* rec = m_settingBoxes ? nullptr : RecordOfRow(row);
    if (!rec)
        return;
    const bool checked = m_list.GetCheck(row);
    if (checked == (rec->manual == 0))
        return; // the box already shows the record
    // Setting the box back raises the same signal again, so the flag is held up meanwhile.
    auto putBack = [&] {
        m_settingBoxes = true;
        m_list.SetCheck(row, rec->manual == 0);
        m_settingBoxes = false;
    };
    if (!CheckEditAllowed(true)) {
        putBack();
        return;
    }
    // The change is made on a copy and taken into m_records only after the store accepts it.
    // Ticking the box of an entry with manual 1 stores manual 0.
    SMacVendor changed = *rec;
    changed.manual = checked ? 0 : 1;
    if (!KOMPlus::Instance()->ModifyOui(changed)) {
        Message(StoreError(kModifyFailed), MB_OK | MB_ICONEXCLAMATION);
        putBack();
        return;
    }
    *rec = changed;
}

// Goes by the id in the item data, not by position, since sorting separates the row order from
// m_records. It returns null for a row out of range or an unknown id. The pointer leads into
// m_records and is void once records are added, erased or reloaded.
SMacVendor* CMacVendorView::RecordOfRow(int row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    const int id = static_cast<int>(m_list.GetItemData(row));
    auto it =
        std::find_if(m_records.begin(), m_records.end(), [id](const SMacVendor& r) { return r.id == id; });
    return it == m_records.end() ? nullptr : &*it;
}

// Fills m_records and the list from the store again. The rows come in the store's order and are
// numbered from 1, so an earlier sort by column is not applied. After a failed read the message is
// shown and the list holds whatever m_records then contains.
void CMacVendorView::ReloadTable() {
    m_records.clear();
    if (!KOMPlus::Instance()->GetAllOuis(m_records))
        Message(StoreError("The OUI Information cannot be read."), MB_OK | MB_ICONEXCLAMATION);
    m_settingBoxes = true;
    m_list.DeleteAllItems();
    m_settingBoxes = false;
    for (std::size_t i = 0; i < m_records.size(); ++i)
        AppendRow(m_records[i], static_cast<int>(i) + 1);
}

void CMacVendorView::OnAdd() {
    if (!CheckEditAllowed(true))
        return;
    CAddMacvendorDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    m_records.push_back(dlg.GetRecord());
    // The count is taken before the row is added, so with 10 rows the new one gets number 11. It
    // goes to the end whatever the sort order.
    AppendRow(dlg.GetRecord(), m_list.GetItemCount() + 1);
}

void CMacVendorView::OnDblClk(NMHDR*, LRESULT* result) {
    OnModify();
    if (result)
        *result = 0;
}

// Works on exactly one selected row; none or several bring the prompt to select. A double click
// comes here too.
void CMacVendorView::OnModify() {
    if (!CheckEditAllowed(true))
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    SMacVendor* rec = m_list.GetSelectedCount() == 1 ? RecordOfRow(row) : nullptr;
    if (!rec) {
        Message(kSelectItem, MB_OK);
        return;
    }
    // The dialog gets a copy already marked as manual, so a cancelled dialog leaves the record in
    // m_records as it was.
    SMacVendor copy = *rec;
    copy.manual = 1;
    CAddMacvendorDlg dlg(this);
    dlg.SetRecord(copy);
    if (dlg.DoModal() != IDOK)
        return;
    *rec = dlg.GetRecord();
    // A modified entry is now kept by hand, so its box is cleared. The dialog has stored that
    // already, and the flag stops OnAutoUpdateChanged from handling it as a click.
    m_settingBoxes = true;
    m_list.SetItemText(row, 3, rec->vendor.c_str());
    m_list.SetCheck(row, FALSE);
    m_settingBoxes = false;
}

void CMacVendorView::OnDelete() {
    if (!CheckEditAllowed(true))
        return;
    if (m_list.GetSelectedCount() == 0) {
        Message(kSelectItem, MB_OK);
        return;
    }
    if (Message(kAskDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The rows and copies of their records are collected first, so the store gets all of them in
    // one call and the list changes only if that call succeeds.
    std::vector<int> rows;
    std::vector<SMacVendor> doomed;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (const SMacVendor* rec = RecordOfRow(row)) {
            rows.push_back(row);
            doomed.push_back(*rec);
        }
    if (doomed.empty())
        return;
    if (!KOMPlus::Instance()->DeleteOuis(doomed.data(), static_cast<int>(doomed.size()))) {
        Message(StoreError(kDeleteFailed), MB_OK | MB_ICONEXCLAMATION);
        return; // nothing was deleted: the rows stay
    }
    // Goes from the last row to the first, because deleting a row moves up those below it. With
    // rows 2 and 5 chosen, deleting 2 first would turn 5 into 4. The id is read before its row is
    // gone.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int id = static_cast<int>(m_list.GetItemData(*it));
        m_list.DeleteItem(*it);
        m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                       [id](const SMacVendor& r) { return r.id == id; }),
                        m_records.end());
    }
}

void CMacVendorView::OnSearch() {
    // The search is given the first selected row, or -1 when nothing is selected.
    CMacInfoFind find(this, &m_list, m_list.GetNextItem(-1, LVNI_SELECTED));
    CGeneralFindDlg dlg(&find, this);
    dlg.DoModal();
}

// Fetches the service's list, picks the entries that matter and merges them in one call. A
// cancelled or failed fetch returns before the store is touched.
void CMacVendorView::OnOnlineUpdate() {
    // The transport question comes second, so a user who may not edit is not asked it.
    if (!CheckEditAllowed(true) || !ConfirmServiceTransport(this))
        return;
    const TaskResult fetched = RunOuiTask(
        kUpdateTitle, [](const std::atomic<bool>& stop) { return FetchOuiList(stop, true); }, this);
    if (fetched.cancelled)
        return;
    if (!fetched.ok) {
        Message(std::string(kCheckFailed) + "\n" + fetched.error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The lookup is passed in as a function, which keeps the choosing rules in OuiRules free of
    // the store.
    const std::vector<SMacVendor> updates =
        SelectServiceUpdates(fetched.parsed.records, [](const std::string& prefix, SMacVendor& known) {
            return KOMPlus::Instance()->FindOui(prefix, known);
        });
    if (!updates.empty() && !KOMPlus::Instance()->MergeOuis(updates)) {
        Message(std::string(kCheckFailed) + "\n" + StoreError(kStoreFailed), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The table is loaded again only when something was merged, so otherwise the current sort
    // order stays on screen.
    if (!updates.empty()) {
        ReloadTable();
        Message(Filled(kUpdated, "%d", std::to_string(updates.size())), MB_OK);
    } else {
        Message(kCheckDone, MB_OK);
    }
}

void CMacVendorView::OnContextMenu(CWnd*, CPoint point) {
    // The Add button's state stands in for the right to edit, as OnInitialUpdate set it from
    // CheckEditAllowed. ImportOuis still makes the full check itself.
    switch (widgetry::ChooseImportExport(this, point, m_add.IsWindowEnabled())) {
    case widgetry::ImportExportChoice::Import:
        ImportOuis();
        break;
    case widgetry::ImportExportChoice::Export:
        ExportOuis();
        break;
    case widgetry::ImportExportChoice::None:
        break;
    }
}

void CMacVendorView::ImportOuis() {
    if (!CheckEditAllowed(true))
        return;
    CFileDialog dlg(TRUE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string path = dlg.GetPathName().GetString();
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined gives false
    // and is reported like a missing file.
    if (!std::filesystem::exists(path, ec)) {
        Message(kNoFile, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The task ignores the stop flag, so the reading itself is not broken off; a cancel is seen in
    // the result afterwards, before anything is stored.
    const TaskResult read = RunOuiTask(
        kImportTitle, [path](const std::atomic<bool>&) { return ReadOuiFile(path); }, this);
    if (read.cancelled)
        return;
    if (!read.ok) {
        Message(std::string(kImportFailed) + "\n" + read.error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::vector<SMacVendor> imports =
        SelectImports(read.parsed.records, [](const std::string& prefix, std::string& vendor) {
            return KOMPlus::Instance()->FindVendorbyMac(prefix, vendor);
        });
    // A file with nothing new skips the merge but still ends with the message that the import is
    // done.
    if (!imports.empty() && !KOMPlus::Instance()->MergeOuis(imports)) {
        Message(std::string(kImportFailed) + "\n" + StoreError(kStoreFailed), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ReloadTable();
    Message(kImportDone, MB_OK);
}

// Needs no edit check, as it only reads. Rows are taken from the list, not from m_records, so the
// file has the order and numbers seen on screen.
void CMacVendorView::ExportOuis() {
    CFileDialog dlg(FALSE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<ExportRow> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        rows.push_back({m_list.GetItemText(row, 1).GetString(), m_list.GetItemText(row, 2).GetString(),
                        m_list.GetItemText(row, 3).GetString()});
    const std::string text = ExportText(rows);
    // Binary mode keeps the "\r\n" of ExportText as it is; text mode on Windows would write
    // "\r\r\n".
    std::ofstream out(dlg.GetPathName().GetString(), std::ios::binary | std::ios::trunc);
    // The flush pushes buffered data out before the result is judged, so a full disk, for example,
    // is reported here instead of being missed behind the success message.
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        Message(kExportFailed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    out.close();
    Message(kExportDone, MB_OK);
}

} // namespace devicedata
