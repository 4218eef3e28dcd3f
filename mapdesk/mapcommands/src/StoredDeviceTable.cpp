// The rows of a device's ARP, MAC, CDP and STP tables, as the workspace keeps
// them or, from a file, parsed by the same show-output parsers the import
// uses, so that the window shows what the program itself reads.
#include "mapcommands/StoredDeviceTable.h"

#include "netprims/ShowTables.h"

namespace mapcommands {

namespace {

// A null address becomes an empty cell.
std::string Address(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

std::string Mac(const MacAddress& mac) {
    return mac.isNull() ? std::string() : mac.TextForm();
}

// The cells of a row must follow the order of the column titles, here and in the other fill
// functions.
void FillArp(StoredDeviceTable& t, const std::vector<ArpEntry>& entries) {
    t.columns = {"Address", "Age (min)", "Hardware Addr", "Interface"};
    for (const ArpEntry& e : entries)
        t.rows.push_back({Address(e.ip), e.age, Mac(e.mac), e.interfaceName});
}

// VLAN 0 is shown as "All"; any other number is written as it is.
void FillMac(StoredDeviceTable& t, const std::vector<MacEntry>& entries) {
    t.columns = {"VLAN", "MAC Address", "Type", "Port"};
    for (const MacEntry& e : entries)
        t.rows.push_back(
            {e.vlan == 0 ? std::string("All") : std::to_string(e.vlan), Mac(e.mac), e.type, e.port});
}

void FillCdp(StoredDeviceTable& t, const std::vector<CdpNeighbor>& entries) {
    t.columns = {"Device ID", "Local Interface", "Port ID", "IP Address", "Platform", "Capabilities"};
    for (const CdpNeighbor& e : entries)
        t.rows.push_back(
            {e.deviceId, e.localInterface, e.remoteInterface, Address(e.ip), e.platform, e.capabilities});
}

// One row per port of each VLAN's tree, with the tree's root beside it.
void FillStp(StoredDeviceTable& t, const std::vector<StpVlan>& entries) {
    t.columns = {"VLAN", "Root", "Interface", "Role", "State", "Cost", "Prio.Nbr", "Type"};
    for (const StpVlan& v : entries) {
        // For a bridge that is not the root, the cell holds the root's priority, a space and its
        // MAC. It is built once per VLAN and repeated in each of its port rows; a VLAN without
        // ports adds no row.
        const std::string root =
            v.isRoot ? std::string("this bridge") : std::to_string(v.rootPriority) + " " + Mac(v.rootMac);
        for (const StpPort& p : v.ports)
            t.rows.push_back({std::to_string(v.vlan), root, p.interfaceName, p.role, p.state,
                              std::to_string(p.cost), p.prioNbr, p.type});
    }
}

// Chooses by t.table, which must therefore be set beforehand. A table of another kind is left
// without columns and rows.
void Fill(StoredDeviceTable& t, const DeviceLayer2Tables& kept) {
    switch (t.table) {
    case DeviceTable::Arp:
        FillArp(t, kept.arp);
        break;
    case DeviceTable::Mac:
        FillMac(t, kept.mac);
        break;
    case DeviceTable::Cdp:
        FillCdp(t, kept.cdp);
        break;
    case DeviceTable::Stp:
        FillStp(t, kept.stp);
        break;
    default:
        break;
    }
}

} // namespace

std::string StoredDeviceTable::Title() const {
    return StoredTableName(table) + " Table of " + device;
}

// Counts rows, so for STP the number is of ports over all VLANs: two VLANs with three ports each
// give "6 ports". Zero takes the plural, as in "0 entries".
std::string StoredDeviceTable::CountText() const {
    const size_t n = rows.size();
    const char* unit = table == DeviceTable::Stp   ? (n == 1 ? " port" : " ports")
                       : table == DeviceTable::Cdp ? (n == 1 ? " neighbour" : " neighbours")
                                                   : (n == 1 ? " entry" : " entries");
    return std::to_string(n) + unit;
}

// An empty result tells the caller that the command opens none of these four tables.
std::optional<DeviceTable> StoredTableOfCommand(unsigned command) {
    switch (command) {
    case 33369:
        return DeviceTable::Arp;
    case 33367:
        return DeviceTable::Mac;
    case 34052:
        return DeviceTable::Cdp;
    case 34424:
        return DeviceTable::Stp;
    default:
        return std::nullopt;
    }
}

// The fallback keeps Title readable for another kind, as in "Device Table of R1".
std::string StoredTableName(DeviceTable table) {
    switch (table) {
    case DeviceTable::Arp:
        return "ARP";
    case DeviceTable::Mac:
        return "MAC";
    case DeviceTable::Cdp:
        return "CDP";
    case DeviceTable::Stp:
        return "STP";
    default:
        return "Device";
    }
}

// Read has to run before Of, which hands out what was parsed for this device. The rows then take
// the same path as kept tables, and the count returned by Read is added last because
// KeptDeviceTable does not set it.
StoredDeviceTable ReadStoredDeviceTable(DeviceTable table, const std::string& device, std::string_view text) {
    Layer2Tables read;
    const int skipped = read.Read(device, table, text);
    StoredDeviceTable t = KeptDeviceTable(table, device, read.Of(device));
    t.skipped = skipped;
    return t;
}

// Both sources end here, so a table parsed from text and one kept by the workspace get the same
// columns and cell formats.
StoredDeviceTable KeptDeviceTable(DeviceTable table, const std::string& device,
                                  const DeviceLayer2Tables& kept) {
    StoredDeviceTable t;
    t.table = table;
    t.device = device;
    Fill(t, kept);
    return t;
}

} // namespace mapcommands
