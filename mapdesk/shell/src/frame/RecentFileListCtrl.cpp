// The system menu's recent-file entries from the application's list.
#include "shell/RecentFileListCtrl.h"

#include "shell/RecentFiles.h"

// Replaces the recent-file items whenever the menu's size is worked out, numbering from the first
// MRU id. With no list, or an empty one, it returns before any item is removed or added.
void CQVCJRecentFileListCtrl::OnCalcDynamicSize() {
    CRecentFileList* list = GetRecentFileList();
    if (list == nullptr || list->GetSize() == 0)
        return;
    const UINT first = GetFirstMruID();
    RemoveItemsAfter(first, first + static_cast<UINT>(list->GetSize()));
    std::vector<std::string> paths;
    for (int i = 0; i < list->GetSize(); ++i)
        paths.push_back((*list)[i].GetString());
    for (const shell::RecentFileMenuEntry& entry : shell::RecentFileMenuEntries(paths, first))
        AddItem(entry.id, entry.caption, entry.tooltip);
}
