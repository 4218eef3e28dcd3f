// The do-not-scan list's rules and files, and the modify step over a real
// workspace store.
#include "discovery/DoNotScanList.h"
#include "discovery/DoNotScanDlg.h"

#include "AccessSettingsFixture.h"

#include "discovery/DiscoverSetting.h"

#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "testsupport/GuiTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace discovery;
using namespace discovery::donotscan;

TEST(DoNotScanRules, AddressIsMaskedByItsLength) {
    const struct {
        const char* address;
        int length;
        const char* subnet;
    } cases[] = {
        {"10.1.1.5", 24, "10.1.1.0/24"},
        {"10.255.1.1", 8, "10.0.0.0/8"},
        {"192.168.7.201", 30, "192.168.7.200/30"},
        {"172.16.9.9", 32, "172.16.9.9/32"},
        {"255.255.255.255", 32, "255.255.255.255/32"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskedSubnet(c.address, c.length), c.subnet) << c.address << "/" << c.length;
}

// CheckSubnetInput returns the text of the problem, or an empty string when the input can be
// accepted. Lengths 8 and 32 are the accepted ends of the range, with 7, 33 and a blank refused.
// An existing subnet counts as a problem just for a new entry, since an edited entry is expected
// to find itself in the list.
TEST(DoNotScanRules, EntryDialogChecksWhatWasTyped) {
    // 127 characters is the longest description accepted; the case below with one more character
    // is refused. The import test further down cuts descriptions to the same 127.
    const std::string longest(127, 'd');
    const struct {
        SubnetInput input;
        bool isNew;
        bool exists;
        std::string problem;
    } cases[] = {
        {{"10.1.1.0", "24", "lab"}, true, false, ""},
        {{"0.0.0.0", "24", ""}, true, false, kZeroAddress},
        {{"10.1.1.0", "7", ""}, true, false, kBadMaskLength},
        {{"10.1.1.0", "33", ""}, true, false, kBadMaskLength},
        {{"10.1.1.0", "", ""}, true, false, kBadMaskLength},
        {{"10.1.1.0", "8", ""}, true, false, ""},
        {{"10.1.1.0", "32", ""}, true, false, ""},
        {{"10.1.1.0", "24", longest}, true, false, ""},
        {{"10.1.1.0", "24", longest + "d"}, true, false, kDescriptionTooLong},
        {{"10.1.1.0", "24", ""}, true, true, kSubnetExists},
        {{"10.1.1.0", "24", ""}, false, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSubnetInput(c.input, c.isNew, c.exists), c.problem)
            << c.input.address << "/" << c.input.maskLength << " new " << c.isNew;
}

TEST(DoNotScanFiles, ImportTakesOnlyValidSubnetsAsWritten) {
    const std::string text = "ID,Subnet,Description\n"
                             "1,10.1.1.5/24,unmasked\n"
                             "2,10.1.1.0/0,zero\n"
                             "3,10.1.1.0/33,too long\n"
                             "4,host/24,name\n"
                             "5,10.0.0.0/4,short mask\n"
                             "6,10.2.0.0/16\n"
                             "7,10.3.0.0,no length\n"
                             "8,10.4.0.0/1x,junk\n";
    const std::vector<DoNotScanEntry> got = ParseImportText(text);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].subnet, "10.1.1.5/24");
    EXPECT_EQ(got[0].description, "unmasked");
    EXPECT_EQ(got[1].subnet, "10.0.0.0/4");
    EXPECT_EQ(got[2].subnet, "10.2.0.0/16");
    // A row of two fields after a three-field first line is still taken, with an empty
    // description.
    EXPECT_EQ(got[2].description, "");
    EXPECT_TRUE(ParseImportText("ID,Subnet\n1,10.1.1.0/24,three\n").empty())
        << "a first line of two fields imports nothing";
    // This text has no header, so its first line is imported as data. The 200 characters are cut
    // to 127 and the row is kept; at(0) would throw if it had been dropped.
    EXPECT_EQ(ParseImportText("1,10.9.0.0/16," + std::string(200, 'x') + "\n").at(0).description.size(),
              127u);
}

