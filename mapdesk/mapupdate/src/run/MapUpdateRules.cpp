// The plain rules of a map update run.
#include "mapupdate/MapUpdateRules.h"

#include "mapupdate/MapUpdateIds.h"

#include <random>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mapupdate {

int RunRange(size_t items) {
    return static_cast<int>(items) * 100 + 20;
}

int PositionAfterMap(size_t index) {
    return static_cast<int>(index + 1) * 100 + 10;
}

int PageAdvance(bool exportToVisio, size_t pages) {
    if (pages == 0)
        return 0;
    return (exportToVisio ? 20 : 100) / static_cast<int>(pages);
}

bool CanWriteFolder(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return false;
    // A name of its own each time: a test folder that an earlier run left
    // behind is no reason to call the folder unwritable.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path probe = folder / (std::string(kWriteTestFolder) + "_" + std::to_string(random()));
        if (fs::exists(probe, ec))
            continue;
        if (!fs::create_directory(probe, ec) || ec)
            return false;
        fs::remove(probe, ec);
        return true;
    }
    return false;
}

bool CanReplaceFile(const fs::path& file) {
    if (!CanWriteFolder(file.parent_path()))
        return false;
    std::error_code ec;
    // The package is replaced by a rename, which a read-only file does not
    // stop: refuse it here instead of replacing what its owner protected.
    return !fs::exists(file, ec) || ::access(file.c_str(), W_OK) == 0;
}

int MapTypeByLocation(const std::string& mapPath, const std::string& shareMapFolder) {
    if (shareMapFolder.empty() || mapPath.find(shareMapFolder) == std::string::npos)
        return 0;
    const auto under = [&](const char* name) {
        return mapPath.find(shareMapFolder + name) != std::string::npos;
    };
    if (under("Site"))
        return 3;
    for (const char* name : {"DeviceList", "SysDeviceList", "PrivateDeviceList"})
        if (under(name))
            return 1;
    for (const char* name : {"LinkGroup", "PrivateLinkGroup"})
        if (under(name))
            return 2;
    return 0;
}

std::string TrimFolder(const std::string& folder) {
    std::string trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    return trimmed;
}

std::string VisioTargetFile(const std::string& folder, const std::string& mapFile, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64] = {};
    std::strftime(stamp, sizeof stamp, " %Y-%m-%d %H-%M-%S", &local);
    return TrimFolder(folder) + "/" + fs::path(mapFile).stem().string() + stamp + ".vsd";
}

} // namespace mapupdate
