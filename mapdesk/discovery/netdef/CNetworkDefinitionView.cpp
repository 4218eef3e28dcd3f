// The network definition table's document, frame and view.
#include "discovery/NetDefIds.h"
#include "discovery/NetDefRules.h"
#include "discovery/NetDefWindow.h"

#include "corelib/QVDeviceFactory.h"

#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

namespace discovery::netdef {

// Shows the network definition rows in a list and runs the commands on them, from buttons, double
// click or context menu. m_rows and the list run in parallel: a list index is also an index into
// m_rows, and Fill and SetRow keep it so. Add, edit, delete and import write through m_store,
// after which the list is updated or read again. Dialogs run their own message loop, in which the
// window may be closed, so handlers test the saved window handle before they touch a member again.
IMPLEMENT_DYNCREATE(CNetworkDefinitionDoc, CDocument)
IMPLEMENT_DYNCREATE(CNetworkDefinitionFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CNetworkDefinitionView, CView)

namespace {

// A type without a register yields an empty name, which leaves its cell blank.
std::string TypeName(int type) {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    return reg ? reg->GetDisplayName() : std::string();
}

// Indexed by the menu choice ids, so the order must follow them. Slot 0 stays blank because
// TrackPopupMenu returns 0 when nothing is picked.
constexpr const char* kMenuTexts[] = {"",
                                      "Add...",
                                      "Edit...",
                                      "Delete",
                                      "Import...",
                                      "Export...",
                                      "Apply to Worksapce...",
                                      "Apply All to Workspace..."};

} // namespace

// ---- Frame -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNetworkDefinitionFrame, CMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CNetworkDefinitionView* CNetworkDefinitionFrame::GetDefinitionView() {
    // Asking for the view also brings its frame to the front. The result is null when the active
    // view is of another class.
    ActivateFrame(-1);
    return dynamic_cast<CNetworkDefinitionView*>(GetActiveView());
}

// The open dialog has to be told to close first: its modal loop runs inside a method of the view
// that the base handler is about to destroy.
void CNetworkDefinitionFrame::OnClose() {
    if (auto* view = dynamic_cast<CNetworkDefinitionView*>(GetActiveView()))
        view->CloseOpenDialog();
    CMDIChildWnd::OnClose();
}

// ---- View --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNetworkDefinitionView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(kAddId, &CNetworkDefinitionView::OnAdd)
ON_BN_CLICKED(kEditId, &CNetworkDefinitionView::OnEdit)
ON_BN_CLICKED(kDeleteId, &CNetworkDefinitionView::OnDelete)
ON_BN_CLICKED(kImportId, &CNetworkDefinitionView::OnImport)
ON_BN_CLICKED(kExportId, &CNetworkDefinitionView::OnExport)
ON_BN_CLICKED(kApplyId, &CNetworkDefinitionView::OnApply)
ON_NOTIFY(NM_DBLCLK, kListId, &CNetworkDefinitionView::OnDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, kListId, &CNetworkDefinitionView::OnItemChanged)
ON_WM_DESTROY()
ON_MESSAGE(kMsgCheckProgress, &CNetworkDefinitionView::OnCheckProgress)
ON_MESSAGE(kMsgCheckDone, &CNetworkDefinitionView::OnCheckDone)
END_MESSAGE_MAP()

int CNetworkDefinitionView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Only the size matters here; OnSize gives the buttons their places.
    const RECT button{0, 0, 80, 26};
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 10, 10}, this, kListId);
    m_add.Create("Add...", child, button, this, kAddId);
    m_edit.Create("Edit...", child, button, this, kEditId);
    m_delete.Create("Delete", child, button, this, kDeleteId);
    m_import.Create("Import...", child, button, this, kImportId);
    m_export.Create("Export...", child, button, this, kExportId);
    m_apply.Create("Apply to Workspace", child, RECT{0, 0, 140, 26}, this, kApplyId);
    // Created without WS_VISIBLE, unlike the others, so it starts hidden.
    m_close.Create("Close", WS_CHILD | WS_TABSTOP, button, this, kCloseId);
    return 0;
}

