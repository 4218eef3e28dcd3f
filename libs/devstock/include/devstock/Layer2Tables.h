// The layer-2 tables the workspace keeps per device: its ARP table, its MAC
// address table, its CDP (or LLDP) neighbours and its spanning trees, as
// they were read from the device's show output. The layer-2 map commands,
// the switch groups and the device menu's table windows read them from here;
// the workspace database stores them entry by entry.
#pragma once

#include "netprims/DataFolder.h"
#include "netprims/ShowTables.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DeviceLayer2Tables {
    std::vector<ArpEntry> arp;
    std::vector<MacEntry> mac;
    std::vector<CdpNeighbor> cdp;
    std::vector<StpVlan> stp;
    // Which tables the device gave (a table may be kept with no entries).
    bool hasArp = false, hasMac = false, hasCdp = false, hasStp = false;

    bool Has(DeviceTable table) const;
    bool Empty() const { return !hasArp && !hasMac && !hasCdp && !hasStp; }
    // Entries of the table (a spanning tree counts its VLANs).
    std::size_t Count(DeviceTable table) const;
};

class Layer2Tables {
public:
    // The tables this class keeps: ARP, MAC, CDP (LLDP neighbours are kept
    // as CDP ones) and STP.
    static bool IsLayer2Table(DeviceTable table);

    // A device's tables, found without regard to case; null when none is kept.
    const DeviceLayer2Tables* Find(const std::string& device) const;
    // The device's tables, made when missing.
    DeviceLayer2Tables& Of(const std::string& device);
    // Parses the show output of one table and keeps what was understood in
    // place of what the device had; returns the lines not understood. A
    // table that is not a layer-2 one is ignored (0).
    int Read(const std::string& device, DeviceTable table, std::string_view text);
    void Set(const std::string& device, const DeviceLayer2Tables& tables);
    void Remove(const std::string& device);
    void Clear() { m_devices.clear(); }
    // Device names as first kept, ordered without regard to case.
    std::vector<std::string> Devices() const;
    std::size_t Size() const { return m_devices.size(); }

private:
    struct Kept {
        std::string name;
        DeviceLayer2Tables tables;
    };
    std::map<std::string, Kept> m_devices; // by upper-case name
};

// Replaces each of the device's tables that the data folder holds by the
// folder's (CDP and LLDP neighbours together); returns the lines not understood.
int ReadFolderLayer2Tables(const QVDataFolder& folder, const std::string& device, DeviceLayer2Tables& tables);

// How one entry of a kept table is stored: a row of text fields, in the
// table's order. A spanning tree is stored as a VLAN row followed by one row
// per port. FromFields gives false for a row that is not of the table's form.
namespace layer2rows {
std::vector<std::vector<std::string>> ToRows(const DeviceLayer2Tables& tables, DeviceTable table);
bool AddRow(DeviceLayer2Tables& tables, DeviceTable table, const std::vector<std::string>& fields);
} // namespace layer2rows
