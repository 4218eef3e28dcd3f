// The transport protocols table without a window: the update service's
// list and its reply, the CSV file the table is exported to and imported from, which
// offered entries are taken, and the order of rows by a column. Every
// reader checks the whole text before it hands anything on, so a bad reply
// or file changes nothing.
#pragma once

#include "dataport/KOMPlus.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace discovery::transport {

constexpr size_t kMaxNameLength = 63;
constexpr size_t kMaxProtocolLength = 63;
constexpr size_t kMaxDescriptionLength = 254;

struct ParsedTransports {
    bool ok = false;
    std::vector<STransport> records;
    std::string error;
};

// A port as text: decimal digits only, 1 to 65535.
bool ParsePort(const std::string& text, int& port);

// The service's reply: entries "name",port,"protocol","description","x"
// each followed by the four characters backslash r backslash n. The whole
// reply must be such entries (blanks and line ends between them aside) with
// ports 1 to 65535 and one-word transport protocols; otherwise nothing is
// taken and error says where it went wrong. Records take part in the
// update (exclusion 0).
ParsedTransports ParseUpdateReply(const std::string& body);

// The update service's transport list ("wsdportal.php?type=7"), fetched
// through the device-data web service and read whole by ParseUpdateReply:
// ok only when the fetch succeeded and the whole reply checked. Blocks
// until then, or until stop turns true; call it from a worker. Plain http
// goes ahead only with plainHttpConfirmed.
constexpr int kServiceType = 7;
ParsedTransports FetchTransportUpdates(const std::atomic<bool>& stop, bool plainHttpConfirmed);

// Of the service's entries, those to store: unknown port and protocol,
// and known ones taking part in the update whose name or description
// differs other than in case. A port and protocol the reply holds twice is
// one entry, the later one's texts in the place of the first.
std::vector<STransport>
SelectUpdates(const std::vector<STransport>& offered,
              const std::function<bool(int port, const std::string& protocol, STransport& known)>& find);

// An import file: a header, then lines "number,name,port,protocol,
// description". A header of fewer than five fields yields nothing; a data
// line of fewer than five fields or with a bad port refuses the file with
// its line number. Records are kept out of the update (exclusion 1).
ParsedTransports ParseImportFile(const std::string& text);

// Of the imported entries, those to store: no application known for the
// port and protocol, or one known under another name.
std::vector<STransport>
SelectImports(const std::vector<STransport>& offered,
              const std::function<bool(int port, const std::string& protocol, std::string& name)>& nameOf);

// The export: the header and one line per row of the five shown texts.
struct ExportRow {
    std::string number, name, port, protocol, description;
};
std::string ExportText(const std::vector<ExportRow>& rows);

// The order of two rows by a column: 0 the "Auto Update" box (unticked
// first), 1 and 3 the number, the others the text (case counts); -1, 0, 1.
int CompareRows(int column, bool tickedA, const std::string& a, bool tickedB, const std::string& b);

} // namespace discovery::transport
