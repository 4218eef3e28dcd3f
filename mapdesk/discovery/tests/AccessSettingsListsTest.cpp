// The credential lists over a real workspace database: rows never carry a
// secret, an edit that leaves the secret empty keeps the stored one, bad
// entries are refused with their message and store nothing, and the missing
// credentials are found in the order the wizard asks for them.
#include "AccessSettingsFixture.h"

#include "discovery/AccessSettingsLists.h"
#include "discovery/CSnmpSetting.h"
#include "discovery/DiscoveryTexts.h"

#include "testsupport/GuiTest.h"

#include <fstream>
#include <sstream>

using namespace discovery;

namespace {

// Each test gets an empty workspace, opened after the GUI base is set up and closed before that is
// torn down.
class AccessSettingsListsTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ws.Open();
    }
    void TearDown() override {
        // The reminder is set through a static call and not through a list object, and one test
        // leaves it on, so it is switched off here for the tests that follow.
        AccessSettingsLists::SetReminder(false);
        ws.Close();
        GuiTest::TearDown();
    }
    // Fills secret and confirm alike so that the entry passes the comparison of the two; a test
    // that wants a mismatch changes confirm afterwards. Other kinds start from this too and add
    // their address, port or mode.
    static AccessEntryValues Login(const std::string& alias, const std::string& user, const std::string& pw) {
        AccessEntryValues v;
        v.alias = alias;
        v.userName = user;
        v.secret = v.confirm = pw;
        return v;
    }
    // Reads the database file as raw bytes, past the store, so that a search shows what is really
    // on disk.
    std::string DbBytes() {
        std::ifstream in(ws.Dir() / "workspace.db", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    discoverytest::WorkspaceStore ws;
};

TEST_F(AccessSettingsListsTest, EveryKindIsStoredAndListedWithoutItsSecret) {
    AccessSettingsLists lists(ws.Store(), false);
    EntryProblem p;
    // Row -1 adds a new entry. The blanks around the alias are there to be trimmed: the row below
    // is expected to read "core".
    ASSERT_TRUE(lists.Save(kLogin, -1, Login(" core ", "netops", "Sw0rdfish!"), p)) << p.text;
    ASSERT_TRUE(lists.Save(kEnable, -1, Login("en", "", "en4ble-pw"), p)) << p.text;
    AccessEntryValues snmp;
    snmp.alias = "ro";
    snmp.snmpVersion = 1;
    snmp.secret = snmp.confirm = "c0mmunity-ro";
    ASSERT_TRUE(lists.Save(kSnmp, -1, snmp, p)) << p.text;
    AccessEntryValues server = Login("ns1", "admin", "srv-pass-1");
    server.address = "10.9.8.7";
    server.port = "4001";
    ASSERT_TRUE(lists.Save(kServer, -1, server, p)) << p.text;
    AccessEntryValues jump = Login("hop", "jump", "jump-pass-1");
    jump.address = "10.1.1.1";
    jump.mode = KOMP_TelnetProxy::Telnet;
    ASSERT_TRUE(lists.Save(kJumpbox, -1, jump, p)) << p.text;

    // Passwords and communities as one "*" per character.
    using Rows = std::vector<std::vector<std::string>>;
    // "Sw0rdfish!" has ten characters and so shows ten stars. The last cell is the reference
    // count, 0 as nothing uses the entry yet.
    EXPECT_EQ(lists.Rows(kLogin), (Rows{{"core", "netops", std::string(10, '*'), "0"}}));
    EXPECT_EQ(lists.Rows(kEnable), (Rows{{"en", "", std::string(9, '*'), "0"}}));
    EXPECT_EQ(lists.Rows(kSnmp), (Rows{{"ro", "SNMPv1", std::string(12, '*'), "0"}}));
    // Server and jumpbox rows have no cell for a password at all, not even a masked one.
    EXPECT_EQ(lists.Rows(kServer), (Rows{{"ns1", "10.9.8.7", "4001", "disconnected", "0"}}));
    EXPECT_EQ(lists.Rows(kJumpbox), (Rows{{"hop", "10.1.1.1", "Telnet", "0"}}));

    // The store has them, sealed; an entry handed out for editing has no secret.
    std::vector<KOMP_TelnetInfo> logins;
    // Read through the store, the password comes back in clear, which shows that the stars belong
    // to the list and not to the stored value.
    ASSERT_TRUE(ws.Store().GetTelnetInfos(logins));
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].password, "Sw0rdfish!");
    AccessEntryValues edit;
    ASSERT_TRUE(lists.Entry(kServer, 0, edit));
    EXPECT_EQ(edit.alias, "ns1");
    EXPECT_EQ(edit.port, "4001");
    EXPECT_EQ(edit.secret, "");
    // None of the five secrets may appear in the file as typed. A secret added to this test
    // belongs in the loop below as well.
    const std::string bytes = DbBytes();
    for (const char* secret : {"Sw0rdfish!", "en4ble-pw", "c0mmunity-ro", "srv-pass-1", "jump-pass-1"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;

    // The local CLI lists are apart from the shared ones.
    AccessSettingsLists local(ws.Store(), true);
    EXPECT_EQ(local.Kinds(), (std::vector<int>{kLogin, kJumpbox}));
    ASSERT_TRUE(local.Load(kLogin));
    EXPECT_EQ(local.Count(kLogin), 0);
    ASSERT_TRUE(local.Save(kLogin, -1, Login("mine", "me", "x"), p)) << p.text;
    EXPECT_EQ(local.Columns(kLogin).back().title, "Reference Count");
    // Loaded again after the local save: the count is still 1, so "mine" did not land among the
    // shared logins.
    ASSERT_TRUE(lists.Load(kLogin));
    EXPECT_EQ(lists.Count(kLogin), 1);
}

TEST_F(AccessSettingsListsTest, AnEditKeepsTheAliasAndAnEmptySecretKeepsTheStoredOne) {
    AccessSettingsLists lists(ws.Store(), false);
    EntryProblem p;
    AccessEntryValues server = Login("ns1", "admin", "first-secret");
    server.address = "10.9.8.7";
    server.port = "4001";
    ASSERT_TRUE(lists.Save(kServer, -1, server, p)) << p.text;

    AccessEntryValues edit;
    // The entry arrives with an empty secret, and the save below leaves it so. That is the case in
    // which the stored password has to survive.
    ASSERT_TRUE(lists.Entry(kServer, 0, edit));
    edit.alias = "renamed"; // the alias field is locked; a changed text is ignored
    edit.userName = "operator";
    edit.port = "4002";
    // Row 0 instead of -1 makes this an edit of the existing entry, so the list must still hold
    // one server afterwards.
    ASSERT_TRUE(lists.Save(kServer, 0, edit, p)) << p.text;
    std::vector<KOMP_Appliance> stored;
    ASSERT_TRUE(ws.Store().GetAppliances(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].alias, "ns1");
    EXPECT_EQ(stored[0].userName, "operator");
    EXPECT_EQ(stored[0].port, 4002);
    EXPECT_EQ(stored[0].password, "first-secret");

    // A typed secret, with its confirmation, does replace the stored one.
    edit.secret = edit.confirm = "second-secret";
    ASSERT_TRUE(lists.Save(kServer, 0, edit, p)) << p.text;
    ASSERT_TRUE(ws.Store().GetAppliances(stored));
    EXPECT_EQ(stored[0].password, "second-secret");

    // An enable password without a typed one passes on edit: the stored one stays.
    ASSERT_TRUE(lists.Save(kEnable, -1, Login("en", "", "pw"), p)) << p.text;
    AccessEntryValues en;
    ASSERT_TRUE(lists.Entry(kEnable, 0, en));
    // The same empty secret is refused with kEnterEnable when the entry is new, as the next test
    // shows; here the row number makes the difference.
    EXPECT_TRUE(lists.Save(kEnable, 0, en, p)) << p.text;
}

TEST_F(AccessSettingsListsTest, BadEntriesAreRefusedWithTheirMessageAndStoreNothing) {
    AccessSettingsLists lists(ws.Store(), false);
    EntryProblem p;
    // Stored first so that the last case, "CORE", collides with it: aliases are compared without
    // regard to letter case.
    ASSERT_TRUE(lists.Save(kLogin, -1, Login("core", "netops", "pw"), p));

    auto server = [](const std::string& address, const std::string& port) {
        AccessEntryValues v = Login("ns", "u", "p");
        v.address = address;
        v.port = port;
        return v;
    };
    AccessEntryValues mismatch = Login("x", "u", "one");
    mismatch.confirm = "two";
    AccessEntryValues snmpEmpty;
    snmpEmpty.alias = "ro";
    // Each case gives the kind, the values, the expected message and the field the message points
    // to. Where two fields are empty, the expected field shows which is reported first: the user
    // name before the password for a login, the address before the port for a jumpbox.
    struct Case {
        int kind;
        AccessEntryValues values;
        std::string text;
        EntryField field;
    } cases[] = {
        {kLogin, Login("  ", "u", "p"), kAliasEmpty, EntryField::Alias},
        {kEnable, Login("", "", "p"), kEnterAlias, EntryField::Alias},
        {kLogin, Login(std::string(32, 'a'), "u", "p"), kAliasTooLong, EntryField::Alias},
        {kLogin, Login("a/b", "u", "p"), kAliasCharacters, EntryField::Alias},
        {kLogin, Login("a:b", "u", "p"), kAliasCharacters, EntryField::Alias},
        {kLogin, mismatch, kLoginMismatch, EntryField::Secret},
        {kLogin, Login("x", "", ""), kLoginEmpty, EntryField::UserName},
        {kEnable, Login("x", "u", ""), kEnterEnable, EntryField::Secret},
        {kSnmp, snmpEmpty, kEnterCommunity, EntryField::Secret},
        {kServer, server("10.1.1", "4001"), kEnterAddress, EntryField::Address},
        {kServer, server("10.1.1.1", "0"), kPortRange, EntryField::Port},
        {kServer, server("10.1.1.1", "65536"), kPortRange, EntryField::Port},
        {kServer, server("10.1.1.1", "80x"), kPortRange, EntryField::Port},
        {kJumpbox, server("", ""), kEnterAddress, EntryField::Address},
        {kLogin, Login("CORE", "u", "p"), kAliasExists, EntryField::Alias},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(lists.Save(c.kind, -1, c.values, p)) << c.values.alias;
        EXPECT_EQ(p.text, c.text) << c.values.alias;
        EXPECT_EQ(p.field, c.field) << c.values.alias;
    }
    // p holds the result of the last case by now, so the mismatch is saved once more to see that
    // it asks for both password fields to be cleared.
    lists.Save(kLogin, -1, mismatch, p);
    EXPECT_TRUE(p.clearSecrets);

    // Accepted at the edges: 31 characters, a user name alone, ports 1 and 65535.
    EXPECT_TRUE(lists.Save(kLogin, -1, Login(std::string(31, 'a'), "u", ""), p)) << p.text;
    // The helper gives every server the alias "ns", so the two accepted ones get names of their
    // own; otherwise the second would be refused as a duplicate.
    EXPECT_TRUE(lists.Save(
        kServer, -1,
        [&] {
            auto v = server("10.1.1.1", "1");
            v.alias = "s1";
            return v;
        }(),
        p));
    EXPECT_TRUE(lists.Save(
        kServer, -1,
        [&] {
            auto v = server("10.1.1.2", "65535");
            v.alias = "s2";
            return v;
        }(),
        p));

    // The counts are taken after loading from the store again. Two logins are "core" and the one
    // of 31 characters, two servers are "s1" and "s2"; the refused entries left nothing behind.
    for (int kind : {kLogin, kEnable, kSnmp, kServer, kJumpbox})
        lists.Load(kind);
    EXPECT_EQ(lists.Count(kLogin), 2);
    EXPECT_EQ(lists.Count(kEnable), 0);
    EXPECT_EQ(lists.Count(kSnmp), 0);
    EXPECT_EQ(lists.Count(kServer), 2);
    EXPECT_EQ(lists.Count(kJumpbox), 0);
}

TEST_F(AccessSettingsListsTest, OfflineOrWithoutAWorkspaceNothingIsStored) {
    AccessSettingsLists lists(ws.Store(), false);
    EntryProblem p;
    // The workspace is still attached here, so the refusal can only come from being offline. The
    // setting is put back before the store is detached, so that the second refusal has a single
    // cause too.
    QVEnvironment::Instance()->SetOffline(true);
    EXPECT_FALSE(lists.Save(kLogin, -1, Login("core", "u", "p"), p));
    EXPECT_EQ(p.text, kOffline);
    QVEnvironment::Instance()->SetOffline(false);

    ws.Store().Attach(nullptr);
    EXPECT_FALSE(lists.IsAvailable());
    EXPECT_FALSE(lists.Load(kLogin));
    EXPECT_FALSE(lists.Save(kLogin, -1, Login("core", "u", "p"), p));
    EXPECT_EQ(p.text, kNoWorkspace);
    // Without a workspace -1 means that nothing can be asked for, not that all credentials are
    // there.
    EXPECT_EQ(lists.FirstMissingKind(), -1);
}

TEST_F(AccessSettingsListsTest, RemoveTakesTheEntryOfTheRow) {
    AccessSettingsLists lists(ws.Store(), false);
    EntryProblem p;
    for (const char* alias : {"a", "b", "c"})
        ASSERT_TRUE(lists.Save(kLogin, -1, Login(alias, "u", "p"), p));
    // Rows count from 0, so this removes "b" and "c" moves up to row 1. Row 2 is then past the
    // end, and removing it must fail without touching the rest.
    EXPECT_TRUE(lists.Remove(kLogin, 1));
    ASSERT_EQ(lists.Count(kLogin), 2);
    EXPECT_EQ(lists.Rows(kLogin)[1][0], "c");
    EXPECT_FALSE(lists.Remove(kLogin, 2));
    EXPECT_EQ(lists.Count(kLogin), 2);
}

TEST_F(AccessSettingsListsTest, MissingCredentialsAreFoundInTheWizardsOrder) {
    AccessSettingsLists lists(ws.Store(), false);
    EntryProblem p;
    EXPECT_EQ(lists.FirstMissingKind(), kLogin);
    // A server without user name and password is accepted, and it doesn't change the answer: a
    // login is still the first thing missing.
    ASSERT_TRUE(lists.Save(
        kServer, -1,
        [] {
            auto v = Login("ns", "", "");
            v.address = "10.0.0.1";
            v.port = "1";
            return v;
        }(),
        p));
    EXPECT_EQ(lists.FirstMissingKind(), kLogin);
    ASSERT_TRUE(lists.Save(kLogin, -1, Login("l", "u", "p"), p));
    EXPECT_EQ(lists.FirstMissingKind(), kEnable);
    ASSERT_TRUE(lists.Save(kEnable, -1, Login("e", "", "p"), p));
    EXPECT_EQ(lists.FirstMissingKind(), kSnmp);
    AccessEntryValues snmp = Login("s", "", "public1");
    ASSERT_TRUE(lists.Save(kSnmp, -1, snmp, p));
    // No jumpbox is needed.
    EXPECT_EQ(lists.FirstMissingKind(), -1);

    // Switched off and then on, so that both directions are seen whatever the setting was before.
    // TearDown switches it off again.
    ASSERT_TRUE(AccessSettingsLists::SetReminder(false));
    EXPECT_FALSE(AccessSettingsLists::IsReminderOn());
    ASSERT_TRUE(AccessSettingsLists::SetReminder(true));
    EXPECT_TRUE(AccessSettingsLists::IsReminderOn());
}

// An SNMPv3 entry is listed with its settings in place of a community, and
// never with its passwords.
TEST_F(AccessSettingsListsTest, AnSnmpV3EntryShowsItsSettingsWithoutItsPasswords) {
    // Expected texts by level: 0 leaves out both protocols although they are set, 1 names the
    // authentication alone, 2 names both. For auth 0 is MD5 and 1 is SHA, for priv 0 is DES and 1
    // is AES. The unknown level 7 reads like level 0.
    const struct {
        int level, auth, priv;
        const char* context;
        const char* text;
    } cases[] = {
        {0, 1, 1, "", "user ops, noAuthNoPriv"},
        {1, 0, 1, "", "user ops, authNoPriv, auth MD5"},
        {2, 1, 1, "lab", "user ops, authPriv, auth SHA, priv AES, context lab"},
        {2, 0, 0, "", "user ops, authPriv, auth MD5, priv DES"},
        {7, 1, 1, "", "user ops, noAuthNoPriv"},
    };
    for (const auto& c : cases) {
        KOMP_Snmpv3 v3;
        v3.user = "ops";
        v3.securityLevel = c.level;
        v3.authProtocol = c.auth;
        v3.privProtocol = c.priv;
        v3.context = c.context;
        // Both passwords are set at every level, so the exact comparison below would fail if
        // either got into the text.
        v3.authPassword = "auth-secret-1";
        v3.privPassword = "priv-secret-1";
        EXPECT_EQ(CSnmpSetting::GenenateSnmpV3String(v3), c.text) << c.level;
    }
    KOMP_Snmpv3 longUser;
    longUser.user = std::string(400, 'u');
    // A user name of 400 characters is cut so that the whole text is exactly kMaxText long.
    EXPECT_EQ(CSnmpSetting::GenenateSnmpV3String(longUser).size(), CSnmpSetting::kMaxText);

    KOMP_SnmpRoInfo entry;
    entry.alias = "v3";
    entry.snmpVersion = 3;
    // A community is set on purpose, to show that a version 3 entry lists its settings and not
    // this text.
    entry.roCommunity = "not-used";
    entry.v3.user = "ops";
    entry.v3.securityLevel = 2;
    entry.v3.authProtocol = 1;
    entry.v3.privProtocol = 1;
    entry.v3.authPassword = "auth-secret-1";
    entry.v3.privPassword = "priv-secret-1";
    // Added through the store itself and not through Save, so the list has to be loaded before it
    // has the row.
    ASSERT_TRUE(ws.Store().AddSnmpRoInfo(entry));
    AccessSettingsLists lists(ws.Store(), false);
    ASSERT_TRUE(lists.Load(kSnmp));
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(lists.Rows(kSnmp), (Rows{{"v3", "SNMPv3", "user ops, authPriv, auth SHA, priv AES", "0"}}));
}

} // namespace
