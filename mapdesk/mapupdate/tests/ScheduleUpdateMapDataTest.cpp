// The scheduled update's record: when it is due across the schedule kinds,
// the reset-calc rule, the stamp, and its file with the last run's time read
// back to the second.
#include "MapUpdateTestFolders.h"

#include "mapupdate/UpdateMapData.h"

#include "corelib/CMarkup.h"

namespace fs = std::filesystem;
using namespace mapupdate;

namespace {
// 20 December 2026 is a Sunday.
COleDateTime At(int day, int hour, int minute, int second = 0, int month = 12) {
    // The day comes first and the month last, because nearly every case lies in December 2026:
    // At(20, 8, 0) is Sunday the 20th at 8:00, and At(1, 8, 0, 0, 11) is 1 November.
    return COleDateTime(2026, month, day, hour, minute, second);
}

// The day counts for weekly and monthly schedules alone; for daily ones it is ignored and callers
// pass 0. A refused setting is reported as a failure here, but the schedule is still returned, so
// later checks may fail as a consequence.
QVSchedule Make(int type, int day, QVOnlyTime time) {
    QVSchedule s;
    EXPECT_TRUE(s.SetType(type));
    if (type == QVSchedule::Weekly || type == QVSchedule::Monthly) {
        EXPECT_TRUE(s.SetDay(type, day));
    }
    EXPECT_TRUE(s.SetTime(type, time));
    return s;
}
} // namespace

