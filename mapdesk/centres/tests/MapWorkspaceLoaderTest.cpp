// The workspace a map page carries and the copies a map keeps of the open
// workspace's data, on a copy of the sample workspace and a page of the
// sample map package: configuration copies kept unless overwritten, device
// settings there and back without their credentials, opening the workspace
// a page carries (or not, when it is open already or carries none), the
// refusal while discovery runs, and the progress percent of one and two
// phases.
#include "centres/MapWorkspaceLoader.h"

#include "centres/GuiCenterImpl.h"

#include "StubGuiCenterHost.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "canvas/MapPackage.h"
#include "canvas/MapPageXml.h"
#include "corelib/AtomicFile.h"
#include "corelib/QVLastError.h"
#include "dataport/KOMPlus.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "modhub/CModhubBase.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/StringQueueAppender.hh>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the loader writes to its log category while it lives.
class MapCenterLog {
public:
    // The category owns the appender and the appender owns its layout, so neither is deleted here.
    // The bare "%m" pattern stores the message with no time, level or line end, which lets Has()
    // compare whole lines.
    MapCenterLog() : m_appender(new log4cpp::StringQueueAppender("map-workspace-test")) {
        auto* layout = new log4cpp::PatternLayout();
        layout->setConversionPattern("%m");
        m_appender->setLayout(layout);
        auto& cat = log4cpp::Category::getInstance(MapWorkspaceLoader::kLogCategory);
        cat.setPriority(log4cpp::Priority::INFO);
        cat.addAppender(m_appender); // the category owns it
    }
    ~MapCenterLog() {
        // Removing an appender the category owns also deletes it, so m_appender must not be used
        // after this.
        log4cpp::Category::getInstance(MapWorkspaceLoader::kLogCategory).removeAppender(m_appender);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // getQueue() hands out a reference; auto makes a copy of the queue, so popping here leaves
        // the recorded messages in place and Has() can be asked again and again.
        auto q = m_appender->getQueue();
        for (; !q.empty(); q.pop())
            lines.push_back(q.front());
        return lines;
    }
    bool Has(const std::string& line) const {
        const auto l = Lines();
        // The whole message must match, including its full stop; part of a line is not found.
        return std::find(l.begin(), l.end(), line) != l.end();
    }

private:
    log4cpp::StringQueueAppender* m_appender;
};

// Answers that discovery is running whatever the real state. The discovery test puts it in the
// place of the real module through the module factory.
class DiscoveringSlapanel : public SlapanelCenter {
public:
    bool IsDiscovering() override { return true; }
};

// A driver that records what it is told.
class RecordingProgress : public CProgressInfo {
public:
    // Keeps the raw position, -1 for a step of unknown size included, and not a percent, so a test
    // can tell a finished phase from mere steps.
    void SetPos(int64_t pos) override { positions.push_back(pos); }
    std::vector<int64_t> positions;
};

std::string Read(const fs::path& p) {
    std::string text;
    ReadWholeFile(p, text);
    return text;
}

