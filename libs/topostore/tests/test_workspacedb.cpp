// The workspace database: a topology survives a save and a load, a newer
// format or a foreign file is refused with a clear message, and a failed
// write leaves what was stored untouched.
#include "devstock/GlobalDevstock.h"
#include "testsupport/UnwritableFile.h"
#include "topostore/WorkspaceDb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// Runs WorkspaceDb against real SQLite files, each test in a directory of its own. The usual path
// is to fill a GlobalDevstock with a two-device sample, save it, and load it into a second, empty
// GlobalDevstock, so that what is compared came out of the database and not from memory. The
// upgrade tests save that sample in the current layout and then rebuild tables in the first format
// through the raw handle. Each test declares its TempDir before the database, so the connection is
// closed before the directory is removed.
struct TempDir {
    fs::path path;
    TempDir() {
        // Process id and test name together keep parallel runs and neighbouring tests apart.
        // current_test_info() is null outside a running test, so a TempDir may only be made inside
        // a test body.
        path = fs::temp_directory_path() / ("wsdb-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an interrupted run may have left this very directory behind;
        // removing a path that does not exist is no error.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string db() const { return (path / "workspace.db").string(); }
};

// Two calls on two objects give equal topologies. SavingWritesOnlyTheRowsThatChanged counts on
// that: any difference between its topologies comes from its own edits.
void fill(GlobalDevstock& topo) {
    topo.AddDevice(TopoDevice{"R1", 1000, 1000, "Cisco", "ISR", "HQ", IpAddress("10.0.0.1")});
    // Only the first three fields are given, so each save also covers a device whose vendor, site
    // and address are left at their defaults.
    topo.AddDevice(TopoDevice{"SW1", 1009, 1009});
    TopoInterface i;
    i.deviceName = "R1";
    i.name = "GigabitEthernet0/0";
    // The parse result is dereferenced unchecked, here and below, so these literals must be ones
    // that parse accepts.
    i.ip = *IpLocation::parse("10.0.0.1/30");
    i.secondaryIps = {*IpLocation::parse("10.0.9.1/24")};
    i.mac = *MacAddress::parse("0011.2233.4455");
    // The quotes and the semicolon would end a text literal if a save pasted the description into
    // its SQL; the round trip compares it character by character.
    i.description = "to 'SW1'; DROP TABLE devices; --";
    topo.AddInterface(i);
    SwitchPort p;
    p.deviceName = "SW1";
    p.name = "GigabitEthernet1/0/1";
    p.mode = "trunk";
    p.trunkVlans = "10,20";
    topo.AddSwitchPort(p);
    topo.AddLink(
        LinkEntry{LinkEntry::Kind::L2, "R1", "GigabitEthernet0/0", "SW1", "GigabitEthernet1/0/1", {}});
}
} // namespace

TEST(WorkspaceDb, TopologyRoundTripsWithTextStoredAsData) {
    TempDir dir;
    std::string error;
    // With true, Open may create the file; with false the file must already be there, as the
    // missing.db case further down shows.
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->schemaVersion(), WorkspaceDb::kSchemaVersion);
    GlobalDevstock topo;
    fill(topo);
    ASSERT_TRUE(db->SaveTopology(topo));
    ASSERT_TRUE(db->SetSetting("name", "Lab"));
    // Closes the connection, so that the load below goes through a fresh one and sees only what
    // reached the file.
    db.reset();

    db = WorkspaceDb::Open(dir.db(), false, error);
    ASSERT_TRUE(db) << error;
    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.DeviceCount(), 2u);
    const TopoDevice r1 = back.FindDevice("r1", true);
    EXPECT_EQ(r1.vendor, "Cisco");
    EXPECT_EQ(r1.manageIp.textForm(), "10.0.0.1");
    ASSERT_EQ(r1.interfaces.size(), 1u);
    // Compares the whole interface at once, with its secondary address, MAC address and
    // description.
    EXPECT_EQ(r1.interfaces[0], topo.GetInterfaces("R1")[0]);
    // The port was added as GigabitEthernet1/0/1; the lookup has to treat the short spelling as
    // the same name.
    EXPECT_EQ(back.FindSwitchPort("SW1", "Gi1/0/1").trunkVlans, "10,20");
    ASSERT_EQ(back.GetLinks().size(), 1u);
    EXPECT_EQ(back.GetLinks()[0], topo.GetLinks()[0]);
    EXPECT_EQ(db->GetSetting("name"), "Lab");
    // A key that was never set gives an empty optional, which a caller can tell from a setting
    // stored as empty text.
    EXPECT_FALSE(db->GetSetting("missing"));
}

