// The workspace settings store: add, duplicate refused, update, delete, swap,
// find; secrets stay unreadable in the database file and never reach the log.
#include "corelib/SecretBox.h"
#include "coretest/TestFolders.h"
#include "dataport/GuidIdMap.h"
#include "dataport/KOMPlus.h"
#include "topostore/WorkspaceDb.h"

#include <gtest/gtest.h>
#include <log4cpp/Category.hh>
#include <log4cpp/OstreamAppender.hh>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs the settings store against a real workspace database in a temporary folder. KOMPlus is a
// single shared instance, so the fixture gives it a database and a secret box before each test and
// detaches it afterwards. The log of the store is captured in m_log, which lets the tests search
// both the database file and the log for secrets. Tests that read the raw file close the database
// first and, where they go on, open and attach it again.
class KOMPlusTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and different tests out of each
        // other's folder.
        m_dir = fs::temp_directory_path() / ("komplus-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::string error;
        m_db = WorkspaceDb::Open((m_dir / "workspace.db").string(), true, error);
        ASSERT_TRUE(m_db) << error;
        store().SetSecretBox(std::make_shared<SecretBox>(m_dir / "user.key"));
        // The store gets a plain pointer while the fixture keeps ownership, so the database must
        // outlive its use by the store.
        store().Attach(m_db.get());
        // Passing the pointer to addAppender hands ownership to the category, so the removal in
        // TearDown also deletes the appender.
        m_appender = new log4cpp::OstreamAppender("capture", &m_log);
        auto& cat = log4cpp::Category::getInstance("dataport");
        cat.addAppender(m_appender);
        // Lets every level through, so that the search for secrets covers debug lines too.
        cat.setPriority(log4cpp::Priority::DEBUG);
    }
    // Takes things down in reverse: the appender goes before the stream it writes to, the store is
    // detached before the database closes, and the files go last.
    void TearDown() override {
        log4cpp::Category::getInstance("dataport").removeAppender(m_appender);
        store().Attach(nullptr);
        m_db.reset();
        fs::remove_all(m_dir);
    }
    KOMPlus& store() { return *KOMPlus::Instance(); }
    // Reads the raw file, so a caller that wants to see every write must close the database first.
    std::string dbBytes() { return coretest::ReadFile(m_dir / "workspace.db"); }
    fs::path m_dir;
    std::unique_ptr<WorkspaceDb> m_db;
    std::ostringstream m_log;
    log4cpp::Appender* m_appender = nullptr;
};

// Reduces a list to its names, so that one comparison checks both content and order.
std::vector<std::string> aliases(const std::vector<KOMP_TelnetInfo>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) {
        out.push_back(r.alias);
    }
    return out;
}
} // namespace