size_t FilesIn(const fs::path& folder) {
    std::error_code ec;
    size_t n = 0;
    // With the error code passed in, a folder that does not exist gives an empty range and a count
    // of 0 instead of an exception. Subfolders and what lies in them are not counted.
    for (const auto& e : fs::directory_iterator(folder, ec))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

// Each test gets the sample workspace opened from a copy in the home folder, and one page of the
// unpacked sample map. Tests may therefore change both without touching the shipped samples.
class MapWorkspaceLoaderTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(m_sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(m_sample))
            << QVLastError::Instance()->GetLastErrorText();
        ASSERT_NE(Topo(), nullptr);
        const fs::path package =
            fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Sample Network.map";
        m_unzip = fs::path(HomeFolder()) / "maps" / "unzip";
        ASSERT_TRUE(canvas::MapPackage::Extract(package, m_unzip));
        const fs::path page = m_unzip / canvas::MapPackage::kPagesFolder / "Overview.dgraph";
        ASSERT_TRUE(canvas::MapPageXml::ReadFile(page, m_page, false));
        // The page's folders are worked out from its full name. Without this line the page would
        // count as unsaved and the loader would refuse to do anything with it.
        m_page.SetFullName(page);
        ASSERT_FALSE(m_page.GetRealDevices(true).empty());
    }
    void TearDown() override {
        // The open workspace and the global devstock are shared by the whole process, so both are
        // let go before the base class cleans up; otherwise the next test would start with them.
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }

    static GlobalDevstock* Topo() { return GetCurrentGlobalDevstock(false); }
    canvas::CDGraphFileSystem Files() const { return canvas::CDGraphFileSystem(m_page.GetFullName()); }
    fs::path MapConfig(const std::string& host) const {
        // Called with false, this names the folder without creating it, so a test can check that a
        // copy is absent without making its folder by asking.
        return Files().GetSub_ConfigFolder(false) / (host + ".config");
    }
    fs::path MapSetting(const std::string& host) const {
        return Files().GetDeviceSettingFolder(false) / (host + ".devInfo");
    }
    static std::string WorkspaceConfig(const std::string& host) {
        return Read(QVDataFolderManager::Instance()->GetConfigDataFolder()->FindConfigFile(host, true));
    }

    // A copy of the sample workspace inside the page's benchmark folder,
    // under its own identifier and name unless sameAsOpen.
    fs::path CarryWorkspace(bool sameAsOpen) {
        // The identifier decides which case a test gets: the open workspace's own makes the page
        // carry what is open already, a fresh one makes it carry another workspace.
        const QVGuid2 id = sameAsOpen ? CBaseline::Instance()->GetGuid() : QVGuid2::GenerateGuid();
        // Called with true because the root folder has to exist: the recursive copy below creates
        // the target folder itself but not its parents.
        const fs::path folder = Files().GetBaselineRootFolder(true) / id.ToString();
        // Copied from the shipped sample and not from m_sample, which is open at this point and
        // may have been changed by the test.
        fs::copy(fs::path(testsupport::SystemFolder()) / "samples" / "workspace", folder,
                 fs::copy_options::recursive);
        std::string error;
        auto db = WorkspaceDb::Open((folder / WorkspaceDb::kFileName).string(), false, error);
        EXPECT_TRUE(db) << error;
        if (db) {
            // The same identifier goes into the folder name and into the database, so the two
            // agree.
            db->SetSetting("guid", id.ToString());
            db->SetSetting("name", "Carried by the map");
        }
        return folder;
    }

    std::string m_sample;
    fs::path m_unzip;
    canvas::CNetMap m_page;
};

TEST_F(MapWorkspaceLoaderTest, ConfigCopiesLandInThePagesConfigFolderAndAreKeptUnlessOverwritten) {
    MapWorkspaceLoader loader(&m_page, nullptr);
    fs::create_directories(MapConfig("HQ-CORE1").parent_path());
    // The map's own copy must be there before the loader runs, with a text the workspace does not
    // have; otherwise "kept" and "copied" could not be told apart.
    ASSERT_TRUE(WriteFileAtomic(MapConfig("HQ-CORE1"), "hostname kept-by-the-map\n"));

    // One call covers three cases: a copy already there is kept, a missing one is made, and an
    // unknown device is passed over without turning the result to false.
    EXPECT_TRUE(loader.SaveDeviceConfigsToMapFile({"HQ-CORE1", "HQ-FW1", "NO-SUCH-DEVICE"}, false, false));
    EXPECT_EQ(Read(MapConfig("HQ-CORE1")), "hostname kept-by-the-map\n");
    EXPECT_EQ(Read(MapConfig("HQ-FW1")), WorkspaceConfig("HQ-FW1"));
    EXPECT_FALSE(fs::exists(MapConfig("NO-SUCH-DEVICE")));

    EXPECT_TRUE(loader.SaveDeviceConfigsToMapFile({"HQ-CORE1"}, true, true));
    EXPECT_EQ(Read(MapConfig("HQ-CORE1")), WorkspaceConfig("HQ-CORE1"));

    // Every device of the workspace that has a configuration gets its copy.
    ASSERT_TRUE(loader.SaveWorkspaceConfigsToMap(false, false));
    size_t withConfig = 0;
    for (const TopoDevice& dev : Topo()->GetDevices())
        withConfig +=
            QVDataFolderManager::Instance()->GetConfigDataFolder()->FindConfigFile(dev.name, true).empty()
                ? 0
                : 1;
    // Guards the comparison below: with no configurations found on either side, 0 == 0 would pass
    // and prove nothing.
    EXPECT_GT(withConfig, 10u);
    // Equality also shows that nothing extra lies in the folder. The copies of HQ-CORE1 and HQ-FW1
    // made above count once, as they are replaced or kept under the same names.
    EXPECT_EQ(FilesIn(Files().GetSub_ConfigFolder(false)), withConfig);
}

