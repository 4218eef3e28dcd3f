// The validate-map pane's window: the buttons along the top, the report of
// the bound map's devices, and the menus of "Advanced" and of a row. What a
// row says comes from MapValidation; this file shows it and runs commands.
#include "mapfiles/CValidateMapPaneDlg.h"

#include "mapfiles/CDlgCfgUpdatetoMap.h"
#include "mapfiles/CMapElementDeffDlg.h"

#include "centres/ContextHelper.h"
#include "devicedata/CClearMapCfgDlg.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/MessageDispatcher.h"
#include "outside/help/HelpViewer.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "resdeck/Resdeck.h"
#include "topostore/Topostore.h"

#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "win32/WindowRegistry.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace mapfiles {

// Shows how a map's devices compare with the workspace and runs commands on them from buttons and
// popup menus. SetView binds a map view, Refresh has the rows built into m_rows, and FillReport
// copies them into the list. Work on the map goes through GetView, which gives null once the
// view's window is gone, so the handlers ask for it anew each time. A right click travels from the
// tree widget through onContextMenu to OnReportContextMenu, and the chosen command ends in
// RunRowCommand. The lock picture and the menu text follow m_bLocked, a copy of the map's own lock
// state.
QWidget* CValidateMapReport::CreateWidget(QWidget* parent, DWORD dwStyle) {
    QWidget* w = CListCtrl::CreateWidget(parent, dwStyle);
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        tree->setObjectName("ValidateMapReport");
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // The tree is the connection's context object, so the connection ends with the tree. The
        // position arrives in viewport coordinates and is mapped to the screen, which is what
        // TrackPopupMenu expects. The callback is tested at click time because it is assigned only
        // after the widget exists.
        QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [this, tree](const QPoint& at) {
            if (onContextMenu) {
                const QPoint global = tree->viewport()->mapToGlobal(at);
                onContextMenu(CPoint(global.x(), global.y()));
            }
        });
    }
    return w;
}

} // namespace mapfiles

namespace {

QPushButton* PushButton(CButton& button) {
    return qobject_cast<QPushButton*>(button.GetWidget());
}

void SetPicture(CButton& button, UINT picture) {
    if (QPushButton* b = PushButton(button))
        b->setIcon(QIcon(resdeck::Bitmap(picture)));
}

} // namespace

IMPLEMENT_DYNAMIC(CValidateMapPaneDlg, CDialog)

BEGIN_MESSAGE_MAP(CValidateMapPaneDlg, CDialog)
ON_WM_SIZE()
ON_BN_CLICKED(CValidateMapPaneDlg::kLockButton, &CValidateMapPaneDlg::OnLockButton)
ON_BN_CLICKED(CValidateMapPaneDlg::kRefreshButton, &CValidateMapPaneDlg::OnRefreshButton)
ON_BN_CLICKED(CValidateMapPaneDlg::kRegenerateButton, &CValidateMapPaneDlg::OnRegenerateMap)
ON_BN_CLICKED(CValidateMapPaneDlg::kAdvancedButton, &CValidateMapPaneDlg::OnAdvanced)
ON_BN_CLICKED(CValidateMapPaneDlg::kHelpButton, &CValidateMapPaneDlg::OnHelpButton)
END_MESSAGE_MAP()

CValidateMapPaneDlg::CValidateMapPaneDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CValidateMapPaneDlg::~CValidateMapPaneDlg() = default;

// The template's layout (312 x 94 dialog units) in pixels.
void CValidateMapPaneDlg::BuildLayout() {
    SetDialogSize(468, 153);
    m_regenerate.Create("Regenerate Map", WS_CHILD | WS_VISIBLE, RECT{4, 4, 104, 26}, this,
                        kRegenerateButton);
    m_refresh.Create("Refresh", WS_CHILD | WS_VISIBLE, RECT{108, 4, 178, 26}, this, kRefreshButton);
    m_advanced.Create("Advanced", WS_CHILD | WS_VISIBLE, RECT{182, 4, 276, 26}, this, kAdvancedButton);
    m_label.Create("Configuration Files", WS_CHILD, RECT{290, 8, 410, 24}, this, kLabel);
    m_lock.Create("", WS_CHILD | WS_VISIBLE, RECT{412, 4, 436, 26}, this, kLockButton);
    m_help.Create("", WS_CHILD | WS_VISIBLE, RECT{440, 4, 464, 26}, this, kHelpButton);
    m_placeholder.Create("", WS_CHILD, RECT{4, 30, 464, 149}, this, kPlaceholder);
}

