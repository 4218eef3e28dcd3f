// The documentation road of device tables and configuration data: the
// program started on a copy of the sample, "Sample Network" loaded by the
// documentation actions as the generator loads it, and what a document
// would carry of the workspace checked against the workspace itself: the
// property and interface tables hold the map's devices and their
// interfaces, the configuration archive holds one file per device with
// base names that meet kept apart, the configuration texts keep their
// lines, and no SNMP community or enable secret reaches any of it.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "canvas/MapPackage.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "dataport/KOMPlus.h"
#include "docpanel/BlockParams.h"
#include "netdoc/CNetworkDocAction.h"
#include "netdoc/NetDocTexts.h"
#include "topostore/WorkspaceDb.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace maproad;

namespace {

constexpr const char* kCommunity = "S3cretC0mmunity";
constexpr const char* kEnableSecret = "$1$Hidd3n$EnablePw";

// Entry name -> content of a zip archive, read by extracting it.
std::map<std::string, std::string> ReadZip(const std::string& archive) {
    std::map<std::string, std::string> entries;
    const fs::path dir = archive + ".read";
    if (!canvas::MapPackage::Extract(archive, dir))
        return entries;
    for (const auto& e : fs::directory_iterator(dir))
        entries[e.path().filename().string()] = ReadBytes(e.path());
    fs::remove_all(dir);
    return entries;
}

bool HoldsSecret(const std::string& text) {
    return text.find(kCommunity) != std::string::npos || text.find(kEnableSecret) != std::string::npos;
}

bool TableHoldsSecret(const docpanel::Table& rows) {
    for (const auto& row : rows)
        for (const auto& cell : row)
            if (HoldsSecret(cell))
                return true;
    return false;
}

class DocDeviceTablesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        baseline = CBaseline::Instance();
        ASSERT_NE(baseline, nullptr);
        topo = baseline->GetGNI();
        ASSERT_NE(topo, nullptr);
        params.GetParamRoot()->AddItem(std::make_unique<BlockParam_StrList>(
            docpanel::kParamMapFiles, std::vector<std::string>{package.string()}));
    }
    void TearDown() override {
        action.Reset();
        MapRoadTest::TearDown();
    }
    void Load() {
        ASSERT_TRUE(action.LoadMaps(&params)) << QVLastError::Instance()->GetLastErrorText();
        devices = action.GetMapDeviceNames(0);
        ASSERT_FALSE(devices.empty());
    }
    // The configuration file of a device in the copy of the sample.
    fs::path ConfigOf(const std::string& device) {
        return baseline->GetFileSystem()->GetConfigFileFolder() / topo->GetDevice(device).getConfigFileName();
    }
    // A community and an enable secret in a device's configuration and its
    // workspace settings.
    void PlantSecrets(const std::string& device) {
        std::ofstream(ConfigOf(device), std::ios::app)
            << "snmp-server community " << kCommunity << " RO\nenable secret 5 " << kEnableSecret << "\n";
        DeviceSetting setting;
        setting.hostName = device;
        setting.manageIp = topo->GetDevice(device).getManageIP();
        setting.snmpCommunity = kCommunity;
        ASSERT_TRUE(KOMPlus::Instance()->SetDeviceSetting(setting));
    }

    CBaseline* baseline = nullptr;
    GlobalDevstock* topo = nullptr;
    UseBlockParam params;
    CNetworkDocAction action;
    std::vector<std::string> devices;
};

} // namespace

