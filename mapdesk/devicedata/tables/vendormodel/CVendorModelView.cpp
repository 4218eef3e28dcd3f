// The vendor-and-model table window: its controls, the type tree, the rows
// and the commands on them. Export, import and the online update are in
// CVendorModelViewFiles.cpp.
#include "devicedata/CVendorModelView.h"

#include "devicedata/CFindVendorModelDlg.h"
#include "devicedata/CVendorModelDlg.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/VendorModelIcons.h"
#include "devicedata/VendorModelIds.h"
#include "devicedata/VendorModelRules.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVDeviceTypeRegister.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"

#include <QAction>
#include <QLabel>
#include <QPixmap>
#include <QProgressDialog>
#include <QTreeWidget>

namespace devicedata::vendormodel {

// These macros let the framework create document, frame and view by their runtime class, which is
// why each needs a constructor without arguments.
IMPLEMENT_DYNCREATE(CVendorModelDoc, CDocument)
IMPLEMENT_DYNCREATE(CVendorModelFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CVendorModelView, CView)

BEGIN_MESSAGE_MAP(CVendorModelFrame, CMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CVendorModelView* CVendorModelFrame::FindVendorModelView(bool activate) {
    // Looks in three places: the active view, then the frame's first pane when no view is active,
    // and finally the owner of the view found. The result is null when none of them is a
    // CVendorModelView.
    if (activate)
        ActivateFrame(SW_SHOW);
    CView* view = GetActiveView();
    if (!view)
        view = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
    if (auto* own = dynamic_cast<CVendorModelView*>(view))
        return own;
    return view ? dynamic_cast<CVendorModelView*>(view->GetOwner()) : nullptr;
}

void CVendorModelFrame::OnClose() {
    // The view must prepare while it still exists, because the base OnClose goes on to destroy the
    // frame with its children. The frame is not activated for this.
    if (CVendorModelView* view = FindVendorModelView(false))
        view->PrepareClose();
    CMDIChildWnd::OnClose();
}

BEGIN_MESSAGE_MAP(CVendorModelView, CView)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_VM_ADD, &CVendorModelView::OnAdd)
ON_BN_CLICKED(IDC_VM_EDIT, &CVendorModelView::OnEdit)
ON_BN_CLICKED(IDC_VM_DELETE, &CVendorModelView::OnDelete)
ON_BN_CLICKED(IDC_VM_CHECK_UPDATE, &CVendorModelView::OnCheckUpdate)
ON_BN_CLICKED(IDC_VM_EXPORT, &CVendorModelView::ExportCsv)
ON_BN_CLICKED(IDC_VM_IMPORT, &CVendorModelView::ImportCsv)
ON_BN_CLICKED(IDC_VM_SEARCH, &CVendorModelView::OnSearch)
ON_BN_CLICKED(IDC_VM_CLOSE, &CVendorModelView::OnCloseButton)
ON_BN_CLICKED(IDC_VM_CHANGE_ICON, &CVendorModelView::OnChangeIcon)
ON_NOTIFY(NM_DBLCLK, IDC_VM_LIST, &CVendorModelView::OnListDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_VM_LIST, &CVendorModelView::OnRowChanged)
ON_NOTIFY(TVN_SELCHANGED, IDC_VM_TYPE_TREE, &CVendorModelView::OnTypeSelChanged)
ON_MESSAGE(WM_VM_ADD_CONFIRMED, &CVendorModelView::OnAddConfirmed)
ON_MESSAGE(WM_VM_ADD_ROW, &CVendorModelView::OnAddRowMessage)
ON_MESSAGE(WM_VM_LOCATE_DRIVER, &CVendorModelView::OnLocateMessage)
ON_MESSAGE(WM_VM_RELOAD_LIST, &CVendorModelView::OnReloadListMessage)
ON_MESSAGE(WM_VM_RELOAD_TREE, &CVendorModelView::OnReloadTreeMessage)
END_MESSAGE_MAP()

namespace {

// Title and starting width in pixels of one list column.
struct Column {
    const char* title;
    int width;
};
// The position in this array is the column's index in the list, so the order must match the enum
// below: OID is entry 1 and kColOid is 1, Auto Update is entry 9 and kColAuto is 9. A new column
// has to be added to both at the same place.
constexpr Column kColumns[] = {
    {"No.", 100},   {"OID", 200},  {"Device Type", 100}, {"Driver", 100},     {"Vendor", 100},
    {"Model", 100}, {"Icon", 100}, {"CPU OID", 200},     {"Memory OID", 200}, {"Auto Update", 100}};
enum {
    kColNo,
    kColOid,
    kColType,
    kColDriver,
    kColVendor,
    kColModel,
    kColIcon,
    kColCpu,
    kColMemory,
    kColAuto
};

// Gives an empty string for a type that is not registered. OnEdit relies on this to keep the old
// text in the row.
std::string TypeDisplayName(int type) {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    return reg ? reg->GetDisplayName() : std::string();
}

// The sub type whose register's display name is the text; none gives `none`.
int TypeNamed(const std::string& name, int none) {
    QVDeviceFactory* f = QVDeviceFactory::Instance();
    for (int type : f->GetSubTypes(-1, true))
        if (const QVDeviceTypeRegister* reg = f->GetRegister(type); reg && reg->GetDisplayName() == name)
            return type;
    // The caller picks the value for "not found": OnEdit passes 0 for the record, while the icon
    // code passes -1, which here also stands for no particular type.
    return none;
}

bool Offline() {
    return QVEnvironment::Instance()->IsOffline();
}

} // namespace

// Reserves room up front so that filling the table does not have to move the records again and
// again as it grows.
CVendorModelView::CVendorModelView() {
    m_records.reserve(20000);
}

// The worker is stopped first, while the progress window and the relay object still exist.
CVendorModelView::~CVendorModelView() {
    StopWorker();
    CloseProgress();
    delete m_relay;
}

// Creates the child controls once; later calls return at the flag. The rectangles are just
// starting positions, since OnSize lays out the visible controls.
void CVendorModelView::CreateControls() {
    if (m_controlsMade)
        return;
    m_controlsMade = true;
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                      TVS_SHOWSELALWAYS,
                  RECT{8, 8, 208, 300}, this, IDC_VM_TYPE_TREE);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{216, 8, 900, 400},
                  this, IDC_VM_LIST);
    m_iconCaption.Create("Icon of ", WS_CHILD | WS_VISIBLE, RECT{8, 308, 208, 326}, this,
                         IDC_VM_ICON_CAPTION);
    m_iconArea.Create("", WS_CHILD | WS_VISIBLE, RECT{8, 330, 72, 394}, this, IDC_VM_ICON_AREA);
    m_changeIcon.Create("Change Icon", button, RECT{96, 350, 208, 376}, this, IDC_VM_CHANGE_ICON);
    m_add.Create("Add", button, RECT{216, 410, 296, 436}, this, IDC_VM_ADD);
    m_edit.Create("Edit", button, RECT{304, 410, 384, 436}, this, IDC_VM_EDIT);
    m_delete.Create("Delete", button, RECT{392, 410, 472, 436}, this, IDC_VM_DELETE);
    m_export.Create("Export", button, RECT{500, 410, 580, 436}, this, IDC_VM_EXPORT);
    m_import.Create("Import", button, RECT{588, 410, 668, 436}, this, IDC_VM_IMPORT);
    m_search.Create("Search", WS_CHILD | WS_TABSTOP, RECT{676, 410, 756, 436}, this, IDC_VM_SEARCH);
    m_checkUpdate.Create("Check Update", button, RECT{780, 410, 900, 436}, this, IDC_VM_CHECK_UPDATE);
    m_close.Create("Close", WS_CHILD | WS_TABSTOP, RECT{780, 410, 900, 436}, this, IDC_VM_CLOSE);
    m_search.ShowWindow(SW_HIDE);
    m_close.ShowWindow(SW_HIDE);
    if (auto* t = qobject_cast<QTreeWidget*>(m_list.GetWidget())) {
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        // The list widget is the context object of the connection, so Qt drops the connection
        // together with the widget.
        QObject::connect(t, &QWidget::customContextMenuRequested, t,
                         [this](const QPoint&) { ShowImportExportMenu(); });
        // Ctrl+F opens the find dialog.
        auto* find = new QAction(t);
        find->setShortcut(QKeySequence::Find);
        // The action is added to the view's own widget below, so with this context the shortcut
        // works while the focus is on the view or on any of its children, not just in the list.
        find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(find, &QAction::triggered, t, [this] { OnSearch(); });
        if (QWidget* w = GetWidget())
            w->addAction(find);
    }
}

