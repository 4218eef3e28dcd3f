// The map view's device commands: the shared handler that turns a device
// command on the current selection into a context operation (or, with
// nothing fitting selected, the command's fallback), the four Ctrl keys of
// the device menu, and the commands that hand a device, an address, a port
// or the map's devices to the live-access, routing-table, device and
// layer-2 centres.
#include "maps/CTopologyView.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "centres/ContextHelper.h"
#include "chartroom/MapOpContext.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVDeviceFactory.h"
#include "dataport/KOMPlus.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A linear search is enough here: the lists are short and written at the call. Both command ids
// and symbol types are tested with it, the latter converted to UINT.
bool In(UINT id, std::initializer_list<UINT> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Null, deleted and non-device objects all come back as nullptr, so callers need one test for all
// three. The base type is checked before the cast, so an object of another base type is refused
// whatever its class.
const canvas::CCompDevice* AsDevice(const canvas::CCompBase* comp) {
    if (!comp || comp->IsDeleted() || comp->GetBaseType() != canvas::kBaseDevice)
        return nullptr;
    return dynamic_cast<const canvas::CCompDevice*>(comp);
}

// Goes by the symbol type alone and does not look at the deleted mark. OnDeviceCommand has already
// turned a deleted object into null before asking.
bool IsRouterOrSwitchSymbol(const canvas::CCompBase* comp) {
    return comp && In(comp->GetType(), {canvas::kTypeRouter, 1001, canvas::kTypeWap});
}

// A symbol of a device the workspace does not know, named by an address.
const canvas::CCompDevice* UnknownDeviceWithAddress(const canvas::CCompBase* comp,
                                                    const GlobalDevstock* topo) {
    const canvas::CCompDevice* dev = AsDevice(comp);
    // The address test uses the symbol's name, while the workspace lookup below uses its
    // GetDevNmgrID.
    if (!dev || !IpAddress::isValidIpAddress(dev->GetName()))
        return nullptr;
    // The && binds tighter than the ?:, so a missing topology counts as "not known" and the symbol
    // is returned. It is refused only when the workspace holds a valid device of that id.
    return topo && topo->FindDevice(dev->GetDevNmgrID()).isValid() ? nullptr : dev;
}

// The one selected object (the current one, else the first of the list).
canvas::CCompBase* SoleSelection(const canvas::CMapEditCtrl& edit) {
    // The count test also protects front() below: with exactly one object selected the list is not
    // expected to be empty.
    if (edit.GetSelectCount() != 1)
        return nullptr;
    return edit.GetCurrentSelect() ? edit.GetCurrentSelect() : edit.GetSelectObjectList().front();
}

} // namespace

// ---- the shared device-command handler -------------------------------------------

bool CTopologyView::DeviceTypeOf(const canvas::CCompBase* comp, const GlobalDevstock* topo, int& mainType,
                                 int& subType) {
    // The workspace's record decides when there is one; otherwise the type is derived from the
    // symbol. False means comp is no live device, and then mainType and subType keep the caller's
    // values, so callers set them beforehand.
    const canvas::CCompDevice* dev = AsDevice(comp);
    if (!dev)
        return false;
    if (topo) {
        const TopoDevice known = topo->FindDevice(dev->GetDevNmgrID());
        if (known.isValid()) {
            mainType = known.getMainType();
            subType = known.getSubType();
            return true;
        }
    }
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    // The order matters: the symbol gives the sub type, and the main type is then looked up from
    // that sub type.
    subType = factory->GetDeviceTypeBySymbolID(dev->GetDefaultSymbolID());
    mainType = factory->GetMainType(subType);
    return true;
}

