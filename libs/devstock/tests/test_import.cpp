// Importing an engineer's own files: sessions split at their prompts,
// configurations named by their host name, tables by their file, devices
// added and updated without losing what the workspace knew, links derived,
// and every file and line that was not understood in the report.
#include "devstock/NetworkImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct ImportFolder {
    fs::path root;
    ImportFolder() {
        root = fs::temp_directory_path() / ("import-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "in");
    }
    ~ImportFolder() { fs::remove_all(root); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root / "in" / name) << text;
    }
    QVDataFolder Data() const { return QVDataFolder((root / "data").string(), "Current"); }
};

const char* kCoreSession = R"(CORE1#show running-config
hostname CORE1
ip routing
interface GigabitEthernet0/1
 ip address 10.0.0.1 255.255.255.252
interface GigabitEthernet1/0/1
 switchport mode access
 switchport access vlan 10
CORE1#show cdp neighbors detail
-------------------------
Device ID: EDGE1.example.net
Entry address(es):
  IP address: 10.0.0.2
Platform: cisco ISR4331,  Capabilities: Router
Interface: GigabitEthernet0/1,  Port ID (outgoing port): GigabitEthernet0/0/0
CORE1#show version
Cisco IOS XE Software, Version 17.9.4a
)";

const char* kEdgeConfig = R"(hostname EDGE1
interface GigabitEthernet0/0/0
 ip address 10.0.0.2 255.255.255.252
ip route 10.9.0.0 nonsense
)";

const char* kEdgeRoutes = R"(Codes: L - local, C - connected, S - static
Gateway of last resort is not set
O E2     10.5.0.0/16
           [110/20] via 10.0.0.1, 2d01h, GigabitEthernet0/0/0
)";

} // namespace

TEST(NetworkImport, AddsAndUpdatesDevicesDerivesLinksAndReportsWhatItDidNotRead) {
    ImportFolder dir;
    dir.Write("core1-session.log", kCoreSession);
    dir.Write("EDGE1.config", kEdgeConfig);
    dir.Write("EDGE1.route.txt", kEdgeRoutes);
    dir.Write("notes.md", "things to check on Monday\n");

    GlobalDevstock current;
    current.AddDevice(TopoDevice{"Edge1", 1000, 1000, "Cisco", "ISR4331", "HQ", IpAddress("10.9.9.9")});
    TopoInterface loop;
    loop.deviceName = "Edge1";
    loop.name = "Loopback0";
    loop.ip = *IpLocation::parse("10.9.9.9/32");
    current.AddInterface(loop);
    current.AddDevice(TopoDevice{"OTHER", 1000, 1000});

    const std::vector<fs::path> files = NetworkImport::CollectFiles({dir.root / "in"});
    ASSERT_EQ(files.size(), 4u);
    GlobalDevstock result;
    std::vector<int> told;
    const ImportReport report =
        NetworkImport::Import(current, files, dir.Data(), result, [&](int done, int total) {
            EXPECT_EQ(total, 4);
            told.push_back(done);
            return true;
        });
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << "progress only goes forward";
    EXPECT_EQ(told.back(), 4) << "and ends with every file read";
    EXPECT_EQ(report.filesRead, 4);
    EXPECT_EQ(report.added, std::vector<std::string>{"CORE1"});
    EXPECT_EQ(report.updated, std::vector<std::string>{"Edge1"}) << "the workspace's own spelling";

    // The new device is typed from its configuration; the known one keeps
    // what the files do not say.
    EXPECT_EQ(result.GetDeviceMainType("CORE1"), 1001) << "switch ports and ip routing: a layer-3 switch";
    const TopoDevice edge = result.FindDevice("EDGE1");
    EXPECT_EQ(edge.vendor, "Cisco");
    EXPECT_EQ(edge.site, "HQ");
    EXPECT_TRUE(result.FindInterface("EDGE1", "Loopback0").has_value());
    EXPECT_TRUE(result.FindInterface("EDGE1", "Gi0/0/0").has_value());
    EXPECT_TRUE(result.HasDevice("OTHER"));
    EXPECT_EQ(result.GetSwitchPorts("CORE1").size(), 1u);

    // A layer-3 link from the shared subnet, a layer-2 one from CDP (the
    // neighbour announced itself with its domain).
    int l3 = 0, l2 = 0;
    for (const LinkEntry& l : result.GetLinks()) {
        EXPECT_TRUE(l.touches("CORE1") && l.touches("Edge1"));
        (l.kind == LinkEntry::Kind::L3 ? l3 : l2)++;
    }
    EXPECT_EQ(l3, 1);
    EXPECT_EQ(l2, 1);

    // The tables are in the data folder under the workspace's names.
    const QVDataFolder data = dir.Data();
    EXPECT_FALSE(data.FindConfigFile("CORE1").empty());
    EXPECT_FALSE(data.FindTableFile("CORE1", DeviceTable::Cdp).empty());
    EXPECT_FALSE(data.FindTableFile("Edge1", DeviceTable::Route).empty());

    // What was not understood, by file and line.
    std::vector<std::string> problems;
    for (const ImportProblem& p : report.problems)
        problems.push_back(p.file + ":" + std::to_string(p.lineNo));
    // In file order: the files are read sorted by name.
    EXPECT_EQ(problems, (std::vector<std::string>{"EDGE1.config:4", "notes.md:0"}));
    const std::string text = report.Text();
    EXPECT_NE(text.find("1 devices added, 1 updated"), std::string::npos) << text;
    EXPECT_NE(text.find("EDGE1.config:4: bad static route"), std::string::npos) << text;
}