void CNetworkDefinitionView::OnSize(UINT, int cx, int cy) {
    // A size message can arrive before OnCreate has made the controls.
    if (!m_list.GetSafeHwnd())
        return;
    // The lower 35 pixels hold the buttons: 5 above, 26 for the button and 4 below. At a height of
    // 400 the list gets 365 and the buttons start at 370. A very low window gives the list height
    // 0, not a negative one.
    const int listHeight = std::max(0, cy - 35);
    m_list.MoveWindow(0, 0, cx, listHeight);
    const int w = 80, h = 26, top = listHeight + 5;
    int x = 10;
    for (CButton* b : {&m_add, &m_edit, &m_delete}) {
        b->MoveWindow(x, top, w, h);
        x += w + 8;
    }
    // Centres the second group, which is 316 wide, but never lets it run into the first, which
    // leaves x at 274. A width of 1000 gives 500 - 158 = 342; a width of 800 gives 242, so 274 is
    // used.
    x = std::max(x, cx / 2 - (2 * w + 140 + 16) / 2);
    m_import.MoveWindow(x, top, w, h);
    m_export.MoveWindow(x + w + 8, top, w, h);
    m_apply.MoveWindow(x + 2 * (w + 8), top, 140, h);
    m_close.MoveWindow(cx - w - 10, top, w, h);
}

void CNetworkDefinitionView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "No.", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Hostname", LVCFMT_LEFT, 200);
    m_list.InsertColumn(2, "IP Address", LVCFMT_LEFT, 400);
    m_list.InsertColumn(3, "Device Type", LVCFMT_LEFT, 200);
    m_list.InsertColumn(4, "Driver", LVCFMT_LEFT, 200);
    m_close.ShowWindow(SW_HIDE);
    // Must come before Fill, because SetRow looks up the driver labels in this list.
    m_drivers = WorkspaceDrivers();
    Fill();
}

BOOL CNetworkDefinitionView::PreTranslateMessage(MSG* msg) {
    // Only a key of the view's own controls: the dialogs it opens (the
    // progress dialog's Esc stops the check) take theirs themselves.
    CWnd* inner = CWnd::FromHandle(msg->hwnd);
    while (inner && inner != this && !dynamic_cast<CDialog*>(inner))
        inner = inner->GetParent();
    // Esc takes the focus from the control back to the view and goes no further.
    if (inner == this && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        SetFocus();
        return TRUE;
    }
    return CView::PreTranslateMessage(msg);
}

int CNetworkDefinitionView::Message(const std::string& text, unsigned flags) {
    return AfxMessageBox(text.c_str(), flags);
}

// Writes a list line, or appends one when the index lies past the end. With three lines, index 3
// creates a fourth, numbered "4". Callers update m_rows themselves.
void CNetworkDefinitionView::SetRow(int index, const NDTableRow& row) {
    if (index >= m_list.GetItemCount())
        index = m_list.InsertItem(m_list.GetItemCount(), "");
    m_list.SetItemText(index, 0, std::to_string(index + 1).c_str());
    m_list.SetItemText(index, 1, row.hostnameExpression.c_str());
    m_list.SetItemText(index, 2, row.ipRanges.c_str());
    m_list.SetItemText(index, 3, TypeName(row.deviceType).c_str());
    m_list.SetItemText(index, 4, DriverLabel(row.driverId, m_drivers).c_str());
    m_list.SetItemData(index, static_cast<DWORD_PTR>(row.id));
}

// Reads the table anew and rebuilds every line, which also clears the selection. Indexes taken
// before this call no longer count.
void CNetworkDefinitionView::Fill() {
    m_rows.clear();
    KOMPlus::Instance()->GetNDTableRows(m_rows);
    // Drawing stays off while the lines are replaced and must be turned on again below, or the
    // list would not repaint.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        SetRow(static_cast<int>(i), m_rows[i]);
    m_list.SetRedraw(TRUE);
}

// Gives the indexes in ascending order. The bound test lets callers use them on m_rows without a
// check of their own.
std::vector<int> CNetworkDefinitionView::SelectedRows() const {
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (row < static_cast<int>(m_rows.size()))
            rows.push_back(row);
    return rows;
}

void CNetworkDefinitionView::SelectOnly(int index) {
    // SelectedRows returns its own vector, so clearing states here does not disturb the loop.
    for (int row : SelectedRows())
        m_list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(index, FALSE);
    m_list.SetFocus();
}

