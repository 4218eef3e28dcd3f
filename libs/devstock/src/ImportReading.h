// One saved file as the import reads it: its text split at the prompts,
// each part told which table it is and parsed once, with the device each
// part belongs to as far as the file alone can tell. Files are read on
// several threads; nothing here touches the workspace.
#pragma once

#include "corelib/StrFormat.h"
#include "devstock/NetworkImport.h"
#include "netprims/DeviceFacts.h"
#include "netprims/PackedRoutes.h"
#include "netprims/ShowTables.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace importing {

// One part of a file: a configuration or one table, parsed.
struct SectionRead {
    std::string promptDevice; // the prompt's host name
    std::string hostName;     // a configuration's own
    DeviceTable table = DeviceTable::Config;
    std::string_view text; // into the file's text
    int firstLine = 1;

    DeviceConfig config;
    PackedRoutes routes; // held packed from the parse to the path compile
    std::vector<ArpEntry> arps;
    std::vector<MacEntry> macs;
    std::vector<CdpNeighbor> neighbours; // CDP or LLDP
    std::optional<VersionInfo> version;
    std::vector<InterfaceStatus> interfaces; // "show interfaces" or the brief table
    std::vector<VlanEntry> vlans;
    std::vector<int> instances; // spanning tree's
    std::vector<StpVlan> trees;
    int entries = 0;
    std::string detail;
    int reported = -1;   // its place among its file's tables in the report
    bool repeat = false; // another part of its device holds it all
    bool lost = false;   // its table could not be written into the data folder
    bool clash = false;  // a configuration left out for another device's of the same host name
    // What its entries are, and a route table's VRFs, sorted; worked out
    // only when another part of its table and device arrives.
    std::vector<std::string> keys, vrfs;
    bool keyed = false;
};

struct FileRead {
    std::string shown;      // the path inside the imported folder
    std::string pathDevice; // what the path names as the device, if anything
    std::optional<DeviceTable> pathTable;
    std::unique_ptr<std::string> text; // the sections' views point into it
    std::vector<SectionRead> sections;
    std::vector<ImportProblem> problems;
    std::vector<std::string> notRead;
    std::string skipped;
    bool read = false; // the file could be read at all
    // When the file was written: what is copied from it into the data
    // folder keeps this time, the time it was captured.
    std::filesystem::file_time_type modified = std::filesystem::file_time_type::min();
};

inline std::string Upper(const std::string& s) {
    return StlHelper::toUpper(s);
}
// "64 MB", or the bytes when not whole megabytes.
std::string Megabytes(std::uintmax_t bytes);

// The file's path as shown and its names' hints, before anything is read.
FileRead Describe(const std::filesystem::path& file, const std::filesystem::path& root);
// Reads the whole file into out.text (refused above maxBytes); false, with
// out.skipped saying why, when it cannot be read.
bool Load(const std::filesystem::path& file, std::uintmax_t maxBytes, FileRead& out);
// Splits, classifies and parses out.text.
void Parse(FileRead& out);
// Whether a says more than b: more entries, else more text.
bool Fuller(const SectionRead& a, const SectionRead& b);
// Adds s to the parts of one table of a device, unless a part already there
// holds all it does: the same table collected twice (most entries shared),
// a route table only when the other has all its VRFs too. Of two alike the
// fuller is kept, else the later; the part left out is marked a repeat.
void JoinPart(std::vector<SectionRead*>& parts, SectionRead& s);

} // namespace importing
