// The grid's column settings: the user's file over the installation's,
// defaults, the length limits, and how the visibility and protection strings
// turn into column widths and editable columns.
#include "discovery/RtdbScheme.h"

#include "coretest/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace discovery;
namespace fs = std::filesystem;

namespace {

// Each test works on real files in a folder of its own: the installation's settings, written
// during set-up, and a user's file that exists only once a test writes it.
class SettingsDbSchemeTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name so that tests do not share files. Whatever an
        // interrupted run left behind is removed before the new file is written.
        dir = fs::temp_directory_path() /
              ("rtdb-scheme-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        coretest::WriteFile(dir / "fix_Rtdb.ini", "[Control]\nID32Column=0\nAutoColumn=2\nDebug=1\n"
                                                  "[KomDb.TelnetInfo]\nEditable=0\nAlias=A1|one|\n"
                                                  "[PreSortCol]\nKomDb.TelnetInfo=3\n");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SettingsDbSchemeTest, TheUsersFileOverridesTheInstallationsAndTakesTheWrites) {
    {
        // Neither file exists, so each getter has to return its built-in default.
        RtdbScheme bare(dir / "none.ini", dir / "missing.ini");
        EXPECT_EQ(bare.NumberColumn(), 1);
        EXPECT_EQ(bare.IdHere(), 0);
        EXPECT_EQ(bare.AutoColumn(), 3);
        EXPECT_FALSE(bare.Debug());
        EXPECT_TRUE(bare.Editable("KomDb.TelnetInfo"));
        EXPECT_EQ(bare.PreSortCol("KomDb.TelnetInfo"), -1);
        EXPECT_EQ(bare.FilterCol("KomDb.TelnetInfo"), "");
    }
    // The long values test the limits: of 50 letters FilterCol returns 39, and of 120 characters
    // FieldVisible returns 99.
    coretest::WriteFile(dir / "Rtdb.ini", "[Control]\nSetID32Here=1\nID32Column=7\n"
                                          "[KomDb.TelnetInfo]\nEditable=2\nFilterCol=" +
                                              std::string(50, 'f') + "\n[FieldVisible]\nKomDb.TelnetInfo=" +
                                              std::string(120, '1') + "\n");
    RtdbScheme scheme(dir / "Rtdb.ini", dir / "fix_Rtdb.ini");
    EXPECT_EQ(scheme.NumberColumn(), 1) << "any nonzero value turns the number column on";
    EXPECT_EQ(scheme.IdHere(), 1);
    EXPECT_EQ(scheme.AutoColumn(), 2) << "from the installation's file";
    EXPECT_TRUE(scheme.Debug());
    EXPECT_FALSE(scheme.Editable("KomDb.TelnetInfo")) << "editable only when exactly 1";
    // Names match whatever their case. The user's file has this section too but no Alias key, so
    // the fallback to the installation's file works key by key, not by whole sections.
    EXPECT_EQ(scheme.ColumnKind("komdb.telnetinfo", "Alias"), "A1|one|");
    EXPECT_EQ(scheme.ColumnKind("KomDb.TelnetInfo", "Alias", 3), "A1|");
    EXPECT_EQ(scheme.FilterCol("KomDb.TelnetInfo"), std::string(39, 'f'));
    EXPECT_EQ(scheme.FieldVisible("KomDb.TelnetInfo").size(), 99u);

    ASSERT_TRUE(scheme.SetNumberColumn(false));
    ASSERT_TRUE(scheme.SetPreSortCol("KomDb.TelnetInfo", 2));
    // A second object reads the files afresh, which shows that the setters wrote to disk and did
    // not only change the first object.
    RtdbScheme again(dir / "Rtdb.ini", dir / "fix_Rtdb.ini");
    EXPECT_EQ(again.NumberColumn(), 0);
    EXPECT_EQ(again.PreSortCol("KomDb.TelnetInfo"), 2);
    EXPECT_EQ(coretest::ReadFile(dir / "fix_Rtdb.ini").find("KomDb.TelnetInfo=2"), std::string::npos)
        << "the installation's file is never written";
}

TEST(SettingsDbSchemeVisible, VisibilityGivesWidthsAndTheRecordIdItsOwn) {
    // Traced for "1011" with offset 1: the number column keeps 50, the record id gets 0, the "0"
    // hides column 2 and the last "1" leaves 80. In "00x" the x is not "0", so its column is shown
    // and its width of 0 becomes 20.
    const struct {
        std::string visible;
        int offset;
        std::vector<int> before, after;
    } cases[] = {
        // "0" hides nothing: the first character counts as "1".
        {"0", 1, {50, 60, 70, 80}, {50, 0, 70, 80}},
        {"", 1, {50, 60, 70, 80}, {50, 0, 70, 80}},
        {"1011", 1, {50, 60, 70, 80}, {50, 0, 0, 80}},
        // A shown column of width 0 becomes 20 wide; positions past the columns are ignored.
        {"111111", 1, {50, 60, 0, 80}, {50, 0, 20, 80}},
        // Without the number column the record id is column 0, 20 wide.
        {"", 0, {50, 60, 70}, {20, 60, 70}},
        {"00x", 0, {0, 60, 0}, {20, 0, 20}},
    };
    for (const auto& c : cases) {
        std::vector<int> widths = c.before;
        std::vector<bool> pinned;
        RtdbScheme::ApplyVisible(c.visible, c.offset, widths, pinned);
        EXPECT_EQ(widths, c.after) << "'" << c.visible << "' offset " << c.offset;
    }

    std::vector<bool> columns(5, true);
    // Only "1" keeps a column editable, so x protects column 3 just as "0" protects column 2.
    // Visibility differs: there x counts as shown.
    RtdbScheme::ApplyEditable("10x", 1, columns);
    EXPECT_EQ(columns, (std::vector<bool>{true, true, false, false, true}))
        << "field i is column i plus the offset; beyond the value nothing changes";
}

} // namespace
