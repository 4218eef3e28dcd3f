// Reading the device-data CSV records.
#include "dataport/DeviceDataCsv.h"
#include "corelib/StrFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>

namespace dataport::csvrecords {

namespace {

// Turns already split CSV cells into device specs and vendor models, refusing rows that don't
// describe a device. SpecFromCsvCells fills one fixed-layout spec, cutting each text to its
// field's capacity, while VendorModelsFromCsvRows walks a whole table, keeps the good rows in
// input order and counts the rest. Both treat device type 0 as "no type", which is also what the
// number parsers return for text without digits, so a header row falls out by itself. The
// functions share no state and work only on their arguments.
int SpecNumber(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string At(const std::vector<std::string>& cells, size_t i) {
    return i < cells.size() ? cells[i] : std::string();
}

} // namespace

// Capacity counts bytes including one for a terminator, so at most capacity - 1 bytes are kept.
// The cut moves back to the start of a UTF-8 character: "aé" is three bytes, and with capacity 3
// the cut at 2 lands inside "é" and moves to 1, giving "a".
std::string CutToCapacity(const std::string& text, size_t capacity) {
    if (capacity == 0)
        return {};
    size_t n = std::min(text.size(), capacity - 1);
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n; // text[n] continues a character that would be cut
    return text.substr(0, n);
}

bool SpecFromCsvCells(const std::vector<std::string>& f, SDeviceSpec& s) {
    // Reset first, so a refused row leaves no values from an earlier one in s.
    s = SDeviceSpec{};
    // The highest index read below is 16, hence 17 cells; further cells are ignored.
    if (f.size() < 17)
        return false;
    s.deviceType = SpecNumber(f[2]);
    if (s.deviceType == 0)
        return false;
    using S = SDeviceSpec;
    s.vendor = CutToCapacity(f[0], S::kNameChars);
    s.model = CutToCapacity(f[1], S::kNameChars);
    s.cpuOid = CutToCapacity(f[3], S::kOidChars);
    s.memoryOid = CutToCapacity(f[4], S::kOidChars);
    s.configCommand = CutToCapacity(f[5], S::kCommandChars);
    s.routeTableCommand = CutToCapacity(f[6], S::kCommandChars);
    s.routeCountCommand = CutToCapacity(f[7], S::kCommandChars);
    s.arpTableCommand = CutToCapacity(f[8], S::kCommandChars);
    s.macTableCommand = CutToCapacity(f[9], S::kCommandChars);
    s.cdpTableCommand = CutToCapacity(f[10], S::kCommandChars);
    s.stpTableCommand = CutToCapacity(f[11], S::kCommandChars);
    s.stopPagingCommand = CutToCapacity(f[12], S::kStopPagingChars);
    s.exitCommand = CutToCapacity(f[13], S::kShortChars);
    s.privilegeCommand = CutToCapacity(f[14], S::kShortChars);
    s.invalidCommandOutput = CutToCapacity(f[15], S::kInvalidChars);
    s.passwordInterval = SpecNumber(f[16]);
    return true;
}

// The whole text must match: at least two numbers joined by dots, with no leading or trailing dot.
// "1.3.6" passes, ".1.3" and "1" don't.
bool IsValidOid(const std::string& oid) {
    static const std::regex pattern("(?:[0-9]+[.])+[0-9]+");
    return std::regex_match(oid, pattern);
}

// Skips leading white space and stops at the first character that isn't a digit, so "12abc" gives
// 12. A sign isn't accepted: "-5" gives 0, just like empty text.
int LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    long long value = 0;
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000000) {
        value = value * 10 + (text[i] - '0');
        any = true;
        ++i;
    }
    return any ? static_cast<int>(value) : 0;
}

// The braces stay part of the id: "x{12}y" has them at 1 and 4, so four characters, "{12}", are
// returned. Without a complete pair the id is empty.
std::string DriverIdOf(const std::string& cell) {
    const auto open = cell.find('{');
    if (open == std::string::npos)
        return {};
    const auto close = cell.find('}', open);
    if (close == std::string::npos)
        return {};
    return cell.substr(open, close - open + 1);
}

std::vector<SVendorModel> VendorModelsFromCsvRows(const std::vector<std::vector<std::string>>& rows,
                                                  const std::function<bool(const std::string&)>& driverKnown,
                                                  int* skipped) {
    std::vector<SVendorModel> out;
    int dropped = 0;
    for (const auto& cells : rows) {
        SVendorModel rec;
        if (cells.size() <= 4) {
            ++dropped;
            continue;
        }
        rec.oid = StlHelper::trim(cells[0]);
        rec.deviceType = LeadingNumber(cells[1]);
        rec.vendor = cells[3];
        rec.model = cells[4];
        // The whole OID is kept, however long; one that is not an OID at all
        // (a header, a stray line) is not a definition.
        if (rec.deviceType == 0 || !IsValidOid(rec.oid)) {
            ++dropped;
            continue;
        }
        // Shorter rows keep an empty driver id and skip the driver check. Here a cell without
        // braces gives an empty id, which driverKnown is asked about too.
        if (cells.size() >= 8) {
            rec.driverId = DriverIdOf(cells[2]);
            if (driverKnown && !driverKnown(rec.driverId)) {
                ++dropped;
                continue;
            }
        }
        rec.icon = At(cells, 5);
        rec.cpuOid = At(cells, 6);
        rec.memoryOid = At(cells, 7);
        if (cells.size() > 8) {
            const std::string flag = StlHelper::trim(cells[8]);
            // LeadingNumber returns 0 for plain text as well, so the digit test is needed to tell
            // "0" from "no". Only a number equal to zero turns updating off; an empty cell leaves
            // it on.
            const bool number = !flag.empty() && std::isdigit(static_cast<unsigned char>(flag[0]));
            rec.autoUpdate = !(number && LeadingNumber(flag) == 0);
        }
        out.push_back(rec);
    }
    if (skipped)
        *skipped = dropped;
    return out;
}

} // namespace dataport::csvrecords