TEST_F(MapWorkspaceLoaderTest, WithoutAMapNothingIsDoneAndWithoutAWorkspaceNothingIsCopied) {
    canvas::CNetMap unsaved; // never given a file: it has no folders
    // The cast gives both list entries one type; a plain nullptr beside &unsaved would not
    // compile.
    for (canvas::CNetMap* map : {static_cast<canvas::CNetMap*>(nullptr), &unsaved}) {
        MapWorkspaceLoader loader(map, nullptr);
        EXPECT_FALSE(loader.SaveDeviceConfigsToMapFile({"HQ-CORE1"}, false, true));
        EXPECT_FALSE(loader.SaveDeviceSettingsToMapFile(false));
        EXPECT_FALSE(loader.ImportDeviceSettingsFromMap(false));
        EXPECT_FALSE(loader.CloseCurrentWorkspace(false, false, nullptr));
        loader.OpenMapWorkspace(nullptr, false);
    }
    EXPECT_NE(CBaseline::Instance(), nullptr) << "the open workspace stays open";
    // A folder worked out from an empty file name would be a relative path and end up under the
    // current directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "Config")) << "nothing written relative to the process";

    QVRootImpl::Instance()->CloseCurrentBaseline();
    MapWorkspaceLoader loader(&m_page, nullptr);
    // Without an open workspace the configuration copy still answers true although no file is
    // written, while the settings answer false. A caller cannot take true as proof that copies
    // exist.
    EXPECT_TRUE(loader.SaveDeviceConfigsToMapFile({"HQ-CORE1"}, false, true));
    EXPECT_FALSE(loader.SaveDeviceSettingsToMapFile(false));
    EXPECT_FALSE(fs::exists(MapConfig("HQ-CORE1")));
}

