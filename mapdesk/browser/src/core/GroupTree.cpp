// The group tree: what an item is, clicks on it, the device list a chosen
// item fills, the sites with their counts and the saved selection.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"
#include "browser/BrowserGroups.h"
#include "browser/MainWindowMessages.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/PropertyPaneIds.h"
#include "devicedata/SiteLookup.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"

using namespace browser;

namespace {

constexpr const char* kSitesRootText = "Entire Network-Site";
constexpr const char* kUnassigned = "Unassigned";
constexpr const char* kSavedStatusFile = "SavedStatus.ini";
constexpr const char* kSelectionKey = "WS_ClusterTreeSelectedItem";

// The server is part of the section name, so a selection saved for one server is not restored for
// another.
std::string SavedStatusSection() {
    return "MapDesk:" + CGlobalSet::GetSvrIP();
}

std::string Quoted(const std::string& name) {
    return "Devices in \"" + name + "\":";
}

// Being a set, the result holds a name once even if two entries carry it; the entries' types are
// dropped.
std::set<std::string> NamesOf(const std::vector<DeviceEntry>& entries) {
    std::set<std::string> out;
    for (const DeviceEntry& entry : entries)
        out.insert(entry.name);
    return out;
}

} // namespace

// The null check has to come first: an anchor can itself be null, as deviceShared is outside a
// shared workspace, and a null item would match it.
GroupAnchor ObjectBrowser::AnchorOf(HTREEITEM item) const {
    if (!item)
        return GroupAnchor::None;
    const std::pair<HTREEITEM, GroupAnchor> anchors[] = {
        {m_anchors.deviceLocal, GroupAnchor::DeviceLocal},
        {m_anchors.deviceShared, GroupAnchor::DeviceShared},
        {m_anchors.deviceSystem, GroupAnchor::DeviceSystem},
        {m_anchors.linkLocal, GroupAnchor::LinkLocal},
        {m_anchors.linkShared, GroupAnchor::LinkShared},
        {m_anchors.sitesRoot, GroupAnchor::SitesRoot},
        {m_anchors.deviceGroupRoot, GroupAnchor::DeviceGroupRoot},
        {m_anchors.linkGroupRoot, GroupAnchor::LinkGroupRoot}};
    for (const auto& [handle, anchor] : anchors)
        if (handle == item)
            return anchor;
    return GroupAnchor::None;
}

// Tells what an item is from its place and data, never from its text. The anchors of the item and
// its parent identify folders and groups, and nonzero data separates a site from its "Unassigned"
// item.
int ObjectBrowser::ItemTypeOf(HTREEITEM item) const {
    if (!m_groupTree || !item || item == TVI_ROOT)
        return kGroupItemNone;
    // Only items of the group tree have a kind: its top level is the three roots.
    HTREEITEM top = item;
    while (HTREEITEM up = m_groupTree->GetParentItem(top))
        top = up;
    if (top != m_anchors.sitesRoot && top != m_anchors.deviceGroupRoot && top != m_anchors.linkGroupRoot)
        return kGroupItemNone;
    const GroupAnchor self = AnchorOf(item);
    HTREEITEM parent = m_groupTree->GetParentItem(item);
    if (self == GroupAnchor::None && !parent)
        return kGroupItemNone;
    return ClassifyGroupItem(self, AnchorOf(parent), IsItemUnder(*m_groupTree, m_anchors.sitesRoot, parent),
                             m_groupTree->GetItemData(item) != 0);
}

int ObjectBrowser::GetItemType(HTREEITEM item) {
    return ItemTypeOf(item);
}

int ObjectBrowser::GetSelectedItemType() {
    return m_groupTree ? ItemTypeOf(m_groupTree->GetSelectedItem()) : kGroupItemNone;
}

// Acts on the item under the cursor, not on the selection. Properties are offered on each hit, but
// selecting and saving happen only if the item changes, so clicking the chosen item again does not
// refill the device list.
void ObjectBrowser::OnGroupTreeClick(NMHDR* notify, LRESULT* result) {
    if (!m_groupTree)
        return;
    HTREEITEM item = HitTestCursor(*m_groupTree);
    if (!item)
        return;
    ShowSiteProperties(item);
    if (item != m_groupTree->GetSelectedItem()) {
        SelectGroupItem(item);
        SaveGroupTreeSelection();
    }
}

