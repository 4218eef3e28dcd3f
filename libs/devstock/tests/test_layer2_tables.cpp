// The layer-2 tables the workspace keeps: the import keeps what the files
// give and what the workspace had, and the stored row form gives every
// entry back as it was.
#include "devstock/NetworkImport.h"
#include "devstock/TopologyBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// One session gives SW1 a configuration and its MAC, CDP and spanning-tree tables.
// StoredRowsGiveTheEntriesBack cuts pieces out of it by searching for the prompts, so the
// spanning-tree output has to stay last and directly after the CDP output. The text starts right
// after the opening bracket, so the first line is a prompt and not an empty line.
const char* kSwitchSession = R"(SW1#show running-config
hostname SW1
interface Vlan10
 ip address 10.1.10.2 255.255.255.0
interface GigabitEthernet1/0/1
 switchport mode access
 switchport access vlan 10
interface GigabitEthernet1/1/1
 switchport mode trunk
SW1#show mac address-table
          Mac Address Table
-------------------------------------------

Vlan    Mac Address       Type        Ports
----    -----------       --------    -----
 All    0100.0ccc.cccc    STATIC      CPU
  10    00a0.c900.4701    DYNAMIC     Gi1/0/1
Total Mac Addresses for this criterion: 2
SW1#show cdp neighbors detail
-------------------------
Device ID: DIST1
Entry address(es):
  IP address: 10.1.255.3
Platform: cisco C9500-24Y4C,  Capabilities: Router Switch IGMP
Interface: GigabitEthernet1/1/1,  Port ID (outgoing port): GigabitEthernet1/0/10
Holdtime : 142 sec
SW1#show spanning-tree

VLAN0010
  Spanning tree enabled protocol rstp
  Root ID    Priority    24586
             Address     00a0.c900.1201
             Cost        4
             Port        25 (GigabitEthernet1/1/1)
             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec

  Bridge ID  Priority    32778  (priority 32768 sys-id-ext 10)
             Address     00a0.c900.4401
             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec
             Aging Time  300 sec

Interface           Role Sts Cost      Prio.Nbr Type
------------------- ---- --- --------- -------- --------------------------------
Gi1/1/1             Root FWD 4         128.1    P2p
Gi1/0/1             Desg FWD 4         128.3    P2p Edge
)";

const char* kDistArp = R"(DIST1#show ip arp
Protocol  Address          Age (min)  Hardware Addr   Type   Interface
Internet  10.1.10.21              80  00a0.c900.4701  ARPA   Vlan10
)";

// Keeps the files to import in in/ and the workspace's stored tables in data/, so that collecting
// the first never picks up the second. The folder is named by process and test, and is made new at
// the start and removed at the end.
struct Folder {
    fs::path root;
    Folder() {
        root = fs::temp_directory_path() / ("layer2-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "in");
        fs::create_directories(root / "data");
    }
    ~Folder() { fs::remove_all(root); }
    // The path is taken from root, and its parent folder must exist already: the stream does not
    // create folders, and a failed write is not reported here.
    void Write(const fs::path& path, const std::string& text) const { std::ofstream(root / path) << text; }
    QVDataFolder Data() const { return QVDataFolder((root / "data").string(), "Current"); }
};

} // namespace

