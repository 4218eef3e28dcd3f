// What the device spec table shows and reads and writes, without
// a window: the texts of a row, the 17 cells of a CSV line and the import
// of a file's records into the workspace settings.
#pragma once

#include "dataport/KOMPlus.h"

#include <istream>
#include <string>
#include <vector>

namespace devicedata::devspec {

// The text cut to a member of that capacity (the NUL included): at most
// capacity - 1 bytes, never half a UTF-8 character.
std::string CutToCapacity(const std::string& text, size_t capacity);

// The display name of a device type; empty when the registry has none.
std::string DeviceTypeName(int type);
// The first sub type whose register has exactly that display name; 0 when none.
int DeviceTypeOfName(const std::string& name);

// The texts of list columns 1 to 17 (vendor .. password interval).
std::vector<std::string> ListTexts(const SDeviceSpec& spec);

// The 17 cells of a CSV line: vendor, model, device type number, CPU OID,
// memory OID, configuration, route table, route count, ARP, MAC, CDP and
// STP table commands, stop paging, exit, privilege, invalid command output,
// password interval.
std::vector<std::string> CsvCells(const SDeviceSpec& spec);
// The record of a line's cells, each text cut to its member; false for a
// line to skip (fewer than 17 cells, a device type that reads as 0).
bool SpecFromCsvCells(const std::vector<std::string>& cells, SDeviceSpec& spec);

// A file's records as the import takes them: each with the line it
// starts on.
struct CsvSpec {
    SDeviceSpec spec;
    int line = 0;
};
std::vector<CsvSpec> ReadCsvSpecs(std::istream& in);

// One CLI command that a record would set for its model.
struct CommandChange {
    std::string vendor;
    std::string model;
    std::string command; // the column title, e.g. "Retrieve configuration"
    std::string value;
};
// The commands the records would set that the stored specs (matched on
// vendor and model) do not hold already.
std::vector<CommandChange> CommandChanges(const std::vector<CsvSpec>& incoming,
                                          const std::vector<SDeviceSpec>& stored);
// The question that lists them (at most maxLines lines of commands).
std::string CommandQuestion(const std::vector<CommandChange>& changes, size_t maxLines = 20);

// Stores the records: a vendor and model already stored is updated (keeping
// its id), another is added. Stops at the first refusal.
struct ImportResult {
    int stored = 0;
    int total = 0;
    int failedLine = 0; // 0 when every record was stored
    std::string error;
};
ImportResult StoreCsvSpecs(KOMPlus& store, const std::vector<CsvSpec>& incoming,
                           std::vector<SDeviceSpec> stored);

} // namespace devicedata::devspec