// What a device command does when no device fits: live access that needs
// no device, with an empty name.
static void RunDeviceCommandFallback(UINT id) {
    // An id without a case here does nothing, so a command that needs a device ends quietly when
    // none fits.
    switch (id) {
    case maps::TopologyViewIds::kCmdPing:
        CContextHelper::PingDevice("", DeviceType::router);
        break;
    case maps::TopologyViewIds::kCmdLiveAccessTool:
        CContextHelper::RunLiveAccessTool("", DeviceType::router);
        break;
    case maps::TopologyViewIds::kCmdTraceroute:
    case maps::TopologyViewIds::kCmdTracerouteFrom:
        CContextHelper::TraceRouteDevice("", DeviceType::router);
        break;
    case maps::TopologyViewIds::kCmdPingFrom:
        CContextHelper::RunLiveAccessOnRouter("", DeviceType::router);
        break;
    case maps::TopologyViewIds::kCmdCliWindow:
        GuiTermclientCenter::Instance()->OpenCliWindow("", "", 0);
        break;
    default:
        break;
    }
}

// Works by elimination: first the map context, then the symbol check of three commands, then the
// cases that go to the fallback, and last the device's type. Only a device that passes them all
// reaches ExecuteDeviceCommand. The Ctrl keys in PreTranslateMessage come through here too.
void CTopologyView::OnDeviceCommand(UINT id) {
    MapOpContext context;
    // These four commands go on without a map context. The document, and with it the topology, may
    // then be null, and DeviceTypeOf falls back on the symbol.
    const bool contextOptional = In(id, {33047, 33981, 33982, 34054});
    if (!GetMapOpContext(&context) && !contextOptional)
        return;
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    // A deleted object counts as no selection, which leads to the fallback below rather than to a
    // silent return.
    if (current && current->IsDeleted())
        current = nullptr;
    // This has to come before the fallback test: with nothing selected these three commands show
    // the message instead of falling back.
    if (In(id, {33041, 33043, 33044}) && !IsRouterOrSwitchSymbol(current)) {
        AfxMessageBox(kSelectRouterOrSwitch, MB_ICONEXCLAMATION);
        return;
    }
    const canvas::CCompDevice* device = AsDevice(current);
    // Types 51 to 67, both included, are treated as if nothing were selected. For example, type 60
    // runs the fallback, while an object of type 68 that is no device stops at the next test and
    // does nothing.
    const bool drawing = current && current->GetType() >= 51 && current->GetType() <= 67;
    if (!current || drawing || (device && device->GetDevNmgrID().empty())) {
        RunDeviceCommandFallback(id);
        return;
    }
    if (!device)
        return;
    // The topology is taken from the document in the context, not from GetCurrentGlobalDevstock,
    // so the command uses the same document that it hands on.
    const GlobalDevstock* topo = context.pDocument ? context.pDocument->GetGNI() : nullptr;
    if (!topo && !contextOptional)
        return;
    int mainType = 0;
    int subType = -1;
    // device is not null here, so DeviceTypeOf succeeds; the test that can still stop the command
    // is the one for a negative sub type.
    if (!DeviceTypeOf(device, topo, mainType, subType) || subType < 0)
        return;
    // A traced address is recognised by its main type, the other two kinds by their sub type.
    // Devices of any other kind get the fallback at the end.
    if (DeviceType::IsRealDevice(subType) || mainType == DeviceType::traced_address ||
        DeviceType::IsMPLSCloud(subType)) {
        // The context travels as an integer holding the address of a local variable. It is valid
        // only until this method returns, so the receiver must not keep it.
        CContextHelper::ExecuteDeviceCommand(id, device->GetDevNmgrID(), subType,
                                             reinterpret_cast<std::intptr_t>(&context));
        return;
    }
    RunDeviceCommandFallback(id);
}

