// Worker threads with a stop request that a waiting body notices at once.
#include "corelib/Threader.h"

#include "corelib/TimerThread.h"

#include <chrono>

Threader::~Threader() {
    Stop(kInfinite);
}

bool Threader::Run() {
    std::lock_guard lock(m_mutex);
    if (m_running)
        return false;
    // A body that ended by itself leaves a thread to collect first.
    if (m_thread.joinable())
        m_thread.join();
    m_stopRequested = false;
    m_running = true;
    try {
        // The new thread can clear m_running only after Run has released the mutex, so m_thread is
        // assigned by then.
        m_thread = std::thread([this] {
            ThreadProc();
            std::lock_guard l(m_mutex);
            m_running = false;
            m_cv.notify_all();
        });
    } catch (...) {
        m_running = false;
        return false;
    }
    return true;
}

// Returns true once the body has ended, at once if none runs. After a false the request still
// stands, and a later call can wait again.
bool Threader::Stop(unsigned waitMs) {
    std::unique_lock lock(m_mutex);
    m_stopRequested = true;
    m_cv.notify_all();
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        return false; // the body cannot wait for itself
    auto ended = [this] { return !m_running; };
    if (waitMs == kInfinite)
        m_cv.wait(lock, ended);
    else if (!m_cv.wait_for(lock, std::chrono::milliseconds(waitMs), ended))
        return false;
    if (m_thread.joinable()) {
        // The handle is moved out under the lock, so no second caller joins it, and joined without
        // the lock, so other calls are not held up.
        std::thread t = std::move(m_thread);
        lock.unlock();
        t.join();
    }
    return true;
}

bool Threader::IsRequestStop(unsigned waitMs) {
    std::unique_lock lock(m_mutex);
    if (waitMs == 0 || m_stopRequested)
        return m_stopRequested;
    if (waitMs == kInfinite)
        m_cv.wait(lock, [this] { return m_stopRequested; });
    else
        m_cv.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_stopRequested; });
    return m_stopRequested;
}

bool Threader::IsRunning() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

std::thread::id Threader::GetThreadId() const {
    std::lock_guard lock(m_mutex);
    return m_thread.get_id();
}

TimerThread::~TimerThread() {
    // The body uses this class's members and ThreadProc, so it must end before they are destroyed;
    // the base destructor would stop it too late.
    Stop(kInfinite);
}

void TimerThread::ThreadProc() {
    // The wait for a stop request is also the pause between ticks: the first OnTimer comes after
    // one interval, and a changed interval counts from the next wait.
    while (!IsRequestStop(m_interval.load())) {
        ITimerThreadAction* action = m_action.load();
        if (action && !action->OnTimer())
            break;
    }
}
