// Fills the Workspace pane from the open workspace's topology.
#include "shell/WorkspacePane.h"

#include "shell/CDlgChooseDevices.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "centres/ContextHelper.h"
#include "corelib/DeviceType.h"
#include "devicedata/CPropertyBar.h"
#include "devicepanel/ConfigTextBlocks.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"
#include "session/BenchmarkFailedDevices.h"
#include "session/IQVAccessToken.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>

namespace {

// What an item of the tree stands for (its data under Qt::UserRole).
enum ItemKind {
    kPlaceholder = 0,
    kWorkspace = 1,
    kSite,
    kDevice,
    kInterface,
    kAcls,
    kAcl,
    kRouteTables,
    kRouteTable
};
// Where a device item keeps its sub type.
constexpr int kSubTypeRole = Qt::UserRole + 1;

// What the Type column says of a device: its kind, with maker and model
// when the workspace knows them ("Router (Cisco CISCO2911/K9)").
std::string TypeColumn(const TopoDevice& d) {
    std::string made = d.vendor;
    if (!d.model.empty())
        made += (made.empty() ? "" : " ") + d.model;
    const std::string kind = d.subType ? DeviceType::Int2Str(d.subType) : std::string();
    if (kind.empty() || kind == "Unknown")
        return made;
    return made.empty() ? kind : kind + " (" + made + ")";
}

ItemKind KindOf(const QTreeWidgetItem* item) {
    return static_cast<ItemKind>(item->data(0, Qt::UserRole).toInt());
}

QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, ItemKind kind, const std::string& name,
                         const std::string& detail) {
    auto* item = new QTreeWidgetItem(
        parent, QStringList{QString::fromStdString(name), QString::fromStdString(detail)});
    item->setData(0, Qt::UserRole, kind);
    return item;
}

// The device item above an item of its configuration.
QTreeWidgetItem* DeviceOf(QTreeWidgetItem* item) {
    while (item && KindOf(item) != kDevice)
        item = item->parent();
    return item;
}

// A network device's access lists and route tables, read from its stored
// configuration the first time their folder opens.
void FillConfigFolder(QTreeWidgetItem* folder) {
    const ItemKind kind = KindOf(folder);
    if ((kind != kAcls && kind != kRouteTables) || folder->childCount() != 1 ||
        KindOf(folder->child(0)) != kPlaceholder)
        return;
    delete folder->takeChild(0);
    QTreeWidgetItem* device = DeviceOf(folder);
    const auto lines = devicepanel::ConfigTextBlocks::Lines(
        devicepanel::ReadConfigText(devicepanel::StoredConfigPath(device->text(0).toStdString())));
    const auto names = kind == kAcls ? devicepanel::ConfigTextBlocks::AccessListNames(lines)
                                     : devicepanel::ConfigTextBlocks::RouteTableNames(lines);
    for (const std::string& name : names)
        NewItem(folder, kind == kAcls ? kAcl : kRouteTable, name, "");
}

// A double-click: the workspace, a device, an interface, an access list or a
// route table shows in the property pane; a site (or the devices without
// one) is drawn onto a new map.
void OnDoubleClick(QTreeWidgetItem* item) {
    if (!item || !CBaseline::Instance())
        return;
    CPropertyBar* pane = CPropertyBar::GetMain();
    QTreeWidgetItem* device = DeviceOf(item);
    const std::string host = device ? device->text(0).toStdString() : "";
    const int subType = device ? device->data(0, kSubTypeRole).toInt() : 0;
    switch (KindOf(item)) {
    case kPlaceholder:
        return;
    case kAcls:
        if (pane)
            pane->ShowDeviceAcls(host, subType, true);
        return;
    case kAcl:
        if (pane)
            pane->ShowAcl(host, item->text(0).toStdString(), subType, true);
        return;
    case kRouteTables:
        if (pane)
            pane->ShowDeviceRouteTables(host, subType, true);
        return;
    case kRouteTable:
        if (pane)
            pane->ShowRouteTable(host, item->text(0).toStdString(), subType, true);
        return;
    case kWorkspace:
        if (pane)
            pane->ShowBaselineProperty(true);
        return;
    case kDevice:
        if (pane)
            pane->ShowDeviceProperty(item->text(0).toStdString(), true);
        return;
    case kInterface:
        if (pane)
            pane->ShowInterfaceProperty(item->parent()->text(0).toStdString(), item->text(0).toStdString(),
                                        true);
        return;
    case kSite: {
        std::vector<std::string> devices;
        for (int i = 0; i < item->childCount(); ++i)
            devices.push_back(item->child(i)->text(0).toStdString());
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->MapDevicesOnNewMap(devices);
        return;
    }
    }
}

