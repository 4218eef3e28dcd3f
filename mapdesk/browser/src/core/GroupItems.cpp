// The device groups and link groups of the group tree: filling their
// folders from the workspace, and adding, renaming and removing one item
// when the workspace reports a change. Filling shows the groups as they are;
// it never changes or saves one.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"
#include "browser/BrowserGroups.h"
#include "browser/BrowserRights.h"

#include "corelib/QVEnvironment.h"
#include "mfc/CWinApp.h"

using namespace browser;

namespace {

bool SharedWorkspace() {
    return QVEnvironment::Instance()->IsShareWorkspace();
}

} // namespace

// The item's data is the address of the kept group, and later searches compare that address. The
// object must therefore stay where it is for as long as the item exists, which is why updates copy
// into it instead of replacing it.
HTREEITEM ObjectBrowser::InsertGroupItem(HTREEITEM folder, const std::string& name, int image,
                                         const void* object) {
    HTREEITEM item =
        m_groupTree->InsertItem(name.c_str(), m_ownImageBase + image, m_ownImageBase + kOwnSelected, folder);
    m_groupTree->SetItemData(item, reinterpret_cast<DWORD_PTR>(object));
    return item;
}

// Empties the folders but leaves them standing. It has to run before a refill, because the fill
// methods add items without looking for ones already there.
void ObjectBrowser::ClearGroupFolders() {
    if (!m_groupTree)
        return;
    for (HTREEITEM folder : m_groupFolders)
        DeleteChildItems(*m_groupTree, folder);
    UpdateGroupCounts(m_anchors.deviceGroupRoot);
    UpdateGroupCounts(m_anchors.linkGroupRoot);
}

// False means no tree or no loaded groups, with nothing changed. Otherwise the Shared folder is
// first matched to the kind of workspace; then the items are added, sorted and counted.
bool ObjectBrowser::FillDeviceGroups() {
    if (!m_groupTree || !m_groups->IsLoaded())
        return false;
    CWaitCursor wait;
    const bool shared = SharedWorkspace();
    if (shared && !m_anchors.deviceShared) {
        m_anchors.deviceShared = InsertGroupFolder(m_anchors.deviceGroupRoot, "Shared");
        // Puts the new folder in order among its siblings.
        m_groupTree->SortChildren(m_anchors.deviceGroupRoot);
    }
    if (!shared && m_anchors.deviceShared) {
        // The Shared folder of a shared workspace opened before.
        std::erase(m_groupFolders, m_anchors.deviceShared);
        // Its handle has just left m_groupFolders and the anchor is cleared next. A handle left in
        // either would have ClearGroupFolders or AnchorOf work with a deleted item.
        m_groupTree->DeleteItem(m_anchors.deviceShared);
        m_anchors.deviceShared = nullptr;
    }
    std::vector<const DeviceList*> islands;
    const DeviceList* standAlone = nullptr;
    for (const auto& list : m_groups->DeviceGroups()) {
        const std::string& name = list->GetName();
        if (list->GetIsSystemCreate() && name.find("#Island") != std::string::npos)
            islands.push_back(list.get());
        else if (list->GetIsSystemCreate() && name.find("#Stand Alone") != std::string::npos)
            standAlone = list.get();
        else
            InsertGroupItem(list->GetIsSystemCreate() ? m_anchors.deviceSystem : m_anchors.deviceLocal, name,
                            kOwnGroup, list.get());
    }
    for (const DeviceList* island : islands)
        InsertGroupItem(m_anchors.deviceSystem, island->GetName(), kOwnGroup, island);
    if (standAlone)
        InsertGroupItem(m_anchors.deviceSystem, standAlone->GetName(), kOwnGroup, standAlone);
    // The Shared folder is null outside a shared workspace.
    for (HTREEITEM folder : {m_anchors.deviceLocal, m_anchors.deviceShared, m_anchors.deviceSystem})
        if (folder)
            m_groupTree->SortChildren(folder);
    // The root's type selects the device branch, so this one call recounts its folders as well.
    UpdateGroupCounts(m_anchors.deviceGroupRoot);
    return true;
}

