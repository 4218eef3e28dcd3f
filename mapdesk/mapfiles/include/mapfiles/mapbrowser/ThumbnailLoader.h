// The map browser's thumbnail loader: one worker thread that makes the
// thumbnails of a copy of the view's work list and hands each one to the GUI
// thread. The worker never reads the view and never waits for the GUI thread
// (results are posted), so Stop is prompt (between two entries) and joins the
// thread. A result is delivered only while its run is current: not after
// Stop, a new Start or the loader's end. Pages without a picture are drawn on
// the GUI thread, a few at a time, so the window keeps answering.
#pragma once

#include "mapfiles/mapbrowser/MapPreviewSource.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace canvas {
class CNetMap;
}

struct ThumbnailWork {
    int image = 0; // the entry's image slot
    std::string path;
    int kind = 0;
};

class ThumbnailLoader {
public:
    // deliver runs on the GUI thread: the thumbnail within the thumbnail
    // size (proportions kept) and the tip's image within the tip size
    // (never enlarged).
    using Deliver = std::function<void(int image, const QImage& thumbnail, const QImage& tipImage)>;
    // Where a preview comes from (on the worker) and how a page is drawn
    // (on the GUI thread); MapPreviewSource's by default.
    using Source =
        std::function<PreviewResult(const ThumbnailWork& work, QSize max, const std::atomic<bool>& stop)>;
    using Drawer = std::function<QImage(const canvas::CNetMap& page, QSize max)>;
    // At most this many results wait for the GUI thread at a time.
    static constexpr int kMaxPending = 4;

    ThumbnailLoader();
    ThumbnailLoader(Source source, Drawer drawer);
    ~ThumbnailLoader(); // stops and joins
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Stops the current run first. GUI thread only.
    void Start(std::vector<ThumbnailWork> work, QSize thumbnail, QSize tip, Deliver deliver);
    // False while a stop is already under way. GUI thread only.
    bool Stop();
    // Until the worker has walked its list or seen the stop.
    bool IsRunning() const;

    // The default source: MapPreviewSource::Make with the index's searchers
    // taken now (on the calling thread).
    static Source IndexSource();

private:
    struct Run;
    static void Walk(const std::shared_ptr<Run>& run, const Source& source,
                     const std::vector<ThumbnailWork>& work);
    static void Post(const std::shared_ptr<Run>& run, int image, PreviewResult result);
    Source m_source;
    Drawer m_drawer;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
    bool m_stopping = false;
};