TEST(WorkspaceDb, RefusesANewerFormatAndForeignFiles) {
    TempDir dir;
    std::string error;
    {
        // The inner block closes this connection before the file is opened again. The 7 written
        // here must stay above kSchemaVersion, or the file would no longer count as newer.
        auto db = WorkspaceDb::Open(dir.db(), true, error);
        ASSERT_TRUE(db);
        SqlStatement(db->handle(), "UPDATE schema_version SET version = 7").exec();
    }
    EXPECT_FALSE(WorkspaceDb::Open(dir.db(), false, error));
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
    EXPECT_NE(error.find("7"), std::string::npos) << error;

    // An SQLite file of something else is not taken for a workspace, nor changed.
    const std::string other = (dir.path / "other.db").string();
    sqlite3* raw = nullptr;
    sqlite3_open(other.c_str(), &raw);
    // Opening alone writes nothing to a new file; creating a table makes it a real SQLite database
    // with content of its own.
    sqlite3_exec(raw, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    // The create flag is on here: leave to create a file must not turn an existing foreign
    // database into a workspace.
    EXPECT_FALSE(WorkspaceDb::Open(other, true, error));
    EXPECT_NE(error.find("not a workspace"), std::string::npos) << error;

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Open reads it.
    std::ofstream(dir.path / "text.db") << "just text, not a database";
    EXPECT_FALSE(WorkspaceDb::Open((dir.path / "text.db").string(), false, error));
    EXPECT_FALSE(WorkspaceDb::Open((dir.path / "missing.db").string(), false, error));
}

TEST(WorkspaceDb, AFailedSaveKeepsThePreviousTopology) {
    TempDir dir;
    std::string error;
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    GlobalDevstock topo;
    fill(topo);
    ASSERT_TRUE(db->SaveTopology(topo));
    // Make the link insert fail half-way through the next save.
    SqlStatement(db->handle(),
                 "CREATE TRIGGER no_links BEFORE INSERT ON links BEGIN SELECT RAISE(ABORT, 'x'); END")
        .exec();
    GlobalDevstock bigger;
    fill(bigger);
    bigger.AddDevice(TopoDevice{"R2", 1000, 1000});
    // The sample's own link is already stored and need not be inserted again; this new link is
    // what makes the trigger fire.
    bigger.AddLink(LinkEntry{LinkEntry::Kind::L2, "R2", "Gi0/0", "SW1", "Gi1/0/2", {}});
    // RAISE(ABORT) undoes only the failing insert and leaves the surrounding transaction open.
    // Rows written earlier in the same save, such as R2, vanish only because SaveTopology rolls
    // the whole save back.
    EXPECT_FALSE(db->SaveTopology(bigger));
    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.DeviceCount(), 2u);
    EXPECT_FALSE(back.HasDevice("R2"));
    EXPECT_EQ(back.GetLinks().size(), 1u);
}