void ObjectBrowser::OnGroupTreeDblClick(NMHDR* notify, LRESULT* result) {
    // The single-click work runs first, so that the item hit is already selected when the
    // selection is read below.
    OnGroupTreeClick(notify, result);
    if (!m_groupTree)
        return;
    // A site goes onto a new map of its own.
    HTREEITEM selected = m_groupTree->GetSelectedItem();
    if (ItemTypeOf(selected) == kGroupItemSite)
        if (const Site* site = SiteOfItem(selected))
            SendMapSite(*site);
}

// Keeps the selection and the device tree together. SelectItem alone does not refill the devices,
// which RebuildSiteSubtree relies on.
void ObjectBrowser::SelectGroupItem(HTREEITEM item) {
    if (!m_groupTree || !item)
        return;
    m_groupTree->SelectItem(item);
    OnSelectGroupItem(item);
    m_groupTree->EnsureVisible(item);
}

// Decides what the device tree lists for an item and leaves the selection itself alone. Roots,
// folders and a null item show all devices. A site, its "Unassigned" item or a group narrows the
// list to its own devices and puts its name in the caption.
void ObjectBrowser::OnSelectGroupItem(HTREEITEM item) {
    if (!m_deviceTree)
        return;
    CWaitCursor wait;
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    switch (ItemTypeOf(item)) {
    case kGroupItemNone:
    case kGroupItemSitesRoot:
    case kGroupItemDeviceGroupRoot:
    case kGroupItemDeviceGroupLocalFolder:
    case kGroupItemDeviceGroupSharedFolder:
    case kGroupItemDeviceGroupSystemFolder:
    case kGroupItemLinkGroupRoot:
    case kGroupItemLinkGroupLocalFolder:
    case kGroupItemLinkGroupSharedFolder:
        FillAllDevices();
        SetDeviceListCaption("Devices in current baseline:");
        return;
    case kGroupItemSite: {
        const Site* site = SiteOfItem(item);
        if (!site || !m_groups->RootSite())
            return;
        // The flag is true for a site and false for its "Unassigned" item; the two lists are
        // otherwise asked for in the same way.
        FillDeviceTree(m_groups->SiteDevices(site, true, topo));
        SetDeviceListCaption(Quoted(site->GetName()));
        return;
    }
    case kGroupItemUnassigned: {
        // "Unassigned" has zero data, so the site is taken from its parent.
        const Site* site = m_groups->AsSite(
            reinterpret_cast<const void*>(m_groupTree->GetItemData(m_groupTree->GetParentItem(item))));
        if (!site || !m_groups->RootSite())
            return;
        FillDeviceTree(m_groups->SiteDevices(site, false, topo));
        SetDeviceListCaption(Quoted(kUnassigned));
        return;
    }
    case kGroupItemLocalDeviceGroup:
    case kGroupItemSharedDeviceGroup:
    case kGroupItemSystemDeviceGroup:
        // If no group is found, both list and caption stay as they were.
        if (const DeviceList* group = DeviceGroupOfItem(item)) {
            FillDeviceTree(NamesOf(group->GetDeviceList()));
            SetDeviceListCaption(Quoted(group->GetName()));
        }
        return;
    case kGroupItemLocalLinkGroup:
    case kGroupItemSharedLinkGroup:
        // A template link group keeps the list shown before.
        if (const LinkGroup* group = LinkGroupOfItem(item); group && !group->IsTemplete()) {
            FillDeviceTree(NamesOf(group->GetDeviceEntries()));
            SetDeviceListCaption(Quoted(group->GetName()));
        }
        return;
    default:
        return;
    }
}

void ObjectBrowser::ClearSiteTree() {
    if (!m_groupTree || !m_anchors.sitesRoot)
        return;
    DeleteChildItems(*m_groupTree, m_anchors.sitesRoot);
    m_groupTree->SetItemText(m_anchors.sitesRoot, kSitesRootText);
    // The root must not keep the address of a site that a reload may replace.
    m_groupTree->SetItemData(m_anchors.sitesRoot, 0);
}

// Clears even when it then fails, so without a root site only the bare root item remains.
bool ObjectBrowser::FillSiteTree() {
    ClearSiteTree();
    Site* root = m_groups->RootSite();
    if (!m_groupTree || !root)
        return false;
    // Must come before FillSiteChildren, which takes the site from the item's data.
    m_groupTree->SetItemData(m_anchors.sitesRoot, reinterpret_cast<DWORD_PTR>(root));
    FillSiteChildren(m_anchors.sitesRoot);
    UpdateGroupCounts(m_anchors.sitesRoot);
    return true;
}

