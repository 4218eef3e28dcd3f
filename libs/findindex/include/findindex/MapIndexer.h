// Builds the index of a workspace's maps on a worker thread: a full pass
// reads every package whose modification time differs from the stored one
// and drops the rows of packages gone from disk; a single package can be
// read again at once. Each page's preview picture is drawn on the thread
// that owns the map drawing (the program's main thread) and kept in the
// index's "previews" folder.
#pragma once

#include "findindex/MapIndexStore.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace canvas {
class CNetMap;
}

namespace findindex {

// A path as the index keeps it: absolute and normal (no "./", no doubled
// separators), so that two spellings of one file meet.
std::string IndexedPath(const std::filesystem::path& path);

// What the workspace knows of a device beyond the map (its host name and its
// management and interface addresses), by upper-cased device name.
using DeviceWords = std::unordered_map<std::string, std::string>;

// The searchable text of a page: device names with what the workspace knows
// of them, site and group names, texts, notes and labels.
std::string PageSearchText(const canvas::CNetMap& page, const DeviceWords& devices);

struct IndexerSetup {
    std::filesystem::path indexFolder;             // the database and the previews live here
    std::vector<std::filesystem::path> mapFolders; // searched for packages, sub-folders too
    DeviceWords devices;
};

class MapIndexer {
public:
    static constexpr const char* kPreviewFolder = "previews";
    static constexpr int kPreviewSide = 800; // the longer side of a preview, at most

    // Runs a job on the thread that draws maps; the default queues it to the
    // application's main thread (or runs it at once without an application).
    using Poster = std::function<void(std::function<void()>)>;
    static Poster MainThreadPoster();

    explicit MapIndexer(IndexerSetup setup, Poster poster = MainThreadPoster());
    ~MapIndexer();
    MapIndexer(const MapIndexer&) = delete;
    MapIndexer& operator=(const MapIndexer&) = delete;

    // Starts the worker with a full pass queued; false when the database
    // cannot be opened.
    bool Start();
    // Cancels the work in hand and ends the worker; previews not drawn yet
    // are dropped.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    // A full pass, or one package read again (dropped when it is gone).
    void QueueFullPass();
    void QueuePackage(const std::filesystem::path& package);
    // What the workspace knows of its devices now; packages read from here
    // on use it.
    void SetDevices(DeviceWords devices);
    // Holds the worker between packages while a search wants the index.
    void Pause();
    void Resume();
    // Waits (running the main thread's events when called there) until no
    // pass, package or preview is left; false when the time ran out.
    bool WaitUntilIdle(int timeoutMs);

    const std::filesystem::path& GetDatabaseFile() const { return m_database; }
    // The preview picture of a page: a name made from the package's path
    // and the page's place, always inside the previews folder.
    static std::filesystem::path PreviewPath(const std::filesystem::path& indexFolder,
                                             const std::string& package, int pageIndex);

private:
    struct Job {
        bool fullPass = false;
        std::filesystem::path package;
    };
    // Shared with the preview jobs, which may outlive the indexer.
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::atomic<int> pendingPreviews{0};
    };
    void Run();
    void FullPass(MapIndexStore& store);
    void IndexPackage(MapIndexStore& store, const std::string& package);
    void DropPackage(MapIndexStore& store, const std::string& package);
    void QueuePreview(std::shared_ptr<canvas::CNetMap> page, std::filesystem::path target);
    bool Cancelled() const { return m_shared->cancelled; }
    void WaitWhilePaused();
    std::shared_ptr<const DeviceWords> Devices() const;

    IndexerSetup m_setup;
    Poster m_poster;
    std::filesystem::path m_database;
    std::shared_ptr<Shared> m_shared;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::shared_ptr<const DeviceWords> m_devices;
    bool m_busy = false;
    int m_paused = 0;
    std::thread m_thread;
};

} // namespace findindex
