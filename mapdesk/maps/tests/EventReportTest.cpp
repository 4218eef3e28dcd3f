// The event console's rows without a window: loading, adding and updating
// rows against the log's items, the limit, grouping by a field, deleting,
// the row colours, the information rows and the journal.
#include "mapcommands/events/EventReport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using namespace mapcommands::events;
using QV_Event::EventItem;
using QV_Event::EventViewer;
using QV_Event::RaisedEvent;

// Each test gets a fresh viewer and report. The viewer holds the event items and the report's rows
// point at them, so the report is declared after the viewer and is destroyed before it.
class EventReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works without a store
        // file path in a valid folder.
        ASSERT_TRUE(dir.isValid());
        viewer.SetStoreFile(dir.filePath("events.txt").toStdString());
    }
    // Records the event in the viewer only; the report learns nothing of it until a test calls
    // LoadEvents or AddEvent. The time is fixed at 1000, which the first-time check in the update
    // test relies on.
    EventItem* Raise(const std::string& name, const std::string& device, int criticality = QV_Event::kError,
                     const std::string& message = "m") {
        RaisedEvent r;
        r.eventName = name;
        r.device = device;
        r.criticality = criticality;
        r.message = message;
        r.time = 1000;
        return viewer.Record(r);
    }
    QTemporaryDir dir;
    EventViewer viewer;
    EventReport report;
};

// A reload gives the log new items: the rows of the old ones must go (they
// would point at freed items) and no event may get a second row.
TEST_F(EventReportTest, LoadingAgainAddsNoSecondRowAndDropsRowsOfItemsTheLogLetGo) {
    Raise("CPU high", "R1");
    Raise("CPU high", "R2");
    // The result tells whether the limit left events out, so false means that all of them have a
    // row. The two events share a name and differ only in device, yet each keeps its own row.
    EXPECT_FALSE(report.LoadEvents(viewer.GetEvents()));
    EXPECT_FALSE(report.LoadEvents(viewer.GetEvents()));
    EXPECT_EQ(report.GetRecordCount(), 2);

    // Saving first puts both events in the store file that Reload then reads back as new items.
    ASSERT_TRUE(viewer.Save());
    ASSERT_TRUE(viewer.Reload());
    report.LoadEvents(viewer.GetEvents());
    ASSERT_EQ(report.GetRecordCount(), 2);
    for (int i = 0; i < report.GetRecordCount(); ++i)
        EXPECT_TRUE(viewer.HasEvent(report.GetRecord(i)->item)) << i;
    EXPECT_FALSE(report.AddEvent(report.GetRecord(0)->item)); // shown already
}

TEST_F(EventReportTest, AtMostTheLimitOfRowsAndRoomAgainAfterADelete) {
    // The loop runs to kMaxEvents inclusive, one event more than fits, so the load below answers
    // true and stops at kMaxEvents rows. The numbered names keep the events distinct.
    for (int i = 0; i <= kMaxEvents; ++i)
        Raise("Event " + std::to_string(i), "R1");
    EXPECT_TRUE(report.LoadEvents(viewer.GetEvents()));
    EXPECT_EQ(report.GetRecordCount(), kMaxEvents);
    EventItem* late = Raise("Late", "R1");
    // A full report refuses the new event; it does not push out an older row to make room.
    EXPECT_FALSE(report.AddEvent(late));
    // Deleting takes the event out of the viewer as well as its row out of the report. The viewer
    // held kMaxEvents + 1 events plus "Late", so kMaxEvents + 1 remain.
    report.DeleteEvents({report.GetRecord(0)}, viewer);
    EXPECT_EQ(viewer.GetEvents().size(), static_cast<size_t>(kMaxEvents + 1));
    EXPECT_TRUE(report.AddEvent(late));
    EXPECT_EQ(report.GetRecordCount(), kMaxEvents);
}

TEST_F(EventReportTest, AChangeRefreshesLastTimeCountAndMessageOnly) {
    EventItem* item = Raise("CPU high", "R1", QV_Event::kError, "cpu 85%");
    report.AddEvent(item);
    // Every field is changed on the item itself, so the checks can tell what the row copied when
    // it was added (device, first time) from what UpdateEvent takes over anew.
    item->device = "renamed";
    item->firstTime = 5;
    item->lastTime = 2000;
    item->count = 7;
    item->message = "cpu 99%";
    ASSERT_TRUE(report.UpdateEvent(item));
    const EventRecord& row = *report.GetRecord(0);
    EXPECT_EQ(row.Text(kColDevice), "R1");
    EXPECT_EQ(row.firstTime, 1000);
    EXPECT_EQ(row.lastTime, 2000);
    EXPECT_EQ(row.Text(kColCount), "7");
    EXPECT_EQ(row.Text(kColMessage), "cpu 99%");
    EXPECT_FALSE(report.UpdateEvent(Raise("Other", "R2"))); // no row: nothing
}