TEST_F(MapWorkspaceLoaderTest, DeviceSettingsGoToTheMapAndBackWithoutTheirCredentials) {
    KOMPlus* kom = KOMPlus::Instance();
    ASSERT_TRUE(kom->IsAttached());
    DeviceSetting core;
    core.hostName = "HQ-CORE1";
    core.deviceType = 1001;
    core.manageIp = IpAddress("10.1.0.1");
    core.vendor = "Cisco";
    core.model = "C9500";
    core.snmpPort = 1161;
    core.telnetInfoId = 3;
    core.snmpCommunity = "s3cret-community";
    ASSERT_TRUE(kom->SetDeviceSetting(core));

    MapWorkspaceLoader loader(&m_page, nullptr);
    ASSERT_TRUE(loader.SaveDeviceSettingsToMapFile(false));
    ASSERT_TRUE(fs::exists(MapSetting("HQ-CORE1")));
    // Searches the raw text of the file, so the community string would be found under whatever
    // element it was written.
    EXPECT_EQ(Read(MapSetting("HQ-CORE1")).find("s3cret-community"), std::string::npos);
    EXPECT_FALSE(fs::exists(MapSetting("HQ-FW1"))) << "a device without settings gets no file";

    // The workspace's setting changes; the map's comes back over it, and the
    // credentials the workspace holds stay.
    DeviceSetting changed = core;
    changed.vendor = "Other";
    changed.model = "X";
    changed.manageIp = IpAddress("10.9.9.9");
    // The number 3 was saved from the workspace and 4 is set now. Getting 4 back after the import
    // shows that this field stays with the workspace, as the community string does, while vendor,
    // model and address return from the map.
    changed.telnetInfoId = 4;
    ASSERT_TRUE(kom->SetDeviceSetting(changed));
    // A file whose transformed name matches a map device but was written for
    // another name is not that device's.
    DeviceSetting other;
    other.hostName = "HQ/CORE2";
    other.vendor = "Wrong";
    ASSERT_TRUE(other.saveFile(MapSetting("HQ_CORE2").string()));
    // A file that is not what it should be changes nothing.
    DeviceSetting fw;
    fw.hostName = "HQ-FW1";
    fw.vendor = "Kept";
    ASSERT_TRUE(kom->SetDeviceSetting(fw));
    // The port is not a number, so the file as a whole is refused. The vendor stands before it and
    // must not be taken over either, which means a file has to be read completely before anything
    // is stored.
    ASSERT_TRUE(WriteFileAtomic(MapSetting("HQ-FW1"), "<DeviceSetting><HostName>HQ-FW1</HostName>"
                                                      "<Vendor>Broken</Vendor><SnmpPort>x</SnmpPort>"
                                                      "</DeviceSetting>"));

    // Still true although two of the files are passed over: a file that cannot be used does not
    // make the import fail.
    ASSERT_TRUE(loader.ImportDeviceSettingsFromMap(true));
    DeviceSetting back;
    ASSERT_TRUE(kom->GetDeviceSetting("HQ-CORE1", back));
    EXPECT_EQ(back.vendor, "Cisco");
    EXPECT_EQ(back.model, "C9500");
    EXPECT_EQ(back.manageIp, IpAddress("10.1.0.1"));
    // Both sides hold 1161, so this shows that the port survives the round trip, not which side
    // supplied it.
    EXPECT_EQ(back.snmpPort, 1161);
    EXPECT_EQ(back.telnetInfoId, 4);
    EXPECT_EQ(back.snmpCommunity, "s3cret-community");
    ASSERT_TRUE(kom->GetDeviceSetting("HQ-FW1", back));
    EXPECT_EQ(back.vendor, "Kept");
    DeviceSetting none;
    // Neither the transformed name nor the name inside the file may have gained a setting.
    EXPECT_FALSE(kom->GetDeviceSetting("HQ_CORE2", none));
    EXPECT_FALSE(kom->GetDeviceSetting("HQ/CORE2", none));
}

TEST_F(MapWorkspaceLoaderTest, APageWithoutAWorkspaceKeepsTheOpenOneAndImportsNothing) {
    MapCenterLog log;
    CBaseline* open = CBaseline::Instance();
    const size_t devices = Topo()->DeviceCount();

    // No driver and false: the loader runs without progress and logs that. With true, as in the
    // next test, it makes its own.
    MapWorkspaceLoader(&m_page, nullptr).OpenMapWorkspace(nullptr, false);

    EXPECT_EQ(CBaseline::Instance(), open);
    EXPECT_EQ(Topo()->DeviceCount(), devices);
    EXPECT_TRUE(log.Has("OtherProgress is null."));
    EXPECT_TRUE(log.Has("Failed to create the workspace."));
    EXPECT_TRUE(log.Has("end Open MapWorkspace."));
    // The begin line is logged once there is a workspace to open, whereas the end line comes in
    // this case too. The two lines are therefore not a pair.
    EXPECT_FALSE(log.Has("begin Open MapWorkspace."));
    EXPECT_FALSE(fs::exists(Files().GetBaselineRootFolder(false))) << "no empty folder left in the package";
}

TEST_F(MapWorkspaceLoaderTest, APageCarryingTheOpenWorkspaceChangesNothing) {
    CarryWorkspace(true);
    MapCenterLog log;
    CBaseline* open = CBaseline::Instance();

    MapWorkspaceLoader(&m_page, nullptr).OpenMapWorkspace(nullptr, true);

    EXPECT_EQ(CBaseline::Instance(), open);
    EXPECT_FALSE(log.Has("begin Open MapWorkspace."));
    EXPECT_FALSE(log.Has("OtherProgress is null.")) << "its own progress was made";
}