// A transaction inside another is part of it: the inner commit keeps its
// writes only as long as the outer one does, and an inner roll-back takes
// back the inner writes alone.
TEST(WorkspaceDb, InnerTransactionsFollowTheOuterOne) {
    TempDir dir;
    std::string error;
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    ASSERT_TRUE(db);
    {
        // A Transaction that goes out of scope without commit() rolls back, so the braces below
        // decide when each one ends.
        WorkspaceDb::Transaction outer(*db);
        ASSERT_TRUE(outer.began());
        ASSERT_TRUE(db->SetSetting("outer", "1"));
        {
            WorkspaceDb::Transaction inner(*db);
            ASSERT_TRUE(inner.began());
            ASSERT_TRUE(db->SetSetting("inner", "1"));
            // An inner commit reports success although its write is not final yet; that depends on
            // how the outer transaction ends.
            EXPECT_TRUE(inner.commit());
        }
        {
            WorkspaceDb::Transaction dropped(*db);
            ASSERT_TRUE(db->SetSetting("dropped", "1"));
        } // rolled back alone
        // A connection sees its own uncommitted writes, so these checks must run while the outer
        // transaction is still open.
        EXPECT_TRUE(db->GetSetting("inner").has_value());
        EXPECT_FALSE(db->GetSetting("dropped").has_value());
    } // the outer one is rolled back, with the inner commit
    EXPECT_FALSE(db->GetSetting("outer").has_value());
    EXPECT_FALSE(db->GetSetting("inner").has_value())
        << "an inner commit must not outlive the outer roll-back";

    // After the nested roll-backs the same connection must be able to begin a new outermost
    // transaction, whose commit is final.
    WorkspaceDb::Transaction next(*db);
    ASSERT_TRUE(db->SetSetting("kept", "1"));
    EXPECT_TRUE(next.commit());
    EXPECT_TRUE(db->GetSetting("kept").has_value());
}

// The same port listed twice (another table, another spelling) is one port,
// and the topology saves.
TEST(WorkspaceDb, ASwitchPortListedTwiceIsStoredOnce) {
    TempDir dir;
    std::string error;
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    GlobalDevstock topo;
    topo.AddDevice(TopoDevice{"SW1", 1009, 1009});
    SwitchPort p;
    p.deviceName = "SW1";
    p.name = "GigabitEthernet1/0/1";
    EXPECT_TRUE(topo.AddSwitchPort(p));
    // The refusal comes from the topology in memory, which matches names across short form and
    // letter case; the database is not involved until the save.
    p.name = "Gi1/0/1";
    EXPECT_FALSE(topo.AddSwitchPort(p));
    p.name = "gigabitethernet1/0/1";
    EXPECT_FALSE(topo.AddSwitchPort(p));
    EXPECT_EQ(topo.GetSwitchPorts("SW1").size(), 1u);
    EXPECT_TRUE(db->SaveTopology(topo)) << "no unique-constraint failure";
}

// The sample rows, as a file of the first format holds them: no device
// description, links and group members naming their devices by text (one
// link and one member naming a device that is gone).
void MakeVersionOne(WorkspaceDb& db) {
    GlobalDevstock topo;
    fill(topo);
    // A failed ASSERT returns from this helper only, not from the test, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(db.SaveTopology(topo));
    // Devices, interfaces and ports keep the rows just saved; only the tables that changed between
    // the formats are rebuilt. The first link spells its device 'r1' while the device row says
    // 'R1', which shows later where the upgraded name comes from. Of the two links and two
    // members, one each names GONE, so an upgrade should keep one link and one member.
    const char* oldLayout = R"SQL(
DROP TABLE layer2_entries;
DROP TABLE links;
DROP TABLE group_members;
CREATE TABLE links (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, device1 TEXT NOT NULL,
  interface1 TEXT NOT NULL, device2 TEXT NOT NULL, interface2 TEXT NOT NULL, subnet TEXT NOT NULL DEFAULT '');
CREATE TABLE group_members (group_id INTEGER NOT NULL REFERENCES device_groups(id) ON DELETE CASCADE,
  position INTEGER NOT NULL, device1 TEXT NOT NULL, sub_type INTEGER NOT NULL DEFAULT 0,
  interface1 TEXT NOT NULL DEFAULT '', device2 TEXT NOT NULL DEFAULT '', interface2 TEXT NOT NULL DEFAULT '',
  link_kind INTEGER NOT NULL DEFAULT 0);
INSERT INTO links (kind, device1, interface1, device2, interface2)
  VALUES (2, 'r1', 'GigabitEthernet0/0', 'SW1', 'GigabitEthernet1/0/1'), (3, 'R1', 'Gi0/1', 'GONE', 'Gi0/1');
INSERT INTO device_groups (id, guid, kind, name) VALUES (1, 77, 1, 'Core');
INSERT INTO group_members (group_id, position, device1, sub_type) VALUES (1, 0, 'R1', 1000), (1, 1, 'GONE', 1000);
ALTER TABLE devices DROP COLUMN description;
UPDATE schema_version SET version = 1;
)SQL";
    ASSERT_EQ(sqlite3_exec(db.handle(), oldLayout, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db.handle());
}

