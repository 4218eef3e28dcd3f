// A test's stand-in for a busy interpreter: another thread that holds the
// Python interpreter lock until released (or, should a test never get that
// far, for a few seconds, so that a fault shows as a wait, not a hang).
#pragma once

#include "taskcore/PythonHelper.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace studiotest {

class LockHolder {
public:
    LockHolder() {
        m_thread = std::thread([this] {
            PythonHelper::GilLock lock;
            std::unique_lock hold(m_mutex);
            m_held = true;
            m_changed.notify_all();
            m_changed.wait_for(hold, std::chrono::seconds(5), [this] { return m_released; });
        });
        std::unique_lock wait(m_mutex);
        m_changed.wait(wait, [this] { return m_held; });
    }
    ~LockHolder() { Release(); }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false, m_released = false;
    std::thread m_thread;
};

} // namespace studiotest
