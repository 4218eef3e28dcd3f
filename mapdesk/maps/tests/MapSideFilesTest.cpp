// The side files of a saved map page, written from a copy of the sample
// workspace: configuration copies and property files of the page's devices,
// kept once written, removed with a deleted device, none for a locked page
// or without a workspace, and never outside the page's folder whatever the
// workspace calls a device or an interface.
#include "maps/MapSideFiles.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using canvas::CCompDevice;
using canvas::CNetMap;

namespace {

std::string Read(const fs::path& p) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(p, text)) << p;
    return text;
}

// File names (relative to root) of every regular file below root.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file())
            out.insert(fs::relative(it->path(), root).generic_string());
    }
    return out;
}

// The child elements of a property file's root, by tag.
std::map<std::string, std::string> Fields(const fs::path& file, std::string& root) {
    CMarkup xml;
    EXPECT_TRUE(xml.Load(file)) << file;
    std::map<std::string, std::string> out;
    if (!xml.FindElem())
        return out;
    root = xml.GetTagName();
    xml.IntoElem();
    while (xml.FindElem())
        out[xml.GetTagName()] = xml.GetData();
    return out;
}

class MapSideFilesTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        ASSERT_NE(Topo(), nullptr);
        ASSERT_NE(QVDataFolderManager::Instance()->GetConfigDataFolder(), nullptr);
        // Deep enough that a name climbing out of the page folder would still
        // land inside the tree the test looks at.
        m_root = fs::path(HomeFolder()) / "maps" / "unzip";
        m_page.SetName("Overview");
        m_page.SetFullName(m_root / "DGraphs" / "Overview.dgraph");
    }
    void TearDown() override {
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }

    static GlobalDevstock* Topo() { return GetCurrentGlobalDevstock(false); }

    CCompDevice* AddDevice(const std::string& name, const std::string& nmgrId = {}) {
        auto dev = std::make_unique<CCompDevice>(canvas::kTypeL3Switch);
        dev->SetName(name);
        if (!nmgrId.empty())
            dev->SetDevNmgrID(nmgrId);
        return static_cast<CCompDevice*>(m_page.AddComponent(std::move(dev)));
    }

    canvas::CDGraphFileSystem Files() const { return canvas::CDGraphFileSystem(m_page.GetFullName()); }
    fs::path ConfigOf(const std::string& host) const {
        return Files().GetSub_ConfigFolder(false) / (host + ".config");
    }
    fs::path DeviceXmlOf(const std::string& host) const {
        return Files().GetSub_DevicePropertyFolder(false) / (host + ".xml");
    }
    fs::path InterfaceFolder() const { return Files().GetSub_InterfacePropertyFolder(false); }

    static std::string WorkspaceConfig(const std::string& host) {
        return QVDataFolderManager::Instance()->GetConfigDataFolder()->FindConfigFile(host, true);
    }

    // Interface file names the workspace's interfaces of host should give.
    static std::set<std::string> InterfaceFilesOf(const std::string& host) {
        std::set<std::string> out;
        for (const TopoInterface& i : Topo()->GetInterfaces(host)) {
            std::string name = i.name;
            for (char& c : name)
                if (c == '/')
                    c = '_';
            out.insert(host + "_" + name + ".xml");
        }
        return out;
    }

    fs::path m_root;
    CNetMap m_page;
};

TEST_F(MapSideFilesTest, ConfigCopiesAndPropertiesComeFromTheWorkspace) {
    AddDevice("HQ-CORE1");
    AddDevice("HQ-FW1");
    AddDevice("Core two", "HQ-CORE2"); // drawn under another name than the workspace's
    AddDevice("NOT-IN-WORKSPACE");
    MapSideFiles::WriteForPage(m_page, true);

    for (const char* host : {"HQ-CORE1", "HQ-FW1", "HQ-CORE2"}) {
        ASSERT_FALSE(WorkspaceConfig(host).empty()) << host;
        EXPECT_EQ(Read(ConfigOf(host)), Read(WorkspaceConfig(host))) << host;
        EXPECT_TRUE(fs::exists(DeviceXmlOf(host))) << host;
    }
    EXPECT_FALSE(fs::exists(ConfigOf("NOT-IN-WORKSPACE")));
    EXPECT_FALSE(fs::exists(DeviceXmlOf("NOT-IN-WORKSPACE")));
    EXPECT_FALSE(fs::exists(ConfigOf("Core two")));

    // The device record as the workspace has it.
    const TopoDevice core = Topo()->FindDevice("HQ-CORE1");
    std::string root;
    auto dev = Fields(DeviceXmlOf("HQ-CORE1"), root);
    EXPECT_EQ(root, "DeviceProperty");
    EXPECT_EQ(dev["Name"], "HQ-CORE1");
    EXPECT_EQ(dev["MainType"], std::to_string(core.mainType));
    EXPECT_EQ(dev["SubType"], std::to_string(core.subType));
    EXPECT_EQ(dev["Vendor"], core.vendor);
    EXPECT_EQ(dev["Model"], core.model);
    EXPECT_EQ(dev["ManageIp"], core.manageIp.textForm());
    EXPECT_FALSE(core.vendor.empty() || core.model.empty() || core.manageIp.isNull());

    // One file per interface, every one directly in the interface folder even
    // though the names carry '/'.
    std::set<std::string> expected;
    for (const char* host : {"HQ-CORE1", "HQ-FW1", "HQ-CORE2"})
        expected.merge(InterfaceFilesOf(host));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FilesBelow(InterfaceFolder()), expected);

    auto iface = Fields(InterfaceFolder() / "HQ-CORE1_TenGigabitEthernet1_0_24.xml", root);
    EXPECT_EQ(root, "InterfaceProperty");
    EXPECT_EQ(iface["Device"], "HQ-CORE1");
    EXPECT_EQ(iface["Name"], "TenGigabitEthernet1/0/24");
    EXPECT_EQ(iface["Ip"], "10.1.253.2");
    EXPECT_EQ(iface["Mask"], "255.255.255.248");
    EXPECT_EQ(iface["Description"], Topo()->GetInterface("HQ-CORE1", "Te1/0/24").description);
}

