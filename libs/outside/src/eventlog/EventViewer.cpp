// The viewer registry of the event log: viewers by name, forgotten when they
// go so that the log never reports into a viewer that no longer exists.
#include "outside/eventlog/EventViewer.h"

#include "outside/CallLog.h"

#include <map>
#include <mutex>

namespace QV_Event {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, EventViewer*>& Viewers() {
    static std::map<std::string, EventViewer*> v;
    return v;
}
} // namespace

EventViewer::~EventViewer() {
    Unregister(this);
}

bool EventViewer::Register(const std::string& name, EventViewer* viewer) {
    OUTSIDE_RECORD("EventViewer::Register");
    if (!viewer)
        return false;
    std::lock_guard lock(Mutex());
    Viewers()[name] = viewer;
    return true;
}

void EventViewer::Unregister(EventViewer* viewer) {
    std::lock_guard lock(Mutex());
    for (auto it = Viewers().begin(); it != Viewers().end();) {
        if (it->second == viewer)
            it = Viewers().erase(it);
        else
            ++it;
    }
}

EventViewer* EventViewer::Find(const std::string& name) {
    std::lock_guard lock(Mutex());
    auto it = Viewers().find(name);
    return it == Viewers().end() ? nullptr : it->second;
}

} // namespace QV_Event