// Adds one level and calls itself for each child site until the whole branch stands. The item must
// already carry its site and have no children, since existing ones would be doubled.
void ObjectBrowser::FillSiteChildren(HTREEITEM item) {
    const Site* site = m_groups->AsSite(reinterpret_cast<const void*>(m_groupTree->GetItemData(item)));
    if (!site)
        return;
    const std::vector<Site*> children = m_groups->ChildSites(site);
    std::string text = site == m_groups->RootSite() ? kSitesRootText : site->GetName();
    // Two child sites give a count of 2 here; if an "Unassigned" item joins them below,
    // FixItemCount counts 3.
    if (!children.empty())
        text = WithCount(text, static_cast<int>(children.size()));
    m_groupTree->SetItemText(item, text.c_str());
    for (Site* child : children) {
        HTREEITEM childItem = m_groupTree->InsertItem(child->GetName().c_str(), m_ownImageBase + kOwnSite,
                                                      m_ownImageBase + kOwnSelected, item);
        m_groupTree->SetItemData(childItem, reinterpret_cast<DWORD_PTR>(child));
        FillSiteChildren(childItem);
    }
    // Sorted before "Unassigned" is added, so that item stays last instead of being sorted in
    // among the sites.
    m_groupTree->SortChildren(item);
    if (m_groups->HasUnassignedDevices(site, GetCurrentGlobalDevstock(false))) {
        HTREEITEM unassigned = m_groupTree->InsertItem(kUnassigned, m_ownImageBase + kOwnUnassigned,
                                                       m_ownImageBase + kOwnSelected, item);
        m_groupTree->SetItemData(unassigned, 0);
    }
    FixItemCount(*m_groupTree, item);
}

// Counts direct children only. The text is written just when RecountText offers a new one; the
// count is returned either way.
int ObjectBrowser::FixItemCount(CTreeCtrl& tree, HTREEITEM item) {
    const int children = CountChildItems(tree, item);
    if (const auto text = RecountText(TextOf(tree, item), children))
        tree.SetItemText(item, text->c_str());
    return children;
}

// Deletes the item and adds it anew if it is still needed, so it goes away with the last
// unassigned device. The number in the site's text is not touched here; RefreshSiteCounts recounts
// afterwards.
void ObjectBrowser::UpdateUnassignedItem(HTREEITEM item) {
    const int type = ItemTypeOf(item);
    if (type != kGroupItemSitesRoot && type != kGroupItemSite)
        return;
    if (HTREEITEM old = FindTreeItemByData(*m_groupTree, item, 0, false))
        m_groupTree->DeleteItem(old);
    const Site* site = SiteOfItem(item);
    if (site && m_groups->HasUnassignedDevices(site, GetCurrentGlobalDevstock(false))) {
        HTREEITEM unassigned = m_groupTree->InsertItem(kUnassigned, m_ownImageBase + kOwnUnassigned,
                                                       m_ownImageBase + kOwnSelected, item);
        m_groupTree->SetItemData(unassigned, 0);
    }
}

// Handles one site or, if recursive, its whole branch. A null item means the sites root.
void ObjectBrowser::RefreshSiteCounts(HTREEITEM item, bool recursive) {
    if (!m_groupTree)
        return;
    if (!item)
        item = m_anchors.sitesRoot;
    CWaitCursor wait;
    std::vector<HTREEITEM> items{item};
    // The list grows while it is walked, so it goes by index: push_back may move the elements and
    // would invalidate an iterator.
    for (size_t i = 0; i < items.size(); ++i) {
        // Comes before the count, which includes the "Unassigned" item.
        UpdateUnassignedItem(items[i]);
        UpdateGroupCounts(items[i]);
        // Children with zero data are no sites and are not followed.
        if (recursive)
            for (HTREEITEM child : ChildrenOf(*m_groupTree, items[i]))
                if (m_groupTree->GetItemData(child) != 0)
                    items.push_back(child);
    }
}