TEST_F(MapSideFilesTest, TheSinglePageFormWritesConfigCopiesOnly) {
    AddDevice("HQ-CORE1");
    MapSideFiles::WriteForPage(m_page, false);
    EXPECT_EQ(Read(ConfigOf("HQ-CORE1")), Read(WorkspaceConfig("HQ-CORE1")));
    EXPECT_FALSE(fs::exists(Files().GetSub_DevicePropertyFolder(false)));
    EXPECT_FALSE(fs::exists(InterfaceFolder()));
}

TEST_F(MapSideFilesTest, ExistingSideFilesAreKeptAndMissingOnesAdded) {
    AddDevice("HQ-CORE1");
    AddDevice("HQ-FW1");
    const fs::path kept = InterfaceFolder() / "HQ-CORE1_TenGigabitEthernet1_0_24.xml";
    ASSERT_TRUE(WriteFileAtomic(ConfigOf("HQ-CORE1"), "hostname as drawn\n"));
    ASSERT_TRUE(WriteFileAtomic(DeviceXmlOf("HQ-CORE1"), "<old/>"));
    ASSERT_TRUE(WriteFileAtomic(kept, "<older/>"));
    MapSideFiles::WriteForPage(m_page, true);

    EXPECT_EQ(Read(ConfigOf("HQ-CORE1")), "hostname as drawn\n");
    EXPECT_EQ(Read(DeviceXmlOf("HQ-CORE1")), "<old/>");
    EXPECT_EQ(Read(kept), "<older/>");
    // The device's other interfaces and the other device are filled in.
    EXPECT_EQ(FilesBelow(InterfaceFolder()).size(),
              InterfaceFilesOf("HQ-CORE1").size() + InterfaceFilesOf("HQ-FW1").size());
    EXPECT_EQ(Read(ConfigOf("HQ-FW1")), Read(WorkspaceConfig("HQ-FW1")));
}

TEST_F(MapSideFilesTest, ADeletedDeviceLosesItsSideFiles) {
    struct Case {
        bool withProperties;
        bool lockedAfterwards;
    } cases[] = {{true, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "properties " << c.withProperties << ", locked " << c.lockedAfterwards);
        CNetMap& page = m_page;
        page.DeleteAllComponent();
        page.Unlock();
        fs::remove_all(Files().GetMapFolder(false));
        CCompDevice* gone = AddDevice("HQ-CORE1");
        AddDevice("HQ-FW1");
        MapSideFiles::WriteForPage(page, true);
        ASSERT_TRUE(fs::exists(ConfigOf("HQ-CORE1")));
        const std::set<std::string> fwFiles = InterfaceFilesOf("HQ-FW1");

        gone->SetDeleted(true);
        if (c.lockedAfterwards)
            page.Lock();
        MapSideFiles::WriteForPage(page, c.withProperties);

        EXPECT_FALSE(fs::exists(ConfigOf("HQ-CORE1")));
        // The single-page form leaves property files alone.
        EXPECT_EQ(fs::exists(DeviceXmlOf("HQ-CORE1")), !c.withProperties);
        std::set<std::string> left = FilesBelow(InterfaceFolder());
        std::set<std::string> expected = fwFiles;
        if (!c.withProperties)
            expected.merge(InterfaceFilesOf("HQ-CORE1"));
        EXPECT_EQ(left, expected);
        EXPECT_TRUE(fs::exists(ConfigOf("HQ-FW1")));
        EXPECT_TRUE(fs::exists(DeviceXmlOf("HQ-FW1")));
    }
}

