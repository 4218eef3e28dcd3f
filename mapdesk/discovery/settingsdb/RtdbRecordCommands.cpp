/*
 * Carries out the grid's bulk edits on a SettingsDbTable: adding, removing, copying and filling
 * records. Values reach existing rows as raw field bytes through SetFieldDataAt, so the table's
 * own checks apply to them, and the row is then marked with SetRecordVersionInfo. Records are
 * addressed by id except in the result of an add, which gives row numbers. Work stops at the first
 * failure with a message, and what was done before it stays in the table; nothing here writes to
 * the store.
 */
#include "discovery/RtdbRecordCommands.h"

#include "discovery/RtdbFieldValues.h"
#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace discovery {

namespace {

std::vector<unsigned char> TextBytes(const std::string& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    // The closing NUL is required: CheckBytes measures the text with strlen.
    bytes.push_back(0);
    return bytes;
}

template <typename T> std::vector<unsigned char> Bytes(T value) {
    std::vector<unsigned char> bytes(sizeof value);
    // The bytes are in the machine's own order, which is also how GetFieldDataAt lays out whole
    // numbers.
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The stored bytes of a fill value; empty for types that are not filled.
std::vector<unsigned char> NumberBytes(int type, double value) {
    switch (type) {
    case kRtInt16:
        return Bytes(static_cast<int16_t>(value));
    case kRtUInt16:
        return Bytes(static_cast<uint16_t>(static_cast<int16_t>(value)));
    case kRtInt32:
    case kRtLong:
        return Bytes(static_cast<int32_t>(value));
    case kRtUInt32:
    case kRtULong:
        // Going through the 64-bit signed type gives negative values their bit pattern, so -1
        // becomes 4294967295, and still holds 3000000000. Converting a negative double straight to
        // an unsigned type is undefined.
        return Bytes(static_cast<uint32_t>(static_cast<int64_t>(value)));
    case kRtFloat:
        return Bytes(static_cast<float>(value));
    case kRtDouble:
        return Bytes(value);
    default:
        return {};
    }
}

// The default name of a new login or enable password; empty for other tables.
std::string DefaultName(int tableId, int recordId) {
    if (tableId == kTableTelnetInfo)
        return "UID" + std::to_string(recordId);
    if (tableId == kTableEnablePassword)
        return "EnablePasswd" + std::to_string(recordId);
    return {};
}

std::string With(const char* what, const std::string& why) {
    return why.empty() ? what : std::string(what) + "\n" + why;
}

} // namespace

// Returns the rows added, which may be fewer than plan.count when message is set. With idHere the
// ids follow lastId, so lastId 7 and count 2 give 8 and 9; otherwise an id of 0 asks Insert to
// choose one.
std::vector<int> AddRecordsTo(SettingsDbTable& table, const AddRecordsPlan& plan, std::string& message) {
    std::vector<int> rows;
    std::vector<std::string> buffer = table.InitRecordDefault();
    // Field 0 is left out because it holds the record id, which is set anew in the loop.
    if (plan.filterValue > 0 && plan.filterField > 0 && plan.filterField < static_cast<int>(buffer.size()))
        buffer[plan.filterField] = std::to_string(plan.filterValue);
    int running = plan.idHere ? plan.lastId : 0;
    for (int i = 0; i < plan.count; ++i) {
        if (plan.idHere)
            ++running;
        buffer[0] = std::to_string(plan.idHere ? running : 0);
        // A login or enable password is named after its id; a provisional
        // name stands in until the table has given the record its id.
        const bool named = !DefaultName(table.TableId(), 0).empty() && buffer.size() > 1;
        if (named)
            buffer[1] = DefaultName(table.TableId(), plan.idHere ? running : 0);
        const int row = table.Insert(buffer);
        if (row < 0) {
            message = kRtAddFailed;
            return rows;
        }
        // Insert has written the id it chose back into buffer[0]. A row inserted as UID0 that
        // received id 5 is renamed UID5 here.
        const int id = std::atoi(buffer[0].c_str());
        if (named && buffer[1] != DefaultName(table.TableId(), id)) {
            buffer[1] = DefaultName(table.TableId(), id);
            std::string why;
            if (!table.SetFieldDataAt(row, 1, TextBytes(buffer[1]), why)) {
                message = With(kRtAddFailed, why);
                return rows;
            }
        }
        table.SetRecordVersionInfo(row);
        rows.push_back(row);
    }
    return rows;
}

// Returns how many were removed. Ids after the first failing one are not tried.
int RemoveRecordsFrom(SettingsDbTable& table, const std::vector<int>& ids, std::string& message) {
    int removed = 0;
    for (int id : ids) {
        if (id == 0) {
            message = kRtRemoveRowError;
            break;
        }
        if (!table.Delete(id)) {
            message = kRtRemoveFailed;
            break;
        }
        ++removed;
    }
    return removed;
}

bool CopyRecordFields(SettingsDbTable& table, int focusId, const std::vector<int>& otherIds,
                      const std::vector<int>& fields, std::string& message) {
    // The rows of the targets and of the focus record are looked up before any write, so an
    // unknown id leaves the table unchanged. A value refused later does not undo the copies
    // already made.
    std::vector<int> rows;
    for (int id : otherIds) {
        const int row = id < 1 ? -1 : table.FindIDExclusive(id);
        if (row < 0) {
            message = kRtCopyFailed;
            return false;
        }
        rows.push_back(row);
    }
    const int focus = focusId < 1 ? -1 : table.FindIDExclusive(focusId);
    if (focus < 0) {
        message = kRtCopyFailed;
        return false;
    }
    for (int field : fields) {
        if (field <= 0 || field >= static_cast<int>(table.Fields().size()))
            continue; // the record id is never copied
        const std::vector<unsigned char> value = table.GetFieldDataAt(focus, field);
        for (int row : rows) {
            std::string why;
            if (!table.SetFieldDataAt(row, field, value, why)) {
                message = With(kRtCopyFailed, why);
                return false;
            }
            table.SetRecordVersionInfo(row);
        }
    }
    return true;
}

// Record i receives start + (first + i) * step. With start 10, step 5 and first 2, the first two
// records get 20 and 25, so a fill can go on in a further call by raising first. The texts in
// shown match the written records in order.
int FillRecordsIncrementally(SettingsDbTable& table, int field, double start, double step, int first,
                             const std::vector<int>& ids, bool integerColumn, std::vector<std::string>& shown,
                             std::string& message) {
    shown.clear();
    if (field <= 0 || field >= static_cast<int>(table.Fields().size())) {
        message = kRtFillFailed;
        return 0;
    }
    const int type = table.Fields()[field].type;
    // The value 0 serves as a probe: a type for which NumberBytes has no case gives no bytes.
    if (NumberBytes(type, 0).empty()) {
        message = kRtFillFailed; // only numbers are filled
        return 0;
    }
    int written = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int row = ids[i] < 1 ? -1 : table.FindIDExclusive(ids[i]);
        if (row < 0) {
            message = kRtFillFailed;
            break;
        }
        const double value = start + static_cast<double>(first + static_cast<int>(i)) * step;
        std::string why;
        if (!table.SetFieldDataAt(row, field, NumberBytes(type, value), why)) {
            message = With(kRtFillFailed, why);
            break;
        }
        table.SetRecordVersionInfo(row);
        char text[64];
        // The text is made from the computed value, not read back from the table. An integer
        // column drops the fraction, so 2.5 shows as 2.
        if (integerColumn)
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        else
            std::snprintf(text, sizeof text, "%f", value);
        shown.push_back(text);
        ++written;
    }
    return written;
}

} // namespace discovery
