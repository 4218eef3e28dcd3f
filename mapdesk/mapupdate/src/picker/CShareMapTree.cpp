// The picker's tree: the workspace's groups under three headings, then the
// shared-maps folder with its map files first and its sub-folders after
// them, depth first. Only fully ticked items count as ticked.
#include "mapupdate/CDlgSelectMap.h"

#include "mapupdate/MapUpdateIds.h"

#include "benchbase/Baseline.h"

#include <QTreeWidgetItem>

namespace mapupdate {

// A null parent puts the item at the top level. The kind travels in the item data, and
// CollectChecked reads it back through the same signed cast. Returns null if the insert fails.
HTREEITEM CShareMapTree::AddItem(const std::string& text, int kind, HTREEITEM parent) {
    HTREEITEM item = InsertItem(text.c_str(), parent ? parent : TVI_ROOT, TVI_LAST);
    if (item == nullptr)
        return nullptr;
    SetItemData(item, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(kind)));
    // Three states: ticking an item ticks what lies under it, and an item
    // with some of its children ticked shows it.
    QTreeWidgetItem* own = ItemOf(item);
    own->setFlags(own->flags() | Qt::ItemIsAutoTristate);
    return item;
}

// Adds the sites below parent, not parent itself, so the root site gets no item and its children
// sit directly under the heading.
void CShareMapTree::AddSites(Site* parent, HTREEITEM item) {
    for (Site* site : m_groups.sites.GetChildSites(parent))
        AddSites(site, AddItem(site->GetName(), kPickSite, item));
}

void CShareMapTree::InitData() {
    DeleteAllItems();
    // The keys are item handles, which deleting the items makes stale; a handle used again could
    // otherwise bring up an old path.
    m_itemPaths.clear();
    CBaseline* workspace = CBaseline::Instance();
    // Without a workspace, Load gets null and leaves the groups empty.
    m_groups.Load(workspace ? workspace->GetDB() : nullptr);

    HTREEITEM sites = AddItem(picktext::kSites, kPickHeading, nullptr);
    AddSites(m_groups.sites.GetRootSite(), sites);
    HTREEITEM lists = AddItem(picktext::kDeviceGroups, kPickHeading, nullptr);
    for (const DeviceList& list : m_groups.deviceLists)
        AddItem(list.GetName(), kPickDeviceList, lists);
    HTREEITEM groups = AddItem(picktext::kLinkGroups, kPickHeading, nullptr);
    for (const LinkGroup& group : m_groups.linkGroups)
        AddItem(group.GetName(), kPickLinkGroup, groups);
    for (HTREEITEM heading : {sites, lists, groups})
        Expand(heading, TVE_EXPAND);
}

// Adds no root item when PrepareSharedMapsFolder gives an empty path, as it does for a local or
// offline workspace. AddFolder brings in the root's own files, so AddFolderTree has just the
// sub-folders left to add.
void CShareMapTree::FillSharedMaps() {
    const std::string folder = PrepareSharedMapsFolder();
    if (folder.empty())
        return;
    HTREEITEM root = AddFolder(folder, nullptr);
    AddFolderTree(folder, root);
    Expand(root, TVE_EXPAND);
}

// A null parent marks the root, which gets a fixed caption instead of its folder name. The map
// files go in at once, before a caller can add sub-folders, and as items are appended last this
// puts files first.
HTREEITEM CShareMapTree::AddFolder(const std::string& path, HTREEITEM parent) {
    HTREEITEM item = AddItem(parent ? FolderItemText(path) : picktext::kSharedMapsRoot, kPickShared, parent);
    if (item == nullptr)
        return nullptr;
    m_itemPaths[item] = path;
    for (const std::string& file : ListSharedFolder(path).mapFiles)
        AddMapFile(file, item);
    return item;
}

// The inner AddFolder runs before the recursive call, so a folder and its files are in place
// before anything deeper is added.
void CShareMapTree::AddFolderTree(const std::string& path, HTREEITEM parent) {
    for (const std::string& sub : ListSharedFolder(path).subFolders)
        AddFolderTree(sub, AddFolder(sub, parent));
}

// A null parent is refused because AddItem would otherwise place the file at the top level.
HTREEITEM CShareMapTree::AddMapFile(const std::string& path, HTREEITEM parent) {
    if (parent == nullptr)
        return nullptr;
    HTREEITEM item = AddItem(std::filesystem::path(path).filename().string(), kPickShared, parent);
    if (item != nullptr)
        m_itemPaths[item] = path;
    return item;
}

// Shared folders and files have an entry here. Groups and headings give an empty string;
// CollectSelectedMaps finds a group's file by name instead.
std::string CShareMapTree::GetItemPath(HTREEITEM item) const {
    const auto it = m_itemPaths.find(item);
    return it == m_itemPaths.end() ? std::string() : it->second;
}

void CShareMapTree::CollectChecked(HTREEITEM first, std::vector<PickedItem>& out) const {
    for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) {
        if (GetCheck(item))
            out.push_back({GetItemText(item).GetString(),
                           static_cast<int>(static_cast<LONG_PTR>(GetItemData(item))), GetItemPath(item)});
        // Children are visited even when the item isn't ticked: a folder with one of its two maps
        // ticked is not reported itself, but that map must be. A fully ticked folder is reported
        // along with its contents, and CollectSelectedMaps drops the folder.
        CollectChecked(GetChildItem(item), out);
    }
}

std::vector<PickedItem> CShareMapTree::FindCheckedItems() const {
    std::vector<PickedItem> out;
    CollectChecked(GetRootItem(), out);
    return out;
}

} // namespace mapupdate
