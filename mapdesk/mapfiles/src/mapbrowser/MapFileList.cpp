/*
 * Decides which files the map browser lists and how their folders, sizes and dates are shown.
 * CollectFolder reads a folder into sorted paths, and MakeEntries turns paths into folder and name
 * pairs, which FullPath joins again. Both rely on MapFileKind, where 0 means a file that is not
 * listed. Folder comparisons ignore case, trailing separators and the kind of slash, while the
 * stored paths keep their spelling.
 */
#include "mapfiles/mapbrowser/MapFileList.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "corelib/StrFormat.h"
#include "mapcommands/finder/RelevantMapsRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Always puts one "/" between the parts, so a folder must be stored without its trailing separator
// and the root as an empty string.
std::string MapFileEntry::FullPath() const {
    return folder + "/" + name;
}

namespace mapbrowser {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Lower case with every separator written "/", the same length as the text.
std::string FoldForCompare(const std::string& text) {
    std::string folded = StlHelper::toLower(text);
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded;
}

// Returns the extension in lower case with its dot. A dot before the last separator belongs to a
// folder, so "/maps.old/readme" has no extension.
std::string Extension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return {};
    return StlHelper::toLower(path.substr(dot));
}

} // namespace

// These numbers are shared with the kind filter, the context menu and the preview source, so
// changing one means changing them all.
int MapFileKind(const std::string& path) {
    const std::string ext = Extension(path);
    if (ext == ".vsd")
        return 1;
    if (ext == ".dgraph" || ext == ".map")
        return 2;
    if (ext == ".l2map")
        return 3;
    return 0;
}

// Filter 2 takes both map kinds, 2 and 3; a filter above 2 lets nothing through.
bool PassesKindFilter(int filter, int kind) {
    return filter == 0 || (filter == 1 && kind == 1) || (filter == 2 && (kind == 2 || kind == 3));
}

// "/maps//" becomes "/maps". The limit of one character keeps "/" from turning into an empty
// string.
std::string TrimFolder(const std::string& folder) {
    size_t end = folder.size();
    while (end > 1 && IsSeparator(folder[end - 1]))
        --end;
    return folder.substr(0, end);
}

bool SameFolder(const std::string& a, const std::string& b) {
    return FoldForCompare(TrimFolder(a)) == FoldForCompare(TrimFolder(b));
}

bool IsRecentFolder(const std::string& folder) {
    return SameFolder(folder, text::kRecentMaps);
}

// Looks at this folder only, not below it. A folder that cannot be opened gives an empty list, and
// an error on the way ends the reading with the files found so far.
std::vector<std::string> CollectFolder(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        if (!it->is_regular_file(statusError))
            continue;
        const std::string name = it->path().filename().string();
        if (MapFileKind(name) != 0)
            paths.push_back((fs::path(folder) / name).string());
    }
    // Sorted by file name without regard to case, so the result does not depend on the order the
    // directory is read in.
    std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return StlHelper::toLower(fs::path(a).filename().string()) <
               StlHelper::toLower(fs::path(b).filename().string());
    });
    return paths;
}

std::vector<MapFileEntry> MakeEntries(const std::vector<std::string>& paths) {
    std::vector<MapFileEntry> entries;
    for (const std::string& path : paths) {
        if (MapFileKind(path) == 0)
            continue;
        const size_t sep = path.find_last_of("/\\");
        MapFileEntry entry;
        if (sep == std::string::npos) {
            entry.name = path;
        } else {
            // The separator is kept in the substring so that "/a.map" gives "/" here and not an
            // empty text; TrimFolder removes it for other folders.
            entry.folder = TrimFolder(path.substr(0, sep + 1));
            if (entry.folder.size() == 1 && IsSeparator(entry.folder[0]))
                entry.folder.clear(); // FullPath puts the root's "/" back
            entry.name = path.substr(sep + 1);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The result always ends in "/", which InSharedMaps and DisplayFolder count on. Without a
// workspace it is empty.
std::string SharedMapsFolder(const std::string& workspaceFolder) {
    if (workspaceFolder.empty())
        return {};
    std::string folder = workspaceFolder;
    if (!IsSeparator(folder.back()))
        folder += '/';
    return folder + text::kSharedMaps + "/";
}

bool InSharedMaps(const std::string& shown, const std::string& workspaceFolder) {
    const std::string shared = SharedMapsFolder(workspaceFolder);
    if (shared.empty() || shown.empty())
        return false;
    // The added "/" lets the shared folder itself match, and keeps out a sibling whose name only
    // begins the same way.
    return FoldForCompare(TrimFolder(shown) + "/").find(FoldForCompare(shared)) != std::string::npos;
}

std::string DisplayFolder(const std::string& shown, const std::string& workspaceFolder) {
    if (!InSharedMaps(shown, workspaceFolder))
        return shown;
    std::string display = TrimFolder(shown) + "/";
    const std::string shared = SharedMapsFolder(workspaceFolder);
    // Found in the folded text but applied to the original one; this works because folding keeps
    // the length, so positions agree.
    const size_t at = FoldForCompare(display).find(FoldForCompare(shared));
    return display.replace(at, shared.size(), text::kServerFolder);
}

std::string SizeText(std::uint64_t bytes) {
    // One more than the whole kilobytes: 0 bytes gives 1 and 1500 bytes gives 2, so no file is
    // shown with a size of 0.
    const std::string number = mapcommands::finder::FormatGroupedNumber(std::int64_t((bytes + 1024) / 1024));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, text::kSizeKb, number.c_str());
    return buffer;
}

std::string DateText(std::time_t when) {
    std::tm local{};
    // Local time, written into a variable of its own, so calls from several threads do not share a
    // buffer.
    localtime_r(&when, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, text::kDateFormat, &local);
    return buffer;
}

} // namespace mapbrowser
