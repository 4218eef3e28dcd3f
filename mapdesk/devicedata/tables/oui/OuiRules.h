// What the OUI table does with outside text, without a window: the update
// service's reply, import files (the table's own export and the IEEE
// registry's oui.csv) and the export. Every reader checks the whole text
// before it hands anything on, so a bad reply or file changes nothing.
#pragma once

#include "dataport/KOMPlus.h"

#include <functional>
#include <string>
#include <vector>

namespace devicedata::oui {

// Six hexadecimal digits.
bool IsHexPrefix(const std::string& prefix);

struct ParsedOuis {
    bool ok = false;
    std::vector<SMacVendor> records;
    std::string error;
};

// The service's reply: records of three double-quoted fields separated by
// commas, each followed by the four characters backslash r backslash n.
// The whole reply must be such records and every prefix six hex digits;
// otherwise nothing is taken and error says where it went wrong. Records
// are manual 0, the vendor cut to its limit.
ParsedOuis ParseServiceReply(const std::string& body);

// Of the service's entries, those to merge: prefixes not in the table, and
// known ones not kept by hand whose vendor differs other than in case.
std::vector<SMacVendor>
SelectServiceUpdates(const std::vector<SMacVendor>& offered,
                     const std::function<bool(const std::string& prefix, SMacVendor& known)>& find);

// An import file: a header line, then lines whose second field is the
// prefix and third the vendor (the export's "ID,MAC Prefix,Vendor" and the
// registry's "Registry,Assignment,Organization Name,..." alike). A file
// whose first line has fewer than three fields yields nothing; a data line
// whose prefix is not six hex digits refuses the file with its line number.
// Records are manual 1.
ParsedOuis ParseImportFile(const std::string& text);

// Of the imported entries, those to merge: prefixes with no vendor known
// and those whose known vendor differs.
std::vector<SMacVendor>
SelectImports(const std::vector<SMacVendor>& offered,
              const std::function<bool(const std::string& prefix, std::string& vendor)>& vendorOf);

// The export: the header and one line per row (number, prefix, vendor).
struct ExportRow {
    std::string number;
    std::string prefix;
    std::string vendor;
};
std::string ExportText(const std::vector<ExportRow>& rows);

// The order of two rows by one column: the "Auto Update" box (unticked
// first), the number, or the text (case counts); -1, 0 or 1.
int CompareOuiRows(int column, bool tickedA, const std::string& a, bool tickedB, const std::string& b);

} // namespace devicedata::oui
