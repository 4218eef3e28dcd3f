/*
 * Finds the preview picture stored with a map, reading no more of its pages than their heads. A
 * page file is used where it lies; any other file is taken as a package and extracted into a new
 * temporary folder, where the page with the lowest id is chosen. The picture is then looked up by
 * that page's file name. Once the folder is made, its path is returned on failure as well as
 * success, since nothing here removes it.
 */
#include "chartroom/CDigAssistant.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

bool IsPageFile(const fs::path& file) {
    const std::string ext = StlHelper::toLower(file.extension().string());
    return ext == ".dgraph" || ext == ".l2map";
}

} // namespace

fs::path CDigAssistant::PagePicture(const fs::path& pageFile) {
    return canvas::CDGraphFileSystem(pageFile).GetSub_ImageFolder(false) /
           (pageFile.stem().string() + ".png");
}

// Pages whose head cannot be read are passed over, and of equal ids the first listed wins. The
// path is empty when no page is left.
fs::path CDigAssistant::FirstPage(const fs::path& unzipFolder) {
    fs::path first;
    canvas::ObjectId firstId = 0;
    for (const fs::path& file : canvas::MapPackage::ListPageFiles(unzipFolder)) {
        canvas::CNetMap head;
        head.SetFullName(file);
        if (!head.LoadHead())
            continue;
        if (first.empty() || head.GetId() < firstId) {
            first = file;
            firstId = head.GetId();
        }
    }
    return first;
}

std::string CDigAssistant::DigDGraph2(const std::string& map, std::string& image, std::string& error, int) {
    image.clear();
    error.clear();
    const fs::path file(map);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = map + " was not found.";
        return {};
    }
    std::string folder;
    fs::path page = file;
    if (!IsPageFile(file)) {
        const fs::path base = QVFileSystem::GetTempFolder();
        // A failure here is not tested on its own; it shows when mkdtemp finds no base folder.
        fs::create_directories(base, ec);
        std::string pattern = (base / (std::string(kFolderPrefix) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error = "No folder for the map's preview can be made in \"" + base.string() + "\".";
            return {};
        }
        // mkdtemp has replaced the X's in place, so pattern now holds the real folder name.
        folder = pattern;
        if (!canvas::MapPackage::Extract(file, folder)) {
            error = "The map package \"" + map + "\" cannot be opened.";
            return folder;
        }
        page = FirstPage(folder);
        if (page.empty()) {
            error = "The map package \"" + map + "\" holds no map page.";
            return folder;
        }
    }
    const fs::path picture = PagePicture(page);
    if (!fs::is_regular_file(picture, ec)) {
        error = "The map \"" + map + "\" holds no preview picture.";
        return folder;
    }
    image = picture.string();
    return folder;
}
