// The map view's commands on lists of its devices and links (handed to the
// device centre, or a route propagation over them), the removal of devices
// from the map and from the workspace, a device's sub type changed from
// its menu, and IP accounting of the selection.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"

#include "benchbase/WorkspaceTopologyManager.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "centres/ContextHelper.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVDeviceFactory.h"
#include "devicedata/CPropertyBar.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#include "mfc/CWinApp.h"

#include <algorithm>

namespace {

const canvas::CCompDevice* AsDevice(const canvas::CCompBase* comp) {
    if (!comp || comp->IsDeleted() || comp->GetBaseType() != canvas::kBaseDevice)
        return nullptr;
    return dynamic_cast<const canvas::CCompDevice*>(comp);
}

// The map's links, each pair of ends once.
std::vector<LinkEntry> MapLinkEntries(const canvas::CNetMap& map) {
    std::vector<LinkEntry> links;
    for (const auto& comp : map.GetComponentList()) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(comp.get());
        if (!link || link->IsDeleted())
            continue;
        LinkEntry entry;
        entry.device1 = link->GetDevName(0);
        entry.interface1 = link->GetPortName(0);
        entry.device2 = link->GetDevName(1);
        entry.interface2 = link->GetPortName(1);
        if (std::find(links.begin(), links.end(), entry) == links.end())
            links.push_back(entry);
    }
    return links;
}

std::vector<DeviceListEntry> ListOf(const std::vector<std::string>& names, const GlobalDevstock* topo) {
    std::vector<DeviceListEntry> entries;
    for (const std::string& name : names)
        entries.push_back({name, topo ? topo->GetDeviceType(name) : 0});
    return entries;
}

// The selected device symbols the workspace knows, LANs and WANs left out,
// in selection order.
std::vector<TopoDevice> SelectedWorkspaceDevices(const canvas::CMapEditCtrl& edit,
                                                 const GlobalDevstock& topo) {
    std::vector<TopoDevice> known;
    for (const canvas::CCompBase* comp : edit.GetSelectObjectList())
        if (const canvas::CCompDevice* dev = AsDevice(comp)) {
            TopoDevice device = topo.FindDevice(dev->GetDevNmgrID());
            if (device.isValid() && !device.isLanOrWan())
                known.push_back(std::move(device));
        }
    return known;
}

} // namespace

std::vector<std::string> CTopologyView::SelectedDeviceNames() const {
    std::vector<std::string> names;
    for (const canvas::CCompBase* comp : m_editCtrl.GetSelectObjectList())
        if (const canvas::CCompDevice* dev = AsDevice(comp))
            names.push_back(dev->GetDevNmgrID());
    return names;
}

void CTopologyView::GetSelectedWorkspaceDevices(std::map<std::string, int>& devices) const {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !topo)
        return;
    for (const TopoDevice& known : SelectedWorkspaceDevices(m_editCtrl, *topo))
        devices[known.getName()] = known.getSubType();
}

// ---- device and link lists -----------------------------------------------------------

void CTopologyView::OnDeviceListCommand(UINT code) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    switch (code) {
    case kCmdListSelectedOrAll: {
        std::vector<std::string> names = SelectedDeviceNames();
        if (names.empty())
            GetMapDeviceNames(names);
        if (names.empty()) {
            AfxMessageBox(kNoDeviceInMap, MB_ICONINFORMATION);
            return;
        }
        DevicepanelCenter::Instance()->OpenDeviceListDialog(ListOf(names, topo), AfxGetMainWnd(), "");
        return;
    }
    case kCmdListSelected: {
        const std::vector<std::string> names = SelectedDeviceNames();
        if (names.empty()) {
            AfxMessageBox(kSelectDevices, MB_ICONINFORMATION);
            return;
        }
        DevicepanelCenter::Instance()->OpenDeviceList(ListOf(names, topo));
        return;
    }
    case 243: {
        maps::CDropAssistant assistant(*this);
        assistant.RunRoutePropagation(maps::RoutePropagationRequest{});
        return;
    }
    case 244:
        if (m_pNetMap)
            DevicepanelCenter::Instance()->OpenLinkEntries(MapLinkEntries(*m_pNetMap), {}, this);
        return;
    default:
        return;
    }
}

// The highlight check refuses (and says why) while the map is monitored or
// is the overview site map.
void CTopologyView::OnRoutePropagationRequest() {
    if (GuiCenter::Instance()->CanHighlightMap(true, nullptr))
        OnDeviceListCommand(243);
}

// ---- removal -------------------------------------------------------------------------

void CTopologyView::RemoveWorkspaceDevices(const std::vector<std::string>& names) {
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager || names.empty())
        return;
    std::string error;
    manager->RemoveDevices(names, error);
    if (!error.empty())
        AfxMessageBox(error.c_str(), MB_ICONINFORMATION);
}