TEST_F(DocDeviceTablesRoadTest, PropertyAndInterfaceTablesHoldTheMapsDevicesAndTheirInterfaces) {
    Load();
    std::set<std::string> inTopology;
    size_t interfaces = 0;
    for (const std::string& d : devices)
        if (const TopoDevice device = topo->FindDevice(d, true); device.isValid()) {
            inTopology.insert(device.getName());
            interfaces += device.interfaces.size();
        }
    ASSERT_GT(inTopology.size(), 10u);

    // 406 and 407 give two cells each.
    docpanel::Table props;
    action.GetMapPropertyTable(0, {404, 406, 407, 408, 411, 413, 412, 999}, props);
    ASSERT_EQ(props.size(), inTopology.size());
    std::map<std::string, docpanel::Row> byHost;
    for (const auto& row : props) {
        ASSERT_EQ(row.size(), 10u);
        byHost[row[0]] = row;
    }
    EXPECT_EQ(std::set<std::string>(devices.begin(), devices.end()).size(), byHost.size());
    const TopoDevice core = topo->FindDevice("BR-CORE1", true);
    ASSERT_TRUE(byHost.count("BR-CORE1"));
    const docpanel::Row& coreRow = byHost["BR-CORE1"];
    EXPECT_EQ(coreRow[1], core.getManageIP().textForm());
    EXPECT_EQ(coreRow[3], core.vendor);
    EXPECT_EQ(coreRow[4], core.model);
    EXPECT_FALSE(coreRow[5].empty());                              // its type's name
    EXPECT_EQ(coreRow[6], std::to_string(core.interfaces.size())); // a routing switch counts interfaces
    EXPECT_EQ(coreRow[7], "OSPF");                                 // "router ospf 1"
    EXPECT_EQ(coreRow[8], "");
    EXPECT_EQ(coreRow[9], "");

    docpanel::Table ifs;
    action.GetMapInterfaceTable(0, {508, 509, 510, 511, 513, 512, 516}, 0, "", ifs);
    EXPECT_EQ(ifs.size(), interfaces);
    const auto link = std::find_if(ifs.begin(), ifs.end(), [](const docpanel::Row& r) {
        return r[0] == "BR-CORE1" && r[1] == "TenGigabitEthernet1/0/1";
    });
    ASSERT_NE(link, ifs.end());
    EXPECT_EQ((*link)[2], "10.2.254.1 255.255.255.252");
    EXPECT_EQ((*link)[3], "Link to BR-CORE2 TenGigabitEthernet1/0/1");
    EXPECT_EQ((*link)[4], "BR-CORE2(TenGigabitEthernet1/0/1);"); // one neighbour: no line feed after it
    EXPECT_EQ((*link)[5], "OSPF");

    // The device-group form: the group's members, in the group's order.
    docpanel::Table group;
    action.GetDeviceGroupPropertyTable("WAN Edge Routers", {404}, group);
    EXPECT_FALSE(group.empty());
    for (const auto& row : group)
        EXPECT_TRUE(topo->GetDevice(row[0]).isRouter()) << row[0];
    action.GetDeviceGroupPropertyTable("No Such Group", {404}, group);
    EXPECT_TRUE(group.empty());

    // A map index outside the opened maps.
    QVLastError::Instance()->Clear();
    docpanel::Table outside{{"stale"}};
    action.GetMapInterfaceTable(1, {508}, 0, "", outside);
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), netdoc::kIndexError);

    // The table as the generator has it written: a header and one line a row.
    std::string csv;
    ASSERT_TRUE(action.WriteCsvTable(
        {"Device", "Interface", "Address", "Description", "Neighbours", "Protocols", "Multicast"},
        ifs.empty() ? props : ifs, csv));
    const std::string written = ReadBytes(csv);
    EXPECT_EQ(written.rfind("Device,Interface,Address", 0), 0u);
    EXPECT_NE(written.find("BR-CORE1,TenGigabitEthernet1/0/1,10.2.254.1 255.255.255.252"), std::string::npos)
        << written.substr(0, 2000);
}

