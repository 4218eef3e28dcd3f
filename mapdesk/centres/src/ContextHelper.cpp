// The device command dispatcher and the address and live commands of the
// context menus. A command either runs one of the program's own operations
// or goes to the outside module that owns the feature; modules this platform
// lacks tell the engineer so once and fail.
#include "centres/ContextHelper.h"

#include "centres/ExternalTools.h"
#include "centres/GuiCenterImpl.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devicedata/CExternalToolsDlg.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/CSnmpWalkDlg.h"
#include "devicedata/DeviceConfigFileAction.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/CDeviceTableDlg.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"

#include <algorithm>
#include <initializer_list>

namespace centres {
namespace {

// Takes a command id with a device and carries it out or passes it to the module in charge.
// ExecuteDeviceCommand works from the special to the general: two id ranges, ids without effect,
// the program's own commands, the cloud check, the stored tables, a switch over single ids and at
// last the id lists below. Whatever matches first wins, so the order of these steps is part of the
// behaviour. The remaining methods are mostly thin entries that fix an id or reorder arguments for
// the live-access and terminal modules, and the dispatcher calls several of them too.
constexpr const char* kTelnetUnsupported = "The function Telnet/SSH is not supported for the device type.";
constexpr const char* kNotNetflow = "This device is not configured as a NetFlow device.";
constexpr const char* kEmulatedFirewall = "Emulated config editing is not supported for firewall now.";
constexpr const char* kEmulatedSwitch = "Emulated config editing is not supported for L2 switch now.";
constexpr const char* kEmulatedOther = "Emulated config editing is not supported for this device now.";
constexpr const char* kMonitoring = "Monitoring devices";

bool In(unsigned id, std::initializer_list<unsigned> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Commands the live-access module carries out.
bool IsLiveAccessCommand(unsigned id) {
    // These lists are consulted after the switch, so 33053, 33055 and 33061 are handled by their
    // own cases and do not reach this test from the dispatcher. No id stands in two of the five
    // module lists, so adding one to a second list would make the order of the tests matter.
    return In(
        id, {394, 1665, 33046, 33051, 33053, 33055, 33061, 33604, 33716, 33837, 33913, 34051, 34227, 34704});
}

bool IsLayer2Command(unsigned id) {
    // The switch takes 1666, 33981, 33982 and 34054 before this list is asked.
    return In(id, {1666,  33366, 33367, 33368, 33369, 33376, 33442, 33443, 33444, 33445, 33446,
                   33447, 33498, 33533, 33534, 33612, 33620, 33621, 33644, 33645, 33646, 33926,
                   33927, 33957, 33981, 33982, 34052, 34053, 34054, 34055, 34056, 34424});
}

bool IsCollaborationCommand(unsigned id) {
    return In(id, {33097, 33469, 33470, 33471, 33472, 33619, 33658, 33659, 33660, 33661, 33662, 33663, 34057,
                   34058, 34059});
}

bool IsRouteTableCommand(unsigned id) {
    // 33138, 34148 and 34149 have cases of their own in the switch; the others are passed to the
    // route module by this list.
    return In(id, {1433, 33045, 33047, 33138, 33152, 33700, 34148, 34149, 34357});
}

bool IsDeviceCentreCommand(unsigned id) {
    // 33140 and 33141 open their dialogs from the switch. 33953 gets this far for an MPLS cloud
    // only, because IsMplsOnly stops it for other types.
    return In(id, {33128, 33140, 33141, 33953, 34173, 34174, 34441, 34462, 57718, 57719});
}

// Commands that do nothing in the program itself.
bool IsWithoutEffect(unsigned id) {
    return In(id, {32982, 32983, 33042, 33043, 33056, 33060, 33062, 33098, 33484, 33611});
}

// With no workspace devstock the result is a default TopoDevice, so callers check isValid()
// instead of a pointer.
TopoDevice WorkspaceDevice(const std::string& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    return topo ? topo->FindDevice(device) : TopoDevice();
}

void Tell(const char* text) {
    AfxMessageBox(text, MB_OK);
}

// MPLS cloud commands only make sense for a cloud.
bool IsMplsOnly(unsigned id) {
    return In(id, {33953, 34148, 34149});
}

} // namespace

void CContextHelper::ExecuteDeviceCommand(unsigned id, const std::string& device, int type,
                                          std::intptr_t extra) {
    // Both ends count, so this is ten ids, 20 to 29, and they skip all the checks below.
    if (id >= 20 && id <= 29) {
        // The external tools run for the device the menu was built for.
        ExternalTools& tools = ExternalTools::Context();
        // The device is set before the run because both calls work on the same shared tools
        // object.
        tools.PrepareForDevice(device);
        tools.RunExternalTool(id);
        return;
    }
    // Nine ids, 90 to 98. The id itself is passed on, as it tells ChangeDeviceSubType which choice
    // was made.
    if (id >= 90 && id <= 98) {
        ChangeDeviceSubType(id, device);
        return;
    }
    // The own commands are tried only for ids that have an effect, and a true result ends the
    // dispatch.
    if (IsWithoutEffect(id) || RunOwnDeviceCommand(id, device))
        return;
    // A cloud command for any other device type is dropped without a message.
    if (IsMplsOnly(id) && QVDeviceFactory::Instance()->GetMainType(type) != DeviceType::mpls_cloud)
        return;
    // The ARP, MAC, CDP and STP tables the workspace keeps show in windows of their own.
    if (const auto table = mapcommands::StoredTableOfCommand(id)) {
        mapcommands::ShowDeviceTable(device, *table);
        return;
    }

    switch (id) {
    // With no device an empty terminal window opens, whatever the type. A named device must be of
    // a real type, or the engineer is told that Telnet/SSH is not supported.
    case 33005:
        if (device.empty())
            GuiTermclientCenter::Instance()->OpenCliWindow("", "", 0);
        else if (DeviceType::IsRealDevice(type))
            GuiTermclientCenter::Instance()->OpenCliWindow(device, "", type);
        else
            Tell(kTelnetUnsupported);
        return;
    // Opens the terminal for the device without the type check that 33005 makes.
    case 33048:
        GuiTermclientCenter::Instance()->OpenCliWindow(device, "", type);
        return;
    // The device text is used as the address here, not as a device name.
    case 33599:
        OpenCliToAddress(device);
        return;
    case 33049:
        // These three types end quietly; every other type gets a message, with 1002 and 1009
        // having texts of their own.
        if (type == 1000 || type == 1001 || type == 1047)
            return; // edited where the emulated configuration lives
        Tell(type == 1002 ? kEmulatedFirewall : type == 1009 ? kEmulatedSwitch : kEmulatedOther);
        return;
    case 33050:
        PingDevice(device, type);
        return;
    case 33057:
        TraceRouteDevice(device, type);
        return;
    case 32989:
        outside::TellNotAvailable(kMonitoring);
        return;
    // The -1 goes to the action as its viewer argument.
    case 33052:
        ViewDeviceConfigFile(device, type, extra, -1);
        return;
    case 33053:
        ViewLiveConfigFile(device, type);
        return;
    case 33054:
        CompareDeviceConfigFiles(device, type, extra, nullptr);
        return;
    case 33055:
        RetrieveLiveConfig(device, type);
        return;
    case 33058:
    case 34104: // "Import Configuration File..." of a device the workspace lacks
        ImportConfigFile(device, type);
        return;
    // The host is used only when the centre exists and has one; otherwise the command does
    // nothing.
    case 32984: // "Locate in Workspace Pane"
        if (GuiCenterImpl* centre = GuiCenterImpl::GetInstance(); centre && centre->HasHost())
            centre->Host().LocateDevice(device);
        return;
    case 33059:
    case 34769:
        RemoveDevices(device.c_str(), type, true);
        return;
    case 33061:
        RetrieveLiveConfigForUpdate(device, type);
        return;
    case 33138: // "Route Table..."
    case 33145:
        ShowRouteTable(device, type);
        return;
    case 34148: // "Generate Virtual Routing Table"
        ComputeMplsCloudRoutingTable(device);
        return;
    case 34149: // "View Virtual Routing Table"
        ViewMplsCloudRoutingTable(device);
        return;
    // This id and the next two differ only in the number that selects the dataset: 8, 4 or 32.
    case 33981:
        ShowLayer2Dataset(device, 8);
        return;
    case 33982:
        ShowLayer2Dataset(device, 4);
        return;
    case 34054:
        ShowLayer2Dataset(device, 32);
        return;
    case 33140: // "Add to" "Device Group..."
        DevicepanelCenter::Instance()->OpenDeviceListDialog({{device, type}}, AfxGetMainWnd(), "");
        return;
    case 33141: // "Remove from" "Device Group..."
        DevicepanelCenter::Instance()->OpenDeviceList({{device, type}});
        return;
    case 33584:
        if (CPropertyBar* pane = CPropertyBar::GetMain())
            pane->ShowDeviceProperty(device, true);
        return;
    // The password check comes first, so a refused user gets no further. After it, the sheet opens
    // only for a device the workspace knows.
    case 32776:
        if (!GuiCenter::Instance()->CheckAdminPassword(5))
            return;
        if (GetCurrentGlobalDevstock() && WorkspaceDevice(device).isValid())
            GuiCenter::Instance()->ShowDevicePropertySheet(device, {});
        return;
    case 1666: {
        const TopoDevice known = WorkspaceDevice(device);
        // Only a device that is known and lacks NetFlow is refused. One the workspace does not
        // know goes on to the module.
        if (known.isValid() && !known.isConfigedNetflow()) {
            Tell(kNotNetflow);
            return;
        }
        BridgeviewCenter::Instance()->RunDeviceCommand(id, device, type);
        return;
    }
    case 34153:
        ShowcmdpanelCenter::Instance()->RunDeviceCommand(id, device, type);
        return;
    case 33922:
        devicedata::ShowExternalToolsEditor();
        return;
    // The id comes from a constant in another header. It must stay different from all other case
    // values here, or the switch does not compile.
    case devicedata::snmpwalk::kCommandId:
        devicedata::ShowSnmpWalkDialog();
        return;
    default:
        break;
    }
    // At most one module gets the command. An id found in none of the lists ends here without a
    // message.
    if (IsLiveAccessCommand(id))
        SlapanelCenter::Instance()->RunDeviceCommand(id, device, type);
    else if (IsLayer2Command(id))
        BridgeviewCenter::Instance()->RunDeviceCommand(id, device, type);
    else if (IsRouteTableCommand(id))
        RoutepanelCenter::Instance()->RunDeviceCommand(id, device, type);
    else if (IsDeviceCentreCommand(id))
        DevicepanelCenter::Instance()->RunDeviceCommand(id, device, type);
    else if (IsCollaborationCommand(id))
        GuiCollaborationCenter::Instance()->RunDeviceCommand(id, device, type);
}

int CContextHelper::AppendAddressCommands(CMenu* menu) {
    if (!menu)
        return 0;
    menu->AppendMenu(MF_STRING, ID_ADDRESS_CLI, "Telnet/SSH CLI...");
    menu->AppendMenu(MF_STRING, ID_ADDRESS_PING, "Ping...");
    // The result is that of the last append alone; the two earlier ones are not reported. A null
    // menu gives 0.
    return menu->AppendMenu(MF_STRING, ID_ADDRESS_TRACEROUTE, "Traceroute...");
}

int CContextHelper::AppendDeviceLiveCommands(CMenu* menu) {
    if (!menu)
        return 0;
    menu->AppendMenu(MF_STRING, ID_DEVICE_LIVE_PING, "Ping...");
    menu->AppendMenu(MF_STRING, ID_DEVICE_LIVE_TRACEROUTE, "Traceroute...");
    // As with the address commands, only the last append decides the result.
    return menu->AppendMenu(MF_STRING, ID_DEVICE_LIVE_TELNET, "Telnet...");
}

void CContextHelper::RunAddressCommand(const ContextCommandRequest& request) {
    // The name may be null in the request, and a std::string must not be built from a null
    // pointer.
    const std::string device = request.deviceName ? request.deviceName : "";
    switch (request.commandId) {
    case ID_ADDRESS_CLI:
        // The terminal gets the request's device and type along with the address, while ping and
        // trace route use the address alone with the fixed plain-address type.
        OpenCliWindow(device, request.deviceType, request.address);
        break;
    case ID_ADDRESS_TRACEROUTE:
        TraceRouteAddress(request.address, kPlainAddressType);
        break;
    case ID_ADDRESS_PING:
        PingAddress(request.address, kPlainAddressType);
        break;
    default:
        break;
    }
}

void CContextHelper::RunObjectCommand(unsigned id, const QVGuid2&) {
    // The view-pane command belongs to a shared workspace's session; opening
    // a path entity by its id comes with the path module's documents.
    if (id == ID_OBJECT_VIEW_PANE && GuiCenter::Instance()->HasAccessToken()) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, ID_OBJECT_VIEW_PANE, 0);
    }
}

