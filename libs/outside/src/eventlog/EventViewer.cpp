// The event log's viewers: each keeps the events it is shown in a store file
// of its own, and the registry by name lets modules raise events into every
// viewer attached. A viewer that goes is forgotten first, so that the log
// never reports into a viewer that no longer exists.
#include "outside/eventlog/EventViewer.h"

#include "outside/CallLog.h"

#include "corelib/QVFileSystem.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace QV_Event {
namespace {
// Keeps a log of events in memory and in a text file, and passes raised events to the viewers
// listed in a process-wide map. Raise copies the map's pointers and calls Record on each, which
// counts up a matching event or makes a new numbered one and then calls a hook. Each viewer's
// m_lock guards its items, disabled names and next number, while the registry and the callables
// have mutexes of their own. Register loads the store; changes reach the file only through Save,
// which Destroy calls for a viewer that is not read-only.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
// The map holds plain pointers and owns no viewer, so a viewer must be taken out before it is
// freed. Hold RegistryMutex() around each use.
std::map<std::string, EventViewer*>& Viewers() {
    static std::map<std::string, EventViewer*> v;
    return v;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The store holds one record a line, its fields separated by tabs; a tab, a
// line break or a backslash inside a field is written with a backslash.
std::string Escape(const std::string& text) {
    // Working character by character keeps two cases apart: a real tab becomes a backslash and t,
    // while a backslash followed by the letter t becomes two backslashes and t.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    // Starting with one empty field means that even an empty line gives f[0], which ReadStore
    // reads without a size check.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            // Steps past the character after the backslash. An unknown escape gives the character
            // itself, which is also how a doubled backslash becomes one; a lone backslash at the
            // end of the line falls to the last branch and is kept.
            const char n = line[++i];
            fields.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool ToInt(const std::string& text, std::int64_t& value) {
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        // For "12x" stoll stops with used at 2, and the length of 3 makes the result false. Empty
        // or out-of-range text throws and ends in the catch.
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool SameEvent(const EventItem& item, const RaisedEvent& raised) {
    // Only name, device and interface decide a repeat. Criticality, message and properties may
    // differ, and the event is still counted as the same one.
    return item.GetEventName() == raised.eventName && item.device == raised.device &&
           item.interfaceName == raised.interfaceName;
}
} // namespace

EventViewer::EventViewer() : m_storeFile(QVFileSystem::GetCurrentUserFolder() / "EventLog" / "events.txt") {}

EventViewer::~EventViewer() {
    Unregister(this);
}

void EventViewer::SetStoreFile(const std::filesystem::path& file) {
    std::lock_guard lock(m_lock);
    m_storeFile = file;
}

std::filesystem::path EventViewer::GetStoreFile() const {
    std::lock_guard lock(m_lock);
    return m_storeFile;
}

// A line that cannot be read is skipped; the rest of the store still counts.
bool EventViewer::ReadStore(std::map<std::int32_t, std::unique_ptr<EventItem>>& items,
                            std::set<std::string>& disabled, std::int32_t& next) const {
    // Takes no lock itself, because LoadStoreParts and Reload already hold m_lock when they call
    // it.
    std::ifstream in(m_storeFile);
    if (!in)
        return false;
    // P, C and J lines carry no event number and go to the event read last, so Save must write
    // them straight after its E line. Those before the first event are skipped.
    EventItem* last = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        std::int64_t a = 0, b = 0, c = 0, d = 0;
        if (f[0] == "N" && f.size() == 2 && ToInt(f[1], a)) {
            next = static_cast<std::int32_t>(a);
        } else if (f[0] == "D" && f.size() == 2) {
            disabled.insert(f[1]);
        } else if (f[0] == "E" && f.size() == 12 && ToInt(f[1], a) && ToInt(f[3], b) && ToInt(f[7], c) &&
                   ToInt(f[8], d)) {
            // The twelve fields are E, number, name, criticality, device, interface, message,
            // count, first time, last time, fixed and marked, in the order in which Save writes
            // them.
            std::int64_t lastTime = 0;
            if (!ToInt(f[9], lastTime))
                continue;
            auto item = std::make_unique<EventItem>(static_cast<std::int32_t>(a),
                                                    std::make_shared<EventEntry>(f[2], static_cast<int>(b)));
            item->device = f[4];
            item->interfaceName = f[5];
            item->message = f[6];
            item->count = static_cast<std::int32_t>(c);
            item->firstTime = d;
            item->lastTime = lastTime;
            item->fixed = f[10] == "1";
            item->marked = f[11] == "1";
            last = item.get();
            // Keeps the next number above every stored one even when the N line is missing or too
            // low: with next at 1 and an event numbered 5, it becomes 6.
            if (item->GetNumber() >= next)
                next = item->GetNumber() + 1;
            items[item->GetNumber()] = std::move(item);
        } else if (f[0] == "P" && f.size() == 3 && last) {
            last->GetEntry()->AddProperty(f[1], f[2]);
        } else if (f[0] == "C" && f.size() == 2 && last) {
            last->GetEntry()->AddCallable(f[1]);
        } else if (f[0] == "J" && f.size() == 4 && last && ToInt(f[1], a)) {
            last->AddJournal({a, f[2], f[3]});
        }
    }
    return true;
}

// The head of the store is the disabled event kinds, its body the events;
// either part read keeps the numbering going on after the stored events.
bool EventViewer::LoadStoreParts(bool head, bool body) {
    std::lock_guard lock(m_lock);
    std::map<std::int32_t, std::unique_ptr<EventItem>> items;
    std::set<std::string> disabled;
    std::int32_t next = 1;
    if (!ReadStore(items, disabled, next))
        return false;
    // A part that was not asked for is parsed and thrown away. The items replaced here are freed
    // at once, without a hook, so pointers taken earlier from GetEvents end with them.
    if (body)
        m_items = std::move(items);
    if (head)
        m_disabled = std::move(disabled);
    // The counter never goes back: holding 5 and reading 2 leaves 5, so a number handed out in
    // this run is not given again.
    m_nextNumber = std::max(m_nextNumber, next);
    return true;
}

bool EventViewer::LoadHead() {
    return LoadStoreParts(true, false);
}

bool EventViewer::LoadBody() {
    return LoadStoreParts(false, true);
}

// Written to a new file first, so that a failed write keeps the old store.
bool EventViewer::Save() {
    OUTSIDE_RECORD("EventViewer::Save");
    std::lock_guard lock(m_lock);
    std::error_code ec;
    std::filesystem::create_directories(m_storeFile.parent_path(), ec);
    std::filesystem::path temp = m_storeFile;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out)
            return false;
        // Storing the counter keeps the numbers of deleted events out of use: with events 1 to 3
        // recorded and number 3 deleted, N still says 4.
        out << "N\t" << m_nextNumber << '\n';
        for (const std::string& name : m_disabled)
            out << "D\t" << Escape(name) << '\n';
        for (const auto& [number, item] : m_items) {
            out << "E\t" << number << '\t' << Escape(item->GetEventName()) << '\t' << item->GetCriticality()
                << '\t' << Escape(item->device) << '\t' << Escape(item->interfaceName) << '\t'
                << Escape(item->message) << '\t' << item->count << '\t' << item->firstTime << '\t'
                << item->lastTime << '\t' << (item->fixed ? 1 : 0) << '\t' << (item->marked ? 1 : 0) << '\n';
            for (const auto& [name, value] : item->GetEntry()->GetEventProperties())
                out << "P\t" << Escape(name) << '\t' << Escape(value) << '\n';
            for (const auto& [key, name] : item->GetEntry()->GetCallables())
                out << "C\t" << Escape(name) << '\n';
            for (const EventJournal& note : item->GetJournal())
                out << "J\t" << note.addTime << '\t' << Escape(note.addUser) << '\t' << Escape(note.content)
                    << '\n';
        }
        // Flushing brings out write errors, such as a full disk, before the rename, and the end of
        // the block closes the file. On failure the old store is still under its name.
        if (!out.flush())
            return false;
    }
    std::filesystem::rename(temp, m_storeFile, ec);
    return !ec;
}