// SW1 comes from a session; DIST1 is in the workspace already, with an ARP
// table in the data folder; PC1 kept a MAC table the files do not speak of.
TEST(Layer2Tables, TheImportKeepsEveryDevicesTablesFromTheFilesTheFolderAndTheWorkspace) {
    Folder dir;
    dir.Write("in/sw1-session.log", kSwitchSession);
    // The stored file's name comes from TableFileName, so the import finds the table as it would
    // one the workspace had saved itself.
    dir.Write(fs::path("data") / QVDataFolder::TableFileName("DIST1", DeviceTable::Arp), kDistArp);

    GlobalDevstock current;
    current.AddDevice(TopoDevice{"DIST1", 1001, 2001});
    current.AddDevice(TopoDevice{"PC1", 1004, 1004});
    // PC1's MAC table is marked as held but has no rows. That differs from having no table at all,
    // and the import has to carry the difference over.
    current.GetLayer2Tables().Of("PC1").hasMac = true;
    TopoInterface nic;
    nic.deviceName = "PC1";
    nic.name = "Ethernet0";
    // This is the address in DIST1's ARP row, which lets the learned hardware address be followed
    // to PC1.
    nic.ip = *IpLocation::parse("10.1.10.21/24");
    current.AddInterface(nic);
    // SW1's old CDP table is replaced; its old ARP table stays, the files having none.
    current.AddDevice(TopoDevice{"SW1", 1009, 1009});
    DeviceLayer2Tables old;
    // SW1 starts with one old CDP row and one old ARP row. The session brings CDP but no ARP, so
    // the two tables must fare differently, each decided on its own and not device by device.
    old.hasCdp = old.hasArp = true;
    old.cdp.push_back({"GONE", {}, "", "", "Gi1/0/48", "Gi0/1"});
    old.arp.push_back({IpAddress("10.1.10.1"), "5", *MacAddress::parse("00a0.c900.1201"), "Vlan10"});
    current.GetLayer2Tables().Set("SW1", old);

    GlobalDevstock result;
    const ImportReport report =
        NetworkImport::Import(current, NetworkImport::CollectFiles({dir.root / "in"}), dir.Data(), result, {},
                              ImportLimits{}, dir.root / "in");
    ASSERT_TRUE(report.problems.empty()) << report.Text();

    const Layer2Tables& kept = result.GetLayer2Tables();
    // The name is asked for in lower case on purpose: finding a device's tables does not depend on
    // its spelling.
    const DeviceLayer2Tables* sw1 = kept.Find("sw1");
    ASSERT_NE(sw1, nullptr);
    ASSERT_EQ(sw1->mac.size(), 2u);
    // The row for All has no VLAN number and is held as VLAN 0.
    EXPECT_EQ(sw1->mac[0].vlan, 0);
    EXPECT_EQ(sw1->mac[1].port, "Gi1/0/1");
    // A single row that names DIST1 shows that the new table replaced the old one; merging would
    // have kept GONE as a second row.
    ASSERT_EQ(sw1->cdp.size(), 1u);
    EXPECT_EQ(sw1->cdp[0].deviceId, "DIST1");
    EXPECT_EQ(sw1->cdp[0].remoteInterface, "GigabitEthernet1/0/10");
    ASSERT_EQ(sw1->stp.size(), 1u);
    EXPECT_EQ(sw1->stp[0].vlan, 10);
    ASSERT_EQ(sw1->stp[0].ports.size(), 2u);
    EXPECT_EQ(sw1->stp[0].ports[0].role, "Root");
    ASSERT_EQ(sw1->arp.size(), 1u) << "the ARP table the files did not give is kept";
    EXPECT_EQ(sw1->arp[0].ip.textForm(), "10.1.10.1");

    const DeviceLayer2Tables* dist = kept.Find("DIST1");
    ASSERT_NE(dist, nullptr) << "a device the files do not name keeps the folder's tables";
    ASSERT_EQ(dist->arp.size(), 1u);
    // DIST1 had only an ARP table, so its MAC table has to read as not held, unlike PC1's empty
    // one.
    EXPECT_FALSE(dist->hasMac);
    const DeviceLayer2Tables* pc = kept.Find("PC1");
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->hasMac) << "an empty table the workspace kept stays kept";

    // The links come from the kept tables: SW1's CDP neighbour.
    const auto& links = result.GetLinks();
    // No link was put into the workspace beforehand, so this one can only have been built during
    // the import. It is found whichever end is stored first.
    EXPECT_TRUE(std::any_of(links.begin(), links.end(), [](const LinkEntry& l) {
        return l.kind == LinkEntry::Kind::L2 && l.touches("SW1") && l.touches("DIST1");
    }));
    // SW1's access port learned PC1, whose address DIST1's ARP table gives
    // with that MAC; DIST1 learned nothing.
    EXPECT_EQ(TopologyBuilder::learnedEndSystems(result, {"sw1"}), std::vector<std::string>{"PC1"});
    // A name that no device has adds nothing to the answer and does not make the call fail.
    EXPECT_TRUE(TopologyBuilder::learnedEndSystems(result, {"DIST1", "NONE"}).empty());
    // A device that leaves takes its tables with it.
    result.DeleteDevice("SW1");
    EXPECT_EQ(result.GetLayer2Tables().Find("SW1"), nullptr);
}

