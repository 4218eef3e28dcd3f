// The map package: a zip archive extracted through the package reader into
// a temporary folder under small limits, then each of its pages read.
// Seeds: the sample packages (build-fuzz/share/mapdesk/samples/maps),
// fuzz/regressions/mappackage.
#include "canvas/CNetMap.h"
#include "canvas/MapLimits.h"
#include "canvas/MapPackage.h"
#include "canvas/MapPageXml.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-mappackage-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path package = Scratch() / "fuzz.map";
    const fs::path unzip = Scratch() / "unzip";
    std::error_code ec;
    fs::remove_all(unzip, ec);
    {
        std::ofstream out(package, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    canvas::MapLimits limits;
    limits.maxEntryBytes = 1 * canvas::MapLimits::kMiB;
    limits.maxPackageBytes = 4 * canvas::MapLimits::kMiB;
    limits.maxEntries = 200;
    if (canvas::MapPackage::Extract(package, unzip, limits))
        for (const fs::path& page : canvas::MapPackage::ListPageFiles(unzip)) {
            canvas::CNetMap map;
            map.SetFullName(page);
            if (map.LoadHead())
                map.Load();
        }
    fs::remove_all(unzip, ec);
    return 0;
}