// Builds the window in a fixed order: controls, columns, records, tree, selection. Selecting a
// tree entry triggers OnTypeSelChanged, which fills the list from m_records, so the records must
// be loaded before.
void CVendorModelView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    CreateControls();
    m_relay = new QObject;
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_list.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT, kColumns[i].width);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    EnableEditing(CanEditDeviceData() && !Offline());
    ReloadRecords();
    ReloadTypeTree();
    if (HTREEITEM root = m_tree.GetRootItem()) {
        // Starts on the first device type rather than on the root, which would list all types. The
        // root is the fallback when the tree has no types.
        HTREEITEM first = m_tree.GetChildItem(root);
        m_tree.SelectItem(first ? first : root);
    }
    CRect client;
    GetClientRect(&client);
    // Earlier size messages were ignored while the controls did not exist, so the layout is done
    // here once.
    OnSize(0, client.Width(), client.Height());
}

// Covers the commands that change definitions one by one or update them online. Export, import and
// Change Icon are left alone.
void CVendorModelView::EnableEditing(bool on) {
    m_add.EnableWindow(on);
    m_edit.EnableWindow(on);
    m_delete.EnableWindow(on);
    m_checkUpdate.EnableWindow(on);
}

// Lays out tree, icon area, list and buttons from the client size. The lower 36 pixels belong to
// the button row, and the max calls keep tree and list from shrinking to nothing or to a negative
// size.
void CVendorModelView::OnSize(UINT, int cx, int cy) {
    if (!m_controlsMade || cx <= 0 || cy <= 0)
        return;
    const int bottom = cy - 36;
    m_tree.MoveWindow(8, 8, 200, std::max(40, bottom - 120));
    m_iconCaption.MoveWindow(8, bottom - 104, 200, 18);
    m_iconArea.MoveWindow(8, bottom - 82, 64, 64);
    m_changeIcon.MoveWindow(96, bottom - 62, 112, 26);
    m_list.MoveWindow(216, 8, std::max(60, cx - 224), std::max(40, bottom - 8));
    // The buttons sit under the list; in a narrow window the row starts
    // under the icon instead, so that every button stays whole.
    constexpr int kRowWidth = 3 * 88 + 16 + 2 * 88 + 120;
    // kRowWidth is 576, so the row starts under the list from a width of 800 (216 + 576 + 8) and
    // at 8 below that.
    const int left = cx >= 216 + kRowWidth + 8 ? 216 : 8;
    m_add.MoveWindow(left, bottom + 6, 80, 26);
    m_edit.MoveWindow(left + 88, bottom + 6, 80, 26);
    m_delete.MoveWindow(left + 176, bottom + 6, 80, 26);
    // Export and Import stay centred unless that would put them over Delete.
    const int exportLeft = std::max(cx / 2 - 84, left + 272);
    m_export.MoveWindow(exportLeft, bottom + 6, 80, 26);
    m_import.MoveWindow(exportLeft + 88, bottom + 6, 80, 26);
    // Check Update keeps to the right edge but not over Import. At a width of 800 both limits give
    // 672, so the button ends at 792.
    m_checkUpdate.MoveWindow(std::max(cx - 128, exportLeft + 184), bottom + 6, 120, 26);
}

