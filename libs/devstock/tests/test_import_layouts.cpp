// The folder layouts engineers' collection tools make, each holding the same
// two routers: every layout gives the same devices, tables and link, and the
// report names each file by its path inside the imported folder and says
// what it gave.
#include "devstock/NetworkImport.h"
#include "netprims/ShowTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The fixture folder is found through MAPDESK_SOURCE_DIR. When that is unset the path is relative
// to the working directory, so the tests must then be started from the source root.
fs::path Layouts() {
    const char* source = std::getenv("MAPDESK_SOURCE_DIR");
    return fs::path(source ? source : ".") / "libs" / "devstock" / "tests" / "layouts";
}

// Each test owns one temporary folder, and its name joins the process id and the running test's
// name so that tests run in parallel processes do not share files. The name is taken from
// current_test_info(), which is null outside a running test, so a Scratch has to be created inside
// a test body and never as a global.
struct Scratch {
    fs::path root =
        fs::temp_directory_path() / ("layouts-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() {
        // A run that was killed leaves its folder behind and process ids come round again, so the
        // folder is emptied first. Old files would otherwise be collected or found as if this test
        // had made them.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // An ASSERT that fails returns from the test at once; the destructor still runs then and
    // removes the folder.
    ~Scratch() { fs::remove_all(root); }
    // Only the path is put together here; nothing is created on disk. Imports that must not see
    // each other's tables need different names.
    QVDataFolder Data(const std::string& name) const {
        return QVDataFolder((root / name).string(), "Current");
    }
};

// The path is compared whole, with forward slashes, as the report gives it. The pointer leads into
// the report's own list, so it lasts only as long as the report, and it is null when no file
// matches, which callers assert before they read through it.
const ImportedFile* FileNamed(const ImportReport& r, const std::string& path) {
    for (const ImportedFile& f : r.files)
        if (f.path == path)
            return &f;
    return nullptr;
}

} // namespace

// The same expectations run over six arrangements of the two routers, so a layout that loses a
// device, a table or a link fails under its own name, which SCOPED_TRACE adds to each message.
TEST(ImportLayouts, EveryLayoutGivesTheSameDevicesTablesAndLink) {
    Scratch scratch;
    for (const char* layout :
         {"per-device-file", "per-device-command-host-first", "per-device-command-command-first",
          "per-device-folder", "per-command-folder", "session-log"}) {
        SCOPED_TRACE(layout);
        const auto files = NetworkImport::CollectFiles({Layouts() / layout});
        ASSERT_FALSE(files.empty());
        // Both stocks and the data folder are new in each round. If they were shared, a device or
        // table file left by an earlier layout could satisfy the checks for a later one that gave
        // nothing.
        GlobalDevstock current, result;
        const QVDataFolder data = scratch.Data(layout);
        const ImportReport report = NetworkImport::Import(current, files, data, result, {});
        // A sorted copy is compared, so the check does not depend on the order in which a layout
        // brings the devices in.
        std::vector<std::string> added = report.added;
        std::sort(added.begin(), added.end());
        EXPECT_EQ(added, (std::vector<std::string>{"R1", "R2"})) << report.Text();
        EXPECT_TRUE(report.withoutDevice.empty()) << report.Text();
        // Only problems tied to a line count here: the comparison adds 1 when lineNo is above 0. A
        // problem without a line number does not fail the test.
        int lines = 0;
        for (const ImportProblem& p : report.problems)
            lines += p.lineNo > 0;
        EXPECT_EQ(lines, 0) << report.Text();
        for (const char* device : {"R1", "R2"}) {
            // These look for files in the data folder, so they prove that the import saved the
            // configuration and the tables, not only that it read them into the result.
            EXPECT_FALSE(data.FindConfigFile(device).empty()) << device;
            EXPECT_FALSE(data.FindTableFile(device, DeviceTable::Route).empty()) << device;
            EXPECT_FALSE(data.FindTableFile(device, DeviceTable::Cdp).empty()) << device;
        }
        EXPECT_GE(report.EntryCount(DeviceTable::Route), 6) << "connected, local and OSPF routes of both";
        // Links are counted by kind, and whatever is not L2 goes to l3. Asking touches() for both
        // names makes the order of a link's two ends irrelevant, and a link told once by each
        // router without being merged would show as 2.
        int l2 = 0, l3 = 0;
        for (const LinkEntry& l : result.GetLinks())
            if (l.touches("R1") && l.touches("R2"))
                (l.kind == LinkEntry::Kind::L2 ? l2 : l3)++;
        EXPECT_EQ(l3, 1) << "the shared /30";
        EXPECT_EQ(l2, 1) << "CDP, told by both ends, is one link";
    }
}