bool EventViewer::Delete() {
    std::lock_guard lock(m_lock);
    std::error_code ec;
    return std::filesystem::remove(m_storeFile, ec);
}

// The items go only after the viewer was told, so that nothing it shows
// points at a freed item while it clears.
void EventViewer::Clear() {
    std::map<std::int32_t, std::unique_ptr<EventItem>> gone;
    {
        std::lock_guard lock(m_lock);
        // After the swap the hook sees an empty log while gone still owns the items. The counter
        // and the disabled names are left alone, so numbering continues.
        gone.swap(m_items);
    }
    OnEventsCleared();
}

bool EventViewer::Reload() {
    std::map<std::int32_t, std::unique_ptr<EventItem>> items;
    std::set<std::string> disabled;
    std::int32_t next = 1;
    std::map<std::int32_t, std::unique_ptr<EventItem>> old;
    {
        std::lock_guard lock(m_lock);
        ReadStore(items, disabled, next);
        old.swap(m_items);
        m_items = std::move(items);
        m_disabled = std::move(disabled);
        m_nextNumber = std::max(m_nextNumber, next);
    }
    // The old items stay alive until the viewer has let go of them.
    OnEventsReloaded();
    return true;
}

std::map<std::int32_t, EventItem*> EventViewer::GetEvents() const {
    std::lock_guard lock(m_lock);
    // The map is a copy, but the items still belong to the viewer: a pointer lasts until that
    // event is deleted, cleared or replaced by a load.
    std::map<std::int32_t, EventItem*> events;
    for (const auto& [number, item] : m_items)
        events.emplace(number, item.get());
    return events;
}

bool EventViewer::HasEvent(const EventItem* item) const {
    if (!item)
        return false;
    std::lock_guard lock(m_lock);
    // Compares addresses without reading through item, so a caller may ask about a pointer whose
    // event has already gone.
    for (const auto& [number, held] : m_items)
        if (held.get() == item)
            return true;
    return false;
}

