// The map update run without its log window: where the progress stands,
// the statuses each map gets, the write test, stops, nested runs and the
// main window, through a progress that records what the run tells it.
#include "mapupdate/MapFileUpdater.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateRules.h"
#include "mapupdate/MapUpdateTask.h"

#include "canvas/CNetMap.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "testsupport/GuiTest.h"
#include "testsupport/UnwritableFile.h"
#include "widgetry/CShowProgressInfo.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace mapupdate;

namespace {

// Keeps what the run reports in the order it came. The onStatus callback lets a test act in the
// middle of a run, for example to stop it, start a second one or throw.
class RecordingProgress : public CShowDetailProgressInfo {
public:
    void SetRange(int n) override { range = n; }
    void SetPos(double p) override {
        pos = p;
        // The list holds whole numbers for easy comparison, while pos keeps the exact value that
        // UpdatePage reads back through GetPos.
        positions.push_back(static_cast<int>(p));
    }
    double GetPos() override { return pos; }
    void SetText(const char* text) override { texts.emplace_back(text); }
    void Reserved(uint32_t) override {}
    bool WaitReady(int) override { return true; }
    void Finish() override { ++finished; }
    bool IsCancelled() override { return cancelled; }
    HWND GetHwnd() override { return nullptr; }
    void ShowStop(bool) override {}
    void SetItemStatus(int row, const char* text) override {
        // The row is created by its first status, so a row missing from the map was never begun.
        statuses[row].emplace_back(text);
        // Called after the text is recorded, so a callback that throws still leaves the status in
        // the list.
        if (onStatus)
            onStatus(row, text);
    }

    int range = 0;
    double pos = 0;
    std::vector<int> positions;
    std::vector<std::string> texts;
    std::map<int, std::vector<std::string>> statuses;
    int finished = 0;
    bool cancelled = false;
    std::function<void(int, const std::string&)> onStatus;
};

// Reads in binary so that two results compare byte for byte; a file that cannot be opened gives an
// empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

class MapUpdateRunTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        app = std::make_unique<TestApp>();
        main = new CFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "main"));
        // The run finds its main window through the app, so this is the window it disables and
        // enables again.
        app->m_pMainWnd = main;
    }
    void TearDown() override {
        main->DestroyWindow();
        // The pointer is cleared before the app goes, so the app does not end while pointing at a
        // destroyed window.
        app->m_pMainWnd = nullptr;
        app.reset();
        GuiTest::TearDown();
    }
    // Gives each test its own copy under the home folder, because an update writes to the map it
    // is given. An earlier copy of the same name is replaced.
    std::string SampleMap(const std::string& name) {
        const fs::path from = fs::path(testsupport::SystemFolder()) / "samples/maps/Sample Network.map";
        const fs::path to = fs::path(HomeFolder()) / "maps" / (name + ".map");
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to.string();
    }
    // Only makes the path and no file. Such a map opens no pages, which keeps a run short when
    // only its progress or control flow matters.
    std::string Missing(const std::string& name) {
        return (fs::path(HomeFolder()) / (name + ".map")).string();
    }
    static MapUpdateTask TaskOf(const std::vector<std::string>& paths) {
        std::vector<MapUpdateItem> items;
        // Share is false for each item, so these runs take no step that needs a shared workspace.
        for (const std::string& path : paths)
            items.push_back({path, false});
        MapUpdateTask task;
        task.SetItems(items);
        return task;
    }

    std::unique_ptr<TestApp> app;
    CFrameWnd* main = nullptr;
};