// The root is compared on its own, because the recursive search looks among the items below it.
HTREEITEM ObjectBrowser::FindSiteItem(const Site* site) const {
    if (!m_groupTree || !site)
        return nullptr;
    const auto data = reinterpret_cast<DWORD_PTR>(site);
    if (m_groupTree->GetItemData(m_anchors.sitesRoot) == data)
        return m_anchors.sitesRoot;
    return FindTreeItemByData(*m_groupTree, m_anchors.sitesRoot, data, true);
}

// A null or root site rebuilds everything from sites read anew. Another site only has its branch
// filled again from the sites already loaded.
void ObjectBrowser::RebuildSiteSubtree(const Site* site) {
    if (!m_groupTree || !m_groups->RootSite())
        return;
    if (!site || site == m_groups->RootSite()) {
        // The whole site tree: the sites are read again, since devices the
        // workspace lost have left them meanwhile. The chosen site stays
        // chosen (by identity) without the device list being filled again.
        const Site* chosen = SiteOfItem(m_groupTree->GetSelectedItem());
        // Copied as a value, because the pointer may no longer be good after the reload.
        const QVGuid2 chosenId = chosen ? chosen->GetGuid() : QVGuid2();
        const bool unassignedChosen = ItemTypeOf(m_groupTree->GetSelectedItem()) == kGroupItemUnassigned;
        // Emptied before the reload, so that no item is left holding the address of an old site.
        ClearSiteTree();
        CBaseline* ws = CBaseline::Instance();
        m_groups->ReloadSites(ws ? ws->GetDB() : nullptr);
        devicedata::ReloadWorkspaceGroups();
        if (!FillSiteTree())
            return;
        // A chosen "Unassigned" item is not selected again.
        if (chosenId.IsValid() && !unassignedChosen)
            if (HTREEITEM again = FindSiteItem(m_groups->FindSite(chosenId)))
                m_groupTree->SelectItem(again);
        // A site the property pane shows shows what it holds now.
        RefreshSitePropertyBar();
        return;
    }
    HTREEITEM item = FindSiteItem(site);
    if (!item)
        return;
    // The old children go first, since FillSiteChildren only adds.
    DeleteChildItems(*m_groupTree, item);
    FillSiteChildren(item);
}

// A site gets just its own count. For groups the item merely picks the branch: whichever item is
// given, the folders and the root are all recounted. The range checks rely on the item types of a
// branch being consecutive.
void ObjectBrowser::UpdateGroupCounts(HTREEITEM item) {
    if (!m_groupTree || !item)
        return;
    if (item == TVI_ROOT) {
        for (HTREEITEM root : {m_anchors.sitesRoot, m_anchors.deviceGroupRoot, m_anchors.linkGroupRoot})
            UpdateGroupCounts(root);
        return;
    }
    const int type = ItemTypeOf(item);
    if (type == kGroupItemSitesRoot || type == kGroupItemSite) {
        FixItemCount(*m_groupTree, item);
        return;
    }
    // With 3 groups under Local and 2 under System, the root's text gets 5. A null folder is left
    // out.
    auto recount = [&](HTREEITEM root, const char* name, std::initializer_list<HTREEITEM> folders) {
        int sum = 0;
        for (HTREEITEM folder : folders)
            if (folder) {
                const int count = CountChildItems(*m_groupTree, folder);
                m_groupTree->SetItemText(folder, FolderText(TextOf(*m_groupTree, folder), count).c_str());
                sum += count;
            }
        m_groupTree->SetItemText(root, WithCount(name, sum).c_str());
    };
    if (type >= kGroupItemDeviceGroupRoot && type <= kGroupItemSystemDeviceGroup)
        recount(m_anchors.deviceGroupRoot, "Device Group",
                {m_anchors.deviceLocal, m_anchors.deviceShared, m_anchors.deviceSystem});
    else if (type >= kGroupItemLinkGroupRoot && type <= kGroupItemSharedLinkGroup)
        recount(m_anchors.linkGroupRoot, "Link Group", {m_anchors.linkLocal, m_anchors.linkShared});
}