void CTopologyView::OnDeleteSelectedObject() {
    if (m_editCtrl.GetSelectCount() != 1 || RefuseReadOnly())
        return;
    canvas::CCompBase* object = m_editCtrl.GetCurrentSelect() ? m_editCtrl.GetCurrentSelect()
                                                              : m_editCtrl.GetSelectObjectList().front();
    if (object->GetType() == canvas::kTypeEndSystem) {
        if (AfxMessageBox(kAskDeleteEndSystem, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // An end system the workspace holds leaves it too; the workspace
        // announces the deletion before and after it (event 265, code 83).
        const canvas::CCompDevice* dev = AsDevice(object);
        const GlobalDevstock* topo = GetCurrentGlobalDevstock();
        if (dev && topo && topo->GetDeviceMainType(dev->GetDevNmgrID()) == DeviceType::end_system)
            RemoveWorkspaceDevices({dev->GetDevNmgrID()});
    }
    // The page's own deletion: the object with its links and labels, one
    // undo step.
    if (m_editCtrl.GetSelectCount() == 1 && m_editCtrl.DeleteSelection())
        Invalidate(FALSE);
}

void CTopologyView::OnRemoveSelectedDevices() {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || !WorkspaceTopologyManager::ForCurrentWorkspace())
        return;
    std::vector<std::string> names;
    for (const TopoDevice& known : SelectedWorkspaceDevices(m_editCtrl, *topo))
        names.push_back(known.getName());
    if (names.empty() || AfxMessageBox(kAskRemoveFromMap, MB_YESNO) != IDYES)
        return;
    RemoveWorkspaceDevices(names);
}

void CTopologyView::OnRemoveMplsCloud() {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const canvas::CCompDevice* dev = AsDevice(m_editCtrl.GetCurrentSelect());
    if (!topo || !dev || dev->GetType() != canvas::kTypeMplsCloud ||
        !WorkspaceTopologyManager::ForCurrentWorkspace())
        return;
    if (AfxMessageBox(kAskRemoveFromWorkspace, MB_YESNO) != IDYES)
        return;
    RemoveWorkspaceDevices({dev->GetDevNmgrID()});
}

void CTopologyView::OnRemoveDevicesFromWorkspace() {
    if (AfxMessageBox(kAskRemoveFromWorkspace, MB_YESNO) != IDYES)
        return;
    std::map<std::string, int> devices;
    GetSelectedWorkspaceDevices(devices);
    std::vector<std::string> names;
    for (const auto& [name, type] : devices)
        names.push_back(name);
    RemoveWorkspaceDevices(names);
}

// ---- the selection's workspace devices for the device centre --------------------------

static std::vector<DeviceListEntry> TopoDeviceRecords(const std::map<std::string, int>& devices) {
    std::vector<DeviceListEntry> records;
    for (const auto& [name, type] : devices)
        if (DeviceType::IsTopoDevice(type))
            records.push_back({name, type});
    return records;
}

void CTopologyView::OnDeviceListToCentreWithOwner() {
    std::map<std::string, int> devices;
    GetSelectedWorkspaceDevices(devices);
    DevicepanelCenter::Instance()->OpenDeviceListDialog(TopoDeviceRecords(devices), AfxGetMainWnd(), "");
}

void CTopologyView::OnDeviceListToCentre() {
    std::map<std::string, int> devices;
    GetSelectedWorkspaceDevices(devices);
    DevicepanelCenter::Instance()->OpenDeviceList(TopoDeviceRecords(devices));
}

// ---- a device's sub type and icon ------------------------------------------------------

// The picture a device symbol shows: its own symbol, else its type's.
static int ShownSymbol(const canvas::CCompDevice& device) {
    return device.GetSymbolID() != 0 ? device.GetSymbolID() : device.GetType();
}

void CTopologyView::OnChangeDeviceSubType(UINT id) {
    if (m_editCtrl.GetSelectCount() != 1)
        return;
    auto* dev = dynamic_cast<canvas::CCompDevice*>(m_editCtrl.GetSelectObjectList().front());
    if (!AsDevice(dev))
        return;
    const int oldSymbol = ShownSymbol(*dev);
    const std::string name = dev->GetDevNmgrID();
    CContextHelper::ChangeDeviceSubType(id, name);
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->RefreshDeviceIfShown(name);
    // The symbol follows the type the workspace gives the device now. The
    // change of picture is no edit of the engineer's and is not undone.
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice known = topo ? topo->FindDevice(name) : TopoDevice();
    if (!known.isValid())
        return;
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(known.getSubType());
    const int newSymbol = reg ? reg->GetSymbolID() : 0;
    if (newSymbol == oldSymbol || newSymbol <= 0 || !m_pNetMap)
        return;
    // Some sub types' symbol numbers are the codes of other kinds of map
    // objects (2001 is a path object's): such a symbol is the device's
    // picture only, its type stays a device's.
    if (canvas::CCompDevice::IsDeviceType(newSymbol)) {
        dev->SetType(static_cast<std::uint16_t>(newSymbol));
        dev->SetSymbolID(0);
    } else {
        dev->SetSymbolID(newSymbol);
    }
    m_pNetMap->SetModified(true);
    Invalidate(TRUE);
}

// ---- IP accounting ------------------------------------------------------------------------

void CTopologyView::OnIpAccountingForSelection() {
    const auto* label = dynamic_cast<const canvas::CCompLabel*>(m_editCtrl.GetCurrentSelect());
    if (label && !label->IsDeleted() && label->GetValueType() == canvas::CCompLabel::kPortLabel) {
        OnPortLabelLiveAccess();
        return;
    }
    if (m_editCtrl.GetSelectCount() == 0)
        return;
    // The main window's IP accounting pane with the first selected router.
    std::string router;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    for (const canvas::CCompBase* comp : m_editCtrl.GetSelectObjectList()) {
        const canvas::CCompDevice* dev = AsDevice(comp);
        if (dev && topo && topo->FindDevice(dev->GetDevNmgrID()).isRouter()) {
            router = dev->GetDevNmgrID().substr(0, 79);
            break;
        }
    }
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(kMsgShowPane, kPaneIpAccounting, 1, &result);
    SlapanelCenter::Instance()->RunDeviceCommand(kCmdIpAccounting, router, 0);
}