BOOL CTopologyView::PreTranslateMessage(MSG* pMsg) {
    // The hover tip is a passive window: it takes no keys of its own.
    // A key-down carries the virtual-key code, the upper-case letter for
    // either case; the lower-case codes are other keys (F3, F5, F6, keypad 7).
    if (pMsg && pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        // Each of the four keys returns TRUE even when OnDeviceCommand found nothing to do, so the
        // key goes no further. Other Ctrl keys drop through to the Escape test and the base class.
        switch (pMsg->wParam) {
        case 'U':
            OnDeviceCommand(kCmdPingFrom);
            return TRUE;
        case 'T':
            OnDeviceCommand(kCmdDeviceCli);
            return TRUE;
        case 'G':
            OnDeviceCommand(kCmdPing);
            return TRUE;
        case 'R':
            OnDeviceCommand(kCmdTraceroute);
            return TRUE;
        default:
            break;
        }
    }
    // Escape on the page also puts away the neighbour lists over it, as
    // Escape in a list does; the page's own Escape still follows.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && pMsg->hwnd == m_hWnd)
        HideExtendNeighbourWindows();
    return CTopologyBaseView::PreTranslateMessage(pMsg);
}

// ---- live access -------------------------------------------------------------------

// The main frame's live access to the Workspace pane's device.
void CTopologyView::OnLiveAccessForBrowserDevice() {
    // SendMessage returns only after the main window has handled the command. Without a main
    // window nothing happens.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kCmdLiveAccessTreeDevice, 0);
}

// A traceroute between the two selected devices.
void CTopologyView::OnLiveAccessBetweenTwo() {
    const auto& selection = m_editCtrl.GetSelectObjectList();
    // Exactly two objects are required, which also keeps the index i within ends[0] and ends[1] in
    // the loop.
    if (selection.size() != 2)
        return;
    struct End {
        std::string name;
        int type = -1;
        std::string text;
    } ends[2];
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    int i = 0;
    for (const canvas::CCompBase* comp : selection) {
        const canvas::CCompDevice* dev = AsDevice(comp);
        // One end that is no device gives up the whole command; nothing has been started yet at
        // this point.
        if (!dev)
            return;
        int mainType = 0;
        // The result can be ignored because dev has already passed AsDevice. A null topology is
        // allowed and gives the type of the symbol.
        DeviceTypeOf(dev, topo, mainType, ends[i].type);
        ends[i].name = dev->GetDevNmgrID();
        ends[i].text = dev->GetName();
        ++i;
    }
    // The order of the selection list decides which device is the first end and which the second.
    CContextHelper::RunLiveAccessTask(ends[0].name, ends[0].type, ends[0].text, ends[1].name, ends[1].type,
                                      ends[1].text);
}

void CTopologyView::OnPingUnknownAddress() {
    // The name has been checked to be a valid IP address, so it can be pinged as it stands.
    if (const canvas::CCompDevice* dev =
            UnknownDeviceWithAddress(SoleSelection(m_editCtrl), GetCurrentGlobalDevstock()))
        CContextHelper::PingAddress(dev->GetName(), DeviceType::unknown_device);
}

// The address from the device's access settings, when it has any.
static std::string ManagementAddressOr(const std::string& name) {
    DeviceSetting setting;
    KOMPlus* settings = KOMPlus::Instance();
    // No settings object, no entry for the name or a null address all lead to the name itself, so
    // the caller gets back what it passed in.
    if (settings && settings->GetDeviceSetting(name, setting) && !setting.getManageIpAddr().isNull())
        return setting.getManageIpAddr().textForm();
    return name;
}

void CTopologyView::OnLiveAccessUnknownAddress() {
    if (const canvas::CCompDevice* dev =
            UnknownDeviceWithAddress(SoleSelection(m_editCtrl), GetCurrentGlobalDevstock()))
        SlapanelCenter::Instance()->OpenLiveAccess(ManagementAddressOr(dev->GetName()),
                                                   DeviceType::unknown_device, this);
}

void CTopologyView::OnLiveAccessUnknownDevice() {
    const canvas::CCompDevice* dev = AsDevice(SoleSelection(m_editCtrl));
    // Only the symbol's type counts here. Unlike OnLiveAccessUnknownAddress, the name need not be
    // an address and the workspace is not asked.
    if (!dev || dev->GetType() != canvas::kTypeUnknownDevice)
        return;
    SlapanelCenter::Instance()->OpenLiveAccess(ManagementAddressOr(dev->GetName()), 1, this);
}