int CContextHelper::PingDevice(const std::string& device, int type) {
    // The id is fixed here, so callers need no menu id. The dispatcher's case 33050 ends in this
    // same call, and the module's bool becomes 1 or 0.
    return SlapanelCenter::Instance()->RunDeviceCommand(33050, device, type) ? 1 : 0;
}

int CContextHelper::PingAddress(const std::string& address, int type) {
    // The address travels in the place of the device name, and the address command's id tells the
    // module so.
    return SlapanelCenter::Instance()->RunDeviceCommand(ID_ADDRESS_PING, address, type) ? 1 : 0;
}

int CContextHelper::RunLiveAccessWithTexts(const std::string& device, int type, const std::string& first,
                                           const std::string& second) {
    return SlapanelCenter::Instance()->RunLiveAccessWithTexts(device, type, first, second, AfxGetMainWnd(),
                                                              0);
}

void CContextHelper::CheckUnknownDevicesByText(const std::string& text) {
    // The workspace must be open and editable.
    if (!QVRoot::Instance()->CanModifyWorkspace(QVGuid2(-1), 1))
        return;
    CWnd* main = AfxGetMainWnd();
    // The tree message is sent only when the check returns 1 and there is a main window.
    // SendMessage returns after the window has handled it, so the tree message is dealt with
    // before this method ends.
    if (BenchpanelCenter::Instance()->CheckUnknownDevices(text, main) == 1 && main != nullptr)
        main->SendMessage(kMsgWorkspaceTreeChanged, 0, 0);
}

