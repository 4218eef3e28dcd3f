// The device access tables of the workspace settings database: their ids,
// tab captions and fields, and their rows read from and written back to the
// workspace settings store. Saving writes every edited table in one go.
#pragma once

#include "discovery/SettingsDbTable.h"

#include <memory>
#include <string>
#include <vector>

class KOMPlus;

namespace discovery {

enum AccessTableId {
    kTableTelnetInfo = 201,
    kTableSnmpRo = 202,
    kTableSnmpRw = 203,
    kTableEnablePassword = 204,
    kTableJumpbox = 205,
    kTableAppliance = 206,
};

struct AccessTableTab {
    const char* caption;
    int tableId;
};
// The tabs from left to right.
const std::vector<AccessTableTab>& AccessTableTabs();

// False for a table the store has no records of yet.
bool IsAccessTableAvailable(int tableId);
// The table's fields, empty of rows; null for an unknown id.
std::unique_ptr<SettingsDbTable> MakeAccessTable(int tableId);

// Reads the table's rows from the store (drops its unsaved edits).
bool LoadAccessTable(KOMPlus& store, SettingsDbTable& table, std::string& error);
// Writes the removed, changed and added records of every table, all of them
// or none; on success the tables are read back (new records get their ids).
bool SaveAccessTables(KOMPlus& store, const std::vector<SettingsDbTable*>& tables, std::string& error);

} // namespace discovery