TEST_F(DocDeviceTablesRoadTest, TheConfigurationArchiveHoldsOneFilePerDeviceWithBaseNamesKeptApart) {
    // BR-ACC2's configuration stored under another extension of BR-ACC1's base name.
    const fs::path folder = baseline->GetFileSystem()->GetConfigFileFolder();
    fs::copy_file(folder / "BR-ACC2.config", folder / "BR-ACC1.cfg");
    {
        SqlStatement update(baseline->GetDB()->handle(), "UPDATE devices SET config_file = ? WHERE name = ?");
        ASSERT_TRUE(update.bind(1, std::string("BR-ACC1.cfg")).bind(2, std::string("BR-ACC2")).exec());
    }
    ASSERT_TRUE(baseline->ReloadTopology());
    topo = baseline->GetGNI();
    ASSERT_EQ(topo->GetDevice("BR-ACC2").getConfigFileName(), "BR-ACC1.cfg");
    Load();
    const fs::path cwd = fs::current_path();

    std::vector<std::string> selected;
    action.GetSelectedDeviceNames(selected);
    size_t withConfig = 0;
    for (const std::string& d : selected)
        withConfig += fs::exists(ConfigOf(d)) && topo->GetDevice(d).isValid() ? 1 : 0;
    ASSERT_GT(withConfig, 10u);

    std::string archive;
    ASSERT_TRUE(action.ZipConfigFiles(archive, true)) << QVLastError::Instance()->GetLastErrorText();
    const auto entries = ReadZip(archive);
    EXPECT_EQ(entries.size(), withConfig);
    ASSERT_TRUE(entries.count("BR-ACC1.txt") && entries.count("BR-ACC1_2.txt"));
    EXPECT_NE(entries.at("BR-ACC1.txt").find("hostname BR-ACC1\n"), std::string::npos);
    EXPECT_NE(entries.at("BR-ACC1_2.txt").find("hostname BR-ACC2\n"), std::string::npos);
    EXPECT_EQ(entries.at("BR-CORE1.txt"), ReadBytes(ConfigOf("BR-CORE1")));
    EXPECT_EQ(fs::current_path(), cwd);
    // Nothing staged is left beside the archive.
    for (const auto& entry : fs::directory_iterator(fs::path(archive).parent_path()))
        EXPECT_EQ(entry.path().filename().string().rfind("NDOstage", 0), std::string::npos) << entry.path();

    // Reset takes the archive.
    action.Reset();
    EXPECT_FALSE(fs::exists(archive));
}

TEST_F(DocDeviceTablesRoadTest, ConfigurationTextsKeepTheirLinesAndNoSecretReachesAnyOutput) {
    PlantSecrets("BR-CORE1");
    Load();

    std::vector<std::string> names, results;
    ASSERT_TRUE(action.FillDesignReaderVariables(names, results, {}, true));
    ASSERT_EQ(names.size(), results.size());
    const auto core = std::find(names.begin(), names.end(), "BR-CORE1");
    ASSERT_NE(core, names.end());
    const std::string& text = results[static_cast<size_t>(core - names.begin())];
    EXPECT_NE(text.find("hostname BR-CORE1\n!\nip domain name corp.example\n"), std::string::npos);
    EXPECT_NE(text.find("snmp-server community ********\nenable secret ********\n"), std::string::npos);

    // Filters need the design reader; a data folder the run does not name cannot be read.
    std::vector<std::string> more;
    EXPECT_FALSE(action.FillDesignReaderVariables(names, more, {"Best practice"}, true));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), netdoc::kDesignReaderMissing);
    std::string archive;
    EXPECT_FALSE(action.ZipConfigFiles(archive, false));
    EXPECT_TRUE(archive.empty());
    CNetworkDocAction unloaded;
    EXPECT_FALSE(unloaded.FillDesignReaderVariables(names, more, {}, true));
    EXPECT_FALSE(unloaded.ZipConfigFiles(archive, true));

    ASSERT_TRUE(action.ZipConfigFiles(archive, true));
    const auto entries = ReadZip(archive);
    ASSERT_TRUE(entries.count("BR-CORE1.txt"));
    EXPECT_NE(entries.at("BR-CORE1.txt").find("snmp-server community ********"), std::string::npos);

    docpanel::Table props, ifs;
    action.GetMapPropertyTable(0, {404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415}, props);
    action.GetMapInterfaceTable(0, {508, 509, 510, 511, 512, 513, 514, 515, 516, 517}, 0, "", ifs);
    EXPECT_FALSE(props.empty());
    EXPECT_FALSE(ifs.empty());
    EXPECT_FALSE(TableHoldsSecret(props));
    EXPECT_FALSE(TableHoldsSecret(ifs));
    for (const auto& r : results)
        EXPECT_FALSE(HoldsSecret(r));
    for (const auto& [name, content] : entries)
        EXPECT_FALSE(HoldsSecret(content)) << name;
    for (int part : {0, 1, 2}) {
        docpanel::PartTable table;
        int filed = part == 0   ? action.FillDevicePartTable0("BR-CORE1", table)
                    : part == 1 ? action.FillDevicePartTable1("BR-CORE1", table)
                                : action.FillDevicePartTable2("BR-CORE1", table);
        EXPECT_GT(filed, 0) << part;
        for (const auto& [key, values] : table)
            for (const auto& v : values)
                EXPECT_FALSE(HoldsSecret(key + v)) << part;
    }
}