// A right click on a device: the device's menu, as the map offers it, whose
// command runs for that device. The pane owns the menu: the frame would grey
// every entry, since it asks the map's selection, not this device.
void ShowDeviceMenu(CWnd* pane, QTreeWidget* tree, QTreeWidgetItem* item, const QPoint& at) {
    tree->setCurrentItem(item);
    const std::string host = item->text(0).toStdString();
    const int subType = item->data(0, kSubTypeRole).toInt();
    CMenu menu;
    menu.CreatePopupMenu();
    if (mapcommands::BuildDeviceContextMenu(&menu, subType, nullptr, false, host.c_str()) == 0 &&
        menu.GetMenuItemCount() == 0)
        return;
    const QPoint global = tree->viewport()->mapToGlobal(at);
    const UINT command = menu.TrackPopupMenu(TPM_RETURNCMD, global.x(), global.y(), pane);
    if (command != 0)
        centres::CContextHelper::ExecuteDeviceCommand(command, host, subType, 0);
}

// The session the program runs in (ModeNone before any log-in).
int SessionMode() {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    session::IQVAccessToken* token = app ? app->GetAccessToken() : nullptr;
    return token ? token->GetMode() : session::IQVAccessToken::ModeNone;
}

void Colour(QTreeWidgetItem* device, const QColor& colour) {
    device->setForeground(0, colour);
    for (int i = 0; i < device->childCount(); ++i)
        device->child(i)->setForeground(0, colour);
}

} // namespace

void FailedDeviceMarks::Apply(const std::vector<QTreeWidgetItem*>& devices, const DeviceSet& failed) {
    if (!failed.empty())
        Repaint(devices, failed);
}

void FailedDeviceMarks::Repaint(const std::vector<QTreeWidgetItem*>& devices, const DeviceSet& failed) {
    for (QTreeWidgetItem* device : devices)
        Colour(device, failed.count(device->text(0).toStdString()) ? FailedColour() : OtherColour());
}

CWorkspacePane::CWorkspacePane() : m_subscriber(std::make_unique<Subscriber>(this)) {
    EventDispatcher::Instance()->Register(WorkspaceTopologyManager::kEventDevicesDeleted, m_subscriber.get());
}

CWorkspacePane::~CWorkspacePane() {
    EventDispatcher::Instance()->UnRegister(m_subscriber.get());
}

void CWorkspacePane::Subscriber::OnPublishAfter(PublishData data) {
    if (data.nCode == WorkspaceTopologyManager::kCodeDeleted)
        m_pane->Refresh();
}

QWidget* CWorkspacePane::CreateWidget(QWidget* parent, DWORD) {
    m_tree = new QTreeWidget(parent);
    m_tree->setHeaderLabels({"Name", "Type"});
    // The name column always fits its widest shown name, and the header
    // follows the tree as it is filled and unfolded.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(true);
    // A double-click acts on the item; it does not fold it.
    m_tree->setExpandsOnDoubleClick(false);
    // A folder of a device's configuration is read when it first opens. The
    // tree may be opening many items at once (the '*' key) while it lays
    // them out: the folder is filled after that, never in the middle of it.
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree, [this](QTreeWidgetItem* item) {
        QTimer::singleShot(0, m_tree, [this, item] {
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                if (*it == item) {
                    FillConfigFolder(item);
                    return;
                }
        });
    });
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree,
                     [](QTreeWidgetItem* item, int) { OnDoubleClick(item); });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_tree, &QTreeWidget::customContextMenuRequested, m_tree,
                     [this](const QPoint& at) { ShowContextMenu(at); });
    Refresh();
    return m_tree;
}