// Returns the item's type whether or not the pane was filled. Zero means no tree, no item, or an
// item without data such as "Unassigned".
int ObjectBrowser::ShowSiteProperties(HTREEITEM item) {
    if (!m_groupTree)
        return 0;
    if (!item)
        item = m_groupTree->GetSelectedItem();
    if (!item || m_groupTree->GetItemData(item) == 0)
        return 0;
    const int type = ItemTypeOf(item);
    if (type != kGroupItemSitesRoot && type != kGroupItemSite)
        return type;
    // The pane is handed the workspace's own site, which outlives the
    // browser's copy.
    const Site* site = SiteOfItem(item);
    CPropertyBar* bar = CPropertyBar::GetMain();
    // A hidden pane is left alone.
    if (site && m_groups->RootSite() && bar && bar->IsWindowVisible())
        if (const Site* shown = devicedata::FindWorkspaceSite(site->GetName()))
            bar->ShowDataObjectProperty(shown, true);
    return type;
}

// Refills the pane only if it already shows this site, judged by page kind and name, so another
// object on display is not pushed out.
void ObjectBrowser::RefreshSitePropertyBar(HTREEITEM item) {
    if (!m_groupTree)
        return;
    if (!item)
        item = m_groupTree->GetSelectedItem();
    const Site* site = SiteOfItem(item);
    CPropertyBar* bar = CPropertyBar::GetMain();
    if (!site || !bar || bar->GetPageKind() != propertypane::kPageDataObject ||
        bar->GetCurrentName() != site->GetName())
        return;
    if (const Site* shown = devicedata::FindWorkspaceSite(site->GetName()))
        bar->ShowDataObjectProperty(shown, false);
}

void ObjectBrowser::OnSiteDevicesChanged(const Site* site) {
    // Matched by id, because the items carry the address of the browser's own copy and not that of
    // the site handed in.
    Site* ours = site ? m_groups->FindSite(site->GetGuid()) : nullptr;
    // An empty device list clears the device tree and leaves the selection as it is.
    if (!site || site->GetDeviceList().empty()) {
        ClearDeviceFolders();
        return;
    }
    HTREEITEM item = nullptr;
    if (ours && m_groupTree->GetItemData(m_anchors.sitesRoot) == reinterpret_cast<DWORD_PTR>(ours))
        item = m_anchors.sitesRoot;
    else if (ours)
        item =
            FindTreeItemByData(*m_groupTree, m_anchors.sitesRoot, reinterpret_cast<DWORD_PTR>(ours), false);
    if (item) {
        // The site's list as the workspace has it now.
        *ours = *site;
        // The copy was overwritten in place, so the item still points to it, and selecting the
        // item now lists the new devices.
        SelectGroupItem(item);
    }
}

// Stores the selection as positions, not names, so the path leads back to the same item only while
// the tree keeps its order. With nothing selected, the value saved before remains.
void ObjectBrowser::SaveGroupTreeSelection() {
    if (!m_groupTree)
        return;
    HTREEITEM item = m_groupTree->GetSelectedItem();
    if (!item)
        return;
    std::vector<int> positions;
    // Climbs from the item to the top and puts each position in front, so the path reads from the
    // top down.
    for (HTREEITEM at = item; at; at = m_groupTree->GetParentItem(at))
        positions.insert(positions.begin(), PositionAmongSiblings(*m_groupTree, at));
    CConf(kSavedStatusFile).SetValue(SavedStatusSection(), kSelectionKey, FormatSelectionPath(positions));
}

// The tree must be filled first, since the path is followed through existing items. False means no
// tree or no readable path. A path that leads nowhere still returns true, with nothing selected
// and all devices listed.
bool ObjectBrowser::RestoreGroupTreeSelection() {
    if (!m_groupTree)
        return false;
    const auto positions =
        ParseSelectionPath(CConf(kSavedStatusFile).GetStringValue(SavedStatusSection(), kSelectionKey));
    if (!positions)
        return false;
    HTREEITEM current = TVI_ROOT;
    for (int position : *positions) {
        if (current != TVI_ROOT)
            m_groupTree->Expand(current, TVE_EXPAND);
        const std::vector<HTREEITEM> children = ChildrenOf(*m_groupTree, current);
        // A position past the last child names no item: nothing is chosen.
        if (position < 0 || static_cast<size_t>(position) >= children.size()) {
            current = nullptr;
            break;
        }
        // Positions count from zero: the path 0, 2 picks the first root and then its third child.
        current = children[position];
    }
    if (current && current != TVI_ROOT) {
        SelectGroupItem(current);
        return true;
    }
    m_groupTree->SelectItem(nullptr);
    // Called with null to list all devices, as SelectItem does not refill the device tree.
    OnSelectGroupItem(nullptr);
    return true;
}