void CContextHelper::CheckUnknownDevicesById(std::intptr_t id) {
    // The same guard and the same follow-up message as in the check by text; a change to one most
    // likely belongs in the other.
    if (!QVRoot::Instance()->CanModifyWorkspace(QVGuid2(-1), 1))
        return;
    CWnd* main = AfxGetMainWnd();
    if (BenchpanelCenter::Instance()->CheckUnknownDevicesById(id, main) == 1 && main != nullptr)
        main->SendMessage(kMsgWorkspaceTreeChanged, 0, 0);
}

int CContextHelper::RunLiveAccessTask(const std::string& device, int type, const std::string& first,
                                      const std::string& second, int number, const std::string& last) {
    // Everything is passed through unchanged with the main window added, and the module's success
    // becomes 1 or 0.
    return SlapanelCenter::Instance()->RunLiveAccessTask(device, type, first, second, number, last,
                                                         AfxGetMainWnd())
               ? 1
               : 0;
}

// The number in the middle is accepted but ignored; the module is given two zeros instead.
void CContextHelper::OpenCliSession(const std::string& target, int, const std::string& command) {
    GuiTermclientCenter::Instance()->OpenCliSession(target, 0, 0, command);
}

int CContextHelper::PassTextToCli(const std::string& text) {
    return GuiTermclientCenter::Instance()->PassTextToCli(text) ? 1 : 0;
}

