// Bookkeeping shared by the two dispatchers: registrations that can be taken
// away while a call is running. A call marks its entry busy; taking an entry
// away waits for calls on other threads to return, but not for a call on the
// calling thread (a subscriber may unregister itself from inside its handler).
#pragma once

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace corelib_detail {

template <class T> struct CallEntry {
    T* target = nullptr;
    int key = 0;
    bool alive = true; // guarded by the owner's mutex
    int busy = 0;      // guarded by the owner's mutex
};

template <class T> class CallGuardStack {
public:
    static std::vector<const CallEntry<T>*>& Stack() {
        thread_local std::vector<const CallEntry<T>*> stack;
        return stack;
    }
    static int OwnCalls(const CallEntry<T>* e) {
        auto& s = Stack();
        return static_cast<int>(std::count(s.begin(), s.end(), e));
    }
};

// Runs fn(target) unless the entry has been taken away; returns false then.
template <class T, class Fn>
bool CallIfAlive(std::mutex& mutex, std::condition_variable& cv, const std::shared_ptr<CallEntry<T>>& e,
                 Fn&& fn) {
    {
        std::lock_guard lock(mutex);
        if (!e->alive)
            return false;
        ++e->busy;
    }
    auto& stack = CallGuardStack<T>::Stack();
    stack.push_back(e.get());
    struct Done {
        std::mutex& m;
        std::condition_variable& cv;
        CallEntry<T>* e;
        std::vector<const CallEntry<T>*>& stack;
        ~Done() {
            stack.pop_back();
            std::lock_guard lock(m);
            --e->busy;
            cv.notify_all();
        }
    } done{mutex, cv, e.get(), stack};
    fn(e->target);
    return true;
}

// With the owner's mutex held by lock: waits until nobody else is inside the
// given entries.
template <class T>
void WaitIdle(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
              const std::vector<std::shared_ptr<CallEntry<T>>>& entries) {
    cv.wait(lock, [&] {
        return std::all_of(entries.begin(), entries.end(),
                           [](const auto& e) { return e->busy <= CallGuardStack<T>::OwnCalls(e.get()); });
    });
}

} // namespace corelib_detail