TEST_F(KOMPlusTest, LoginsAddRefuseDuplicatesUpdateSwapAndDelete) {
    KOMP_TelnetInfo a{0, "core", "netops", "Sw0rdfish!", 0};
    KOMP_TelnetInfo b{0, "access", "helpdesk", "pa55-access", 0};
    ASSERT_TRUE(store().AddTelnetInfo(a));
    ASSERT_TRUE(store().AddTelnetInfo(b));
    // Adding writes the new id back into the record, and the later calls depend on it.
    EXPECT_GT(a.id, 0);
    EXPECT_NE(a.id, b.id);

    KOMP_TelnetInfo dup{0, "CORE", "x", "y", 0}; // aliases compare without regard to case
    EXPECT_FALSE(store().AddTelnetInfo(dup));
    // A refused record must not get an id, or the caller would take it for stored.
    EXPECT_EQ(dup.id, 0);

    std::vector<KOMP_TelnetInfo> list;
    ASSERT_TRUE(store().GetTelnetInfos(list));
    EXPECT_EQ(aliases(list), (std::vector<std::string>{"core", "access"}));
    EXPECT_EQ(list[0], a); // the password comes back as stored

    KOMP_TelnetInfo changed = a;
    changed.password = "n3w-secret";
    changed.userName = "netops2";
    EXPECT_TRUE(store().UpdateTelnetInfo(a, changed));
    // Renaming to an alias that another entry holds has to fail just as adding it would.
    KOMP_TelnetInfo renamedOntoOther = a;
    renamedOntoOther.alias = "access";
    EXPECT_FALSE(store().UpdateTelnetInfo(a, renamedOntoOther));

    EXPECT_TRUE(store().SwapTelnetInfos(a.id, b.id));
    store().GetTelnetInfos(list);
    // The order was core, access; the swap reverses it while the ids stay with their records.
    EXPECT_EQ(aliases(list), (std::vector<std::string>{"access", "core"}));
    // The updated values are checked after the swap, which shows that the refused rename did not
    // disturb them either.
    EXPECT_EQ(list[1].password, "n3w-secret");
    EXPECT_EQ(list[1].userName, "netops2");

    EXPECT_TRUE(store().DeleteTelnetInfo(b));
    // The row is already gone, so the second deletion removes nothing and reports false.
    EXPECT_FALSE(store().DeleteTelnetInfo(b));
    store().GetTelnetInfos(list);
    EXPECT_EQ(aliases(list), (std::vector<std::string>{"core"}));

    // The local list is a list of its own.
    KOMP_TelnetInfo local{0, "core", "me", "mine", 0};
    // The alias core is still in the first list. It is accepted here because the same key under
    // another kind is another entry.
    EXPECT_TRUE(store().AddLocalTelnetInfo(local));
    store().GetLocalTelnetInfos(list);
    EXPECT_EQ(aliases(list), (std::vector<std::string>{"core"}));
}