TEST(WorkspaceDb, VersionOneFileIsBroughtUpToDateKeepingItsRows) {
    TempDir dir;
    std::string error;
    {
        auto db = WorkspaceDb::Open(dir.db(), true, error);
        ASSERT_TRUE(db) << error;
        ASSERT_NO_FATAL_FAILURE(MakeVersionOne(*db));
    }
    // Opening is what upgrades the file: by the time Open returns, the version has gone from 1 to
    // kSchemaVersion.
    auto db = WorkspaceDb::Open(dir.db(), false, error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->schemaVersion(), WorkspaceDb::kSchemaVersion);
    EXPECT_TRUE(db->RefersToDevicesById());
    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.DeviceCount(), 2u);
    const TopoDevice r1 = back.FindDevice("R1");
    EXPECT_EQ(r1.vendor, "Cisco");
    EXPECT_EQ(r1.manageIp.textForm(), "10.0.0.1");
    // The first format had no such column, so a row carried over gets an empty description.
    EXPECT_EQ(r1.description, "");
    EXPECT_EQ(back.GetInterfaces("R1").size(), 1u);
    // The link to a device that is gone pointed nowhere and is not carried over.
    ASSERT_EQ(back.GetLinks().size(), 1u);
    EXPECT_EQ(back.GetLinks()[0].device1, "R1") << "names come from the device rows";
    // The join goes through device1_id, so the member is found only if the upgrade turned the text
    // 'R1' into the id of its device row.
    SqlStatement members(db->handle(),
                         "SELECT d.name FROM group_members g JOIN devices d ON d.id = g.device1_id");
    ASSERT_TRUE(members.step());
    EXPECT_EQ(members.columnText(0), "R1");
    EXPECT_FALSE(members.step());

    // The new column takes writes at once.
    TopoDevice edited = r1;
    edited.description = "rack 4, it's 'core'";
    ASSERT_TRUE(db->UpdateDevice(edited, error)) << error;
    db.reset();
    db = WorkspaceDb::Open(dir.db(), false, error);
    ASSERT_TRUE(db) << error;
    // The object still holds the first load, so this load must replace that R1 for the new
    // description to show.
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.FindDevice("R1").description, "rack 4, it's 'core'");
}

TEST(WorkspaceDb, SingleDeviceWritesAreRefusedWithTheirReason) {
    TempDir dir;
    std::string error;
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    ASSERT_TRUE(db) << error;
    GlobalDevstock topo;
    fill(topo);
    ASSERT_TRUE(db->SaveTopology(topo));

    TopoDevice gone{"R9", 1000, 1000};
    // An SQL UPDATE that matches no row still succeeds in SQLite, so the missing device has to be
    // noticed and reported separately.
    EXPECT_FALSE(db->UpdateDevice(gone, error));
    EXPECT_NE(error.find("no longer in the workspace"), std::string::npos) << error;
    // Here the device exists and only the interface is missing; the refusal is worded the same
    // way.
    EXPECT_FALSE(db->UpdateInterfaceDescription("R1", "Serial9/9", "x", error));
    EXPECT_NE(error.find("no longer in the workspace"), std::string::npos) << error;
    ASSERT_TRUE(db->UpdateInterfaceDescription("r1", "GigabitEthernet0/0", "uplink", error)) << error;

    // A connection that may not write refuses, and what was stored stays.
    ASSERT_TRUE(SqlStatement(db->handle(), "PRAGMA query_only = 1").exec());
    TopoDevice r1 = topo.FindDevice("R1");
    r1.vendor = "Other";
    // The earlier refusals left their text in error; without clearing it, the check for a reason
    // below would pass on the old message.
    error.clear();
    EXPECT_FALSE(db->UpdateDevice(r1, error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(SqlStatement(db->handle(), "PRAGMA query_only = 0").exec());
    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.FindDevice("R1").vendor, "Cisco");
    // This description was written before the connection was barred from writing, so it must be
    // there beside the unchanged vendor.
    EXPECT_EQ(back.FindInterface("R1", "GigabitEthernet0/0")->description, "uplink");
}

using Unwritable = testsupport::UnwritableFile;

TEST(WorkspaceDb, AnUnwritableVersionOneFileIsReadAsItIsAndRefusesWrites) {
    TempDir dir;
    std::string error;
    {
        auto db = WorkspaceDb::Open(dir.db(), true, error);
        ASSERT_TRUE(db) << error;
        ASSERT_NO_FATAL_FAILURE(MakeVersionOne(*db));
    }
    // Taken only after the block above has closed its connection, since building the old format
    // needs to write. Declared between dir and db, it is let go after the database closes and
    // before the directory is removed.
    Unwritable lock(dir.db());
    if (!lock.held())
        GTEST_SKIP() << "this machine lets the test write any file";
    auto db = WorkspaceDb::Open(dir.db(), false, error);
    ASSERT_TRUE(db) << error;
    // A file that cannot be upgraded still opens, for reading only; loading then has to understand
    // the old layout as it stands.
    EXPECT_TRUE(db->IsReadOnly());
    EXPECT_EQ(db->schemaVersion(), 1) << "nothing is written to a file that cannot be written";
    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.DeviceCount(), 2u);
    EXPECT_EQ(back.FindDevice("R1").vendor, "Cisco");
    EXPECT_EQ(back.GetLinks().size(), 1u)
        << "the old links, read by name (the one to a lost device joins nothing)";
    EXPECT_FALSE(db->SaveTopology(back));
    TopoDevice r1 = back.FindDevice("R1");
    r1.description = "x";
    EXPECT_FALSE(db->UpdateDevice(r1, error));
    EXPECT_NE(error.find("is read-only"), std::string::npos) << error;
}

