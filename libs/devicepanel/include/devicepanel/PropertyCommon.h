// What the device panel's property sources share: the texts and checks of
// their rows, where a device's configuration file is, and the way a source
// hands an interface to the configlet window under the grid.
#pragma once

#include "devstock/TopoDevice.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class CXTPPropertyGridItem;
class GlobalDevstock;

namespace devicepanel {

// The module an interface belongs to, by the slot part of its name:
// "GigabitEthernet1/0/2" and "Serial0/1" lie in "Slot 1" and "Slot 0";
// names without a slot ("Vlan10", "Loopback0") in "Fixed".
std::string ModuleOfInterface(const std::string& interfaceName);
inline constexpr const char* kFixedModule = "Fixed";

// A management address as the engineer types it: empty, or a dotted IPv4 address.
bool IsDottedIpv4OrEmpty(const std::string& text);

// The device's configuration file in the workspace's configuration data
// folder; empty when no workspace or topology is open, the device is not in
// it or it has no file there.
std::string DeviceConfigFilePath(const std::string& host);
// That file's modification time ("%Y-%m-%d %H:%M:%S"), or "Not in workspace".
std::string GetDeviceConfigFileTime(const std::string& host);
inline constexpr const char* kNotInWorkspace = "Not in workspace";

// The configlet window is the program's (a notepanel window): the program
// installs how one is asked to show a device's interface or module.
using ConfigletShower =
    std::function<void(CWnd* configlet, const std::string& device, const std::string& item)>;
void SetConfigletShower(ConfigletShower shower);
// Asks the installed shower; nothing without a window or a shower.
void ShowConfigletIn(CWnd* configlet, const std::string& device, const std::string& item);

// The far end of one link of an interface, in the order of the topology's links.
struct LinkPartner {
    std::string device;
    std::string interfaceName;
    LinkEntry::Kind kind = LinkEntry::Kind::L3;
};
std::vector<LinkPartner> LinkPartners(const GlobalDevstock& topo, const std::string& host,
                                      const std::string& interfaceName);
// What an interface row of a device says: its address ("unassigned" without
// one) and the devices its cable reaches, "10.1.254.22/30  to HQ-CORE1
// TenGigabitEthernet1/0/4". A port behind a switch has layer-3 neighbours
// through that switch, so the layer-2 ends are the partners when there are any.
std::string InterfaceRowText(const GlobalDevstock& topo, const TopoInterface& iface);

// A read-only text row under parent.
CXTPPropertyGridItem* AddReadOnlyItem(CXTPPropertyGridItem* parent, const std::string& caption,
                                      const std::string& value, const std::string& description = {});

// "Properties: <what>", the title of every source's pane.
std::string PropertiesTitle(const std::string& what);

} // namespace devicepanel
