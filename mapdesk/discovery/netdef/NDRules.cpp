// The network definition rules: matching, validation and the CSV file.
#include "discovery/NetDefRules.h"

#include "corelib/CsvRecords.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace discovery::netdef {

namespace {

// Decides whether a network definition row is well formed and whether it fits a given host name
// and address, and turns rows into CSV text and back. Address checks run through ParseRanges,
// which hands its items to ParseItem and on to ParseIpv4, so validation and matching accept the
// same syntax. Reading CSV puts each parsed row through RowError, whose message is reused. No
// state is kept between calls; the driver list is fetched by WorkspaceDrivers and passed to the
// label functions.
constexpr const char* kHeader[] = {"Hostname", "Regular Expression", "IP Address", "Device Type",
                                   "Driver ID"};

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct Span {
    std::uint32_t low = 0, high = 0;
};

// Takes a dashed pair, an address with a prefix length, or a single address, which becomes a span
// with equal ends. The dash is looked for first, so an item with both a dash and a slash is read
// as a pair and fails in ParseIpv4. After false, out may be partly written.
bool ParseItem(const std::string& raw, Span& out) {
    const std::string item = Trim(raw);
    if (item.empty())
        return false;
    if (const auto dash = item.find('-'); dash != std::string::npos) {
        return ParseIpv4(Trim(item.substr(0, dash)), out.low) &&
               ParseIpv4(Trim(item.substr(dash + 1)), out.high) && out.low <= out.high;
    }
    if (const auto slash = item.find('/'); slash != std::string::npos) {
        const std::string len = Trim(item.substr(slash + 1));
        // At most two digits reach stoi, so it cannot throw; 33 to 99 are turned down by the bits
        // test.
        if (len.empty() || len.size() > 2 || !std::all_of(len.begin(), len.end(), ::isdigit))
            return false;
        const int bits = std::stoi(len);
        std::uint32_t base = 0;
        if (bits > 32 || !ParseIpv4(Trim(item.substr(0, slash)), base))
            return false;
        const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
        out.low = base & mask;
        out.high = out.low | ~mask;
        return true;
    }
    if (!ParseIpv4(item, out.low))
        return false;
    out.high = out.low;
    return true;
}

// One bad item fails the entire list, while out keeps the spans read before it. An empty string
// counts as one empty item and returns false, so MatchesAddress and RowError test for emptiness
// first.
bool ParseRanges(const std::string& ranges, std::vector<Span>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = ranges.find_first_of(",;", start);
        Span span;
        if (!ParseItem(ranges.substr(start, end == std::string::npos ? std::string::npos : end - start),
                       span))
            return false; // an empty item too: "a,,b" or a trailing separator
        out.push_back(span);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

bool ParseIpv4(const std::string& text, std::uint32_t& out) {
    std::uint32_t value = 0;
    int parts = 0;
    std::size_t i = 0;
    while (parts < 4) {
        std::size_t start = i;
        unsigned part = 0;
        // Stopping at three digits keeps part at 999 or less; a fourth digit stays unread and
        // fails the dot or end test.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 3)
            part = part * 10 + static_cast<unsigned>(text[i++] - '0');
        if (i == start || part > 255)
            return false;
        value = (value << 8) | part;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.')
                return false;
            ++i;
        }
    }
    if (i != text.size())
        return false;
    out = value;
    return true;
}

bool ValidateIpRanges(const std::string& ranges) {
    std::vector<Span> spans;
    return ParseRanges(ranges, spans);
}

bool StrIsRegex(const std::string& text) {
    try {
        std::regex re(text, std::regex::ECMAScript);
        return true;
    } catch (const std::regex_error&) {
        return false;
    }
}

bool MatchesHostName(const NDTableRow& row, const std::string& hostName) {
    const std::string& expr = row.hostnameExpression;
    // An empty expression puts no condition on the host name, as empty ranges put none on the
    // address. RowError refuses a row with both empty, which would fit every device.
    if (expr.empty())
        return true;
    if (!row.isRegularExpression)
        return Lower(expr) == Lower(hostName);
    try {
        // regex_match must cover the entire host name: sw fits SW but not sw-01, which needs sw.*
        // instead.
        return std::regex_match(hostName, std::regex(expr, std::regex::ECMAScript | std::regex::icase));
    } catch (const std::regex_error&) {
        return false;
    }
}

bool MatchesAddress(const NDTableRow& row, const std::string& address) {
    if (Trim(row.ipRanges).empty())
        return true;
    std::vector<Span> spans;
    std::uint32_t ip = 0;
    // A list that does not parse matches nothing, even if some of its items are valid.
    if (!ParseRanges(row.ipRanges, spans) || !ParseIpv4(Trim(address), ip))
        return false;
    return std::any_of(spans.begin(), spans.end(),
                       [ip](const Span& s) { return s.low <= ip && ip <= s.high; });
}

std::vector<NDDriver> WorkspaceDrivers() {
    std::vector<KOMP_VendorModel> models;
    KOMPlus::Instance()->GetVendorModelRows(models);
    std::vector<NDDriver> drivers;
    // Several models may share a driver id; the first one seen supplies the entry and its name.
    for (const KOMP_VendorModel& m : models)
        if (!m.driverId.empty() && std::none_of(drivers.begin(), drivers.end(),
                                                [&](const NDDriver& d) { return d.id == m.driverId; }))
            drivers.push_back({m.driverId, m.driver.empty() ? m.driverId : m.driver});
    return drivers;
}

std::string DriverName(const std::string& id, const std::vector<NDDriver>& drivers) {
    if (id.empty())
        return {};
    const auto it =
        std::find_if(drivers.begin(), drivers.end(), [&](const NDDriver& d) { return d.id == id; });
    return it == drivers.end() ? std::string() : it->name;
}

// Adds the id when a name is not unique: if d1 and d2 are both named Core, d1 is labelled "Core
// d1". An unknown id gives an empty label.
std::string DriverLabel(const std::string& id, const std::vector<NDDriver>& drivers) {
    const std::string name = DriverName(id, drivers);
    if (name.empty())
        return {};
    const auto bearers =
        std::count_if(drivers.begin(), drivers.end(), [&](const NDDriver& d) { return d.name == name; });
    return bearers >= 2 ? name + "  " + id : name;
}

// Returns the message of the first check that fails, or an empty string for a valid row.
// ReadNDTableCsv cuts the text after the first colon and blank, so the prefix must keep that
// shape.
std::string RowError(const NDTableRow& row, int number) {
    const std::string where = "Row " + std::to_string(number) + ": ";
    if (row.hostnameExpression.empty() && row.ipRanges.empty())
        return where + "neither a hostname nor an IP address range is given.";
    if (row.hostnameExpression.size() > NDTableRow::kHostnameMax)
        return where + "the hostname is longer than 64 characters.";
    if (row.ipRanges.size() > NDTableRow::kRangesMax)
        return where + "the IP address range is longer than 256 characters.";
    if (!row.ipRanges.empty() && !ValidateIpRanges(row.ipRanges))
        return where + "IP range is invalid.";
    if (row.isRegularExpression && !row.hostnameExpression.empty() && !StrIsRegex(row.hostnameExpression))
        return where + "Hostname isn't a regular expression. ";
    if (row.deviceType <= 0)
        return where + "Device Type can not be empty. ";
    return {};
}

std::string WriteNDTableCsv(const std::vector<NDTableRow>& rows) {
    std::string out = csv::JoinCsvRecord({std::begin(kHeader), std::end(kHeader)}) + "\r\n";
    for (const NDTableRow& r : rows)
        out += csv::JoinCsvRecord({r.hostnameExpression, r.isRegularExpression ? "1" : "0", r.ipRanges,
                                   std::to_string(r.deviceType), r.driverId}) +
               "\r\n";
    return out;
}

bool ReadNDTableCsv(const std::string& text, std::vector<NDTableRow>& rows, std::string& error) {
    rows.clear();
    error.clear();
    std::istringstream in(text);
    std::vector<std::string> cells;
    std::vector<NDTableRow> read;
    int line = 0;
    bool first = true;
    while (csv::ReadCsvRecord(in, cells, &line)) {
        if (cells.size() == 1 && Trim(cells[0]).empty())
            continue;
        if (first) {
            first = false;
            // The header is optional and is looked for in the first non-blank record alone.
            if (!cells.empty() && Lower(Trim(cells[0])) == "hostname")
                continue;
        }
        const std::string where = "Line " + std::to_string(line) + ": ";
        if (cells.size() < 5) {
            error = where + "a row needs 5 cells.";
            return false;
        }
        NDTableRow r;
        r.hostnameExpression = Trim(cells[0]);
        const std::string flag = Trim(cells[1]);
        if (flag != "0" && flag != "1") {
            error = where + "the regular expression cell must be 0 or 1.";
            return false;
        }
        // Without a hostname the flag is dropped, so an empty expression is not kept as a regular
        // expression.
        r.isRegularExpression = flag == "1" && !r.hostnameExpression.empty();
        r.ipRanges = Trim(cells[2]);
        const std::string type = Trim(cells[3]);
        // Nine digits stay below 1,000,000,000 and fit a 32-bit int, so stoi cannot throw.
        if (type.empty() || type.size() > 9 || !std::all_of(type.begin(), type.end(), ::isdigit)) {
            error = where + "the device type must be a number.";
            return false;
        }
        r.deviceType = std::stoi(type);
        r.driverId = Trim(cells[4]);
        if (std::string why = RowError(r, static_cast<int>(read.size()) + 1); !why.empty()) {
            error = where + why.substr(why.find(": ") + 2);
            return false;
        }
        read.push_back(std::move(r));
    }
    // Rows are handed over after the last record has passed, so a failed read leaves the caller's
    // list empty, not half filled.
    rows = std::move(read);
    return true;
}

} // namespace discovery::netdef
