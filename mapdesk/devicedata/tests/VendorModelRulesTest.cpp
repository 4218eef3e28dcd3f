/*
 * Checks the rules for vendor model definitions as plain functions on texts and rows: OID syntax,
 * import rows, the search, the vendor list and the update reply. The two sources of definitions
 * treat bad input differently. An import skips a bad row, counts it and goes on, while one bad
 * record makes the whole update reply fail and leaves no result. The meaning of the auto update
 * flag differs between them as well. Each test builds its own input, so they can run in any order.
 */
#include "devicedata/VendorModelRules.h"

#include <gtest/gtest.h>

using namespace devicedata::vendormodel;

TEST(VendorModelRules, OidsAreDigitsInAtLeastTwoGroups) {
    // Groups of digits are joined by single dots, with no dot at either end, no empty group and no
    // blank.
    for (const char* good : {"1.3", "1.3.6.1.4.1.9.1.1"})
        EXPECT_TRUE(IsValidOid(good)) << good;
    for (const char* bad : {"", "1", ".1.3.6", "1..3", "1.3a", "1.3.6.1.4.1.", " 1.3"})
        EXPECT_FALSE(IsValidOid(bad)) << bad;
}

// Each import row as a file gives it, and the definition it becomes (or none).
TEST(VendorModelRules, ImportRowsBecomeDefinitionsOrAreSkipped) {
    // 14 characters and 80 sevens make an OID of 94 characters, to show that nothing is cut off.
    const std::string longOid = "1.3.6.1.4.1.9." + std::string(80, '7');
    // Rows that are skipped leave the fields after kept at their empty values, which are not
    // compared.
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        bool kept;
        std::string oid, driverId, icon;
        int type;
        bool autoUpdate;
    };
    // A row needs five cells, an OID and a type that starts with its number: "1002(Router)" gives
    // 1002, "Router" alone is skipped. Of the driver cell only the part in braces is kept. The
    // five-cell row gets an empty driver ID even though its cell holds "{x}". Auto update is on
    // unless its cell says 0, so a missing cell and a 2 both turn it on.
    const std::vector<Case> cases = {
        {"header",
         {"OID", "Device Type", "Driver", "Vendor", "Model", "Icon", "a", "b", "Auto Update"},
         false},
        {"four cells", {"1.3.6.1.4.1.9", "1002", "", "V"}, false},
        {"five cells", {"1.3.6.1.4.1.9", "1002", "{x}", "V", "M"}, true, "1.3.6.1.4.1.9", "", "", 1002, true},
        {"type with its name",
         {"1.3.6.1.4.1.9", "1002(Router)", "", "V", "M"},
         true,
         "1.3.6.1.4.1.9",
         "",
         "",
         1002,
         true},
        {"type name only", {"1.3.6.1.4.1.9", "Router", "", "V", "M"}, false},
        {"not an OID", {"sysObjectID", "1002", "", "V", "M"}, false},
        {"long OID kept whole", {longOid, "1002", "", "V", "M"}, true, longOid, "", "", 1002, true},
        {"driver in braces",
         {"1.3.6.1.4.1.9", "1002", "Drv{ab-cd}x", "V", "M", "ic", "c", "m", "0"},
         true,
         "1.3.6.1.4.1.9",
         "{ab-cd}",
         "ic",
         1002,
         false},
        {"driver without braces",
         {"1.3.6.1.4.1.9", "1002", "Drv", "V", "M", "", "", ""},
         true,
         "1.3.6.1.4.1.9",
         "",
         "",
         1002,
         true},
        {"flag of 2",
         {"1.3.6.1.4.1.9", "1002", "", "V", "M", "", "", "", "2"},
         true,
         "1.3.6.1.4.1.9",
         "",
         "",
         1002,
         true},
    };
    for (const Case& c : cases) {
        int skipped = 0;
        // With nullptr in place of the driver lookup, no row is skipped because of its driver.
        const std::vector<SVendorModel> got = ImportRecords({c.cells}, nullptr, &skipped);
        // Stops before got[0] is read when the row was not kept.
        ASSERT_EQ(got.size(), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(skipped, c.kept ? 0 : 1) << c.name;
        if (!c.kept)
            continue;
        EXPECT_EQ(got[0].oid, c.oid) << c.name;
        EXPECT_EQ(got[0].deviceType, c.type) << c.name;
        EXPECT_EQ(got[0].driverId, c.driverId) << c.name;
        EXPECT_EQ(got[0].icon, c.icon) << c.name;
        EXPECT_EQ(got[0].autoUpdate, c.autoUpdate) << c.name;
    }
    // A driver the driver list does not know skips the row (eight cells or more).
    const auto unknown = [](const std::string&) { return false; };
    EXPECT_TRUE(ImportRecords({{"1.3.6.1.4.1.9", "1002", "{x}", "V", "M", "", "", ""}}, unknown).empty());
}

