// The cells of the asset report's rows.
#include "netdoc/AssetReportRows.h"

#include "netdoc/AssetReportFacts.h"
#include "netdoc/CsvFile.h"
#include "netdoc/DocLayer2Records.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "netprims/InterfaceTypeCfg.h"

namespace netdoc {
namespace {

AssetCell Plain(std::string text) {
    return {std::move(text), false};
}
// Marks the cell for quoting. The flag goes to CsvFile::Cell with the text; it is set for texts
// that may hold a comma, such as the VLAN list "10,20".
AssetCell Quoted(std::string text) {
    return {std::move(text), true};
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The VLANs in which the spanning tree blocks the port, "10,20".
std::string BlockingVlans(const SwitchPort& port, const std::vector<StpVlan>* stp) {
    std::string text;
    // Without spanning-tree tables the cell is empty, the same as for a port that is blocked
    // nowhere.
    if (!stp)
        return text;
    const InterfaceTypeCfg& names = InterfaceTypeCfg::Instance();
    // Ports are matched with sameInterface, not by comparing the strings, and the state by its
    // first three letters, so text after "BLK" does not matter.
    for (const StpVlan& vlan : *stp)
        for (const StpPort& p : vlan.ports)
            if (names.sameInterface(p.interfaceName, port.name) && p.state.rfind("BLK", 0) == 0) {
                text += (text.empty() ? "" : ",") + std::to_string(vlan.vlan);
                // One match settles the VLAN, so its number is added at most once.
                break;
            }
    return text;
}

} // namespace

// The titles are tied to the cells of DeviceRow by position alone: a column added or moved here
// needs the same change there. The other two headers are tied to their rows in the same way.
std::vector<std::string> AssetReportRows::DeviceHeader() {
    return {"Asset Type", "Hostname", "Management IP", "Manufacturer",     "Model", "Serial#", "IOS",
            "Location",   "Contact",  "Active Ports",  "Network Protocols"};
}

std::vector<std::string> AssetReportRows::InterfaceHeader() {
    return {"Device",      "Interface",       "IP Address",        "MAC Address",
            "Status",      "Bandwidth(Kbit)", "Multicasting Mode", "Network Protocols",
            "Access-list", "MPLS VRF",        "Description"};
}

std::vector<std::string> AssetReportRows::SwitchPortHeader() {
    return {"Device", "Interface", "Speed", "Duplex", "Mode", "VLAN", "STP Blocking VLAN", "Description"};
}

// Vendor and model come from the workspace's device first and from the show version output second.
// The location goes the other way: the configuration's text wins over the device's site. Without a
// configuration the contact and protocol cells are empty.
AssetRow AssetReportRows::DeviceRow(const TopoDevice& device, const std::vector<TopoInterface>& interfaces,
                                    const AssetDeviceFacts& facts) {
    const QVDeviceTypeRegister* type = QVDeviceFactory::Instance()->GetRegister(device.getSubType());
    int active = 0;
    // Counts the interfaces that are not shut down, whatever their link does: 24 interfaces with 4
    // shut down give 20.
    for (const TopoInterface& iface : interfaces)
        active += iface.isShutDown() ? 0 : 1;
    const DeviceConfigFacts* config = facts.config;
    // The null test must come first, since facts.config is null for a device without a stored
    // configuration.
    std::string location = config && !config->location.empty() ? config->location : device.site;
    return {Plain(type ? type->GetDisplayName() : DeviceType::Int2Str(device.getSubType())),
            Plain(device.name),
            Plain(device.manageIp.isNull() ? std::string() : device.manageIp.textForm()),
            Plain(!device.vendor.empty() ? device.vendor : facts.version.vendor),
            Plain(!device.model.empty() ? device.model : facts.version.model),
            Plain(facts.version.serial),
            Plain(!facts.version.software.empty() ? facts.version.software
                  : config                        ? config->version
                                                  : std::string()),
            Plain(OneLine(location)),
            Plain(config ? OneLine(config->contact) : std::string()),
            Plain(std::to_string(active)),
            Plain(config ? Joined(config->protocols) : std::string())};
}

// The configuration block is looked up by the interface's name and may be missing even when the
// device has a configuration, so its cells test config, while the protocols cell tests
// facts.config and leaves the lookup to InterfaceProtocols.
AssetRow AssetReportRows::InterfaceRow(const TopoDevice& device, const TopoInterface& iface,
                                       const AssetDeviceFacts& facts) {
    const chartroom::ConfigInterface* config = facts.config ? facts.config->Interface(iface.name) : nullptr;
    const IpLocation ip = iface.getPrimaryIp();
    // The inbound list stands before the outbound one in a single cell: "101" in and "102" out
    // give "101 102".
    std::string acl;
    if (config) {
        if (!config->inAcl.empty())
            acl = config->inAcl + " ";
        acl += config->outAcl;
    }
    return {Plain(device.name),
            Plain(iface.name),
            Plain(ip.isNull() ? "Duplicate Address or No IP Address" : ip.textFormForUI()),
            Plain(iface.mac.isNull() ? std::string() : iface.mac.TextForm()),
            Plain(iface.isShutDown() ? "shutdown" : "up"),
            Plain(iface.bandwidthKbps > 0 ? std::to_string(iface.bandwidthKbps) : std::string()),
            Plain(config ? config->pimMode : std::string()),
            Plain(facts.config ? facts.config->InterfaceProtocols(iface.name) : std::string()),
            Quoted(acl),
            Plain(config ? config->vrf : std::string()),
            Quoted(OneLine(iface.description))};
}

// The port supplies name, duplex, mode and VLANs; iface, the topology's interface of the same
// name, supplies the description and the rate used when the configuration sets no speed.
AssetRow AssetReportRows::SwitchPortRow(const TopoDevice& device, const SwitchPort& port,
                                        const TopoInterface& iface, const AssetDeviceFacts& facts) {
    const chartroom::ConfigInterface* config = facts.config ? facts.config->Interface(port.name) : nullptr;
    std::string speed = SwitchPortSpeed(config, iface);
    // The unit is added to numbers only. A kept rate of 1000000 Kbit/s comes back as "1000" and is
    // shown as "1000M", while "auto" and an empty speed stay as they are.
    if (!speed.empty() && speed != "auto")
        speed += "M";
    return {Plain(device.name),
            Quoted(port.name),
            Plain(speed),
            Plain(port.getStrDuplex()),
            Plain(port.mode),
            Quoted(port.getVlansString()),
            Quoted(BlockingVlans(port, facts.stp)),
            Quoted(OneLine(iface.description))};
}

std::string AssetReportRows::Cell(const AssetCell& cell) {
    return CsvFile::Cell(cell.text, cell.quoted);
}

// Joins the cells with commas and adds no line end; ReportFile::Put writes that.
std::string AssetReportRows::Line(const AssetRow& row) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i)
        line += (i ? "," : "") + Cell(row[i]);
    return line;
}

// Titles take the same way as data cells, so both are written by the same CSV rules.
std::string AssetReportRows::HeaderLine(const std::vector<std::string>& cells) {
    AssetRow row;
    for (const std::string& cell : cells)
        row.push_back(Plain(cell));
    return Line(row);
}

// Replaces characters one for one, so a CR LF pair becomes two spaces. This keeps a description or
// location with line breaks on a single line of the report.
std::string AssetReportRows::OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace netdoc
