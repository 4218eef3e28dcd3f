// The settings-database table model and the device access tables over the
// workspace store: values checked per column, secrets masked on screen and in
// the CSV export, rows written back keeping what the grid does not show, and
// several edited tables saved all together or not at all.
#include "AccessSettingsFixture.h"

#include "discovery/SettingsDbAccessTables.h"

#include "corelib/CsvRecords.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <tuple>

using namespace discovery;

namespace {

// Opens an empty workspace store for each test. A test stores records, loads them into table
// models, edits the models, and looks in the store again after SaveAccessTables.
class SettingsDbTableTest : public testing::Test {
protected:
    void SetUp() override { ws.Open(); }
    void TearDown() override { ws.Close(); }
    KOMPlus& store() { return discoverytest::WorkspaceStore::Store(); }
    // Load a table after the records it should hold have been stored, since the model is filled
    // once, here. The check is an EXPECT because ASSERT cannot be used in a function that returns
    // a value; after a failed load the table is still returned.
    std::unique_ptr<SettingsDbTable> Loaded(int tableId) {
        auto t = MakeAccessTable(tableId);
        std::string error;
        EXPECT_TRUE(LoadAccessTable(store(), *t, error)) << error;
        return t;
    }
    discoverytest::WorkspaceStore ws;
};

TEST_F(SettingsDbTableTest, EveryColumnTakesOnlyItsOwnValues) {
    KOMP_Appliance server{0, "core", "127.0.0.1", 22, "admin", "pw"};
    ASSERT_TRUE(store().AddAppliance(server));
    KOMP_TelnetProxy jump{0, "jump", "127.0.0.1", KOMP_TelnetProxy::SSH, "u", "p"};
    ASSERT_TRUE(store().AddTelnetProxy(jump));
    auto servers = Loaded(kTableAppliance);
    auto jumps = Loaded(kTableJumpbox);
    // The cases run in order on the same two rows, so a refused value must leave what the last
    // accepted one stored: once " 23 " is trimmed and taken, the six refused ports after it still
    // find "23". Leading zeros, a plus sign and trailing letters are refused even where the number
    // itself would fit.
    struct Case {
        SettingsDbTable* table;
        int field;
        std::string typed;
        bool taken;
        std::string stored;
    } cases[] = {
        {servers.get(), 3, "65535", true, "65535"},
        {servers.get(), 3, " 23 ", true, "23"},
        {servers.get(), 3, "65536", false, "23"},
        {servers.get(), 3, "-1", false, "23"},
        {servers.get(), 3, "007", false, "23"},
        {servers.get(), 3, "+5", false, "23"},
        {servers.get(), 3, "22x", false, "23"},
        {servers.get(), 3, "99999999999", false, "23"},
        {servers.get(), 1, "   ", false, "core"},
        {servers.get(), 0, "7", false, std::to_string(server.id)},
        {servers.get(), 1, std::string(80, 'a'), true, std::string(63, 'a')},
        {jumps.get(), 3, "Telnet", true, "1024"},
        {jumps.get(), 3, "FTP", false, "1024"},
        {jumps.get(), 3, "77", false, "1024"},
    };
    for (const Case& c : cases) {
        std::string error;
        // SetCell has to agree with itself in three ways: its result, the stored value, and an
        // error text that is set exactly when the value is refused.
        EXPECT_EQ(c.table->SetCell(0, c.field, c.typed, error), c.taken) << c.typed;
        EXPECT_EQ(c.table->Row(0).values[c.field], c.stored) << c.typed;
        EXPECT_EQ(error.empty(), c.taken) << c.typed;
    }
    // The model keeps the mode's number, 1024, and turns it into its text only for display.
    EXPECT_EQ(jumps->CellText(0, 3), "Telnet");
}

TEST_F(SettingsDbTableTest, SecretsAreMaskedOnScreenAndInTheCsvUnlessRevealed) {
    // The alias contains a comma and quotation marks, both of which have a meaning in CSV and must
    // be escaped to survive the export.
    KOMP_TelnetInfo a{0, "lab, \"main\"", "netops", "s3cret-pw"}, b{0, "backup", "ops", "xy"};
    ASSERT_TRUE(store().AddTelnetInfo(a));
    ASSERT_TRUE(store().AddTelnetInfo(b));
    auto t = Loaded(kTableTelnetInfo);
    // Nine stars for the nine characters of "s3cret-pw"; the other password, "xy", gets two.
    EXPECT_EQ(t->CellText(0, 3), "*********");
    EXPECT_EQ(t->EditText(0, 3), "") << "an editor of a secret starts empty";

    const auto path = ws.Dir() / "TelnetInfo.csv";
    std::string error;
    ASSERT_TRUE(t->ExportCsv(path.string(), error)) << error;
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    // The export is read back with the CSV reader rather than split at commas, which would cut the
    // first alias in two.
    for (std::vector<std::string> cells; csv::ReadCsvRecord(in, cells);)
        rows.push_back(cells);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"ID", "Alias", "UserName", "Password"}));
    EXPECT_EQ(rows[1][1], "lab, \"main\"") << "a hostile cell comes back whole";
    EXPECT_EQ(rows[1][3], "*********");
    EXPECT_EQ(rows[2][3], "**");
    EXPECT_EQ(t->ToCsv().find("s3cret"), std::string::npos);

    // Revealing concerns one cell of one row and changes no data, so the table must not count as
    // modified afterwards.
    t->Reveal(0, 3, true);
    EXPECT_EQ(t->CellText(0, 3), "s3cret-pw");
    EXPECT_EQ(t->CellText(1, 3), "**") << "only the revealed cell shows its secret";
    EXPECT_FALSE(t->IsModified());
}