TEST_F(EventReportTest, GroupingByAFieldGathersTheRowsUnderOneGroupPerValue) {
    Raise("CPU high", "R2", QV_Event::kWarning);
    Raise("Link down", "R1", QV_Event::kCritical);
    Raise("Fan failed", "R2", QV_Event::kCritical);
    report.LoadEvents(viewer.GetEvents());
    // Groups come in order of their value, not of arrival: R1 leads although an R2 event was
    // raised first.
    report.GroupBy(kColDevice);
    std::vector<std::string> shown;
    for (const EventRow& row : report.Rows())
        shown.push_back(row.IsGroup() ? "[" + row.groupCaption + "]" : row.record->Text(kColName));
    EXPECT_EQ(shown, (std::vector<std::string>{"[Device: R1]", "Link down", "[Device: R2]", "CPU high",
                                               "Fan failed"}));

    // A second GroupBy replaces the device grouping and does not nest inside it.
    report.GroupBy(kColCriticality);
    // False sorts descending, and the order applies within each group: Critical lists 3 then 2,
    // and Warning still follows although it holds number 1.
    report.SortBy(kColNumber, false);
    shown.clear();
    for (const EventRow& row : report.Rows())
        shown.push_back(row.IsGroup() ? "[" + row.groupCaption + "]" : row.record->Text(kColNumber));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"[Criticality: Critical]", "3", "2", "[Criticality: Warning]", "1"}));
    report.ClearGrouping();
    // Rows() counts group rows too, so exactly 3 shows that the captions are gone and the three
    // events remain.
    EXPECT_EQ(report.Rows().size(), 3u);
}

TEST_F(EventReportTest, DeletingWithNoRowSelectedDeletesNothing) {
    Raise("CPU high", "R1");
    report.LoadEvents(viewer.GetEvents());
    report.DeleteEvents({}, viewer);
    EXPECT_EQ(report.GetRecordCount(), 1);
    EXPECT_EQ(viewer.GetEvents().size(), 1u);
}

TEST_F(EventReportTest, RowColours) {
    struct Case {
        int criticality;
        bool fixed, marked, enabled;
        COLORREF colour;
    };
    // The cases fix the precedence: fixed beats marked, and marked beats criticality. The enabled
    // flag picks between the two marked colours, and a criticality outside the listed 0 to 7, here
    // 9, gives white.
    const Case cases[] = {
        {0, false, false, true, RGB(192, 0, 0)},     {1, false, false, true, RGB(192, 0, 0)},
        {2, false, false, true, RGB(255, 0, 0)},     {3, false, false, true, RGB(255, 128, 128)},
        {4, false, false, true, RGB(255, 128, 192)}, {5, false, false, true, RGB(255, 255, 0)},
        {6, false, false, true, RGB(0, 128, 0)},     {7, false, false, true, RGB(0, 255, 0)},
        {9, false, false, true, RGB(255, 255, 255)}, {2, false, true, true, RGB(0, 128, 255)},
        {2, false, true, false, RGB(192, 192, 192)}, {2, true, false, false, RGB(240, 240, 240)},
        {2, true, true, true, RGB(240, 240, 240)},
    };
    for (const Case& c : cases) {
        // The criticality reaches the item through its entry, while fixed and marked are set on
        // the item.
        EventItem item(1, std::make_shared<QV_Event::EventEntry>("e", c.criticality));
        item.fixed = c.fixed;
        item.marked = c.marked;
        EXPECT_EQ(EventRowColour(item, c.enabled), c.colour)
            << c.criticality << c.fixed << c.marked << c.enabled;
    }
}

TEST_F(EventReportTest, InformationShowsOneTimeForASingleEventAndBothWithTheCountForARepeat) {
    auto entry = std::make_shared<QV_Event::EventEntry>("CPU high", 3);
    entry->AddProperty("Threshold", "80%");
    EventItem item(1, entry);
    item.device = "R1";
    item.message = "cpu 85%";
    // The item is captured by reference, so the second call sees the count and interface set in
    // between.
    auto names = [&item] {
        std::vector<std::string> out;
        for (const auto& [name, value] : EventInformation(item))
            out.push_back(name);
        return out;
    };
    // An item with no interface name gets no Interface row, and the entry's own properties come
    // last.
    EXPECT_EQ(names(), (std::vector<std::string>{"Device", "Event Name", "Message", "Time", "Threshold"}));
    item.count = 2;
    item.interfaceName = "Gi0/1";
    EXPECT_EQ(names(), (std::vector<std::string>{"Device", "Interface", "Event Name", "Message", "First Time",
                                                 "Last Time", "Count", "Threshold"}));
}

TEST_F(EventReportTest, JournalNotesNewestFirstBlankRefusedAndRemovedByListPosition) {
    EventItem item(1, std::make_shared<QV_Event::EventEntry>("e", 3));
    EXPECT_FALSE(EventJournalList::Add(item, "   \t ", "engineer", 100));
    EXPECT_TRUE(EventJournalList::Add(item, "  first  ", "engineer", 100));
    EXPECT_TRUE(EventJournalList::Add(item, "second", "engineer", 200));
    const auto lines = EventJournalList::Lines(item);
    ASSERT_EQ(lines.size(), 2u);
    // A line is a heading ending in the author, a line break, then the note. The match on "first"
    // directly after the break also shows that the surrounding blanks were trimmed.
    EXPECT_NE(lines[0].find(", engineer\r\nsecond"), std::string::npos);
    EXPECT_NE(lines[1].find(", engineer\r\nfirst"), std::string::npos);
    EXPECT_TRUE(EventJournalList::RemoveAt(item, 0)); // the newest
    ASSERT_EQ(item.GetJournal().size(), 1u);
    EXPECT_EQ(item.GetJournal()[0].content, "first");
    // One note is left, so position 1 is past the end: the call answers false.
    EXPECT_FALSE(EventJournalList::RemoveAt(item, 1));
    EXPECT_EQ(EventJournalList::LineColour(0), RGB(250, 250, 180));
    EXPECT_EQ(EventJournalList::LineColour(1), RGB(180, 210, 250));
}

} // namespace
