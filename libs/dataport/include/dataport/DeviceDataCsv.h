// The records of the device-data CSV files, read from a line's cells: the
// device specs (17 cells, no header) and the vendor-model definitions (nine
// cells under a header). The table windows import these files and the
// sample workspace is built from them, so both read them here.
#pragma once

#include "dataport/KOMPlus.h"

#include <functional>
#include <string>
#include <vector>

namespace dataport::csvrecords {

// The text cut to a member of that capacity (the NUL included): at most
// capacity - 1 bytes, never half a UTF-8 character.
std::string CutToCapacity(const std::string& text, size_t capacity);

// The device spec of a line's cells, each text cut to its member; false for a
// line to skip (fewer than 17 cells, a device type that reads as 0). The
// cells: vendor, model, device type number, CPU OID, memory OID,
// configuration, route table, route count, ARP, MAC, CDP and STP table
// commands, stop paging, exit, privilege, invalid command output, password
// interval.
bool SpecFromCsvCells(const std::vector<std::string>& cells, SDeviceSpec& spec);

// Digits in at least two dot-separated groups, nothing else.
bool IsValidOid(const std::string& oid);
// The leading decimal number of a text (0 when none).
int LeadingNumber(const std::string& text);
// "{...}" of a driver cell, braces included; empty when either is missing.
std::string DriverIdOf(const std::string& cell);

// The vendor-model definitions of a file's rows (the header row is skipped by
// its type cell). A row is skipped when it has four cells or fewer, its type
// reads as 0, its OID is not well formed, or it names a driver that
// driverKnown (when set) does not know. skipped counts them.
std::vector<SVendorModel> VendorModelsFromCsvRows(const std::vector<std::vector<std::string>>& rows,
                                                  const std::function<bool(const std::string&)>& driverKnown,
                                                  int* skipped = nullptr);

} // namespace dataport::csvrecords