// Returns true when the command must not run, after telling the user why, so callers simply
// return. It is asked at each command because a double-click reaches OnEdit without the Edit
// button, whose disabled state would not stop it.
bool CVendorModelView::Refuse(bool needOnline) {
    if (needOnline && Offline()) {
        MessageBox(kOfflineText, kRefusalTitle, MB_OK);
        return true;
    }
    if (!CanEditDeviceData()) {
        MessageBox(kNoRight, kRefusalTitle, MB_OK);
        return true;
    }
    return false;
}

// ---- records and rows ---------------------------------------------------------

void CVendorModelView::ReloadRecords() {
    // The old records go first, so a failed read does not leave an outdated table behind without
    // notice.
    m_records.clear();
    if (!KOMPlus::Instance()->GetVendorModels(m_records))
        AfxMessageBox(
            ("The vendor model table could not be read: " + QVLastError::Instance()->GetLastErrorText())
                .c_str(),
            MB_OK | MB_ICONERROR);
}

void CVendorModelView::ClearRows() {
    // The rows hold raw pointers into m_rowDriverIds, so they are removed before the strings they
    // point to.
    m_list.DeleteAllItems();
    m_rowDriverIds.clear();
}

// Appends one row; its number is its position plus one. The texts matter beyond display: OnEdit,
// OnRowChanged and UpdateIconColumn read type, vendor and model back from these cells.
void CVendorModelView::AddRecordRow(const SVendorModel& rec) {
    const int row = m_list.GetItemCount();
    m_list.InsertItem(row, std::to_string(row + 1).c_str());
    m_list.SetItemText(row, kColOid, rec.oid.c_str());
    m_list.SetItemText(row, kColType, TypeDisplayName(rec.deviceType).c_str());
    // No driver manager on this platform: the driver's name stays empty.
    m_list.SetItemText(row, kColDriver, "");
    m_list.SetItemText(row, kColVendor, rec.vendor.c_str());
    m_list.SetItemText(row, kColModel, rec.model.c_str());
    m_list.SetItemText(row, kColIcon, IconName(rec.deviceType, IconKey(rec.vendor, rec.model)).c_str());
    m_list.SetItemText(row, kColCpu, rec.cpuOid.c_str());
    m_list.SetItemText(row, kColMemory, rec.memoryOid.c_str());
    m_list.SetItemText(row, kColAuto, rec.autoUpdate ? "Yes" : "No");
    // Each driver ID lives in its own allocation, so the pointer stored as item data stays valid
    // when the vector grows. The string is owned here, not by the list, and goes with the next
    // ClearRows.
    m_rowDriverIds.push_back(std::make_unique<std::string>(rec.driverId));
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_rowDriverIds.back().get()));
}

