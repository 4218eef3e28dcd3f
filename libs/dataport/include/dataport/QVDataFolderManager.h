// The data folders of the open workspace: the configuration folder (the
// workspace's own files), the baseline folder, the live folder and the
// folders kept with maps or added by the user.
#pragma once

#include "netprims/DataFolder.h"

#include <memory>
#include <string>
#include <vector>

class QVDataFolderManager {
public:
    static QVDataFolderManager* Instance();

    // Null while no workspace is open.
    QVDataFolder* GetConfigDataFolder();
    QVDataFolder* GetBaselineDataFolder();
    QVDataFolder* GetLiveDataFolder();
    // The folder of a map's data: "<map file>.data" beside the map file.
    bool GetMapDataFolder(std::shared_ptr<QVDataFolder>& out, const std::string& mapFullFileName);
    std::shared_ptr<QVDataFolder> LoadMapDataFolder(const std::string& mapFullFileName);
    QVDataFolder* GetDataFolderByPath(const std::string& path);
    // Adds a named folder under the workspace's data sets; false for an invalid or used name.
    bool AddLocalFolder(const std::string& name, QVDataFolder*& out);
    std::vector<QVDataFolder*> GetAllDataFolders();
    void ClearUAPHistory() {}

    // Called by the workspace layer on open and close.
    void Reset();

private:
    std::string m_root;
    std::vector<std::unique_ptr<QVDataFolder>> m_folders;
    void EnsureLoaded();
};