// A save writes only what changed: rows that stay keep their ids, so the
// members of a group survive a save, and a device that leaves takes its
// links and memberships with it.
TEST(WorkspaceDb, SavingWritesOnlyTheRowsThatChanged) {
    TempDir dir;
    std::string error;
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    ASSERT_TRUE(db) << error;
    GlobalDevstock topo;
    fill(topo);
    ASSERT_TRUE(db->SaveTopology(topo));
    ASSERT_EQ(sqlite3_exec(db->handle(),
                           "INSERT INTO device_groups (id, guid, kind, name) VALUES (1, 5, 1, 'Edge');"
                           "INSERT INTO group_members (group_id, position, device1_id) "
                           "SELECT 1, 0, id FROM devices WHERE name = 'SW1'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Gives -1 when no device has the name. The statement lives only inside the call, so no open
    // query is left to disturb a later save.
    const auto idOf = [&](const char* name) {
        SqlStatement q(db->handle(), "SELECT id FROM devices WHERE name = ?");
        q.bind(1, std::string(name));
        return q.step() ? q.columnInt(0) : -1;
    };
    const int64_t sw1 = idOf("SW1");

    // sqlite3_total_changes counts the rows inserted, updated and deleted since the connection was
    // opened, so only the difference between two readings tells what one save wrote.
    const int before = sqlite3_total_changes(db->handle());
    ASSERT_TRUE(db->SaveTopology(topo));
    EXPECT_EQ(sqlite3_total_changes(db->handle()), before) << "an unchanged topology writes nothing";

    // One changed field, one new interface: two rows written, ids kept.
    GlobalDevstock edited;
    fill(edited);
    // FindDevice's result is held as a separate object, so the new vendor reaches the topology
    // only through UpdateDevice.
    TopoDevice r1 = edited.FindDevice("R1");
    r1.vendor = "Other";
    edited.UpdateDevice(r1);
    TopoInterface lo;
    lo.deviceName = "SW1";
    lo.name = "Vlan1";
    lo.ip = *IpLocation::parse("10.0.0.9/24");
    edited.AddInterface(lo);
    const int beforeEdit = sqlite3_total_changes(db->handle());
    ASSERT_TRUE(db->SaveTopology(edited));
    // One update for R1's vendor and one insert for Vlan1 make 2; deleting and rewriting all rows
    // would count far more.
    EXPECT_EQ(sqlite3_total_changes(db->handle()) - beforeEdit, 2);
    EXPECT_EQ(idOf("SW1"), sw1);
    SqlStatement count(db->handle(), "SELECT count(*) FROM group_members");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 1);
    // Ends the first run of the query, so that the next step() counts afresh after SW1 has gone.
    count.reset();

    // SW1 leaves: its link and its group membership go with it.
    GlobalDevstock smaller;
    // Only R1 and its interfaces are copied; SW1 with its port, Vlan1 and the link are left out,
    // so the save has to delete them.
    smaller.AddDevice(edited.FindDevice("R1"));
    for (const auto& i : edited.GetInterfaces("R1"))
        smaller.AddInterface(i);
    ASSERT_TRUE(db->SaveTopology(smaller));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 0);
    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    EXPECT_EQ(back.DeviceCount(), 1u);
    EXPECT_TRUE(back.GetLinks().empty());
    EXPECT_EQ(back.FindDevice("R1").vendor, "Other");

    // A link to a device the topology lacks is refused, and nothing changes.
    smaller.AddLink(LinkEntry{LinkEntry::Kind::L3, "R1", "Gi0/0", "R9", "Gi0/0", {}});
    EXPECT_FALSE(db->SaveTopology(smaller));
}