TEST(ImportLayouts, TheReportNamesFilesByTheirPathAndSaysWhatEachGave) {
    Scratch scratch;
    // No chosen folder is handed to Import in this test, yet the names expected below start at R1/
    // and R2/, without the path that leads to the layout.
    const auto files = NetworkImport::CollectFiles({Layouts() / "per-device-folder"});
    GlobalDevstock current, result;
    const ImportReport report = NetworkImport::Import(current, files, scratch.Data("data"), result, {});
    const ImportedFile* routes = FileNamed(report, "R1/show_ip_route.txt");
    ASSERT_NE(routes, nullptr) << report.Text();
    // The size is asserted before tables[0] is read, because an EXPECT would go on and index an
    // empty list.
    ASSERT_EQ(routes->tables.size(), 1u);
    EXPECT_EQ(routes->tables[0].device, "R1");
    EXPECT_EQ(routes->tables[0].table, DeviceTable::Route);
    EXPECT_GT(routes->tables[0].entries, 2);
    const std::string text = report.Text();
    // The text searched for stops at the opening bracket, so the number of interfaces in the
    // fixture can change without breaking this check. The neighbour line below is matched whole,
    // which also pins the singular "1 neighbour".
    EXPECT_NE(text.find("  R2/running-config.cfg: R2 configuration ("), std::string::npos) << text;
    EXPECT_NE(text.find("  R1/show_cdp_neighbors_detail.txt: R1 CDP neighbours (1 neighbour)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Every line was understood."), std::string::npos) << text;
}

// Tables whose device arrived without a configuration are said plainly, not
// counted as a success; a file that holds nothing readable is named with why.
TEST(ImportLayouts, TablesWithoutTheirDeviceAndUnreadableFilesAreSaidPlainly) {
    Scratch scratch;
    const fs::path in = scratch.root / "in";
    // R7 is named twice, by the folder and by the prompt in the session, but no file holds a
    // configuration for it.
    fs::create_directories(in / "show" / "R7");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file. That has to happen before CollectFiles and Import run; the other tests write their
    // input the same way.
    std::ofstream(in / "show" / "R7" / "session.log")
        << "R7#show clock\n*10:00:00.000 UTC Thu Dec 17 2026\nR7#show ip route\n"
           "Codes: C - connected\n\nC        10.7.0.0/24 is directly connected, GigabitEthernet0/1\n";
    // The lines begin with # and >, the characters that end a router prompt, but no host name
    // stands before them. The file must still be reported as not read instead of being taken for a
    // session.
    std::ofstream(in / "README.txt") << "# How these were collected\n> ask the NOC\n";
    GlobalDevstock current, result;
    const ImportReport report =
        NetworkImport::Import(current, NetworkImport::CollectFiles({in}), scratch.Data("data"), result, {});
    EXPECT_EQ(report.withoutDevice, std::vector<std::string>{"R7"});
    // Tables alone do not create a device: R7 is listed in withoutDevice and the result stays
    // empty.
    EXPECT_EQ(result.DeviceCount(), 0u);
    const std::string summary = report.Summary();
    EXPECT_NE(summary.find("Tables of 1 device arrived with no configuration"), std::string::npos) << summary;
    EXPECT_NE(summary.find(": R7."), std::string::npos) << summary;
    // The totals speak of what was kept. One route was read from the session, but as R7 has no
    // configuration the summary has to say 0 tables and 0 routes.
    EXPECT_NE(summary.find("0 tables, 0 routes."), std::string::npos)
        << "nothing of R7 was kept: " << summary;
    EXPECT_NE(
        summary.find("The output of 1 command is not read by the workspace and was left out: show clock."),
        std::string::npos)
        << summary;
    EXPECT_NE(summary.find("1 file was not read."), std::string::npos) << summary;
    // The sentence that reports full success must be absent, since README.txt was not read.
    EXPECT_EQ(summary.find("Every line was understood."), std::string::npos) << summary;
    EXPECT_NE(report.Text().find("  README.txt: not read: neither a configuration nor show output"),
              std::string::npos)
        << report.Text();
}

