// The finder's filters, count line, placement, preview fit and texts.
#include "mapcommands/finder/RelevantMapsRules.h"

#include "benchbase/Baseline.h"
#include "corelib/StrFormat.h"
#include "findindex/FindindexCenter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace mapcommands::finder {

namespace {

// The result keeps its dot and is lower-cased, so "Core.DGRAPH" gives ".dgraph"; a path with no
// extension gives an empty string.
std::string Extension(const std::string& path) {
    return StlHelper::toLower(std::filesystem::path(path).extension().string());
}

} // namespace

// A space goes before each name, the first included: {"R1", "R2"} gives " R1 R2", and an empty
// list gives an empty query.
std::string MapSearchQuery(const std::vector<std::string>& names) {
    std::string query;
    for (const std::string& name : names)
        query += " " + name;
    return query;
}

// With no index centre or no searcher the list is empty, which a caller cannot tell from a search
// that found nothing.
std::vector<MapSearchHit> SearchMapHits(const std::vector<std::string>& names) {
    std::vector<MapSearchHit> hits;
    FindindexCenter* centre = FindindexCenter::Instance();
    IFullSearcher* searcher = centre ? centre->CreateSearcher() : nullptr;
    if (!searcher)
        return hits;
    {
        // The guard has a block of its own so that it is destroyed before the searcher goes back
        // to the centre below.
        FullSearchSessionGuard guard(searcher);
        guard.SetFlag(true);
        searcher->SetQuery(MapSearchQuery(names));
        searcher->SetCategories({findindex::kCategoryDrawing, findindex::kCategoryMap});
        if (searcher->Search(findindex::kOutputMaps)) {
            const QVOutput& output = searcher->GetOutput(findindex::kOutputMaps);
            for (size_t i = 0; i < output.GetCount(); ++i) {
                const QVOutputItem* item = output.GetOutputItem(i);
                if (!item)
                    continue;
                MapSearchHit hit{item->GetFieldValue(findindex::kFieldFullPath),
                                 item->GetFieldValue(findindex::kFieldPageName),
                                 item->GetFieldValue(findindex::kFieldPreviewImage)};
                // An index can still name files that are gone, so a hit counts only if its file
                // exists now. The error_code form does not throw; a path that cannot be checked is
                // dropped.
                std::error_code ec;
                if (!hit.fullPath.empty() && std::filesystem::exists(hit.fullPath, ec))
                    hits.push_back(std::move(hit));
            }
        }
    }
    // This is reached whether or not the search succeeded; the early return above has no searcher
    // to give back.
    centre->ReleaseSearcher(searcher);
    return hits;
}

// The extension alone decides; the file is not opened.
HitKind RelevantMapsRules::KindOf(const std::string& path) {
    const std::string ext = Extension(path);
    if (ext == ".vsd")
        return HitKind::Drawing;
    // The packages this program saves are maps as much as their page files.
    if (ext == ".dgraph" || ext == ".l2map" || ext == ".map")
        return HitKind::Map;
    return HitKind::Other;
}

// A folder with only forward slashes gets "/", any other gets a backslash: "C:/maps" becomes
// "C:/maps/". A folder that already ends in either separator is returned unchanged.
std::string RelevantMapsRules::WithSeparator(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder;
    const bool slashes = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    return folder + (slashes ? "/" : "\\");
}

// An empty set means no folder restriction, so every path passes.
bool RelevantMapsRules::IsInReferenceFolders(const std::string& path, const std::set<std::string>& folders) {
    if (folders.empty())
        return true;
    // Paths of this platform use slashes; the stored folders end with a
    // backslash either way, so both are compared in one spelling.
    auto norm = [](std::string s) {
        std::replace(s.begin(), s.end(), '/', '\\');
        return StlHelper::toLower(s);
    };
    const std::string target = norm(path);
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        // The closing separator keeps a folder "C:/Net" from matching "C:/Network/a.map", and
        // lower-casing both sides makes the match ignore case.
        return target.find(norm(WithSeparator(folder))) != std::string::npos;
    });
}

// The folder test comes first, then the switch for the file's kind. A file of kind Other is
// refused whatever the switches say.
bool RelevantMapsRules::PassesFilters(const MapSearchHit& hit, const std::set<std::string>& folders,
                                      bool visio, bool dgraph) {
    if (!IsInReferenceFolders(hit.fullPath, folders))
        return false;
    switch (KindOf(hit.fullPath)) {
    case HitKind::Drawing:
        return visio;
    case HitKind::Map:
        return dgraph;
    default:
        return false;
    }
}

