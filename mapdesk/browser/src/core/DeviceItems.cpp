// Single device items of the device tree: a device the workspace gained
// (offered to the chosen site or group), renamed, retyped or lost. A device
// always lands under the folder of its type, in its sorted place.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"
#include "browser/BrowserGroups.h"
#include "browser/BrowserRights.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <QString>

using namespace browser;

namespace {

constexpr const char* kPrivilegeRefusal =
    "Add Device Manually operation requires higher privilege level than your current account has. Please "
    "contact your Quorvane administrator for more details. ";

// True only for Yes. A No makes the caller skip the whole insertion, so the device is then neither
// stored nor shown.
bool Ask(const std::string& question) {
    return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES;
}

// False in every case, so it can end a condition such as "!IsLevelAllowed(level) && !Refused()":
// the message appears only after the level check has failed, and the caller then leaves.
bool Refused() {
    AfxMessageBox(kPrivilegeRefusal, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    return false;
}

} // namespace

// Searches one folder only. Type 0 finds nothing, and null stands alike for a missing tree, folder
// or item.
HTREEITEM ObjectBrowser::FindDeviceItemInFolder(const std::string& hostName, int folderType) const {
    if (!m_deviceTree || folderType == 0)
        return nullptr;
    CWaitCursor wait;
    HTREEITEM folder = FindTypeFolder(folderType);
    return folder ? FindTreeItemByText(*m_deviceTree, folder, hostName, false) : nullptr;
}

// Goes through the type folders in order and stops at the first match, for callers that cannot
// tell which folder holds the item. MoveRetypedDevice is one: the type it reads may no longer be
// that of the folder.
HTREEITEM ObjectBrowser::FindDeviceItem(const std::string& hostName) const {
    for (HTREEITEM folder : m_typeFolders)
        if (HTREEITEM item = FindTreeItemByText(*m_deviceTree, folder, hostName, false))
            return item;
    return nullptr;
}

// Files the device under the folder of its type and returns its item. A name already there yields
// the existing item unchanged, so a repeated call adds nothing. Null means no tree, an
// unregistered type or no folder.
HTREEITEM ObjectBrowser::InsertDeviceItem(const std::string& hostName, int subType, DWORD_PTR data) {
    if (!m_deviceTree || !QVDeviceFactory::Instance()->GetRegister(subType))
        return nullptr;
    HTREEITEM folder = FolderForType(subType);
    if (!folder)
        return nullptr;
    if (HTREEITEM existing = FindTreeItemByText(*m_deviceTree, folder, hostName, false))
        return existing;
    const std::vector<HTREEITEM> children = ChildrenOf(*m_deviceTree, folder);
    std::vector<SiblingFacts> facts;
    for (HTREEITEM child : children)
        facts.push_back({TextOf(*m_deviceTree, child), ImageOf(*m_deviceTree, child)});
    // The facts were gathered in the order of the children, so the index fits both lists. Index 0
    // goes to the front; index 2 goes right after children[1].
    const size_t index = SortedInsertIndex(facts, hostName, DeviceImage(subType));
    HTREEITEM item =
        InsertDeviceUnder(folder, hostName, subType, data, index == 0 ? TVI_FIRST : children[index - 1]);
    // A fresh item does not carry the red yet, so the highlighting runs again when its name is
    // among the failed ones.
    if (m_failed.count(hostName))
        HighlightFailedDevices(RGB(255, 0, 0), true);
    // Counted after the insertion, so that the number in the folder's text includes the new item.
    m_deviceTree->SetItemText(
        folder, FolderText(TextOf(*m_deviceTree, folder), CountChildItems(*m_deviceTree, folder)).c_str());
    return item;
}

void ObjectBrowser::AddDeviceItem(const std::string& hostName) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !m_deviceTree)
        return;
    const TopoDevice device = topo->FindDevice(hostName);
    if (!device.isValid())
        return;
    if (HTREEITEM item =
            InsertDeviceItem(device.name, device.subType, static_cast<DWORD_PTR>(device.subType))) {
        // Drops a multiple selection first, which leaves the new item as the only one selected.
        m_deviceTree->SelectAll(FALSE);
        m_deviceTree->SelectItem(item);
        m_deviceTree->EnsureVisible(item);
    }
}