// One device's folder chosen alone names the device, and the report names
// the files inside it; neither depends on the folder the files share.
TEST(ImportLayouts, AFolderOfOneDeviceNamesTheDeviceAndFilesByIt) {
    Scratch scratch;
    // Only this folder's name tells the device: neither show_route.txt nor its text mentions
    // PE-XR1. The one file lies in show/, so the folder shared by all files is PE-XR1/show, and
    // working from that would lose the device and shorten the reported path to show_route.txt.
    const fs::path chosen = scratch.root / "in" / "PE-XR1";
    fs::create_directories(chosen / "show");
    std::ofstream(chosen / "show" / "show_route.txt")
        << "Codes: C - connected\n\nC    10.9.0.0/24 is directly connected, 1d02h, GigabitEthernet0/0/0/0\n";
    const std::vector<fs::path> files = NetworkImport::CollectFiles({chosen});
    GlobalDevstock current, result;
    // The three spellings mean one folder, but their last path components differ: PE-XR1, an empty
    // name after the trailing separator, and a dot. Taking the device from the last component as
    // it stands would work for the first only.
    for (const fs::path& spelt : {chosen, chosen / "", chosen / "."}) {
        SCOPED_TRACE(spelt.string());
        // The chosen folder is the last argument, so the default limits have to be written out to
        // reach it.
        const ImportReport report =
            NetworkImport::Import(current, files, scratch.Data("data"), result, {}, ImportLimits{}, spelt);
        EXPECT_EQ(report.withoutDevice, std::vector<std::string>{"PE-XR1"}) << report.Text();
        const ImportedFile* routes = FileNamed(report, "show/show_route.txt");
        ASSERT_NE(routes, nullptr) << report.Text();
        ASSERT_EQ(routes->tables.size(), 1u);
        EXPECT_EQ(routes->tables[0].device, "PE-XR1");
        EXPECT_EQ(routes->tables[0].table, DeviceTable::Route);
    }
}

// The same table collected twice (a saved file and a session that printed it
// again) is kept once, the fuller; a VRF's table of the device is joined.
TEST(ImportLayouts, ARepeatedTableIsKeptOnceAndAVrfTableJoined) {
    Scratch scratch;
    const fs::path in = scratch.root / "in";
    // The copy lets the test add a session beside the fixture's files without touching the source
    // tree.
    fs::copy(Layouts() / "per-device-folder", in, fs::copy_options::recursive);
    std::ifstream saved(in / "R1" / "show_ip_route.txt");
    // The whole saved table is read so that the session can repeat it exactly. The extra brackets
    // round the first iterator matter: without them the line would declare a function, not a
    // string.
    const std::string routes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // With the saved file, the default table now arrives three times, twice from this session and
    // once under a command typed with two spaces. The CUST table stands between the two, so a
    // repeat must be recognised even when another table comes in between. The saved text has to
    // end in a newline, or the next prompt would run on from its last route.
    std::ofstream(in / "R1-session.log")
        << "R1#sh  ip route\n"
        << routes << "R1#show ip route vrf CUST\n\nRouting Table: CUST\n"
        << "C        172.16.0.0/24 is directly connected, GigabitEthernet0/2\n"
        << "R1#show ip route\n"
        << routes << "R1#exit\n";
    GlobalDevstock current, result;
    const QVDataFolder data = scratch.Data("data");
    const ImportReport report = NetworkImport::Import(current, NetworkImport::CollectFiles({in}), data,
                                                      result, {}, ImportLimits{}, in);

    std::string table;
    // The check reads back what was written for R1 and parses it again, so it also shows that the
    // joined text can still be read as one table: 5 default routes and 1 of CUST make 6.
    ASSERT_TRUE(data.ReadTable("R1", DeviceTable::Route, table));
    const auto stored = ShowTables::parseRouteTable(table).entries;
    EXPECT_EQ(stored.size(), 6u) << "five routes of the default table once, one of CUST:\n" << table;
    EXPECT_EQ(
        std::count_if(stored.begin(), stored.end(), [](const RouteEntry& r) { return r.vrf == "CUST"; }), 1);

    // Three copies of the default table arrived and one is kept, so two carry the repeat mark.
    // They stay listed in the report even though their routes are not counted.
    int repeats = 0;
    for (const ImportedFile& f : report.files)
        for (const ImportedTable& t : f.tables)
            repeats += t.repeat ? 1 : 0;
    EXPECT_EQ(repeats, 2) << report.Text();
    const std::string text = report.Text();
    EXPECT_NE(text.find("R1 route table (5 routes, left out: another output of the device holds it all)"),
              std::string::npos)
        << text;
    // EntryCount leaves repeats out. R1 gives 5 + 1 and R2 gives 5, which is 11; counting every
    // copy that arrived would give 5 * 3 + 1 + 5 = 21.
    EXPECT_EQ(report.EntryCount(DeviceTable::Route), 5 + 1 + 5) << "R1's kept routes and R2's: " << text;
}

