// The transport protocols table's reply, files and rules.
#include "discovery/TransportTable.h"

#include "corelib/CsvRecords.h"
#include "tablekit/DeviceDataService.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

namespace discovery::transport {
namespace {

// The limit counts bytes, and a text of exactly that many bytes is returned whole.
std::string Cut(const std::string& text, size_t limit) {
    return text.size() > limit ? text.substr(0, limit) : text;
}

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has. The casts matter too: std::tolower is undefined for a negative char.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Looks at the half-open range [from, to). An empty range passes, so entries that follow each
// other directly are accepted.
bool OnlyBlanks(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// A transport protocol is one keyword such as TCP or UDP: no blanks,
// control characters, quotes or commas.
bool IsProtocolKeyword(const std::string& text) {
    // Taking c as unsigned char keeps bytes from 0x80 up out of the "<= ' '" test, where a signed
    // char would be negative and be refused.
    return !text.empty() && std::none_of(text.begin(), text.end(), [](unsigned char c) {
        return c <= ' ' || c == 0x7f || c == '"' || c == ',';
    });
}

// One entry per port and transport protocol (in any case, as the store
// keys them): the later entry's texts in the place of the first.
std::vector<STransport> LaterEntriesWin(const std::vector<STransport>& offered) {
    std::vector<STransport> once;
    // Maps port and upper-case protocol to an index in once, not to a pointer, since push_back may
    // move the records. For example 80/TCP "A", 53/UDP "B", 80/tcp "C" gives "C", "B".
    std::map<std::pair<int, std::string>, size_t> placeOf;
    for (const STransport& rec : offered) {
        std::string protocol = rec.transportProtocol;
        std::transform(protocol.begin(), protocol.end(), protocol.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // once.size() is the index the record gets if it is new. For a known key emplace changes
        // nothing and returns the first entry's place, which is then overwritten.
        const auto [it, added] = placeOf.emplace(std::pair{rec.port, protocol}, once.size());
        if (added)
            once.push_back(rec);
        else
            once[it->second] = rec;
    }
    return once;
}

} // namespace

// Writes port only on success. Signs, blanks and an empty text are refused by the digit test; the
// limit of five digits keeps the number at 99999 or less, so atoi can't overflow. "00080" gives
// 80, "000080" is refused.
bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::atoi(text.c_str());
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

// The result is all or nothing: one bad entry or stray text clears the records read so far and
// leaves an error that counts entries from 1.
ParsedTransports ParseUpdateReply(const std::string& body) {
    ParsedTransports parsed;
    // In this raw string \\r\\n matches a backslash, r, backslash, n as four plain characters, not
    // a line break. The groups are name, port, protocol, description (which may be empty) and a
    // fifth text that is matched but not stored.
    static const std::regex entry(R"re("(.+?)",(\d+),"(.+?)","(.*?)","(.+?)"\\r\\n)re");
    size_t at = 0;
    int number = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        ++number;
        // The iterator skips whatever doesn't match, so the gap between the end of the last entry
        // and this one is checked for text that would otherwise be dropped silently.
        if (!OnlyBlanks(body, at, static_cast<size_t>(m.position(0)))) {
            parsed.records.clear();
            parsed.error =
                "The reply holds text that is no entry before entry " + std::to_string(number) + ".";
            return parsed;
        }
        STransport rec;
        if (!ParsePort(m[2].str(), rec.port)) {
            parsed.records.clear();
            parsed.error = "Entry " + std::to_string(number) + " has the bad port \"" + m[2].str() + "\".";
            return parsed;
        }
        // With an empty protocol the third group can run on over quotes and commas into later
        // fields, which this check turns into an error.
        if (!IsProtocolKeyword(m[3].str())) {
            parsed.records.clear();
            parsed.error =
                "Entry " + std::to_string(number) + " has the bad transport protocol \"" + m[3].str() + "\".";
            return parsed;
        }
        rec.protocolName = Cut(m[1].str(), kMaxNameLength);
        rec.transportProtocol = Cut(m[3].str(), kMaxProtocolLength);
        rec.description = Cut(m[4].str(), kMaxDescriptionLength);
        rec.updateExclusion = 0;
        parsed.records.push_back(rec);
        at = static_cast<size_t>(m.position(0) + m.length(0));
    }
    // Checks the tail after the last entry, or the whole body when nothing matched, as at is then
    // still 0. An empty or blank body therefore succeeds with no records.
    if (!OnlyBlanks(body, at, body.size())) {
        parsed.error = parsed.records.empty() ? "The reply holds no entries."
                                              : "The reply holds text that is no entry after entry " +
                                                    std::to_string(number) + ".";
        parsed.records.clear();
        return parsed;
    }
    parsed.ok = true;
    return parsed;
}

ParsedTransports FetchTransportUpdates(const std::atomic<bool>& stop, bool plainHttpConfirmed) {
    const devicedata::ServiceReply reply =
        devicedata::FetchDeviceData(kServiceType, &stop, plainHttpConfirmed);
    if (!reply.ok) {
        ParsedTransports failed;
        failed.error = reply.error;
        return failed;
    }
    return ParseUpdateReply(reply.body);
}

// Takes records whose key find doesn't know, and known ones whose name or description changed by
// more than letter case. A known record with updateExclusion 1 is left alone. Duplicates are
// merged first, so find is asked once per port and protocol.
std::vector<STransport>
SelectUpdates(const std::vector<STransport>& offered,
              const std::function<bool(int port, const std::string& protocol, STransport& known)>& find) {
    std::vector<STransport> taken;
    for (const STransport& rec : LaterEntriesWin(offered)) {
        STransport known;
        if (!find(rec.port, rec.transportProtocol, known)) {
            taken.push_back(rec);
            continue;
        }
        if (known.updateExclusion == 1)
            continue;
        if (!SameIgnoringCase(known.protocolName, rec.protocolName) ||
            !SameIgnoringCase(known.description, rec.description))
            taken.push_back(rec);
    }
    return taken;
}

ParsedTransports ParseImportFile(const std::string& text) {
    ParsedTransports parsed;
    std::istringstream in(text);
    std::vector<std::string> cells;
    int line = 0;
    int recordLine = 1;
    // The first record is the heading and its texts aren't checked. An empty file, or a heading
    // with fewer than five cells, counts as a success without records, while a short row further
    // down fails the whole file.
    if (!csv::ReadCsvRecord(in, cells, &line) || cells.size() < 5) {
        parsed.ok = true; // nothing to take
        return parsed;
    }
    recordLine = line + 1;
    while (csv::ReadCsvRecord(in, cells, &line)) {
        const int at = recordLine;
        recordLine = line + 1;
        if (cells.size() == 1 && cells[0].empty())
            continue; // a blank line
        if (cells.size() < 5) {
            parsed.records.clear();
            parsed.error = "Line " + std::to_string(at) + " has fewer than five fields.";
            return parsed;
        }
        STransport rec;
        // Cells are read by position in the column order ExportText writes; the ID in cells[0]
        // isn't used, nor are cells after the fifth.
        if (!ParsePort(cells[2], rec.port)) {
            parsed.records.clear();
            parsed.error = "Line " + std::to_string(at) + " has the bad port \"" + cells[2] + "\".";
            return parsed;
        }
        rec.protocolName = Cut(cells[1], kMaxNameLength);
        rec.transportProtocol = Cut(cells[3], kMaxProtocolLength);
        rec.description = Cut(cells[4], kMaxDescriptionLength);
        // Imported records carry 1 where downloaded ones carry 0; SelectUpdates passes over known
        // records with this mark.
        rec.updateExclusion = 1;
        parsed.records.push_back(rec);
    }
    parsed.ok = true;
    return parsed;
}

// Leaves out a record when the name known for its port and protocol is exactly the same, letter
// case included. The description plays no part, and duplicates within the file are not merged.
std::vector<STransport>
SelectImports(const std::vector<STransport>& offered,
              const std::function<bool(int port, const std::string& protocol, std::string& name)>& nameOf) {
    std::vector<STransport> taken;
    for (const STransport& rec : offered) {
        std::string name;
        if (!nameOf(rec.port, rec.transportProtocol, name) || name != rec.protocolName)
            taken.push_back(rec);
    }
    return taken;
}

std::string ExportText(const std::vector<ExportRow>& rows) {
    std::string text = "ID,Protocol Name,Port Number,Transport Protocol,Description\n";
    for (const ExportRow& r : rows)
        text += csv::JoinCsvRecord({r.number, r.name, r.port, r.protocol, r.description}) + "\n";
    return text;
}

// Column 0 puts unticked rows before ticked ones. Columns 1 and 3 compare as numbers, so "9" comes
// before "80"; a text without leading digits counts as 0. Other columns compare by character code,
// so "Z" comes before "a".
int CompareRows(int column, bool tickedA, const std::string& a, bool tickedB, const std::string& b) {
    if (column == 0)
        return tickedA == tickedB ? 0 : (tickedA ? 1 : -1);
    if (column == 1 || column == 3) {
        const long x = std::atol(a.c_str()), y = std::atol(b.c_str());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace discovery::transport