TEST(MapUpdateRules, PositionsAdvancesTypesAndNames) {
    // 3 * 100 + 20 = 320: a hundred for each map and twenty around them.
    EXPECT_EQ(RunRange(3), 320);
    EXPECT_EQ(PositionAfterMap(0), 110);
    // (2 + 1) * 100 + 10 = 310, which leaves the last 10 of the range for the end of the run.
    EXPECT_EQ(PositionAfterMap(2), 310);
    // With export, 20 / 3 gives 6; without it, 100 / 3 gives 33, both rounded down. Zero pages
    // must give 0 and not divide.
    const struct {
        bool exportToVisio;
        size_t pages;
        int advance;
    } advances[] = {{true, 3, 6}, {false, 3, 33}, {false, 1, 100}, {true, 1, 20}, {false, 0, 0}};
    for (const auto& a : advances)
        EXPECT_EQ(PageAdvance(a.exportToVisio, a.pages), a.advance) << a.exportToVisio << " " << a.pages;

    const std::string share = "/ws/Inner/ShareMap/";
    // The last rows give 0 for three reasons: an unknown folder, a name in the wrong case, and a
    // "Site" folder outside the shared one.
    const struct {
        std::string path;
        int type;
    } types[] = {{share + "Site/Campus.map", 3},       {share + "DeviceList/Core.map", 1},
                 {share + "SysDeviceList/All.map", 1}, {share + "PrivateDeviceList/Mine.map", 1},
                 {share + "LinkGroup/Uplinks.map", 2}, {share + "PrivateLinkGroup/Mine.map", 2},
                 {share + "Other/Plan.map", 0},        {share + "site/lower.map", 0},
                 {"/elsewhere/Site/Campus.map", 0}};
    for (const auto& t : types)
        EXPECT_EQ(MapTypeByLocation(t.path, share), t.type) << t.path;
    // With no shared folder known, the same path must not match on "Site" alone.
    EXPECT_EQ(MapTypeByLocation(share + "Site/Campus.map", ""), 0);

    // A folder given with trailing separators still gives one before the name.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December, matching the "12" in the expected name.
    when.tm_mon = 11;
    when.tm_mday = 20;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    // Minus one lets mktime work out daylight saving, so the local hour comes back as 09 in any
    // time zone.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    for (const std::string folder : {"/exports", "/exports/", "/exports//", "/exports\\"})
        EXPECT_EQ(VisioTargetFile(folder, "/maps/HQ Campus.map", t),
                  "/exports/HQ Campus 2026-12-20 09-05-07.vsd")
            << folder;
}

TEST_F(MapUpdateRunTest, APageKeepsTheTopologyTypeItsFolderGaveIt) {
    // These are the four values MapTypeByLocation can return.
    for (int type : {0, 1, 2, 3}) {
        canvas::CNetMap page;
        page.SetName("Shared");
        page.SetTopologyMapType(type);
        page.SetFullName(fs::path(HomeFolder()) / ("page" + std::to_string(type) + ".dgraph"));
        ASSERT_TRUE(page.Save());
        // Reading into a second map proves that the type came from the file and not from memory.
        canvas::CNetMap read;
        read.SetFullName(page.GetFullName());
        ASSERT_TRUE(read.Load());
        EXPECT_EQ(read.GetTopologyMapType(), type);
    }
}

TEST_F(MapUpdateRunTest, WriteTestIgnoresALeftoverTestFolderAndRefusesAReadOnlyPackage) {
    const fs::path folder = fs::path(HomeFolder()) / "maps";
    // The leftover has the bare test name. The write test adds a random number to that name, so
    // the two do not collide.
    fs::create_directories(folder / kWriteTestFolder);
    EXPECT_TRUE(CanWriteFolder(folder));
    // The one entry left is the leftover made above; a probe that stayed behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "the test folder is removed again";
    // A missing folder is refused, not created.
    EXPECT_FALSE(CanWriteFolder(folder / "missing"));

    const std::string package = SampleMap("Locked");
    // Passing here first shows that the folder is writable, so the refusal below comes from the
    // file's own protection.
    EXPECT_TRUE(CanReplaceFile(package));
    testsupport::UnwritableFile locked(package);
    ASSERT_TRUE(locked.held());
    EXPECT_FALSE(CanReplaceFile(package));
}

TEST_F(MapUpdateRunTest, ThreeMapsSetTheRangeAndThePositionAfterEachMap) {
    // None of the three files exists, so no page moves the bar and only the run's own positions
    // are recorded.
    MapUpdateTask task = TaskOf({Missing("a"), Missing("b"), Missing("c")});
    RecordingProgress progress;
    EXPECT_TRUE(task.RunWith(&progress, nullptr));
    EXPECT_EQ(progress.range, 320);
    // 10 is set before the first map, 110 to 310 follow the maps, and 320 comes from the guard as
    // the run ends.
    EXPECT_EQ(progress.positions, (std::vector<int>{10, 110, 210, 310, 320}));
    // The title is set once at the start and once more by the guard at the end.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{text::kLogOfMapUpdate, text::kLogOfMapUpdate}));
    EXPECT_EQ(progress.finished, 1);
    // Opening a missing map succeeds with no pages, so kUpdating appears before the missing file
    // is reported.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(progress.statuses[row], (std::vector<std::string>{text::kUpdating, text::kNoSuchFile}));
    EXPECT_TRUE(main->IsWindowEnabled());
    EXPECT_FALSE(MapUpdateTask::IsRunning());
}