TEST_F(MapWorkspaceLoaderTest, APageCarryingAnotherWorkspaceOpensItWithTheSettingsTheMapKeeps) {
    const fs::path carried = CarryWorkspace(false);
    DeviceSetting fw;
    fw.hostName = "HQ-FW1";
    fw.vendor = "From the open workspace";
    // Stored in the workspace that is about to be closed. It can reach the carried one only by way
    // of the map: saved to HQ-FW1.devInfo before the close, imported after the open.
    ASSERT_TRUE(KOMPlus::Instance()->SetDeviceSetting(fw));
    MapCenterLog log;
    RecordingProgress progress;
    // A total of 40 makes the end of the first phase recognisable: the loader must report exactly
    // this position before it moves on to the second phase.
    progress.m_nTotalPhase1 = 40;

    MapWorkspaceLoader loader(&m_page, nullptr);
    loader.OpenMapWorkspace(&progress, true);

    ASSERT_NE(CBaseline::Instance(), nullptr);
    // Canonical paths are compared because the same folder can be spelled differently, for
    // instance through a link.
    EXPECT_EQ(fs::canonical(CBaseline::Instance()->GetFolder()), fs::canonical(carried));
    EXPECT_TRUE(log.Has("begin Open MapWorkspace."));
    EXPECT_TRUE(log.Has("Open MapWorkspace successfull."));
    // The closed workspace left its settings in the map, and the map's
    // settings went into the workspace it carries.
    EXPECT_TRUE(fs::exists(MapSetting("HQ-FW1")));
    DeviceSetting back;
    ASSERT_TRUE(KOMPlus::Instance()->GetDeviceSetting("HQ-FW1", back));
    EXPECT_EQ(back.vendor, "From the open workspace");
    // The caller's driver was finished to its first phase, moved on, and told the steps.
    ASSERT_GE(progress.positions.size(), 3u);
    EXPECT_EQ(progress.positions.front(), 40);
    EXPECT_TRUE(progress.m_bSecondPhase);
    EXPECT_TRUE(std::all_of(progress.positions.begin() + 1, progress.positions.end(),
                            [](int64_t p) { return p == -1; }));
    // The driver belongs to the caller, so the loader must not hold on to it after the call.
    EXPECT_EQ(loader.CallBack().GetProgress(), nullptr);

    // Done once more, the workspace is the open one already.
    CBaseline* now = CBaseline::Instance();
    MapWorkspaceLoader(&m_page, nullptr).OpenMapWorkspace(nullptr, false);
    EXPECT_EQ(CBaseline::Instance(), now);
}

TEST_F(MapWorkspaceLoaderTest, WhileDiscoveryRunsTheOpenWorkspaceStays) {
    // It has to be another workspace: if the page carried the open one, nothing would need closing
    // and discovery would not stand in the way.
    CarryWorkspace(false);
    CModhubBase::SetFactoryFor(SlapanelCenter::kModhubKey, ModhubFactory([] {
                                   // Static, so the pointer handed out stays valid after the
                                   // factory returns.
                                   static DiscoveringSlapanel discovering;
                                   return &discovering;
                               }));
    testsupport::ModalAnswerers answers;
    std::vector<std::string> texts;
    answers.RecordMessageBoxes(texts);
    CBaseline* open = CBaseline::Instance();

    MapWorkspaceLoader loader(&m_page, nullptr);
    loader.OpenMapWorkspace(nullptr, false);
    const bool closed = loader.CloseCurrentWorkspace(false, false, nullptr);
    // An empty factory takes the replacement out again, so that later tests in this process do not
    // find discovery running.
    CModhubBase::SetFactoryFor(SlapanelCenter::kModhubKey, ModhubFactory());

    EXPECT_FALSE(closed);
    EXPECT_EQ(CBaseline::Instance(), open);
    // Two messages, one for each refused call: the opening, which has to close the open workspace
    // first, and the direct close.
    EXPECT_EQ(texts, std::vector<std::string>(2, MapWorkspaceLoader::kDiscovering));
}