// Settles where the device belongs from the item chosen in the group tree, inserts it in the
// device tree, then selects the chosen item again. A device already shown ends the call before any
// question. Declining leaves it out of both group and tree, though the "Unassigned" item is still
// added where needed.
void ObjectBrowser::AddDeviceToSelectedGroup(const std::string& hostName, int type, DWORD_PTR data) {
    if (!m_deviceTree || !m_groupTree || !QVDeviceFactory::Instance()->GetRegister(type))
        return;
    HTREEITEM folder = FolderForType(type);
    if (!folder || FindTreeItemByText(*m_deviceTree, folder, hostName, false))
        return;
    const DeviceEntry entry{hostName, type};
    HTREEITEM chosen = m_groupTree->GetSelectedItem();
    bool insert = true;
    // A new device lies in no site yet: the root site's "Unassigned" shows it.
    auto keepUnassigned = [&](HTREEITEM siteItem) {
        // Zero data marks the "Unassigned" item, so this search keeps a second one from appearing.
        const Site* site = SiteOfItem(siteItem);
        if (site && !FindTreeItemByData(*m_groupTree, siteItem, 0, false) &&
            m_groups->HasUnassignedDevices(site, GetCurrentGlobalDevstock(false))) {
            HTREEITEM unassigned = m_groupTree->InsertItem("Unassigned", m_ownImageBase + kOwnUnassigned,
                                                           m_ownImageBase + kOwnSelected, siteItem);
            m_groupTree->SetItemData(unassigned, 0);
            FixItemCount(*m_groupTree, siteItem);
        }
    };
    // With nothing chosen, the device is inserted without a question and no group changes.
    switch (chosen ? ItemTypeOf(chosen) : -1) {
    case -1:
        break;
    case kGroupItemUnassigned:
    case kGroupItemSite: {
        // An "Unassigned" item carries no site of its own; its parent does.
        HTREEITEM siteItem =
            ItemTypeOf(chosen) == kGroupItemSite ? chosen : m_groupTree->GetParentItem(chosen);
        Site* site = SiteOfItem(siteItem);
        if (!site)
            return;
        // The root site needs no right and no question, since nothing is stored for it here.
        if (site == m_groups->RootSite()) {
            keepUnassigned(siteItem);
            break;
        }
        if (!IsLevelAllowed(kLevelSites) && !Refused())
            return;
        insert = Ask("Do you want to add this device into current Site \"" + site->GetName() + "\". ");
        // Storing comes first and the copy in memory follows only on success, so a failed write
        // does not show up as a member.
        if (insert && AddDeviceToStoredSite(site->GetGuid(), entry))
            site->AddDeviceEntry(entry);
        keepUnassigned(siteItem);
        break;
    }
    case kGroupItemSharedDeviceGroup:
    case kGroupItemLocalDeviceGroup: {
        DeviceList* group = DeviceGroupOfItem(chosen);
        if (!group)
            return;
        // Only a shared group needs the right; a local one goes straight to the question.
        if (ItemTypeOf(chosen) == kGroupItemSharedDeviceGroup && !IsLevelAllowed(kLevelSharedDeviceGroups) &&
            !Refused())
            return;
        insert =
            Ask("Do you want to add this device into current Device Group \"" + group->GetName() + "\". ");
        if (insert && AddDeviceToStoredDeviceGroup(group->GetGuid(), entry))
            group->AddDeviceEntry(entry);
        keepUnassigned(m_anchors.sitesRoot);
        break;
    }
    // Ends the call with nothing inserted and no new selection.
    case kGroupItemSystemDeviceGroup:
        return;
    case kGroupItemSharedLinkGroup:
    case kGroupItemLocalLinkGroup: {
        LinkGroup* group = LinkGroupOfItem(chosen);
        if (!group)
            return;
        if (ItemTypeOf(chosen) == kGroupItemSharedLinkGroup && !IsLevelAllowed(kLevelSharedLinkGroups) &&
            !Refused())
            return;
        insert = Ask("Do you want to add this device into current Link Group \"" + group->GetName() + "\". ");
        // The stored group is read back and copied over the kept one. Its address stays the same,
        // which matters because the tree item holds that address as its data.
        if (insert && AddDeviceToStoredLinkGroup(group->GetGuid(), entry))
            if (auto stored = ReadWorkspaceLinkGroup(group->GetGuid()))
                *group = *stored;
        keepUnassigned(m_anchors.sitesRoot);
        break;
    }
    default:
        keepUnassigned(m_anchors.sitesRoot);
        break;
    }
    if (insert) {
        m_deviceTree->SelectAll(FALSE);
        InsertDeviceItem(hostName, type, data);
    }
    // Selecting refills the device tree, so what finally shows is the chosen item's own list.
    if (chosen)
        SelectGroupItem(chosen);
}

