// The inner layer of a device's context menu: the commands its device type
// supports, asked of the device-type registry action by action.
#include "mapcommands/DeviceContextMenu.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"

#include "centres/ContextHelper.h"
#include "devicedata/ExternalToolsFile.h"
#include "devicedata/GenericDeviceSheet.h"

#include <string>
#include <vector>

namespace mapcommands {
namespace {

// The device actions the menu asks of a type's register.
enum Action : int {
    // These numbers are passed to SupportsAction as they stand, so they must agree with the ones
    // the device-type registry uses.
    kActionShowCommands = 8,
    kActionSettings = 11,
    kActionPingFrom = 14,
    kActionTracerouteFrom = 15,
    kActionFromGroup = 16,
    kActionConfiguration = 18,
    kActionRouteTable = 24,
    kActionFixupRouteTable = 25,
    kActionArpTable = 26,
    kActionMacTable = 28,
    kActionCdpTable = 30,
    kActionNatTable = 51,
    kActionStpTable = 52,
};

bool HasItems(const CMenu* menu) {
    return menu->GetMenuItemCount() > 0;
}

// The first ten titles of the tools file, as its editor wrote them.
std::vector<std::string> ExternalTools() {
    return devicedata::ExternalToolsFile().MenuTitles();
}

// The view must not be null; the caller tests that first.
bool IsDesignMap(CTopologyBaseView* view) {
    return view->GetNetMap() && view->GetNetMap()->GetNetMapType() == canvas::kMapL3;
}

// The other sub-types of the device's main type that the device-type
// registry knows, each as "Set as <name>"; the context helper reads which
// sub-type a chosen command stands for. A type without relatives gets no
// pop-up.
void AppendChangeDeviceType(CMenu* menu, int type) {
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    const int mainType = factory->GetMainType(type);
    // A main type of 0 ends the search here, before a pop-up is made.
    if (mainType == 0)
        return;
    CMenu* change = CMenu::NewPopupMenu();
    UINT id = ID_DEVICE_CHANGE_TYPE_FIRST;
    for (int related : factory->GetSubTypes(mainType, false)) {
        // A skipped type uses up no id, so the ids run without gaps: for relatives 10, 11 and 12
        // of a device of type 11, type 10 gets the first id and 12 the second. Once the range is
        // used up, the remaining types are left out.
        if (related == type || id > ID_DEVICE_CHANGE_TYPE_LAST)
            continue;
        // The id is registered before the increment in the next line, so the entry and the menu
        // item carry the same number. Moving the increment would make a command choose the wrong
        // type.
        centres::CContextHelper::SetChangeTypeEntry(id, related);
        change->AppendMenu(MF_STRING, id++, ("Set as " + factory->GetSubTypeName(related)).c_str());
    }
    // The menu takes over a pop-up that is appended; an empty one was not handed on and has to be
    // deleted here.
    if (HasItems(change))
        AppendPopup(menu, change, "Change Device Type");
    else
        delete change;
}

} // namespace

void AppendSeparator(CMenu* menu) {
    menu->AppendMenu(MF_SEPARATOR, 0, "Separator");
}

BOOL AppendPopup(CMenu* menu, CMenu* popup, const char* caption) {
    // With MF_POPUP the id parameter carries the pop-up itself instead of a command number.
    return menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption);
}