TEST_F(KOMPlusTest, SecretsAreNeitherInTheDatabaseFileNorInTheLog) {
    // Each secret is a distinct text, so a failure message names the record type that leaked it.
    KOMP_TelnetInfo login{0, "edge", "admin", "Login-Secret-4711", 0};
    KOMP_EnablePasswd enable{0, "edge-enable", "", "Enable-Secret-4712", 0};
    KOMP_SnmpRoInfo snmp;
    snmp.alias = "ro";
    snmp.roCommunity = "Community-Secret-4713";
    snmp.v3.authPassword = "Auth-Secret-4714";
    KOMP_TelnetProxy jump{0, "jump", "10.0.0.5", KOMP_TelnetProxy::SSH, "j", "Jump-Secret-4715", 0, 0};
    ASSERT_TRUE(store().AddTelnetInfo(login));
    ASSERT_TRUE(store().AddEnablePassword(enable));
    ASSERT_TRUE(store().AddSnmpRoInfo(snmp));
    ASSERT_TRUE(store().AddTelnetProxy(jump));
    // Updates one login as well, because both the replaced password and the new one have to stay
    // out of the file and the log.
    KOMP_TelnetInfo updated = login;
    updated.password = "Login-Secret-4716";
    ASSERT_TRUE(store().UpdateTelnetInfo(login, updated));
    // The store keeps its pointer to the closed database until Attach is called below, so no store
    // call may come in between.
    m_db.reset(); // close, so that everything is in the file
    const std::string bytes = dbBytes();
    // The last item is the common part of the others and catches a secret that was written only in
    // part.
    for (const char* secret : {"Login-Secret-4711", "Enable-Secret-4712", "Community-Secret-4713",
                               "Auth-Secret-4714", "Jump-Secret-4715", "Login-Secret-4716", "Secret-47"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        EXPECT_EQ(m_log.str().find(secret), std::string::npos) << secret;
    }
    // Finding the alias proves that the searches looked at real content; with an empty file or log
    // the checks above would pass for nothing.
    EXPECT_NE(bytes.find("edge"), std::string::npos); // the aliases are plain text
    EXPECT_NE(m_log.str().find("edge"), std::string::npos);

    std::string error;
    m_db = WorkspaceDb::Open((m_dir / "workspace.db").string(), false, error);
    store().Attach(m_db.get());
    std::vector<KOMP_SnmpRoInfo> snmps;
    store().GetSnmpRoInfos(snmps);
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(snmps.size(), 1u);
    EXPECT_EQ(snmps[0].roCommunity, "Community-Secret-4713");
    EXPECT_EQ(snmps[0].v3.authPassword, "Auth-Secret-4714");

    // Another user's key cannot open them: the entries come back without secrets.
    store().SetSecretBox(std::make_shared<SecretBox>(m_dir / "other.key"));
    store().GetSnmpRoInfos(snmps);
    // The sealed text cannot be opened with this key, so openSecrets gives an empty list and the
    // field reads as empty. The alias is not sealed and is still there.
    EXPECT_EQ(snmps[0].roCommunity, "");
    EXPECT_EQ(snmps[0].alias, "ro");
}

TEST_F(KOMPlusTest, TransportsAreKeyedByPortAndProtocol) {
    STransport http{0, "HTTP", 80, "TCP", "web", 0};
    STransport dns{0, "DNS", 53, "UDP", "names", 0};
    ASSERT_TRUE(store().AddTransport(http));
    ASSERT_TRUE(store().AddTransport(dns));
    // Lower-case tcp gives the same key, 80/TCP, so this counts as a duplicate despite its other
    // name.
    STransport again{0, "WWW", 80, "tcp", "", 0};
    EXPECT_FALSE(store().AddTransport(again));

    std::string name;
    EXPECT_TRUE(store().FindApplicationName(80, "TCP", name));
    EXPECT_EQ(name, "HTTP");
    // The same port under another protocol is a different key.
    EXPECT_FALSE(store().FindApplicationName(80, "UDP", name));

    http.description = "hypertext";
    http.updateExclusion = 1;
    // http received its id from AddTransport, so this changes the stored row.
    EXPECT_TRUE(store().ModifyTransport(http));
    STransport found;
    ASSERT_TRUE(store().FindTransport(80, "TCP", found));
    EXPECT_EQ(found, http);

    // Upsert updates the known entry and adds the new one.
    EXPECT_TRUE(store().UpsertTransports(
        {STransport{0, "HTTP-ALT", 80, "TCP", "x", 0}, STransport{0, "SSH", 22, "TCP", "", 0}}));
    std::vector<STransport> all;
    store().GetTransports(all);
    // HTTP and DNS were there and only SSH is new: port 80 was updated in place, so it is still
    // first in the list.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].protocolName, "HTTP-ALT");
    EXPECT_EQ(all[2].protocolName, "SSH");

    // Removes the first and last entry in one call and leaves the middle one.
    EXPECT_TRUE(store().DeleteTransports({all[0], all[2]}));
    store().GetTransports(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].protocolName, "DNS");

    // Names of 100 and 300 characters are accepted and shortened, not refused.
    STransport longName{0, std::string(100, 'n'), 8080, "TCP", std::string(300, 'd'), 0};
    ASSERT_TRUE(store().AddTransport(longName));
    ASSERT_TRUE(store().FindTransport(8080, "TCP", found));
    EXPECT_EQ(found.protocolName.size(), 63u); // cut to the record's widths
    EXPECT_EQ(found.description.size(), 254u);
}