// An OLE date counts days from midnight on 30 December 1899, with the time of day as the fraction.
// So 1 January 1900 is 2.0, and 18:00 adds 0.75 to the day number 46376.
TEST(OleDate, KnownValuesAndFields) {
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).GetValue(), 0.0);
    EXPECT_EQ(COleDateTime(1900, 1, 1, 0, 0, 0).GetValue(), 2.0);
    EXPECT_EQ(At(20, 18, 0).GetValue(), 46376.75);
    const COleDateTime t(2024, 2, 29, 6, 30, 15);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    // 29 February 2024 is a Thursday, so the value 4 means that days count from Sunday as 0. MFC's
    // own class counts Sunday as 1. The weekly schedules below rely on the same numbering.
    EXPECT_EQ(t.GetDayOfWeek(), 4);
    EXPECT_EQ(t.GetSecondOfDay(), 6 * 3600 + 30 * 60 + 15);
    // 2026 is not a leap year: the date is marked invalid instead of rolling over to 1 March.
    EXPECT_EQ(COleDateTime(2026, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
}

// With a last run, a schedule is due when its latest occurrence up to now is later than that run,
// however long ago it was. Without one, it is due just for a short while after the occurrence: 5
// seconds late still runs, 7 hours late does not.
TEST(QVSchedule, IsRunTimeAcrossTheKinds) {
    const QVOnlyTime eight(8, 0, 0);
    struct Case {
        const char* name;
        QVSchedule schedule;
        COleDateTime now;
        std::optional<COleDateTime> lastRun; // made under the schedule's own kind
        bool due;
    };
    // Two cases look back past today. Daily at 7:00 on the 20th, the latest occurrence is the 19th
    // at 8:00, covered by the run at 8:00:01. Weekly on Monday, it is the 14th at 8:00, and a run
    // at exactly that second counts as having covered it.
    const Case cases[] = {
        {"none never runs", QVSchedule(), At(20, 8, 0), std::nullopt, false},
        {"daily, at its time", Make(QVSchedule::Daily, 0, eight), At(20, 8, 0, 5), std::nullopt, true},
        {"daily, before its time", Make(QVSchedule::Daily, 0, eight), At(20, 7, 59, 59), std::nullopt, false},
        {"daily, long past with no last run", Make(QVSchedule::Daily, 0, eight), At(20, 15, 0), std::nullopt,
         false},
        {"daily, missed since yesterday's run", Make(QVSchedule::Daily, 0, eight), At(20, 15, 0),
         At(19, 8, 0), true},
        {"daily, run already at this occurrence", Make(QVSchedule::Daily, 0, eight), At(20, 8, 0, 30),
         At(20, 8, 0), false},
        {"daily, before time: yesterday's occurrence was run", Make(QVSchedule::Daily, 0, eight),
         At(20, 7, 0), At(19, 8, 0, 1), false},
        {"weekly, on its day", Make(QVSchedule::Weekly, 0, eight), At(20, 8, 0, 1), std::nullopt, true},
        {"weekly, on another day", Make(QVSchedule::Weekly, 1, eight), At(20, 8, 0, 1), std::nullopt, false},
        {"weekly, last week's run", Make(QVSchedule::Weekly, 0, eight), At(20, 9, 0), At(13, 8, 0), true},
        {"weekly, Monday's occurrence already run", Make(QVSchedule::Weekly, 1, eight), At(20, 9, 0),
         At(14, 8, 0), false},
        {"monthly, on its day", Make(QVSchedule::Monthly, 20, eight), At(20, 8, 0, 10), std::nullopt, true},
        {"monthly, past a short month's end it is the last day", Make(QVSchedule::Monthly, 31, eight),
         COleDateTime(2026, 2, 28, 8, 0, 1), std::nullopt, true},
        {"monthly, last month's run", Make(QVSchedule::Monthly, 1, eight), At(20, 9, 0), At(1, 8, 0, 0, 11),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer stands for no last run, which is different from a run long ago.
        const COleDateTime* last = c.lastRun ? &*c.lastRun : nullptr;
        EXPECT_EQ(c.schedule.IsRunTime(c.schedule.GetType(), last, c.now), c.due);
    }
    // A last run made under another kind does not count.
    const QVSchedule daily = Make(QVSchedule::Daily, 0, eight);
    // If this run counted, the 8:00:00 occurrence would be covered and nothing due at 8:00:02.
    // Since it was made under the weekly kind, the check acts as if there were no last run, and 2
    // seconds late is due.
    const COleDateTime justRun = At(20, 8, 0, 1);
    EXPECT_TRUE(daily.IsRunTime(QVSchedule::Weekly, &justRun, At(20, 8, 0, 2)));
}

using ScheduleUpdateMapDataTest = MapUpdateFolders;

TEST_F(ScheduleUpdateMapDataTest, ResetCalcAndTheStamp) {
    // The record is worked on in memory alone in this test; nothing is loaded or saved, so the
    // path need not exist.
    CScheduleUpdateMapData data("/unused.xml");
    const QVSchedule daily = Make(QVSchedule::Daily, 0, QVOnlyTime(8, 0, 0));
    data.SetSchedule(daily);
    EXPECT_TRUE(data.IsDue(At(20, 8, 0, 1)));
    // Stamping records the schedule in force together with the time, and lowers the reset-calc
    // flag, so that the next check takes this run into account.
    ASSERT_TRUE(data.StampRun(At(20, 8, 0, 1)));
    EXPECT_FALSE(data.GetResetCalc());
    QVSchedule last;
    COleDateTime when;
    data.GetLastRunInfo(last, when);
    EXPECT_EQ(last, daily);
    EXPECT_EQ(when.ToSeconds(), At(20, 8, 0, 1).ToSeconds());
    // The same occurrence is not due again; the next one is, even when missed.
    EXPECT_FALSE(data.IsDue(At(20, 8, 0, 2)));
    // The occurrence of the 21st at 8:00 is later than the stamp of the 20th, so it is due even
    // four hours late.
    EXPECT_TRUE(data.IsDue(At(21, 12, 0)));

    // The check goes by the kind the last run was made under: a run recorded
    // under another kind does not count.
    data.SetLastRunInfo(Make(QVSchedule::Weekly, 0, QVOnlyTime(8, 0, 0)), At(20, 8, 0, 1));
    EXPECT_TRUE(data.IsDue(At(20, 8, 0, 2)));
    // Puts the daily run back; with the weekly one still in place the check below would find the
    // schedule due.
    data.SetLastRunInfo(daily, At(20, 8, 0, 1));

    // An identical schedule, or a change of a kind not in use, keeps the last run.
    QVSchedule same = daily;
    EXPECT_TRUE(same.SetTime(QVSchedule::Weekly, QVOnlyTime(9, 0, 0)));
    data.SetSchedule(same);
    EXPECT_FALSE(data.GetResetCalc());
    EXPECT_FALSE(data.IsDue(At(20, 8, 0, 2)));

    // Each change of kind, day or time of day drops the last run from the check.
    const QVSchedule changes[] = {Make(QVSchedule::Daily, 0, QVOnlyTime(8, 0, 1)),
                                  Make(QVSchedule::Weekly, 0, QVOnlyTime(8, 0, 0))};
    for (const QVSchedule& changed : changes) {
        // A fresh stamp lowers the flag raised in the round before, so a raised flag after
        // SetSchedule comes from this change alone. In the first round the new occurrence,
        // 8:00:01, equals the stamp: it is due just because the last run is dropped.
        data.StampRun(At(20, 8, 0, 1));
        data.SetSchedule(changed);
        EXPECT_TRUE(data.GetResetCalc());
        EXPECT_TRUE(data.IsDue(At(20, 8, 0, 2)));
    }
    // The record still holds the weekly Sunday schedule from the loop, so here the day is the one
    // thing that changes.
    QVSchedule monday = Make(QVSchedule::Weekly, 1, QVOnlyTime(8, 0, 0));
    data.StampRun(At(21, 8, 0, 1));
    data.SetSchedule(monday);
    EXPECT_TRUE(data.GetResetCalc());

    // A run time of exactly 0.0 means no run, whatever reset calc says: long
    // after today's occurrence nothing is due (a real run in 1899 would make it due).
    data.SetSchedule(daily);
    // Going back to daily raised the flag; the stamp lowers it again, so the checks below show the
    // effect of the 0.0 time and not of the flag.
    data.StampRun(At(20, 8, 0, 1));
    data.SetLastRunInfo(daily, COleDateTime(0.0));
    EXPECT_FALSE(data.GetResetCalc());
    EXPECT_TRUE(data.IsDue(At(20, 8, 0, 30)));
    EXPECT_FALSE(data.IsDue(At(20, 15, 0)));
}

TEST_F(ScheduleUpdateMapDataTest, SavesTheScheduleAndTheLastRunAndReadsThemBack) {
    const fs::path file = QVFileSystem::GetCurrentUserFolder() / "sched" / "ScheduleUpdateMapData.xml";
    fs::create_directories(file.parent_path());
    CScheduleUpdateMapData data(file.string());
    ASSERT_TRUE(data.AddMap({"/maps/core.dgraph", "Core", true}));
    data.SetRefreshWorkspace(false);
    QVSchedule weekly = Make(QVSchedule::Weekly, 3, QVOnlyTime(23, 59, 58));
    // Gives the last run's schedule a time for a kind not in use, which must come through the file
    // as well.
    EXPECT_TRUE(weekly.SetTime(QVSchedule::Monthly, QVOnlyTime(1, 2, 3)));
    data.SetSchedule(weekly);
    const COleDateTime runAt(2024, 2, 29, 6, 30, 15);
    data.StampRun(runAt);
    // Changing the schedule after the stamp makes the two schedules in the file differ, monthly
    // now and weekly for the last run, and raises reset calc. A mix-up of the two on loading would
    // show.
    data.SetSchedule(Make(QVSchedule::Monthly, 12, QVOnlyTime(1, 2, 3)));
    ASSERT_TRUE(data.Save());

    CMarkup xml;
    ASSERT_TRUE(xml.Load(file));
    ASSERT_TRUE(xml.FindElem("Root") && xml.IntoElem());
    // FindElem without a name steps to the next child, so this loop checks the order of the
    // elements as well as their names.
    for (const char* name : {"UpdateMapData", "ExporttoVisio", "ExporttoFolder", "RefreshWorkspace",
                             "Schedule", "LastRunInfo"}) {
        ASSERT_TRUE(xml.FindElem()) << name;
        EXPECT_EQ(xml.GetTagName(), name);
    }
    // No further child follows. The failed search leaves the position on LastRunInfo, which is why
    // IntoElem can enter it next.
    EXPECT_FALSE(xml.FindElem());
    ASSERT_TRUE(xml.IntoElem());
    for (const char* name : {"Schedule", "RunTime", "ResetCalc"}) {
        ASSERT_TRUE(xml.FindElem()) << name;
        EXPECT_EQ(xml.GetTagName(), name);
    }
    EXPECT_EQ(xml.GetData(), "1");

    CScheduleUpdateMapData back(file.string());
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetSchedule(), data.GetSchedule());
    QVSchedule last;
    COleDateTime when;
    back.GetLastRunInfo(last, when);
    EXPECT_EQ(last, weekly);
    // Compares the raw day value, so the time written to the file must give back exactly the same
    // number.
    EXPECT_EQ(when.GetValue(), runAt.GetValue());
    EXPECT_EQ(when.GetStatus(), COleDateTime::valid);
    EXPECT_TRUE(back.GetResetCalc());
    EXPECT_FALSE(back.GetRefreshWorkspace());

    // A stamped record keeps its stamp through the file: not due again.
    data.SetSchedule(weekly);
    // 23 December 2026 is a Wednesday, day 3 of the weekly schedule. One second after the stamp
    // nothing is due; a week later, on the 30th at 23:59:59, the next occurrence is one second old
    // and due.
    const COleDateTime wednesday = At(23, 23, 59, 58);
    data.StampRun(wednesday);
    ASSERT_TRUE(data.Save());
    CScheduleUpdateMapData stamped(file.string());
    ASSERT_TRUE(stamped.Load());
    EXPECT_FALSE(stamped.GetResetCalc());
    EXPECT_FALSE(stamped.IsDue(At(23, 23, 59, 59)));
    EXPECT_TRUE(stamped.IsDue(At(30, 23, 59, 59)));
}

TEST_F(ScheduleUpdateMapDataTest, ABadScheduleElementLeavesTheScheduleAsItWas) {
    const fs::path file = QVFileSystem::GetCurrentUserFolder() / "bad" / "ScheduleUpdateMapData.xml";
    fs::create_directories(file.parent_path());
    CScheduleUpdateMapData data(file.string());
    data.SetSchedule(Make(QVSchedule::Weekly, 0, QVOnlyTime(7, 0, 0)));
    ASSERT_TRUE(data.Save());
    CMarkup xml;
    ASSERT_TRUE(xml.Load(file));
    std::string doc = xml.GetDoc();
    // The weekly kind is saved as 2, and 7 is no kind. Should the text not be found, replace
    // throws std::out_of_range, so the test cannot pass on an unchanged file.
    doc.replace(doc.find("Type=\"2\""), 8, "Type=\"7\"");
    ASSERT_TRUE(xml.SetDoc(doc) && xml.Save(file));

    CScheduleUpdateMapData back(file.string());
    // This is the schedule of a fresh record, not the weekly one saved above. Load still succeeds:
    // a bad schedule element does not make the whole file fail.
    const QVSchedule before = back.GetSchedule();
    EXPECT_TRUE(back.Load());
    EXPECT_EQ(back.GetSchedule(), before);
}
