// The network definition rules: address ranges, host name matching and the
// table's CSV file.
#include "discovery/NetDefRules.h"

#include <gtest/gtest.h>

using namespace discovery::netdef;

namespace {
// Checks the rules that decide whether a row applies to a device, then the text forms of the table
// and its drivers. Row builds a table row from the parts a case needs, and most tests run a list
// of inputs through a pair of functions, so that what is accepted on entry and what matches later
// are seen side by side. The CSV test writes rows, reads them back and compares, then feeds the
// reader broken files.
NDTableRow Row(const std::string& host, bool regex, const std::string& ranges = {}, int type = 1001) {
    NDTableRow r;
    r.hostnameExpression = host;
    r.isRegularExpression = regex;
    r.ipRanges = ranges;
    r.deviceType = type;
    return r;
}
} // namespace

TEST(NetDefRulesTest, AddressRangesAreCheckedAndMatched) {
    struct Case {
        const char* ranges;
        bool valid;
        const char* address;
        bool inside;
    } cases[] = {
        {"10.1.1.1", true, "10.1.1.1", true},
        {"10.1.0.0/16", true, "10.1.200.3", true},
        {"10.1.0.0/16", true, "10.2.0.1", false},
        {"10.1.1.1-10.1.1.9", true, "10.1.1.9", true},
        {"10.1.1.1 - 10.1.1.9; 192.168.0.0/24", true, "192.168.0.77", true},
        {"0.0.0.0/0", true, "8.8.8.8", true},
        {"10.1.1.9-10.1.1.1", false, "10.1.1.5", false},
        {"10.1.1.256", false, "10.1.1.1", false},
        {"10.1.1", false, "10.1.1.0", false},
        {"10.1.0.0/33", false, "10.1.0.1", false},
        {"10.1.1.1,", false, "10.1.1.1", false},
        {"host.example", false, "10.1.1.1", false},
        {"", false, "10.9.9.9", true}, // no ranges: every address
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidateIpRanges(c.ranges), c.valid) << c.ranges;
        EXPECT_EQ(MatchesAddress(Row("", false, c.ranges), c.address), c.inside)
            << c.ranges << " " << c.address;
    }
    EXPECT_FALSE(MatchesAddress(Row("", false, "10.0.0.0/8"), "not-an-address"));
}

TEST(NetDefRulesTest, HostNamesMatchAsPlainTextOrWholeExpression) {
    struct Case {
        // Letter case is ignored both for plain text and for expressions, and a part of the name
        // is not enough in either form.
        NDTableRow row;
        const char* host;
        bool match;
    } cases[] = {
        {Row("BR-ACC1", false), "br-acc1", true},
        {Row("BR-ACC", false), "BR-ACC1", false},
        {Row("BR-.*", false), "BR-ACC1", false}, // a normal string is no pattern
        {Row("BR-.*", true), "br-acc1", true},
        {Row("ACC", true), "BR-ACC1", false}, // the whole name must match
        {Row("", true), "anything", true},
        {Row("BR-(", true), "BR-(", false}, // does not compile: matches nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesHostName(c.row, c.host), c.match) << c.row.hostnameExpression << " " << c.host;
    EXPECT_TRUE(StrIsRegex("^core-[0-9]+$"));
    EXPECT_FALSE(StrIsRegex("core-[0-9"));
}

TEST(NetDefRulesTest, TheCsvFileRoundTripsAndABadRowFailsTheFileNamingItsLine) {
    // The first host name holds quotes and a comma, which the CSV must quote to keep it one cell.
    // The last begins with an equals sign, which a spreadsheet would take as a formula; it has to
    // come back unchanged as well.
    std::vector<NDTableRow> rows = {Row("BR-\"core\", east", true, "10.1.0.0/16", 2003),
                                    Row("", false, "10.2.2.2-10.2.2.9", 1001),
                                    Row("=cmd|' /C calc'!A0", false)};
    rows[2].driverId = "{4A1C-77}";
    std::vector<NDTableRow> back;
    std::string error;
    ASSERT_TRUE(ReadNDTableCsv(WriteNDTableCsv(rows), back, error)) << error;
    EXPECT_EQ(back, rows);

    const std::string bad = "Hostname,Regular Expression,IP Address,Device Type,Driver ID\r\n"
                            "core-1,0,,1001,\r\n"
                            "core-[0-9,1,,1001,\r\n";
    EXPECT_FALSE(ReadNDTableCsv(bad, back, error));
    EXPECT_TRUE(back.empty()) << "nothing of a bad file is taken";
    EXPECT_NE(error.find("Line 3"), std::string::npos) << error;
    EXPECT_NE(error.find("regular expression"), std::string::npos) << error;

    for (const char* file :
         {"a,0,10.1.1.300,1001,\r\n", "a,0,,0,\r\n", "a,2,,1001,\r\n", "a,0,,1001\r\n", ",0,,1001,\r\n"}) {
        EXPECT_FALSE(ReadNDTableCsv(file, back, error)) << file;
        EXPECT_NE(error.find("Line 1"), std::string::npos) << file << ": " << error;
    }
    // An empty text is a valid table without rows, not an error.
    EXPECT_TRUE(ReadNDTableCsv("", back, error));
    EXPECT_TRUE(back.empty());
}

TEST(NetDefRulesTest, DriverLabelsNameTheDriverAndAddItsIdWhenTheNameIsShared) {
    // Two drivers share the name IOS, so their labels need the id, after two spaces. The last
    // one's name equals its id, and its label shows it once.
    const std::vector<NDDriver> drivers = {
        {"{A1}", "IOS"}, {"{A2}", "IOS"}, {"{B1}", "NX-OS"}, {"{C1}", "{C1}"}};
    struct Case {
        const char* id;
        const char* label;
        const char* name;
    } cases[] = {
        {"{B1}", "NX-OS", "NX-OS"},
        {"{A1}", "IOS  {A1}", "IOS"},
        {"{A2}", "IOS  {A2}", "IOS"},
        {"{C1}", "{C1}", "{C1}"},
        {"{ZZ}", "", ""}, // unknown: nothing shown
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DriverLabel(c.id, drivers), c.label) << c.id;
        EXPECT_EQ(DriverName(c.id, drivers), c.name) << c.id;
    }
}