// These cells hold what could upset a comma-separated file: the separator itself, quotes, outer
// blanks, a leading equals sign and nothing at all. Export has to write them so that import gives
// back exactly the same text.
TEST(DoNotScanFiles, HostileCellsSurviveExportAndImport) {
    const std::vector<ExportRow> rows = {
        {"1", "10.1.0.0/16", "plain"},
        {"2", "10.2.0.0/16", "comma, and \"quotes\""},
        {"3", "10.3.0.0/16", "  blanks at both ends  "},
        {"4", "10.4.0.0/16", "=HYPERLINK(\"x\")"},
        {"5", "10.5.0.0/16", ""},
    };
    const std::string text = ExportText(rows);
    // rfind with start position 0 can match at the very beginning alone, so a result of 0 means
    // that the text starts with the header.
    EXPECT_EQ(text.rfind("ID,Subnet,Description\n", 0), 0u);
    const std::vector<DoNotScanEntry> back = ParseImportText(text);
    // The sizes must agree before the loop, because it indexes back by the positions of rows.
    ASSERT_EQ(back.size(), rows.size()) << "the header is skipped, every row comes back";
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].subnet, rows[i].subnet);
        EXPECT_EQ(back[i].description, rows[i].description);
    }
    // Carriage returns and line feeds are removed without a blank in their place, so the two words
    // run together.
    EXPECT_EQ(RowDescription("two\r\nlines\n"), "twolines");
}

// The store is open from SetUp to TearDown. The tests reach it through the static Store(), so that
// call belongs between the two.
class DoNotScanStoreTest : public testing::Test {
protected:
    void SetUp() override { ws.Open(); }
    void TearDown() override { ws.Close(); }
    discoverytest::WorkspaceStore ws;
};

// The new entry goes in before the old one goes out: when the store refuses
// the new one, the old one is still there.
TEST_F(DoNotScanStoreTest, ModifyKeepsTheOldEntryWhenTheNewOneIsRefused) {
    KOMPlus& store = discoverytest::WorkspaceStore::Store();
    DoNotScanEntry old{0, "10.1.0.0/16", "old"};
    ASSERT_TRUE(store.AddDoNotScan(old));
    // This subnet text is one the store is expected to refuse. ReplaceEntry then fails while
    // adding, before it has touched the old entry.
    DoNotScanEntry tooLong{old.id, "100.100.100.100/32-extra", "new"};
    EXPECT_FALSE(ReplaceEntry(store, old, tooLong));
    EXPECT_TRUE(store.FindDoNotScan("10.1.0.0/16")) << "a refused modify loses nothing";

    // The same old entry can be replaced again here because the refused attempt left it in the
    // store.
    DoNotScanEntry next{old.id, "10.2.0.0/16", "new"};
    ASSERT_TRUE(ReplaceEntry(store, old, next));
    std::map<std::string, DoNotScanEntry> stored;
    ASSERT_TRUE(store.GetDoNotScanMap(stored));
    // The map is keyed by subnet, so a size of 1 shows that the old key is gone, and it makes the
    // begin() calls below valid.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->first, "10.2.0.0/16");
    EXPECT_EQ(stored.begin()->second.description, "new");
}