TEST_F(MapUpdateRunTest, EachMapEndsWithItsOwnStatusAndTheRunGoesOn) {
    // Maps that fail stand between ones that succeed, so the good rows after them show that a
    // failure ends only its own map.
    const std::string good = SampleMap("Good");
    const std::string locked = SampleMap("Locked");
    const std::string corrupt = (fs::path(HomeFolder()) / "maps/Corrupt.map").string();
    // The file exists but cannot be opened as a map, which makes Open fail instead of taking the
    // missing file path.
    std::ofstream(corrupt) << "not a map package";
    // Taken before the run, to show later that a refused map was left byte for byte as it was.
    const std::string lockedBytes = Bytes(locked);
    testsupport::UnwritableFile unwritable(locked);
    ASSERT_TRUE(unwritable.held());
    const std::string after = SampleMap("After");
    // Page files of their own are maps too: written by their own save.
    const fs::path samplePage =
        fs::path(testsupport::SystemFolder()) / "samples/maps/HQ Campus/DGraphs/HQ Campus.dgraph";
    const std::string page = (fs::path(HomeFolder()) / "maps/Page.dgraph").string();
    const std::string lockedPage = (fs::path(HomeFolder()) / "maps/LockedPage.dgraph").string();
    fs::copy_file(samplePage, page);
    fs::copy_file(samplePage, lockedPage);
    const std::string lockedPageBytes = Bytes(lockedPage);
    testsupport::UnwritableFile unwritablePage(lockedPage);
    ASSERT_TRUE(unwritablePage.held());
    // Moved back an hour so that a rewrite gives a clearly later time, even where file times are
    // coarse.
    fs::last_write_time(page, fs::last_write_time(page) - std::chrono::hours(1));
    const auto pageStamp = fs::last_write_time(page);

    MapUpdateTask task = TaskOf({good, locked, corrupt, after, page, lockedPage});
    RecordingProgress progress;
    // Checked at each status, so the window is seen disabled during the maps and not just before
    // or after them.
    progress.onStatus = [&](int, const std::string&) { EXPECT_FALSE(main->IsWindowEnabled()); };
    EXPECT_TRUE(task.RunWith(&progress, nullptr));

    // kFinishedNoChange is set once the file is written, and Process adds kFinishedUpdated last.
    const std::vector<std::string> updated = {text::kUpdating, text::kFinishedNoChange,
                                              text::kFinishedUpdated};
    EXPECT_EQ(progress.statuses[0], updated);
    // Nothing was written back, so the map never counts as gone through.
    EXPECT_EQ(progress.statuses[1], (std::vector<std::string>{text::kUpdating, text::kPermissionDenied}));
    EXPECT_EQ(Bytes(locked), lockedBytes);
    // There is no kUpdating here, because the failure comes from Open, before UpdateAndSave sets
    // it.
    EXPECT_EQ(progress.statuses[2],
              (std::vector<std::string>{"Failed to open the map file " + corrupt + "."}));
    EXPECT_EQ(progress.statuses[3], updated);
    EXPECT_EQ(progress.statuses[4], updated);
    // A page file has no package to zip, so its later time comes from the page's own save.
    EXPECT_GT(fs::last_write_time(page), pageStamp);
    EXPECT_EQ(progress.statuses[5], (std::vector<std::string>{text::kUpdating, text::kPermissionDenied}));
    EXPECT_EQ(Bytes(lockedPage), lockedPageBytes);
    // Six maps give 6 * 100 + 20 = 620, reached although three of them failed.
    EXPECT_EQ(progress.positions.back(), 620);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_TRUE(main->IsWindowEnabled());
}

