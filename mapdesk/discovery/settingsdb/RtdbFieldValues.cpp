// Field values of the settings database: cell texts, edit conversions, value
// lists and references. Integers are 32 bits wherever a "long" is read or
// written, so a table reads the same on every platform.
#include "discovery/RtdbFieldValues.h"

#include "discovery/RtdbManager.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace discovery {

namespace {

// Copies the value out because a pointer into a record's bytes need not be aligned for T. The
// caller must provide at least sizeof(T) readable bytes.
template <typename T> T Load(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The counterpart of Load: the value's bytes in the machine's own order.
template <typename T> std::vector<unsigned char> Bytes(T v) {
    std::vector<unsigned char> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

// The format must take one long long. Its longest decimal form has 20 characters, so the buffer is
// large enough.
std::string Printf(const char* format, long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// "%f" writes six decimals, so 0.5 becomes "0.500000". The largest double needs over 300 digits in
// this format, hence the large buffer.
std::string Real(double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// A zero character becomes an empty text rather than a string holding a NUL.
std::string Char(const void* value) {
    const char c = Load<char>(value);
    return c ? std::string(1, c) : std::string();
}

// Year, month, day of week, day, hour, minute, second, milliseconds.
std::string DateTime(const void* value) {
    // The day of week in w[2] and the milliseconds in w[7] are left out. Numbers are not padded,
    // as in "2024-3-5 7:4:9", and ParseFieldText expects exactly this form.
    unsigned short w[8];
    std::memcpy(w, value, sizeof w);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", w[0], w[1], w[3], w[4], w[5], w[6]);
    return buf;
}

// Once a first non-blank character is found, the search for the last one cannot fail, so the
// length needs no check.
std::string Trim(const std::string& text) {
    const char* ws = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(ws);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

// The integer of a text as the C library reads it, kept to 32 bits.
int Int32Of(const std::string& text) {
    // Larger numbers wrap: "4294967295" becomes -1. Callers notice this by printing the result and
    // comparing it with the text.
    return static_cast<int>(static_cast<unsigned>(std::strtoll(text.c_str(), nullptr, 10)));
}

// A real number: a sign, digits with at most one point, an exponent.
bool IsReal(const std::string& t) {
    // Accepts "-.5e3" and "3."; refuses an empty text, ".", "1e" and "1.2.3". This check is needed
    // because atof reports no errors.
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        const size_t start = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i;
        if (i == start)
            return false;
    }
    // Characters left over, such as a unit or a second point, make the text invalid.
    return i == t.size();
}

// Going through QString compares letters outside ASCII without regard to case as well, reading the
// strings as UTF-8.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The texts of a field for every record as value lists read them.
std::vector<std::string> ListTexts(const SettingsDbTable& table, int field) {
    std::vector<std::string> texts;
    const SettingsDbField& f = table.Fields()[field];
    for (int row = 0; row < table.RowCount(); ++row) {
        const std::vector<unsigned char> bytes = table.GetFieldDataAt(row, field);
        std::string text;
        // The type is the same for all rows, so an unsupported one fails at the first row and the
        // caller gets an empty list.
        if (!FormatListValue(bytes.data(), f.type, text))
            return {};
        // Masking here means that lists built from a secret field carry the masked text, whether
        // it serves as text or as key.
        texts.push_back(f.secret ? MaskSecret(text) : text);
    }
    return texts;
}

} // namespace

// Long types count as 4 bytes even where the compiler's long has 8. The 16 bytes of a date are the
// eight 16-bit words that DateTime reads. Text and unknown types take the size passed in.
int FieldTypeSize(int type, int textSize) {
    switch (type) {
    case kRtChar:
    case kRtUChar:
        return 1;
    case kRtInt16:
    case kRtUInt16:
        return 2;
    case kRtInt32:
    case kRtUInt32:
    case kRtLong:
    case kRtULong:
    case kRtFloat:
        return 4;
    case kRtDouble:
        return 8;
    case kRtDateTime:
        return 16;
    default:
        return textSize;
    }
}

// 1 stands for integers, 2 for reals and 0 for the rest, characters and dates included. The grid
// uses it as the column's value type.
int FieldValueType(int type) {
    switch (type) {
    case kRtInt16:
    case kRtUInt16:
    case kRtInt32:
    case kRtUInt32:
    case kRtLong:
    case kRtULong:
        return 1;
    case kRtFloat:
    case kRtDouble:
        return 2;
    default:
        return 0;
    }
}

// value must point to at least as many bytes as FieldTypeSize gives for the type. An unknown type
// yields an empty text.
void FormatFieldValue(const void* value, int type, std::string& text) {
    switch (type) {
    case kRtChar:
    case kRtUChar:
        text = Char(value);
        break;
    case kRtInt16:
        text = Printf("%lld", Load<short>(value));
        break;
    case kRtUInt16:
        text = Printf("%lld", Load<unsigned short>(value));
        break;
    case kRtInt32:
    case kRtLong:
    case kRtULong: // a 32-bit "long" either way
        text = Printf("%lld", Load<int>(value));
        break;
    case kRtUInt32:
        text = Printf("%lld", Load<unsigned>(value));
        break;
    case kRtFloat:
        text = Real(Load<float>(value));
        break;
    case kRtDouble:
        text = Real(Load<double>(value));
        break;
    case kRtText:
    case kRtText15:
        // Reads up to the first NUL, so the stored bytes must contain one; ParseFieldText ensures
        // this by cutting the text one short of the field's size.
        text = static_cast<const char*>(value);
        break;
    case kRtDateTime:
        text = DateTime(value);
        break;
    default:
        text.clear();
    }
}

// Differs from FormatFieldValue in two ways: kRtUInt32 is printed as signed, so 4294967295 reads
// "-1", and types not listed, kRtText15 among them, return false and leave text unchanged.
bool FormatListValue(const void* value, int type, std::string& text) {
    switch (type) {
    case kRtUInt16:
        text = Printf("%lld", Load<unsigned short>(value));
        return true;
    case kRtUInt32:
        text = Printf("%lld", Load<int>(value));
        return true;
    case kRtChar:
    case kRtUChar:
    case kRtInt16:
    case kRtInt32:
    case kRtLong:
    case kRtULong:
    case kRtFloat:
    case kRtDouble:
    case kRtText:
    case kRtDateTime:
        FormatFieldValue(value, type, text);
        return true;
    default:
        return false;
    }
}

// Turns an edited text into the field's bytes, refusing what the type cannot hold exactly. On
// false, bytes is untouched. shown is the text to display, which differs from the input only when
// a text field had to be cut.
bool ParseFieldText(int type, int size, const std::string& text, std::vector<unsigned char>& bytes,
                    std::string& shown) {
    shown = text;
    if (type == kRtChar || type == kRtUChar) {
        if (text.size() != 1)
            return false;
        bytes = {static_cast<unsigned char>(text[0])};
        return true;
    }
    if (type == kRtText || type == kRtText15) {
        // One byte is kept for the closing NUL: with size 8, "Riverside" is cut to "Riversi".
        // Fields over 600 bytes still take at most 599 characters.
        const int limit = std::min(size, 600);
        if (limit < 1)
            return false;
        if (static_cast<int>(text.size()) >= limit)
            shown = text.substr(0, limit - 1);
        // The buffer has the full field size and starts zeroed, which supplies the NUL and clears
        // whatever followed a longer old text.
        bytes.assign(std::max(size, 1), 0);
        std::memcpy(bytes.data(), shown.data(), shown.size());
        return true;
    }
    const std::string t = Trim(text);
    switch (type) {
    case kRtInt16:
    case kRtUInt16:
    case kRtInt32:
    case kRtUInt32: {
        const int v = Int32Of(t);
        long long value = v;
        if (type == kRtInt16)
            value = static_cast<short>(v);
        else if (type == kRtUInt16)
            value = static_cast<unsigned short>(v);
        // Comparing the printed value with the input catches overflow and stray characters at
        // once. For kRtInt16, "70000" narrows to 4464 and is refused; "007", "+5" and an empty
        // text fail as well.
        if (Printf("%lld", value) != t)
            return false;
        // Signed and unsigned 16-bit values share the same two bytes, so one conversion serves
        // both.
        if (type == kRtInt16 || type == kRtUInt16)
            bytes = Bytes(static_cast<unsigned short>(value));
        else
            bytes = Bytes(v);
        return true;
    }
    case kRtLong:
    case kRtULong: {
        const int v = Int32Of(t);
        if (Printf("%lld", v) != t)
            return false;
        bytes = Bytes(v);
        return true;
    }
    case kRtFloat:
    case kRtDouble:
        if (!IsReal(t))
            return false;
        bytes =
            type == kRtFloat ? Bytes(static_cast<float>(std::atof(t.c_str()))) : Bytes(std::atof(t.c_str()));
        return true;
    case kRtDateTime: {
        int y, mo, d, h, mi, s;
        if (std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
            return false;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", y, mo, d, h, mi, s);
        // sscanf ignores trailing text and accepts leading zeros; printing the parts again refuses
        // both, so "2024-03-05 7:4:9" does not pass.
        if (t != buf)
            return false;
        // The text carries neither day of week nor milliseconds, so their words are stored as 0.
        const unsigned short w[8] = {static_cast<unsigned short>(y),
                                     static_cast<unsigned short>(mo),
                                     0,
                                     static_cast<unsigned short>(d),
                                     static_cast<unsigned short>(h),
                                     static_cast<unsigned short>(mi),
                                     static_cast<unsigned short>(s),
                                     0};
        bytes.assign(sizeof w, 0);
        std::memcpy(bytes.data(), w, sizeof w);
        return true;
    }
    default:
        return false;
    }
}

// Reads "db.table.field|key" into a list of alternating keys and texts. For "main.roads.name|id"
// and a record with id 7 and name A1, the list is 0, Null, 7, A1.
bool ReadRtdbFieldValues(RtdbManager& manager, const std::string& fieldList, std::vector<std::string>& list) {
    const size_t dot1 = fieldList.find('.');
    // A missing separator is passed on as npos, so the single test of bar covers all three.
    const size_t dot2 = dot1 == std::string::npos ? dot1 : fieldList.find('.', dot1 + 1);
    const size_t bar = dot2 == std::string::npos ? dot2 : fieldList.find('|', dot2 + 1);
    if (bar == std::string::npos)
        return false;
    const std::string db = fieldList.substr(0, dot1), tableName = fieldList.substr(dot1 + 1, dot2 - dot1 - 1),
                      fieldName = fieldList.substr(dot2 + 1, bar - dot2 - 1), key = fieldList.substr(bar + 1);
    SettingsDbTable* table = manager.GetDataBaseTable(db, tableName);
    const int field = table ? table->FieldIndex(fieldName) : -1;
    if (field < 0)
        return false;
    const std::vector<std::string> texts = ListTexts(*table, field);
    std::vector<std::string> keys;
    // "$" uses the row index, counted from 0, as the key. A key equal to the field's own name
    // makes each text its own key.
    if (key == "$") {
        for (size_t i = 0; i < texts.size(); ++i)
            keys.push_back(std::to_string(i));
    } else if (EqualNoCase(key, fieldName)) {
        keys = texts;
    } else {
        const int keyField = table->FieldIndex(key);
        if (keyField < 0)
            return false;
        keys = ListTexts(*table, keyField);
    }
    // This pair comes first and LookUpRtdbList stops at the first match, so the value 0 reads as
    // Null whatever the table holds.
    std::vector<std::string> out{"0", "Null"};
    // The lengths differ when ListTexts returned an empty list for one of the fields; then no
    // pairs are added.
    for (size_t i = 0; i < std::min(keys.size(), texts.size()); ++i) {
        out.push_back(keys[i]);
        out.push_back(texts[i]);
    }
    // list is replaced only on success, so callers keep their old content after a failure.
    list = std::move(out);
    return true;
}

// A bar follows the last member too: 0 and Null give "0|Null|", which SplitRtdbList turns back
// into two members.
std::string JoinRtdbList(const std::vector<std::string>& list) {
    std::string joined;
    for (const std::string& member : list)
        joined += member + "|";
    return joined;
}

std::vector<std::string> SplitRtdbList(const std::string& text) {
    std::vector<std::string> members;
    size_t start = 0;
    // Empty members between bars are kept, so "a||b" gives three and the pairing of values and
    // texts holds. A bar at the very end adds no empty member.
    while (start < text.size()) {
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            members.push_back(text.substr(start));
            break;
        }
        members.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return members;
}

// Compares exact strings, so "01" does not match "1". Without a match text stays as it was, which
// callers use to keep the raw value.
bool LookUpRtdbList(const std::vector<std::string>& list, const std::string& value, std::string& text) {
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] == value) {
            text = list[i + 1];
            return true;
        }
    return false;
}

// Takes "db.table.key|name|type" apart, so "main.signs.id|name|kind" gives id, name and kind as
// the three fields. ref is left untouched when a separator is missing, and whatever follows the
// second bar belongs to the type field.
bool SplitRtdbReference(const std::string& text, RtdbReference& ref) {
    const size_t dot1 = text.find('.');
    const size_t dot2 = dot1 == std::string::npos ? dot1 : text.find('.', dot1 + 1);
    const size_t bar1 = dot2 == std::string::npos ? dot2 : text.find('|', dot2 + 1);
    const size_t bar2 = bar1 == std::string::npos ? bar1 : text.find('|', bar1 + 1);
    if (bar2 == std::string::npos)
        return false;
    ref.dbName = text.substr(0, dot1);
    ref.tableName = text.substr(dot1 + 1, dot2 - dot1 - 1);
    ref.keyField = text.substr(dot2 + 1, bar1 - dot2 - 1);
    ref.nameField = text.substr(bar1 + 1, bar2 - bar1 - 1);
    ref.typeField = text.substr(bar2 + 1);
    return true;
}

} // namespace discovery