// Rebuilds the list from the cached records without asking the store. Type -1 lets all types
// through, and an active driver filter narrows the result further.
void CVendorModelView::ShowRowsOf(int type) {
    ClearRows();
    for (const SVendorModel& rec : m_records) {
        if (type != -1 && rec.deviceType != type)
            continue;
        if (m_driverFilterOn && rec.driverId != m_driverFilter)
            continue;
        AddRecordRow(rec);
    }
}

// Reads the store again and shows the type selected in the tree, or all types when nothing is
// selected. The driver filter is lifted just for this display and then restored.
void CVendorModelView::ReloadList() {
    ReloadRecords();
    HTREEITEM sel = m_tree.GetSelectedItem();
    const int type = sel ? static_cast<int>(m_tree.GetItemData(sel)) : -1;
    const bool filter = m_driverFilterOn;
    m_driverFilterOn = false;
    ShowRowsOf(type);
    m_driverFilterOn = filter;
    ForgetDeviceIcons();
}

// Rebuilds the tree and tries to select the same type again. The root carries -1, so -2 marks that
// nothing was selected before; in that case the selection is left to the caller, as in
// OnInitialUpdate.
void CVendorModelView::ReloadTypeTree() {
    HTREEITEM sel = m_tree.GetSelectedItem();
    const int before = sel ? static_cast<int>(m_tree.GetItemData(sel)) : -2;
    m_tree.DeleteAllItems();
    HTREEITEM root = m_tree.InsertItem(kAllTypes, 0, 0);
    m_tree.SetItemData(root, static_cast<DWORD_PTR>(-1));
    HTREEITEM again = nullptr;
    QVDeviceFactory* f = QVDeviceFactory::Instance();
    for (int main : DeviceType::GetMainDevTypes()) {
        for (int type : f->GetSubTypes(main, false)) {
            const QVDeviceTypeRegister* reg = f->GetRegister(type);
            if (!reg || DeviceType::IsWanOrLan(type) || DeviceType::IsMPLSCloud(type))
                continue;
            HTREEITEM item = m_tree.InsertItem(reg->GetDisplayName().c_str(), 1, 1, root);
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(type));
            if (type == before)
                again = item;
        }
    }
    m_tree.Expand(root, TVE_EXPAND);
    // If the earlier type is no longer offered, or the root was selected, the root is selected.
    if (before != -2)
        m_tree.SelectItem(again ? again : root);
}

