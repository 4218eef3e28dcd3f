// The asset report's files apart from any window: the CSV form of its
// cells, what it reads out of a configuration, and the writer on a
// topology built here (rows per device, interface and switch port, the
// continuation files, a stop, a failure, and no secret in any file).
#include "netdoc/AssetReport.h"
#include "netdoc/AssetReportFacts.h"
#include "netdoc/AssetReportRows.h"
#include "netdoc/DocLayer2Records.h"

#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "docpanel/BlockParams.h"
#include "netprims/DataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace netdoc;
namespace fs = std::filesystem;

namespace {

// A temporary directory of its own for each instance, deleted with its contents at the end of the
// scope, so tests do not see each other's files.
struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp writes the unique name over the six X characters, so it needs a writable string
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "asset-report-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Directory order is unspecified, so the names are sorted before they are compared with a
    // fixed list. Subdirectories are listed too, which the failed-run test relies on.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Binary mode keeps CR LF as it is in the file, which Lines depends on. A file that cannot be
// opened reads as empty text.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splitting is at CR LF alone, so a single LF stays within its line. For "a\r\nb\r\n" start ends
// at 6, the size of the text; an unfinished last line fails the expectation. Empty text passes
// with no lines, so callers check the row count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// A CSV line's cells: quoted cells may hold commas, doubled quotes stand for one.
std::vector<std::string> Cells(const std::string& line) {
    // Starting with one cell means that an empty line has one empty cell and that a trailing comma
    // adds an empty last one.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The doubled quote must be tested before the single one, or it would close and reopen the
        // cell and be lost. The second quote is skipped, so "say ""hi""" in its outer quotes comes
        // back as say "hi".
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// Both the facts test and the writer test take their expected values from this text. The secret
// and community lines are there so that the tests can look for their words in the output. Changing
// a router or address line changes the expected protocols.
const char* const kConfig = "hostname CORE1\r\n"
                            "enable secret 5 $1$topsecret\r\n"
                            "snmp-server community s3cr3tcomm RO\r\n"
                            "snmp-server location Rack 4, Hall B\r\n"
                            "snmp-server contact noc@example.net\r\n"
                            "interface GigabitEthernet0/1\r\n"
                            " ip address 10.0.1.1 255.255.255.0\r\n"
                            " ip access-group EDGE-IN in\r\n"
                            " ip access-group 110 out\r\n"
                            " ip pim sparse-mode\r\n"
                            " vrf forwarding BLUE\r\n"
                            "interface GigabitEthernet0/2\r\n"
                            " ip address 192.168.5.1 255.255.255.0\r\n"
                            " speed 100\r\n"
                            "interface Vlan20\r\n"
                            " ip address 172.16.20.1 255.255.255.0\r\n"
                            " ip ospf 7 area 0\r\n"
                            "router ospf 1\r\n"
                            " network 10.0.0.0 0.0.255.255 area 0\r\n"
                            "router eigrp 10\r\n"
                            " network 192.168.5.0\r\n"
                            "router bgp 65000\r\n"
                            " neighbor 10.0.1.2 remote-as 65001\r\n";

TopoInterface Iface(const std::string& device, const std::string& name, const std::string& ip,
                    const std::string& description = {}, bool shutdown = false) {
    TopoInterface i;
    i.deviceName = device;
    i.name = name;
    // A text that does not parse leaves the address at its default. Vlan20 and the port of ACC1
    // are built this way to stand for interfaces without an address.
    if (auto loc = IpLocation::parse(ip))
        i.ip = *loc;
    i.description = description;
    i.shutdown = shutdown;
    // This rate shows as "1000000" in the interface file and, divided by 1000, as "1000M" in the
    // switch-port file.
    i.bandwidthKbps = 1000000;
    i.mac = *MacAddress::parse("0011.2233.4455");
    return i;
}

// No speed is set on a port: the reports take it from the configuration or from the interface of
// the same name. The duplex "full" is expected as "Full" in the report.
SwitchPort Port(const std::string& device, const std::string& name, const std::string& mode, int vlan) {
    SwitchPort p;
    p.deviceName = device;
    p.name = name;
    p.mode = mode;
    p.accessVlan = vlan;
    p.duplex = "full";
    return p;
}

// Main type and subtype get the same value, and all devices share one management address, so rows
// are told apart by name.
TopoDevice Device(const std::string& name, int type) {
    TopoDevice d;
    d.name = name;
    d.mainType = d.subType = type;
    d.vendor = "Cisco";
    d.model = "C9300";
    d.manageIp = IpAddress("10.0.1.1");
    return d;
}

// A router with three interfaces and a stored configuration, a switch with
// two ports, an end system that the report leaves out.
std::shared_ptr<GlobalDevstock> SmallTopology() {
    auto topo = std::make_shared<GlobalDevstock>();
    topo->AddDevice(Device("CORE1", DeviceType::router));
    // The line break in the description must not split the CSV row. CR and LF each become a space,
    // hence the two spaces in the expected "Uplink  to ISP".
    topo->AddInterface(Iface("CORE1", "GigabitEthernet0/1", "10.0.1.1/24", "Uplink\r\nto ISP"));
    topo->AddInterface(Iface("CORE1", "GigabitEthernet0/2", "192.168.5.1/24", "=cmd|' /C calc'!A0"));
    // Shut down and without an address in the topology, although kConfig gives Vlan20 one. The
    // writer test expects the topology's view in the address cell.
    topo->AddInterface(Iface("CORE1", "Vlan20", "", "", true));
    topo->AddDevice(Device("ACC1", DeviceType::lan_switch));
    topo->AddInterface(Iface("ACC1", "GigabitEthernet1/0/1", "", "desk, \"A\""));
    topo->AddSwitchPort(Port("ACC1", "GigabitEthernet1/0/1", "access", 10));
    // This port has no matching interface record, which covers the case of a port whose speed
    // cannot be found.
    topo->AddSwitchPort(Port("ACC1", "GigabitEthernet1/0/2", "trunk", 0));
    topo->AddDevice(Device("PC1", DeviceType::end_system));
    return topo;
}

// Output and input have separate folders, so that Files() on the output sees no stored
// configuration. The context keeps pointers to stop and to the writer, so this object and the
// writer must both outlive it.
struct Report {
    Folder out;
    Folder data;
    std::shared_ptr<GlobalDevstock> topo = SmallTopology();
    std::atomic<bool> stop{false};

    AssetReportContext Context(AssetReportWriter& writer) {
        // The stream is a temporary that closes at the end of the statement, so the configuration
        // is on disk before the writer looks for it. Just CORE1 gets one; ACC1 has none, and its
        // port speed therefore comes from the interface rate.
        std::ofstream(data.path / QVDataFolder::TableFileName("CORE1", DeviceTable::Config), std::ios::binary)
            << kConfig;
        AssetReportContext c;
        c.folder = out.path.string();
        c.stop = &stop;
        c.writer = &writer;
        c.topology = topo;
        c.data = std::make_shared<QVDataFolder>(data.path.string(), "data");
        return c;
    }
    // Going back through Lines and Cells compares the values a CSV reader would see, not the
    // quoting. Row 0 is the header.
    std::vector<std::vector<std::string>> Rows(const std::string& name, int number = 1) const {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line :
             Lines(Read(AssetReportWriter::ReportPath(out.path.string(), name, number))))
            rows.push_back(Cells(line));
        return rows;
    }
};

} // namespace

