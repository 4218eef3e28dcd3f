// The event console's rows, columns, groups and colours.
#include "mapcommands/events/EventReport.h"

#include "mapcommands/events/EventConsoleIds.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <ctime>
#include <iterator>

namespace mapcommands::events {

// Keeps the console's list of events and turns it into the rows to draw. LoadEvents and AddEvent
// make one record per event item, UpdateEvent refreshes it, and Rows applies the sort and the
// grouping without changing the stored order; only MoveRecords rearranges that. Records copy the
// shown values but keep a plain pointer to the item, so they must go when the item goes. The
// column table is also indexed by column number, so its order must follow the kCol constants. The
// last functions prepare the texts and journal notes for the property sheet.
const std::array<EventColumn, kColumnCount>& EventColumns() {
    static const std::array<EventColumn, kColumnCount> columns = {{
        {kColSelected, "Selected", 18, false, 11, true, true},
        {kColNumber, "No.", 30, true, -1, true, true},
        {kColDevice, "Device", 50, true, -1, true, true},
        {kColInterface, "Interface", 50, true, -1, true, false},
        {kColFirstTime, "First Time", 100, true, -1, true, false},
        {kColLastTime, "Last Time", 100, true, -1, true, true},
        {kColName, "Name", 100, true, -1, true, true},
        {kColCriticality, "Criticality", 50, true, -1, true, true},
        {kColMessage, "Message", 200, true, -1, true, true},
        {kColCount, "Count", 30, true, -1, true, true},
    }};
    return columns;
}

namespace {
// Fails when the C library cannot express the time as a calendar date; the callers then fall back
// to an empty text or to "AM".
bool LocalTime(std::int64_t time, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(time);
    return localtime_r(&t, &out) != nullptr;
}
} // namespace

std::string FormatEventTime(std::int64_t time) {
    std::tm tm{};
    if (!LocalTime(time, tm))
        return {};
    char text[64];
    // strftime returns 0 when the text does not fit, and the buffer is then undefined, so an empty
    // text is used instead.
    return std::strftime(text, sizeof text, "%b/%d/%Y %H:%M:%S", &tm) ? text : "";
}

std::string TimeGroupCaption(std::int64_t time) {
    std::tm tm{};
    // 11:59 gives "AM" and 12:00 gives "PM"; a time that cannot be converted counts as "AM".
    return LocalTime(time, tm) && tm.tm_hour >= 12 ? "PM" : "AM";
}

// The item must not be null, as its values are copied here. The number, device, interface, name
// and criticality stay as they are now; Refresh does not read them again.
EventRecord::EventRecord(QV_Event::EventItem* eventItem)
    : item(eventItem), number(eventItem->GetNumber()), device(eventItem->device),
      interfaceName(eventItem->interfaceName), name(eventItem->GetEventName()),
      criticality(QV_Event::EventEntry::Criticality2String(eventItem->GetCriticality())),
      message(eventItem->message), firstTime(eventItem->firstTime), lastTime(eventItem->lastTime),
      count(eventItem->count) {}

// Takes over only what changes when an event repeats: its last time, its count and its message.
void EventRecord::Refresh() {
    lastTime = item->lastTime;
    count = item->count;
    message = item->message;
}

std::string EventRecord::Text(int column) const {
    switch (column) {
    case kColSelected:
        // This column shows an image instead of text.
        return {};
    case kColNumber:
        return std::to_string(number);
    case kColDevice:
        return device;
    case kColInterface:
        return interfaceName;
    case kColFirstTime:
        return FormatEventTime(firstTime);
    case kColLastTime:
        return FormatEventTime(lastTime);
    case kColName:
        return name;
    case kColCriticality:
        return criticality;
    case kColMessage:
        return message;
    case kColCount:
        return std::to_string(count);
    default:
        return {};
    }
}

// Gives the value to compare for the columns that IsNumeric lists; text columns give 0 and must be
// compared by Text.
std::int64_t EventRecord::Number(int column) const {
    switch (column) {
    case kColSelected:
        return read ? 1 : 0;
    case kColNumber:
        return number;
    case kColFirstTime:
        return firstTime;
    case kColLastTime:
        return lastTime;
    case kColCount:
        return count;
    default:
        return 0;
    }
}

namespace {
// Must agree with the cases of Number, or a column would compare as all equal. As text, 10 would
// sort before 9, and times would sort by the name of their month.
bool IsNumeric(int column) {
    return column == kColSelected || column == kColNumber || column == kColFirstTime ||
           column == kColLastTime || column == kColCount;
}
} // namespace

EventReport::EventReport() {
    for (const EventColumn& c : EventColumns())
        m_visible[static_cast<size_t>(c.index)] = c.visible;
}

// Compares addresses only, so it can be asked about an item without reading it.
EventRecord* EventReport::FindRecord(const QV_Event::EventItem* item) const {
    for (const auto& r : m_records)
        if (r->item == item)
            return r.get();
    return nullptr;
}

// The log replaces its items when it reloads: records of items it no
// longer holds would point at freed memory, and an item that has a record
// must not get a second one.
bool EventReport::LoadEvents(const std::map<std::int32_t, QV_Event::EventItem*>& events) {
    std::set<const QV_Event::EventItem*> held;
    for (const auto& [number, item] : events)
        held.insert(item);
    // Old records go before the limit is checked, which makes room for new items.
    std::erase_if(m_records, [&held](const std::unique_ptr<EventRecord>& r) { return !held.count(r->item); });
    for (const auto& [number, item] : events) {
        if (!item || FindRecord(item))
            continue;
        if (GetRecordCount() >= kMaxEvents)
            return true;
        m_records.push_back(std::make_unique<EventRecord>(item));
    }
    return false;
}

// Refuses a null item, one that already has a record, and any item once the limit is reached;
// false tells the view that nothing changed.
bool EventReport::AddEvent(QV_Event::EventItem* item) {
    if (!item || FindRecord(item) || GetRecordCount() >= kMaxEvents)
        return false;
    m_records.push_back(std::make_unique<EventRecord>(item));
    return true;
}

bool EventReport::UpdateEvent(QV_Event::EventItem* item) {
    EventRecord* record = item ? FindRecord(item) : nullptr;
    if (!record)
        return false;
    record->Refresh();
    return true;
}

void EventReport::RemoveAllEvents() {
    m_records.clear();
}

void EventReport::DeleteEvents(const std::set<const EventRecord*>& selected, QV_Event::EventViewer& viewer) {
    for (size_t i = 0; i < m_records.size();) {
        // The index moves on only past a record that stays: after an erase the next record has
        // slid into the same place.
        if (!selected.count(m_records[i].get())) {
            ++i;
            continue;
        }
        // The pointer is saved because erasing destroys the record. The record goes first, so none
        // points at the item when the viewer deletes it.
        QV_Event::EventItem* item = m_records[i]->item;
        m_records[i]->item = nullptr;
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
        if (item)
            viewer.DeleteEvent(item);
    }
}

void EventReport::SetColumnVisible(int column, bool visible) {
    if (column >= 0 && column < kColumnCount)
        m_visible[static_cast<size_t>(column)] = visible;
}

void EventReport::GroupBy(int column) {
    if (column >= 0 && column < kColumnCount)
        m_groupColumn = column;
}

void EventReport::SortBy(int column, bool ascending) {
    // Column -1 is allowed and turns sorting off; the test for a negative column comes first so
    // that the table is not indexed with it.
    if (column >= -1 && column < kColumnCount && (column < 0 || EventColumns()[column].sortable)) {
        m_sortColumn = column;
        m_ascending = ascending;
    }
}

// Times fall into two groups by half of the day, whatever the date, so 09:00 on two different days
// gives "AM" for both. Other columns group by their text, such as "Count: 3".
std::string EventReport::GroupCaption(const EventRecord& record, int column) const {
    if (column == kColSelected)
        return record.read ? "Message status: Read" : "Message status: Unread";
    if (column == kColFirstTime)
        return TimeGroupCaption(record.firstTime);
    if (column == kColLastTime)
        return TimeGroupCaption(record.lastTime);
    return std::string(EventColumns()[column].caption) + ": " + record.Text(column);
}

std::vector<EventRow> EventReport::Rows() const {
    std::vector<EventRecord*> ordered;
    for (const auto& r : m_records)
        ordered.push_back(r.get());
    if (m_sortColumn >= 0) {
        const int col = m_sortColumn;
        const bool asc = m_ascending;
        // A stable sort leaves equal records in their stored order, so an order made by dragging
        // survives among them.
        std::stable_sort(
            ordered.begin(), ordered.end(), [col, asc](const EventRecord* a, const EventRecord* b) {
                if (IsNumeric(col))
                    return asc ? a->Number(col) < b->Number(col) : a->Number(col) > b->Number(col);
                return asc ? a->Text(col) < b->Text(col) : a->Text(col) > b->Text(col);
            });
    }
    std::vector<EventRow> rows;
    if (m_groupColumn < 0) {
        for (EventRecord* r : ordered)
            rows.push_back({r, {}});
        return rows;
    }
    // The map orders the groups by caption as text, so "Count: 10" stands before "Count: 2".
    // Within a group the sorted order is kept.
    std::map<std::string, std::vector<EventRecord*>> groups;
    for (EventRecord* r : ordered)
        groups[GroupCaption(*r, m_groupColumn)].push_back(r);
    for (const auto& [caption, members] : groups) {
        rows.push_back({nullptr, caption});
        for (EventRecord* r : members)
            rows.push_back({r, {}});
    }
    return rows;
}

// Writes one line per record: 1 or 0 for read, then the cells from the number on, each after a
// tab. RecordsOfDragData relies on the number being the first cell.
std::string EventReport::DragData(const std::vector<const EventRecord*>& records) {
    std::string data;
    for (const EventRecord* record : records) {
        data += record->read ? "1" : "0";
        for (int c = kColNumber; c < kColumnCount; ++c) {
            std::string cell = record->Text(c);
            // Tabs and line breaks inside a cell become blanks, as they would otherwise split it
            // into further cells or lines.
            std::replace_if(
                cell.begin(), cell.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; },
                ' ');
            data += '\t' + cell;
        }
        data += '\n';
    }
    return data;
}

