// The grid's record commands on the table model, apart from the window: adding
// records (with ids counted on from the last row when [Control] SetID32Here
// is set, and the default names of logins and enable passwords), removing
// records bottom up, copying one record's fields into others and filling a
// numeric field arithmetically. Each stops at the first record it cannot
// handle, keeps what it wrote and names what went wrong in `message`;
// every record it writes is marked changed for the next save.
#pragma once

#include "discovery/SettingsDbTable.h"

#include <string>
#include <vector>

namespace discovery {

struct AddRecordsPlan {
    int count = 1;
    bool idHere = false; // count ids on from lastId
    int lastId = 0;      // the record id of the last row (0 for none)
    int filterField = -1;
    int filterValue = 0; // put into the filter field when above 0
};
// The table rows of the records added, in order.
std::vector<int> AddRecordsTo(SettingsDbTable& table, const AddRecordsPlan& plan, std::string& message);

// Removes the records of `ids`, given bottom row first; the count removed.
int RemoveRecordsFrom(SettingsDbTable& table, const std::vector<int>& ids, std::string& message);

// Copies the fields of the focus record into the other records. False (and
// nothing written) when a record id is below 1 or not found.
bool CopyRecordFields(SettingsDbTable& table, int focusId, const std::vector<int>& otherIds,
                      const std::vector<int>& fields, std::string& message);

// Writes start + (first + i) * step into `field` of the record ids[i], as the
// field's type holds it; `shown` gets each written cell's text ("%d" of the
// value cut to an integer for an integer column, else "%f"). The count written.
int FillRecordsIncrementally(SettingsDbTable& table, int field, double start, double step, int first,
                             const std::vector<int>& ids, bool integerColumn, std::vector<std::string>& shown,
                             std::string& message);

} // namespace discovery
