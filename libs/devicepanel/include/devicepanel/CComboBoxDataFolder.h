// A drop-down list of the open workspace's data folders (the live folder,
// the baseline, the data sets kept in the workspace) by their display
// names; it answers the folder the engineer chose.
#pragma once

#include "mfc/AfxCtrls.h"

#include <string>
#include <vector>

class QVDataFolder;

class CComboBoxDataFolder : public CComboBox {
public:
    // Fills the list and selects the folder at path (nothing when it is not
    // listed). The flags choose whether the live folder, the workspace's
    // configuration folder and the baseline are listed; the data sets
    // always are.
    void InitDataFolder(const std::string& path, bool withLive, bool withConfiguration, bool withBaseline);
    // The chosen folder; without one, message is shown and null returned.
    QVDataFolder* GetCurrentFolder(const char* message);
    const std::vector<QVDataFolder*>& Folders() const { return m_folders; }

private:
    std::vector<QVDataFolder*> m_folders; // the workspace's, in list order
};