std::vector<const EventRecord*> EventReport::RecordsOfDragData(const std::string& data) const {
    std::vector<const EventRecord*> records;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        // The last line may lack its line break and then runs to the end of the data.
        if (end == std::string::npos)
            end = data.size();
        const std::string line = data.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find('\t');
        if (first == std::string::npos)
            continue;
        // Cuts out the text between the first two tabs. With tabs at 1 and 4 the length is 4 - 1 -
        // 1 = 2, as for the number 17. Without a second tab the length is huge and substr stops at
        // the end of the line.
        const std::string number = line.substr(first + 1, line.find('\t', first + 1) - first - 1);
        for (const auto& r : m_records)
            if (std::to_string(r->number) == number &&
                std::find(records.begin(), records.end(), r.get()) == records.end()) {
                records.push_back(r.get());
                break;
            }
    }
    return records;
}

// Dropping rows on one of themselves leaves no row to stand before, so they go to the end.
void EventReport::MoveRecords(const std::vector<const EventRecord*>& moved, const EventRecord* before) {
    if (std::find(moved.begin(), moved.end(), before) != moved.end())
        before = nullptr;
    // Each moved record gets the slot of its place in moved, so the dragged order decides and not
    // the stored one. Records A B C D with D and B moved before C become A D B C.
    std::vector<std::unique_ptr<EventRecord>> taken(moved.size());
    std::vector<std::unique_ptr<EventRecord>> rest;
    for (auto& r : m_records) {
        const auto at = std::find(moved.begin(), moved.end(), r.get());
        if (at != moved.end())
            taken[static_cast<std::size_t>(at - moved.begin())] = std::move(r);
        else
            rest.push_back(std::move(r));
    }
    // Searched only when rest is complete, since adding to the vector could invalidate the
    // iterator. A null target matches no record and gives the end.
    auto place =
        std::find_if(rest.begin(), rest.end(), [before](const auto& r) { return r.get() == before; });
    std::vector<std::unique_ptr<EventRecord>> kept;
    for (auto& r : taken)
        if (r)
            kept.push_back(std::move(r));
    rest.insert(place, std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    m_records = std::move(rest);
}

// The mark for a selected row hides whether it has been read; the read or unread image returns
// with the deselection.
int EventRowImage(const EventRecord& record, bool selected) {
    if (selected)
        return kImageSelectedRow;
    return record.read ? kImageRead : kImageUnread;
}

// The first test that holds decides: fixed, then disabled, then marked, and only then the
// criticality. A marked event that is disabled is therefore grey, and a criticality outside 0 to 7
// is white.
COLORREF EventRowColour(const QV_Event::EventItem& item, bool enabled) {
    if (item.fixed)
        return RGB(240, 240, 240);
    if (!enabled)
        return RGB(192, 192, 192);
    if (item.marked)
        return RGB(0, 128, 255);
    switch (item.GetCriticality()) {
    case 0:
    case 1:
        return RGB(192, 0, 0);
    case 2:
        return RGB(255, 0, 0);
    case 3:
        return RGB(255, 128, 128);
    case 4:
        return RGB(255, 128, 192);
    case 5:
        return RGB(255, 255, 0);
    case 6:
        return RGB(0, 128, 0);
    case 7:
        return RGB(0, 255, 0);
    default:
        return RGB(255, 255, 255);
    }
}

namespace {
// Times as the user's locale writes a date and time.
std::string LocaleTime(std::int64_t time) {
    return QLocale::system()
        .toString(QDateTime::fromSecsSinceEpoch(time), QLocale::ShortFormat)
        .toStdString();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first character to keep, and substr from npos would throw.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

std::vector<std::pair<std::string, std::string>> EventInformation(const QV_Event::EventItem& item) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (!item.device.empty())
        rows.emplace_back("Device", item.device);
    if (!item.interfaceName.empty())
        rows.emplace_back("Interface", item.interfaceName);
    rows.emplace_back("Event Name", item.GetEventName());
    rows.emplace_back("Message", item.message);
    // An event that came once shows a single time; from a count of 2 on, both times and the count
    // are listed.
    if (item.count < 2) {
        rows.emplace_back("Time", LocaleTime(item.lastTime));
    } else {
        rows.emplace_back("First Time", LocaleTime(item.firstTime));
        rows.emplace_back("Last Time", LocaleTime(item.lastTime));
        rows.emplace_back("Count", std::to_string(item.count));
    }
    // The properties of the event's entry follow the fixed rows in the order the entry gives them.
    for (const auto& property : item.GetEntry()->GetEventProperties())
        rows.push_back(property);
    return rows;
}

std::vector<std::string> EventJournalList::Lines(const QV_Event::EventItem& item) {
    std::vector<std::string> lines;
    const auto& journal = item.GetJournal();
    // Read from the back, so the journal's last note stands at the top; RemoveAt reverses this
    // again.
    for (auto it = journal.rbegin(); it != journal.rend(); ++it)
        lines.push_back(LocaleTime(it->addTime) + ", " + it->addUser + "\r\n" + it->content);
    return lines;
}

bool EventJournalList::Add(QV_Event::EventItem& item, const std::string& text, const std::string& user,
                           std::int64_t now) {
    // The text is cut first and trimmed afterwards, so leading blanks use up part of kMaxNote.
    // What is left may be empty, and then nothing is added.
    const std::string content = Trimmed(text.substr(0, kMaxNote));
    if (content.empty())
        return false;
    item.AddJournal({now, user, content});
    return true;
}

bool EventJournalList::RemoveAt(QV_Event::EventItem& item, int position) {
    const int size = static_cast<int>(item.GetJournal().size());
    if (position < 0 || position >= size)
        return false;
    // Position 0 is the last note of the journal: with 5 notes, position 0 removes index 4 and
    // position 4 removes index 0.
    return item.RemoveJournal(static_cast<size_t>(size - 1 - position));
}

// The colour follows the place in the list and not the note, so after a deletion the notes below
// it change colour.
COLORREF EventJournalList::LineColour(int position) {
    return position % 2 == 0 ? RGB(250, 250, 180) : RGB(180, 210, 250);
}

} // namespace mapcommands::events
