#include "mapfiles/mapbrowser/TipPreviewWorker.h"

#include <QCoreApplication>
#include <QMetaObject>

TipPreviewWorker::TipPreviewWorker(Source source, Deliver deliver)
    : m_source(std::move(source)), m_deliver(std::move(deliver)) {}

TipPreviewWorker::~TipPreviewWorker() {
    Stop();
}

void TipPreviewWorker::Request(const std::string& path, int kind, QSize size) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped)
            return;
        m_pending = Job{path, kind, size};
        m_giveUp = true;
        if (!m_thread.joinable())
            m_thread = std::thread(&TipPreviewWorker::Run, this);
    }
    m_wake.notify_one();
}

void TipPreviewWorker::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_pending.reset();
        m_giveUp = true;
    }
    m_wake.notify_one();
    // The worker never waits for the GUI thread (results are posted), so
    // waiting for it here cannot deadlock.
    if (m_thread.joinable())
        m_thread.join();
    // What the thread posted before it ended is dropped too.
    m_alive.reset();
}

void TipPreviewWorker::Run() {
    const std::weak_ptr<int> alive = m_alive;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopped || m_pending.has_value(); });
            if (m_stopped)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
            m_giveUp = false;
        }
        TipPreview preview = m_source ? m_source(job.path, job.kind, job.size, m_giveUp) : TipPreview{};
        if (m_giveUp || (preview.image.isNull() && !preview.pageToDraw))
            continue;
        // The application outlives the worker; a worker that is gone (or
        // the tip with it) drops the result.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, path = std::move(job.path), preview = std::move(preview)] {
                if (alive.lock() && m_deliver)
                    m_deliver(path, preview);
            },
            Qt::QueuedConnection);
    }
}
