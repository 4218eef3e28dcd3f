// What the map browser lists, without a window: the kind of a file by its
// extension, the entries of a folder or of the recent-files list, the kind
// filter, how shown folders compare and are displayed, and the size and date
// texts of the details table. Folders are written with "/" or "\\"; either
// separator counts.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One listed file. A deletion from the browser only sets the flag, so the
// other entries keep their image slots.
struct MapFileEntry {
    std::string folder; // no trailing separator
    std::string name;
    bool deleted = false;
    std::string FullPath() const;
};

namespace mapbrowser {

// 0 not listed, 1 Visio drawing (".vsd"), 2 map (".dgraph" and this
// program's ".map" packages), 3 layer-2 map (".l2map"); case ignored.
int MapFileKind(const std::string& path);
// Filter 0 passes every kind, 1 drawings, 2 maps of either kind.
bool PassesKindFilter(int filter, int kind);

// The folder without trailing separators; a folder of separators only stays
// one separator.
std::string TrimFolder(const std::string& folder);
// The same folder once trimmed, case ignored.
bool SameFolder(const std::string& a, const std::string& b);
bool IsRecentFolder(const std::string& folder);

// The files of kind 1 to 3 directly in the folder (no sub-folders), by name
// with case ignored; none when it cannot be read.
std::vector<std::string> CollectFolder(const std::string& folder);
// The paths of kind 1 to 3, each an entry, in the given order.
std::vector<MapFileEntry> MakeEntries(const std::vector<std::string>& paths);

// The workspace's shared maps folder: "<workspace>/SharedMaps/".
std::string SharedMapsFolder(const std::string& workspaceFolder);
// Whether the shown folder lies in the workspace's shared maps folder.
bool InSharedMaps(const std::string& shown, const std::string& workspaceFolder);
// The shown folder as the window's folder pane tells it: in the shared maps
// folder, the server's name in place of that folder.
std::string DisplayFolder(const std::string& shown, const std::string& workspaceFolder);

// "N KB" with N = (bytes + 1024) / 1024, grouped.
std::string SizeText(std::uint64_t bytes);
// "%Y-%m-%d %H:%M" in local time.
std::string DateText(std::time_t when);

} // namespace mapbrowser
