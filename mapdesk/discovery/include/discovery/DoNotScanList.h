// The do-not-scan list without a window: the subnet an entry dialog's
// address and mask length make, the entry dialog's checks, the CSV file the
// list is exported to and imported from, and the modify step over the store.
#pragma once

#include "dataport/KOMPlus.h"

#include <string>
#include <vector>

namespace discovery::donotscan {

constexpr size_t kMaxSubnetLength = 23;
constexpr size_t kMaxDescriptionLength = 127;

// "a.b.c.d/len" of the address masked by the length, cut to the entry's field.
std::string MaskedSubnet(const std::string& address, int maskLength);

// The description as a row shows it: carriage returns and line feeds removed.
std::string RowDescription(const std::string& description);

// The entry dialog's checks of what was typed; an empty answer accepts it.
// For a new entry, existsUnmasked says whether "address/length" as typed is
// already stored.
struct SubnetInput {
    std::string address;
    std::string maskLength;
    std::string description;
};
std::string CheckSubnetInput(const SubnetInput& input, bool isNew, bool existsUnmasked);
int MaskLengthOf(const std::string& text);

// One list row as exported: its number, subnet and displayed description.
struct ExportRow {
    std::string number;
    std::string subnet;
    std::string description;
};
// The header "ID,Subnet,Description" and one CSV line per row.
std::string ExportText(const std::vector<ExportRow>& rows);

// The entries of an import file: nothing when its first line has fewer than
// three fields; otherwise every line whose second field is a valid address,
// "/", and a length from 1 to 32 (kept as written, not masked), the third
// field cut to the description's width. Other lines are skipped.
std::vector<DoNotScanEntry> ParseImportText(const std::string& text);

// One row of the device-type list: a real device type of the registry, in
// the registry's order, ticked when discovery is told to leave it alone.
struct DeviceTypeRow {
    std::string name;
    int type = 0;
    bool excluded = false;
};
std::vector<DeviceTypeRow> DeviceTypeRows(const std::vector<int>& excluded);

// Replaces a stored entry by a new one: for another subnet the new entry is
// stored first and the old one removed only after that, so a refused add
// loses nothing, and an old entry that cannot be removed takes the new one
// out again; for the same subnet the entry is rewritten in place. False when
// the store refused (the old entry is kept; the store's last error says why).
bool ReplaceEntry(KOMPlus& store, const DoNotScanEntry& old, DoNotScanEntry& replacement);

} // namespace discovery::donotscan
