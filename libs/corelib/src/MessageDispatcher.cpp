// Receivers of window messages and commands, asked in order of their ids. As
// with events, a receiver taken away during a dispatch is skipped, and taking
// one away waits for a call running on another thread.
#include "corelib/MessageDispatcher.h"

#include "SafeCallList.h"

#include <atomic>
#include <map>

using Entry = corelib_detail::CallEntry<MessageReceiver>;
using EntryPtr = std::shared_ptr<Entry>;

namespace {
std::mutex g_instanceMutex;
std::atomic<MessageDispatcher*> g_instance{nullptr};
} // namespace

// One receiver per id; the map's ordering is what makes dispatching go from the lowest id to the
// highest.
struct MessageDispatcher::Impl {
    std::mutex mutex;
    std::condition_variable cv;
    std::map<int, EntryPtr> receivers;
    std::atomic<HWND> mainWnd{nullptr};

    std::vector<EntryPtr> Snapshot() {
        std::lock_guard lock(mutex);
        std::vector<EntryPtr> v;
        for (auto& [id, e] : receivers)
            v.push_back(e);
        return v;
    }
};

MessageReceiver::~MessageReceiver() {
    MessageDispatcher* d = g_instance.load();
    if (!d)
        return;
    std::unique_lock lock(d->m_impl->mutex);
    auto it = d->m_impl->receivers.find(m_id);
    // Register may have refused this receiver because another holds the same id. Comparing the
    // target keeps its destruction from removing that other one.
    if (it == d->m_impl->receivers.end() || it->second->target != this)
        return;
    // UnRegister locks the same mutex, which is not recursive, so it has to be released first.
    lock.unlock();
    d->UnRegister(m_id);
}

MessageDispatcher::MessageDispatcher() : m_impl(std::make_unique<Impl>()) {}
MessageDispatcher::~MessageDispatcher() = default;

MessageDispatcher* MessageDispatcher::Instance() {
    if (MessageDispatcher* d = g_instance.load())
        return d;
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance.load())
        g_instance = new MessageDispatcher();
    return g_instance.load();
}

bool MessageDispatcher::Destroy() {
    std::lock_guard lock(g_instanceMutex);
    MessageDispatcher* d = g_instance.exchange(nullptr);
    if (!d)
        return false;
    {
        // The inner block releases the lock before d is deleted, because the mutex belongs to d.
        // Waiting first matters too, as running calls use that mutex and the condition variable.
        std::unique_lock l(d->m_impl->mutex);
        std::vector<EntryPtr> all;
        for (auto& [id, e] : d->m_impl->receivers) {
            e->alive = false;
            all.push_back(e);
        }
        d->m_impl->receivers.clear();
        corelib_detail::WaitIdle(l, d->m_impl->cv, all);
    }
    delete d;
    return true;
}

void MessageDispatcher::SetMainWnd(HWND wnd) {
    m_impl->mainWnd = wnd;
}
HWND MessageDispatcher::GetMainWnd() const {
    return m_impl->mainWnd;
}

// Returns the receiver's id, or -1 for null or an id held by another receiver. Registering the
// same one again returns its id without a second OnCreate.
int MessageDispatcher::Register(MessageReceiver* receiver) {
    if (!receiver)
        return -1;
    {
        std::lock_guard lock(m_impl->mutex);
        auto it = m_impl->receivers.find(receiver->GetID());
        if (it != m_impl->receivers.end())
            return it->second->target == receiver ? receiver->GetID() : -1;
        auto e = std::make_shared<Entry>();
        e->target = receiver;
        e->key = receiver->GetID();
        m_impl->receivers.emplace(receiver->GetID(), std::move(e));
    }
    // Called after the lock is released, so OnCreate may use the dispatcher. The receiver is
    // already in the map, so messages can reach it before OnCreate has finished.
    receiver->OnCreate();
    return receiver->GetID();
}

void MessageDispatcher::UnRegister(int receiverId) {
    std::unique_lock lock(m_impl->mutex);
    auto it = m_impl->receivers.find(receiverId);
    if (it == m_impl->receivers.end())
        return;
    // This copy keeps the entry alive after the erase, for the wait below.
    EntryPtr e = it->second;
    e->alive = false;
    m_impl->receivers.erase(it);
    corelib_detail::WaitIdle(lock, m_impl->cv, std::vector<EntryPtr>{e});
}

int MessageDispatcher::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    for (const EntryPtr& e : m_impl->Snapshot()) {
        bool handled = false;
        // Receivers write to a local, so one that declines the message leaves *pResult untouched.
        LRESULT result = 0;
        corelib_detail::CallIfAlive(m_impl->mutex, m_impl->cv, e, [&](MessageReceiver* r) {
            handled = r->OnMessage(message, wParam, lParam, &result);
        });
        // The first receiver to handle the message ends the search; those with higher ids do not
        // see it.
        if (handled) {
            if (pResult)
                *pResult = result;
            return 1;
        }
    }
    return 0;
}

// Asks one receiver only. A result of 0 can mean an unknown id, a declined message or a handler
// that answered 0.
LRESULT MessageDispatcher::CallReceiver(int receiverId, UINT message, WPARAM wParam, LPARAM lParam) {
    EntryPtr e;
    {
        std::lock_guard lock(m_impl->mutex);
        auto it = m_impl->receivers.find(receiverId);
        if (it == m_impl->receivers.end())
            return 0;
        // Copying the entry lets the lock go before the handler runs.
        e = it->second;
    }
    LRESULT result = 0;
    corelib_detail::CallIfAlive(m_impl->mutex, m_impl->cv, e, [&](MessageReceiver* r) {
        if (!r->OnMessage(message, wParam, lParam, &result))
            result = 0;
    });
    return result;
}

int MessageDispatcher::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    for (const EntryPtr& e : m_impl->Snapshot()) {
        int handled = 0;
        corelib_detail::CallIfAlive(m_impl->mutex, m_impl->cv, e, [&](MessageReceiver* r) {
            handled = r->OnCmdMsg(id, code, extra, handlerInfo);
        });
        // Passes on the receiver's own non-zero value, where DispatchMessage returns a plain 1.
        if (handled)
            return handled;
    }
    return 0;
}