namespace {
// Closes the window after every window it owns, innermost first: at each
// level the first owned window found is closed, until none is left. (A
// modal dialog that was told to close stays visible until its loop returns,
// so each is told once.)
void CloseWithOwned(QWidget* window) {
    std::set<QWidget*> told;
    while (true) {
        // The window list is fetched anew on each pass, since closing one window can delete others
        // and leave old pointers dangling.
        QWidget* owned = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && top->parentWidget() == window && !told.count(top)) {
                owned = top;
                break;
            }
        if (!owned)
            break;
        // Recorded before the call, so a dialog that is still visible afterwards is not picked
        // again and the loop comes to an end.
        told.insert(owned);
        CloseWithOwned(owned);
    }
    // A window with its own CWnd gets WM_CLOSE, so its message handlers run. The comparison rules
    // out a CWnd that belongs to a different widget.
    if (CWnd* wnd = CWnd::FromWidget(window); wnd && wnd->GetWidget() == window)
        wnd->SendMessage(WM_CLOSE);
    else
        window->close();
}
} // namespace

// m_openDialog points to a local object of OnAdd or OnEdit, so it may be used only while that
// method waits in DoModal. Clearing it makes a second call do nothing.
void CNetworkDefinitionView::CloseOpenDialog() {
    if (m_openDialog && ::IsWindow(m_openDialog->GetSafeHwnd()) && m_openDialog->GetWidget())
        CloseWithOwned(m_openDialog->GetWidget());
    m_openDialog = nullptr;
}

void CNetworkDefinitionView::OnAdd() {
    if (!KOMPlus::Instance()->IsAttached())
        return;
    NDTableRow row;
    CNetworkDefinitionDlg dlg(this, row, CNetworkDefinitionDlg::kAdd, m_store);
    m_openDialog = &dlg;
    // The handle is kept in a local because members can't be read once the view is gone.
    const HWND self = GetSafeHwnd();
    const INT_PTR answer = dlg.DoModal();
    if (!::IsWindow(self))
        return; // the window closed meanwhile and took the view with it
    m_openDialog = nullptr;
    if (answer != IDOK)
        return;
    // The dialog has stored the row and written it back here. Adding it to m_rows and the list
    // together saves a full reload and keeps the two in step.
    m_rows.push_back(row);
    SetRow(static_cast<int>(m_rows.size()) - 1, row);
    SelectOnly(static_cast<int>(m_rows.size()) - 1);
}

void CNetworkDefinitionView::OnEdit() {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        Message(kSelectOne, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // With several rows selected, the topmost is edited.
    const int index = selected.front();
    // The dialog holds a reference into m_rows, so the vector must not grow or be refilled while
    // it is open.
    CNetworkDefinitionDlg dlg(this, m_rows[index], CNetworkDefinitionDlg::kEdit, m_store);
    m_openDialog = &dlg;
    const HWND self = GetSafeHwnd();
    const INT_PTR answer = dlg.DoModal();
    if (!::IsWindow(self))
        return; // the window closed meanwhile and took the view with it
    m_openDialog = nullptr;
    if (answer != IDOK)
        return;
    SetRow(index, m_rows[index]);
    SelectOnly(index);
}

void CNetworkDefinitionView::OnDblClk(NMHDR*, LRESULT* result) {
    // A double click on empty space leaves nothing selected and so does not bring up the message
    // of OnEdit.
    if (m_list.GetSelectedCount() == 1)
        OnEdit();
    if (result)
        *result = 0;
}

// The progress dialog is a child of the view's window, so the view keeps its
// own window enabled during a check and holds its controls instead: the
// dialog's Exit stays pressable.
void CNetworkDefinitionView::EnableControls(bool enable) {
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_list, &m_add, &m_delete, &m_import, &m_export, &m_apply, &m_close})
        control->EnableWindow(enable);
    // Edit also depends on the selection and is set apart from the others. It stays enabled with
    // nothing selected, in which case OnEdit asks for a row.
    m_edit.EnableWindow(enable && m_list.GetSelectedCount() < 2);
}

// The list stands for all the controls, as EnableControls switches them together.
bool CNetworkDefinitionView::ControlsEnabled() const {
    return m_list.IsWindowEnabled() != FALSE;
}

void CNetworkDefinitionView::OnItemChanged(NMHDR*, LRESULT* result) {
    // Selection changes can arrive while the controls are held, so the list's own state is checked
    // to keep Edit disabled then.
    m_edit.EnableWindow(m_list.IsWindowEnabled() && m_list.GetSelectedCount() < 2);
    if (result)
        *result = 0;
}