// What one device's files say twice is kept once, whatever the spelling of
// the command or whether a prompt came with it: the fuller configuration,
// one ARP table; a global route table after a VRF's stays global; a session
// whose commands printed nothing left nothing out.
TEST(ImportLayouts, RepeatsAreKeptOnceAndJoinedTablesKeepTheirVrfs) {
    Scratch scratch;
    const fs::path in = scratch.root / "in";
    fs::create_directories(in / "R1");
    // This configuration has two interfaces, while the session below shows only the first of them.
    // The session sorts first, so simply keeping the first configuration met would lose Gi0/1.
    const std::string full = "hostname R1\ninterface Gi0/0\n ip address 10.0.0.1 255.255.255.0\n"
                             "interface Gi0/1\n ip address 10.0.1.1 255.255.255.0\n";
    std::ofstream(in / "R1" / "R1.cfg") << full;
    const std::string arp = "Protocol  Address          Age (min)  Hardware Addr   Type   Interface\n"
                            "Internet  10.0.0.2                12   0011.2233.4455  ARPA   Gi0/0\n"
                            "Internet  10.0.0.3                 7   0011.2233.4466  ARPA   Gi0/0\n";
    // The same ARP text comes once as a plain file, named by its folder and file name, and once in
    // the session under the shortened command sh ip ar. Both have to be recognised as R1's ARP
    // table.
    std::ofstream(in / "R1" / "show_ip_arp.txt") << arp;
    std::ofstream(in / "R1" / "show_ip_route.txt")
        << "Codes: C - connected\n\nC        10.0.0.0/24 is directly connected, GigabitEthernet0/0\n"
           "C        10.0.1.0/24 is directly connected, GigabitEthernet0/1\n";
    // Sorted before the files of R1/: a session cut short, the ARP table
    // again, and a VRF's routes.
    std::ofstream(in / "A-session.log")
        << "R1#terminal length 0\nR1#show running-config\nhostname R1\n"
           "interface Gi0/0\n ip address 10.0.0.1 255.255.255.0\n"
           "R1#sh ip ar\n"
        << arp
        << "R1#show ip route vrf A\n\nRouting Table: A\n"
           "C        172.16.0.0/24 is directly connected, GigabitEthernet0/2\n"
           "R1#exit\n";
    // Spanning tree saved on two days, the same instances.
    const std::string stp = "VLAN0010\n  Spanning tree enabled protocol rstp\n"
                            "Interface           Role Sts Cost      Prio.Nbr Type\n"
                            "Gi0/0               Desg FWD 4         128.1    P2p\n";
    fs::create_directories(in / "day1" / "R1");
    fs::create_directories(in / "day2" / "R1");
    std::ofstream(in / "day1" / "R1" / "show_spanning-tree.txt") << stp;
    std::ofstream(in / "day2" / "R1" / "show_spanning-tree.txt") << stp;
    GlobalDevstock current, result;
    const QVDataFolder data = scratch.Data("data");
    const ImportReport report = NetworkImport::Import(current, NetworkImport::CollectFiles({in}), data,
                                                      result, {}, ImportLimits{}, in);

    // Two interfaces show that the longer configuration won, as the cut-short one would leave 1.
    EXPECT_EQ(result.GetInterfaces("R1").size(), 2u) << "the fuller configuration: " << report.Text();
    std::string tree;
    ASSERT_TRUE(data.ReadTable("R1", DeviceTable::Stp, tree));
    // The stored text equals a single saved copy exactly; two copies joined would be twice as
    // long.
    EXPECT_EQ(tree, stp) << "kept once";
    std::string text;
    ASSERT_TRUE(data.ReadTable("R1", DeviceTable::Arp, text));
    // The table has two entries and arrived twice, so 4 here would mean that the copies were
    // joined.
    EXPECT_EQ(ShowTables::parseArpTable(text).entries.size(), 2u) << text;
    ASSERT_TRUE(data.ReadTable("R1", DeviceTable::Route, text));
    std::vector<std::string> routes;
    for (const RouteEntry& r : ShowTables::parseRouteTable(text).entries)
        routes.push_back((r.isDefaultVrf() ? "" : r.vrf + ":") + r.prefix.textForm());
    std::sort(routes.begin(), routes.end());
    EXPECT_EQ(routes, (std::vector<std::string>{"10.0.0.0/24", "10.0.1.0/24", "A:172.16.0.0/24"})) << text;

    // Eight outputs arrive, two each of configuration, ARP, routes and spanning tree. Three are
    // repeats, and both route parts count because they belong to different VRFs, which leaves 5.
    EXPECT_EQ(report.TableCount(), 5)
        << "a configuration, an ARP table, two route parts, spanning tree: " << report.Text();
    // The session also ran terminal length 0 and exit. Neither printed anything, so the summary
    // must not list them as output that was left out.
    const std::string summary = report.Summary();
    EXPECT_EQ(summary.find("not read by the workspace"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Every line was understood."), std::string::npos) << summary;
}

// A folder named by the device's full name holds the tables of the device
// its configuration names by the first label.
TEST(ImportLayouts, AFolderNamedByTheFullNameIsTheConfiguredDevice) {
    Scratch scratch;
    const fs::path in = scratch.root / "in";
    // The configuration gives the host name FW1 and the domain lab.example, which together make
    // the other folder's name, FW1.lab.example. Without that match the route table would belong to
    // a second device that has no configuration.
    fs::create_directories(in / "configs" / "FW1");
    fs::create_directories(in / "show" / "FW1.lab.example");
    std::ofstream(in / "configs" / "FW1" / "show_running-config.txt")
        << "hostname FW1\ndomain-name lab.example\ninterface Gi0/0\n ip address 10.0.0.1 255.255.255.0\n";
    std::ofstream(in / "show" / "FW1.lab.example" / "show_ip_route.txt")
        << "Codes: C - connected\n\nC        10.0.0.0/24 is directly connected, GigabitEthernet0/0\n";
    GlobalDevstock current, result;
    const QVDataFolder data = scratch.Data("data");
    const ImportReport report = NetworkImport::Import(current, NetworkImport::CollectFiles({in}), data,
                                                      result, {}, ImportLimits{}, in);
    EXPECT_TRUE(report.withoutDevice.empty()) << report.Text();
    // The table has to be stored under the configured name FW1, not under the folder's full name.
    EXPECT_FALSE(data.FindTableFile("FW1", DeviceTable::Route).empty()) << report.Text();
}

// Tables that look alike but are not one table are all kept: two VRFs' ARP
// and route tables on other subinterfaces. Two devices whose configurations
// give the same host name are told; one device's configuration collected
// twice (cut short, or an address changed between) is not.
TEST(ImportLayouts, TablesOfTwoVrfsAndTwoDevicesOfOneNameAreNotRepeats) {
    Scratch scratch;
    const fs::path in = scratch.root / "in";
    fs::create_directories(in / "R1");
    std::ofstream(in / "R1" / "R1.cfg")
        << "hostname R1\ninterface Gi0/0\n ip address 10.9.0.1 255.255.255.0\n";
    const auto arp = [](const char* sub, const char* last) {
        return std::string("Protocol  Address          Age (min)  Hardware Addr   Type   Interface\n") +
               "Internet  10.0.0.1                -   0011.2233.44" + sub + sub + "  ARPA   Gi0/1." + sub +
               "00\n" + "Internet  10.0.0.2                3   0011.2233.55" + sub + sub + "  ARPA   Gi0/1." +
               sub + "00\n" + "Internet  10.0.0." + last + "                3   0011.2233.66" + sub + sub +
               "  ARPA   Gi0/1." + sub + "00\n";
    };
    std::ofstream(in / "R1" / "show_ip_arp_vrf_CUST-A.txt") << arp("1", "5");
    std::ofstream(in / "R1" / "show_ip_arp_vrf_CUST-B.txt") << arp("2", "9");
    // Here too the VRFs overlap: the connected and local prefixes are the same and only the
    // subinterface and the static route differ. The text has no Routing Table heading, so the VRF
    // is told by the file name alone.
    const auto routes = [](const char* sub, const char* stat) {
        return std::string("Codes: C - connected, S - static, L - local\n\n") +
               "C        10.0.0.0/24 is directly connected, GigabitEthernet0/1." + sub + "00\n" +
               "L        10.0.0.1/32 is directly connected, GigabitEthernet0/1." + sub + "00\n" +
               "S        " + stat + " [1/0] via 10.0.0.2\n";
    };
    std::ofstream(in / "R1" / "show_ip_route_vrf_CUST-A.txt") << routes("1", "172.16.1.0/24");
    std::ofstream(in / "R1" / "show_ip_route_vrf_CUST-B.txt") << routes("2", "172.16.2.0/24");
    // The two folders name different devices but both configurations say Switch, with different
    // addresses on Vlan1. This is the clash that has to be told.
    fs::create_directories(in / "SW-A");
    fs::create_directories(in / "SW-B");
    std::ofstream(in / "SW-A" / "running.cfg")
        << "hostname Switch\ninterface Vlan1\n ip address 10.5.0.1 255.255.255.0\n";
    std::ofstream(in / "SW-B" / "running.cfg")
        << "hostname Switch\ninterface Vlan1\n ip address 10.6.0.1 255.255.255.0\n";

    fs::create_directories(in / "day1");
    fs::create_directories(in / "day2");
    // The two days differ in the address of Vlan1, .11 and .12, and the second lacks Vlan2. The
    // file name SW1.cfg is the same in both, so this is one device at two times and not a clash.
    std::ofstream(in / "day1" / "SW1.cfg")
        << "hostname SW1\ninterface Vlan1\n ip address 10.7.0.11 255.255.255.0\n"
           "interface Vlan2\n ip address 10.8.0.1 255.255.255.0\n";
    std::ofstream(in / "day2" / "SW1.cfg")
        << "hostname SW1\ninterface Vlan1\n ip address 10.7.0.12 255.255.255.0\n";
    // One device's sessions, and its configuration under its address and its full name: no clash.
    for (const char* log : {"R7-2026-12-01.log", "R7-2026-12-08.log"})
        std::ofstream(in / log) << "R7#show running-config\nhostname R7\ninterface Gi0/0\n"
                                   " ip address 10.1.0.7 255.255.255.0\n";
    // Two switches side by side, and two under their addresses, that give one name: clashes.
    fs::create_directories(in / "flat");
    for (const char* sw : {"SW-1", "SW-2"})
        std::ofstream(in / "flat" / (std::string(sw) + ".cfg"))
            << "hostname Default\ninterface Vlan1\n ip address 10.4.0." << sw[3] << " 255.255.255.0\n";
    // Each folder is named by the address its own configuration puts on Vlan1, so the two folders
    // stand for two devices although both say Factory.
    for (const char* ip : {"10.3.0.1", "10.3.0.2"}) {
        fs::create_directories(in / ip);
        std::ofstream(in / ip / "running-config.txt")
            << "hostname Factory\ninterface Vlan1\n ip address " << ip << " 255.255.255.0\n";
    }
    // The first folder is the address in the configuration and the second is the host name R8 in
    // lower case with a domain. Both fit the same device, so no clash may be told.
    for (const char* folder : {"10.1.0.8", "r8.corp.example"}) {
        fs::create_directories(in / folder);
        std::ofstream(in / folder / "running-config.txt") << "hostname R8\ninterface Gi0/0\n"
                                                             " ip address 10.1.0.8 255.255.255.0\n";
    }

    GlobalDevstock current, result;
    const QVDataFolder data = scratch.Data("data");
    // The report is not const, as in the other tests, because the end of this one sets notSaved on
    // it.
    ImportReport report = NetworkImport::Import(current, NetworkImport::CollectFiles({in}), data, result, {},
                                                ImportLimits{}, in);
    std::string text;
    ASSERT_TRUE(data.ReadTable("R1", DeviceTable::Arp, text));
    // All three entries of both VRFs are kept, 3 + 3 = 6, including the addresses that occur in
    // both; the route table adds up in the same way.
    EXPECT_EQ(ShowTables::parseArpTable(text).entries.size(), 6u) << text;
    ASSERT_TRUE(data.ReadTable("R1", DeviceTable::Route, text));
    EXPECT_EQ(ShowTables::parseRouteTable(text).entries.size(), 6u) << text;

    EXPECT_EQ(result.GetInterfaces("Switch").size(), 1u);
    const std::string told = report.Text();
    EXPECT_NE(told.find("  SW-A/running.cfg: Switch configuration (1 interface, left out: another device's "
                        "configuration gives the same host name)"),
              std::string::npos)
        << told;
    // The leading newline and two spaces tie the match to the start of a report line, so the file
    // that the message is about is SW-B and the one it refers to is SW-A.
    EXPECT_NE(told.find("\n  SW-B/running.cfg: its host name Switch is also that of SW-A/running.cfg, "
                        "whose path names another device: the two are taken as one device"),
              std::string::npos)
        << told;
    // Each text would appear only if one device's several configurations were taken for a clash:
    // SW1 by its two days, R7 by its two sessions and R8 by its two folder names.
    for (const char* one : {"SW1.cfg: its host name", "R7-2026-12-08.log: its host name", "its host name R8"})
        EXPECT_EQ(told.find(one), std::string::npos) << one << "\n" << told;
    EXPECT_NE(told.find("3 configurations give the host name of another device's configuration"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("To check:\n"), std::string::npos) << told;
    for (const char* one : {"its host name Default is also that of flat/SW-1.cfg",
                            "its host name Factory is also that of 10.3.0.1/running-config.txt"})
        EXPECT_NE(told.find(one), std::string::npos) << one << "\n" << told;
    // The second day's address .12 is not in the first day's file, yet that file is the one left
    // out, because it is the shorter of the two.
    EXPECT_NE(
        told.find("  day2/SW1.cfg: SW1 configuration (1 interface, left out: another output of the device "
                  "holds it all)"),
        std::string::npos)
        << told;
    EXPECT_EQ(result.GetInterfaces("SW1").size(), 2u) << "the fuller";
    // One configuration is kept for each of R1, Switch, SW1, R7, Default, Factory and R8, which
    // makes 7. The two ARP and two route tables of R1 bring it to 11.
    EXPECT_EQ(report.TableCount(), 11) << told;

    // A result the workspace could not save keeps nothing.
    report.notSaved = true;
    // Setting notSaved is enough to turn both counts to 0, although the files and tables listed in
    // the report have not changed.
    EXPECT_EQ(report.TableCount(), 0);
    EXPECT_EQ(report.EntryCount(DeviceTable::Route), 0);
}
