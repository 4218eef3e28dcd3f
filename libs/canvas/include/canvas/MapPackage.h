// A ".map" package: a zip archive holding the pages of a map under "DGraphs/"
// and the side folders of each page. Opening extracts into the package's own
// unzip folder only; saving zips that folder through a temporary file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace canvas {

struct MapLimits;

class MapPackage {
public:
    static constexpr const char* kPagesFolder = "DGraphs";

    // Extracts every entry into unzipDir. Refuses the whole package, before
    // writing anything, when an entry is absolute, climbs out with "..", or is
    // a link, or when the entries would expand beyond the limits of the
    // settings (MapLimits); refuses a file that is not a zip archive.
    static bool Extract(const std::filesystem::path& package, const std::filesystem::path& unzipDir);
    static bool Extract(const std::filesystem::path& package, const std::filesystem::path& unzipDir,
                        const MapLimits& limits);
    // Zips every regular file under unzipDir (links are skipped) into a
    // temporary file beside package, then renames it over package.
    static bool Zip(const std::filesystem::path& unzipDir, const std::filesystem::path& package);
    // Page files in unzipDir/DGraphs, ".dgraph" and ".l2map", sorted by name.
    static std::vector<std::filesystem::path> ListPageFiles(const std::filesystem::path& unzipDir);
    // True when an entry name stays inside the folder it is extracted to.
    static bool IsSafeEntryName(const std::string& name);
};

} // namespace canvas
