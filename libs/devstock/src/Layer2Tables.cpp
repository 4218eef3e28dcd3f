// The kept layer-2 tables of the workspace's devices and the row form the
// workspace database stores them in.
#include "devstock/Layer2Tables.h"

#include "corelib/StrFormat.h"

#include <algorithm>
#include <charconv>

namespace {

// Gives the key m_devices is searched by, so a device is found whatever the case of its name.
std::string Upper(const std::string& s) {
    return StlHelper::toUpper(s);
}

// A null address is stored as an empty text, which IpOf turns back into a null one; Mac and MacOf
// pair up the same way.
std::string Ip(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

std::string Mac(const MacAddress& mac) {
    return mac.isNull() ? std::string() : mac.TextForm();
}

// Text that does not parse gives a null address rather than an error, so AddRow does not refuse a
// row for its addresses, only for its field count, its numbers or its kind.
IpAddress IpOf(const std::string& text) {
    return text.empty() ? IpAddress() : IpAddress::parse(text).value_or(IpAddress());
}

MacAddress MacOf(const std::string& text) {
    return text.empty() ? MacAddress() : MacAddress::parse(text).value_or(MacAddress());
}

// The whole text must be one number: "12" passes, while "12a" fails because parsing stops before
// its end. An empty or overflowing text fails through r.ec. After a failure out may already hold
// the leading digits, so callers must not use it.
bool IntOf(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

// LLDP answers false here: its neighbours are kept in cdp and told under DeviceTable::Cdp.
bool DeviceLayer2Tables::Has(DeviceTable table) const {
    switch (table) {
    case DeviceTable::Arp:
        return hasArp;
    case DeviceTable::Mac:
        return hasMac;
    case DeviceTable::Cdp:
        return hasCdp;
    case DeviceTable::Stp:
        return hasStp;
    default:
        return false;
    }
}

// Can be 0 while Has is true, for a table that was read and held no entries. For spanning tree it
// counts the trees, not their ports.
std::size_t DeviceLayer2Tables::Count(DeviceTable table) const {
    switch (table) {
    case DeviceTable::Arp:
        return arp.size();
    case DeviceTable::Mac:
        return mac.size();
    case DeviceTable::Cdp:
        return cdp.size();
    case DeviceTable::Stp:
        return stp.size();
    default:
        return 0;
    }
}

// LLDP is left out although Read accepts it, so a caller that wants both kinds of neighbour tests
// for it separately, as Import does.
bool Layer2Tables::IsLayer2Table(DeviceTable table) {
    return table == DeviceTable::Arp || table == DeviceTable::Mac || table == DeviceTable::Cdp ||
           table == DeviceTable::Stp;
}

// The pointer leads into the kept tables and must not be used after Remove has dropped the device.
// Null means nothing is kept for it.
const DeviceLayer2Tables* Layer2Tables::Find(const std::string& device) const {
    const auto it = m_devices.find(Upper(device));
    return it == m_devices.end() ? nullptr : &it->second.tables;
}

// Adds the device when it is not there, so use Find for a mere look. The first spelling stays:
// after "Core1", a call with "CORE1" reaches the same tables and Devices still gives "Core1".
DeviceLayer2Tables& Layer2Tables::Of(const std::string& device) {
    Kept& kept = m_devices[Upper(device)];
    if (kept.name.empty())
        kept.name = device;
    return kept.tables;
}

// Replaces the device's table with what the text gives and returns the number of issues met in
// parsing. The flag is set even when no entry came out, which tells an empty table from one never
// read. A table of another kind returns 0 and adds no device.
int Layer2Tables::Read(const std::string& device, DeviceTable table, std::string_view text) {
    switch (table) {
    case DeviceTable::Arp: {
        auto r = ShowTables::parseArpTable(text);
        DeviceLayer2Tables& t = Of(device);
        t.arp = std::move(r.entries);
        t.hasArp = true;
        return static_cast<int>(r.issues.size());
    }
    case DeviceTable::Mac: {
        auto r = ShowTables::parseMacTable(text);
        DeviceLayer2Tables& t = Of(device);
        t.mac = std::move(r.entries);
        t.hasMac = true;
        return static_cast<int>(r.issues.size());
    }
    // Both kinds go into cdp and each read replaces it: reading LLDP after CDP leaves only the
    // LLDP neighbours. A caller that wants both must copy the first before the second read.
    case DeviceTable::Cdp:
    case DeviceTable::Lldp: {
        auto r = table == DeviceTable::Cdp ? ShowTables::parseCdpNeighbors(text)
                                           : ShowTables::parseLldpNeighbors(text);
        DeviceLayer2Tables& t = Of(device);
        t.cdp = std::move(r.entries);
        t.hasCdp = true;
        return static_cast<int>(r.issues.size());
    }
    case DeviceTable::Stp: {
        auto r = ShowTables::parseSpanningTree(text);
        DeviceLayer2Tables& t = Of(device);
        t.stp = std::move(r.entries);
        t.hasStp = true;
        return static_cast<int>(r.issues.size());
    }
    default:
        return 0;
    }
}

// A device with nothing to keep is dropped rather than stored empty, so Devices does not list it.
// Otherwise all its tables are replaced at once, while the spelling already kept for its name
// stays.
void Layer2Tables::Set(const std::string& device, const DeviceLayer2Tables& tables) {
    if (tables.Empty()) {
        Remove(device);
        return;
    }
    Of(device) = tables;
}

void Layer2Tables::Remove(const std::string& device) {
    m_devices.erase(Upper(device));
}

// Gives the names as first spelled, not the upper-case keys.
std::vector<std::string> Layer2Tables::Devices() const {
    std::vector<std::string> out;
    out.reserve(m_devices.size());
    for (const auto& [key, kept] : m_devices)
        out.push_back(kept.name);
    return out;
}

// Reads into a store of its own first, so that only the tables the folder holds replace those in
// the caller's; the others stay as they were. Returns the issues of all the tables read, added up.
int ReadFolderLayer2Tables(const QVDataFolder& folder, const std::string& device,
                           DeviceLayer2Tables& tables) {
    Layer2Tables read;
    int problems = 0;
    std::string text;
    for (DeviceTable t : {DeviceTable::Arp, DeviceTable::Mac, DeviceTable::Stp})
        if (folder.ReadTable(device, t, text))
            problems += read.Read(device, t, text);
    // Neighbours are gathered here after each read because the second would replace the first: 3
    // from CDP and 2 from LLDP make 5, where the store itself ends with just the 2.
    std::vector<CdpNeighbor> neighbours;
    bool anyNeighbours = false;
    for (DeviceTable t : {DeviceTable::Cdp, DeviceTable::Lldp})
        if (folder.ReadTable(device, t, text)) {
            problems += read.Read(device, t, text);
            const DeviceLayer2Tables& got = read.Of(device);
            neighbours.insert(neighbours.end(), got.cdp.begin(), got.cdp.end());
            anyNeighbours = true;
        }
    // Null when the folder held none of the five tables: the caller's tables are then untouched.
    const DeviceLayer2Tables* got = read.Find(device);
    if (!got)
        return problems;
    if (got->hasArp) {
        tables.arp = got->arp;
        tables.hasArp = true;
    }
    if (got->hasMac) {
        tables.mac = got->mac;
        tables.hasMac = true;
    }
    if (got->hasStp) {
        tables.stp = got->stp;
        tables.hasStp = true;
    }
    // Taken from the gathered list, not from got->cdp, which holds only the last kind read.
    if (anyNeighbours) {
        tables.cdp = std::move(neighbours);
        tables.hasCdp = true;
    }
    return problems;
}

namespace layer2rows {

// AddRow reads these rows back by position, so a change to the fields or their order here must be
// made there too.
std::vector<std::vector<std::string>> ToRows(const DeviceLayer2Tables& t, DeviceTable table) {
    std::vector<std::vector<std::string>> rows;
    switch (table) {
    case DeviceTable::Arp:
        for (const ArpEntry& e : t.arp)
            rows.push_back({Ip(e.ip), e.age, Mac(e.mac), e.interfaceName});
        break;
    case DeviceTable::Mac:
        for (const MacEntry& e : t.mac)
            rows.push_back({std::to_string(e.vlan), Mac(e.mac), e.type, e.port});
        break;
    case DeviceTable::Cdp:
        for (const CdpNeighbor& e : t.cdp)
            rows.push_back(
                {e.deviceId, Ip(e.ip), e.platform, e.capabilities, e.localInterface, e.remoteInterface});
        break;
    case DeviceTable::Stp:
        // Each tree gives one "vlan" row followed by its "port" rows. The port rows carry no VLAN
        // number: their place after the tree's row is all that ties them to it, so the order must
        // survive storage.
        for (const StpVlan& v : t.stp) {
            rows.push_back({"vlan", std::to_string(v.vlan), v.protocol, std::to_string(v.rootPriority),
                            Mac(v.rootMac), std::to_string(v.bridgePriority), Mac(v.bridgeMac),
                            v.isRoot ? "1" : "0"});
            for (const StpPort& p : v.ports)
                rows.push_back(
                    {"port", p.interfaceName, p.role, p.state, std::to_string(p.cost), p.prioNbr, p.type});
        }
        break;
    default:
        break;
    }
    return rows;
}

// Takes one row in the form ToRows writes. False means the row does not fit the table, and t is
// then unchanged, since numbers are parsed into a local entry before anything is added.
bool AddRow(DeviceLayer2Tables& t, DeviceTable table, const std::vector<std::string>& f) {
    switch (table) {
    case DeviceTable::Arp:
        if (f.size() != 4)
            return false;
        t.arp.push_back({IpOf(f[0]), f[1], MacOf(f[2]), f[3]});
        t.hasArp = true;
        return true;
    case DeviceTable::Mac: {
        MacEntry e;
        if (f.size() != 4 || !IntOf(f[0], e.vlan))
            return false;
        e.mac = MacOf(f[1]);
        e.type = f[2];
        e.port = f[3];
        t.mac.push_back(std::move(e));
        t.hasMac = true;
        return true;
    }
    case DeviceTable::Cdp:
        if (f.size() != 6)
            return false;
        t.cdp.push_back({f[0], IpOf(f[1]), f[2], f[3], f[4], f[5]});
        t.hasCdp = true;
        return true;
    case DeviceTable::Stp:
        // The first field tells the two kinds of row apart, and the count must fit as well: 8
        // fields for a tree, 7 for a port.
        if (f.size() == 8 && f[0] == "vlan") {
            StpVlan v;
            if (!IntOf(f[1], v.vlan) || !IntOf(f[3], v.rootPriority) || !IntOf(f[5], v.bridgePriority))
                return false;
            v.protocol = f[2];
            v.rootMac = MacOf(f[4]);
            v.bridgeMac = MacOf(f[6]);
            v.isRoot = f[7] == "1";
            t.stp.push_back(std::move(v));
            t.hasStp = true;
            return true;
        }
        // The port joins the tree added last, so a port row that comes before any tree is refused.
        if (f.size() == 7 && f[0] == "port" && !t.stp.empty()) {
            StpPort p;
            if (!IntOf(f[4], p.cost))
                return false;
            p.interfaceName = f[1];
            p.role = f[2];
            p.state = f[3];
            p.prioNbr = f[5];
            p.type = f[6];
            t.stp.back().ports.push_back(std::move(p));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace layer2rows
