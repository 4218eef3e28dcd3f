// The page file format: one XML document per map page (see
// docs/map-format.md). Reading fills a fresh page and reports the first
// fault with the file's name; it never hands back half a page.
#pragma once

#include <filesystem>
#include <string>

namespace canvas {

class CNetMap;

class MapPageXml {
public:
    // Coordinates and sizes lie within +/- this many map units; a page with
    // anything further out is refused.
    static constexpr int kMaxCoordinate = 10'000'000;

    // The page as XML text.
    static std::string Write(const CNetMap& map);
    // Reads a page from XML text into map (whose components must be empty).
    // headOnly reads the root attributes only. source names the text in errors.
    static bool Read(const std::string& xml, CNetMap& map, bool headOnly, const std::string& source);
    // Refuses a file larger than the page limit of the settings (MapLimits)
    // before reading it.
    static bool ReadFile(const std::filesystem::path& file, CNetMap& map, bool headOnly);
    // Writes to a temporary file beside the target, then renames it.
    static bool WriteFile(const CNetMap& map, const std::filesystem::path& file);
};

} // namespace canvas
