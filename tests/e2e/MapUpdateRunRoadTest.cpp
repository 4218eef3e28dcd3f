// The map update run in the running program: the main frame's update-now
// message runs the saved list with the "Log of Map Update" window, every map
// gets its status, the packages are written back with what the workspace
// has gained, bad maps fail alone, and the main window comes back.
#include "MapRoad.h"

#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateTask.h"
#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapLog.h"
#include "testsupport/UnwritableFile.h"

#include "shell/ShellIds.h"
#include "topostore/Topostore.h"

#include <QAbstractButton>

#include <map>

using namespace maproad;

namespace {

constexpr UINT kRunMapUpdate = 1185;

bool HasLink(const fs::path& package, const std::string& a, const std::string& b) {
    chartroom::MapPages pages;
    if (!pages.OpenPackage(package))
        return false;
    for (CNetMap* page : pages.GetNetMaps())
        for (const auto& c : page->GetComponentList())
            if (auto* link = dynamic_cast<canvas::CCompLink*>(c.get()); link && !link->IsDeleted()) {
                const std::string d0 = link->GetDevName(0), d1 = link->GetDevName(1);
                if ((d0 == a && d1 == b) || (d0 == b && d1 == a))
                    return true;
            }
    return false;
}

bool HasDevice(const fs::path& package, const std::string& name) {
    chartroom::MapPages pages;
    if (!pages.OpenPackage(package))
        return false;
    for (CNetMap* page : pages.GetNetMaps())
        if (page->GetMapCompFinder().FindDevice(name) != nullptr)
            return true;
    return false;
}

class MapUpdateRunRoadTest : public MapRoadTest {
protected:
    fs::path CopyMap(const std::string& sample, const std::string& as) {
        const fs::path to = fs::path(HomeFolder()) / "update" / (as + ".map");
        fs::create_directories(to.parent_path());
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / (sample + ".map"), to,
                      fs::copy_options::overwrite_existing);
        return to;
    }
    // The list the engineer saved for updating by hand.
    static void SaveList(const std::vector<fs::path>& maps) {
        mapupdate::CUpdateMapData data;
        for (const fs::path& map : maps)
            ASSERT_TRUE(data.AddMap({map.string(), map.stem().string(), false}));
        ASSERT_TRUE(data.Save());
    }
    static std::map<std::string, std::string> StoredLog() {
        mapupdate::CUpdateMapLog log;
        log.Load();
        std::vector<mapupdate::UpdateMapLogEntry> entries;
        log.GetEntries(entries);
        std::map<std::string, std::string> byPath;
        for (const auto& e : entries)
            byPath[e.path] = e.status;
        return byPath;
    }
    // The engineer presses Finish on the log window, which closes it.
    static void FinishLogWindows() {
        for (mapupdate::CDlgUpdateMapLog* window : mapupdate::CDlgUpdateMapLog::OpenRunWindows()) {
            auto* finish = qobject_cast<QAbstractButton*>(
                window->GetDlgItem(mapupdate::logwnd::kStopButton)->GetWidget());
            ASSERT_NE(finish, nullptr);
            EXPECT_EQ(finish->text().toStdString(), mapupdate::logwnd::kFinish);
            finish->click();
        }
        testsupport::PumpEvents(10);
        EXPECT_TRUE(mapupdate::CDlgUpdateMapLog::OpenRunWindows().empty());
    }
};

