// The worker that builds the index of a workspace's maps.
#include "findindex/MapIndexer.h"

#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "canvas/MapRenderer.h"
#include "corelib/StrFormat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <set>

namespace findindex {
namespace fs = std::filesystem;

namespace {

// Returns 0 for a file that is missing, not regular or unreadable, and callers take 0 as gone. The
// value is a raw tick count, used only to compare for equality.
std::int64_t ModifiedTime(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return 0;
    const auto time = fs::last_write_time(file, ec);
    return ec ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
}

bool IsPackage(const fs::path& file) {
    return StlHelper::toLower(file.extension().string()) == ".map";
}

// Hashing turns a path of any length or characters into 40 hex digits that fit a file name. The
// same path must be spelled the same way each time, which IndexedPath sees to.
std::string PreviewPrefix(const std::string& package) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(package), QCryptographicHash::Sha1);
    return hash.toHex().toStdString() + "-";
}

// Removes the previews of a package from its page `from` on.
void RemovePreviews(const fs::path& indexFolder, const std::string& package, size_t from) {
    const std::string prefix = PreviewPrefix(package);
    std::error_code ec;
    for (fs::directory_iterator it(indexFolder / MapIndexer::kPreviewFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        // The number stops at the first non-digit, so "<hash>-3.png" and a leftover
        // "<hash>-3.png.part" both give 3. With `from` 3, pages 0 to 2 keep their pictures; with
        // 0, all of them go.
        const size_t page = std::strtoul(name.c_str() + prefix.size(), nullptr, 10);
        if (page >= from) {
            // A separate error code, because a picture that cannot be deleted must not end the
            // loop over the others.
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

} // namespace

// "/maps/./a//b.map" becomes "/maps/a/b.map". The work is on the text alone, so symbolic links are
// not followed.
std::string IndexedPath(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal().string();
}

MapIndexer::Poster MapIndexer::MainThreadPoster() {
    return [](std::function<void()> job) {
        QCoreApplication* app = QCoreApplication::instance();
        // Here the job runs on the calling thread, which for previews is the worker.
        if (!app) {
            job();
            return;
        }
        QMetaObject::invokeMethod(app, std::move(job), Qt::QueuedConnection);
    };
}

// The device words are moved out of m_setup into m_devices, so m_setup.devices is empty from here
// on; read them through Devices().
MapIndexer::MapIndexer(IndexerSetup setup, Poster poster)
    : m_setup(std::move(setup)), m_poster(std::move(poster)),
      m_database(m_setup.indexFolder / MapIndexStore::kDatabaseName), m_shared(std::make_shared<Shared>()),
      m_devices(std::make_shared<const DeviceWords>(std::move(m_setup.devices))) {}

MapIndexer::~MapIndexer() {
    Stop();
}

fs::path MapIndexer::PreviewPath(const fs::path& indexFolder, const std::string& package, int pageIndex) {
    return indexFolder / kPreviewFolder / (PreviewPrefix(package) + std::to_string(pageIndex) + ".png");
}

bool MapIndexer::Start() {
    if (IsRunning())
        return true;
    std::error_code ec;
    fs::create_directories(m_setup.indexFolder / kPreviewFolder, ec);
    {
        // Opened once on the caller's thread so that a failure can be returned; the worker opens a
        // store of its own.
        MapIndexStore probe;
        if (!probe.Open(m_database))
            return false;
    }
    // Previews left from an earlier run hold the old Shared, which stays cancelled, so they cannot
    // come alive again with the new worker.
    m_shared = std::make_shared<Shared>();
    QueueFullPass();
    m_thread = std::thread([this] { Run(); });
    return true;
}

void MapIndexer::Stop() {
    // Set before the lock is taken: a waiter has then either seen the flag or is already asleep
    // when the notify comes, so the wake-up cannot be missed. Stopping twice does no harm.
    m_shared->cancelled = true;
    {
        std::lock_guard lock(m_lock);
        m_jobs.clear();
        m_paused = 0;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void MapIndexer::QueueFullPass() {
    {
        std::lock_guard lock(m_lock);
        // One waiting pass serves every request made before it starts. A pass already running has
        // left the queue, so a request made now adds another.
        if (std::any_of(m_jobs.begin(), m_jobs.end(), [](const Job& j) { return j.fullPass; }))
            return;
        m_jobs.push_back({true, {}});
    }
    m_wake.notify_all();
}

void MapIndexer::QueuePackage(const fs::path& package) {
    {
        std::lock_guard lock(m_lock);
        // Stored under the same spelling that a full pass uses, so both meet the same rows. The
        // package is read again even if its time has not changed.
        m_jobs.push_back({false, IndexedPath(package)});
    }
    m_wake.notify_all();
}

void MapIndexer::SetDevices(DeviceWords devices) {
    // The whole table is swapped, never edited: a package being read holds the old one through its
    // shared_ptr until it is done.
    auto words = std::make_shared<const DeviceWords>(std::move(devices));
    std::lock_guard lock(m_lock);
    m_devices = std::move(words);
}

std::shared_ptr<const DeviceWords> MapIndexer::Devices() const {
    std::lock_guard lock(m_lock);
    return m_devices;
}

void MapIndexer::Pause() {
    std::lock_guard lock(m_lock);
    ++m_paused;
}

void MapIndexer::Resume() {
    {
        std::lock_guard lock(m_lock);
        // Kept from going below zero: Stop sets the count to 0, and a session resuming after that
        // would make it -1, which the wait for exactly 0 would never pass.
        m_paused = std::max(0, m_paused - 1);
    }
    m_wake.notify_all();
}

void MapIndexer::WaitWhilePaused() {
    std::unique_lock lock(m_lock);
    // Cancelling ends the wait as well, so the caller has to check Cancelled() afterwards.
    m_wake.wait(lock, [this] { return m_paused == 0 || Cancelled(); });
}

bool MapIndexer::WaitUntilIdle(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QCoreApplication* app = QCoreApplication::instance();
    const bool mainThread = app && QThread::currentThread() == app->thread();
    while (true) {
        {
            std::unique_lock lock(m_lock);
            // m_busy covers the job that has left the queue but is not finished. Its previews are
            // counted before m_busy falls, so no moment looks idle while work remains.
            const bool workLeft = IsRunning() && (m_busy || !m_jobs.empty());
            if (!workLeft && m_shared->pendingPreviews == 0)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            // A short wait, because a finished preview lowers its count without waking anybody.
            m_wake.wait_for(lock, std::chrono::milliseconds(2));
        }
        // The previews are drawn by this thread's events.
        if (mainThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void MapIndexer::Run() {
    MapIndexStore store;
    if (!store.Open(m_database))
        return;
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_lock);
            // Cleared under the lock that also guards the queue, and set again before the lock is
            // released with a job taken, so WaitUntilIdle sees either the job in the queue or the
            // busy flag.
            m_busy = false;
            m_wake.notify_all();
            m_wake.wait(lock, [this] { return Cancelled() || !m_jobs.empty(); });
            if (Cancelled())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
        }
        if (job.fullPass)
            FullPass(store);
        else
            IndexPackage(store, job.package.string());
    }
}

void MapIndexer::FullPass(MapIndexStore& store) {
    const std::map<std::string, std::int64_t> stored = store.PackageTimes();
    // The packages of the map folders, and those indexed before (a package
    // saved elsewhere stays indexed while it exists).
    std::set<std::string> packages;
    for (const fs::path& folder : m_setup.mapFolders) {
        // A fresh error code for each folder: one that is missing or unreadable ends only its own
        // search.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && IsPackage(it->path()))
                packages.insert(IndexedPath(it->path()));
    }
    for (const auto& entry : stored)
        packages.insert(entry.first);
    for (const std::string& package : packages) {
        WaitWhilePaused();
        if (Cancelled())
            return;
        const std::int64_t modified = ModifiedTime(package);
        // Any difference in time counts, not just a newer one, so an older copy put back in place
        // is read again too.
        const auto known = stored.find(package);
        if (modified == 0) {
            if (known != stored.end())
                DropPackage(store, package);
        } else if (known == stored.end() || known->second != modified) {
            IndexPackage(store, package);
        }
    }
}

void MapIndexer::DropPackage(MapIndexStore& store, const std::string& package) {
    // Pictures go only after the rows are gone, so rows that could not be removed keep theirs.
    if (store.RemovePackage(package))
        RemovePreviews(m_setup.indexFolder, package, 0);
}

void MapIndexer::IndexPackage(MapIndexStore& store, const std::string& package) {
    // Taken before the package is read: if it is saved again meanwhile, the stored time is the
    // older one and the next full pass reads it once more.
    const std::int64_t modified = ModifiedTime(package);
    if (modified == 0) {
        DropPackage(store, package);
        return;
    }
    std::vector<IndexedPage> pages;
    std::vector<std::shared_ptr<canvas::CNetMap>> loaded;
    const std::shared_ptr<const DeviceWords> devices = Devices();
    {
        // A package that cannot be read keeps no rows, and its time is kept
        // so that it is read again only once it changes.
        QTemporaryDir unpack(QString::fromStdString((m_setup.indexFolder / "unpack-XXXXXX").string()));
        // The unpacked files are deleted with `unpack` at the end of this block, on the early
        // return as well.
        const fs::path folder = unpack.path().toStdString();
        if (unpack.isValid() && canvas::MapPackage::Extract(package, folder)) {
            for (const fs::path& file : canvas::MapPackage::ListPageFiles(folder)) {
                // Leaving here writes nothing, so the package keeps its former rows and time.
                if (Cancelled())
                    return;
                auto page = std::make_shared<canvas::CNetMap>();
                page->SetFullName(file);
                if (!page->Load())
                    continue;
                IndexedPage row;
                row.pageName = page->GetName().empty() ? file.stem().string() : page->GetName();
                // The index is the row's position in `pages`, so three pages take 0 to 2 and
                // RemovePreviews can clear everything from 3 on.
                row.pageIndex = static_cast<int>(pages.size());
                row.previewPath = PreviewPath(m_setup.indexFolder, package, row.pageIndex).string();
                row.text = PageSearchText(*page, *devices);
                pages.push_back(std::move(row));
                loaded.push_back(std::move(page));
            }
        }
    }
    // When the write fails the old time stays, and the next full pass tries the package again.
    if (Cancelled() || !store.ReplacePackage(package, modified, pages))
        return;
    RemovePreviews(m_setup.indexFolder, package, pages.size());
    // `loaded` and `pages` were filled side by side, so one index fits both. The rows are already
    // committed here, so a search can return a preview path before its picture is drawn.
    for (size_t i = 0; i < pages.size(); ++i)
        QueuePreview(std::move(loaded[i]), pages[i].previewPath);
}

void MapIndexer::QueuePreview(std::shared_ptr<canvas::CNetMap> page, fs::path target) {
    // The count falls when the job has run or was dropped unrun.
    struct Pending {
        std::shared_ptr<Shared> shared;
        explicit Pending(std::shared_ptr<Shared> s) : shared(std::move(s)) { ++shared->pendingPreviews; }
        ~Pending() { --shared->pendingPreviews; }
    };
    // Held by shared_ptr so that copies of the job count as one preview. The job captures this and
    // not the indexer, which may be gone when it runs.
    auto pending = std::make_shared<Pending>(m_shared);
    m_poster([page = std::move(page), target = std::move(target), pending]() {
        if (pending->shared->cancelled)
            return;
        // Drawn at the preview's own size: the main thread is not kept
        // drawing and shrinking a page at full size.
        const QImage picture = canvas::MapRenderer::PagePicture(*page, kPreviewSide);
        // Written under another name and then renamed, so the target name never shows a
        // half-written picture. A failed save removes the partial file and leaves an earlier
        // picture in place.
        fs::path part = target;
        part += ".part";
        std::error_code ec;
        if (picture.save(QString::fromStdString(part.string()), "PNG"))
            fs::rename(part, target, ec);
        else
            fs::remove(part, ec);
    });
}

} // namespace findindex