int CContextHelper::TraceRouteDevice(const std::string& device, int type) {
    return SlapanelCenter::Instance()->RunDeviceCommand(33057, device, type) ? 1 : 0;
}

int CContextHelper::RunLiveAccessTool(const std::string& device, int type) {
    // Uses the fixed id 33046, which the dispatcher also sends to this module through its
    // live-access list.
    return SlapanelCenter::Instance()->RunDeviceCommand(33046, device, type) ? 1 : 0;
}

int CContextHelper::RunLiveAccessOnRouter(const std::string& device, int routerType) {
    return SlapanelCenter::Instance()->RunDeviceCommand(33913, device, routerType) ? 1 : 0;
}

int CContextHelper::TraceRouteAddress(const std::string& address, int type) {
    return SlapanelCenter::Instance()->RunDeviceCommand(ID_ADDRESS_TRACEROUTE, address, type) ? 1 : 0;
}

void CContextHelper::OpenCliWindow(const std::string& device, int type, const std::string& address) {
    // The module expects the address before the type, while this method takes the type first. All
    // the values must be passed in the changed order.
    GuiTermclientCenter::Instance()->OpenCliWindow(device, address, type);
}

void CContextHelper::OpenCliToAddress(const std::string& address) {
    // An empty device name and type 0 open the window for an address alone.
    GuiTermclientCenter::Instance()->OpenCliWindow("", address, 0);
}

void CContextHelper::ViewDeviceConfigFile(const std::string& device, int subType, std::intptr_t, int viewer) {
    // Type 0 means the caller does not know it, so the workspace is asked. If the device is
    // unknown there too, the action is made with 0.
    if (subType == 0) {
        const TopoDevice known = WorkspaceDevice(device);
        if (known.isValid())
            subType = known.getSubType();
    }
    DeviceConfigFileAction action(device, subType);
    // The viewer argument must be set before ViewConfig, which is the call that does the work. The
    // action is a local object and ends with this method.
    action.SetViewerArgument(viewer);
    action.ViewConfig();
}

} // namespace centres