TEST_F(MapUpdateRunTest, StopsNestingAndFailuresStillFinishAndGiveTheMainWindowBack) {
    // Stopped before the first map: no map is touched, the window finishes.
    {
        MapUpdateTask task = TaskOf({SampleMap("One")});
        RecordingProgress progress;
        progress.cancelled = true;
        EXPECT_TRUE(task.RunWith(&progress, nullptr));
        EXPECT_TRUE(progress.statuses.empty());
        // One map has a range of 120, written here as 320 - 200. The stop is seen before the first
        // position of 10 is set, so only the guard's final position is recorded.
        EXPECT_EQ(progress.positions, (std::vector<int>{320 - 200}));
        EXPECT_EQ(progress.finished, 1);
        EXPECT_TRUE(main->IsWindowEnabled());
    }
    // Stopped while a map is updated: that map fails, the next is not begun.
    {
        const std::string first = SampleMap("First"), second = SampleMap("Second");
        const std::string bytes = Bytes(first);
        MapUpdateTask task = TaskOf({first, second});
        RecordingProgress progress;
        progress.onStatus = [&](int, const std::string& text) {
            // The stop is raised after the map was opened and before its first page, so the page
            // loop ends at once with no message and the row shows kFailedToUpdate.
            if (text == text::kUpdating)
                progress.cancelled = true;
        };
        EXPECT_TRUE(task.RunWith(&progress, nullptr));
        EXPECT_EQ(progress.statuses[0], (std::vector<std::string>{text::kUpdating, text::kFailedToUpdate}));
        // count is used because indexing with [1] would create the row being tested for.
        EXPECT_EQ(progress.statuses.count(1), 0u);
        // The stop comes before the package is zipped, so the file must be unchanged.
        EXPECT_EQ(Bytes(first), bytes);
        EXPECT_EQ(progress.finished, 1);
        EXPECT_TRUE(main->IsWindowEnabled());
    }
    // A run asked for while one is under way is refused, not nested.
    {
        MapUpdateTask task = TaskOf({Missing("outer")});
        RecordingProgress progress;
        int refused = 0;
        // Starts a second run from inside the first, on the same thread, which is how a message
        // handled during an update could do it.
        progress.onStatus = [&](int, const std::string&) {
            EXPECT_TRUE(MapUpdateTask::IsRunning());
            MapUpdateTask inner = TaskOf({Missing("inner")});
            if (!inner.Run(false))
                ++refused;
        };
        EXPECT_TRUE(task.RunWith(&progress, nullptr));
        // The missing map reports two statuses, kUpdating and kNoSuchFile, and the inner run is
        // tried and refused at each.
        EXPECT_EQ(refused, 2);
        EXPECT_FALSE(MapUpdateTask::IsRunning());
    }
    // A step that throws: the window still finishes and the main window is back.
    {
        MapUpdateTask task = TaskOf({Missing("throws")});
        RecordingProgress progress;
        // The throw passes through Process and RunWith. Unwinding destroys the updater, which
        // closes its frames, and then the guard, which finishes the progress and frees the window.
        progress.onStatus = [](int, const std::string&) { throw std::runtime_error("step failed"); };
        EXPECT_THROW(task.RunWith(&progress, nullptr), std::runtime_error);
        EXPECT_EQ(progress.finished, 1);
        EXPECT_TRUE(main->IsWindowEnabled());
        // The running flag must be cleared too, or each later run would be refused.
        EXPECT_FALSE(MapUpdateTask::IsRunning());
    }
    // An empty list does nothing at all.
    {
        MapUpdateTask task;
        RecordingProgress progress;
        EXPECT_TRUE(task.RunWith(&progress, nullptr));
        // RunWith returns before the guard is made, so neither the range nor Finish is touched.
        EXPECT_EQ(progress.range, 0);
        EXPECT_EQ(progress.finished, 0);
    }
}

TEST_F(MapUpdateRunTest, AnExportFolderThatCannotBeWrittenLeavesPermissionDenied) {
    const std::string map = SampleMap("Exported");
    RecordingProgress progress;
    // The updater is used directly, without a task, so the recorded statuses are the map's alone.
    // The folder is never created, which makes the write test fail.
    MapFileUpdater updater(map, &progress, 0, false, true, HomeFolder() + "/no-such-folder/");
    updater.Process();
    // The map itself was written, hence kFinishedNoChange. The refused export then keeps its own
    // status, so no kFinishedUpdated follows.
    EXPECT_EQ(progress.statuses[0],
              (std::vector<std::string>{text::kUpdating, text::kFinishedNoChange, text::kExportingVisio,
                                        text::kPermissionDenied}));

    // With the folder in place the write test passes, and the second updater gets beyond
    // kPermissionDenied.
    fs::create_directories(HomeFolder() + "/exports");
    RecordingProgress writable;
    MapFileUpdater again(map, &writable, 0, false, true, HomeFolder() + "/exports/");
    again.Process();
    EXPECT_EQ(writable.statuses[0].back(), text::kVisioExportNotYet);
}

} // namespace
