// The commands a device of a given type offers in its context menu, and the
// two small lookups the map view makes on device symbols. The builder knows
// nothing of the map; the map's device menus, the context helper and the
// workspace tree all call it.
#pragma once

#include "mfc/CMenu.h"

class CTopologyBaseView;
namespace canvas {
class CCompBase;
}

namespace mapcommands {

// Command ids of the device menu.
enum DeviceMenuId : unsigned {
    ID_DEVICE_TOOL_FIRST = 20, // the external tools, 20 to 29
    ID_DEVICE_TOOL_LAST = 29,
    ID_DEVICE_CHANGE_TYPE_FIRST = 90, // "Set as <type>", 90 to 98
    ID_DEVICE_CHANGE_TYPE_LAST = 98,
    ID_DEVICE_SETTINGS = 33051,
    ID_DEVICE_CLI_SETTINGS = 34227,
    ID_DEVICE_CLI = 33048,
    ID_DEVICE_PING = 33050,
    ID_DEVICE_TRACEROUTE = 33057,
    ID_DEVICE_CONFIGURATION = 33052,
    ID_DEVICE_ROUTE_TABLE = 33138,
    ID_DEVICE_ARP_TABLE = 33369,
    ID_DEVICE_MAC_TABLE = 33367,
    ID_DEVICE_CDP_TABLE = 34052,
    ID_DEVICE_STP_TABLE = 34424,
    ID_DEVICE_FIXUP_ROUTE_TABLE = 33152,
    ID_DEVICE_NAT_TABLE = 34357,
    ID_DEVICE_EXECUTE_SHOW = 33837,
    ID_DEVICE_VIEW_SHOW_OUTPUTS = 34153,
    ID_DEVICE_PING_FROM = 33913,
    ID_DEVICE_TRACEROUTE_FROM = 33604,
    ID_DEVICE_TOOLS_CUSTOMIZE = 33922,
    ID_DEVICE_SNMP_WALK = 34680,
    ID_DEVICE_COPY = 34825,
    ID_DEVICE_REMOVE_CONFIGURATION = 34769,
    ID_DEVICE_PROPERTIES = 33584,
};

// The settings file of the external tools and its section: each key is the
// caption of one tool.
constexpr const char* kToolsFile = "QVTools.ini";
constexpr const char* kToolsSection = "tools";
constexpr int kMaxTools = 10;
constexpr int kRunModelCopyDevices = 6;

// Appends the context menu of a device of deviceType to menu. view (may be
// null) only tells whether the device sits on a design map; the short form
// stops after the command-line, ping and traceroute group. Returns 0 when
// the type offers nothing (or is no real device), else the success of the
// last append.
int BuildDeviceContextMenu(CMenu* menu, int deviceType, CTopologyBaseView* view, bool shortForm,
                           const char* deviceName);

// The device type of a device symbol (by its symbol), -1 for any other
// object.
int GetDeviceTypeOfDrawObject(const canvas::CCompBase* object);

// Appends "Separator" style separators and popups the way the menus do.
void AppendSeparator(CMenu* menu);
// Attaches popup (built with new and CreatePopupMenu) to menu under caption;
// menu owns it from then on. Returns the success of the append.
BOOL AppendPopup(CMenu* menu, CMenu* popup, const char* caption);

} // namespace mapcommands