BOOL CValidateMapPaneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_anchors.clear();
    for (UINT id : {kAdvancedButton, kLabel, kLockButton, kPlaceholder, kHelpButton}) {
        if (CWnd* c = GetDlgItem(static_cast<int>(id))) {
            CRect r;
            c->GetWindowRect(&r);
            ScreenToClient(&r);
            // Keeps the gaps to the right and bottom edges, which OnSize later holds constant. In
            // a client area 468 wide, "Advanced" ends at 276 and so keeps a gap of 192.
            // "Regenerate Map" and "Refresh" are not listed and stay at the left.
            m_anchors.push_back({id, client.right - r.right, client.bottom - r.bottom});
        }
    }

    // SetLockState draws only when the state changes, so the starting state and its matching
    // picture are set together here.
    m_bLocked = false;
    SetPicture(m_lock, kUnlockedPicture);
    SetPicture(m_help, kHelpPicture);
    m_lock.GetWidget()->setToolTip("Lock / Unlock");
    m_help.GetWidget()->setToolTip("Help");
    if (QPushButton* b = PushButton(m_advanced)) {
        // The text first, the drop-down mark after it.
        b->setIcon(QIcon(resdeck::Bitmap(kAdvancedPicture)));
        b->setLayoutDirection(Qt::RightToLeft);
    }
    for (CButton* b : {&m_lock, &m_advanced, &m_refresh, &m_regenerate})
        if (QPushButton* p = PushButton(*b))
            p->setFlat(false);

    // The placeholder marks the place of the report. It is hidden but not destroyed, because
    // OnSize still uses its rectangle to size the report.
    CRect place;
    m_placeholder.GetWindowRect(&place);
    ScreenToClient(&place);
    m_placeholder.ShowWindow(SW_HIDE);
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                        LVS_SHOWSELALWAYS,
                    place, this, kReport);
    m_report.onContextMenu = [this](CPoint at) { OnReportContextMenu(at); };
    for (const char* caption : {"Device in Map", "Map Element", "Configuration"})
        m_report.InsertColumn(m_report.GetColumnCount(), caption, LVCFMT_LEFT, 120);
    if (auto* tree = qobject_cast<QTreeWidget*>(m_report.GetWidget())) {
        tree->setSortingEnabled(true);
        tree->sortByColumn(-1, Qt::AscendingOrder); // rows stay in name order until a header is clicked
        tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    }

    // The label is part of the template but not shown.
    m_label.ShowWindow(SW_HIDE);
    if (QWidget* label = m_label.GetWidget()) {
        QFont f = label->font();
        f.setPixelSize(10);
        label->setFont(f);
    }
    return TRUE;
}

void CValidateMapPaneDlg::OnSize(UINT, int cx, int cy) {
    // WM_SIZE can arrive before OnInitDialog has created the report and filled the anchors.
    if (m_report.GetSafeHwnd() == nullptr)
        return;
    for (const Anchor& a : m_anchors) {
        CWnd* c = GetDlgItem(static_cast<int>(a.id));
        if (c == nullptr)
            continue;
        CRect r;
        c->GetWindowRect(&r);
        ScreenToClient(&r);
        // The placeholder stretches: its top left corner stays and the other two edges follow the
        // window. The report gets the same rectangle.
        if (a.id == kPlaceholder) {
            r.right = cx - a.right;
            r.bottom = cy - a.bottom;
            c->MoveWindow(&r);
            m_report.MoveWindow(&r);
        } else {
            // The other controls keep their size and top and only slide sideways. With cx 600 and
            // a gap of 192, "Advanced", 94 wide, goes to 600 - 192 - 94 = 314.
            c->MoveWindow(cx - a.right - r.Width(), r.top, r.Width(), r.Height());
        }
    }
    Invalidate();
}

// Creates the window on the first request and returns the same one afterwards; null means that
// creation failed.
CWnd* CValidateMapPaneDlg::GetPaneWindow(CWnd* parent) {
    if (GetSafeHwnd() == nullptr && !Create(IDD, parent))
        return nullptr;
    return this;
}

// Returns the bound pointer without asking whether its window still exists; code that works on the
// view uses GetView instead.
CView* CValidateMapPaneDlg::GetShownView() const {
    return m_pView;
}

// The handle was stored when the view was bound, so this check does not have to touch the view
// object, which may already be destroyed.
CTopologyBaseView* CValidateMapPaneDlg::GetView() const {
    return m_pView != nullptr && ::IsWindow(m_hViewWnd) ? m_pView : nullptr;
}

