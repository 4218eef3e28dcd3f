// The event console's rows, without a window: one record per event the
// event log shows (at most kMaxEvents), the ten columns with their
// visibility, the grouping by one column and the order of the rows, and the
// colour a row is painted in. The records point at the log's items; every
// way an item leaves the log (deleted, cleared, reloaded) takes its record
// with it, so that no record is left pointing at a freed item.
#pragma once

#include "outside/eventlog/EventViewer.h"

#include "win32/Win32Types.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mapcommands::events {

constexpr int kMaxEvents = 2000;
constexpr const char* kTooManyEventsText =
    "Event console cannot display more than %d events. Please delete some "
    "older events and re-open the event console.";
constexpr const char* kTooManyEventsLog = "Event console cannot display more than %d events";

enum EventColumnIndex : int {
    kColSelected,
    kColNumber,
    kColDevice,
    kColInterface,
    kColFirstTime,
    kColLastTime,
    kColName,
    kColCriticality,
    kColMessage,
    kColCount,
    kColumnCount,
};

struct EventColumn {
    int index;
    const char* caption;
    int width;
    bool autoSize;
    int icon; // -1 for none
    bool sortable;
    bool visible;
};
const std::array<EventColumn, kColumnCount>& EventColumns();

// "%b/%d/%Y %H:%M:%S" in local time.
std::string FormatEventTime(std::int64_t time);
// The group a time falls in: afternoon (hour 12 or later) or morning.
std::string TimeGroupCaption(std::int64_t time);

// One row. Its cells are taken from the item when the row is made; an update
// refreshes the last time, the count and the message only.
struct EventRecord {
    explicit EventRecord(QV_Event::EventItem* item);
    void Refresh();
    std::string Text(int column) const;
    // The value rows are ordered by in a column (numbers and times by value).
    std::int64_t Number(int column) const;

    QV_Event::EventItem* item; // the log's
    bool read = false;
    std::int32_t number;
    std::string device, interfaceName, name, criticality, message;
    std::int64_t firstTime, lastTime;
    std::int32_t count;
};

// What the report shows, in display order: a group row (caption, no
// record) before the records of its group.
struct EventRow {
    EventRecord* record = nullptr;
    std::string groupCaption;
    bool IsGroup() const { return record == nullptr; }
};

class EventReport {
public:
    EventReport();

    // Adds a record for every event that has none yet, in key order, up to
    // kMaxEvents records; records of items the events no longer hold go.
    // True when events were left out for the limit.
    bool LoadEvents(const std::map<std::int32_t, QV_Event::EventItem*>& events);
    // False (nothing added) for a null item, an item shown already, or when
    // the report holds kMaxEvents records.
    bool AddEvent(QV_Event::EventItem* item);
    // Refreshes the first record of the item; false when it has none.
    bool UpdateEvent(QV_Event::EventItem* item);
    void RemoveAllEvents();
    // Deletes the selected records' events through the viewer and the records.
    void DeleteEvents(const std::set<const EventRecord*>& selected, QV_Event::EventViewer& viewer);

    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    EventRecord* GetRecord(int index) const { return m_records.at(static_cast<size_t>(index)).get(); }
    EventRecord* FindRecord(const QV_Event::EventItem* item) const;

    bool IsColumnVisible(int column) const { return m_visible.at(static_cast<size_t>(column)); }
    void SetColumnVisible(int column, bool visible);
    // Grouping by one column (-1: none).
    int GetGroupColumn() const { return m_groupColumn; }
    void GroupBy(int column);
    void ClearGrouping() { m_groupColumn = -1; }
    void SortBy(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }

    // The rows: grouped (groups in ascending caption order) and ordered.
    std::vector<EventRow> Rows() const;

    // Rows dragged out of the console, in kEventDragFormat: one line per
    // record, its read mark (1 or 0) and then the texts of the other nine
    // columns, separated by tabs.
    static std::string DragData(const std::vector<const EventRecord*>& records);
    // The records of this report that dragged lines stand for (by event
    // number), in the drag's order; lines of other events are left out.
    std::vector<const EventRecord*> RecordsOfDragData(const std::string& data) const;
    // Moves the records, in their order, to just before `before`; to the end
    // when before is null or one of them.
    void MoveRecords(const std::vector<const EventRecord*>& moved, const EventRecord* before);
    std::string GroupCaption(const EventRecord& record, int column) const;

private:
    std::vector<std::unique_ptr<EventRecord>> m_records;
    std::array<bool, kColumnCount> m_visible{};
    int m_groupColumn = -1;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

// The background of an event's row: fixed events light grey, disabled ones
// silver, marked ones blue, the rest by criticality.
COLORREF EventRowColour(const QV_Event::EventItem& item, bool enabled);

// The image of a row's first cell: the selected row's mark, else the
// record's read or unread image.
int EventRowImage(const EventRecord& record, bool selected);

// The rows of the information page: (property, value).
std::vector<std::pair<std::string, std::string>> EventInformation(const QV_Event::EventItem& item);

// The journal page's work on an item's notes, newest first.
class EventJournalList {
public:
    static constexpr const char* kEmptyNoteText = "Please enter the journal content.";
    static constexpr const char* kNoSelectionText = "Please select an item to delete.";
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete the item?";
    static constexpr int kMaxNote = 300;
    // "<add time>, <add user>\r\n<content>", the last note first.
    static std::vector<std::string> Lines(const QV_Event::EventItem& item);
    // Adds the trimmed text as a note; false (nothing added) for a text of
    // spaces only.
    static bool Add(QV_Event::EventItem& item, const std::string& text, const std::string& user,
                    std::int64_t now);
    // Removes the note shown at list position; false when there is none.
    static bool RemoveAt(QV_Event::EventItem& item, int position);
    // Alternating backgrounds by list position.
    static COLORREF LineColour(int position);
};

} // namespace mapcommands::events