// An upsert is one write: when the store refuses one of its records (here
// the second, as a full disk would), none of them is kept.
TEST_F(KOMPlusTest, TransportUpsertRefusedHalfwayStoresNothing) {
    STransport http{0, "HTTP", 80, "TCP", "web", 0};
    ASSERT_TRUE(store().AddTransport(http));
    // Runs plain SQL on the fixture's own connection. sqlite3_free accepts a null pointer, so it
    // needs no check after a success.
    auto exec = [this](const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db->handle(), sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    };
    // The trigger fires on the key that transportKey builds for port 22. ABORT undoes only the
    // failing statement and leaves the transaction open, so undoing the first record is up to
    // UpsertTransports.
    exec("CREATE TEMP TRIGGER refuse_ssh BEFORE INSERT ON settings_entries WHEN NEW.entry_key = '22/TCP' "
         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    // The first record updates port 80, the second is refused, and the third is never reached.
    EXPECT_FALSE(store().UpsertTransports({STransport{0, "WWW", 80, "TCP", "changed", 0},
                                           STransport{0, "SSH", 22, "TCP", "", 0},
                                           STransport{0, "DNS", 53, "UDP", "", 0}}));
    std::vector<STransport> all;
    ASSERT_TRUE(store().GetTransports(all));
    // One entry means that neither SSH nor DNS was kept; the old description then shows that the
    // update was undone too.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].protocolName + "/" + all[0].description, "HTTP/web")
        << "the first record's change is rolled back";

    // The store takes writes again once it can.
    exec("DROP TRIGGER temp.refuse_ssh;");
    // Also shows that the failed call ended its transaction, as the new write goes through.
    EXPECT_TRUE(store().UpsertTransports({STransport{0, "SSH", 22, "TCP", "", 0}}));
    // http serves only as the output record here, and the lower-case protocol finds the entry
    // stored as TCP.
    EXPECT_TRUE(store().FindTransport(22, "tcp", http));
}

TEST_F(KOMPlusTest, DoNotScanListIsAMapBySubnet) {
    DoNotScanEntry a{0, "10.9.0.0/16", "lab"};
    DoNotScanEntry b{0, "10.10.0.0/16", "printers"};
    ASSERT_TRUE(store().AddDoNotScan(a));
    ASSERT_TRUE(store().AddDoNotScan(b));
    DoNotScanEntry dup{0, "10.9.0.0/16", "again"};
    EXPECT_FALSE(store().AddDoNotScan(dup));
    // This text has 24 characters, one more than the limit of 23.
    DoNotScanEntry tooLong{0, "100.100.100.100/32-extra", ""};
    EXPECT_FALSE(store().AddDoNotScan(tooLong));

    std::map<std::string, DoNotScanEntry> map;
    ASSERT_TRUE(store().GetDoNotScanMap(map));
    ASSERT_EQ(map.size(), 2u);
    // The texts first differ in their fourth character, where 1 sorts before 9, so numeric order
    // does not apply.
    EXPECT_EQ(map.begin()->first, "10.10.0.0/16"); // ordered by subnet text
    // The refused duplicate must not have replaced the first entry, so the id is still that of a.
    EXPECT_EQ(map["10.9.0.0/16"].id, a.id);

    EXPECT_TRUE(store().FindDoNotScan("10.9.0.0/16"));
    EXPECT_TRUE(store().DeleteDoNotScanSubnets({"10.9.0.0/16", "10.10.0.0/16"}));
    // Checks that the list deletion really removed the row and did not merely report success.
    EXPECT_FALSE(store().FindDoNotScan("10.9.0.0/16"));
}

TEST_F(KOMPlusTest, CredentialFilesRoundTripForTheSameUser) {
    // The tab in the first password would split the field if it were not escaped. The server id 7
    // matters for the export further down.
    std::vector<KOMP_TelnetProxy> proxies = {
        {0, "jump1", "10.0.0.5", KOMP_TelnetProxy::SSH, "u", "Jp-1\tx", 7, 0},
        {0, "jump2", "10.0.0.6", KOMP_TelnetProxy::Telnet, "", "", 0, 0}};
    const std::string path = (m_dir / "jumpbox.txt").string();
    ASSERT_TRUE(store().SaveFile(path, proxies));
    const std::string text = coretest::ReadFile(path);
    EXPECT_EQ(text.find("Jp-1"), std::string::npos); // sealed in the file too

    std::vector<KOMP_TelnetProxy> back;
    ASSERT_TRUE(store().LoadFile(path, back, '*'));
    ASSERT_EQ(back.size(), 2u);
    // The password is readable again because the same secret box that sealed it opens the file.
    EXPECT_EQ(back[0].password, "Jp-1\tx");
    EXPECT_EQ(back[0].serverId, 7);
    EXPECT_EQ(back[1].mode, KOMP_TelnetProxy::Telnet);

    // A file of another kind, or a missing one, gives nothing and says so.
    std::vector<KOMP_TelnetInfo> logins;
    // The file holds jumpboxes, so reading it as logins must fail and not fill the records with
    // foreign fields.
    EXPECT_FALSE(store().LoadFile(path, logins, '*'));
    EXPECT_FALSE(store().LoadFile((m_dir / "missing.txt").string(), logins, '*'));
    EXPECT_TRUE(logins.empty());

    // The shared import stores entries under new identifiers and skips known names.
    std::vector<KOMP_Appliance> servers;
    std::vector<KOMP_TelnetInfo> none;
    std::vector<KOMP_EnablePasswd> enables;
    std::vector<KOMP_SnmpRoInfo> snmps;
    ASSERT_TRUE(store().ImportSharedSettings(back, servers, none, enables, snmps, false));
    // Imports the same list again: both calls succeed, and the count of 2 below shows that the
    // known names were skipped.
    ASSERT_TRUE(store().ImportSharedSettings(back, servers, none, enables, snmps, false));
    std::vector<KOMP_TelnetProxy> stored;
    store().GetTelnetProxies(stored, true);
    EXPECT_EQ(stored.size(), 2u);
    store().GetTelnetProxies(stored, false); // the export leaves out the server's own jumpboxes
    // jump1 has the server id 7 and is left out; jump2 has 0 and stays.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].alias, "jump2");
    KOMP_TelnetProxy byId;
    // The import assigned new ids, so the id comes from the stored list and not from the file.
    EXPECT_TRUE(store().GetTelnetProxyById(stored[0].id, byId));
    EXPECT_EQ(byId.address, "10.0.0.6");
}

TEST_F(KOMPlusTest, DeviceSettingsAndReferenceCounts) {
    KOMP_SnmpRoInfo ro;
    ro.alias = "ro";
    ro.roCommunity = "c0mm";
    ASSERT_TRUE(store().AddSnmpRoInfo(ro));
    // Both devices refer to the same SNMP entry, which gives the reference count of 2 checked
    // below.
    for (const char* host : {"R1", "R2"}) {
        DeviceSetting s;
        s.hostName = host;
        s.manageIp = IpAddress("10.0.0.1");
        s.vendor = "Cisco";
        s.snmpRoInfoId = ro.id;
        s.snmpCommunity = "dev-community-99";
        s.driverId = std::string("drv-") + host;
        ASSERT_TRUE(store().SetDeviceSetting(s));
    }
    DeviceSetting got;
    // The device was stored as R1; host names are found without regard to case.
    ASSERT_TRUE(store().GetDeviceSetting("r1", got));
    EXPECT_EQ(got.getManageIpAddr().textForm(), "10.0.0.1");
    EXPECT_EQ(got.GetSnmpInfo(), "dev-community-99");
    got.model = "ISR4451";
    EXPECT_TRUE(store().SetDeviceSetting(got)); // replaces, not duplicates
    std::vector<DeviceSetting> all;
    store().LoadAllDeviceSetting(all);
    // Still two devices: the changed record took the place of the old one for R1.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_FALSE(store().GetDeviceSetting("R9", got));
    std::string driver;
    EXPECT_TRUE(store().GetDriverIDByHostName("R2", driver));
    EXPECT_EQ(driver, "drv-R2");
    EXPECT_FALSE(store().GetDriverIDByHostName("R9", driver));
    // driver held drv-R2 from the call before, so this shows that a failed lookup clears the
    // output.
    EXPECT_TRUE(driver.empty());

    ASSERT_TRUE(store().CalRefCount(KOMPlus::kSnmp, true));
    std::vector<KOMP_SnmpRoInfo> snmps;
    store().GetSnmpRoInfos(snmps);
    // Two settings carry the id of this entry. The secret is checked along with the count, as a
    // recount must not lose it.
    EXPECT_EQ(snmps[0].deviceCount, 2);
    EXPECT_EQ(snmps[0].roCommunity, "c0mm");
    // A recount under another user's key keeps the secret it cannot read.
    store().SetSecretBox(std::make_shared<SecretBox>(m_dir / "other.key"));
    ASSERT_TRUE(store().CalRefCount(KOMPlus::kSnmp, true));
    // Back to the first key, since only that one can show whether the sealed secret survived the
    // recount.
    store().SetSecretBox(std::make_shared<SecretBox>(m_dir / "user.key"));
    store().GetSnmpRoInfos(snmps);
    EXPECT_EQ(snmps[0].roCommunity, "c0mm");
    // Closed so that the file is complete when its bytes are searched.
    m_db.reset();
    EXPECT_EQ(dbBytes().find("dev-community-99"), std::string::npos);
}

// Does without the fixture and detaches the shared instance itself, so it does not depend on what
// ran before.
TEST(KOMPlusDetached, RefusesEverythingWithoutAWorkspace) {
    KOMPlus::Instance()->Attach(nullptr);
    KOMP_TelnetInfo rec{0, "a", "b", "c", 0};
    EXPECT_FALSE(KOMPlus::Instance()->AddTelnetInfo(rec));
    std::vector<KOMP_TelnetInfo> list;
    EXPECT_FALSE(KOMPlus::Instance()->GetTelnetInfos(list));
    // The lookup has to stop at its own check for an open workspace, because findId would use the
    // missing database.
    EXPECT_FALSE(KOMPlus::Instance()->FindDoNotScan("10.0.0.0/8"));
}

// Numbering starts at the constructor's argument and goes up by one for each new GUID; asking
// again for a known one returns its old number.
TEST(GuidIdMapIds, AreHandedOutInOrderAndStable) {
    GuidIdMap map(1);
    const QVGuid2 a(static_cast<uint64_t>(0x1234)), b(static_cast<uint64_t>(0x5678));
    EXPECT_EQ(map.GetId(a), 1);
    EXPECT_EQ(map.GetId(b), 2);
    EXPECT_EQ(map.GetId(a), 1);
    EXPECT_EQ(map.GetGuid(2), b);
    // Number 3 has not been handed out, so the map answers with the value that stands for no GUID.
    EXPECT_EQ(map.GetGuid(3), QVGuid2(-1));
    EXPECT_EQ(GuidIdMap(10).GetId(b), 10);
}

// Definitions from outside (a file, the update service) merge by OID: new
// ones are added, ones that follow updates are replaced, ones an engineer
// changed by hand or took off auto update stay; a merge that changes
// nothing reports nothing.
TEST_F(KOMPlusTest, VendorModelMergeKeepsWhatTheEngineerChanged) {
    // Builds definitions that differ only in the fields the merge rules look at.
    auto def = [](const std::string& oid, const std::string& model, bool autoUpdate, int modified) {
        SVendorModel r;
        r.oid = oid;
        r.deviceType = 1002;
        r.vendor = "Acme";
        r.model = model;
        r.autoUpdate = autoUpdate;
        r.modified = modified;
        return r;
    };
    // One definition for each rule: the first follows updates, the second was changed by hand, the
    // third is off auto update.
    std::vector<SVendorModel> seed = {def("1.3.6.1.4.1.5.1", "old", true, 0),
                                      def("1.3.6.1.4.1.5.2", "old", true, 1),
                                      def("1.3.6.1.4.1.5.3", "old", false, 0)};
    for (SVendorModel& r : seed)
        ASSERT_TRUE(store().AddVendorModel(r));
    // The OID alone makes the key, so another model name does not make this a new definition.
    SVendorModel again = def("1.3.6.1.4.1.5.1", "x", true, 0);
    EXPECT_FALSE(store().AddVendorModel(again)) << "one definition per OID";

    // All four arrive as new and on auto update, so the outcome depends on the stored side: .1 is
    // replaced, .2 and .3 stay, .4 is added.
    const std::vector<SVendorModel> in = {
        def("1.3.6.1.4.1.5.1", "new", true, 0), def("1.3.6.1.4.1.5.2", "new", true, 0),
        def("1.3.6.1.4.1.5.3", "new", true, 0), def("1.3.6.1.4.1.5.4", "new", true, 0)};
    std::vector<SVendorModel> added, changed;
    ASSERT_TRUE(store().MergeVendorModels(in, added, changed));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].oid, "1.3.6.1.4.1.5.4");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].oid, "1.3.6.1.4.1.5.1");
    std::vector<SVendorModel> all;
    ASSERT_TRUE(store().GetVendorModels(all));
    std::vector<std::string> models;
    for (const SVendorModel& r : all)
        models.push_back(r.model);
    // The replaced definition keeps its place and the added one comes last.
    EXPECT_EQ(models, (std::vector<std::string>{"new", "old", "old", "new"}));

    // Merges the same input again: .1 and .4 now equal their stored records, while .2 and .3 are
    // still held back. The call must also empty the two lists left from the first merge.
    ASSERT_TRUE(store().MergeVendorModels(in, added, changed));
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(changed.empty());

    // Update and delete find the stored definition by its OID.
    SVendorModel edit = all[1];
    // With the id cleared, only the OID can lead to the stored row.
    edit.id = 0;
    edit.model = "by hand";
    ASSERT_TRUE(store().UpdateVendorModel(edit));
    // An empty model name does no harm, as the deletion goes by OID. The same call then fails,
    // since the row is gone.
    ASSERT_TRUE(store().DeleteVendorModel(def("1.3.6.1.4.1.5.3", "", true, 0)));
    EXPECT_FALSE(store().DeleteVendorModel(def("1.3.6.1.4.1.5.3", "", true, 0)));
    ASSERT_TRUE(store().GetVendorModels(all));
    // Four definitions less the deleted one; the edited one is still second.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].model, "by hand");
}

