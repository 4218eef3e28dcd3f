/*
 * Builds the limits for map files from the "Maps" settings, where a positive number replaces the
 * built-in default.
 */
#include "canvas/MapLimits.h"

#include "corelib/CGlobalSet.h"

namespace canvas {

namespace {

// Zero or less gives def; the cast comes first so that the multiplication runs in 64 bits.
std::uint64_t Setting(const char* key, std::uint64_t def, std::uint64_t unit) {
    const int value = CGlobalSet::GetConf().GetIntValue("Maps", key, 0);
    return value > 0 ? static_cast<std::uint64_t>(value) * unit : def;
}

} // namespace

MapLimits MapLimits::FromSettings() {
    MapLimits limits;
    limits.maxPageBytes = Setting("MaxPageMB", limits.maxPageBytes, kMiB);
    limits.maxEntryBytes = Setting("MaxEntryMB", limits.maxEntryBytes, kMiB);
    limits.maxPackageBytes = Setting("MaxPackageMB", limits.maxPackageBytes, kMiB);
    limits.maxEntries = Setting("MaxEntries", limits.maxEntries, 1);
    return limits;
}

} // namespace canvas
