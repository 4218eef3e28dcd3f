// The layer-2 and neighbour tables a data folder keeps per device (ARP, MAC
// address, CDP neighbour and spanning-tree tables), made into the columns
// and rows a table window shows. The device menu's table commands name the
// table they show; nothing here needs a window.
#pragma once

#include "devstock/Layer2Tables.h"
#include "netprims/DataFolder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mapcommands {

struct StoredDeviceTable {
    DeviceTable table = DeviceTable::Arp;
    std::string device;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    // Lines of the file that were not understood (they are left out).
    int skipped = 0;
    // "ARP Table of HQ-WAN-R1", as the route table's window is titled.
    std::string Title() const;
    // "4 entries" (a spanning tree counts its ports).
    std::string CountText() const;
};

// The stored table a device command shows: "ARP Table..." the ARP table,
// "MAC Table...", "CDP Table..." and "STP Table..." theirs; nothing for any
// other command.
std::optional<DeviceTable> StoredTableOfCommand(unsigned command);
// "ARP", "MAC", "CDP" or "STP".
std::string StoredTableName(DeviceTable table);
// The rows of the table's text as the device printed it.
StoredDeviceTable ReadStoredDeviceTable(DeviceTable table, const std::string& device, std::string_view text);
// The rows of the table the workspace keeps for the device.
StoredDeviceTable KeptDeviceTable(DeviceTable table, const std::string& device,
                                  const DeviceLayer2Tables& kept);

} // namespace mapcommands
