// The scheduled update: the timer's decision (post once, stamp, save), one
// scheduled run at a time, a scheduled run that waits for a run started by
// hand, and checking only while a workspace is open.
#include "mapupdate/RunScheduleUpdateMap.h"
#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateTask.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "testsupport/GuiTest.h"

#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;
using namespace mapupdate;

namespace {

// 20 December 2026, a Sunday; the schedule is daily at 8:00.
COleDateTime At(int hour, int minute, int second) {
    return COleDateTime(2026, 12, 20, hour, minute, second);
}

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

// The main window: counts the scheduled update's messages.
class CountingFrame : public CFrameWnd {
public:
    int scheduled = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMsgScheduledUpdate)
            ++scheduled;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class RunScheduleUpdateMapTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        app = std::make_unique<TestApp>();
        main = new CountingFrame;
        ASSERT_TRUE(main->Create(nullptr, "main"));
        app->m_pMainWnd = main;
        savedMain = MessageDispatcher::Instance()->GetMainWnd();
        MessageDispatcher::Instance()->SetMainWnd(main->m_hWnd);
        CGlobalSet::SetCurUser("engineer");
        dataPath = (fs::path(HomeFolder()) / "ScheduleUpdateMapData.xml").string();
    }
    void TearDown() override {
        QVRootImpl::Instance()->CloseCurrentBaseline();
        RunScheduleUpdateMap::Release();
        CDlgUpdateMapLog::DestroyOpenRunWindows();
        MessageDispatcher::Instance()->SetMainWnd(savedMain);
        main->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app.reset();
        answers.reset();
        GuiTest::TearDown();
    }
    // Daily at 8:00, with the maps given (none: an empty list).
    CScheduleUpdateMapData Schedule(const std::vector<std::string>& maps) const {
        CScheduleUpdateMapData data(dataPath);
        QVSchedule daily;
        EXPECT_TRUE(daily.SetType(QVSchedule::Daily));
        EXPECT_TRUE(daily.SetTime(QVSchedule::Daily, QVOnlyTime(8, 0, 0)));
        data.SetSchedule(daily);
        for (const std::string& m : maps)
            data.AddMap({m, m, false});
        return data;
    }
    std::string Missing(const std::string& name) const {
        return (fs::path(HomeFolder()) / (name + ".map")).string();
    }
    // The instance as the program has it: it posts to the main window.
    RunScheduleUpdateMap* Started() {
        RunScheduleUpdateMap* s = RunScheduleUpdateMap::Instance();
        EXPECT_TRUE(s->Start());
        EXPECT_TRUE(s->Stop()); // the test drives the timer's action itself
        return s;
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::unique_ptr<TestApp> app;
    CountingFrame* main = nullptr;
    HWND savedMain = nullptr;
    std::string dataPath;
};

} // namespace

TEST_F(RunScheduleUpdateMapTest, ADueScheduleWithMapsPostsOnceStampsAndSaves) {
    const struct {
        const char* name;
        std::vector<std::string> maps;
        COleDateTime now;
        bool posts;
    } cases[] = {
        {"due with a map", {"/maps/HQ Campus.map"}, At(8, 0, 2), true},
        {"due without maps", {}, At(8, 0, 2), false},
        {"not due yet", {"/maps/HQ Campus.map"}, At(7, 59, 59), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dataPath);
        main->scheduled = 0;
        RunScheduleUpdateMap schedule;
        schedule.SetData(Schedule(c.maps));
        EXPECT_EQ(schedule.CheckDue(c.now, main->m_hWnd), c.posts);
        // The next second the same occurrence is not due again.
        if (c.posts) {
            EXPECT_FALSE(schedule.CheckDue(At(8, 0, 3), main->m_hWnd));
        }
        testsupport::PumpEvents(5);
        EXPECT_EQ(main->scheduled, c.posts ? 1 : 0);
        CScheduleUpdateMapData held, saved(dataPath);
        schedule.GetData(held);
        QVSchedule last;
        COleDateTime when;
        held.GetLastRunInfo(last, when);
        EXPECT_EQ(when.ToSeconds(), c.posts ? At(8, 0, 2).ToSeconds() : COleDateTime(0.0).ToSeconds());
        EXPECT_EQ(fs::exists(dataPath), c.posts);
        if (c.posts) {
            ASSERT_TRUE(saved.Load());
            EXPECT_FALSE(saved.IsDue(At(8, 0, 3)));
        }
    }
}

