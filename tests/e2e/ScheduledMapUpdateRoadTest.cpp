// The scheduled map update in the running program: the workspace opened at
// start-up starts the schedule's checking; a schedule due in two seconds
// runs its map once by itself with the "Log of Map Update" window and
// writes the schedule's status log; closing the workspace stops it.
#include "MapRoad.h"

#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/RunScheduleUpdateMap.h"
#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapLog.h"

#include "benchbase/Baseline.h"

#include <QAbstractButton>
#include <QApplication>

#include <ctime>

using namespace maproad;
using mapupdate::CDlgUpdateMapLog;
using mapupdate::RunScheduleUpdateMap;

namespace {

// Seconds since midnight, local time.
int SecondOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Daily, `ahead` seconds from now, with the maps given: what the schedule
// dialog hands over when the engineer confirms it.
mapupdate::CScheduleUpdateMapData DueIn(int ahead, const std::vector<fs::path>& maps) {
    mapupdate::CScheduleUpdateMapData data;
    const int at = SecondOfDay() + ahead;
    mapupdate::QVSchedule daily;
    EXPECT_TRUE(daily.SetType(mapupdate::QVSchedule::Daily));
    EXPECT_TRUE(
        daily.SetTime(mapupdate::QVSchedule::Daily, mapupdate::QVOnlyTime(at / 3600, at / 60 % 60, at % 60)));
    data.SetSchedule(daily);
    for (const fs::path& map : maps)
        EXPECT_TRUE(data.AddMap({map.string(), map.stem().string(), false}));
    return data;
}

// The top-level windows titled as the log window is.
int LogWindowsShown() {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == mapupdate::text::kLogOfMapUpdate)
            ++shown;
    return shown;
}

class ScheduledMapUpdateRoadTest : public MapRoadTest {};

} // namespace

TEST_F(ScheduledMapUpdateRoadTest, ADueScheduleRunsOnceByItselfAndClosingTheWorkspaceStopsIt) {
    if (SecondOfDay() > 24 * 3600 - 30)
        GTEST_SKIP() << "a schedule a few seconds ahead would fall on tomorrow";
    std::vector<std::string> notices;
    answers->RecordMessageBoxes(notices);
    ASSERT_TRUE(RunScheduleUpdateMap::Exists()) << "the workspace opened at start-up starts the schedule";
    RunScheduleUpdateMap* schedule = RunScheduleUpdateMap::Instance();
    EXPECT_TRUE(schedule->IsChecking());

    mapupdate::CScheduleUpdateMapData data = DueIn(2, {package});
    ASSERT_TRUE(data.Save());
    schedule->SetData(data);
    const std::string logFile = data.GetLogFilePath();
    ASSERT_FALSE(logFile.empty());

    CDlgUpdateMapLog* window = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            const auto open = CDlgUpdateMapLog::OpenRunWindows();
            window = open.empty() ? nullptr : open.front();
            return window && window->State().IsFinished();
        },
        15000, "the scheduled run's log window, finished"));
    EXPECT_EQ(LogWindowsShown(), 1);
    ASSERT_EQ(window->State().Rows().size(), 1u);
    EXPECT_EQ(window->State().Rows()[0].name, "Sample Network.map");
    EXPECT_EQ(window->State().Rows()[0].status, mapupdate::text::kFinishedUpdated);
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the main window is given back";

    // Finish closes the window and writes the schedule's status log.
    auto* finish =
        qobject_cast<QAbstractButton*>(window->GetDlgItem(mapupdate::logwnd::kStopButton)->GetWidget());
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->text().toStdString(), mapupdate::logwnd::kFinish);
    finish->click();
    testsupport::PumpEvents(10);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
    EXPECT_EQ(LogWindowsShown(), 0);
    mapupdate::CUpdateMapLog log(logFile);
    log.Load();
    std::vector<mapupdate::UpdateMapLogEntry> entries;
    log.GetEntries(entries);
    EXPECT_EQ(entries, (std::vector<mapupdate::UpdateMapLogEntry>{
                           {package.string(), mapupdate::text::kFinishedUpdated}}));

    // The occurrence ran once: three more seconds bring no second run, and
    // the run is stamped in the running data and in its file.
    testsupport::PumpEvents(3000);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
    mapupdate::CScheduleUpdateMapData held, saved;
    schedule->GetData(held);
    EXPECT_FALSE(held.GetResetCalc());
    EXPECT_FALSE(held.IsDue());
    ASSERT_TRUE(saved.Load());
    EXPECT_FALSE(saved.GetResetCalc());
    mapupdate::QVSchedule last;
    mapupdate::COleDateTime when;
    saved.GetLastRunInfo(last, when);
    EXPECT_GT(when.GetValue(), 0.0);

    // Closing the workspace stops the checking: a schedule due now opens nothing.
    Command(shell::ID_CLOSE_WORKSPACE);
    ASSERT_EQ(CBaseline::Instance(), nullptr);
    EXPECT_FALSE(schedule->IsChecking());
    schedule->SetData(DueIn(1, {package}));
    testsupport::PumpEvents(3000);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
    EXPECT_EQ(LogWindowsShown(), 0);
    EXPECT_TRUE(notices.empty()) << notices.front();

    // The program's end takes the schedule's object and its timer with it.
    Quit(IDNO);
    EXPECT_FALSE(RunScheduleUpdateMap::Exists());
}
