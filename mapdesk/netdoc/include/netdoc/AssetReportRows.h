// The lines of the asset report's three files: their headers, one row per
// device, per interface and per switch port, and how a row becomes a CSV
// line. A cell that needs it is quoted with its quotes doubled, and a cell
// that a spreadsheet would run as a formula is written as text.
#pragma once

#include "devstock/TopoDevice.h"
#include "netprims/DeviceFacts.h"
#include "netprims/ShowTables.h"

#include <string>
#include <vector>

namespace netdoc {

class DeviceConfigFacts;

// One cell and whether the report always quotes it.
struct AssetCell {
    std::string text;
    bool quoted = false;
};
using AssetRow = std::vector<AssetCell>;

// What the report knows of one device besides its topology record.
struct AssetDeviceFacts {
    const DeviceConfigFacts* config = nullptr; // null without a stored configuration
    VersionInfo version;                       // empty without a stored "show version"
    const std::vector<StpVlan>* stp = nullptr; // the device's spanning trees, null when none are kept
};

class AssetReportRows {
public:
    static std::vector<std::string> DeviceHeader();
    static std::vector<std::string> InterfaceHeader();
    static std::vector<std::string> SwitchPortHeader();

    static AssetRow DeviceRow(const TopoDevice& device, const std::vector<TopoInterface>& interfaces,
                              const AssetDeviceFacts& facts);
    static AssetRow InterfaceRow(const TopoDevice& device, const TopoInterface& iface,
                                 const AssetDeviceFacts& facts);
    // `iface` is the topology's interface of the port's name, for its description.
    static AssetRow SwitchPortRow(const TopoDevice& device, const SwitchPort& port,
                                  const TopoInterface& iface, const AssetDeviceFacts& facts);

    // The CSV form of a cell: text that starts like a formula ("=", "+",
    // "-", "@") gets a leading single quote; the cell is quoted when the
    // report quotes it, when it was made inert, or when it holds a comma, a
    // quote or a line break.
    static std::string Cell(const AssetCell& cell);
    // The cells joined by ",", without a line end.
    static std::string Line(const AssetRow& row);
    static std::string HeaderLine(const std::vector<std::string>& cells);
    // Line feeds and carriage returns as spaces.
    static std::string OneLine(std::string text);
};

} // namespace netdoc
