// The map tip's preview maker: one worker thread that makes the preview of
// the file the mouse rests on, so that hovering never loads a map on the GUI
// thread. Only the newest request counts: it replaces one still queued and
// tells the one being made to give up. Results reach the GUI thread through
// the application's queue; none arrives once the worker is gone.
#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace canvas {
class CNetMap;
}

// A preview made off the GUI thread: a picture, or a page that the GUI
// thread still has to draw (the map renderer runs there only).
struct TipPreview {
    QImage image;
    std::shared_ptr<canvas::CNetMap> pageToDraw;
};

class TipPreviewWorker {
public:
    // Runs on the worker; gives up early when stop becomes true.
    using Source = std::function<TipPreview(const std::string& path, int kind, QSize size,
                                            const std::atomic<bool>& stop)>;
    // Runs on the GUI thread.
    using Deliver = std::function<void(const std::string& path, const TipPreview& preview)>;

    TipPreviewWorker(Source source, Deliver deliver);
    ~TipPreviewWorker();
    TipPreviewWorker(const TipPreviewWorker&) = delete;
    TipPreviewWorker& operator=(const TipPreviewWorker&) = delete;

    // Queues the path in place of any request not started yet.
    void Request(const std::string& path, int kind, QSize size);
    // Ends the thread and waits for it; later requests are ignored.
    void Stop();

private:
    struct Job {
        std::string path;
        int kind = 0;
        QSize size;
    };
    void Run();

    Source m_source;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    bool m_stopped = false;
    std::atomic<bool> m_giveUp{false}; // the job being made is no longer wanted
    std::thread m_thread;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