// While a scheduled run is under way the timer neither posts nor stamps,
// and a second 1187 does nothing; once it ended the schedule is checked again.
TEST_F(RunScheduleUpdateMapTest, OneScheduledRunAtATime) {
    RunScheduleUpdateMap* schedule = Started();
    schedule->SetData(Schedule({Missing("a")}));
    bool postedDuringRun = true, secondRun = true, sawRun = false;
    QTimer::singleShot(0, [&] {
        sawRun = MapUpdateTask::IsRunning();
        postedDuringRun = schedule->CheckDue(At(8, 0, 2), main->m_hWnd);
        secondRun = schedule->RunUpdate();
    });
    EXPECT_TRUE(schedule->RunUpdate());
    EXPECT_TRUE(sawRun);
    EXPECT_FALSE(postedDuringRun);
    EXPECT_FALSE(secondRun);
    ASSERT_EQ(CDlgUpdateMapLog::OpenRunWindows().size(), 1u) << "the scheduled run shows its log window";
    EXPECT_EQ(CDlgUpdateMapLog::OpenRunWindows()[0]->State().Rows().size(), 1u);
    EXPECT_TRUE(schedule->CheckDue(At(8, 0, 2), main->m_hWnd));
}

// A scheduled run due while a run started by hand is under way waits for
// it, and is asked for again (1187) when that run ends.
TEST_F(RunScheduleUpdateMapTest, AScheduledRunWaitsForARunStartedByHand) {
    RunScheduleUpdateMap* schedule = Started();
    schedule->SetData(Schedule({Missing("scheduled")}));
    bool waiting = false, postedWhileWaiting = true;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(schedule->RunUpdate());
        waiting = schedule->IsWaiting();
        postedWhileWaiting = schedule->CheckDue(At(8, 0, 2), main->m_hWnd);
    });
    MapUpdateTask byHand;
    byHand.SetItems({{Missing("by hand"), false}});
    EXPECT_TRUE(byHand.Run(true));
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(postedWhileWaiting);
    EXPECT_EQ(CDlgUpdateMapLog::OpenRunWindows().size(), 1u) << "only the run by hand ran";
    testsupport::PumpEvents(5);
    EXPECT_EQ(main->scheduled, 1) << "asked again when the run by hand ended";
    EXPECT_FALSE(schedule->IsWaiting());
}

// Checking follows the workspace through the open and close hooks, which
// the program installs once at start-up; the road of the scheduled update
// goes through them. Here: what Start reads, and the end of the timer.
TEST_F(RunScheduleUpdateMapTest, StartTakesTheSavedScheduleAndReleaseStopsTheTimer) {
    const QVGuid2 id = QVGuid2::GenerateGuid();
    ASSERT_TRUE(QVRootImpl::Instance()->CreateBaseline(id, "Schedule lab " + id.ToString(), ""));
    CScheduleUpdateMapData saved;
    ASSERT_FALSE(saved.GetDataFilePath().empty());
    saved.AddMap({"/maps/HQ Campus.map", "HQ Campus", false});
    ASSERT_TRUE(saved.Save());

    RunScheduleUpdateMap* schedule = RunScheduleUpdateMap::Instance();
    EXPECT_FALSE(schedule->IsChecking());
    EXPECT_TRUE(schedule->Start());
    EXPECT_TRUE(schedule->IsChecking());
    EXPECT_TRUE(schedule->Start()) << "started twice it keeps checking";
    CScheduleUpdateMapData held;
    schedule->GetData(held);
    std::vector<UpdateMapEntry> maps;
    EXPECT_EQ(held.GetMaps(maps), 1u);
    EXPECT_EQ(held.GetDataFilePath(), saved.GetDataFilePath());
    EXPECT_TRUE(schedule->Stop());
    EXPECT_FALSE(schedule->IsChecking());

    // Released while checking: the timer stops with the object.
    EXPECT_TRUE(schedule->Start());
    RunScheduleUpdateMap::Release();
    EXPECT_FALSE(RunScheduleUpdateMap::Exists());
}
