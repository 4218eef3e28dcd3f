// Field values of the settings database: the cell text of every field type,
// the conversion of an edited text back to the stored bytes (and which texts
// are refused), value lists built from a table's field and the reference form.
#include "discovery/RtdbFieldValues.h"
#include "discovery/RtdbManager.h"
#include "discovery/SettingsDbAccessTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace discovery;

namespace {

// Checks the conversions between stored field bytes and text in both directions, then the value
// lists and reference strings built on them. Bytes, Date and Text make the raw value of a field as
// the database holds it; the case tables pair it with a field type number and the expected text.
// Formatting is tested apart from parsing because the two do not mirror each other exactly: a text
// can be accepted and shown as typed although formatting its bytes would print it differently. The
// fixture fills a real table through RtdbManager for the lists.
template <typename T> std::vector<unsigned char> Bytes(T v) {
    std::vector<unsigned char> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

// Lays out eight 16-bit words: year, month, day of week, day, hour, minute, second, milliseconds.
// Day of week and milliseconds get the fillers 5 and 123, so that a formatter that used them would
// show up.
std::vector<unsigned char> Date(unsigned short y, unsigned short mo, unsigned short d, unsigned short h,
                                unsigned short mi, unsigned short s) {
    const unsigned short w[8] = {y, mo, 5, d, h, mi, s, 123};
    std::vector<unsigned char> out(sizeof w);
    std::memcpy(out.data(), w, sizeof w);
    return out;
}

// Copies at most size - 1 characters into a zeroed buffer, so the value always ends in a zero
// byte. size must be at least 1, or the subtraction wraps around.
std::vector<unsigned char> Text(const std::string& s, size_t size) {
    std::vector<unsigned char> out(size, 0);
    std::memcpy(out.data(), s.data(), std::min(s.size(), size - 1));
    return out;
}

TEST(SettingsDbFieldValues, EveryTypeShowsItsCellText) {
    // The cell and the list can differ for the same bytes. Type 6 with all bits set reads
    // 4294967295 in a cell but -1 in a list, and type 15 has a cell text but is not offered in
    // lists.
    const struct {
        int type;
        std::vector<unsigned char> value;
        std::string cell, list; // list "-" when value lists take none
    } cases[] = {
        {1, Bytes<char>('x'), "x", "x"},
        {2, Bytes<unsigned char>('Y'), "Y", "Y"},
        {3, Bytes<int16_t>(-12), "-12", "-12"},
        {4, Bytes<uint16_t>(65535), "65535", "65535"},
        {5, Bytes<int32_t>(-70000), "-70000", "-70000"},
        {6, Bytes<uint32_t>(4294967295u), "4294967295", "-1"},
        {7, Bytes<int32_t>(7), "", "-"},
        {8, Bytes<int32_t>(8), "", "-"},
        {9, Bytes<int32_t>(-9), "-9", "-9"},
        {10, Bytes<uint32_t>(4294967295u), "-1", "-1"}, // a 32-bit "long"
        {11, Bytes<float>(1.5f), "1.500000", "1.500000"},
        {12, Bytes<double>(-0.25), "-0.250000", "-0.250000"},
        {13, Text("core-1", 16), "core-1", "core-1"},
        {14, Date(2024, 3, 9, 7, 5, 0), "2024-3-9 7:5:0", "2024-3-9 7:5:0"},
        {15, Text("notes", 16), "notes", "-"},
        {99, Bytes<int32_t>(1), "", "-"},
    };
    for (const auto& c : cases) {
        // Starts with a leftover text, so types without a cell text, such as 7, 8 and 99, must
        // clear it and not just leave it alone.
        std::string cell = "old", list;
        FormatFieldValue(c.value.data(), c.type, cell);
        EXPECT_EQ(cell, c.cell) << "type " << c.type;
        // list is not cleared for a type that value lists do not take, so it is read only when the
        // call returns true.
        const bool listed = FormatListValue(c.value.data(), c.type, list);
        EXPECT_EQ(listed ? list : "-", c.list) << "type " << c.type;
    }
}

TEST(SettingsDbFieldValues, EditedTextsAreTakenOnlyWhenTheyReadBackTheSame) {
    // A whole number is taken when its value prints back as the typed text, apart from spaces
    // around it. So 007 fails because it prints as 7, +5 because it prints as 5, and 32768 because
    // it does not fit type 3. Dates follow the same idea: the padded form 2024-03-09 is refused,
    // as is a date without a time.
    const struct {
        int type, size;
        std::string typed;
        bool taken;
        // Type 6 is read as a signed number: -5 is stored as 4294967291, which is 2^32 - 5, while
        // 4294967295 is refused as too large.
        std::vector<unsigned char> stored; // when taken
        // Numbers keep the typed form, so 1e3 stays 1e3 and the spaces around 12 remain. Texts
        // show what was stored: a field of size 8 keeps 7 characters, and leading spaces count
        // among them.
        std::string shown;                 // the text the cell then shows
    } cases[] = {
        {1, 1, "a", true, Bytes<char>('a'), "a"},
        {1, 1, "ab", false, {}, ""},
        {2, 1, "", false, {}, ""},
        {3, 2, "-32768", true, Bytes<int16_t>(-32768), "-32768"},
        {3, 2, "32768", false, {}, ""},
        {4, 2, "12", true, Bytes<uint16_t>(12), "12"},
        {4, 2, " 12 ", true, Bytes<uint16_t>(12), " 12 "},
        {4, 2, "70000", false, {}, ""},
        {4, 2, "-1", false, {}, ""},
        {5, 4, "007", false, {}, ""},
        {5, 4, "+5", false, {}, ""},
        {5, 4, "5x", false, {}, ""},
        {5, 4, "2147483648", false, {}, ""},
        {5, 4, "-2147483648", true, Bytes<int32_t>(INT32_MIN), "-2147483648"},
        {6, 4, "-5", true, Bytes<uint32_t>(4294967291u), "-5"},
        {6, 4, "4294967295", false, {}, ""},
        {9, 4, "-9", true, Bytes<int32_t>(-9), "-9"},
        {10, 4, "99999999999", false, {}, ""},
        {11, 4, "1.5", true, Bytes<float>(1.5f), "1.5"},
        {11, 4, "1e3", true, Bytes<float>(1000.f), "1e3"},
        {12, 8, "-2.25", true, Bytes<double>(-2.25), "-2.25"},
        {12, 8, "1.2.3", false, {}, ""},
        {12, 8, "abc", false, {}, ""},
        {13, 8, "abcdefg", true, Text("abcdefg", 8), "abcdefg"},
        {13, 8, "abcdefgh", true, Text("abcdefg", 8), "abcdefg"}, // cut to the size minus one
        {15, 8, "  spaced  ", true, Text("  space", 8), "  space"},
        {14, 16, "2024-3-9 7:5:0", true, Date(2024, 3, 9, 7, 5, 0), "2024-3-9 7:5:0"},
        {14, 16, "2024-03-09 07:05:00", false, {}, ""},
        {14, 16, "2024-3-9", false, {}, ""},
        {7, 4, "1", false, {}, ""},
        {8, 4, "1", false, {}, ""},
        {42, 4, "1", false, {}, ""},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes;
        std::string shown;
        const bool taken = ParseFieldText(c.type, c.size, c.typed, bytes, shown);
        // Stops the whole test on a wrong verdict, since the bytes and text compared below mean
        // something only for an accepted input.
        ASSERT_EQ(taken, c.taken) << "type " << c.type << " '" << c.typed << "'";
        if (!taken)
            continue;
        if (c.type == 14) {
            // Day of week and milliseconds are stored as 0.
            std::vector<unsigned char> want = c.stored;
            // Clears the third and eighth words, bytes 4-5 and 14-15, where Date puts its fillers.
            std::memset(want.data() + 4, 0, 2);
            std::memset(want.data() + 14, 0, 2);
            EXPECT_EQ(bytes, want);
        } else {
            EXPECT_EQ(bytes, c.stored) << "type " << c.type << " '" << c.typed << "'";
        }
        EXPECT_EQ(shown, c.shown) << "type " << c.type;
    }
    // Long texts are cut at 600 whatever the field's size.
    std::vector<unsigned char> bytes;
    std::string shown;
    // The field would hold 1999 characters, but the limit of 600 includes the closing zero, which
    // leaves 599.
    ASSERT_TRUE(ParseFieldText(13, 2000, std::string(700, 'z'), bytes, shown));
    EXPECT_EQ(shown, std::string(599, 'z'));
}

// Holds a jump box table with two records. The manager is a member, so each test gets a new one,
// and the expected ids 1 and 2 depend on that.
class SettingsDbValueListTest : public testing::Test {
protected:
    void SetUp() override {
        SettingsDbTable* jumps = manager.GetTable(kTableJumpbox);
        ASSERT_TRUE(jumps);
        // The first element names std::pair, so that the bare braces of the second can be
        // converted to the same type.
        for (const auto& [alias, mode] : {std::pair{"north", "512"}, {"south", "1024"}}) {
            std::vector<std::string> v{"0", alias, "127.0.0.1", mode, "u", "secret"};
            // A negative result means that the record was not inserted; the lists would then lack
            // an entry, so the set-up stops here.
            ASSERT_GE(jumps->Insert(v), 0);
        }
    }
    RtdbManager manager{nullptr};
};

TEST_F(SettingsDbValueListTest, ListsPairKeysWithTheFieldTexts) {
    const struct {
        // Names the field that supplies the texts, then after the bar the one that supplies the
        // keys. ID gives the record id and $ the position counted from 0, so with $ the first
        // record shares key 0 with the leading Null entry. A password is listed as asterisks, not
        // as its stored text.
        std::string fieldList;
        std::vector<std::string> list;
    } cases[] = {
        {"KomDb.TelnetProxy.Alias|ID", {"0", "Null", "1", "north", "2", "south"}},
        {"KomDb.TelnetProxy.Alias|$", {"0", "Null", "0", "north", "1", "south"}},
        {"KomDb.TelnetProxy.Alias|alias", {"0", "Null", "north", "north", "south", "south"}},
        {"komdb.TelnetProxy.Mode|Alias", {"0", "Null", "north", "512", "south", "1024"}},
        {"KomDb.TelnetProxy.Password|ID", {"0", "Null", "1", "******", "2", "******"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list;
        ASSERT_TRUE(ReadRtdbFieldValues(manager, c.fieldList, list)) << c.fieldList;
        EXPECT_EQ(list, c.list) << c.fieldList;
    }
}

TEST_F(SettingsDbValueListTest, AFieldListThatNamesNothingYieldsNoList) {
    // Letter case counts in the text field, so alias fails here, although komdb and a key field
    // written alias are accepted above.
    for (const char* bad :
         {"KomDb.TelnetProxy.Alias", "KomDb.TelnetProxy", "KomDb", "Other.TelnetProxy.Alias|ID",
          "KomDb.Nothing.Alias|ID", "KomDb.TelnetProxy.alias|ID", "KomDb.TelnetProxy.Alias|Nope"}) {
        // A failed call must leave the caller's list as it was, which the entry put in beforehand
        // shows.
        std::vector<std::string> list{"kept"};
        EXPECT_FALSE(ReadRtdbFieldValues(manager, bad, list)) << bad;
        EXPECT_EQ(list, std::vector<std::string>{"kept"}) << bad;
    }
}

TEST(SettingsDbFieldValues, ReferencesAndListsSplitAtTheirSeparators) {
    RtdbReference ref;
    // The last dot before the first bar ends the section, so the table name stays with KomDb and
    // ID becomes the key field.
    ASSERT_TRUE(SplitRtdbReference("KomDb.TelnetProxy.ID|Alias|Mode", ref));
    EXPECT_EQ(ref.Section(), "KomDb.TelnetProxy");
    EXPECT_EQ(ref.keyField, "ID");
    EXPECT_EQ(ref.nameField, "Alias");
    EXPECT_EQ(ref.typeField, "Mode");
    // These lack the type field, put a bar where the dot before the key field belongs, or hold no
    // separator at all.
    for (const char* bad : {"KomDb.TelnetProxy.ID|Alias", "KomDb.TelnetProxy|ID|Alias|Mode", "KomDb"})
        EXPECT_FALSE(SplitRtdbReference(bad, ref)) << bad;

    // A closing bar ends the last item and does not add an empty one; the next line shows that a
    // list without it keeps its last item too.
    EXPECT_EQ(SplitRtdbList("1|v1|2|v2c|"), (std::vector<std::string>{"1", "v1", "2", "v2c"}));
    EXPECT_EQ(SplitRtdbList("1|v1|2"), (std::vector<std::string>{"1", "v1", "2"}));
    // Each item gets its own bar, an empty one included, which gives the two bars in a row after
    // Null.
    EXPECT_EQ(JoinRtdbList({"0", "Null", "", "x"}), "0|Null||x|");
    std::string text;
    // The list is read in pairs of value and text. Both pairs have the value 1, so the result
    // shows which one is used.
    EXPECT_TRUE(LookUpRtdbList({"1", "a", "1", "b"}, "1", text));
    EXPECT_EQ(text, "a") << "the first match wins";
    EXPECT_FALSE(LookUpRtdbList({"1", "a", "2"}, "2", text)) << "a value without its text";
}

} // namespace