// A view of another kind fails the cast and leaves the pane unbound. Only the lock state is taken
// over here; the rows change when Refresh is called.
void CValidateMapPaneDlg::SetView(CView* view) {
    m_pView = dynamic_cast<CTopologyBaseView*>(view);
    m_hViewWnd = m_pView ? m_pView->GetSafeHwnd() : nullptr;
    if (CTopologyBaseView* v = GetView())
        if (canvas::CNetMap* map = v->GetNetMap())
            SetLockState(map->IsLock());
}

void CValidateMapPaneDlg::SetLockState(bool locked) {
    if (locked == m_bLocked)
        return;
    m_bLocked = locked;
    SetPicture(m_lock, locked ? kLockedPicture : kUnlockedPicture);
}

// With compareFirst the map's stored differences are computed anew; without it the rows are built
// from those the map already holds. The configuration files are compared in both cases, through
// the callback. Without a live view or a map the list is emptied.
void CValidateMapPaneDlg::Refresh(bool compareFirst) {
    m_rows.clear();
    CTopologyBaseView* view = GetView();
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (map != nullptr) {
        if (compareFirst) {
            // The function from AsComparer points back to this object, so the comparer has to stay
            // alive until the comparison returns.
            const mapfiles::MapElementComparer comparer(*map, GetCurrentGlobalDevstock(false));
            map->CompareAllDevicesBetweenMapAndWorkspace(comparer.AsComparer());
        }
        m_rows = mapfiles::BuildValidateRows(*map, [this](const std::string& d) { return CompareConfig(d); });
    }
    FillReport();
}

void CValidateMapPaneDlg::FillReport() {
    if (m_report.GetSafeHwnd() == nullptr)
        return;
    auto* tree = qobject_cast<QTreeWidget*>(m_report.GetWidget());
    // With sorting on, the tree could move a new item as soon as its text is set, and index i
    // would then address another row. Turning it on again afterwards restores the order chosen in
    // the header.
    if (tree)
        tree->setSortingEnabled(false);
    m_report.DeleteAllItems();
    for (const mapfiles::ValidateRow& row : m_rows) {
        const int i = m_report.InsertItem(m_report.GetItemCount(), row.device.c_str());
        m_report.SetItemText(i, 1, row.element.c_str());
        m_report.SetItemText(i, 2, row.configuration.c_str());
    }
    if (tree)
        tree->setSortingEnabled(true);
}

std::string CValidateMapPaneDlg::GetMapConfigPath(const std::string& device) const {
    CTopologyBaseView* view = GetView();
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    return map ? mapfiles::MapConfigPathOfDevice(*map, device) : std::string();
}

std::string CValidateMapPaneDlg::GetWorkspaceConfigPath(const std::string& device) const {
    return mapfiles::WorkspaceConfigPathOfDevice(GetCurrentGlobalDevstock(false),
                                                 mapfiles::WorkspaceConfigFolder(), device);
}

// Without a live view the result is empty, so that an absent map is not reported as a file missing
// from the map.
std::string CValidateMapPaneDlg::CompareConfig(const std::string& device) const {
    if (GetView() == nullptr)
        return {};
    return mapfiles::CompareConfigFiles(GetMapConfigPath(device), GetWorkspaceConfigPath(device));
}

// ---- commands -------------------------------------------------------------------

void CValidateMapPaneDlg::ToggleLock() {
    // Shared by the lock button and the "Advanced" menu. The new state is derived from the map and
    // read back from it, not from m_bLocked, so the picture shows what the map really holds. The
    // map is marked modified because its lock state has changed.
    CTopologyBaseView* view = GetView();
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (map == nullptr)
        return;
    map->SetLock(!map->IsLock());
    map->SetModified(true);
    SetLockState(map->IsLock());
}

void CValidateMapPaneDlg::OnLockButton() {
    ToggleLock();
}

void CValidateMapPaneDlg::OnRefreshButton() {
    // Validation is left to the view's own command handler; SendMessage returns only after the
    // view has processed it.
    if (CTopologyBaseView* view = GetView())
        view->SendMessage(WM_COMMAND, kCmdValidateMap, 0);
}

void CValidateMapPaneDlg::OnRegenerateMap() {
    if (CTopologyBaseView* view = GetView()) {
        CDlgCfgUpdatetoMap dlg(view, view);
        dlg.DoModal();
    }
}