bool EventViewer::IsEnableEvent(const EventEntry* entry) const {
    std::lock_guard lock(m_lock);
    return entry && !m_disabled.count(entry->GetName());
}

void EventViewer::EnableEvent(const EventEntry* entry, bool enable) {
    if (!entry)
        return;
    std::lock_guard lock(m_lock);
    if (enable)
        m_disabled.erase(entry->GetName());
    else
        m_disabled.insert(entry->GetName());
}

bool EventViewer::DeleteEvent(EventItem* item) {
    std::lock_guard lock(m_lock);
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->second.get() == item) {
            m_items.erase(it);
            return true;
        }
    return false;
}

EventItem* EventViewer::Record(const RaisedEvent& raised) {
    EventItem* item = nullptr;
    bool added = false;
    {
        std::lock_guard lock(m_lock);
        if (m_disabled.count(raised.eventName))
            return nullptr;
        const std::int64_t time = raised.time ? raised.time : Now();
        for (auto& [number, held] : m_items)
            if (SameEvent(*held, raised)) {
                item = held.get();
                break;
            }
        if (item) {
            // The first time, criticality and properties stay as first recorded; the repeat's own
            // properties are dropped.
            ++item->count;
            item->lastTime = time;
            item->message = raised.message;
        } else {
            auto entry = std::make_shared<EventEntry>(raised.eventName, raised.criticality);
            for (const auto& [name, value] : raised.properties)
                entry->AddProperty(name, value);
            auto made = std::make_unique<EventItem>(m_nextNumber++, entry);
            made->device = raised.device;
            made->interfaceName = raised.interfaceName;
            made->message = raised.message;
            made->firstTime = made->lastTime = time;
            item = made.get();
            m_items[item->GetNumber()] = std::move(made);
            added = true;
        }
    }
    // Runs with m_lock released, so a hook can call methods that take it, such as GetEvents.
    if (added)
        OnEventAdded(item);
    else
        OnEventChanged(item);
    return item;
}

bool EventViewer::Register(const std::string& name, EventViewer* viewer) {
    OUTSIDE_RECORD("EventViewer::Register");
    if (!viewer)
        return false;
    // Both parts from one read of the store.
    viewer->LoadStoreParts(true, true);
    // The file is read before this lock is taken, so other registry users do not wait for it. A
    // store that cannot be opened does not stop registration, and a viewer already under this name
    // is replaced.
    std::lock_guard lock(RegistryMutex());
    Viewers()[name] = viewer;
    return true;
}

void EventViewer::Unregister(EventViewer* viewer) {
    std::lock_guard lock(RegistryMutex());
    for (auto it = Viewers().begin(); it != Viewers().end();) {
        // Goes on after a match because one viewer may be held under several names; erase already
        // returns the next position.
        if (it->second == viewer)
            it = Viewers().erase(it);
        else
            ++it;
    }
}

void EventViewer::Destroy(EventViewer* viewer) {
    if (!viewer)
        return;
    // Leaving the registry first keeps raises that start later from changing the log after it is
    // saved. The object itself is not freed; that stays with its owner.
    Unregister(viewer);
    if (!viewer->IsReadOnly())
        viewer->Save();
}

EventViewer* EventViewer::Find(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    auto it = Viewers().find(name);
    return it == Viewers().end() ? nullptr : it->second;
}

// Recorded outside the registry's lock: a viewer that is told may look
// viewers up itself.
void EventViewer::Raise(const RaisedEvent& raised) {
    std::vector<EventViewer*> viewers;
    {
        std::lock_guard lock(RegistryMutex());
        for (const auto& [name, viewer] : Viewers())
            viewers.push_back(viewer);
    }
    for (EventViewer* viewer : viewers)
        viewer->Record(raised);
}

// --- the items and entries ---

std::string EventEntry::Criticality2String(int criticality) {
    static const char* const kNames[] = {"Emergency", "Alert",  "Critical",      "Error",
                                         "Warning",   "Notice", "Informational", "Debug"};
    return criticality >= 0 && criticality < 8 ? kNames[criticality] : "Unknown";
}

bool EventItem::RemoveJournal(size_t index) {
    if (index >= m_journal.size())
        return false;
    m_journal.erase(m_journal.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

namespace {
std::mutex& CallableMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<ACallable>>& Callables() {
    static std::map<std::string, std::shared_ptr<ACallable>> c;
    return c;
}
} // namespace

void CallableEntities::Add(std::shared_ptr<ACallable> callable) {
    if (!callable)
        return;
    std::lock_guard lock(CallableMutex());
    Callables()[callable->GetName()] = std::move(callable);
}

void CallableEntities::Remove(const std::string& name) {
    std::lock_guard lock(CallableMutex());
    Callables().erase(name);
}

ACallable* CallableEntities::GetCallable(const std::string& name) {
    std::lock_guard lock(CallableMutex());
    auto it = Callables().find(name);
    // The pointer carries no share of ownership: it stays good while the map or someone else still
    // holds the callable.
    return it == Callables().end() ? nullptr : it->second.get();
}

} // namespace QV_Event