// Shows the chosen type's rows and its default icon, and sets the entry in bold. The root means
// all types: the icon area is cleared and Change Icon is disabled, as there is no single type to
// change.
void CVendorModelView::OnTypeSelChanged(NMHDR* nm, LRESULT* result) {
    auto* tv = reinterpret_cast<NMTREEVIEW*>(nm);
    if (tv->itemOld.hItem)
        m_tree.SetItemState(tv->itemOld.hItem, 0, TVIS_BOLD);
    // The notification may come without a new item, so the tree's current selection is used
    // instead; with neither, all types are shown.
    HTREEITEM item = tv->itemNew.hItem ? tv->itemNew.hItem : m_tree.GetSelectedItem();
    if (item)
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    const int type = item ? static_cast<int>(m_tree.GetItemData(item)) : -1;
    ShowRowsOf(type);
    // Cleared after the rows are built, so a driver filter set beforehand applies to this one
    // selection and the next one shows all drivers again.
    m_driverFilterOn = false;
    if (type == -1) {
        SetPreview("Icon:", -1, "");
    } else {
        m_iconCaption.SetWindowText(("Default Icon of " + DeviceType::Int2Str(type) + ":").c_str());
        if (!PreviewImage(type, "").isNull())
            SetPreview("Default Icon of " + DeviceType::Int2Str(type) + ":", type, "");
    }
    m_changeIcon.EnableWindow(type != -1);
    if (result)
        *result = 0;
}

// Keeps caption, picture, m_currentType and m_iconKey together. OnChangeIcon writes to the type
// and key remembered here; an empty key stands for the type's default icon, and type -1 shows no
// picture.
void CVendorModelView::SetPreview(const std::string& caption, int type, const std::string& key) {
    m_iconCaption.SetWindowText(caption.c_str());
    m_currentType = type;
    m_iconKey = key;
    ShowInLabel(qobject_cast<QLabel*>(m_iconArea.GetWidget()),
                type == -1 ? QImage() : PreviewImage(type, key));
}

void CVendorModelView::OnRowChanged(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
    // The list also reports rows losing their selection. With no row selected the function returns
    // here and the preview stays as it is.
    const int row = SelectedRow();
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    const std::string vendor = m_list.GetItemText(row, kColVendor).GetString();
    const std::string model = m_list.GetItemText(row, kColModel).GetString();
    const std::string caption = "Icon of " + vendor + " " + model + ":";
    m_iconCaption.SetWindowText(caption.c_str());
    const int type = TypeNamed(m_list.GetItemText(row, kColType).GetString(), -1);
    const std::string key = IconKey(vendor, model);
    if (type != -1 && !PreviewImage(type, key).isNull())
        SetPreview(caption, type, key);
    m_changeIcon.EnableWindow(TRUE);
}

