// What the event log records: an event entry (the kind of event, with its
// criticality, properties and the actions it offers), and the event items
// raised for it, one per device and interface, each with its times, count
// and journal of notes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QV_Event {

class EventItem;

// Criticality of an entry, most urgent first.
enum EventCriticality : int {
    kEmergency = 0,
    kAlert = 1,
    kCritical = 2,
    kError = 3,
    kWarning = 4,
    kNotice = 5,
    kInformational = 6,
    kDebug = 7,
};

// One note of an event's journal.
struct EventJournal {
    std::int64_t addTime = 0; // seconds since 1970
    std::string addUser;
    std::string content;
};

// An action an event offers (acknowledge, open a tool ...), found by name.
class ACallable {
public:
    virtual ~ACallable() = default;
    virtual std::string GetName() const = 0;
    virtual void Invoke(EventItem* item) = 0;
};

// The actions known to the log, by name.
class CallableEntities {
public:
    static void Add(std::shared_ptr<ACallable> callable);
    static void Remove(const std::string& name);
    static ACallable* GetCallable(const std::string& name);
};

class EventEntry {
public:
    EventEntry(std::string name, int criticality) : m_name(std::move(name)), m_criticality(criticality) {}
    const std::string& GetName() const { return m_name; }
    int GetCriticality() const { return m_criticality; }
    // "Emergency", "Alert", ... "Debug"; "Unknown" for any other value.
    static std::string Criticality2String(int criticality);

    using Properties = std::vector<std::pair<std::string, std::string>>;
    const Properties& GetEventProperties() const { return m_properties; }
    void AddProperty(const std::string& name, const std::string& value) {
        m_properties.emplace_back(name, value);
    }
    // The names of the actions the entry offers, in key order.
    const std::map<int, std::string>& GetCallables() const { return m_callables; }
    void AddCallable(const std::string& name) {
        m_callables.emplace(static_cast<int>(m_callables.size()), name);
    }

private:
    std::string m_name;
    int m_criticality;
    Properties m_properties;
    std::map<int, std::string> m_callables;
};

// One event of one device (and interface): raised again, its count grows and
// its last time and message follow the newest.
class EventItem {
public:
    EventItem(std::int32_t number, std::shared_ptr<EventEntry> entry)
        : m_number(number), m_entry(std::move(entry)) {}

    std::int32_t GetNumber() const { return m_number; }
    EventEntry* GetEntry() const { return m_entry.get(); }
    const std::shared_ptr<EventEntry>& GetEntryShared() const { return m_entry; }
    const std::string& GetEventName() const { return m_entry->GetName(); }
    int GetCriticality() const { return m_entry->GetCriticality(); }

    std::string device;
    std::string interfaceName;
    std::string message;
    std::int32_t count = 1;
    std::int64_t firstTime = 0; // seconds since 1970
    std::int64_t lastTime = 0;
    // Kept from being enabled or disabled by the engineer.
    bool fixed = false;
    // Marked for attention.
    bool marked = false;

    const std::vector<EventJournal>& GetJournal() const { return m_journal; }
    void AddJournal(EventJournal note) { m_journal.push_back(std::move(note)); }
    // False when there is no note at index.
    bool RemoveJournal(size_t index);

private:
    std::int32_t m_number;
    std::shared_ptr<EventEntry> m_entry;
    std::vector<EventJournal> m_journal;
};

} // namespace QV_Event
