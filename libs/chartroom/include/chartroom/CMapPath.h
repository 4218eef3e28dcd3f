// Where an open map lives: its package file and the folder it is unzipped
// into while it is open.
#pragma once

#include <filesystem>
#include <string>

namespace chartroom {

class CMapPath {
public:
    const std::filesystem::path& GetZipPath() const { return m_zip; }
    void SetZipPath(const std::filesystem::path& zip) { m_zip = zip; }
    const std::filesystem::path& GetUnZipPath() const { return m_unzip; }
    void SetUnZipPath(const std::filesystem::path& dir) { m_unzip = dir; }
    std::filesystem::path GetDGraphsFolder() const { return m_unzip / "DGraphs"; }
    // The map's name: the package file name without its extension.
    std::string GetMapName() const { return m_zip.stem().string(); }

private:
    std::filesystem::path m_zip;
    std::filesystem::path m_unzip;
};

} // namespace chartroom
