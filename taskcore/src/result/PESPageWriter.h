// The thread that writes a task result's HTML pages. The window thread hands
// over rendered items and goes on; the writer appends them to the page files
// in the order given, and says when it has caught up.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PESPageWriter {
public:
    PESPageWriter() = default;
    ~PESPageWriter();
    PESPageWriter(const PESPageWriter&) = delete;
    PESPageWriter& operator=(const PESPageWriter&) = delete;

    // Queues a write; the thread starts with the first one.
    void Post(std::function<void()> job);
    // Returns once every write queued before the call is done.
    void Wait();
    // Called on the writer's thread each time the queue has run empty.
    void SetCaughtUpHandler(std::function<void()> handler);

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    int m_pending = 0; // queued or running
    bool m_stop = false;
    std::function<void()> m_caughtUp;
    std::thread m_thread;
};
