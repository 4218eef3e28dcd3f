// The folders that travel with one map page inside its package: beside the
// page file "DGraphs/<page>.dgraph" lies "DGraphs/<page>/" with the page's
// picture, configuration, property, note and monitor folders.
#pragma once

#include <filesystem>
#include <string>

namespace canvas {

class CDGraphFileSystem {
public:
    explicit CDGraphFileSystem(std::filesystem::path pageFile) : m_page(std::move(pageFile)) {}

    // The page's own folder; created when asked and missing.
    std::filesystem::path GetMapFolder(bool create) const;
    std::filesystem::path GetSub_ImageFolder(bool create = true) const { return Sub("Image", create); }
    std::filesystem::path GetSub_ConfigFolder(bool create = true) const { return Sub("Config", create); }
    std::filesystem::path GetSub_DevicePropertyFolder(bool create = true) const {
        return Sub("DeviceProperty", create);
    }
    std::filesystem::path GetSub_InterfacePropertyFolder(bool create = true) const {
        return Sub("InterfaceProperty", create);
    }
    std::filesystem::path GetSub_NoteFolder(bool create = true) const { return Sub("Note", create); }
    std::filesystem::path GetSub_DMonitorFolder(bool create = true) const { return Sub("DMonitor", create); }
    // The page's stored show-command data ("DGraphs/<page>/MapData/"), which
    // the page's show-command links name folders of.
    std::filesystem::path GetMapDataFolder(bool create = true) const { return Sub("MapData", create); }
    // Files attached to notes: the package's own ("ExtDoc/" beside
    // "DGraphs/") and the page's ("DGraphs/<page>/ExtDoc/").
    std::filesystem::path GetExtDocFolder(bool create = true) const;
    std::filesystem::path GetSub_ExtDocFolder(bool create = true) const { return Sub("ExtDoc", create); }
    // The workspace a page carries ("Baseline/<workspace id>/") and the
    // device settings of its devices ("DeviceSetting/<host>.devInfo").
    std::filesystem::path GetBaselineRootFolder(bool create = true) const { return Sub("Baseline", create); }
    std::filesystem::path GetDeviceSettingFolder(bool create = true) const {
        return Sub("DeviceSetting", create);
    }
    // The page name: the file name without folder and extension.
    static std::string GetMapName(const std::filesystem::path& pageFile) { return pageFile.stem().string(); }

private:
    std::filesystem::path Sub(const char* name, bool create) const;
    std::filesystem::path m_page;
};

} // namespace canvas