void CWorkspacePane::Refresh() {
    if (!m_tree)
        return;
    m_tree->clear();
    m_failed.clear();
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetGNI()) {
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"No workspace is open", ""}));
        return;
    }
    const GlobalDevstock& topo = *ws->GetGNI();
    auto* root = new QTreeWidgetItem(QStringList{QString::fromStdString(ws->GetName()), "Workspace"});
    root->setData(0, Qt::UserRole, kWorkspace);
    m_tree->addTopLevelItem(root);
    std::map<std::string, QTreeWidgetItem*> sites;
    for (const TopoDevice& d : topo.GetDevices()) {
        // The LAN segments the topology derives sit in a folder of their own.
        const bool lan = DeviceType::IsWanOrLan(d.mainType) && d.site.empty();
        const std::string site = lan ? "LANs" : d.site.empty() ? "Devices" : d.site;
        auto& item = sites[site];
        if (!item)
            item = NewItem(root, kSite, site, d.site.empty() ? "" : "Site");
        QTreeWidgetItem* device = NewItem(item, kDevice, d.name, lan ? std::string("LAN") : TypeColumn(d));
        device->setData(0, kSubTypeRole, d.subType);
        for (const TopoInterface& i : topo.GetInterfaces(d.name))
            NewItem(device, kInterface, i.name, i.ip.isNull() ? "" : i.ip.textFormForUI());
        if (DeviceType::IsNetworkDevice(d.subType))
            for (ItemKind folder : {kAcls, kRouteTables})
                NewItem(NewItem(device, folder, folder == kAcls ? "Access Lists" : "Route Tables", ""),
                        kPlaceholder, "", "");
    }
    // The devices that failed in the last benchmark, as the workspace keeps them.
    session::FailedDevicesList().LoadFromFile(m_failed);
    FailedDeviceMarks::Apply(DeviceItems(), m_failed);
    root->setExpanded(true);
}

std::vector<QTreeWidgetItem*> CWorkspacePane::DeviceItems() const {
    std::vector<QTreeWidgetItem*> devices;
    if (m_tree)
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            if (KindOf(*it) == kDevice)
                devices.push_back(*it);
    return devices;
}

void CWorkspacePane::ShowContextMenu(const QPoint& at) {
    QTreeWidgetItem* item = m_tree->itemAt(at);
    if (!item || !CBaseline::Instance())
        return;
    if (KindOf(item) == kDevice) {
        ShowDeviceMenu(this, m_tree, item, at);
        return;
    }
    if (KindOf(item) != kWorkspace)
        return;
    m_tree->setCurrentItem(item);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdRefreshFailedDevices, kRefreshFailedDevicesText);
    menu.AppendMenu(MF_STRING, shell::ID_BUILD_TOPOLOGY, "Build Topology");
    menu.AppendMenu(MF_STRING, shell::ID_REBUILD_TOPOLOGY, "Rebuild Topology...");
    menu.AppendMenu(MF_SEPARATOR);
    // The group mappings are the frame's messages; the menu carries them as
    // the message numbers, which no command of the frame uses.
    menu.AppendMenu(MF_STRING, shell::WM_QV_MAP_DEVICE_GROUPS, "Map Device Groups...");
    menu.AppendMenu(MF_STRING, shell::ID_MAP_SWITCH_GROUPS, "Map Switch Groups...");
    menu.AppendMenu(MF_STRING, shell::WM_QV_MAP_SITES, "Map Sites...");
    menu.AppendMenu(MF_STRING, shell::WM_QV_MAP_LINK_GROUPS, "Map Link Groups...");
    menu.AppendMenu(MF_STRING, shell::WM_QV_DOCUMENT_DEVICE_GROUP, "Document Device Group...");
    // The pane carries out its own command (the frame has no handler for
    // it); the topology commands are the frame's.
    const QPoint global = m_tree->viewport()->mapToGlobal(at);
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, global.x(), global.y(), this);
    if (chosen == kCmdRefreshFailedDevices)
        RefreshFailedDevices();
    else if (chosen == shell::WM_QV_MAP_DEVICE_GROUPS || chosen == shell::WM_QV_MAP_SITES ||
             chosen == shell::WM_QV_MAP_LINK_GROUPS) {
        if (CWnd* frame = AfxGetMainWnd())
            frame->SendMessage(chosen, 0, 0);
    } else if (chosen == shell::WM_QV_DOCUMENT_DEVICE_GROUP) {
        DocumentDeviceGroup();
    } else if (chosen != 0)
        if (CWnd* frame = AfxGetMainWnd())
            frame->SendMessage(WM_COMMAND, chosen, 0);
}

