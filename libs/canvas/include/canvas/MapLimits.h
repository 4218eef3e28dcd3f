// How much a map package and its pages may hold. Packages and pages come from
// other people; these bounds are checked before anything is extracted or
// read, so a small hostile file cannot fill the disk or the memory. The
// defaults are far above any real map; the user settings ("canvas.ini",
// section [Maps]) may raise or lower them.
#pragma once

#include <cstdint>

namespace canvas {

struct MapLimits {
    static constexpr std::uint64_t kMiB = 1024 * 1024;

    std::uint64_t maxPageBytes = 64 * kMiB;      // [Maps] MaxPageMB: one page file
    std::uint64_t maxEntryBytes = 256 * kMiB;    // [Maps] MaxEntryMB: one file of a package
    std::uint64_t maxPackageBytes = 1024 * kMiB; // [Maps] MaxPackageMB: all files of a package
    std::uint64_t maxEntries = 20000;            // [Maps] MaxEntries: files and folders of a package

    // The limits as the user settings give them (the defaults above where
    // a key is missing or not a positive number).
    static MapLimits FromSettings();
};

} // namespace canvas
