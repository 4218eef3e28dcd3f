// Field values of the settings database: the cell text of a stored value,
// the conversion of an edited text back to the stored bytes, value lists for
// drop-down columns built from a table's field, and the reference form that
// points a column at another table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace discovery {

class RtdbManager;

// The field types of the settings database.
enum RtdbFieldType {
    kRtChar = 1,
    kRtUChar = 2,
    kRtInt16 = 3,
    kRtUInt16 = 4,
    kRtInt32 = 5,
    kRtUInt32 = 6,
    kRtBlob7 = 7,
    kRtBlob8 = 8,
    kRtLong = 9,
    kRtULong = 10,
    kRtFloat = 11,
    kRtDouble = 12,
    kRtText = 13,
    kRtDateTime = 14,
    kRtText15 = 15,
};

// Bytes a value of a type takes (texts: their field size).
int FieldTypeSize(int type, int textSize);
// The grid's value type of a field type: 0 text, 1 integer, 2 real.
int FieldValueType(int type);

// The cell text of the stored value at `value` ("%c", "%d", "%u", "%ld",
// "%f", the text, "%d-%d-%d %d:%d:%d"; empty for types not shown).
void FormatFieldValue(const void* value, int type, std::string& text);
// The text of a value as value lists read it (types 4 and 6 as "%d"; types
// 7, 8 and 15 give none: false).
bool FormatListValue(const void* value, int type, std::string& text);

// The stored bytes of an edited text. `size` is the field's size in bytes.
// A text of types 13 and 15 reaching min(size, 600) is cut to one less and
// `shown` receives the cut text (else the text as given). False when the text
// is not a value of the type: 1/2 one character; numbers whose decimal form
// differs from the trimmed text; reals failing the real test; dates whose
// re-formatted text differs; types 7, 8 and unknown types.
bool ParseFieldText(int type, int size, const std::string& text, std::vector<unsigned char>& bytes,
                    std::string& shown);

// "db.table.field|key" yields "0","Null", then key, text per record; key
// "$" numbers the records 0, 1, 2, ...; a key equal to the field (any case)
// takes the texts themselves. False (list untouched) on a malformed
// field list or a missing database, table or field.
bool ReadRtdbFieldValues(RtdbManager& manager, const std::string& fieldList, std::vector<std::string>& list);
// The joined form of a list: every member followed by "|".
std::string JoinRtdbList(const std::vector<std::string>& list);
// Splits "a|b|c|" (and "a|b|c") at "|".
std::vector<std::string> SplitRtdbList(const std::string& text);
// The text that follows `value` in a list of pairs (first match); false when
// no value matches.
bool LookUpRtdbList(const std::vector<std::string>& list, const std::string& value, std::string& text);

// "db.table.key|name|type": a column that shows and picks records of another table.
struct RtdbReference {
    std::string dbName, tableName, keyField, nameField, typeField;
    std::string Section() const { return dbName + "." + tableName; }
};
bool SplitRtdbReference(const std::string& text, RtdbReference& ref);

} // namespace discovery