// The devices' layer-2 tables survive a save and a load entry by entry, in
// order, with a table kept without entries; a device that leaves takes its
// rows with it.
TEST(WorkspaceDb, Layer2TablesRoundTripEntryByEntry) {
    TempDir dir;
    std::string error;
    auto db = WorkspaceDb::Open(dir.db(), true, error);
    ASSERT_TRUE(db) << error;
    GlobalDevstock topo;
    fill(topo);
    DeviceLayer2Tables sw1;
    // The flags say that a table is held, apart from whether it has entries: hasArp is set while
    // arp stays empty, and both facts must survive the load.
    sw1.hasMac = sw1.hasCdp = sw1.hasStp = sw1.hasArp = true;
    sw1.mac = {{0, *MacAddress::parse("0100.0ccc.cccc"), "STATIC", "CPU"},
               {10, *MacAddress::parse("00a0.c900.4701"), "DYNAMIC", "Gi1/0/1"}};
    sw1.cdp = {{"R1", IpAddress("10.0.0.1"), "cisco ISR, 'x'", "Router", "Gi1/0/1", "GigabitEthernet0/0"}};
    StpVlan vlan;
    vlan.vlan = 10;
    vlan.protocol = "rstp";
    vlan.rootPriority = 24586;
    vlan.isRoot = true;
    vlan.ports = {{"Gi1/0/1", "Desg", "FWD", 4, "128.1", "P2p"}, {"Gi1/0/2", "Altn", "BLK", 19, "128.2", ""}};
    sw1.stp = {vlan};
    topo.GetLayer2Tables().Set("SW1", sw1); // its ARP table is kept empty
    ASSERT_TRUE(db->SaveTopology(topo));
    const int before = sqlite3_total_changes(db->handle());
    ASSERT_TRUE(db->SaveTopology(topo));
    EXPECT_EQ(sqlite3_total_changes(db->handle()), before) << "unchanged tables write nothing";

    GlobalDevstock back;
    ASSERT_TRUE(db->LoadTopology(back));
    // Find takes the name in any case here and gives null for a device without tables, as R1 shows
    // below.
    const DeviceLayer2Tables* got = back.GetLayer2Tables().Find("sw1");
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->hasArp);
    EXPECT_TRUE(got->arp.empty());
    // Comparing the row lists checks order as well as content. ARP is left out because its empty
    // table was checked just above.
    for (DeviceTable t : {DeviceTable::Mac, DeviceTable::Cdp, DeviceTable::Stp})
        EXPECT_EQ(layer2rows::ToRows(*got, t), layer2rows::ToRows(sw1, t)) << static_cast<int>(t);
    EXPECT_EQ(back.GetLayer2Tables().Find("R1"), nullptr);

    GlobalDevstock without;
    fill(without);
    // The save below would refuse a link to a device that is gone, so its success also shows that
    // deleting SW1 took the sample's link along.
    without.DeleteDevice("SW1");
    ASSERT_TRUE(db->SaveTopology(without));
    SqlStatement rows(db->handle(), "SELECT count(*) FROM layer2_entries");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt(0), 0);
}