TEST_F(SettingsDbTableTest, SavedRowsKeepWhatTheGridDoesNotShow) {
    // The v3 settings and the jumpbox's serverId 77 have no column in these tables. A save that
    // built its records from the visible cells alone would wipe them, so both are compared with
    // the originals after an edit to another field.
    KOMP_SnmpRoInfo snmp{0, "v3-core", "", 3};
    snmp.v3.user = "monitor";
    snmp.v3.authPassword = "auth-secret";
    ASSERT_TRUE(store().AddSnmpRoInfo(snmp));
    KOMP_TelnetProxy jump{0, "jump", "127.0.0.1", KOMP_TelnetProxy::SSH, "u", "p", 77};
    ASSERT_TRUE(store().AddTelnetProxy(jump));

    auto snmps = Loaded(kTableSnmpRo);
    auto jumps = Loaded(kTableJumpbox);
    std::string error;
    ASSERT_TRUE(snmps->SetCell(0, 1, "v3-edge", error));
    ASSERT_TRUE(jumps->SetCell(0, 5, "new-pass", error));
    ASSERT_TRUE(SaveAccessTables(store(), {snmps.get(), jumps.get()}, error)) << error;

    std::vector<KOMP_SnmpRoInfo> s;
    ASSERT_TRUE(store().GetSnmpRoInfos(s));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].alias, "v3-edge");
    EXPECT_EQ(s[0].v3, snmp.v3);
    std::vector<KOMP_TelnetProxy> j;
    ASSERT_TRUE(store().GetTelnetProxies(j));
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].password, "new-pass");
    EXPECT_EQ(j[0].serverId, 77);
    EXPECT_FALSE(snmps->IsModified()) << "read back after the save";
}

TEST_F(SettingsDbTableTest, EditedTablesAreSavedTogetherOrNotAtAll) {
    KOMP_TelnetInfo login{0, "core-login", "netops", "pw"};
    ASSERT_TRUE(store().AddTelnetInfo(login));
    KOMP_EnablePasswd e1{0, "enable-a", "", "a"}, e2{0, "enable-b", "", "b"};
    ASSERT_TRUE(store().AddEnablePassword(e1));
    ASSERT_TRUE(store().AddEnablePassword(e2));

    auto logins = Loaded(kTableTelnetInfo);
    auto enables = Loaded(kTableEnablePassword);
    std::string error;
    ASSERT_TRUE(logins->SetCell(0, 2, "renamed-user", error));
    // The new record takes the id after the last row's, and its default alias is made from that
    // number: after login 1 it would be "UID2".
    const int added = logins->AddRecord();
    EXPECT_EQ(logins->Row(added).values[1], "UID" + std::to_string(login.id + 1));
    ASSERT_TRUE(enables->SetCell(1, 1, "enable-a", error)) << "a clash only the store sees";
    // The logins come first in the list and are valid; the enable passwords fail on the doubled
    // alias. The login edits must therefore be undone in the store, while the models keep theirs.
    EXPECT_FALSE(SaveAccessTables(store(), {logins.get(), enables.get()}, error));
    EXPECT_FALSE(error.empty());

    std::vector<KOMP_TelnetInfo> stored;
    ASSERT_TRUE(store().GetTelnetInfos(stored));
    EXPECT_EQ(stored, std::vector<KOMP_TelnetInfo>{login}) << "the first table's edits were not kept";
    EXPECT_TRUE(logins->IsModified()) << "the engineer's edits stay to be mended";

    // The clash is mended in row 1 before row 0 is removed, because the removal moves the later
    // rows up. The save then renames one record and deletes the other, leaving only "enable-c".
    ASSERT_TRUE(enables->SetCell(1, 1, "enable-c", error));
    enables->RemoveRow(0);
    ASSERT_TRUE(SaveAccessTables(store(), {logins.get(), enables.get()}, error)) << error;
    ASSERT_TRUE(store().GetTelnetInfos(stored));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].userName, "renamed-user");
    EXPECT_EQ(stored[1].alias, "UID" + std::to_string(login.id + 1));
    std::vector<KOMP_EnablePasswd> en;
    ASSERT_TRUE(store().GetEnablePasswords(en));
    ASSERT_EQ(en.size(), 1u);
    EXPECT_EQ(en[0].alias, "enable-c");
    EXPECT_GT(logins->Row(1).recordId, 0) << "new records get their ids";
}

