// The map browser's thumbnail loader: one worker thread that makes the
// thumbnails of a copy of the view's work list and hands each one to the GUI
// thread. Stop is prompt (between two entries) and joins the thread.
#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

struct ThumbnailWork {
    int image = 0; // the entry's image slot
    std::string path;
    int kind = 0;
};

class ThumbnailLoader {
public:
    // deliver runs on the GUI thread.
    using Deliver = std::function<void(int image, const QImage& thumbnail, const QImage& tipImage)>;
    ThumbnailLoader();
    ~ThumbnailLoader();
    void Start(std::vector<ThumbnailWork> work, QSize thumbnail, QSize tip, Deliver deliver);
    // False while a stop is already under way.
    bool Stop();
    bool IsRunning() const;
};