std::string CTopologyView::PathLinkDeviceNames(canvas::CCompBase* link) const {
    const auto* path = dynamic_cast<const canvas::CPathLinkBezier*>(link);
    std::string names;
    if (!path)
        return names;
    // Hops without a device are skipped and leave no blank line: hops R1, empty, R2 give "R1", a
    // line break, "R2". A device met on two hops is listed twice.
    for (const canvas::PathHopData& hop : path->GetHops())
        if (!hop.device.empty())
            names += (names.empty() ? "" : "\n") + hop.device;
    return names;
}

// The selection chooses among three cases: one path link gives its hop devices, one site gives the
// site, and no selection gives the map's devices. Any other selection does nothing.
void CTopologyView::OnMapDevicesToLiveAccess() {
    if (!m_pNetMap)
        return;
    const auto& selection = m_editCtrl.GetSelectObjectList();
    const std::string mapName = m_pNetMap->GetName();
    const std::string mapPath = m_pNetMap->GetFullName().string();
    // This branch returns even when the path names no device, so an empty path never turns into a
    // request for the whole map.
    if (selection.size() == 1 && selection.front()->GetType() == canvas::kTypePathLink) {
        const std::string names = PathLinkDeviceNames(selection.front());
        if (!names.empty())
            SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(names, mapName, mapPath);
        return;
    }
    if (selection.size() == 1 && selection.front()->GetType() == canvas::kTypeSite) {
        // The site's name is passed on only if the workspace has a site of that name; a site
        // symbol without one does nothing.
        if (CBaseline::Instance() && devicedata::FindWorkspaceSite(selection.front()->GetName()))
            SlapanelCenter::Instance()->OpenLiveAccess(selection.front()->GetName(), 4, this);
        return;
    }
    if (!selection.empty() || !AfxGetMainWnd())
        return;
    std::vector<std::string> devices;
    GetMapDeviceNames(devices);
    std::string names;
    for (const std::string& name : devices)
        names += (names.empty() ? "" : "\n") + name;
    // Unlike the path link case, this call is made even if the map has no devices, and names is
    // then empty.
    SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(names, mapName, mapPath);
}

// Close to OnMapDevicesToLiveAccess, but it passes only the names, without the map's name and
// path. A selected site has no case of its own and leaves names empty.
void CTopologyView::OnDevicesToLiveAccess() {
    if (!m_pNetMap)
        return;
    const auto& selection = m_editCtrl.GetSelectObjectList();
    std::string names;
    if (selection.size() == 1 && selection.front()->GetType() == canvas::kTypePathLink) {
        names = PathLinkDeviceNames(selection.front());
    } else if (selection.empty() && AfxGetMainWnd()) {
        std::vector<std::string> devices;
        GetMapDeviceNames(devices);
        for (const std::string& name : devices)
            names += (names.empty() ? "" : "\n") + name;
    }
    // Every selection that is not handled above ends here with an empty list, and nothing is
    // opened.
    if (!names.empty())
        SlapanelCenter::Instance()->OpenLiveAccessForDevice(names);
}

// ---- route tables and the device centre ----------------------------------------------

canvas::CCompBase* CTopologyView::RouteTableDevice() const {
    // The object may be deleted or no device at all, so both callers pass it through AsDevice
    // before using it.
    if (m_editCtrl.GetCurrentSelect())
        return m_editCtrl.GetCurrentSelect();
    const auto& selection = m_editCtrl.GetSelectObjectList();
    return selection.empty() ? nullptr : selection.front();
}