TEST_F(MapUpdateRunRoadTest, UpdateNowWritesTheWorkspacesLinksIntoEveryMapAndBadMapsFailAlone) {
    std::vector<std::string> notices;
    answers->RecordMessageBoxes(notices);
    const fs::path network = CopyMap("Sample Network", "Network");
    const fs::path campus = CopyMap("HQ Campus", "Campus");
    const fs::path locked = CopyMap("Branch Access", "Locked");
    const fs::path missing = fs::path(HomeFolder()) / "update" / "Gone.map";
    const fs::path corrupt = fs::path(HomeFolder()) / "update" / "Corrupt.map";
    std::ofstream(corrupt) << "not a map package";
    // A test folder left behind in the maps' folder is no reason to refuse them.
    fs::create_directories(network.parent_path() / mapupdate::kWriteTestFolder);
    const std::string lockedBytes = ReadBytes(locked);
    testsupport::UnwritableFile unwritable(locked.string());
    ASSERT_TRUE(unwritable.held());
    SaveList({network, locked, missing, corrupt, campus});

    // The workspace gains a link between two devices both maps show unlinked.
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    ASSERT_FALSE(HasLink(network, "HQ-SRV1", "HQ-WEB1"));
    ASSERT_FALSE(HasLink(campus, "HQ-SRV1", "HQ-WEB1"));
    LinkEntry link;
    link.device1 = "HQ-SRV1", link.interface1 = "Gi0/0/9";
    link.device2 = "HQ-WEB1", link.interface2 = "Gi0/0/9";
    topo->AddLink(link);
    // And loses a device both maps show: the maps keep it drawn (the run
    // marks, it does not take away what the engineer drew).
    ASSERT_TRUE(HasDevice(network, "HQ-PC1"));
    ASSERT_TRUE(HasDevice(campus, "HQ-PC1"));
    ASSERT_TRUE(topo->DeleteDevice("HQ-PC1"));

    // A second request, waiting in the queue, arrives while the run works.
    frame->PostMessage(kRunMapUpdate, 0, 1);
    EXPECT_EQ(frame->SendMessage(kRunMapUpdate, 0, 1), 1);
    testsupport::PumpEvents(20);

    const auto windows = mapupdate::CDlgUpdateMapLog::OpenRunWindows();
    ASSERT_EQ(windows.size(), 1u) << "the second request did not start a run of its own";
    const auto& rows = windows.front()->State().Rows();
    ASSERT_EQ(rows.size(), 5u);
    const std::string updated = mapupdate::text::kFinishedUpdated;
    EXPECT_EQ(rows[0].status, updated);
    EXPECT_EQ(rows[1].status, mapupdate::text::kPermissionDenied);
    EXPECT_EQ(rows[2].status, mapupdate::text::kNoSuchFile);
    EXPECT_EQ(rows[3].status, "Failed to open the map file " + corrupt.string() + ".");
    EXPECT_EQ(rows[4].status, updated);
    EXPECT_TRUE(windows.front()->State().IsFinished());
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), mapupdate::text::kRunUnderWay);

    EXPECT_TRUE(HasLink(network, "HQ-SRV1", "HQ-WEB1"));
    EXPECT_TRUE(HasLink(campus, "HQ-SRV1", "HQ-WEB1"));
    EXPECT_TRUE(HasDevice(network, "HQ-PC1"));
    EXPECT_TRUE(HasDevice(campus, "HQ-PC1"));
    EXPECT_EQ(ReadBytes(locked), lockedBytes);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_FALSE(mapupdate::MapUpdateTask::IsRunning());
    EXPECT_TRUE(notices.empty()) << notices.front();

    // Finish writes the status log.
    FinishLogWindows();
    const auto stored = StoredLog();
    EXPECT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored.count(network.string()) ? stored.at(network.string()) : "", updated);
    EXPECT_EQ(stored.count(locked.string()) ? stored.at(locked.string()) : "",
              mapupdate::text::kPermissionDenied);
}

TEST_F(MapUpdateRunRoadTest, AskedExportTellsEachMapItIsNotInThisVersionAndWithoutTheWindowNothingShows) {
    std::vector<std::string> notices;
    answers->RecordMessageBoxes(notices);
    const fs::path network = CopyMap("Sample Network", "Network");
    fs::create_directories(fs::path(HomeFolder()) / "exports");
    {
        mapupdate::CUpdateMapData data;
        ASSERT_TRUE(data.AddMap({network.string(), "Network", false}));
        data.SetExportToVisio(true);
        data.SetExportFolder(HomeFolder() + "/exports/");
        ASSERT_TRUE(data.Save());
    }
    frame->SendMessage(kRunMapUpdate, 0, 1);
    testsupport::PumpEvents(10);
    auto windows = mapupdate::CDlgUpdateMapLog::OpenRunWindows();
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(windows.front()->State().Rows().size(), 1u);
    EXPECT_EQ(windows.front()->State().Rows()[0].status, mapupdate::text::kVisioExportNotYet);
    FinishLogWindows();

    // lParam 0: the same list without the window; the package is still saved.
    fs::last_write_time(network, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = fs::last_write_time(network);
    frame->SendMessage(kRunMapUpdate, 0, 0);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(mapupdate::CDlgUpdateMapLog::OpenRunWindows().empty());
    EXPECT_GT(fs::last_write_time(network), stamp);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_TRUE(notices.empty()) << notices.front();
}

} // namespace

namespace {

// The engineer quits with the log window of a finished run still open: the
// window goes with the program and its statuses are written.
TEST_F(MapUpdateRunRoadTest, ALogWindowLeftOpenGoesWithTheProgramAndKeepsItsLog) {
    const fs::path network = CopyMap("Sample Network", "Network");
    SaveList({network});
    const std::string logPath = mapupdate::CUpdateMapLog().GetPath();
    ASSERT_FALSE(logPath.empty());
    frame->SendMessage(kRunMapUpdate, 0, 1);
    testsupport::PumpEvents(10);
    ASSERT_EQ(mapupdate::CDlgUpdateMapLog::OpenRunWindows().size(), 1u);
    ASSERT_FALSE(fs::exists(logPath));

    Quit(IDNO);
    EXPECT_TRUE(mapupdate::CDlgUpdateMapLog::OpenRunWindows().empty());
    mapupdate::CUpdateMapLog log(logPath);
    log.Load();
    std::vector<mapupdate::UpdateMapLogEntry> entries;
    ASSERT_EQ(log.GetEntries(entries), 1u);
    EXPECT_EQ(entries[0].path, network.string());
    EXPECT_EQ(entries[0].status, mapupdate::text::kFinishedUpdated);
}

} // namespace