HTREEITEM ObjectBrowser::GroupFolderOfLinkGroup(const LinkGroup& group) const {
    // A shared group met outside a shared workspace is shown under Local as
    // it is; the group itself is left alone.
    return group.IsPublic() && m_anchors.linkShared ? m_anchors.linkShared : m_anchors.linkLocal;
}

// Takes the same steps as FillDeviceGroups, but GroupFolderOfLinkGroup picks the folder for each
// group. The Shared folder must be settled before that loop, or public groups of a shared
// workspace would land under Local.
bool ObjectBrowser::FillLinkGroups() {
    if (!m_groupTree || !m_groups->IsLoaded())
        return false;
    const bool shared = SharedWorkspace();
    if (shared && !m_anchors.linkShared) {
        m_anchors.linkShared = InsertGroupFolder(m_anchors.linkGroupRoot, "Shared");
        m_groupTree->SortChildren(m_anchors.linkGroupRoot);
    }
    if (!shared && m_anchors.linkShared) {
        std::erase(m_groupFolders, m_anchors.linkShared);
        m_groupTree->DeleteItem(m_anchors.linkShared);
        m_anchors.linkShared = nullptr;
    }
    for (const auto& group : m_groups->LinkGroups())
        if (HTREEITEM folder = GroupFolderOfLinkGroup(*group))
            InsertGroupItem(folder, group->GetName(), group->IsTemplete() ? kOwnTemplateLinkGroup : kOwnGroup,
                            group.get());
    for (HTREEITEM folder : {m_anchors.linkLocal, m_anchors.linkShared})
        if (folder)
            m_groupTree->SortChildren(folder);
    UpdateGroupCounts(m_anchors.linkGroupRoot);
    return true;
}

namespace {

// The item of a kept group among a folder's children.
HTREEITEM ItemOfObject(const CTreeCtrl& tree, HTREEITEM folder, const void* object) {
    // A null object is refused before the search, since zero data would match an item that carries
    // no object.
    return folder && object ? FindTreeItemByData(tree, folder, reinterpret_cast<DWORD_PTR>(object), false)
                            : nullptr;
}

} // namespace

// Finds the kept group by its id and then the item by the kept address, so a renamed group is
// still found. A group that is not kept or not shown is ignored.
void ObjectBrowser::UpdateDeviceGroupItem(const DeviceList& group) {
    if (!m_groupTree)
        return;
    DeviceList* kept = m_groups->FindDeviceGroup(group.GetGuid());
    HTREEITEM item = nullptr;
    for (HTREEITEM folder : {m_anchors.deviceShared, m_anchors.deviceLocal, m_anchors.deviceSystem})
        if (!item)
            item = ItemOfObject(*m_groupTree, folder, kept);
    if (!item)
        return;
    *kept = group;
    // The assignment above changed the kept object in place, so the address in the item's data is
    // still good.
    m_groupTree->SetItemText(item, group.GetName().c_str());
    // The device list on display was built from this group and has to be filled again.
    if (item == m_groupTree->GetSelectedItem())
        OnSelectGroupItem(item);
}

// Does nothing until the folders exist, and ignores an invalid id or a name already in the target
// folder. A group it does add becomes the chosen item, which also fills the device tree from it.
void ObjectBrowser::AddDeviceGroupItem(const DeviceList& group) {
    if (!m_groupTree || !m_anchors.deviceLocal || !m_anchors.deviceSystem ||
        (SharedWorkspace() && !m_anchors.deviceShared) || !group.GetGuid().IsValid())
        return;
    HTREEITEM folder = group.GetIsSystemCreate() ? m_anchors.deviceSystem : m_anchors.deviceLocal;
    if (FindTreeItemByText(*m_groupTree, folder, group.GetName(), false))
        return;
    if (const DeviceList* kept = m_groups->FindDeviceGroup(group.GetGuid()))
        for (HTREEITEM f : {m_anchors.deviceShared, m_anchors.deviceLocal, m_anchors.deviceSystem})
            if (ItemOfObject(*m_groupTree, f, kept))
                return; // shown already, under another name
    // The item must point to the object KeepDeviceGroup returns, not to the argument, which need
    // not outlive the call.
    HTREEITEM item = InsertGroupItem(folder, group.GetName(), kOwnGroup, m_groups->KeepDeviceGroup(group));
    UpdateGroupCounts(folder);
    SelectGroupItem(item);
}