// Each kept table's rows give its entries back, in order; a row of another
// form is refused.
TEST(Layer2Tables, StoredRowsGiveTheEntriesBack) {
    Layer2Tables kept;
    ASSERT_EQ(kept.Read("SW1", DeviceTable::Mac,
                        "Vlan    Mac Address       Type        Ports\n"
                        " All    0100.0ccc.cccc    STATIC      CPU\n"
                        "  10    00a0.c900.4701    DYNAMIC     Gi1/0/1\n"),
              0);
    // The spanning-tree piece runs from its prompt to the end of the session.
    const size_t stpStart = std::string(kSwitchSession).find("SW1#show spanning-tree");
    ASSERT_EQ(kept.Read("SW1", DeviceTable::Stp, std::string(kSwitchSession).substr(stpStart)), 0);
    ASSERT_EQ(kept.Read("SW1", DeviceTable::Arp, kDistArp), 0);
    const size_t cdpStart = std::string(kSwitchSession).find("SW1#show cdp");
    // The CDP piece has to stop at the next prompt, or the spanning-tree output would be read as
    // part of the neighbour's details.
    const size_t cdpEnd = std::string(kSwitchSession).find("SW1#show spanning-tree");
    ASSERT_EQ(
        kept.Read("SW1", DeviceTable::Cdp, std::string(kSwitchSession).substr(cdpStart, cdpEnd - cdpStart)),
        0);
    // The reference is taken after the last Read, once all four tables are in place.
    const DeviceLayer2Tables& t = *kept.Find("SW1");

    DeviceLayer2Tables back;
    // Rows go into one object in the order ToRows gives them. For spanning tree that order carries
    // meaning: a port row belongs to the VLAN row before it, so shuffled rows would be refused or
    // land under another VLAN.
    for (DeviceTable table : {DeviceTable::Arp, DeviceTable::Mac, DeviceTable::Cdp, DeviceTable::Stp})
        for (const auto& row : layer2rows::ToRows(t, table))
            ASSERT_TRUE(layer2rows::AddRow(back, table, row));
    // Both sides go through ToRows, so a field that ToRows dropped would be missing from both and
    // still compare equal. The checks on single values further down guard against that.
    EXPECT_EQ(layer2rows::ToRows(back, DeviceTable::Arp), layer2rows::ToRows(t, DeviceTable::Arp));
    EXPECT_EQ(layer2rows::ToRows(back, DeviceTable::Mac), layer2rows::ToRows(t, DeviceTable::Mac));
    EXPECT_EQ(layer2rows::ToRows(back, DeviceTable::Cdp), layer2rows::ToRows(t, DeviceTable::Cdp));
    EXPECT_EQ(layer2rows::ToRows(back, DeviceTable::Stp), layer2rows::ToRows(t, DeviceTable::Stp));
    ASSERT_EQ(back.stp.size(), 1u);
    EXPECT_EQ(back.stp[0].ports.size(), 2u);
    // The number is the root's priority in the sample, not the bridge's own 32778, so it also
    // shows that the two were not swapped.
    EXPECT_EQ(back.stp[0].rootPriority, 24586);
    EXPECT_EQ(back.mac[0].vlan, 0);

    // Each row breaks one rule: a VLAN that is not a number, too few cells for a MAC row and for
    // an ARP row, a port with no instance to join, and a table that is not of layer 2.
    const struct {
        DeviceTable table;
        std::vector<std::string> row;
    } refused[] = {
        {DeviceTable::Mac, {"ten", "0100.0ccc.cccc", "STATIC", "CPU"}},
        {DeviceTable::Mac, {"10", "0100.0ccc.cccc"}},
        {DeviceTable::Arp, {"10.1.1.1"}},
        {DeviceTable::Stp, {"port", "Gi1/0/1", "Desg", "FWD", "4", "128.3", "P2p"}}, // no VLAN before it
        {DeviceTable::Route, {"10.0.0.0/8"}},
    };
    for (const auto& r : refused) {
        // A new object for each row keeps the cases apart. The port row in particular is refused
        // only because no VLAN row came before it.
        DeviceLayer2Tables none;
        EXPECT_FALSE(layer2rows::AddRow(none, r.table, r.row)) << static_cast<int>(r.table);
    }
}