// Returns the first selected row, or -1 when there is none.
int CVendorModelView::SelectedRow() const {
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// Recomputes the icon names of all rows, not just one, because rows with the same type, vendor and
// model share an icon key.
void CVendorModelView::UpdateIconColumn() {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const int type = TypeNamed(m_list.GetItemText(row, kColType).GetString(), -1);
        const std::string key = IconKey(m_list.GetItemText(row, kColVendor).GetString(),
                                        m_list.GetItemText(row, kColModel).GetString());
        m_list.SetItemText(row, kColIcon, IconName(type, key).c_str());
    }
}

// ---- commands -----------------------------------------------------------------

SVendorModel CVendorModelView::RecordFromDialog(const CVendorModelDlg& dlg) const {
    SVendorModel rec = dlg.GetRecord();
    return rec;
}

// Opens the dialog for a new definition. The dialog itself stores it; the view afterwards adds the
// record to its cache and, where it belongs in the current display, to the list.
void CVendorModelView::OnAdd() {
    if (Refuse(true))
        return;
    const HWND self = GetSafeHwnd();
    CVendorModelDlg dlg(0, "", nullptr);
    m_openDialog = &dlg;
    const INT_PTR answer = dlg.DoModal();
    // The view may be destroyed while the modal dialog runs. The handle is kept in a local
    // variable so that this can be tested without touching a member, and m_openDialog is reset
    // only if the view still exists.
    if (!IsWindow(self))
        return;
    m_openDialog = nullptr;
    if (answer != IDOK)
        return;
    const SVendorModel rec = RecordFromDialog(dlg);
    m_records.push_back(rec);
    if (rec.deviceType == m_currentType || m_currentType == -1)
        AddRecordRow(rec);
    ForgetDeviceIcons();
}

// Opens the first selected row for editing. The OID links the row to its cached record, and after
// OK row, cache and preview are brought in line with what the dialog stored.
void CVendorModelView::OnEdit() {
    if (Refuse(true))
        return;
    const int row = SelectedRow();
    if (row < 0) {
        AfxMessageBox(kSelectItem, MB_OK);
        return;
    }
    const std::string oid = m_list.GetItemText(row, kColOid).GetString();
    auto cached =
        std::find_if(m_records.begin(), m_records.end(), [&](const SVendorModel& r) { return r.oid == oid; });
    SVendorModel shown;
    // The cached record supplies what the list has no column for, such as the driver ID; the
    // values visible in the row are then laid over it.
    if (cached != m_records.end())
        shown = *cached;
    shown.oid = oid;
    shown.deviceType = TypeNamed(m_list.GetItemText(row, kColType).GetString(), 0);
    shown.vendor = m_list.GetItemText(row, kColVendor).GetString();
    shown.model = m_list.GetItemText(row, kColModel).GetString();
    shown.cpuOid = m_list.GetItemText(row, kColCpu).GetString();
    shown.memoryOid = m_list.GetItemText(row, kColMemory).GetString();
    // Must be the same word that AddRecordRow writes into this column.
    shown.autoUpdate = m_list.GetItemText(row, kColAuto) == CString("Yes");
    const HWND self = GetSafeHwnd();
    CVendorModelDlg dlg(shown.deviceType, oid, nullptr);
    dlg.SetForEdit(shown, m_list.GetItemText(row, kColDriver).GetString());
    m_openDialog = &dlg;
    const INT_PTR answer = dlg.DoModal();
    if (!IsWindow(self))
        return;
    m_openDialog = nullptr;
    if (answer != IDOK) {
        // After a cancel the caption names the edited entry again, while the picture's type and
        // key stay as they were.
        SetPreview("Icon of " + shown.vendor + " " + shown.model + ":", m_currentType, m_iconKey);
        return;
    }
    // The dialog stored the definition; the view only shows it.
    const SVendorModel& rec = dlg.GetRecord();
    // The list may have been rebuilt while the dialog was open, so the row is written only if this
    // index still shows the OID that was edited.
    if (row < m_list.GetItemCount() && m_list.GetItemText(row, kColOid) == CString(oid.c_str())) {
        m_list.SetItemText(row, kColOid, rec.oid.c_str());
        if (const std::string name = TypeDisplayName(rec.deviceType); !name.empty())
            m_list.SetItemText(row, kColType, name.c_str());
        m_list.SetItemText(row, kColDriver, "");
        m_list.SetItemText(row, kColVendor, rec.vendor.c_str());
        m_list.SetItemText(row, kColModel, rec.model.c_str());
        m_list.SetItemText(row, kColCpu, rec.cpuOid.c_str());
        m_list.SetItemText(row, kColMemory, rec.memoryOid.c_str());
        m_list.SetItemText(row, kColAuto, rec.autoUpdate ? "Yes" : "No");
        // Changes the string that AddRecordRow attached to the row, so the row's pointer stays the
        // same.
        if (auto* id = reinterpret_cast<std::string*>(m_list.GetItemData(row)))
            *id = rec.driverId;
    }
    if (cached != m_records.end())
        *cached = rec;
    const std::string key = IconKey(rec.vendor, rec.model);
    SetPreview("Icon of " + rec.vendor + " " + rec.model + ":", rec.deviceType, key);
    // The row update above leaves the icon column out; it is filled here, once type, vendor and
    // model have their new values.
    UpdateIconColumn();
    ForgetDeviceIcons();
}