void CValidateMapPaneDlg::OnAdvanced() {
    CTopologyBaseView* view = GetView();
    if (view == nullptr)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kMenuCopyToWorkspace, "Copy Config Files in Map to Workspace");
    menu.AppendMenu(MF_STRING, kMenuClearMapConfigs, "Clear Config Files in Map");
    menu.AppendMenu(MF_STRING, kMenuToggleLock, m_bLocked ? kLockedMenuText : kUnlockedMenuText);
    CRect r;
    m_advanced.GetWindowRect(&r);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND, and 0 when
    // the menu is dismissed. The button's window rectangle is already in screen coordinates, so
    // the menu opens right below it.
    const UINT id = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, r.left, r.bottom, this));
    if (id == kMenuCopyToWorkspace) {
        devicedata::CCopyCfgtoWSDlg dlg(view, view);
        dlg.DoModal();
    } else if (id == kMenuClearMapConfigs) {
        devicedata::CClearMapCfgDlg dlg(view, view);
        dlg.DoModal();
    } else if (id == kMenuToggleLock) {
        ToggleLock();
    }
}

void CValidateMapPaneDlg::OnHelpButton() {
    HelpViewer::ShowTopic(kHelpContextBase + IDD);
}

// Gives -1 unless exactly one row is selected, which also covers a report that is not created yet.
int CValidateMapPaneDlg::SelectedRow() const {
    if (m_report.GetSafeHwnd() == nullptr || m_report.GetSelectedCount() != 1)
        return -1;
    return m_report.GetNextItem(-1, LVNI_SELECTED);
}

void CValidateMapPaneDlg::OnReportContextMenu(CPoint point) {
    const int index = SelectedRow();
    if (GetView() == nullptr || index < 0)
        return;
    // The row is read back from the cells, not taken from m_rows: after a click on a header the
    // report's order differs, and index 0 may show what m_rows holds at 5.
    const mapfiles::ValidateRow row{m_report.GetItemText(index, 0).GetString(),
                                    m_report.GetItemText(index, 1).GetString(),
                                    m_report.GetItemText(index, 2).GetString()};
    const mapfiles::RowCommands can = mapfiles::CommandsOfRow(row);
    auto flags = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(flags(can.viewWorkspaceConfig), kMenuViewWorkspaceConfig, "View Workspace Configuration");
    menu.AppendMenu(flags(can.viewMapConfig), kMenuViewMapConfig, "View Map Configuration");
    menu.AppendMenu(flags(can.compareConfigs), kMenuCompareConfigs, "Compare Configurations");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(flags(can.viewElementDifference), kMenuElementDifference, "View Map Element Difference");
    const UINT id = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    RunRowCommand(id, row);
}

void CValidateMapPaneDlg::RunRowCommand(UINT id, const mapfiles::ValidateRow& row) {
    // The view is looked up again because it may have closed while the menu was open. Each command
    // is also checked against the row again, so a call with a disabled command does nothing; a
    // dismissed menu ends in the default branch.
    CTopologyBaseView* view = GetView();
    if (view == nullptr)
        return;
    const mapfiles::RowCommands can = mapfiles::CommandsOfRow(row);
    switch (id) {
    case kMenuViewWorkspaceConfig:
        if (can.viewWorkspaceConfig)
            centres::CContextHelper::ViewDeviceConfigFile(row.device, 0, 0, -1);
        break;
    case kMenuViewMapConfig:
        if (can.viewMapConfig)
            NotepanelCenter::Instance()->ShowStoredConfig(row.device, GetMapConfigPath(row.device), 0, 0, -1);
        break;
    case kMenuCompareConfigs:
        if (can.compareConfigs) {
            // The paths are looked up at click time. They are held in named strings because the
            // message carries bare pointers, which stay valid only until this block ends; a
            // receiver that needs a path longer has to copy it.
            const std::string mapFile = GetMapConfigPath(row.device);
            const std::string workspaceFile = GetWorkspaceConfigPath(row.device);
            MessageDispatcher::Instance()->CallReceiver(0, kMsgCompareConfigFiles,
                                                        reinterpret_cast<WPARAM>(mapFile.c_str()),
                                                        reinterpret_cast<LPARAM>(workspaceFile.c_str()));
        }
        break;
    case kMenuElementDifference:
        if (can.viewElementDifference) {
            CMapElementDeffDlg dlg(AfxGetMainWnd());
            // View and device name go in before DoModal, since the dialog fills its report while
            // it initialises.
            dlg.SetView(view);
            dlg.SetDeviceName(row.device);
            dlg.DoModal();
        }
        break;
    default:
        break;
    }
}