// A device the workspace holds keeps the type it was given; one it could
// not type takes the type of its configuration.
TEST(NetworkImport, AKnownDeviceIsTypedOnlyWhenTheWorkspaceCouldNot) {
    const struct {
        int given;
        int expected;
    } cases[] = {{1021, 1000}, {1009, 1009}, {1002, 1002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ImportFolder dir;
        dir.Write("EDGE1.config", kEdgeConfig);
        GlobalDevstock current, result;
        current.AddDevice(TopoDevice{"EDGE1", c.given, c.given});
        const ImportReport report = NetworkImport::Import(
            current, NetworkImport::CollectFiles({dir.root / "in"}), dir.Data(), result);
        EXPECT_EQ(report.updated, std::vector<std::string>{"EDGE1"});
        EXPECT_EQ(result.GetDeviceMainType("EDGE1"), c.expected);
    }
}

TEST(NetworkImport, ACancelledImportChangesNothing) {
    ImportFolder dir;
    dir.Write("EDGE1.config", kEdgeConfig);
    GlobalDevstock current;
    GlobalDevstock result;
    const ImportReport report = NetworkImport::Import(current, NetworkImport::CollectFiles({dir.root / "in"}),
                                                      dir.Data(), result, [](int, int) { return false; });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(result.DeviceCount(), 0u);
    EXPECT_FALSE(fs::exists(dir.root / "data"));
    EXPECT_NE(report.Text().find("cancelled"), std::string::npos);
}

TEST(NetworkImport, FilesOverTheLimitsAreRefusedByName) {
    ImportFolder dir;
    dir.Write("A1.config", kEdgeConfig);
    dir.Write("B1.config", "hostname B1\n" + std::string(2u << 20, '!') + "\n");
    dir.Write("C1.config", std::string(kEdgeConfig) + "hostname C1\n");
    dir.Write("D1.config", "hostname D1\n");
    ImportLimits limits;
    limits.maxFileBytes = 1u << 20;
    limits.maxTotalBytes = std::string(kEdgeConfig).size() + 20;
    GlobalDevstock current;
    GlobalDevstock result;
    const ImportReport report = NetworkImport::Import(current, NetworkImport::CollectFiles({dir.root / "in"}),
                                                      dir.Data(), result, {}, limits);
    std::vector<std::string> refused;
    for (const ImportProblem& p : report.problems)
        if (p.lineNo == 0)
            refused.push_back(p.file + ": " + p.reason);
    EXPECT_EQ(refused, (std::vector<std::string>{"B1.config: the file is too large (over 1 MB)",
                                                 "C1.config: not read: the files together are over " +
                                                     std::to_string(limits.maxTotalBytes) + " bytes"}));
    EXPECT_EQ(report.filesRead, 2) << "a small file after a refused one is still read";
    EXPECT_EQ(result.DeviceCount(), 2u);
}

// A firewall's route table that names addresses, imported after its
// configuration, is read with the names of the configuration the workspace
// keeps.
TEST(NetworkImport, AFirewallTableLaterImportedTakesTheStoredNames) {
    ImportFolder dir;
    dir.Write("FW1.config", "ASA Version 9.8(4)\nhostname FW1\nname 10.2.0.0 branch-net\n"
                            "interface GigabitEthernet0/0\n nameif outside\n ip address 203.0.113.2 "
                            "255.255.255.248\n");
    GlobalDevstock none, first;
    NetworkImport::Import(none, NetworkImport::CollectFiles({dir.root / "in"}), dir.Data(), first);
    ASSERT_TRUE(first.HasDevice("FW1"));

    fs::remove(dir.root / "in" / "FW1.config");
    dir.Write("FW1.route.txt", "Codes: C - connected, S - static\n\n"
                               "S        branch-net 255.255.0.0 [1/0] via 203.0.113.1, outside\n"
                               "C        203.0.113.0 255.255.255.248 is directly connected, outside\n");
    GlobalDevstock second;
    const ImportReport report =
        NetworkImport::Import(first, NetworkImport::CollectFiles({dir.root / "in"}), dir.Data(), second);
    EXPECT_TRUE(report.problems.empty()) << report.Text();
    EXPECT_EQ(report.EntryCount(DeviceTable::Route), 2) << report.Text();
}

// What the import copies into the data folder keeps the time of the file it
// came from: a configuration says when it was captured, not when imported.
// A table of parts from several files takes the newest of their times.
TEST(NetworkImport, ImportedFilesKeepTheTimeOfTheirFiles) {
    ImportFolder dir;
    dir.Write("EDGE1.config", kEdgeConfig);
    dir.Write("EDGE1.route.txt", kEdgeRoutes);
    dir.Write("core1-session.log", kCoreSession);
    const fs::file_time_type captured =
        fs::last_write_time(dir.root / "in" / "EDGE1.config") - std::chrono::hours(72);
    fs::last_write_time(dir.root / "in" / "EDGE1.config", captured);
    fs::last_write_time(dir.root / "in" / "EDGE1.route.txt", captured - std::chrono::hours(1));
    fs::last_write_time(dir.root / "in" / "core1-session.log", captured - std::chrono::hours(2));
    GlobalDevstock current, result;
    const QVDataFolder data = dir.Data();
    NetworkImport::Import(current, NetworkImport::CollectFiles({dir.root / "in"}), data, result);
    ASSERT_TRUE(fs::exists(data.FindConfigFile("EDGE1", false)));
    EXPECT_EQ(fs::last_write_time(data.FindConfigFile("EDGE1", false)), captured);
    EXPECT_EQ(fs::last_write_time(data.FindTableFile("EDGE1", DeviceTable::Route, false)),
              captured - std::chrono::hours(1));
    EXPECT_EQ(fs::last_write_time(data.FindConfigFile("CORE1", false)), captured - std::chrono::hours(2));
}
