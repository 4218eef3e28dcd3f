/*
 * Makes thumbnails on a worker thread and delivers them on the GUI thread. Start gives the work to
 * a new Run, Walk takes the items in order and asks the source for each, and Post queues the
 * result to the GUI thread, where it is drawn if needed, scaled to both sizes and delivered. The
 * count of pending results holds the worker back when the GUI thread falls behind. Start and Stop
 * use the thread and the stopping flag without a lock, so they belong on one thread.
 */
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "canvas/CNetMap.h"

#include <QCoreApplication>

#include <log4cpp/Category.hh>

#include <condition_variable>
#include <mutex>

#include <sys/syscall.h>
#include <unistd.h>

using namespace mapbrowser;

// One run of the loader: what its worker and its posted results share. The
// posted results hold it weakly: a run that was stopped, or is gone with
// its loader, delivers nothing.
struct ThumbnailLoader::Run {
    std::atomic<bool> stop{false};
    std::atomic<bool> running{true};
    QSize thumbnail;
    QSize tip;
    QSize max; // what the source is asked for: room for both
    Deliver deliver;
    Drawer drawer;
    std::mutex lock;
    std::condition_variable room;
    int pending = 0; // results posted and not yet handled on the GUI thread
};

ThumbnailLoader::ThumbnailLoader() : ThumbnailLoader(IndexSource(), &MapPreviewSource::Draw) {}

ThumbnailLoader::ThumbnailLoader(Source source, Drawer drawer)
    : m_source(std::move(source)), m_drawer(std::move(drawer)) {}

ThumbnailLoader::~ThumbnailLoader() {
    Stop();
}

ThumbnailLoader::Source ThumbnailLoader::IndexSource() {
    // The searchers are fetched once, on the thread that makes the source; the worker uses the
    // captured copy.
    MapPreviewSource::Searchers searchers = MapPreviewSource::IndexSearchers();
    return [searchers](const ThumbnailWork& work, QSize max, const std::atomic<bool>& stop) {
        return MapPreviewSource::Make(work.path, work.kind, max, &stop, searchers);
    };
}

void ThumbnailLoader::Start(std::vector<ThumbnailWork> work, QSize thumbnail, QSize tip, Deliver deliver) {
    // Only one run exists at a time. Stop refuses while another Stop is under way, and then
    // nothing is started.
    if (!Stop())
        return;
    auto run = std::make_shared<Run>();
    run->thumbnail = thumbnail;
    run->tip = tip;
    // The larger of each side: 96 x 200 and 300 x 98 give 300 x 200.
    run->max = thumbnail.expandedTo(tip);
    run->deliver = std::move(deliver);
    run->drawer = m_drawer;
    m_run = run;
    // The worker holds its own share of the run and its own copies of the source and the work, so
    // it reads nothing of the loader.
    m_thread = std::thread([run, source = m_source, work = std::move(work)] { Walk(run, source, work); });
}

bool ThumbnailLoader::Stop() {
    if (m_stopping)
        return false;
    if (!m_thread.joinable())
        return true;
    // The worker never waits for this thread, so waiting for it is safe.
    m_stopping = true;
    // The flag is set without the lock, so the lock is taken and freed once before the wake-up. A
    // worker that has just tested the condition is then surely asleep and cannot miss it.
    m_run->stop = true;
    { const std::lock_guard lock(m_run->lock); }
    m_run->room.notify_all();
    m_thread.join();
    m_stopping = false;
    return true;
}

bool ThumbnailLoader::IsRunning() const {
    return m_run && m_run->running;
}

void ThumbnailLoader::Walk(const std::shared_ptr<Run>& run, const Source& source,
                           const std::vector<ThumbnailWork>& work) {
    const long id = static_cast<long>(::syscall(SYS_gettid));
    log4cpp::Category& log = log4cpp::Category::getInstance(loader::kLogCategory);
    log.info("%s%ld", loader::kStartLine, id);
    for (const ThumbnailWork& item : work) {
        {
            std::unique_lock lock(run->lock);
            // The worker pauses here once kMaxPending results are waiting, which limits the
            // pictures held in memory.
            run->room.wait(lock, [&run] { return run->stop || run->pending < kMaxPending; });
        }
        if (run->stop)
            break;
        PreviewResult result = source(item, run->max, run->stop);
        // Asked again, as a stop may have come while the source was at work; its result is then
        // dropped.
        if (run->stop)
            break;
        if (result.Empty())
            continue;
        {
            // Counted before posting: the GUI thread may handle the result at once, and its
            // decrement must not come first.
            const std::lock_guard lock(run->lock);
            ++run->pending;
        }
        Post(run, item.image, std::move(result));
    }
    run->running = false;
    log.info("%s%ld", loader::kExitLine, id);
}

void ThumbnailLoader::Post(const std::shared_ptr<Run>& run, int image, PreviewResult result) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    std::weak_ptr<Run> weak = run;
    QMetaObject::invokeMethod(
        app,
        [weak, image, result = std::move(result)] {
            const std::shared_ptr<Run> run = weak.lock();
            if (!run)
                return;
            // Handled (or dropped): room for the next result.
            struct Handled {
                Run& run;
                ~Handled() {
                    {
                        const std::lock_guard lock(run.lock);
                        --run.pending;
                    }
                    run.room.notify_all();
                }
            } handled{*run};
            // A stopped run may still be alive, held by the loader or its worker, so the weak
            // pointer alone does not tell. The count is lowered on this way out too, by the guard
            // above.
            if (run->stop)
                return;
            // A result without a picture brings a page instead, which is drawn here, on the GUI
            // thread.
            const QImage picture = result.image.isNull() && run->drawer
                                       ? run->drawer(*result.pageToDraw, run->max)
                                       : result.image;
            if (picture.isNull())
                return;
            run->deliver(image, MapPreviewSource::FitWithin(picture, run->thumbnail, true),
                         MapPreviewSource::FitWithin(picture, run->tip, false));
        },
        Qt::QueuedConnection);
}
