// Publish and subscribe by event id. Handlers run on the publishing thread,
// outside the dispatcher's lock, over a snapshot of the subscribers; one that
// is unregistered meanwhile is skipped, and unregistering waits for a handler
// running on another thread, so a destroyed subscriber is never called.
#include "corelib/EventDispatcher.h"

#include "SafeCallList.h"

#include <atomic>
#include <map>

using corelib_detail::CallEntry;
using Entry = CallEntry<EventSubscriber>;
using EntryPtr = std::shared_ptr<Entry>;

namespace {
// Guards creating and destroying the instance; the atomic pointer lets other readers go without
// it.
std::mutex g_instanceMutex;
std::atomic<EventDispatcher*> g_instance{nullptr};
} // namespace

// Subscribers are kept per event id in the order they registered. Entries are shared pointers, so
// one that a publisher still holds in its snapshot outlives its removal from the map.
struct EventDispatcher::Impl {
    std::mutex mutex;
    std::condition_variable cv;
    std::map<int, std::vector<EntryPtr>> byEvent;

    // Publishers walk this copy, so a handler may register or unregister without upsetting the
    // loop. A subscriber added during a publish is not in the copy already taken.
    std::vector<EntryPtr> Snapshot(int eventId) {
        std::lock_guard lock(mutex);
        auto it = byEvent.find(eventId);
        return it == byEvent.end() ? std::vector<EntryPtr>() : it->second;
    }

    // Takes away the entries matching pred and waits until none is in use.
    template <class Pred> std::vector<EntryPtr> Remove(Pred pred) {
        std::unique_lock lock(mutex);
        std::vector<EntryPtr> removed;
        for (auto it = byEvent.begin(); it != byEvent.end();) {
            auto& list = it->second;
            for (auto e = list.begin(); e != list.end();) {
                if (pred(**e)) {
                    (*e)->alive = false;
                    removed.push_back(*e);
                    e = list.erase(e);
                } else {
                    ++e;
                }
            }
            // Event ids without subscribers are dropped, so the map does not fill up with empty
            // lists.
            it = list.empty() ? byEvent.erase(it) : std::next(it);
        }
        // The entries are already out of the map, so no new snapshot can pick them up during the
        // wait.
        corelib_detail::WaitIdle(lock, cv, removed);
        return removed;
    }
};

EventSubscriber::~EventSubscriber() {
    // Reads g_instance rather than calling Instance(), which would create a dispatcher just to
    // leave it.
    if (EventDispatcher* d = g_instance.load())
        d->UnRegister(this);
}

EventDispatcher::EventDispatcher() : m_impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() = default;

EventDispatcher* EventDispatcher::Instance() {
    if (EventDispatcher* d = g_instance.load())
        return d;
    std::lock_guard lock(g_instanceMutex);
    // Checked again under the lock, since another thread may have created the instance between the
    // first look and here.
    if (!g_instance.load())
        g_instance = new EventDispatcher();
    return g_instance.load();
}

bool EventDispatcher::Destroy() {
    std::lock_guard lock(g_instanceMutex);
    // Cleared first, so a subscriber destroyed from now on finds no dispatcher and does not touch
    // the one being deleted.
    EventDispatcher* d = g_instance.exchange(nullptr);
    if (!d)
        return false;
    std::vector<EntryPtr> removed = d->m_impl->Remove([](const Entry&) { return true; });
    delete d;
    std::vector<EventSubscriber*> told;
    for (const EntryPtr& e : removed) {
        // A subscriber to three events has three entries but gets a single PostDestroy.
        if (std::find(told.begin(), told.end(), e->target) != told.end())
            continue;
        told.push_back(e->target);
        // Runs with g_instanceMutex held and g_instance null, so PostDestroy must not call
        // Instance(), which would wait for that mutex.
        e->target->PostDestroy();
    }
    return true;
}

// Returns 1 for a new registration, 0 for a null subscriber or one already registered for this
// event.
int EventDispatcher::Register(int eventId, EventSubscriber* subscriber) {
    if (!subscriber)
        return 0;
    std::lock_guard lock(m_impl->mutex);
    auto& list = m_impl->byEvent[eventId];
    for (const EntryPtr& e : list)
        if (e->target == subscriber)
            return 0;
    auto e = std::make_shared<Entry>();
    e->target = subscriber;
    e->key = eventId;
    list.push_back(std::move(e));
    return 1;
}

void EventDispatcher::UnRegister(EventSubscriber* subscriber) {
    m_impl->Remove([subscriber](const Entry& e) { return e.target == subscriber; });
}

void EventDispatcher::UnRegister(int eventId, EventSubscriber* subscriber) {
    // Registrations of the same subscriber for other events stay.
    m_impl->Remove([=](const Entry& e) { return e.target == subscriber && e.key == eventId; });
}

bool EventDispatcher::IsRegistered(int eventId, const EventSubscriber* subscriber) const {
    std::lock_guard lock(m_impl->mutex);
    auto it = m_impl->byEvent.find(eventId);
    if (it == m_impl->byEvent.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const EntryPtr& e) { return e->target == subscriber; });
}

int EventDispatcher::IsDoable(int eventId, int code, void* sender, void* data, void* data2) {
    PublishData pd{eventId, code, sender, data, data2};
    for (const EntryPtr& e : m_impl->Snapshot(eventId)) {
        // Stays 1 when the entry is skipped, so a subscriber that has been taken away cannot veto.
        int allowed = 1;
        corelib_detail::CallIfAlive(m_impl->mutex, m_impl->cv, e,
                                    [&](EventSubscriber* s) { allowed = s->IsDoable(pd); });
        // The first 0 is a veto and later subscribers are not asked. With no subscribers the
        // answer is 1.
        if (!allowed)
            return 0;
    }
    return 1;
}

// Two rounds: OnPublishBefore is called only once the IsDoable round has passed. A veto in the
// second round does not tell the subscribers already called that the event was refused.
int EventDispatcher::DoBefore(int eventId, int code, void* sender, void* data, void* data2) {
    if (!IsDoable(eventId, code, sender, data, data2))
        return 0;
    PublishData pd{eventId, code, sender, data, data2};
    for (const EntryPtr& e : m_impl->Snapshot(eventId)) {
        int allowed = 1;
        corelib_detail::CallIfAlive(m_impl->mutex, m_impl->cv, e,
                                    [&](EventSubscriber* s) { allowed = s->OnPublishBefore(pd); });
        if (!allowed)
            return 0;
    }
    return 1;
}

// Nothing can be vetoed here; the result counts the handlers that were called, leaving out skipped
// entries.
int EventDispatcher::DoAfter(int eventId, int code, void* sender, void* data, void* data2) {
    PublishData pd{eventId, code, sender, data, data2};
    int told = 0;
    for (const EntryPtr& e : m_impl->Snapshot(eventId))
        if (corelib_detail::CallIfAlive(m_impl->mutex, m_impl->cv, e,
                                        [&](EventSubscriber* s) { s->OnPublishAfter(pd); }))
            ++told;
    return told;
}
