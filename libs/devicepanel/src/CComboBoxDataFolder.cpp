// The data-folder list over the workspace's data folder manager.
#include "devicepanel/CComboBoxDataFolder.h"

#include "dataport/QVDataFolderManager.h"

#include <filesystem>

// Offers the manager's data folders in a combo box and turns the selected row back into a folder.
// InitDataFolder refills the rows and m_folders together, and GetCurrentFolder follows a row's
// item data into that vector, so the two must change as a pair.
void CComboBoxDataFolder::InitDataFolder(const std::string& path, bool withLive, bool withConfiguration,
                                         bool withBaseline) {
    ResetContent();
    m_folders.clear();
    QVDataFolderManager* manager = QVDataFolderManager::Instance();
    QVDataFolder* live = manager->GetLiveDataFolder();
    QVDataFolder* config = manager->GetConfigDataFolder();
    QVDataFolder* baseline = manager->GetBaselineDataFolder();
    for (QVDataFolder* folder : manager->GetAllDataFolders()) {
        if (!folder || (folder == live && !withLive) || (folder == config && !withConfiguration) ||
            (folder == baseline && !withBaseline))
            continue;
        const int index = AddString(folder->GetDisplayName().c_str());
        // The index travels with the row, so the mapping does not depend on where the row ends up
        // in the list.
        SetItemData(index, m_folders.size());
        m_folders.push_back(folder);
    }
    // Normalising makes "data/./a" match "data/a"; a trailing separator still counts as a
    // difference.
    const std::filesystem::path wanted = std::filesystem::path(path).lexically_normal();
    for (int i = 0; i < GetCount() && !path.empty(); ++i) {
        QVDataFolder* folder = m_folders[GetItemData(i)];
        if (std::filesystem::path(folder->GetPath()).lexically_normal() == wanted) {
            SetCurSel(i);
            return;
        }
    }
    SetCurSel(-1);
}

// Without a selection the result is null, and the user is told only when a non-empty message is
// given.
QVDataFolder* CComboBoxDataFolder::GetCurrentFolder(const char* message) {
    const int sel = GetCurSel();
    if (sel >= 0 && GetItemData(sel) < m_folders.size())
        return m_folders[GetItemData(sel)];
    if (message && *message)
        MessageBox(message, "Data Folder", MB_OK | MB_ICONWARNING);
    return nullptr;
}