// Only the folders narrow these counts. The visio and dgraph switches of PassesFilters play no
// part, so the total can exceed the number of hits that pass them.
std::string RelevantMapsRules::FoundCountText(const std::vector<MapSearchHit>& hits,
                                              const std::set<std::string>& folders) {
    int drawings = 0, maps = 0;
    for (const MapSearchHit& hit : hits) {
        if (!IsInReferenceFolders(hit.fullPath, folders))
            continue;
        const HitKind kind = KindOf(hit.fullPath);
        // Each comparison adds 1 or 0, so a hit of kind Other adds to neither count nor to the
        // total.
        drawings += kind == HitKind::Drawing;
        maps += kind == HitKind::Map;
    }
    char text[256];
    std::snprintf(text, sizeof text, RelevantMapsTexts::kFoundCount, drawings + maps, drawings, maps);
    return text;
}

// Splits at the bars and drops empty parts, so "a||b|" gives {a, b}. The set also merges
// duplicates and sorts the folders.
std::set<std::string> RelevantMapsRules::ParseFolders(const std::string& value) {
    const std::string cut = value.substr(0, RelevantMapsTexts::kFoldersLimit);
    std::set<std::string> folders;
    size_t start = 0;
    // start may equal the size after a closing bar: for "a|" it becomes 2, the last part is empty,
    // and the missing bar ends the loop.
    while (start <= cut.size()) {
        const size_t bar = cut.find('|', start);
        const std::string part =
            cut.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!part.empty())
            folders.insert(part);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return folders;
}

// Each folder is followed by a bar, the last one too; ParseFolders drops the empty part this
// leaves at the end.
std::string RelevantMapsRules::JoinFolders(const std::set<std::string>& folders) {
    std::string value;
    for (const std::string& folder : folders)
        value += folder + "|";
    return value;
}

// The section follows the baseline's GUID, so each workspace has its own; without a baseline one
// fixed name is used.
std::string RelevantMapsRules::FolderSection() {
    const CBaseline* baseline = CBaseline::Instance();
    return baseline ? baseline->GetGuid().ToStringHex() : RelevantMapsTexts::kNoWorkspaceSection;
}

// The window opens right of and below the point, and flips to the other side on an axis where it
// would pass the bounds. With a width of 300, x = 900 and a right bound of 1000, it spans 600 to
// 900 instead of 900 to 1200.
RECT RelevantMapsRules::PlaceAt(const RECT& window, POINT point, const RECT& bounds) {
    const LONG cx = window.right - window.left;
    const LONG cy = window.bottom - window.top;
    RECT r{point.x, point.y, point.x + cx, point.y + cy};
    if (r.right > bounds.right) {
        r.left -= cx;
        r.right -= cx;
        if (r.left < 0) {
            // left is negative here, so subtracting it moves right by the same distance and keeps
            // the width. It must happen before left is set to 0: -100 to 200 becomes 0 to 300.
            r.right -= r.left;
            r.left = 0;
        }
    }
    if (r.bottom > bounds.bottom) {
        r.top -= cy;
        r.bottom -= cy;
        if (r.top < 0) {
            r.bottom -= r.top;
            r.top = 0;
        }
    }
    return r;
}

// Keeps the image's proportions and does not enlarge it. A size of zero or less on either side
// returns false and leaves cx and cy untouched.
bool RelevantMapsRules::FitPreview(int imageCx, int imageCy, int boxCx, int boxCy, int& cx, int& cy) {
    if (imageCx <= 0 || imageCy <= 0 || boxCx <= 0 || boxCy <= 0)
        return false;
    const double ratio = double(imageCy) / imageCx;
    // An image relatively taller than the box is limited by height, any other by width. In a 200 x
    // 200 box, 400 x 800 gives 100 x 200, and 800 x 400 gives 200 x 100.
    if (ratio > double(boxCy) / boxCx) {
        cy = std::min(boxCy, imageCy);
        cx = int(cy / ratio);
    } else {
        cx = std::min(boxCx, imageCx);
        cy = int(cx * ratio);
    }
    return true;
}

// The number is the count of whole 1024-byte units plus one, so an empty file shows 1 and
// 2,048,000 bytes show 2,001.
std::string RelevantMapsRules::SizeText(std::uint64_t bytes) {
    char text[128];
    std::snprintf(text, sizeof text, RelevantMapsTexts::kSize,
                  FormatGroupedNumber(std::int64_t((bytes + 1024) / 1024)).c_str());
    return text;
}

std::string FormatGroupedNumber(std::int64_t value) {
    const bool negative = value < 0;
    // Adding 1 before negating avoids overflow for the smallest int64, whose magnitude does not
    // fit the signed type; the unsigned 1 is added back after. For -5 this is 4 + 1.
    std::string digits = std::to_string(negative ? -(value + 1) + 1ull : std::uint64_t(value));
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

} // namespace mapcommands::finder
