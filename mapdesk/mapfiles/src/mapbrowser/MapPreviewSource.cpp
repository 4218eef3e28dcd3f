/*
 * Finds or prepares the preview picture of a map file, trying the cheapest source first. Make asks
 * the search index for a stored picture, then unpacks a map file for the picture it carries, and
 * at last loads the first page for Draw to render. A result may therefore hold an image, a page
 * still to be drawn, or neither. The searchers are passed in as functions, and an optional stop
 * flag is checked between the costly steps.
 */
#include "mapfiles/mapbrowser/MapPreviewSource.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "chartroom/CDigAssistant.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "findindex/FindindexCenter.h"
#include "findindex/MapIndexer.h"

#include <QImageReader>
#include <QPainter>

#include <log4cpp/Category.hh>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace mapbrowser;

namespace {

// Deletes the folder it holds, on every way out.
struct TempFolder {
    explicit TempFolder(std::string folder) : path(std::move(folder)) {}
    // An empty path means nothing was unpacked, so nothing is deleted. Copying is forbidden
    // because two holders would delete the same folder.
    ~TempFolder() {
        if (!path.empty())
            QVFileSystem::DeleteFolder(path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

// Scales while decoding, which saves building the full picture: 4000 x 2000 with a limit of 200 x
// 200 is read as 200 x 100. An empty limit or an unknown size reads it in full, and a file that
// cannot be read gives a null image.
QImage ReadPicture(const std::string& file, QSize max) {
    QImageReader reader(QString::fromStdString(file));
    const QSize size = reader.size();
    // Read smaller when it is larger than asked for, never larger.
    if (size.isValid() && !max.isEmpty() && (size.width() > max.width() || size.height() > max.height()))
        reader.setScaledSize(size.scaled(max, Qt::KeepAspectRatio));
    return reader.read();
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

} // namespace

// Without an index centre both functions are empty, and FindPreviewImage then finds nothing. The
// functions keep a plain pointer to the centre, so it must outlive them.
MapPreviewSource::Searchers MapPreviewSource::IndexSearchers() {
    FindindexCenter* centre = FindindexCenter::Instance();
    if (!centre)
        return {};
    return {[centre] { return centre->CreateSearcher(); },
            [centre](IFullSearcher* searcher) { centre->ReleaseSearcher(searcher); }};
}

bool MapPreviewSource::FindPreviewImage(const std::string& fullPath, int kind, std::string& image,
                                        const Searchers& searchers) {
    log4cpp::Category& log = log4cpp::Category::getInstance(loader::kSearchLogCategory);
    log.info(loader::kEnterSearch, fullPath.c_str());
    bool found = false;
    IFullSearcher* searcher = searchers.create ? searchers.create() : nullptr;
    // Category 0 stands for a kind the index is not asked about; the search is then skipped.
    const int category = kind == 1                ? findindex::kCategoryDrawing
                         : kind == 2 || kind == 3 ? findindex::kCategoryMap
                                                  : 0;
    if (searcher && category) {
        // The guard's scope ends before the searcher is released below; keep that order, since the
        // guard refers to the searcher.
        FullSearchSessionGuard guard(searcher);
        // The query holds only the file name, so files of the same name in other folders may turn
        // up too. The comparison with the full path below sorts them out.
        searcher->SetQuery("\"" + fs::path(fullPath).filename().string() + "\"");
        searcher->SetCategories({category});
        if (searcher->Search(findindex::kOutputMaps)) {
            const std::string wanted = findindex::IndexedPath(fullPath);
            const QVOutput& output = searcher->GetOutput(findindex::kOutputMaps);
            std::map<int, std::string> pages; // the first hit of a page index keeps it
            for (size_t i = 0; i < output.GetCount(); ++i) {
                const QVOutputItem* item = output.GetOutputItem(i);
                if (!item ||
                    !StlHelper::iequals(
                        findindex::IndexedPath(item->GetFieldValue(findindex::kFieldFullPath)), wanted))
                    continue;
                // emplace does not overwrite, and the map is ordered by page index. Hits for pages
                // 2, 0 and 0 therefore give the picture of the first hit for page 0.
                pages.emplace(std::atoi(item->GetFieldValue(findindex::kFieldPageIndex).c_str()),
                              item->GetFieldValue(findindex::kFieldPreviewImage));
            }
            if (!pages.empty()) {
                image = pages.begin()->second;
                found = true;
            }
        }
    }
    // Runs on every normal path, with a null searcher too when none was created, so a release
    // function must accept null.
    if (searchers.release)
        searchers.release(searcher);
    log.info(loader::kLeaveSearch, fullPath.c_str());
    return found;
}

PreviewResult MapPreviewSource::Make(const std::string& fullPath, int kind, QSize max,
                                     const std::atomic<bool>* stop, const Searchers& searchers) {
    // A null flag means the work cannot be stopped.
    const auto stopped = [stop] { return stop && stop->load(); };
    PreviewResult result;
    std::string indexed;
    // The index may name a picture that is no longer on disk, so the file is checked before it is
    // read.
    if (FindPreviewImage(fullPath, kind, indexed, searchers) && IsFile(indexed)) {
        result.image = ReadPicture(indexed, max);
        if (!result.image.isNull())
            return result;
    }
    // Drawings have nothing but the index's picture here.
    if ((kind != 2 && kind != 3) || stopped())
        return result;
    std::string picture, error;
    // The unpacked folder is deleted when this function returns, so whatever is needed from it
    // must be read before then.
    const TempFolder unpacked(CDigAssistant::DigDGraph2(fullPath, picture, error, 0));
    if (error.empty()) {
        result.image = ReadPicture(picture, max);
        if (!result.image.isNull())
            return result;
    }
    if (stopped())
        return result;
    // No picture: the first page, read here and drawn on the GUI thread.
    const fs::path page =
        unpacked.path.empty() ? fs::path(fullPath) : CDigAssistant::FirstPage(unpacked.path);
    const std::string ext = StlHelper::toLower(page.extension().string());
    if (ext != ".dgraph" && ext != ".l2map")
        return result;
    auto map = std::make_shared<canvas::CNetMap>();
    map->SetFullName(page);
    // Loaded here, not later in Draw, because the page file may lie in the temporary folder. A
    // page that fails to load leaves the result empty.
    if (map->Load())
        result.pageToDraw = std::move(map);
    return result;
}

QImage MapPreviewSource::Draw(const canvas::CNetMap& page, QSize max) {
    if (max.isEmpty())
        return {};
    // Rendered at the longer side of the box and then shrunk to fit: a box of 200 x 150 asks for
    // 200.
    return FitWithin(canvas::MapRenderer::PagePicture(page, std::max(max.width(), max.height())), max, false);
}

QImage MapPreviewSource::MakeSlot(const QImage& thumbnail, QSize slot) {
    QImage image(slot, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Fills the whole slot without keeping proportions, so the thumbnail should already have the
    // slot's shape. A null thumbnail leaves a white slot with its frame.
    if (!thumbnail.isNull())
        painter.drawImage(image.rect(), thumbnail);
    painter.setPen(QColor(192, 192, 192));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's size, so without the -1 the right
    // and bottom lines would fall outside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// Keeps the proportions: 400 x 200 in a box of 100 x 100 gives 100 x 50. An image of 50 x 25 is
// returned unchanged unless enlarge is set, which also makes it 100 x 50.
QImage MapPreviewSource::FitWithin(const QImage& image, QSize box, bool enlarge) {
    if (image.isNull() || box.isEmpty())
        return {};
    if (!enlarge && image.width() <= box.width() && image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