TEST(VendorModelRules, TheSearchWrapsRoundOnceIgnoringCase) {
    const std::vector<std::vector<std::string>> rows = {
        {"1", "CISCO Systems"}, {"2", "Juniper"}, {"3", "cisco"}};
    auto cell = [&](int r, int c) { return rows[r][c]; };
    // Row 0 matches as well, but the search begins after the start row, so row 2 is found first.
    EXPECT_EQ(FindRow(3, 2, 0, "cisco", cell), 2) << "after the start row first";
    EXPECT_EQ(FindRow(3, 2, 2, "cisco", cell), 0) << "then from the top";
    // From row 1 the order is 2, 0, 1, so the start row is reached last and the only match is
    // still found.
    EXPECT_EQ(FindRow(3, 2, 1, "juniper", cell), 1) << "the start row itself last";
    EXPECT_EQ(FindRow(3, 2, 0, "2", cell), 1) << "the number column is searched";
    EXPECT_EQ(FindRow(3, 2, 0, "nowhere", cell), -1);
    EXPECT_EQ(FindRow(0, 2, 0, "x", cell), -1);

    std::vector<std::string> history;
    // A keyword used again moves to the end instead of being listed twice, so the newest is last.
    for (const char* k : {"cisco", "cis", "cisco"})
        RememberKeyword(history, k);
    EXPECT_EQ(history, (std::vector<std::string>{"cis", "cisco"}));
}

TEST(VendorModelRules, TheVendorListIsSplitAtSemicolonsOnly) {
    // Line ends are removed and do not separate, so "Juniper" and "Arista" become one name. Empty
    // parts are kept, and the set folds them into a single empty entry.
    EXPECT_EQ(ParseVendorList(";Cisco;Juniper\r\nArista;\n;HP;;"),
              (std::set<std::string>{"Cisco", "JuniperArista", "", "HP"}));
    // A vendor found without regard to case takes the spelling of the list; an unknown one stays
    // as typed.
    EXPECT_EQ(KnownVendorSpelling("cisco", {"Cisco", "HP"}), "Cisco");
    EXPECT_EQ(KnownVendorSpelling("Acme", {"Cisco"}), "Acme");
}

TEST(VendorModelRules, AnUpdateReplyIsCheckedWholeBeforeAnythingIsTaken) {
    // These are four characters, backslash, r, backslash, n, and not a real line end. The reply
    // separates its records with this text.
    const std::string bs = "\\r\\n";
    // Three records of eight quoted fields: a good one, one with noise in front that must be
    // ignored, and one whose type 7777 the lookup below does not know. The driver is the fifth
    // field here, not the third as in an import row.
    const std::string good = "\"1.3.6.1.4.1.9.1\",\"1002\",\"Acme\",\"M1\",\"{d}\",\"1.3.6.1\",\"\",\"1\"" +
                             bs + "noise\"1.3.6.1.4.1.9.2\",\"1002\",\"Acme\",\"M2\",\"\",\"\",\"\",\"2\"" +
                             bs + "\"1.3.6.1.4.1.9.3\",\"7777\",\"Gone\",\"M3\",\"\",\"\",\"\",\"1\"" + bs;
    std::vector<SVendorModel> out;
    std::string error;
    ASSERT_TRUE(ParseUpdateReply(
        good, [](int type) { return type == 1002; }, out, error))
        << error;
    ASSERT_EQ(out.size(), 2u) << "a type without a register is dropped";
    EXPECT_EQ(out[0].driverId, "{d}");
    EXPECT_TRUE(out[0].autoUpdate);
    // In the reply a flag of 2 means off, while the import row with a 2 above has it on.
    EXPECT_FALSE(out[1].autoUpdate);

    // Records are counted from 1, so the one with the bad OID is named as record 4. The vector
    // still holds two definitions from the call before, and the failed call must empty it.
    const std::string oneBad = good + "\"1..3\",\"1002\",\"Bad\",\"M\",\"\",\"\",\"\",\"1\"" + bs;
    EXPECT_FALSE(ParseUpdateReply(oneBad, nullptr, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("record 4"), std::string::npos) << error;
    EXPECT_TRUE(ParseUpdateReply("\"1.3.6\",\"1002\",\"A\",\"M\",\"\",\"\",\"\",\"1\"", nullptr, out, error));
    EXPECT_TRUE(out.empty()) << "a record without its separator is not found";
}