// The engineer picks one device group, whose map the frame documents.
void CWorkspacePane::DocumentDeviceGroup() {
    std::vector<DeviceList> groups;
    NetmodelStore(*CBaseline::Instance()->GetDB()).LoadDeviceLists(groups);
    std::vector<std::string> names;
    for (const DeviceList& g : groups)
        names.push_back(g.GetName());
    if (names.empty()) {
        AfxMessageBox(CMainFrame::kNoDeviceGroups, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDlgChooseDevices dialog(AfxGetMainWnd(), names, "Document Device Group",
                             "Device groups of the workspace:");
    if (dialog.DoModal() != IDOK || dialog.Chosen().empty())
        return;
    for (const DeviceList& g : groups)
        if (g.GetName() == dialog.Chosen().front())
            if (CWnd* frame = AfxGetMainWnd()) {
                LentFramePayload<shell::DocumentedGroup> lent(&g);
                frame->SendMessage(shell::WM_QV_DOCUMENT_DEVICE_GROUP, static_cast<WPARAM>(lent.Handle()), 1);
            }
}

void CWorkspacePane::RefreshFailedDevices() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || m_query.Busy())
        return;
    switch (SessionMode()) {
    case session::IQVAccessToken::ModeServerOnline:
        break;
    case session::IQVAccessToken::ModeServerApplied:
        // Asked now, the query would find nothing and empty the kept list.
        AfxMessageBox(kServerNotReachable, MB_OK | MB_ICONINFORMATION);
        return;
    default:
        AfxMessageBox(kNoServerInLocalSession, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The server is asked on a worker while the window stays live. The list
    // file stays that of the workspace open now, even when another one is
    // opened before the answer comes.
    const QVGuid2 asked = ws->GetGuid();
    session::BenchmarkFailedDevices list(session::FailedDevicesList().File());
    FailedDeviceMarks::DeviceSet found = m_failed;
    m_query.Run([&list, &found] {
        list.QueryFromServer(found);
        return true;
    });
    // A workspace that changed meanwhile keeps its own marks.
    if (!CBaseline::Instance() || CBaseline::Instance()->GetGuid() != asked)
        return;
    m_failed = std::move(found);
    FailedDeviceMarks::Repaint(DeviceItems(), m_failed);
}

std::string CWorkspacePane::GetSelectedDeviceName() const {
    QTreeWidgetItem* device = m_tree ? DeviceOf(m_tree->currentItem()) : nullptr;
    return device ? device->text(0).toStdString() : std::string();
}

QTreeWidgetItem* CWorkspacePane::FindDeviceItem(const std::string& hostName) const {
    if (!m_tree || hostName.empty())
        return nullptr;
    const QString name = QString::fromStdString(hostName);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (KindOf(*it) == kDevice && (*it)->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

void CWorkspacePane::SelectItem(QTreeWidgetItem* item) {
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_tree->clearSelection();
    m_tree->setCurrentItem(item);
    item->setSelected(true);
    m_tree->scrollToItem(item);
}

bool CWorkspacePane::LocateDevice(const std::string& hostName) {
    QTreeWidgetItem* device = FindDeviceItem(hostName);
    if (!device)
        return false;
    SelectItem(device);
    return true;
}

bool CWorkspacePane::LocateDeviceChild(const std::string& hostName, const std::string& childText) {
    QTreeWidgetItem* device = FindDeviceItem(hostName);
    if (!device)
        return false;
    const QString prefix = QString::fromStdString(childText);
    for (int i = 0; i < device->childCount(); ++i) {
        QTreeWidgetItem* child = device->child(i);
        if (child->text(0).startsWith(prefix)) {
            device->setExpanded(true);
            SelectItem(child);
            return true;
        }
    }
    return false;
}