// The percent of a position: one phase, the first of two (70 %), the
// second of two (the last 30 %), and totals of 0.
TEST(MapWorkspaceProgress, PositionsBecomePercentsOfTheWhole) {
    struct Case {
        bool twoPhase, second;
        int64_t total1, total2, pos;
        int percent;
    };
    // Worked through: 5 of 10 in the first of two phases is 5 * 70 / 10 = 35, and 25 of 50 in the
    // second is 70 + 25 * 30 / 50 = 85. Position 80 of 50 stops at 100. A total of 0 counts as a
    // finished phase, which gives 100, or 70 in the first of two.
    const Case cases[] = {
        {false, false, 200, 0, 50, 25}, {false, false, 200, 0, 200, 100}, {false, false, 0, 0, 5, 100},
        {true, false, 10, 0, 5, 35},    {true, false, 0, 0, 5, 70},       {true, true, 10, 50, 25, 85},
        {true, true, 10, 50, 80, 100},  {true, true, 10, 50, 0, 70},      {true, true, 10, 0, 5, 100},
    };
    for (const Case& c : cases) {
        CProgressInfoEx p;
        p.m_bTwoPhase = c.twoPhase;
        p.m_bSecondPhase = c.second;
        p.m_nTotalPhase1 = c.total1;
        p.m_nTotalPhase2 = c.total2;
        // Makes the dialog that m_pDlg points to; the check below needs it to compare the shown
        // position with the returned percent.
        p.CreateOwnDialog(nullptr);
        EXPECT_EQ(p.ReportPosition(c.pos), c.percent)
            << c.twoPhase << c.second << " " << c.total1 << "/" << c.total2 << " at " << c.pos;
        EXPECT_EQ(p.m_pDlg->GetPos(), c.percent);
    }
}

TEST(MapWorkspaceProgress, UnknownStepsMoveOnByAtMostSeven) {
    // No dialog is made here, so the percent has to be worked out without one.
    CProgressInfoEx p;
    // Fifty steps of at most 7 reach 350, so the total of 1000 is not met and the upper limit does
    // not disturb the percent. A position of 345, for example, gives 345 * 100 / 1000 = 34.
    p.m_nTotalPhase1 = 1000;
    int64_t last = 0;
    for (int i = 0; i < 50; ++i) {
        const int percent = p.ReportPosition(-1);
        const int64_t now = p.GetRandomPos();
        EXPECT_GE(now - last, 0);
        EXPECT_LE(now - last, 7);
        EXPECT_EQ(percent, now * 100 / 1000);
        last = now;
    }
    MapWorkspace_CallBackProcess callback;
    callback.Step(); // without a driver: nothing to tell
    callback.SetProgress(&p);
    callback.Step();
    // Not "greater", because a step may be 0.
    EXPECT_GE(p.GetRandomPos(), last);
}

// The map's data folder answered to the modules: only one called "Local default".
class DataFolderHost : public centres::testing::StubGuiCenterHost {
public:
    CWnd* GetMainWnd() override { return main; }
    CView* GetActiveView() override { return View(); }
    CView* ResolvePageView(CView* view) override { return view; }
    canvas::CNetMap* GetMapOfView(CView*) override { return &map; }
    // A made-up address that serves as a handle: it is not null, so a view seems to be active, but
    // there is no object behind it and it must not be dereferenced.
    static CView* View() { return reinterpret_cast<CView*>(static_cast<intptr_t>(0x1000)); }
    CWnd* main = nullptr;
    canvas::CNetMap map;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

using MapDataFolderTest = testsupport::GuiTest;

TEST_F(MapDataFolderTest, OnlyALocalDefaultFolderIsAnswered) {
    TestApp app;
    // Created with new and not deleted here, because an MFC frame window deletes itself once its
    // window is destroyed.
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(0));
    app.m_pMainWnd = frame;
    auto host = std::make_shared<DataFolderHost>();
    host->main = frame;
    {
        // The inner block ends the centre before the frame its host hands out is destroyed.
        GuiCenterImpl centre;
        centre.SetHost(host);
        EXPECT_EQ(centre.GetMapDataFolderPath(), "") << "a page without a file";
        host->map.SetFullName("/maps/unzip/DGraphs/Overview.dgraph");
        EXPECT_EQ(centre.GetMapDataFolderPath(), "");
        host->map.SetFullName("/maps/unzip/DGraphs/local DEFAULT.dgraph");
        // The name is compared without regard to letter case, but the answer keeps the path as
        // written and adds ".data/". The test creates no such file, so the name alone decides.
        EXPECT_EQ(centre.GetMapDataFolderPath(), "/maps/unzip/DGraphs/local DEFAULT.dgraph.data/");
    }
    frame->DestroyWindow();
    // The application object outlives the frame, so its pointer is cleared and does not lead to a
    // destroyed window.
    app.m_pMainWnd = nullptr;
}

} // namespace
