// One map or drawing that the full-text search found for a set of devices:
// the file, the page that matched and that page's preview image.
#pragma once

#include <string>
#include <vector>

struct MapSearchHit {
    std::string fullPath;
    std::string pageName;
    std::string previewImage;
};

namespace mapcommands::finder {

// The text the finder's callers give the search: a blank and a name for
// each name, in order.
std::string MapSearchQuery(const std::vector<std::string>& names);

// Searches the map index for the names (drawings and maps) and keeps the
// hits whose file exists, best first. Nothing without a searcher.
std::vector<MapSearchHit> SearchMapHits(const std::vector<std::string>& names);

} // namespace mapcommands::finder