// The read-write communities are a list of their own beside the read-only
// entries, and their communities are sealed like every other secret.
TEST_F(KOMPlusTest, SnmpReadWriteCommunitiesAreSealedAndKeptApart) {
    // Gives both lists an entry named core, so that a mix-up of the two kinds would show.
    KOMP_SnmpRoInfo ro;
    ro.alias = "core";
    ro.roCommunity = "public-ro";
    ASSERT_TRUE(store().AddSnmpRoInfo(ro));
    KOMP_SnmpRwInfo rw{0, "core", "RW-Secret-4721"};
    ASSERT_TRUE(store().AddSnmpRwInfo(rw)) << "the same alias as a read-only entry is another entry";
    EXPECT_GT(rw.id, 0);
    KOMP_SnmpRwInfo twice{0, "core", "other"};
    // Within the read-write list itself the alias must still be unique.
    EXPECT_FALSE(store().AddSnmpRwInfo(twice));

    KOMP_SnmpRwInfo changed = rw;
    changed.rwCommunity = "RW-Secret-4722";
    ASSERT_TRUE(store().UpdateSnmpRwInfo(rw, changed));
    m_db.reset();
    const std::string bytes = dbBytes();
    // Looks for the replaced community as well as the current one, since an update must not leave
    // the old text readable.
    for (const char* secret : {"RW-Secret-4721", "RW-Secret-4722"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        EXPECT_EQ(m_log.str().find(secret), std::string::npos) << secret;
    }
    std::string error;
    m_db = WorkspaceDb::Open((m_dir / "workspace.db").string(), false, error);
    store().Attach(m_db.get());
    std::vector<KOMP_SnmpRwInfo> rws;
    ASSERT_TRUE(store().GetSnmpRwInfos(rws));
    // Compares whole records, so the id, the alias and the opened community must all survive the
    // closing and reopening.
    EXPECT_EQ(rws, (std::vector<KOMP_SnmpRwInfo>{changed}));
    std::vector<KOMP_SnmpRoInfo> ros;
    store().GetSnmpRoInfos(ros);
    ASSERT_EQ(ros.size(), 1u);
    EXPECT_EQ(ros[0].roCommunity, "public-ro");

    EXPECT_TRUE(store().DeleteSnmpRwInfo(changed));
    store().GetSnmpRwInfos(rws);
    EXPECT_TRUE(rws.empty());
    // The entries share their alias, so a deletion that ignored the kind would show up here.
    store().GetSnmpRoInfos(ros);
    EXPECT_EQ(ros.size(), 1u) << "removing a read-write entry leaves the read-only one";
}