// The items depend on what the type's register supports and on whether the type is a real device.
// The order of the calls is the order on screen. A result of 0 does not mean an empty menu: a type
// that has settings but is no real device gets its items and still returns 0.
int BuildDeviceContextMenu(CMenu* menu, int t, CTopologyBaseView* view, bool shortForm, const char* device) {
    if (!menu)
        return 0;
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(t);
    if (!reg)
        return 0;
    auto has = [reg](int action) { return reg->SupportsAction(action); };
    const bool real = DeviceType::IsRealDevice(t);
    const bool settings = has(kActionSettings);
    // From here on the type is a real device, has settings, or both, so at least one item follows.
    if (!real && !settings)
        return 0;
    const bool shared = QVEnvironment::Instance()->IsShareWorkspace();
    // The caption alone tells shared from local settings; the command id is the same for both.
    if (settings)
        menu->AppendMenu(MF_STRING, ID_DEVICE_SETTINGS,
                         shared ? "Shared Device Settings..." : "Device Settings...");
    if (real && shared)
        menu->AppendMenu(MF_STRING, ID_DEVICE_CLI_SETTINGS, "Telnet/SSH CLI Settings...");
    // The test keeps a separator from becoming the first line of the menu.
    if (HasItems(menu))
        AppendSeparator(menu);
    if (real) {
        menu->AppendMenu(MF_STRING, ID_DEVICE_CLI, "Telnet/SSH CLI...\tCtrl+T");
        menu->AppendMenu(MF_STRING, ID_DEVICE_PING, "Ping to...\tCtrl+G");
        menu->AppendMenu(MF_STRING, ID_DEVICE_TRACEROUTE, "Traceroute to...\tCtrl+R");
    }
    // The short form stops after the basic commands. It ends with a separator, ready for items the
    // caller adds below, and returns 1.
    if (shortForm) {
        if (!HasItems(menu))
            return 0;
        menu->AppendMenu(MF_SEPARATOR, 0, "Separator");
        return 1;
    }
    if (HasItems(menu))
        AppendSeparator(menu);

    if (has(kActionConfiguration) || has(kActionRouteTable) || has(kActionArpTable) || has(kActionMacTable) ||
        has(kActionCdpTable) || has(kActionFixupRouteTable) || has(kActionNatTable)) {
        CMenu* data = CMenu::NewPopupMenu();
        if (has(kActionConfiguration))
            data->AppendMenu(MF_STRING, ID_DEVICE_CONFIGURATION, "Device Configuration...");
        if (has(kActionRouteTable))
            data->AppendMenu(MF_STRING, ID_DEVICE_ROUTE_TABLE, "Route Table...");
        if (has(kActionArpTable))
            data->AppendMenu(MF_STRING, ID_DEVICE_ARP_TABLE, "ARP Table...");
        if (has(kActionMacTable))
            data->AppendMenu(MF_STRING, ID_DEVICE_MAC_TABLE, "MAC Table...");
        if (has(kActionCdpTable))
            data->AppendMenu(MF_STRING, ID_DEVICE_CDP_TABLE, "CDP Table...");
        if (has(kActionStpTable))
            data->AppendMenu(MF_STRING, ID_DEVICE_STP_TABLE, "STP Table...");
        // The separator belongs to the last two entries, so it is added just when at least one of
        // them follows.
        if (has(kActionFixupRouteTable) || has(kActionNatTable)) {
            AppendSeparator(data);
            if (has(kActionFixupRouteTable))
                data->AppendMenu(MF_STRING, ID_DEVICE_FIXUP_ROUTE_TABLE, "Fix-up Route Table...");
            if (has(kActionNatTable))
                data->AppendMenu(MF_STRING, ID_DEVICE_NAT_TABLE, "NAT Table...");
        }
        // As with the device type pop-up, the menu owns what is appended and this method frees
        // what is not.
        if (HasItems(data))
            AppendPopup(menu, data, "Device Data");
        else
            delete data;
    }
    if (has(kActionShowCommands)) {
        CMenu* show = CMenu::NewPopupMenu();
        show->AppendMenu(MF_STRING, ID_DEVICE_EXECUTE_SHOW, "Execute Show Commands...");
        show->AppendMenu(MF_STRING, ID_DEVICE_VIEW_SHOW_OUTPUTS, "View Show Command Outputs...");
        AppendPopup(menu, show, "Show Commands");
        if (HasItems(menu))
            AppendSeparator(menu);
    }
    // A device described by hand is changed on its generic device page.
    if (real && device && devicedata::generic::IsGenericDevice(device))
        menu->AppendMenu(MF_STRING, devicedata::generic::kCmdModifyDevice, "Modify Device...");
    if (real) {
        if (HasItems(menu))
            AppendSeparator(menu);
        CMenu* tools = CMenu::NewPopupMenu();
        if (has(kActionPingFrom) || has(kActionTracerouteFrom) || has(kActionFromGroup)) {
            if (has(kActionPingFrom))
                tools->AppendMenu(MF_STRING, ID_DEVICE_PING_FROM, "Ping from\tCtrl+U");
            if (has(kActionTracerouteFrom))
                tools->AppendMenu(MF_STRING, ID_DEVICE_TRACEROUTE_FROM, "Traceroute from\tF12");
        }
        // The SNMP walk tool asks for its own address; it is offered beside
        // the device's other tools.
        tools->AppendMenu(MF_STRING, ID_DEVICE_SNMP_WALK, "SNMP Walk...");
        AppendSeparator(tools);
        // The tools are numbered from the first id in the order of their titles, so the third
        // title has the first id plus 2. The distance from the first id thus gives the title's
        // position.
        UINT id = ID_DEVICE_TOOL_FIRST;
        for (const std::string& tool : ExternalTools())
            tools->AppendMenu(MF_STRING, id++, tool.c_str());
        tools->AppendMenu(MF_STRING, ID_DEVICE_TOOLS_CUSTOMIZE, "Customize...");
        AppendPopup(menu, tools, "Advanced Tools");
    }
    // Without a view the change of type is offered as well; with one, the map must be a design
    // map. The null test stands first because IsDesignMap uses the view unchecked.
    if (t != DeviceType::unknown_device && (!view || IsDesignMap(view)))
        AppendChangeDeviceType(menu, t);
    // A type that is no real device ends here: copying, removing a configuration and properties
    // are for real devices.
    if (!real)
        return 0;
    if (QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() == kRunModelCopyDevices) {
        AppendSeparator(menu);
        // This item goes in at position 0, above everything added so far, while the other
        // additions go to the end.
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_DEVICE_COPY, "Copy Device(s)");
        AppendSeparator(menu);
        menu->AppendMenu(MF_STRING, ID_DEVICE_REMOVE_CONFIGURATION, "Remove Configuration from Map");
    }
    AppendSeparator(menu);
    // For the full menu the result is that of this last append.
    return menu->AppendMenu(MF_STRING, ID_DEVICE_PROPERTIES, "Properties...");
}

// The type comes from the symbol that is drawn, without a look at the topology. A null object
// fails the cast, so the base type is read from an existing object only; -1 stands for anything
// that is no device.
int GetDeviceTypeOfDrawObject(const canvas::CCompBase* object) {
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(object);
    if (!device || object->GetBaseType() != canvas::kBaseDevice)
        return -1;
    return QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(device->GetSymbolID());
}

} // namespace mapcommands
