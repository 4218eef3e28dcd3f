// The rules of the network definition table, without windows: which host
// names and addresses a row matches, whether its expression and its address
// ranges are well formed, and the table's CSV file.
#pragma once

#include "dataport/KOMPlus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace discovery::netdef {

// Address ranges: items separated by commas or semicolons, each one address
// ("10.1.1.1"), a subnet ("10.1.0.0/16") or a span ("10.1.1.1-10.1.1.9",
// low end first). An empty text is no range at all and is not valid here.
bool ValidateIpRanges(const std::string& ranges);
// Whether the text compiles as a regular expression.
bool StrIsRegex(const std::string& text);
// An IPv4 address in dotted form; false when the text is none.
bool ParseIpv4(const std::string& text, std::uint32_t& out);

// Whether the row's hostname expression takes the host name: an empty
// expression takes every name; a plain text the same name (case aside); a
// regular expression a name it matches whole (case aside). An expression
// that does not compile takes nothing.
bool MatchesHostName(const NDTableRow& row, const std::string& hostName);
// Whether the address falls in the row's ranges; a row without ranges
// takes every address, ranges that do not parse take none.
bool MatchesAddress(const NDTableRow& row, const std::string& address);

// A driver the workspace knows, by id and name.
struct NDDriver {
    std::string id;
    std::string name;
};
// The drivers the workspace's vendor-model definitions name, once each by
// id, in the order the definitions come; a driver without a name goes by
// its id.
std::vector<NDDriver> WorkspaceDrivers();
// The driver's name; empty when the driver is unknown.
std::string DriverName(const std::string& id, const std::vector<NDDriver>& drivers);
// The table's label of a driver: its name, followed by two spaces and its id
// when another driver bears the same name; empty when it is unknown.
std::string DriverLabel(const std::string& id, const std::vector<NDDriver>& drivers);

// Why the row cannot be stored; empty when it can. number is the row's
// place (from 1) for the message.
std::string RowError(const NDTableRow& row, int number);

// The table's CSV file: a header line, then one line per row.
std::string WriteNDTableCsv(const std::vector<NDTableRow>& rows);
// Reads the file's rows. A row that cannot be stored fails the whole file
// (nothing is taken), error naming its line; a file without rows gives
// true and an empty list.
bool ReadNDTableCsv(const std::string& text, std::vector<NDTableRow>& rows, std::string& error);

} // namespace discovery::netdef
