// Compares one table of a device (its MAC address table, its ARP table or
// its CDP neighbours) as two data sources hold it: the workspace's current
// tables and the data folders of its data sets. Entries are matched by key
// (a MAC table's VLAN and MAC address, an ARP table's IP address, a CDP
// neighbour's device id and local port); each is added, removed,
// changed (which of its other fields differ) or the same. Nothing here needs
// a window.
#pragma once

#include "devstock/Layer2Tables.h"
#include "netprims/DataFolder.h"

#include <optional>
#include <string>
#include <vector>

class GlobalDevstock;
class QVDataFolder;

namespace mapcommands {

// The tables the comparison knows: kind 8 the MAC table, kind 4 the ARP
// table, kind 32 the CDP table.
std::optional<DeviceTable> Layer2CompareTableOfKind(int kind);
// "MAC", "ARP" or "CDP".
const char* Layer2CompareTableName(DeviceTable table);

enum class Layer2Change { Added, Removed, Changed, Same };
// "Added", "Removed", "Changed", "Same".
const char* Layer2ChangeText(Layer2Change change);

struct Layer2CompareRow {
    Layer2Change change = Layer2Change::Same;
    // One text per column: a changed field reads "first -> second".
    std::vector<std::string> cells;
    // Per column: whether the field differs between the two sources.
    std::vector<bool> changed;
};

struct Layer2Comparison {
    DeviceTable table = DeviceTable::Mac;
    std::string device;
    std::string firstName, secondName;
    // "Change" first, then the table's fields.
    std::vector<std::string> columns;
    // Added, removed and changed entries first (in key order), then the same ones.
    std::vector<Layer2CompareRow> rows;
    int added = 0, removed = 0, changedCount = 0, same = 0;
    // "MAC Table of BR-DIST1: Last Week and Current Data".
    std::string Title() const;
    // "1 added, 1 removed, 1 changed, 3 the same".
    std::string CountText() const;
};

// Compares the table of kind `table` (MAC, ARP or CDP) of the two sources.
Layer2Comparison CompareLayer2Tables(DeviceTable table, const std::string& device,
                                     const DeviceLayer2Tables& first, const std::string& firstName,
                                     const DeviceLayer2Tables& second, const std::string& secondName);

// A source of a device's table: the workspace's current tables or a data
// folder of the workspace.
struct Layer2DataSource {
    std::string name;
    // Null for the workspace's current tables.
    QVDataFolder* folder = nullptr;
};
constexpr const char* kCurrentLayer2DataName = "Current Data";

// The sources that hold the device's table: the workspace's current tables
// first (when it keeps that table of the device), then each data set folder
// that holds the device's file of it. The workspace's own configuration
// folders are the current data and are not listed again.
std::vector<Layer2DataSource> ListLayer2DataSources(const GlobalDevstock& topo, const std::string& device,
                                                    DeviceTable table);
// Reads the device's table from the source with the parsers the import
// uses; false with the reason in `error`.
bool ReadLayer2DataSource(const GlobalDevstock& topo, const Layer2DataSource& source,
                          const std::string& device, DeviceTable table, DeviceLayer2Tables& out,
                          std::string& error);

} // namespace mapcommands