// Brings an item up to date in place, searching by the old name because the tree still shows that
// one. The folders of the main type and the subtype are both tried, and the first hit wins.
void ObjectBrowser::UpdateDeviceItem(const std::string& oldName, const TopoDevice& device) {
    if (!m_deviceTree || !device.isValid())
        return;
    CWaitCursor wait;
    HTREEITEM item = nullptr;
    for (int type : {device.mainType, device.subType})
        if (HTREEITEM folder = FindTypeFolder(type); folder && !item)
            item = FindTreeItemByText(*m_deviceTree, folder, oldName, false);
    if (!item || !QVDeviceFactory::Instance()->GetRegister(device.subType))
        return;
    m_deviceTree->SetItemText(item, device.name.c_str());
    m_deviceTree->SetItemData(item, static_cast<DWORD_PTR>(device.subType));
    const int image = DeviceImage(device.subType);
    m_deviceTree->SetItemImage(item, image, image);
    // Read before the children are deleted, as it decides how they are rebuilt.
    const bool expanded = m_deviceTree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED;
    DeleteChildItems(*m_deviceTree, item);
    if (expanded) {
        LoadDeviceChildren(item);
        m_deviceTree->Expand(item, TVE_EXPAND);
    } else if (DeviceType::IsNetworkDevice(device.subType)) {
        // An empty child gives the collapsed item something to expand without loading its real
        // children now.
        HTREEITEM placeholder = m_deviceTree->InsertItem("", image, image, item);
        m_deviceTree->SetItemData(placeholder, static_cast<DWORD_PTR>(-1));
        m_deviceTree->Expand(item, TVE_COLLAPSE);
    }
}

// Moves the item only if the new type belongs to another folder. The topology must already hold
// the new type, since it is looked up there by name.
void ObjectBrowser::MoveRetypedDevice(const std::string& hostName) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !m_deviceTree)
        return;
    const TopoDevice device = topo->FindDevice(hostName);
    HTREEITEM item = device.isValid() ? FindDeviceItem(hostName) : nullptr;
    if (!item)
        return;
    HTREEITEM target = FolderForType(device.subType);
    if (m_deviceTree->GetParentItem(item) == target) {
        UpdateDeviceItem(hostName, device);
        return;
    }
    // Saved before the removal, which takes the item and its data away. Data of -12 is carried
    // over as -12, while 40 gives way to the new subtype.
    const DWORD_PTR data = m_deviceTree->GetItemData(item);
    RemoveDeviceItem(hostName);
    // An item of the all-devices view keeps its number; one of a group fill
    // carries its new type.
    InsertDeviceItem(device.name, device.subType,
                     static_cast<std::intptr_t>(data) < 0 ? data : static_cast<DWORD_PTR>(device.subType));
}

// A folder's item data is its device type, the key by which RemoveDeviceItemFromFolder finds the
// folder again.
bool ObjectBrowser::RemoveDeviceItem(const std::string& hostName) {
    for (HTREEITEM folder : m_typeFolders)
        if (RemoveDeviceItemFromFolder(hostName, static_cast<int>(m_deviceTree->GetItemData(folder))))
            return true;
    return false;
}

bool ObjectBrowser::RemoveDeviceItemFromFolder(const std::string& hostName, int type) {
    HTREEITEM item = FindDeviceItemInFolder(hostName, type);
    if (!item)
        return false;
    // Fetched while the item still exists; after DeleteItem its handle can no longer be asked for
    // a parent.
    HTREEITEM folder = m_deviceTree->GetParentItem(item);
    m_deviceTree->DeleteItem(item);
    m_deviceTree->SetItemText(
        folder, FolderText(TextOf(*m_deviceTree, folder), CountChildItems(*m_deviceTree, folder)).c_str());
    return true;
}

std::string ObjectBrowser::GetSelectedDeviceName() const {
    if (!m_deviceTree)
        return {};
    HTREEITEM item = m_deviceTree->GetSelectedItem();
    // The image decides: an item whose image is no symbol gives an empty name.
    return item && IsSymbolImage(ImageOf(*m_deviceTree, item)) ? TextOf(*m_deviceTree, item) : std::string();
}