// Deletes one definition, the first selected row, after a question. The store is asked first, and
// the cache and the list follow only when it agrees.
void CVendorModelView::OnDelete() {
    if (Refuse(true))
        return;
    if (m_list.GetSelectedCount() == 0) {
        AfxMessageBox(kSelectItem, MB_OK);
        return;
    }
    const HWND self = GetSafeHwnd();
    if (AfxMessageBox(kAskDelete, MB_YESNO) != IDYES || !IsWindow(self))
        return;
    // The selection is read after the question has been answered, since it may have changed while
    // the message box was open.
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::string oid = m_list.GetItemText(row, kColOid).GetString();
    auto cached =
        std::find_if(m_records.begin(), m_records.end(), [&](const SVendorModel& r) { return r.oid == oid; });
    if (cached != m_records.end()) {
        // A delete the store refuses keeps the row and says why.
        if (!KOMPlus::Instance()->DeleteVendorModel(*cached)) {
            char text[512];
            std::snprintf(text, sizeof text, kDeleteFailed,
                          QVLastError::Instance()->GetLastErrorText().c_str());
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
            return;
        }
        m_records.erase(cached);
    }
    m_list.DeleteItem(row);
    ForgetDeviceIcons();
}

void CVendorModelView::OnListDblClk(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
    if (Offline()) {
        MessageBox(kOfflineText, kRefusalTitle, MB_OK);
        return;
    }
    OnEdit();
}

// Replaces the icon of whatever the preview shows: a type's default icon when m_iconKey is empty,
// otherwise the one for that vendor and model. Unlike the icon in the definition dialog, it takes
// effect at once.
void CVendorModelView::OnChangeIcon() {
    if (!GuiCenter::Instance()->CheckOnlineShared(24, true))
        return;
    if (m_currentType == -1)
        return;
    CFileDialog pick(TRUE, ".png", nullptr, OFN_HIDEREADONLY,
                     "Images (*.png;*.bmp;*.jpg;*.ico)|*.png;*.bmp;*.jpg;*.jpeg;*.ico||", this);
    const HWND self = GetSafeHwnd();
    if (pick.DoModal() != IDOK || !IsWindow(self))
        return;
    const std::string file = pick.GetPathName().GetString();
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(m_currentType);
    if (file.empty() || !reg)
        return;
    std::string error;
    if (!ChangeIconImage(DeviceType::Int2Str(m_currentType), m_iconKey, file, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // Sets the same caption, type and key again to load the new picture; the icon names in the
    // list follow.
    SetPreview(CString(m_iconCaption.GetWindowText()).GetString(), m_currentType, m_iconKey);
    UpdateIconColumn();
}

} // namespace devicedata::vendormodel
