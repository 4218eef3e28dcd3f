// A thread that runs an action at a fixed interval until stopped or until the
// action asks it to end.
#pragma once

#include "corelib/Threader.h"

#include <atomic>

class ITimerThreadAction {
public:
    virtual ~ITimerThreadAction() = default;
    // Runs on the timer thread at each interval; returning false ends the timer.
    virtual bool OnTimer() = 0;
};

class TimerThread : public Threader {
public:
    explicit TimerThread(ITimerThreadAction* action = nullptr, unsigned intervalMs = 1000)
        : m_action(action), m_interval(intervalMs) {}
    ~TimerThread() override;

    // Not owned; set it before Run.
    void SetITimerThreadAction(ITimerThreadAction* action) { m_action = action; }
    void SetInterval(unsigned intervalMs) { m_interval = intervalMs; }
    unsigned GetInterval() const { return m_interval; }

protected:
    void ThreadProc() override;

private:
    std::atomic<ITimerThreadAction*> m_action;
    std::atomic<unsigned> m_interval;
};
