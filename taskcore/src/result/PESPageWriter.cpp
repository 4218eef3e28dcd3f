// One writer thread per task result, started by its first page write. Jobs
// run one after the other, so the items of a page reach it in order.
#include "result/PESPageWriter.h"

PESPageWriter::~PESPageWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PESPageWriter::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_pending;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
    }
    m_changed.notify_all();
}

void PESPageWriter::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_pending == 0; });
}

void PESPageWriter::SetCaughtUpHandler(std::function<void()> handler) {
    std::lock_guard lock(m_mutex);
    m_caughtUp = std::move(handler);
}

void PESPageWriter::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued pages are written before the thread ends.
        m_changed.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
        if (--m_pending == 0) {
            const std::function<void()> caughtUp = m_caughtUp;
            m_changed.notify_all();
            if (caughtUp) {
                lock.unlock();
                caughtUp();
                lock.lock();
            }
        }
    }
}