void CTopologyView::OnFixupRouteTable() {
    MapOpContext context;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const canvas::CCompDevice* dev = AsDevice(RouteTableDevice());
    // The context is only tested, to be sure that a map document is there. The device's type comes
    // from the current topology.
    if (!GetMapOpContext(&context) || !context.pDocument || !topo || !dev)
        return;
    RoutepanelCenter::Instance()->RunDeviceCommand(kCmdPingUnknownDevice, dev->GetDevNmgrID(),
                                                   topo->GetDeviceType(dev->GetDevNmgrID()));
}

void CTopologyView::OnNatTable() {
    // OnFixupRouteTable has no such test; here an empty selection ends the command before
    // RouteTableDevice is asked.
    if (m_editCtrl.GetSelectCount() == 0)
        return;
    MapOpContext context;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const canvas::CCompDevice* dev = AsDevice(RouteTableDevice());
    if (!GetMapOpContext(&context) || !context.pDocument || !topo || !dev)
        return;
    RoutepanelCenter::Instance()->RunDeviceCommand(kCmdNatTable, dev->GetDevNmgrID(),
                                                   topo->GetDeviceType(dev->GetDevNmgrID()));
}

// One selected workspace device of that main type goes to the device centre.
static void DeviceObjectToCentre(const canvas::CMapEditCtrl& edit, const GlobalDevstock* topo, int mainType) {
    const canvas::CCompDevice* dev = AsDevice(SoleSelection(edit));
    if (!dev || !topo)
        return;
    const TopoDevice known = topo->FindDevice(dev->GetDevNmgrID());
    // The symbol alone is not enough: the workspace must know the device, and its recorded main
    // type must be the requested one.
    if (known.isValid() && known.getMainType() == mainType)
        DevicepanelCenter::Instance()->ShowDeviceObject(mainType, known.getName());
}

void CTopologyView::OnEndSystemToDeviceCentre() {
    const canvas::CCompBase* sole = SoleSelection(m_editCtrl);
    // Besides the workspace's main type, the symbol itself must be an end system's. The call
    // manager and IP phone commands below go by the workspace type only.
    if (sole && sole->GetType() == canvas::kTypeEndSystem)
        DeviceObjectToCentre(m_editCtrl, GetCurrentGlobalDevstock(), DeviceType::end_system);
}

void CTopologyView::OnCallManagerToDeviceCentre() {
    DeviceObjectToCentre(m_editCtrl, GetCurrentGlobalDevstock(), DeviceType::call_manager);
}

void CTopologyView::OnIpPhoneToDeviceCentre() {
    DeviceObjectToCentre(m_editCtrl, GetCurrentGlobalDevstock(), DeviceType::ip_phone);
}

// ---- ports, IP SLA, NetFlow, IP accounting, MPLS clouds -------------------------------

std::string CTopologyView::PortLabelDeviceText(const std::string& labelDevice, const std::string& port) {
    std::string text = labelDevice;
    // An empty port would make the suffix a bare "-" and strip every hyphen, turning "core-sw-1"
    // into "coresw1".
    if (port.empty())
        return text;
    const std::string suffix = "-" + port;
    // Removes each occurrence, not just one at the end: "SW1-Gi0/1" with port "Gi0/1" becomes
    // "SW1". The search resumes at the place of the erasure, so copies that stand side by side
    // also go: "R-1-1" with port "1" becomes "R-1" and then "R".
    for (std::size_t at = text.find(suffix); at != std::string::npos; at = text.find(suffix, at))
        text.erase(at, suffix.size());
    return text;
}

bool CTopologyView::SelectedPortLabel(std::string& device, std::string& port) const {
    // Both outputs are cleared first because callers ignore the result and rely on empty strings
    // when no port label is selected.
    device.clear();
    port.clear();
    for (const canvas::CCompBase* comp : m_editCtrl.GetSelectObjectList()) {
        const auto* label = dynamic_cast<const canvas::CCompLabel*>(comp);
        if (label && !label->IsDeleted() && label->GetValueType() == canvas::CCompLabel::kPortLabel) {
            port = label->GetPortName();
            // The port must be read before this call, since PortLabelDeviceText needs it to cut it
            // out of the label's device text. The first port label in selection order wins.
            device = PortLabelDeviceText(label->GetDeviceName(), port);
            return true;
        }
    }
    return false;
}

