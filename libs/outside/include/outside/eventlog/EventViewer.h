// The event log's viewer: the store of the events a program is shown, and
// the hook through which the log tells the program that events were added,
// changed, cleared or reloaded. A program derives its own viewer, registers
// it under a name, and destroys it (detaches it from the log) at close.
//
// The log may call a viewer from any thread; the viewer's own operations
// are serialised by its lock. The notifications are called without the lock
// held, after the change.
#pragma once

#include "outside/eventlog/EventItem.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace QV_Event {

// What a module raises.
struct RaisedEvent {
    std::string eventName;
    int criticality = kInformational;
    std::string device;
    std::string interfaceName;
    std::string message;
    std::int64_t time = 0; // seconds since 1970; 0 takes the time now
    EventEntry::Properties properties;
};

class EventViewer {
public:
    EventViewer();
    virtual ~EventViewer();

    // The store: its head (the numbering and the disabled entries) and its
    // body (the events) are read from the store file; Save writes both;
    // Delete removes the file. False when the file cannot be read or written.
    virtual bool LoadHead();
    virtual bool LoadBody();
    virtual bool Save();
    virtual bool Delete();
    // Whether the program keeps the viewer from changing the store.
    virtual bool IsReadOnly() const { return false; }
    // Forgets every event (the store keeps them until the next Save).
    virtual void Clear();

    virtual void OnEventAdded(EventItem* item) {}
    virtual void OnEventChanged(EventItem* item) {}
    virtual void OnEventsCleared() {}
    virtual void OnEventsReloaded() {}

    // The events by number, in number order. The items stay the viewer's.
    std::map<std::int32_t, EventItem*> GetEvents() const;
    // Whether item is one of the viewer's events now (an item that was
    // deleted or cleared is not).
    bool HasEvent(const EventItem* item) const;
    bool IsEnableEvent(const EventEntry* entry) const;
    void EnableEvent(const EventEntry* entry, bool enable);
    // Deletes the event; false when it is not the viewer's.
    bool DeleteEvent(EventItem* item);

    // Records a raised event: a repeat of an event of the same name, device
    // and interface counts up and takes the new time and message (changed),
    // anything else is a new event (added). A disabled entry records nothing.
    // Returns the item, or null.
    EventItem* Record(const RaisedEvent& raised);
    // Reads the store again in place of the events held (reloaded).
    bool Reload();

    // The store file; by default "EventLog/events.txt" in the user folder.
    void SetStoreFile(const std::filesystem::path& file);
    std::filesystem::path GetStoreFile() const;

    // Registering reads the store and attaches the viewer to the log.
    static bool Register(const std::string& name, EventViewer* viewer);
    static void Unregister(EventViewer* viewer);
    // Detaches the viewer at the program's close; what it recorded is
    // stored first, so that the next run shows it again.
    static void Destroy(EventViewer* viewer);
    static EventViewer* Find(const std::string& name);
    // A module raises an event: recorded by every registered viewer.
    static void Raise(const RaisedEvent& raised);

protected:
    mutable std::recursive_mutex m_lock;

private:
    bool LoadStoreParts(bool head, bool body);
    bool ReadStore(std::map<std::int32_t, std::unique_ptr<EventItem>>& items, std::set<std::string>& disabled,
                   std::int32_t& next) const;

    std::filesystem::path m_storeFile;
    std::map<std::int32_t, std::unique_ptr<EventItem>> m_items;
    std::set<std::string> m_disabled; // entry names
    std::int32_t m_nextNumber = 1;
};

} // namespace QV_Event
