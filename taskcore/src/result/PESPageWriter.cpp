// One writer thread per task result, started by its first page item. It
// takes everything queued at once, so that a writer that fell behind a fast
// run catches up with one write per page instead of one per item.
#include "result/PESPageWriter.h"

#include "taskcore/PESLogHtmlFormatter.h"

#include <map>

PESPageWriter::~PESPageWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PESPageWriter::Post(std::vector<Item> items) {
    if (items.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        for (Item& item : items)
            m_items.push_back(std::move(item));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
    }
    m_changed.notify_all();
}

void PESPageWriter::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_items.empty() && !m_writing; });
}

bool PESPageWriter::IsCaughtUp() {
    std::lock_guard lock(m_mutex);
    return m_items.empty() && !m_writing;
}

void PESPageWriter::SetCaughtUpHandler(std::function<void()> handler) {
    std::lock_guard lock(m_mutex);
    m_caughtUp = std::move(handler);
}

void PESPageWriter::Write(std::deque<Item>& items) {
    // The items of each page joined in their order; pages in the order first met.
    std::vector<PESLogHtmlFormatter*> order;
    std::map<PESLogHtmlFormatter*, std::string> joined;
    for (Item& item : items) {
        auto [it, added] = joined.try_emplace(item.page);
        if (added)
            order.push_back(item.page);
        it->second += item.html;
        it->second += "\r\n";
    }
    for (PESLogHtmlFormatter* page : order) {
        std::lock_guard pages(*m_pagesMutex);
        page->AppendItems(joined[page]);
    }
}

void PESPageWriter::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued items are written before the thread ends.
        m_changed.wait(lock, [&] { return m_stop || !m_items.empty(); });
        if (m_items.empty())
            return;
        std::deque<Item> batch;
        batch.swap(m_items);
        m_writing = true;
        lock.unlock();
        Write(batch);
        lock.lock();
        // Told before a waiter goes on: Wait means written and reported.
        if (m_items.empty() && m_caughtUp) {
            const std::function<void()> caughtUp = m_caughtUp;
            lock.unlock();
            caughtUp();
            lock.lock();
        }
        m_writing = false;
        m_changed.notify_all();
    }
}
