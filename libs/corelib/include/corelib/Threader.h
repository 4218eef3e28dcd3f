// A worker thread with a stop request: Run starts the body, Stop asks it to
// end and waits. The body polls IsRequestStop, which can also serve as its
// wait between rounds, so a stop never waits for a sleep to run out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class Threader {
public:
    static constexpr unsigned kInfinite = 0xFFFFFFFFu;

    Threader() = default;
    Threader(const Threader&) = delete;
    Threader& operator=(const Threader&) = delete;
    // Stops and joins. A derived class whose body uses its own members must
    // call Stop in its own destructor, before those members go.
    virtual ~Threader();

    // False when already running or the thread cannot start.
    bool Run();
    // Asks the body to end and waits up to waitMs; true when it has ended.
    bool Stop(unsigned waitMs = kInfinite);
    // Waits up to waitMs for a stop request; true when one has been made.
    bool IsRequestStop(unsigned waitMs = 0);
    bool IsRunning() const;
    std::thread::id GetThreadId() const;

protected:
    // The thread body; returns when done or when asked to stop.
    virtual void ThreadProc() = 0;

private:
    void Join();
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    bool m_stopRequested = false;
    bool m_running = false;
};
