// What the relevant-maps finder decides without a window: which hits it
// lists, what its count line says, where the pop-up goes on the screen, how
// its preview is fitted and how its details and settings are written.
#pragma once

#include "mapcommands/finder/MapSearchHit.h"

#include "win32/Win32Types.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mapcommands::finder {

struct RelevantMapsTexts {
    static constexpr const char* kFoundCount =
        "Found %d most relevant maps (%d Visio maps, %d Dgraphs)\r\n(Double click to open)";
    static constexpr const char* kNoMatchIn = "No matched maps in %s";
    static constexpr const char* kSelectOne = "Please select one item!";
    static constexpr const char* kFileLine = "File: %s::%s";
    static constexpr const char* kLastModified = "Last modified: %s";
    static constexpr const char* kSize = "Size: %s KB";
    static constexpr const char* kNoMapsFound = "No maps are found for your search.";
    static constexpr const char* kFolderLink = "Specify Folders of Reference Maps";

    // Global settings.
    static constexpr const char* kSection = "RelevantMap";
    static constexpr const char* kVisioKey = "VisioMap";
    static constexpr const char* kDgraphKey = "DGraph";
    static constexpr const char* kFoldersKey = "RelevanteMapLocation";
    static constexpr const char* kNoWorkspaceSection = "EmptyBaseline";
    static constexpr const char* kPreviewSection = "PreviewMaps";
    static constexpr const char* kSaveOpenVisioKey = "SaveOpenVisioType";
    static constexpr size_t kFoldersLimit = 1023;
};

enum class HitKind { Drawing, Map, Other };

class RelevantMapsRules {
public:
    // ".vsd" a drawing; ".dgraph", ".l2map" and this program's ".map"
    // packages maps; anything else neither (case ignored).
    static HitKind KindOf(const std::string& path);
    // True when no folder is set or the path holds one of them (each with a
    // trailing backslash) anywhere, case ignored.
    static bool IsInReferenceFolders(const std::string& path, const std::set<std::string>& folders);
    static bool PassesFilters(const MapSearchHit& hit, const std::set<std::string>& folders, bool visio,
                              bool dgraph);
    // Over the hits in the folders (the kind checks play no part).
    static std::string FoundCountText(const std::vector<MapSearchHit>& hits,
                                      const std::set<std::string>& folders);
    // The folder with a trailing separator: a backslash, or a slash for a
    // path written with slashes.
    static std::string WithSeparator(const std::string& folder);
    // "a|b|" <-> {a, b}; the stored value is cut at the limit.
    static std::set<std::string> ParseFolders(const std::string& value);
    static std::string JoinFolders(const std::set<std::string>& folders);
    // The section of the reference folders: the workspace's GUID in hex, or
    // "EmptyBaseline" without a workspace.
    static std::string FolderSection();

    // The window rectangle moved to the point and kept within the bounds:
    // past the right or bottom edge it opens to the left of or above the
    // point, never past the left or top edge.
    static RECT PlaceAt(const RECT& window, POINT point, const RECT& bounds);
    // The preview's size in a picture of (cx, cy): the image's proportions,
    // never enlarged. False when any side is empty.
    static bool FitPreview(int imageCx, int imageCy, int boxCx, int boxCy, int& cx, int& cy);
    // "Size: %s KB" of a file of that many bytes.
    static std::string SizeText(std::uint64_t bytes);
};

// 1234567 -> "1,234,567".
std::string FormatGroupedNumber(std::int64_t value);

} // namespace mapcommands::finder
