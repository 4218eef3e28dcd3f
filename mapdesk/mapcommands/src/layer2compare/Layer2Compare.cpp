// The comparison of a device's MAC, ARP or CDP table between two sources, and the
// sources a workspace has for it.
#include "mapcommands/layer2compare/Layer2Compare.h"

#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"

#include <filesystem>
#include <map>

namespace mapcommands {

namespace {

// One entry as compared: its key fields and its other fields, in column order.
struct Entry {
    std::vector<std::string> key;
    // Compared by position, so both sources must fill it in the same order and number for a table.
    std::vector<std::string> fields;
};
using Entries = std::map<std::vector<std::string>, Entry>;

// A null address becomes an empty cell, and two null addresses compare as equal.
std::string Text(const MacAddress& mac) {
    return mac.isNull() ? std::string() : mac.TextForm();
}

std::string Text(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

// A key that sorts the way the table reads: VLAN numbers and addresses by value.
std::string SortKey(int number) {
    // Zeros pad the number to 12 characters, so 20 sorts before 100, which plain text would
    // reverse. The min keeps the subtraction from wrapping below zero.
    std::string s = std::to_string(number);
    return std::string(12 - std::min<size_t>(12, s.size()), '0') + s;
}

Entries MacEntries(const DeviceLayer2Tables& t) {
    Entries out;
    for (const MacEntry& e : t.mac) {
        // VLAN 0 is shown as "All"; the sort key still uses the 0, which puts these entries first.
        const std::string vlan = e.vlan == 0 ? std::string("All") : std::to_string(e.vlan);
        // VLAN and address together identify an entry. If a source repeats the pair, the later
        // entry replaces the earlier.
        out[{SortKey(e.vlan), Text(e.mac)}] = Entry{{vlan, Text(e.mac)}, {e.port, e.type}};
    }
    return out;
}

// The address is split into its upper 24 bits and its last 8, since the whole value may not fit an
// int. For 0x0A000002 the parts are 655360 and 2, giving "000000655360" followed by
// "000000000002".
Entries ArpEntries(const DeviceLayer2Tables& t) {
    Entries out;
    for (const ArpEntry& e : t.arp) {
        // Addresses sort by value through their fixed-width form.
        out[{SortKey(static_cast<int>(e.ip.toUint() >> 8)) +
             SortKey(static_cast<int>(e.ip.toUint() & 0xff))}] =
            Entry{{Text(e.ip)}, {Text(e.mac), e.interfaceName}};
    }
    return out;
}

// A neighbour is the same one when it answers under the same name on the
// same local port.
Entries CdpEntries(const DeviceLayer2Tables& t) {
    // A new remote interface on the same local port therefore shows as Changed, while a move to
    // another local port shows as one Removed and one Added.
    Entries out;
    for (const CdpNeighbor& e : t.cdp)
        out[{e.deviceId, e.localInterface}] =
            Entry{{e.deviceId, e.localInterface}, {e.remoteInterface, e.platform, Text(e.ip)}};
    return out;
}

} // namespace

// An unlisted kind gives nullopt, which callers must test before they use the table.
std::optional<DeviceTable> Layer2CompareTableOfKind(int kind) {
    switch (kind) {
    case 8:
        return DeviceTable::Mac;
    case 4:
        return DeviceTable::Arp;
    case 32:
        return DeviceTable::Cdp;
    default:
        return std::nullopt;
    }
}

const char* Layer2CompareTableName(DeviceTable table) {
    switch (table) {
    case DeviceTable::Arp:
        return "ARP";
    case DeviceTable::Cdp:
        return "CDP";
    default:
        return "MAC";
    }
}

const char* Layer2ChangeText(Layer2Change change) {
    switch (change) {
    case Layer2Change::Added:
        return "Added";
    case Layer2Change::Removed:
        return "Removed";
    case Layer2Change::Changed:
        return "Changed";
    default:
        return "Same";
    }
}

std::string Layer2Comparison::Title() const {
    return StrFormat("{0} Table of {1}: {2} and {3}", Layer2CompareTableName(table), device, firstName,
                     secondName);
}

std::string Layer2Comparison::CountText() const {
    return StrFormat("{0} added, {1} removed, {2} changed, {3} the same", added, removed, changedCount, same);
}

// Joins both tables by key and makes one row for each key found in either. Added, removed and
// changed rows come first and the same ones after them, both groups in key order; the four counts
// add up to the number of rows.
Layer2Comparison CompareLayer2Tables(DeviceTable table, const std::string& device,
                                     const DeviceLayer2Tables& first, const std::string& firstName,
                                     const DeviceLayer2Tables& second, const std::string& secondName) {
    Layer2Comparison c;
    c.table = table;
    c.device = device;
    c.firstName = firstName;
    c.secondName = secondName;
    // The builder and the column titles must agree: "Change", then the key fields, then the
    // others. For CDP that is 1 + 2 + 3 = 6 columns.
    Entries (*entries)(const DeviceLayer2Tables&) = MacEntries;
    switch (table) {
    case DeviceTable::Arp:
        c.columns = {"Change", "Address", "Hardware Addr", "Interface"};
        entries = ArpEntries;
        break;
    case DeviceTable::Cdp:
        c.columns = {"Change", "Device ID", "Local Interface", "Port ID", "Platform", "IP Address"};
        entries = CdpEntries;
        break;
    default:
        c.columns = {"Change", "VLAN", "MAC Address", "Port", "Type"};
        break;
    }
    // Both maps must live as long as the joined map below, which holds pointers into them.
    const Entries a = entries(first);
    const Entries b = entries(second);

    // A key found in only one source leaves the other pointer null, and this is how added and
    // removed entries are told apart.
    std::map<std::vector<std::string>, std::pair<const Entry*, const Entry*>> all;
    for (const auto& [k, e] : a)
        all[k].first = &e;
    for (const auto& [k, e] : b)
        all[k].second = &e;

    std::vector<Layer2CompareRow> sameRows;
    for (const auto& [k, pair] : all) {
        const auto [from, to] = pair;
        // The second source's values are shown when it has the entry. Otherwise the first must
        // have it, since each key came from one of the two.
        const Entry& shown = to ? *to : *from;
        Layer2CompareRow row;
        // Holds the place of the change word, which is known only after the fields are compared.
        row.cells.push_back("");
        row.changed.push_back(false);
        for (const std::string& key : shown.key) {
            row.cells.push_back(key);
            row.changed.push_back(false);
        }
        bool differs = false;
        for (size_t f = 0; f < shown.fields.size(); ++f) {
            // Cells differ only when both sources have the entry, so added and removed rows carry
            // no marks. A port that moved reads "Gi0/1 -> Gi0/2".
            const bool cellDiffers = from && to && from->fields[f] != to->fields[f];
            differs = differs || cellDiffers;
            row.cells.push_back(cellDiffers ? from->fields[f] + " -> " + to->fields[f] : shown.fields[f]);
            row.changed.push_back(cellDiffers);
        }
        // The missing sides are tested first, because differs is also false for an entry that only
        // one source has.
        row.change = !from     ? Layer2Change::Added
                     : !to     ? Layer2Change::Removed
                     : differs ? Layer2Change::Changed
                               : Layer2Change::Same;
        row.cells[0] = Layer2ChangeText(row.change);
        switch (row.change) {
        case Layer2Change::Added:
            ++c.added;
            break;
        case Layer2Change::Removed:
            ++c.removed;
            break;
        case Layer2Change::Changed:
            ++c.changedCount;
            break;
        default:
            ++c.same;
            sameRows.push_back(std::move(row));
            // This continues the loop over the keys, so the row just moved away is not added to
            // c.rows as well.
            continue;
        }
        c.rows.push_back(std::move(row));
    }
    for (Layer2CompareRow& row : sameRows)
        c.rows.push_back(std::move(row));
    return c;
}

// The current data comes first if it has the table, then the data folders in the manager's order.
// The choice dialog's first selection relies on this order.
std::vector<Layer2DataSource> ListLayer2DataSources(const GlobalDevstock& topo, const std::string& device,
                                                    DeviceTable table) {
    std::vector<Layer2DataSource> out;
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    QVDataFolder* config = manager->GetConfigDataFolder();
    const DeviceLayer2Tables* kept = topo.GetLayer2Tables().Find(device);
    // The null folder marks the current data for ReadLayer2DataSource. It is offered when either
    // the workspace or its config folder has the table.
    if ((kept && kept->Has(table)) || (config && !config->FindTableFile(device, table).empty()))
        out.push_back({kCurrentLayer2DataName, nullptr});
    const auto same = [](const std::string& a, const std::string& b) {
        std::error_code ec;
        // Compares what the paths refer to, so two spellings of one folder match. An error gives
        // false, and the folder is then treated as a different one.
        return std::filesystem::equivalent(a, b, ec);
    };
    for (QVDataFolder* folder : manager->GetAllDataFolders()) {
        // The config folder already stands behind the current data and would otherwise be listed
        // twice.
        if (!folder || (config && same(folder->GetPath(), config->GetPath())))
            continue;
        if (!folder->FindTableFile(device, table).empty())
            out.push_back({folder->GetDisplayName(), folder});
    }
    return out;
}

bool ReadLayer2DataSource(const GlobalDevstock& topo, const Layer2DataSource& source,
                          const std::string& device, DeviceTable table, DeviceLayer2Tables& out,
                          std::string& error) {
    // Clearing out first means that a failed read leaves empty tables, not those of an earlier
    // call.
    out = DeviceLayer2Tables{};
    QVDataFolder* folder = source.folder;
    if (!folder) {
        // The workspace's own tables; one it does not keep is read from its files.
        if (const DeviceLayer2Tables* kept = topo.GetLayer2Tables().Find(device); kept && kept->Has(table)) {
            out = *kept;
            return true;
        }
        // This may give null too, which the test before ReadTable catches.
        folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    }
    std::string text;
    // Clears any text left by an earlier failure, so that it is not reported as the reason for
    // this one.
    QVLastError::Instance()->Clear();
    if (!folder || !folder->ReadTable(device, table, text)) {
        const std::string why = QVLastError::Instance()->GetLastErrorText();
        // The recorded reason is preferred; the general sentence is used only when there is none.
        error = why.empty() ? StrFormat("{0} holds no {1} table of {2}.", source.name,
                                        Layer2CompareTableName(table), device)
                            : why;
        return false;
    }
    Layer2Tables read;
    read.Read(device, table, text);
    // True means that the table's text was read, not that it held any entries.
    out = read.Of(device);
    return true;
}

} // namespace mapcommands