TEST_F(DocDeviceTablesRoadTest, SwitchPortFiltersAndDeviceNotesFollowTheWorkspace) {
    Load();
    BlockParamBase item(700, BlockParamBase::Kind::Group);
    // Its two ports, in the topology's order.
    std::vector<std::string> both;
    for (const SwitchPort& p : topo->GetSwitchPorts("BR-ACC1"))
        both.push_back(p.name);
    ASSERT_EQ(std::set<std::string>(both.begin(), both.end()),
              (std::set<std::string>{"GigabitEthernet1/0/1", "GigabitEthernet1/1/1"}));
    struct Case {
        bool all, onMaps, lan;
        const char* prefixes;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {false, false, false, "", {}},
        {true, false, false, "", both},
        {false, false, true, "", {"GigabitEthernet1/0/1"}}, // the access port
        {false, false, false, "gi", both},                  // either case
        {false, false, false, "Te;GI", both},
        {false, false, false, "Te", {}},
        {false, false, false, ";", {}}, // empty pieces take nothing
    };
    for (const Case& c : cases) {
        std::vector<std::string> ports;
        EXPECT_TRUE(action.GetDeviceSwitchPorts("BR-ACC1", ports, &item, c.all, c.onMaps, c.lan, c.prefixes));
        EXPECT_EQ(ports, c.ports) << c.prefixes << " all " << c.all << " lan " << c.lan;
    }
    std::vector<std::string> ports;
    EXPECT_FALSE(action.GetDeviceSwitchPorts("BR-ACC1", ports, nullptr, true, false, false, ""));
    EXPECT_TRUE(ports.empty());

    // The engineer's own note on a device is its note in the document.
    TopoDevice router = topo->GetDevice("HQ-WAN-R1");
    router.description = "Leased line ordered 2026-01";
    std::string error;
    ASSERT_TRUE(baseline->UpdateDevice(router, error)) << error;
    std::vector<docpanel::NoteRow> notes;
    action.GetDeviceGroupDeviceDetails("WAN Edge Routers", notes);
    const auto note = std::find_if(notes.begin(), notes.end(),
                                   [](const docpanel::NoteRow& r) { return r.device == "HQ-WAN-R1"; });
    ASSERT_NE(note, notes.end());
    EXPECT_EQ(note->texts.count("Leased line ordered 2026-01"), 1u);

    // Interface descriptions lose their trailing line breaks only; one of nothing but breaks stays.
    ASSERT_TRUE(
        baseline->UpdateInterfaceDescription("HQ-WAN-R1", "Loopback0", "Router ID\r\nmain\r\n\r\n", error))
        << error;
    ASSERT_TRUE(baseline->UpdateInterfaceDescription("HQ-WAN-R2", "Loopback0", "\r\n\n", error)) << error;
    docpanel::Table ifs;
    action.GetDeviceGroupInterfaceTable("WAN Edge Routers", {508, 509, 511}, 0, "", ifs);
    std::map<std::string, std::string> descriptions;
    for (const auto& row : ifs)
        descriptions[row[0] + " " + row[1]] = row[2];
    EXPECT_EQ(descriptions["HQ-WAN-R1 Loopback0"], "Router ID\r\nmain");
    EXPECT_EQ(descriptions["HQ-WAN-R2 Loopback0"], "\r\n\n");

    action.GetMapDeviceDetails(3, notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), netdoc::kIndexError);
}