// An old entry that cannot be removed (here a second connection locks it, as
// another program or a damaged database would) takes the new one out again:
// the list never holds both.
TEST_F(DoNotScanStoreTest, ModifyWhoseOldEntryStaysTakesTheNewOneOutAgain) {
    KOMPlus& store = discoverytest::WorkspaceStore::Store();
    DoNotScanEntry old{0, "10.1.0.0/16", "old"};
    ASSERT_TRUE(store.AddDoNotScan(old));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((ws.Dir() / "workspace.db").string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER keep_old BEFORE DELETE ON settings_entries "
                           "WHEN OLD.entry_key = '10.1.0.0/16' BEGIN SELECT RAISE(ABORT, 'locked'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    DoNotScanEntry next{old.id, "10.2.0.0/16", "new"};
    EXPECT_FALSE(ReplaceEntry(store, old, next));
    std::map<std::string, DoNotScanEntry> stored;
    ASSERT_TRUE(store.GetDoNotScanMap(stored));
    ASSERT_EQ(stored.size(), 1u) << "one of the two, never both";
    EXPECT_EQ(stored.begin()->first, "10.1.0.0/16");
    // The trigger is dropped and the second connection closed before TearDown closes the store.
    sqlite3_exec(other, "DROP TRIGGER keep_old;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// A modify that keeps the subnet rewrites the entry where it is: same id,
// same place in the list, the new description.
TEST_F(DoNotScanStoreTest, ModifyOfTheSameSubnetRewritesTheEntryInPlace) {
    KOMPlus& store = discoverytest::WorkspaceStore::Store();
    DoNotScanEntry first{0, "10.1.0.0/16", "first"};
    DoNotScanEntry second{0, "10.2.0.0/16", "second"};
    ASSERT_TRUE(store.AddDoNotScan(first));
    ASSERT_TRUE(store.AddDoNotScan(second));
    DoNotScanEntry edited{0, "10.1.0.0/16", "edited"};
    ASSERT_TRUE(ReplaceEntry(store, first, edited));
    DoNotScanEntry back;
    ASSERT_TRUE(store.FindDoNotScan("10.1.0.0/16", back));
    // The expected id is first.id and not the one in edited, so the entry passed in does not
    // decide the id that is stored.
    EXPECT_EQ(back, (DoNotScanEntry{first.id, "10.1.0.0/16", "edited"}));
    std::map<std::string, DoNotScanEntry> stored;
    ASSERT_TRUE(store.GetDoNotScanMap(stored));
    // Two entries remain: the rewritten one was not added a second time and its neighbour was not
    // lost.
    EXPECT_EQ(stored.size(), 2u);
}

// The excluded device types: only real devices, in the registry's order,
// ticked as stored; the stored list skips codes a hand edit broke.
class DeviceTypeSettingTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        CGlobalSet::Load(); // the user's settings in this test's own home
    }
};

TEST_F(DeviceTypeSettingTest, RowsAreRealDevicesTickedAsStored) {
    // The code 99999 stands for a stored type without a device behind it. It must not produce a
    // row, which the comparison with the registry below would show.
    const std::vector<DeviceTypeRow> rows = DeviceTypeRows({DeviceType::firewall, 99999});
    ASSERT_FALSE(rows.empty());
    std::vector<int> expected;
    for (int type : QVDeviceFactory::Instance()->GetSubTypes(-1, false))
        if (DeviceType::IsRealDevice(type))
            expected.push_back(type);
    std::vector<int> shown;
    int ticked = 0;
    for (const auto& row : rows) {
        shown.push_back(row.type);
        // The loop alone would pass if the firewall row were missing, so the ticks are counted as
        // well and must come to 1.
        ticked += row.excluded ? 1 : 0;
        EXPECT_EQ(row.excluded, row.type == DeviceType::firewall) << row.name;
        EXPECT_FALSE(row.name.empty()) << row.type;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ticked, 1);
    // This check does not go through IsRealDevice, so it holds even if that filter, used for both
    // lists, let the type in.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), DeviceType::lan_segment), 0);
}

TEST_F(DeviceTypeSettingTest, StoredTypesComeBackAndBrokenCodesAreSkipped) {
    EXPECT_TRUE(CDiscoverSetting::GetNotScanType().empty());
    ASSERT_TRUE(CDiscoverSetting::SetNotScanType({DeviceType::firewall, DeviceType::router}));
    EXPECT_EQ(CDiscoverSetting::GetNotScanType(),
              (std::vector<int>{DeviceType::firewall, DeviceType::router}));
    // The raw text is written under the key that GetNotScanType reads. Blanks around 1000 and 2002
    // are tolerated; a letter, an empty field, a negative number and 99999999999, which is beyond
    // a 32-bit int, are skipped one by one.
    ASSERT_TRUE(
        CGlobalSet::GetConf().SetValue("Discovery", "NotScanTypes", " 1000, x,,-5, 2002 ,99999999999"));
    EXPECT_EQ(CDiscoverSetting::GetNotScanType(), (std::vector<int>{1000, 2002}));
    // Storing an empty list replaces the broken text too, so nothing of it is read afterwards.
    ASSERT_TRUE(CDiscoverSetting::SetNotScanType({}));
    EXPECT_TRUE(CDiscoverSetting::GetNotScanType().empty());
}

} // namespace
