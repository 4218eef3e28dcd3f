// The window-free rules of the vendor-and-model table.
#include "devicedata/VendorModelRules.h"

#include "dataport/DeviceDataCsv.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace devicedata::vendormodel {

namespace {

// Works byte by byte, and the cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool IsValidOid(const std::string& oid) {
    return dataport::csvrecords::IsValidOid(oid);
}

// Splits a semicolon list into a sorted set without duplicates: ";b;a;b;" gives a and b. Line
// breaks are removed before the split and do not separate names, so a name broken over two lines
// is joined again.
std::set<std::string> ParseVendorList(const std::string& text) {
    std::string joined;
    for (char c : text)
        if (c != '\r' && c != '\n')
            joined += c;
    const auto first = joined.find_first_not_of(';');
    if (first == std::string::npos)
        return {};
    joined = joined.substr(first, joined.find_last_not_of(';') - first + 1);
    std::set<std::string> names;
    size_t from = 0;
    while (true) {
        const size_t semi = joined.find(';', from);
        names.insert(joined.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
        if (semi == std::string::npos)
            break;
        from = semi + 1;
    }
    return names;
}

// Returns the list's spelling when the names differ only in case: "ACME" becomes "Acme" if the
// list has that. A vendor not in the list comes back unchanged.
std::string KnownVendorSpelling(const std::string& vendor, const std::set<std::string>& list) {
    const std::string wanted = Lower(vendor);
    for (const std::string& name : list)
        if (Lower(name) == wanted)
            return name;
    return vendor;
}

// Gives the nine cells in the order of the list's columns after the row number. Type 12 named
// "Switch" becomes "12(Switch)", and the driver id follows the driver name directly.
std::vector<std::string> ExportCells(const ShownRow& row, int typeId) {
    // Without a type number the row cannot be written; the empty result tells the caller so.
    if (typeId == 0)
        return {};
    return {row.oid,
            std::to_string(typeId) + "(" + row.typeName + ")",
            row.driverName + row.driverId,
            row.vendor,
            row.model,
            row.icon,
            row.cpuOid,
            row.memoryOid,
            row.autoUpdate ? "1" : "0"};
}

int LeadingNumber(const std::string& text) {
    return dataport::csvrecords::LeadingNumber(text);
}

std::string DriverIdOf(const std::string& cell) {
    return dataport::csvrecords::DriverIdOf(cell);
}

std::vector<SVendorModel> ImportRecords(const std::vector<std::vector<std::string>>& rows,
                                        const std::function<bool(const std::string&)>& driverKnown,
                                        int* skipped) {
    return dataport::csvrecords::VendorModelsFromCsvRows(rows, driverKnown, skipped);
}

// Checks the whole reply before it hands anything over: records are collected in found, and the
// first bad one returns false with out still empty. The error names the record by its position,
// counted from 1.
bool ParseUpdateReply(const std::string& body, const std::function<bool(int)>& hasType,
                      std::vector<SVendorModel>& out, std::string& error) {
    out.clear();
    error.clear();
    // Each record is eight quoted fields followed by the four characters \r\n spelled with
    // backslashes, not by real line-end bytes. The lazy groups end at the nearest "," between
    // quotes. Static, because compiling the pattern is costly.
    static const std::regex record(
        "\"(\\S+?)\",\"(\\S+?)\",\"(.*?)\",\"(.*?)\",\"(.*?)\",\"(.*?)\",\"(.*?)\",\"(.*?)\"\\\\r\\\\n");
    std::vector<SVendorModel> found;
    int number = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), record); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        ++number;
        SVendorModel rec;
        rec.oid = m[1].str();
        rec.deviceType = LeadingNumber(m[2].str());
        if (!IsValidOid(rec.oid)) {
            error = "record " + std::to_string(number) + " has no valid OID (\"" + rec.oid + "\")";
            return false;
        }
        if (rec.deviceType == 0) {
            error = "record " + std::to_string(number) + " has no device type";
            return false;
        }
        rec.vendor = m[3].str();
        rec.model = m[4].str();
        rec.driverId = m[5].str();
        rec.cpuOid = m[6].str();
        rec.memoryOid = m[7].str();
        rec.autoUpdate = LeadingNumber(m[8].str()) == 1;
        found.push_back(rec);
    }
    // Records of unknown types are left out without an error, but only after they have passed the
    // checks above. An empty hasType keeps them all.
    for (SVendorModel& rec : found)
        if (!hasType || hasType(rec.deviceType))
            out.push_back(std::move(rec));
    return true;
}

// Returns the first matching row after start, wrapping around, or -1. With 5 rows and start 2 the
// order is 3, 4, 0, 1, 2, so the start row is found again only if no other row matches. Case is
// ignored, and an empty keyword matches the first row tested.
int FindRow(int rowCount, int columns, int start, const std::string& keyword,
            const std::function<std::string(int, int)>& cell) {
    if (rowCount <= 0)
        return -1;
    const std::string wanted = Lower(keyword);
    auto hit = [&](int row) {
        for (int c = 0; c < columns; ++c) {
            std::string text = cell(row, c);
            // Only the first 255 bytes of a cell take part in the search.
            if (text.size() > 255)
                text.resize(255);
            if (Lower(text).find(wanted) != std::string::npos)
                return true;
        }
        return false;
    };
    for (int r = start + 1; r < rowCount; ++r)
        if (hit(r))
            return r;
    // The second bound matters when start lies past the last row; without it, rows that do not
    // exist would be read.
    for (int r = 0; r <= start && r < rowCount; ++r)
        if (hit(r))
            return r;
    return -1;
}

// Keeps each keyword once with the newest last: a, b, c and then a again gives b, c, a.
void RememberKeyword(std::vector<std::string>& history, const std::string& keyword) {
    history.erase(std::remove(history.begin(), history.end(), keyword), history.end());
    history.push_back(keyword);
}

} // namespace devicedata::vendormodel
