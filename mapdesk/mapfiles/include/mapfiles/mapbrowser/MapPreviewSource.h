// Where the preview of a listed map or drawing comes from, in this order: the
// picture the map index keeps of the file's lowest indexed page, the picture
// a map carries of its first page, or (for a map without one) its first page
// to be drawn. Everything but Draw may run on any thread; no temporary folder
// outlives a call.
#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class IFullSearcher;

namespace canvas {
class CNetMap;
}

struct PreviewResult {
    QImage image;                                // read from a picture file, at most the size asked for
    std::shared_ptr<canvas::CNetMap> pageToDraw; // else the page, loaded, for Draw on the GUI thread
    bool Empty() const { return image.isNull() && !pageToDraw; }
};

class MapPreviewSource {
public:
    // How searchers are had and handed back; the full-search centre's by
    // default.
    struct Searchers {
        std::function<IFullSearcher*()> create;
        std::function<void(IFullSearcher*)> release;
    };
    static Searchers IndexSearchers();

    // The index's picture of the file (kind 1 a drawing, 2 and 3 maps): the
    // hits whose "FullPath" is the path (case ignored), the one of the lowest
    // "PageIndex", the first found for an index. False without a searcher,
    // without a hit, or for another kind.
    static bool FindPreviewImage(const std::string& fullPath, int kind, std::string& image,
                                 const Searchers& searchers = IndexSearchers());
    // The preview of the file at most max (proportions kept). An index
    // picture that is not an existing file is passed over. A drawing has
    // only the index's picture (empty otherwise). stop, when set, ends the
    // work early with an empty result.
    static PreviewResult Make(const std::string& fullPath, int kind, QSize max,
                              const std::atomic<bool>* stop = nullptr,
                              const Searchers& searchers = IndexSearchers());
    // A page drawn within max. GUI thread only: the map drawing caches
    // symbols and reads the application's font without a lock.
    static QImage Draw(const canvas::CNetMap& page, QSize max);
    // The thumbnail's slot: white, the thumbnail stretched over all of it,
    // a one-pixel light grey frame.
    static QImage MakeSlot(const QImage& thumbnail, QSize slot);
    // The image scaled to fit within box, proportions kept; with enlarge
    // false a smaller image stays as it is.
    static QImage FitWithin(const QImage& image, QSize box, bool enlarge);
};
