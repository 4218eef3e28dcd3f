// The rows of a device's stored ARP, MAC, CDP and STP tables, parsed by the
// same show-output parsers the import and the path engine use, so that the
// window shows what the program itself reads from the files.
#include "mapcommands/StoredDeviceTable.h"

#include "netprims/ShowTables.h"

namespace mapcommands {

namespace {

std::string Address(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

std::string Mac(const MacAddress& mac) {
    return mac.isNull() ? std::string() : mac.TextForm();
}

void FillArp(StoredDeviceTable& t, std::string_view text) {
    t.columns = {"Address", "Age (min)", "Hardware Addr", "Interface"};
    const auto parsed = ShowTables::parseArpTable(text);
    for (const ArpEntry& e : parsed.entries)
        t.rows.push_back({Address(e.ip), e.age, Mac(e.mac), e.interfaceName});
    t.skipped = static_cast<int>(parsed.issues.size());
}

void FillMac(StoredDeviceTable& t, std::string_view text) {
    t.columns = {"VLAN", "MAC Address", "Type", "Port"};
    const auto parsed = ShowTables::parseMacTable(text);
    for (const MacEntry& e : parsed.entries)
        t.rows.push_back(
            {e.vlan == 0 ? std::string("All") : std::to_string(e.vlan), Mac(e.mac), e.type, e.port});
    t.skipped = static_cast<int>(parsed.issues.size());
}

void FillCdp(StoredDeviceTable& t, std::string_view text) {
    t.columns = {"Device ID", "Local Interface", "Port ID", "IP Address", "Platform", "Capabilities"};
    const auto parsed = ShowTables::parseCdpNeighbors(text);
    for (const CdpNeighbor& e : parsed.entries)
        t.rows.push_back(
            {e.deviceId, e.localInterface, e.remoteInterface, Address(e.ip), e.platform, e.capabilities});
    t.skipped = static_cast<int>(parsed.issues.size());
}

// One row per port of each VLAN's tree, with the tree's root beside it.
void FillStp(StoredDeviceTable& t, std::string_view text) {
    t.columns = {"VLAN", "Root", "Interface", "Role", "State", "Cost", "Prio.Nbr", "Type"};
    const auto parsed = ShowTables::parseSpanningTree(text);
    for (const StpVlan& v : parsed.entries) {
        const std::string root =
            v.isRoot ? std::string("this bridge") : std::to_string(v.rootPriority) + " " + Mac(v.rootMac);
        for (const StpPort& p : v.ports)
            t.rows.push_back({std::to_string(v.vlan), root, p.interfaceName, p.role, p.state,
                              std::to_string(p.cost), p.prioNbr, p.type});
    }
    t.skipped = static_cast<int>(parsed.issues.size());
}

} // namespace

std::string StoredDeviceTable::Title() const {
    return StoredTableName(table) + " Table of " + device;
}

std::string StoredDeviceTable::CountText() const {
    const size_t n = rows.size();
    const char* unit = table == DeviceTable::Stp   ? (n == 1 ? " port" : " ports")
                       : table == DeviceTable::Cdp ? (n == 1 ? " neighbour" : " neighbours")
                                                   : (n == 1 ? " entry" : " entries");
    return std::to_string(n) + unit;
}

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

StoredDeviceTable ReadStoredDeviceTable(DeviceTable table, const std::string& device, std::string_view text) {
    StoredDeviceTable t;
    t.table = table;
    t.device = device;
    switch (table) {
    case DeviceTable::Arp:
        FillArp(t, text);
        break;
    case DeviceTable::Mac:
        FillMac(t, text);
        break;
    case DeviceTable::Cdp:
        FillCdp(t, text);
        break;
    case DeviceTable::Stp:
        FillStp(t, text);
        break;
    default:
        break;
    }
    return t;
}

} // namespace mapcommands