// Cells that a spreadsheet would run as a formula are text; commas, quotes
// and line breaks stay inside their cell.
TEST(AssetReportRowsTest, CellsAreQuotedWhereNeededAndFormulasAreInert) {
    // The flag asks for quotes even where the text needs none: Gi0/1 stays bare without it and is
    // quoted with it. A text with a risky first character gets an apostrophe and quotes whatever
    // the flag says, even a plain "-2", while a tab further in changes nothing.
    const struct {
        AssetCell cell;
        std::string csv;
    } cases[] = {
        {{"Gi0/1", false}, "Gi0/1"},
        {{"Gi0/1", true}, "\"Gi0/1\""},
        {{"=cmd|' /C calc'!A0", false}, "\"'=cmd|' /C calc'!A0\""},
        {{"+1+2", true}, "\"'+1+2\""},
        {{"-2", false}, "\"'-2\""},
        {{"@SUM(A1)", false}, "\"'@SUM(A1)\""},
        // A leading tab or carriage return is skipped by a spreadsheet.
        {{"\t=1+2", false}, "\"'\t=1+2\""},
        {{"\r@SUM(A1)", true}, "\"'\r@SUM(A1)\""},
        {{"\t-3", false}, "\"'\t-3\""},
        {{"\tnote", false}, "\"'\tnote\""},
        {{"\rnote", false}, "\"'\rnote\""},
        {{"a\tb", false}, "a\tb"},
        {{"a,b", false}, "\"a,b\""},
        {{"say \"hi\"", false}, "\"say \"\"hi\"\"\""},
        {{"", true}, "\"\""},
        {{"", false}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetReportRows::Cell(c.cell), c.csv) << c.cell.text;
}

// A port's speed is one text in the asset report and in a document's
// switch-port table: what the configuration sets, else the rate the
// workspace keeps for the port's interface, in Mbit/s; the report adds "M".
TEST(AssetReportRowsTest, APortsSpeedIsTheSameInTheReportAndTheSwitchPortTable) {
    // A speed line wins over the rate, so "speed 100" beats 1000000 Kbit/s. Without one the rate
    // is divided by 1000: 1544 gives 1.544. The "M" follows numbers alone, so "auto" stays as it
    // is and a rate of 0 gives an empty cell.
    const struct {
        const char* speedLine; // under the port's interface block, or none
        int64_t kbps;
        std::string report, table;
    } cases[] = {
        {" speed 100", 1000000, "100M", "100"}, {" speed auto", 1000000, "auto", "auto"},
        {nullptr, 1000000, "1000M", "1000"},    {nullptr, 10000000, "10000M", "10000"},
        {nullptr, 1544, "1.544M", "1.544"},     {nullptr, 0, "", ""},
    };
    for (const auto& c : cases) {
        // A new topology for each case keeps the rate of one case from reaching the next.
        GlobalDevstock topo;
        topo.AddDevice(Device("ACC1", DeviceType::lan_switch));
        TopoInterface iface = Iface("ACC1", "GigabitEthernet1/0/1", "");
        iface.bandwidthKbps = c.kbps;
        topo.AddInterface(iface);
        const SwitchPort port = Port("ACC1", "GigabitEthernet1/0/1", "access", 10);
        topo.AddSwitchPort(port);
        // The configuration uses the short name Gi1/0/1 and the topology the long one, so the
        // speed line is found only if both forms match. A null speedLine leaves an empty line in
        // the block.
        const std::string config =
            std::string("hostname ACC1\ninterface Gi1/0/1\n") + (c.speedLine ? c.speedLine : "") + "\n";
        const DeviceConfigFacts parsed = DeviceConfigFacts::Parse(config);
        AssetDeviceFacts facts;
        // Just a pointer is stored, so parsed has to stay alive until the row is built.
        facts.config = &parsed;
        const std::string what = std::string(c.speedLine ? c.speedLine : "no speed line") + ", " +
                                 std::to_string(c.kbps) + " Kbit/s";
        // Cell 2 is the speed. The report works from parsed facts and the table from the raw
        // configuration text, so the two calls take different routes to the same speed.
        EXPECT_EQ(AssetReportRows::SwitchPortRow(topo.GetDevice("ACC1"), port, iface, facts)[2].text,
                  c.report)
            << what;
        EXPECT_EQ(SwitchPortColumnText(topo, port, docpanel::kColPortSpeed, config), c.table) << what;
    }
}

TEST(AssetReportFactsTest, ReadsInterfaceAndDeviceFactsButNoSecret) {
    const DeviceConfigFacts facts = DeviceConfigFacts::Parse(kConfig);
    const chartroom::ConfigInterface* gi1 = facts.Interface("Gi0/1");
    // An ASSERT ends the test here, before the null pointer would be used below.
    ASSERT_NE(gi1, nullptr) << "found by its short name";
    EXPECT_EQ(gi1->inAcl, "EDGE-IN");
    EXPECT_EQ(gi1->outAcl, "110");
    EXPECT_EQ(gi1->pimMode, "sparse-mode");
    EXPECT_EQ(gi1->vrf, "BLUE");
    EXPECT_EQ(facts.InterfaceProtocols("GigabitEthernet0/1"), "ospf 1") << "covered by the wildcard";
    EXPECT_EQ(facts.InterfaceProtocols("GigabitEthernet0/2"), "eigrp 10") << "classful network";
    EXPECT_EQ(facts.Interface("GigabitEthernet0/2")->speed, "100");
    EXPECT_EQ(facts.InterfaceProtocols("Vlan20"), "ospf 7") << "the interface's own ospf line";
    // The device list follows the router blocks in order. Process 7 is absent because it appears
    // on an interface alone.
    EXPECT_EQ(facts.protocols, (std::vector<std::string>{"ospf 1", "eigrp 10", "bgp 65000"}));
    EXPECT_EQ(facts.location, "Rack 4, Hall B");
    EXPECT_EQ(facts.contact, "noc@example.net");
    EXPECT_EQ(facts.Interface("Gi0/9"), nullptr);
}

// One row per network device, per interface and per switch port; the
// cells as the headers say; nothing of the configuration's secrets.
TEST(AssetReportWriterTest, WritesARowPerDeviceInterfaceAndSwitchPort) {
    Report report;
    AssetReportWriter writer;
    AssetReportContext context = report.Context(writer);
    // Building and committing are two steps: a successful build has to come first, and the commit
    // gives the files the names checked below.
    ASSERT_TRUE(writer.BuildFiles(context));
    ASSERT_TRUE(writer.CommitFiles());
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(report.out.Files(),
              (std::vector<std::string>{"Device Information.csv", "Device Interface Information.csv",
                                        "Switch Port Information.csv"}));

    const auto devices = report.Rows(kAssetDeviceFile);
    ASSERT_EQ(devices.size(), 3u) << "the header and the router and the switch, not the end system";
    EXPECT_EQ(devices[0], AssetReportRows::DeviceHeader());
    // The location and the protocol list contain commas, so these cells come back whole only if
    // the writer quoted them.
    EXPECT_EQ(devices[1], (std::vector<std::string>{"Router", "CORE1", "10.0.1.1", "Cisco", "C9300", "", "",
                                                    "Rack 4, Hall B", "noc@example.net", "2",
                                                    "ospf 1, eigrp 10, bgp 65000"}));
    EXPECT_EQ(devices[2][1], "ACC1");

    const auto interfaces = report.Rows(kAssetInterfaceFile);
    // Three interfaces of CORE1 and one of ACC1. The second switch port has no interface record
    // and so adds no row here.
    ASSERT_EQ(interfaces.size(), 5u) << "the header and four interfaces";
    EXPECT_EQ(interfaces[0], AssetReportRows::InterfaceHeader());
    // The inbound and outbound access lists share one cell, separated by a space: EDGE-IN and 110.
    EXPECT_EQ(interfaces[1], (std::vector<std::string>{"CORE1", "GigabitEthernet0/1", "10.0.1.1/24",
                                                       "0011.2233.4455", "up", "1000000", "sparse-mode",
                                                       "ospf 1", "EDGE-IN 110", "BLUE", "Uplink  to ISP"}));
    // Cells removes the quotes but not the apostrophe, which is part of the stored text.
    EXPECT_EQ(interfaces[2][10], "'=cmd|' /C calc'!A0") << "a formula is text";
    EXPECT_EQ(interfaces[3][2], "Duplicate Address or No IP Address");
    EXPECT_EQ(interfaces[3][4], "shutdown");
    EXPECT_EQ(interfaces[4][10], "desk, \"A\"");

    const auto ports = report.Rows(kAssetSwitchPortFile);
    ASSERT_EQ(ports.size(), 3u) << "each port of the switch once";
    // The header and two ports. The description in the first port's row comes from the interface
    // of the same name.
    EXPECT_EQ(ports[1], (std::vector<std::string>{"ACC1", "GigabitEthernet1/0/1", "1000M", "Full", "access",
                                                  "10", "", "desk, \"A\""}));
    EXPECT_EQ(ports[2][2], "") << "a port without an interface record has no speed";
    // A trunk port built without a VLAN list is shown with the full range.
    EXPECT_EQ(ports[2][5], "1-4094");

    // The raw text is searched, header included, so a secret would be found in whichever column it
    // landed.
    for (const char* name : {kAssetDeviceFile, kAssetInterfaceFile, kAssetSwitchPortFile}) {
        const std::string text = Read(AssetReportWriter::ReportPath(report.out.path.string(), name));
        EXPECT_EQ(text.find("s3cr3tcomm"), std::string::npos) << name;
        EXPECT_EQ(text.find("topsecret"), std::string::npos) << name;
    }
}

// A file continues in the next numbered file once it holds the rows a file
// takes, each file with its header; the count starts again with each file.
TEST(AssetReportWriterTest, LongFilesContinueInNumberedFilesOfAtMostTheLimit) {
    Report report;
    // Seven more interfaces make 11 with the four of SmallTopology. At three rows a file that
    // gives 3, 3, 3 and 2, hence four files and no fifth.
    for (int i = 0; i < 7; ++i)
        report.topo->AddInterface(Iface("ACC1", "Vlan" + std::to_string(100 + i), ""));
    AssetReportWriter writer(3);
    AssetReportContext context = report.Context(writer);
    ASSERT_TRUE(writer.BuildFiles(context));
    ASSERT_TRUE(writer.CommitFiles());
    std::vector<std::string> names;
    size_t rows = 0;
    for (int number = 1; number <= 4; ++number) {
        const auto file = report.Rows(kAssetInterfaceFile, number);
        // Each file must hold a header and at least one row, so a continuation is not opened for
        // nothing. The ASSERT also guards the access to file[0].
        ASSERT_GE(file.size(), 2u) << number;
        EXPECT_EQ(file[0], AssetReportRows::InterfaceHeader()) << number;
        // The header does not count towards the limit, so a full file has four lines.
        EXPECT_LE(file.size() - 1, 3u) << number;
        rows += file.size() - 1;
        for (size_t i = 1; i < file.size(); ++i)
            names.push_back(file[i][1]);
    }
    EXPECT_EQ(rows, 11u) << "every interface once";
    // First and last names show that the order carries over from file to file: CORE1 before ACC1,
    // and Vlan106, the last one added, at the end.
    EXPECT_EQ(names.front(), "GigabitEthernet0/1");
    EXPECT_EQ(names.back(), "Vlan106");
    EXPECT_FALSE(fs::exists(AssetReportWriter::ReportPath(report.out.path.string(), kAssetInterfaceFile, 5)));
    // Two device rows stay below the limit of three; with the header that is three lines.
    EXPECT_EQ(report.Rows(kAssetDeviceFile).size(), 3u) << "the short file stays one";
}

// A stopped run, a run that could not write a file and a run discarded
// after it finished leave no report file, whole or partial, behind.
TEST(AssetReportWriterTest, StoppedFailedOrDiscardedRunsLeaveNothing) {
    {
        Report report;
        // The flag is set before the run starts, so the build returns false without a file to show
        // for it, and Failed() keeps this apart from an error.
        report.stop = true;
        AssetReportWriter writer;
        AssetReportContext context = report.Context(writer);
        EXPECT_FALSE(writer.BuildFiles(context));
        EXPECT_FALSE(writer.Failed()) << "a stop is no failure";
        EXPECT_TRUE(report.out.Files().empty());
    }
    {
        Report report;
        // The interface file's staging name is taken by a folder.
        fs::create_directory(report.out.path / "Device Interface Information.csv.part");
        AssetReportWriter writer;
        AssetReportContext context = report.Context(writer);
        EXPECT_FALSE(writer.BuildFiles(context));
        EXPECT_TRUE(writer.Failed());
        ASSERT_EQ(writer.FailedFiles().size(), 1u);
        // The failure is reported under the final report path, not under the staging name that
        // could not be opened.
        EXPECT_EQ(writer.FailedFiles()[0],
                  AssetReportWriter::ReportPath(report.out.path.string(), kAssetInterfaceFile));
        // The blocking folder was not made by the run and stays; nothing of the other report files
        // is left beside it.
        EXPECT_EQ(report.out.Files(), (std::vector<std::string>{"Device Interface Information.csv.part"}));
    }
    {
        Report report;
        // An earlier report under the final name. It must survive a build that is never committed,
        // so building may not write to that name.
        std::ofstream(report.out.path / "Device Information.csv") << "kept";
        AssetReportWriter writer;
        AssetReportContext context = report.Context(writer);
        EXPECT_TRUE(writer.BuildFiles(context));
        // Discarding takes the place of CommitFiles here. The files built so far disappear, and
        // both the listing and the old content show that the earlier report was not touched.
        writer.DiscardFiles();
        EXPECT_EQ(report.out.Files(), (std::vector<std::string>{"Device Information.csv"}));
        EXPECT_EQ(Read(report.out.path / "Device Information.csv"), "kept") << "the earlier report is kept";
    }
}