// Deletes the item only; dropping the kept group is left to the caller. Selecting the folder
// afterwards makes the device tree list all devices, because a folder has no list of its own.
bool ObjectBrowser::RemoveGroupFromFolder(HTREEITEM folder, const void* object, bool saveSelection) {
    HTREEITEM item = ItemOfObject(*m_groupTree, folder, object);
    if (!item)
        return false;
    m_groupTree->DeleteItem(item);
    UpdateGroupCounts(folder);
    SelectGroupItem(folder);
    // Saved after the deletion, so the stored positions match the tree as it now stands.
    if (saveSelection)
        SaveGroupTreeSelection();
    return true;
}

void ObjectBrowser::RemoveDeviceGroupItem(const DeviceList& group) {
    if (!m_groupTree)
        return;
    const DeviceList* kept = m_groups->FindDeviceGroup(group.GetGuid());
    if (!kept)
        return;
    for (HTREEITEM folder : {m_anchors.deviceShared, m_anchors.deviceLocal, m_anchors.deviceSystem})
        if (folder && RemoveGroupFromFolder(folder, kept, true)) {
            // Forgotten only once its item is gone, because until then the item's data still
            // points to the group.
            m_groups->ForgetDeviceGroup(group.GetGuid());
            return;
        }
}

// Works like UpdateDeviceGroupItem, and also sets the image again because the template flag may
// have changed.
void ObjectBrowser::UpdateLinkGroupItem(const LinkGroup& group) {
    if (!m_groupTree)
        return;
    LinkGroup* kept = m_groups->FindLinkGroup(group.GetGuid());
    HTREEITEM item = nullptr;
    for (HTREEITEM folder : {m_anchors.linkShared, m_anchors.linkLocal})
        if (!item)
            item = ItemOfObject(*m_groupTree, folder, kept);
    if (!item)
        return;
    *kept = group;
    const int image = group.IsTemplete() ? kOwnTemplateLinkGroup : kOwnGroup;
    m_groupTree->SetItemImage(item, m_ownImageBase + image, m_ownImageBase + kOwnSelected);
    m_groupTree->SetItemText(item, group.GetName().c_str());
    if (item == m_groupTree->GetSelectedItem())
        OnSelectGroupItem(item);
}

// Unlike AddDeviceGroupItem, this one tells the user when a right is lacking or the name is taken.
// The right matters only for a public group in a shared workspace.
void ObjectBrowser::AddLinkGroupItem(const LinkGroup& group) {
    if (!m_groupTree || !m_anchors.linkLocal || (SharedWorkspace() && !m_anchors.linkShared) ||
        !group.GetGuid().IsValid())
        return;
    if (group.IsPublic() && SharedWorkspace() && !IsLevelAllowed(kLevelSharedLinkGroups)) {
        AfxMessageBox("You have no right to add shared link group.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    HTREEITEM folder = GroupFolderOfLinkGroup(group);
    if (FindTreeItemByText(*m_groupTree, folder, group.GetName(), false)) {
        AfxMessageBox("Link group with same already exists.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Catches a group already shown under another name or in the other folder.
    if (const LinkGroup* kept = m_groups->FindLinkGroup(group.GetGuid()))
        for (HTREEITEM f : {m_anchors.linkShared, m_anchors.linkLocal})
            if (ItemOfObject(*m_groupTree, f, kept))
                return;
    HTREEITEM item =
        InsertGroupItem(folder, group.GetName(), group.IsTemplete() ? kOwnTemplateLinkGroup : kOwnGroup,
                        m_groups->KeepLinkGroup(group));
    UpdateGroupCounts(folder);
    SelectGroupItem(item);
}

// True only when an item was removed and its group forgotten. An unknown group, or one without an
// item, gives false.
bool ObjectBrowser::RemoveLinkGroupItem(const LinkGroup& group) {
    if (!m_groupTree)
        return false;
    const LinkGroup* kept = m_groups->FindLinkGroup(group.GetGuid());
    if (!kept)
        return false;
    for (HTREEITEM folder : {m_anchors.linkShared, m_anchors.linkLocal})
        if (folder && RemoveGroupFromFolder(folder, kept, true)) {
            m_groups->ForgetLinkGroup(group.GetGuid());
            return true;
        }
    return false;
}
