// The thread that writes a task result's HTML pages. The window thread hands
// over rendered items and goes on; the writer appends them to their pages in
// the order given (all items waiting for one page in one write) and says
// when it has caught up.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PESLogHtmlFormatter;

class PESPageWriter {
public:
    struct Item {
        PESLogHtmlFormatter* page;
        std::string html;
    };

    PESPageWriter() = default;
    ~PESPageWriter();
    PESPageWriter(const PESPageWriter&) = delete;
    PESPageWriter& operator=(const PESPageWriter&) = delete;

    // Queues items; the thread starts with the first ones.
    void Post(std::vector<Item> items);
    // Returns once every item queued before the call is on its page.
    void Wait();
    // Whether every item queued so far is on its page. Told after the
    // caught-up handler has run, so that a false answer is followed by a call.
    bool IsCaughtUp();
    // Called on the writer's thread each time the queue has run empty.
    void SetCaughtUpHandler(std::function<void()> handler);
    // Held while a page file is read: the writer adds to no page meanwhile,
    // so that no page is read half-written. It holds it one page at a time.
    std::shared_ptr<std::mutex> PagesMutex() const { return m_pagesMutex; }

private:
    void Loop();
    void Write(std::deque<Item>& items);

    std::mutex m_mutex;
    std::shared_ptr<std::mutex> m_pagesMutex = std::make_shared<std::mutex>();
    std::condition_variable m_changed;
    std::deque<Item> m_items;
    bool m_writing = false;
    bool m_stop = false;
    std::function<void()> m_caughtUp;
    std::thread m_thread;
};
