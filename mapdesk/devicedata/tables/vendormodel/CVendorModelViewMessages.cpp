// The vendor-and-model table's search, its location of a driver's
// definitions, its right-click menu and the messages its window accepts.
#include "devicedata/CVendorModelView.h"

#include "devicedata/CFindVendorModelDlg.h"
#include "devicedata/CVendorModelDlg.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/VendorModelIcons.h"
#include "devicedata/VendorModelIds.h"
#include "devicedata/VendorModelRules.h"

#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"

namespace devicedata::vendormodel {

namespace {
// The columns searched: "No." up to "Memory OID".
constexpr int kSearchedColumns = 9;
} // namespace

// Selects the next row that contains the keyword, counting from the selected row. Repeated calls
// step through the matches and wrap around at the end.
void CVendorModelView::FindText(const std::string& keyword) {
    const int rows = m_list.GetItemCount();
    if (rows == 0)
        return;
    const int selected = SelectedRow();
    // FindRow starts one row below this and tests this row last. With no selection the search
    // therefore begins at row 1 and reaches row 0 at the end.
    const int start = selected < 0 ? 0 : selected;
    const int hit = FindRow(rows, kSearchedColumns, start, keyword, [this](int r, int c) {
        return std::string(m_list.GetItemText(r, c).GetString());
    });
    if (hit < 0) {
        AfxMessageBox(kTextNotFound, MB_OK);
        return;
    }
    m_list.SetFocus();
    // The old selection is cleared first, as a list with multiple selection would otherwise keep
    // it beside the hit and the next search could start from the wrong row.
    for (int r = 0; r < rows; ++r)
        m_list.SetItemState(r, 0, LVIS_SELECTED);
    m_list.SetItemState(hit, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(hit, FALSE);
}

// The view owns the dialog object and keeps it for its whole life, while the window may be
// destroyed and made again. The view pointer and the keyword history are set before each Create,
// so a new window opens with the current history.
CFindVendorModelDlg* CVendorModelView::GetFindDialog() {
    if (!m_findDialog)
        m_findDialog = std::make_unique<CFindVendorModelDlg>();
    if (!IsWindow(m_findDialog->GetSafeHwnd())) {
        m_findDialog->SetSearchView(this);
        m_findDialog->SetHistory(m_findHistory);
        m_findDialog->Create(IDD_FIND_VENDOR_MODEL, this);
        m_findDialog->CenterWindow(this);
    }
    return m_findDialog.get();
}

void CVendorModelView::OnSearch() {
    if (CFindVendorModelDlg* dlg = GetFindDialog())
        dlg->ShowWindow(SW_SHOW);
}

void CVendorModelView::OnCloseButton() {
    // Posted, not sent: closing the frame destroys this view, and that must not happen while its
    // own button handler is still running.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

// Goes from the driver to the first definition that uses it, from there to its device type, and
// selects that type's tree item with the driver filter on.
void CVendorModelView::LocateByDriver(const std::string& driverId) {
    // No driver manager on this platform: a driver's device type is found
    // through the definitions that use it.
    HTREEITEM before = m_tree.GetSelectedItem();
    HTREEITEM root = m_tree.GetRootItem();
    bool matched = false;
    if (root) {
        // Moving to the root first makes the later selection of a type a real change, even if that
        // type was selected before.
        m_tree.SelectItem(root);
        auto user = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const SVendorModel& r) { return r.driverId == driverId; });
        for (HTREEITEM c = m_tree.GetChildItem(root); c && user != m_records.end();
             c = m_tree.GetNextSiblingItem(c)) {
            if (static_cast<int>(m_tree.GetItemData(c)) == user->deviceType) {
                // The filter is set before the item is selected, so that it already applies while
                // the selection is being handled. Without a match neither field is touched.
                m_driverFilter = driverId;
                m_driverFilterOn = true;
                m_tree.SelectItem(c);
                matched = true;
                break;
            }
        }
    }
    if (!matched) {
        // The search has moved the selection to the root, so the user's earlier place is restored
        // before the message.
        if (before)
            m_tree.SelectItem(before);
        AfxMessageBox(kNoDriverMatch, MB_OK);
    }
}

// Import is offered only to users who may edit; ImportCsv makes its own check as well.
void CVendorModelView::ShowImportExportMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    if (CanEditDeviceData())
        menu.AppendMenu(MF_STRING, ID_VM_MENU_IMPORT, "Import...");
    menu.AppendMenu(MF_STRING, ID_VM_MENU_EXPORT, "Export...");
    POINT at{};
    GetCursorPos(&at);
    // With TPM_RETURNCMD the call returns the chosen id instead of posting a command. A dismissed
    // menu returns 0, which matches neither branch. The position is in screen coordinates, as
    // GetCursorPos gives it.
    const UINT chosen =
        static_cast<UINT>(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, this));
    if (chosen == ID_VM_MENU_IMPORT)
        ImportCsv();
    else if (chosen == ID_VM_MENU_EXPORT)
        ExportCsv();
}

// ---- messages -----------------------------------------------------------------

LRESULT CVendorModelView::OnAddConfirmed(WPARAM wParam, LPARAM) {
    // The sender passes its dialog's address and must keep the dialog alive until the message has
    // been handled. The new record goes into m_records and the list, and the cached map pictures
    // are dropped so that they are looked up again.
    if (auto* dlg = reinterpret_cast<CVendorModelDlg*>(wParam)) {
        m_records.push_back(RecordFromDialog(*dlg));
        AddRecordRow(m_records.back());
        ForgetDeviceIcons();
    }
    return 0;
}

// Adds a row for a record that still belongs to the sender. Unlike OnAddConfirmed it leaves
// m_records alone.
LRESULT CVendorModelView::OnAddRowMessage(WPARAM wParam, LPARAM) {
    if (auto* rec = reinterpret_cast<const SVendorModel*>(wParam))
        AddRecordRow(*rec);
    return 0;
}

LRESULT CVendorModelView::OnLocateMessage(WPARAM wParam, LPARAM) {
    // Takes ownership of the string: the sender allocates it with new and must not delete it,
    // which lets the message be posted.
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(wParam));
    if (text)
        LocateByDriver(*text);
    return 0;
}

LRESULT CVendorModelView::OnReloadListMessage(WPARAM, LPARAM) {
    ReloadList();
    return 0;
}

LRESULT CVendorModelView::OnReloadTreeMessage(WPARAM, LPARAM) {
    ReloadRecords();
    ReloadTypeTree();
    return 0;
}

// To be called before the window goes. The worker uses this object through its captured pointer,
// so it is stopped and joined first; this can block for as long as the worker needs to notice the
// flag.
void CVendorModelView::PrepareClose() {
    StopWorker();
    CloseProgress();
    // Sent, not posted, so the search window has handled its close before this method returns.
    if (m_findDialog && IsWindow(m_findDialog->GetSafeHwnd()))
        m_findDialog->SendMessage(WM_CLOSE);
    if (m_openDialog && IsWindow(m_openDialog->GetSafeHwnd()))
        m_openDialog->EndDialog(IDCANCEL);
}

} // namespace devicedata::vendormodel