TEST_F(SettingsDbTableTest, SortingOrdersNumbersByValueAndSecretsByTheirMasksOnly) {
    // The values are chosen so that a wrong ordering would show. Compared as texts, the ports
    // would run 100, 22, 3 and give "abc" instead of "cba". Compared by their letters, the
    // passwords would give "bca"; by length, 1, 2 and 3, they give "cab".
    for (auto [alias, port, password] : {std::tuple{"a", 100, "zz"}, {"b", 22, "aaa"}, {"c", 3, "m"}}) {
        KOMP_Appliance rec{0, alias, "127.0.0.1", port, "u", password};
        ASSERT_TRUE(store().AddAppliance(rec));
    }
    auto t = Loaded(kTableAppliance);
    // Joins the aliases in row order, so that one short string describes the whole order of the
    // table.
    auto aliases = [&] {
        std::string out;
        for (int row = 0; row < t->RowCount(); ++row)
            out += t->Row(row).values[1];
        return out;
    };
    t->SortBy(3, true);
    EXPECT_EQ(aliases(), "cba") << "3, 22, 100";
    t->SortBy(3, false);
    EXPECT_EQ(aliases(), "abc");
    t->SortBy(5, true);
    EXPECT_EQ(aliases(), "cab") << "by length alone: the order tells nothing of the secrets";
    EXPECT_FALSE(t->IsModified());
}

TEST_F(SettingsDbTableTest, TheGridsRecordAccessKeepsEveryWriteForTheNextSave) {
    KOMP_TelnetInfo login{0, "core-login", "netops", "pw"};
    ASSERT_TRUE(store().AddTelnetInfo(login));
    auto t = Loaded(kTableTelnetInfo);
    // A value stored without marking the record (a picked reference) is saved all the same.
    std::vector<unsigned char> picked(64, 0);
    std::memcpy(picked.data(), "picked", 6);
    std::string error;
    ASSERT_TRUE(t->SetFieldDataAt(0, 2, picked, error)) << error;
    EXPECT_EQ(t->GetFieldDataAt(0, 2), picked);

    // New records get the next id at once; a taken id is refused.
    std::vector<std::string> fresh = t->InitRecordDefault(), taken = fresh;
    EXPECT_EQ(t->Insert(fresh), 1);
    EXPECT_EQ(fresh[0], std::to_string(login.id + 1));
    taken[0] = std::to_string(login.id);
    EXPECT_EQ(t->Insert(taken), -1);
    // The values are reset to the defaults first; otherwise they would still carry the id given to
    // them by the first Insert, which is now taken.
    const int again = t->Insert(fresh = t->InitRecordDefault());
    ASSERT_GE(again, 0);
    EXPECT_TRUE(t->Delete(t->Row(again).recordId));
    EXPECT_TRUE(t->RemovedIds().empty()) << "a record the store never had is not deleted there";
    t->Reveal(1, 1, false);
    ASSERT_TRUE(t->SetCell(1, 1, "second", error)) << error;

    ASSERT_TRUE(SaveAccessTables(store(), {t.get()}, error)) << error;
    std::vector<KOMP_TelnetInfo> stored;
    ASSERT_TRUE(store().GetTelnetInfos(stored));
    // The loaded login and the first inserted record are left. The insert with the taken id never
    // became a row, and the other new record was deleted before the save.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].userName, "picked");
    EXPECT_EQ(stored[1].alias, "second");
}

} // namespace