void CTopologyView::OnPortLabelLiveAccess() {
    std::string device;
    std::string port;
    SelectedPortLabel(device, port);
    // Without a selected port label this still opens, with both strings empty.
    SlapanelCenter::Instance()->OpenPortLiveAccess(device, port);
}

void CTopologyView::OnPortLabelNetflow() {
    std::string device;
    std::string port;
    SelectedPortLabel(device, port);
    // Only the device is passed on; the port is fetched because SelectedPortLabel fills both.
    BridgeviewCenter::Instance()->RunDeviceCommand(kCmdPortLabelNetflow, device, 0);
}

// The selected device with its sub type; false when none is selected.
static bool SelectedDevice(const canvas::CMapEditCtrl& edit, const GlobalDevstock* topo, std::string& name,
                           int& subType) {
    // Looks at the current object only, not at the selection list. On false, name and subType stay
    // as the caller set them.
    const canvas::CCompDevice* dev = AsDevice(edit.GetCurrentSelect());
    int mainType = 0;
    if (!dev || !CTopologyView::DeviceTypeOf(dev, topo, mainType, subType))
        return false;
    name = dev->GetDevNmgrID();
    return true;
}

void CTopologyView::OnIpSlaCommand() {
    std::string name;
    int subType = 0;
    // There are three outcomes: a current device gets the command, no current object opens live
    // access with an empty name, and a current object that is no device does nothing.
    if (SelectedDevice(m_editCtrl, GetCurrentGlobalDevstock(), name, subType))
        CContextHelper::ExecuteDeviceCommand(kCmdIpSla, name, subType, 0);
    else if (!m_editCtrl.GetCurrentSelect())
        SlapanelCenter::Instance()->OpenLiveAccess("", 0, this);
}

void CTopologyView::OnNetflowCommand() {
    std::string name;
    int subType = 0;
    // Here, unlike in OnIpSlaCommand, a current object that is no device is treated like no
    // selection, and the command runs with an empty name.
    if (SelectedDevice(m_editCtrl, GetCurrentGlobalDevstock(), name, subType))
        CContextHelper::ExecuteDeviceCommand(kCmdNetflow, name, subType, 0);
    else
        BridgeviewCenter::Instance()->RunDeviceCommand(kCmdNetflow, "", 0);
}

void CTopologyView::OnIpAccountingCommand() {
    std::string name;
    int subType = 0;
    if (SelectedDevice(m_editCtrl, GetCurrentGlobalDevstock(), name, subType)) {
        CContextHelper::ExecuteDeviceCommand(kCmdIpAccountingDevice, name, subType, 0);
        return;
    }
    // The main window's IP accounting pane, as the live-access centre names it.
    SlapanelCenter::Instance()->GetPaneTitle(kPaneIpAccounting);
    // DispatchMessage needs somewhere to put its answer; the value is not read afterwards.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(kMsgShowPane, kPaneIpAccounting, 1, &result);
}

void CTopologyView::OnComputeMplsRoutingTable() {
    std::string name;
    int subType = 0;
    // The result is not checked: with no current device, name stays empty and is passed on like
    // that. OnViewMplsRoutingTable does the same.
    SelectedDevice(m_editCtrl, GetCurrentGlobalDevstock(), name, subType);
    CContextHelper::ComputeMplsCloudRoutingTable(name);
}

void CTopologyView::OnViewMplsRoutingTable() {
    std::string name;
    int subType = 0;
    SelectedDevice(m_editCtrl, GetCurrentGlobalDevstock(), name, subType);
    CContextHelper::ViewMplsCloudRoutingTable(name);
}
