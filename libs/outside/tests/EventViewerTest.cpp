// The event log's viewer: what a raised event becomes, what it tells, and
// what its store keeps.
#include "outside/eventlog/EventViewer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using QV_Event::EventItem;
using QV_Event::EventViewer;
using QV_Event::RaisedEvent;

// Checks the viewer's events, hook calls and store by recording events with fixed times and
// comparing whole results. TellingViewer turns each hook into a line in told, so one vector shows
// which hooks ran and in what order. The fixture points its viewer at a file in a temporary
// folder, away from the user's own log. Raised fixes criticality, interface and property, leaving
// name and device to decide whether two events match.
class TellingViewer : public EventViewer {
public:
    void OnEventAdded(EventItem* item) override {
        told.push_back("added " + std::to_string(item->GetNumber()));
    }
    void OnEventChanged(EventItem* item) override {
        told.push_back("changed " + std::to_string(item->GetNumber()));
    }
    void OnEventsCleared() override { told.push_back("cleared"); }
    void OnEventsReloaded() override {
        // The old items are still alive while the viewer is told.
        told.push_back("reloaded " + std::to_string(GetEvents().size()));
    }
    std::vector<std::string> told;
};

RaisedEvent Raised(const std::string& name, const std::string& device, const std::string& message,
                   std::int64_t time) {
    RaisedEvent r;
    r.eventName = name;
    r.criticality = QV_Event::kWarning;
    r.device = device;
    r.interfaceName = "Gi0/1";
    r.message = message;
    r.time = time;
    r.properties = {{"Threshold", "80%"}};
    return r;
}

class EventViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        viewer.SetStoreFile(dir.filePath("events.txt").toStdString());
    }
    // Declared before viewer, so the folder is removed after the viewer has gone.
    QTemporaryDir dir;
    TellingViewer viewer;
};

TEST_F(EventViewerTest, ARepeatCountsUpAndADisabledEntryRecordsNothing) {
    EventItem* first = viewer.Record(Raised("CPU high", "R1", "cpu 85%", 1000));
    EventItem* other = viewer.Record(Raised("CPU high", "R2", "cpu 81%", 1001));
    // Name, device and interface match the first event, so event 1 goes to count 2 and its last
    // time from 1000 to 2000. R2 differs from it in the device and became event 2.
    EventItem* again = viewer.Record(Raised("CPU high", "R1", "cpu 95%", 2000));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    EXPECT_EQ(first->count, 2);
    EXPECT_EQ(first->firstTime, 1000);
    EXPECT_EQ(first->lastTime, 2000);
    EXPECT_EQ(first->message, "cpu 95%");
    EXPECT_EQ(viewer.told, (std::vector<std::string>{"added 1", "added 2", "changed 1"}));

    viewer.EnableEvent(first->GetEntry(), false);
    EXPECT_FALSE(viewer.IsEnableEvent(other->GetEntry())); // by the entry's name
    EXPECT_EQ(viewer.Record(Raised("CPU high", "R3", "cpu 90%", 3000)), nullptr);
    EXPECT_EQ(viewer.GetEvents().size(), 2u);
}

TEST_F(EventViewerTest, TheStoreKeepsEventsJournalsAndDisabledEntriesAcrossAReload) {
    EventItem* item = viewer.Record(Raised("Link down", "R1", "line\tprotocol down\nagain", 1000));
    item->AddJournal({1500, "engineer", "checked the cable"});
    item->fixed = true;
    // A repeat of the same event: the count becomes 2 and this message replaces the first, while
    // the journal and the fixed mark stay.
    viewer.Record(Raised("Link down", "R1", "still down", 2000));
    viewer.EnableEvent(item->GetEntry(), false);
    ASSERT_TRUE(viewer.Save());
    viewer.told.clear();

    ASSERT_TRUE(viewer.Reload());
    EXPECT_EQ(viewer.told, (std::vector<std::string>{"reloaded 1"}));
    const auto events = viewer.GetEvents();
    ASSERT_EQ(events.size(), 1u);
    const EventItem* back = events.begin()->second;
    // By now item points to freed memory and is only compared. The new items were built while the
    // old ones were alive, so the two addresses cannot be the same.
    EXPECT_NE(back, item); // the log's items are new ones after a reload
    EXPECT_FALSE(viewer.HasEvent(item));
    EXPECT_EQ(back->GetEventName(), "Link down");
    EXPECT_EQ(back->GetCriticality(), QV_Event::kWarning);
    EXPECT_EQ(back->device, "R1");
    EXPECT_EQ(back->interfaceName, "Gi0/1");
    EXPECT_EQ(back->message, "still down");
    EXPECT_EQ(back->count, 2);
    EXPECT_EQ(back->firstTime, 1000);
    EXPECT_EQ(back->lastTime, 2000);
    EXPECT_TRUE(back->fixed);
    ASSERT_EQ(back->GetJournal().size(), 1u);
    EXPECT_EQ(back->GetJournal()[0].content, "checked the cable");
    EXPECT_EQ(back->GetEntry()->GetEventProperties(),
              (QV_Event::EventEntry::Properties{{"Threshold", "80%"}}));
    EXPECT_FALSE(viewer.IsEnableEvent(back->GetEntry()));

    // Numbering goes on after the stored events.
    viewer.EnableEvent(back->GetEntry(), true);
    // The name had to be enabled again, since Record returns null for a disabled one and the
    // result is followed at once. The store held event 1, so the next is 2.
    EXPECT_EQ(viewer.Record(Raised("Link down", "R9", "down", 3000))->GetNumber(), 2);
}

TEST_F(EventViewerTest, AModuleRaisesIntoEveryRegisteredViewerAndNoneAfterDestroy) {
    ASSERT_TRUE(EventViewer::Register("test viewer", &viewer));
    EventViewer::Raise(Raised("Fan failed", "SW1", "fan 2", 100));
    EXPECT_EQ(viewer.GetEvents().size(), 1u);
    // Destroy saves and unregisters but does not free, so the viewer can still be read below.
    EventViewer::Destroy(&viewer);
    EXPECT_EQ(EventViewer::Find("test viewer"), nullptr);
    EventViewer::Raise(Raised("Fan failed", "SW2", "fan 1", 200));
    EXPECT_EQ(viewer.GetEvents().size(), 1u);

    // What was recorded is there for the next run.
    TellingViewer next;
    next.SetStoreFile(viewer.GetStoreFile());
    ASSERT_TRUE(EventViewer::Register("next viewer", &next));
    ASSERT_EQ(next.GetEvents().size(), 1u);
    EXPECT_EQ(next.GetEvents().begin()->second->device, "SW1");
    EventViewer::Unregister(&next);
}

} // namespace