TEST_F(MapSideFilesTest, ADeviceDeletedButStillOnThePageUnderItsNameKeepsItsFiles) {
    AddDevice("HQ-CORE1");
    MapSideFiles::WriteForPage(m_page, true);
    AddDevice("HQ-CORE1")->SetDeleted(true); // replaced, not removed
    MapSideFiles::WriteForPage(m_page, true);
    EXPECT_TRUE(fs::exists(ConfigOf("HQ-CORE1")));
    EXPECT_TRUE(fs::exists(DeviceXmlOf("HQ-CORE1")));
}

TEST_F(MapSideFilesTest, ALockedPageWritesNoneForItsDevices) {
    AddDevice("HQ-CORE1");
    m_page.Lock();
    MapSideFiles::WriteForPage(m_page, true);
    EXPECT_TRUE(FilesBelow(m_root).empty());
}

TEST_F(MapSideFilesTest, NothingIsWrittenWithoutAWorkspaceOrAPageFile) {
    AddDevice("HQ-CORE1");
    // A page that was never given a file: its folders would be relative to
    // the working folder.
    const fs::path cwd = fs::current_path();
    const fs::path work = fs::path(HomeFolder()) / "cwd";
    fs::create_directories(work);
    fs::current_path(work);
    CNetMap unnamed;
    auto dev = std::make_unique<CCompDevice>(canvas::kTypeL3Switch);
    dev->SetName("HQ-CORE1");
    unnamed.AddComponent(std::move(dev));
    MapSideFiles::WriteForPage(unnamed, true);
    fs::current_path(cwd);
    EXPECT_TRUE(FilesBelow(work).empty());
    EXPECT_TRUE(fs::is_empty(work));

    // A topology without a workspace's data folder.
    ASSERT_TRUE(QVRootImpl::Instance()->CloseCurrentBaseline());
    auto topo = std::make_shared<GlobalDevstock>();
    TopoDevice core;
    core.name = "HQ-CORE1";
    core.mainType = 1001;
    core.subType = 2001;
    ASSERT_TRUE(topo->AddDevice(core));
    SetCurrentGlobalDevstock(topo);
    MapSideFiles::WriteForPage(m_page, true);
    EXPECT_FALSE(fs::exists(m_root));

    // No topology at all.
    SetCurrentGlobalDevstock(nullptr);
    MapSideFiles::WriteForPage(m_page, true);
    MapSideFiles::WriteForPage(m_page, false);
    EXPECT_FALSE(fs::exists(m_root));
}

TEST_F(MapSideFilesTest, WorkspaceNamesCannotLeadOutOfThePageFolders) {
    // Names the workspace may hold for devices and interfaces that are not
    // plain file names.
    const std::vector<std::string> hosts = {"../../evil", "a/b", "..\\..\\back", ".hidden", ".."};
    const std::vector<std::string> ifaces = {"Gi0/1", "../../../x", "..", "a\\b"};
    for (const std::string& host : hosts) {
        TopoDevice dev;
        dev.name = host;
        dev.mainType = 1000;
        dev.subType = 1000;
        ASSERT_TRUE(Topo()->AddDevice(dev)) << host;
        for (const std::string& name : ifaces) {
            TopoInterface i;
            i.deviceName = host;
            i.name = name;
            ASSERT_TRUE(Topo()->AddInterface(i)) << host << " " << name;
        }
        // The workspace's own file for the device, where its data folder looks.
        const std::string own =
            QVDataFolderManager::Instance()->GetConfigDataFolder()->FindConfigFile(host, false);
        ASSERT_TRUE(WriteFileAtomic(own, "hostname " + host + "\n"));
        AddDevice(host);
    }
    // A file where a deleted device's naive path would point, above the page folder.
    const fs::path bait = m_root / "DGraphs" / "victim.config";
    ASSERT_TRUE(WriteFileAtomic(bait, "not the page's"));
    AddDevice("../../victim")->SetDeleted(true);

    MapSideFiles::WriteForPage(m_page, true);

    EXPECT_EQ(Read(bait), "not the page's");
    std::map<fs::path, size_t> perFolder;
    for (const std::string& rel : FilesBelow(m_root)) {
        const fs::path file = m_root / rel;
        if (file == bait)
            continue;
        perFolder[file.parent_path()]++;
    }
    // Every file lies directly in one of the side folders, one per device and
    // per interface, and each config copy is the device's own.
    const std::map<fs::path, size_t> expected = {{Files().GetSub_ConfigFolder(false), hosts.size()},
                                                 {Files().GetSub_DevicePropertyFolder(false), hosts.size()},
                                                 {InterfaceFolder(), hosts.size() * ifaces.size()}};
    EXPECT_EQ(perFolder, expected);
    std::set<std::string> copies;
    for (const auto& entry : fs::directory_iterator(Files().GetSub_ConfigFolder(false)))
        copies.insert(Read(entry.path()));
    for (const std::string& host : hosts)
        EXPECT_EQ(copies.count("hostname " + host + "\n"), 1u) << host;
}

} // namespace