void CNetworkDefinitionView::OnDelete() {
    if (!KOMPlus::Instance()->IsAttached()) {
        Message(kUnknownError, MB_OK | MB_ICONERROR);
        return;
    }
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        Message(kSelectAtLeastOne, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Message(kAskDelete, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Copies are handed over, since Fill replaces m_rows afterwards.
    std::vector<NDTableRow> doomed;
    for (int row : selected)
        doomed.push_back(m_rows[row]);
    const NDTableStore::RemoveResult result = m_store.RemoveNDRows(doomed);
    // After a refusal by the server the list stays as it is, with its selection. Otherwise it is
    // read again before the errors are shown, even if there are some.
    if (!result.serverRefused)
        Fill();
    if (!result.errors.empty()) {
        std::string text;
        for (const std::string& e : result.errors)
            text += e + "\n";
        Message(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CNetworkDefinitionView::OnImport() {
    CFileDialog dlg(TRUE, "csv", nullptr, OFN_HIDEREADONLY, kFileFilter, this);
    const HWND self = GetSafeHwnd();
    // The order matters: the handle is tested after the dialog has returned, before the view is
    // used again.
    if (dlg.DoModal() != IDOK || !::IsWindow(self))
        return;
    CWaitCursor wait;
    std::ifstream in(dlg.GetPathName().GetString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<NDTableRow> rows;
    std::string error;
    // Covers a file that can't be opened as well as text that is not a valid table; only the
    // latter may bring a reason to append.
    if (!in || !ReadNDTableCsv(text.str(), rows, error)) {
        std::string text = kEmptyFile;
        if (!error.empty())
            text.append("\n").append(error);
        Message(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (rows.empty()) {
        Message(kEmptyFile, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Checked after the file has been read, just before the first save needs the connection.
    if (!KOMPlus::Instance()->IsAttached()) {
        Message(kUnknownError, MB_OK | MB_ICONERROR);
        return;
    }
    std::string failures;
    // Every row is saved as a new one and on its own: a failure is noted and the loop goes on, so
    // rows already stored remain. With three rows and the second refused, the first and third are
    // in the table.
    for (NDTableRow& row : rows)
        if (!m_store.SaveNDRow(row, true, error))
            failures += error + "\n";
    // The list is read once after all saves and shows what was stored before the failures are
    // reported.
    Fill();
    if (!failures.empty())
        Message(failures, MB_OK | MB_ICONEXCLAMATION);
}

void CNetworkDefinitionView::OnExport() {
    if (m_list.GetItemCount() == 0)
        return;
    CFileDialog dlg(FALSE, "csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, this);
    const HWND self = GetSafeHwnd();
    if (dlg.DoModal() != IDOK || !::IsWindow(self))
        return;
    const std::string path = dlg.GetPathName().GetString();
    // Written from m_rows, so the whole table is exported whatever is selected.
    const std::string text = WriteNDTableCsv(m_rows);
    // Writing beside the target means that a write failing halfway leaves an earlier export as it
    // was.
    const std::string temp = path + ".part";
    bool ok = false;
    {
        // The block closes the stream before the rename. The flush is part of the test so that
        // buffered data that can't be written counts as a failure.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = out && out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush();
    }
    // The rename runs only after a complete write; on any failure the partial file is removed.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    Message(ok ? kExported : kExportFailed, MB_OK | (ok ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

// The choices follow the selection: Edit needs exactly one row, and applying the whole table is
// offered only when none is selected. Three selected rows give Delete and Apply.
std::vector<int> CNetworkDefinitionView::MenuChoices() const {
    switch (m_list.GetSelectedCount()) {
    case 0:
        return {kMenuAdd, kMenuApplyAll};
    case 1:
        return {kMenuEdit, kMenuDelete, kMenuApply};
    default:
        return {kMenuDelete, kMenuApply};
    }
}

void CNetworkDefinitionView::RunMenuChoice(int choice) {
    switch (choice) {
    case kMenuAdd:
        OnAdd();
        break;
    case kMenuEdit:
        OnEdit();
        break;
    case kMenuDelete:
        OnDelete();
        break;
    case kMenuImport:
        OnImport();
        break;
    case kMenuExport:
        OnExport();
        break;
    // Both choices share one handler, which is not told which of them was picked.
    case kMenuApply:
    case kMenuApplyAll:
        OnApply();
        break;
    // Also takes the 0 of a menu that was dismissed.
    default:
        break;
    }
}

void CNetworkDefinitionView::OnContextMenu(CWnd*, CPoint point) {
    if (m_progress)
        return; // the table waits for the check
    CMenu menu;
    menu.CreatePopupMenu();
    for (int choice : MenuChoices())
        menu.AppendMenu(MF_STRING, static_cast<UINT>(choice), kMenuTexts[choice]);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message, so
    // the choice is run directly from here.
    RunMenuChoice(static_cast<int>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this)));
}

} // namespace discovery::netdef
