/*
 * Parses OUI entries from the service's reply and from import files, chooses which of them to
 * merge, and produces the export text and the sort order of rows. A parser returns either all its
 * records or an error with none, and the matching Select function then drops entries that need no
 * change. The table lookups come in as function arguments, so the rules here do not call the
 * store. Service entries respect those kept by hand, while imported ones replace them.
 */
#include "OuiRules.h"

#include "corelib/CsvRecords.h"
#include "corelib/StrFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace devicedata::oui {
namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char gives for bytes above 127 where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Cut(const std::string& s, std::size_t max) {
    return s.size() > max ? s.substr(0, max) : s;
}

} // namespace

bool IsHexPrefix(const std::string& prefix) {
    return prefix.size() == 6 &&
           std::all_of(prefix.begin(), prefix.end(), [](unsigned char c) { return std::isxdigit(c); });
}

ParsedOuis ParseServiceReply(const std::string& body) {
    ParsedOuis out;
    // In the raw string, \\r\\n matches the literal characters backslash, r, backslash, n, not a
    // line end. The third field must be there but is not used.
    static const std::regex record(R"re("(.+?)","(.+?)","(.+?)"\\r\\n)re");
    std::size_t pos = 0;
    int number = 0;
    while (pos < body.size()) {
        std::smatch m;
        const std::string::const_iterator from = body.begin() + static_cast<std::ptrdiff_t>(pos);
        // match_continuous ties the match to pos. Without it the search would skip over stray text
        // between records instead of refusing the reply.
        if (!std::regex_search(from, body.end(), m, record, std::regex_constants::match_continuous)) {
            out.error = "the reply is not a list of OUI records (record " + std::to_string(number + 1) + ").";
            out.records.clear();
            return out;
        }
        ++number;
        SMacVendor rec;
        rec.macPrefix = Cut(m[1].str(), SMacVendor::kPrefixMax);
        rec.vendor = Cut(m[2].str(), SMacVendor::kVendorMax);
        if (!IsHexPrefix(rec.macPrefix)) {
            out.error = "the reply's record " + std::to_string(number) + " has the MAC prefix \"" +
                        rec.macPrefix + "\", which is not six hexadecimal digits.";
            out.records.clear();
            return out;
        }
        out.records.push_back(rec);
        // Moves past the whole match, the four end characters included. "001122","Acme","x"\r\n is
        // 23 characters long, so the next record is looked for 23 further on.
        pos += static_cast<std::size_t>(m.length(0));
    }
    // An empty body never enters the loop and counts as a valid reply without records.
    out.ok = true;
    return out;
}

std::vector<SMacVendor>
SelectServiceUpdates(const std::vector<SMacVendor>& offered,
                     const std::function<bool(const std::string& prefix, SMacVendor& known)>& find) {
    std::vector<SMacVendor> out;
    for (const SMacVendor& rec : offered) {
        SMacVendor known;
        // known is filled by find, so it is looked at only when find succeeds; an unknown prefix
        // goes straight to the merge list.
        if (find(rec.macPrefix, known) && (known.manual == 1 || Lower(known.vendor) == Lower(rec.vendor)))
            continue;
        out.push_back(rec);
    }
    return out;
}

ParsedOuis ParseImportFile(const std::string& text) {
    ParsedOuis out;
    out.ok = true;
    std::istringstream in(text);
    std::vector<std::string> cells;
    int line = 0;
    if (!csv::ReadCsvRecord(in, cells, &line) || cells.size() < 3)
        return out; // no header: nothing to take
    // The IEEE registry's own file ends some vendors with blanks that are
    // not part of the name; its entries are read as the seed reads them.
    const bool registry = cells[0] == "Registry";
    // start is the line on which the record begins, while line moves to its end, so an error names
    // the first line of a record that spans several.
    for (int start = line + 1; csv::ReadCsvRecord(in, cells, &line); start = line + 1) {
        if (cells.size() == 1 && cells[0].empty())
            continue; // a blank line
        // Missing fields count as empty, so a line with a single field is refused for its prefix
        // instead of reading past the cells.
        const std::string prefix = cells.size() > 1 ? cells[1] : std::string();
        SMacVendor rec;
        rec.macPrefix = prefix;
        const std::string vendor = cells.size() > 2 ? cells[2] : std::string();
        rec.vendor = Cut(registry ? StlHelper::trim(vendor) : vendor, SMacVendor::kVendorMax);
        rec.manual = 1;
        std::string wrong;
        if (!IsHexPrefix(prefix))
            wrong = "the MAC prefix \"" + prefix + "\" is not six hexadecimal digits.";
        else if (rec.vendor.empty())
            wrong = "the vendor of " + prefix + " is empty.";
        if (!wrong.empty()) {
            out.ok = false;
            out.records.clear();
            out.error = "line " + std::to_string(start) + ": " + wrong;
            return out;
        }
        out.records.push_back(rec);
    }
    return out;
}

std::vector<SMacVendor>
SelectImports(const std::vector<SMacVendor>& offered,
              const std::function<bool(const std::string& prefix, std::string& vendor)>& vendorOf) {
    std::vector<SMacVendor> out;
    for (const SMacVendor& rec : offered) {
        std::string known;
        // Case counts here, unlike in SelectServiceUpdates: importing "ACME" over "Acme" is a
        // change. Whether the known entry is kept by hand is not asked.
        if (vendorOf(rec.macPrefix, known) && known == rec.vendor)
            continue;
        out.push_back(rec);
    }
    return out;
}

std::string ExportText(const std::vector<ExportRow>& rows) {
    std::string out = std::string("ID,MAC Prefix,Vendor") + "\r\n";
    for (const ExportRow& row : rows)
        out += csv::JoinCsvRecord({row.number, row.prefix, row.vendor}) + "\r\n";
    return out;
}

int CompareOuiRows(int column, bool tickedA, const std::string& a, bool tickedB, const std::string& b) {
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case 0:
        return sign(tickedA, tickedB);
    case 1:
        // Compared as numbers, so 9 comes before 10; as text "10" would come first.
        return sign(std::strtol(a.c_str(), nullptr, 10), std::strtol(b.c_str(), nullptr, 10));
    default:
        // Plain string order puts capitals before small letters, so "Zeta" comes before "alpha".
        return sign(a, b);
    }
}

} // namespace devicedata::oui
