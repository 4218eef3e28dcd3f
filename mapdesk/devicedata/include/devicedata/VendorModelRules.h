// The rules of the vendor-and-model table that need no window: the OID
// check, the vendor list file, the CSV rows of export and import, the reply
// of the update service, the text search over the rows and the find
// dialog's keyword history.
#pragma once

#include "dataport/KOMPlus.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace devicedata::vendormodel {

// Digits in at least two dot-separated groups, nothing else.
bool IsValidOid(const std::string& oid);

// The vendor list file's names: all lines joined, outer ";" trimmed, split at
// every ";".
std::set<std::string> ParseVendorList(const std::string& text);
// The list's spelling of a vendor (compared ignoring case); the vendor itself
// when the list does not know it.
std::string KnownVendorSpelling(const std::string& vendor, const std::set<std::string>& list);

// One shown row of the table, as the export writes it.
struct ShownRow {
    std::string oid, typeName, driverName, driverId, vendor, model, icon, cpuOid, memoryOid;
    bool autoUpdate = true;
};
// The nine export cells of a row; empty when typeId is 0 (no registered type
// has the row's type name).
std::vector<std::string> ExportCells(const ShownRow& row, int typeId);

// The definitions of an import file's rows (the header row is skipped by its
// type cell). A row is skipped when it has four cells or fewer, its type
// reads as 0, its OID is not well formed, or it names a driver that
// driverKnown (when set) does not know. skipped counts them.
std::vector<SVendorModel> ImportRecords(const std::vector<std::vector<std::string>>& rows,
                                        const std::function<bool(const std::string&)>& driverKnown,
                                        int* skipped = nullptr);
// The leading decimal number of a text (0 when none).
int LeadingNumber(const std::string& text);
// "{...}" of a driver cell, braces included; empty when either is missing.
std::string DriverIdOf(const std::string& cell);

// The update service's reply: records of eight quoted fields joined by
// commas, each followed by the literal text \r\n. The whole reply is checked
// first: a record with a malformed OID or type fails it all (error says
// which), so nothing of a bad reply is merged. Records whose type has no
// register (hasType false) are dropped.
bool ParseUpdateReply(const std::string& body, const std::function<bool(int)>& hasType,
                      std::vector<SVendorModel>& out, std::string& error);

// The row after start (wrapping round to start itself) with a cell of
// columns 0..columns-1 that holds keyword ignoring case; -1 when none.
int FindRow(int rowCount, int columns, int start, const std::string& keyword,
            const std::function<std::string(int row, int column)>& cell);

// The find dialog's history after a search for keyword: one entry, newest last.
void RememberKeyword(std::vector<std::string>& history, const std::string& keyword);

} // namespace devicedata::vendormodel
