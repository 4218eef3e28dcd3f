// The group tree's right clicks and what its commands share: the menus by
// item type (the site and link-group menus stand for the resource library's
// menus 4123, 4124, 4125, 4134 and 4135, with the same command ids), the
// scope of the selected item and the request that maps it onto its own map.
#include "browser/GroupTreeMenus.h"

#include "../commands/BrowserItems.h"
#include "browser/IObjectBrowser.h"
#include "browser/MainWindowMessages.h"
#include "browser/ObjectBrowser.h"

#include "browser/BrowserGroups.h"

#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"
#include "topostore/Topostore.h"

#include <QCursor>

namespace browser {

namespace {

// Menu sections are written as brace lists in display order. The text is read just for a nonzero
// id, which is why a separator row can carry nullptr.
struct Entry {
    unsigned id; // 0: a separator
    const char* text;
};

// Adds at the end and clears nothing, so a menu can be put together from several calls with
// AppendLiveEntries in between.
void Append(CMenu& menu, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
        if (e.id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, e.id, e.text);
    }
}

// The live-data entries every group menu shares.
void AppendLiveEntries(CMenu& menu, unsigned retrieveId) {
    // The retrieve command is a parameter because link groups have an id of their own for it,
    // while sites and device groups share ID_GROUP_RETRIEVE_LIVE_DATA. The other three ids are the
    // same for all callers.
    Append(menu, {{ID_GROUP_TUNE_LIVE_ACCESS, "Tune Live Access..."},
                  {0, nullptr},
                  {retrieveId, "Retrieve Live Data..."},
                  {ID_GROUP_EXECUTE_SHOW_COMMANDS, "Execute Show Commands..."},
                  {ID_GROUP_VIEW_SHOW_OUTPUTS, "View Show Command Outputs..."},
                  {0, nullptr}});
}

// A device group: in Local and Shared also its own map file, deleting it
// and saving it under another name.
void BuildDeviceGroupMenu(CMenu& menu, bool ownGroup) {
    // System groups come here with ownGroup false and get no map entry, which matches
    // PostGroupMapRequest: it answers a system-created group with a notice instead of a map.
    if (ownGroup)
        menu.AppendMenu(MF_STRING, ID_DEVICE_GROUP_TOPOLOGY_MAP, "Topology Map");
    Append(menu, {{ID_GROUP_MAP_ALL_DEVICES, "Map All Devices"}, {0, nullptr}});
    AppendLiveEntries(menu, ID_GROUP_RETRIEVE_LIVE_DATA);
    Append(menu, {{ID_GROUP_ASSET_REPORT, "Create Asset Report..."},
                  {ID_DOCUMENT_GROUP, "Document Device Group"},
                  {0, nullptr}});
    if (ownGroup)
        Append(menu,
               {{ID_DEVICE_GROUP_DELETE, "Delete"}, {0, nullptr}, {ID_DEVICE_GROUP_SAVE_AS, "Save As..."}});
    menu.AppendMenu(MF_STRING, ID_DEVICE_GROUP_PROPERTIES, "Properties...");
}

// No separator first, last or twice in a row once entries were removed.
void TidySeparators(CMenu& menu) {
    // Starting as if a separator had just been seen makes a leading one count as a repeat, so it
    // goes too. With separator, A, separator, separator, B, separator, the loop leaves A,
    // separator, B, separator, and the check after it takes the last one.
    bool lastWasSeparator = true;
    for (UINT i = 0; i < menu.GetMenuItemCount();) {
        const bool separator = (menu.Items()[i].flags & MF_SEPARATOR) != 0;
        if (separator && lastWasSeparator) {
            // The index stays where it is after a deletion because the next entry moves into this
            // position; the loop condition reads the count again for the same reason.
            menu.DeleteMenu(i, MF_BYPOSITION);
            continue;
        }
        lastWasSeparator = separator;
        ++i;
    }
    // The loop leaves no two separators together, so at most one can stand at the end and a single
    // deletion is enough. The test for zero comes first because count is unsigned and count - 1
    // would wrap on an empty menu.
    const UINT count = menu.GetMenuItemCount();
    if (count > 0 && (menu.Items()[count - 1].flags & MF_SEPARATOR))
        menu.DeleteMenu(count - 1, MF_BYPOSITION);
}

} // namespace

GroupTreeMenus::GroupTreeMenus(ObjectBrowser& browser) : m_browser(browser) {}

// Rebuilds the menu from nothing, so whatever the caller had appended is lost. An unknown resource
// gives nullptr and leaves the menu created but empty. BuildGroupMenu can ignore the result
// because it passes just the constants handled here.
CMenu* GroupTreeMenus::LoadPopupMenu(CMenu& menu, unsigned resource) {
    // The menu handed in may already hold a popup, as the one from ShowGroupTreeMenu does, so that
    // one is dropped before a new one is created.
    menu.DestroyMenu();
    menu.CreatePopupMenu();
    switch (resource) {
    case kMenuSitesRoot:
        Append(menu, {{ID_GROUP_MAP_REQUEST, "Topology Map"},
                      {ID_OVERVIEW_MAP, "Overview Map"},
                      {0, nullptr},
                      {ID_SITE_NEW_CHILD, "New Site..."},
                      {ID_SITE_RESET_DEVICE_DATA, "Reset Device Data..."},
                      {0, nullptr}});
        AppendLiveEntries(menu, ID_GROUP_RETRIEVE_LIVE_DATA);
        Append(menu, {{ID_GROUP_ASSET_REPORT, "Create Asset Report..."},
                      {ID_BENCHMARK_FAILED_QUERY, "Refresh Benchmark Failed Devices"},
                      {0, nullptr},
                      {ID_SITE_PROPERTIES, "Properties..."}});
        return &menu;
    case kMenuSite:
        Append(menu, {{ID_GROUP_MAP_REQUEST, "Topology Map"},
                      {ID_GROUP_MAP_ALL_DEVICES, "Map All Devices"},
                      {ID_GROUP_LAYER2_MAP, "Layer-2 Map"},
                      {0, nullptr},
                      {ID_SITE_NEW_CHILD, "New Site..."},
                      {ID_SITE_MODIFY, "Modify Site..."},
                      {ID_SITE_DELETE, "Delete Site"},
                      {0, nullptr}});
        AppendLiveEntries(menu, ID_GROUP_RETRIEVE_LIVE_DATA);
        Append(menu, {{ID_GROUP_ASSET_REPORT, "Create Asset Report..."},
                      {0, nullptr},
                      {ID_SITE_PROPERTIES, "Properties..."}});
        return &menu;
    case kMenuUnassigned:
        Append(menu, {{ID_GROUP_LAYER2_MAP, "Layer-2 Map"},
                      {0, nullptr},
                      {ID_SITE_FROM_UNASSIGNED, "Create Site..."},
                      {ID_SITE_NEW_CHILD, "New Site..."},
                      {0, nullptr}});
        AppendLiveEntries(menu, ID_GROUP_RETRIEVE_LIVE_DATA);
        menu.AppendMenu(MF_STRING, ID_GROUP_ASSET_REPORT, "Create Asset Report...");
        return &menu;
    case kMenuLinkGroupFolder:
        menu.AppendMenu(MF_STRING, ID_LINK_GROUP_NEW, "New Link Group...");
        return &menu;
    case kMenuLinkGroup:
        Append(menu, {{ID_LINK_GROUP_MAP, "Topology Map"},
                      {ID_GROUP_MAP_ALL_DEVICES, "Map All Devices"},
                      {0, nullptr}});
        // The link-group retrieve id is used here, so the removal for template link groups in
        // BuildGroupMenu has to name this id and not the one of the sites.
        AppendLiveEntries(menu, ID_LINK_GROUP_RETRIEVE_LIVE_DATA);
        Append(menu, {{ID_LINK_GROUP_MODIFY, "Modify Link Group..."}, {ID_LINK_GROUP_DELETE, "Delete"}});
        return &menu;
    default:
        return nullptr;
    }
}

// The editing entries stay only with level 20 in a workspace that is not an offline shared one.
// The list covers three different menus, so some ids are absent from the menu at hand; the site
// menu, for example, has no reset entry. Removing entries shapes the menu and does not replace the
// check a command makes when it runs.
void GroupTreeMenus::RemoveSiteEditCommands(CMenu& menu, bool level20, bool offlineShared) {
    if (level20 && !offlineShared)
        return;
    for (unsigned id :
         {ID_SITE_NEW_CHILD, ID_SITE_RESET_DEVICE_DATA, ID_SITE_FROM_UNASSIGNED, ID_SITE_DELETE})
        menu.DeleteMenu(id, MF_BYCOMMAND);
}

// The device-group cases append straight to the menu, so the caller must pass a created, empty
// popup; the other cases rebuild it through LoadPopupMenu. False means there is nothing to show,
// as for the System folder, which has no case here.
bool GroupTreeMenus::BuildGroupMenu(CMenu& menu, const GroupMenuFacts& facts) {
    switch (facts.itemType) {
    case kGroupItemSitesRoot:
        LoadPopupMenu(menu, kMenuSitesRoot);
        RemoveSiteEditCommands(menu, facts.level20, facts.offlineShared);
        // On the root the properties entry falls under the same condition as the editing entries.
        // It is removed here and not in RemoveSiteEditCommands because a single site keeps its own
        // properties entry without the right.
        if (!facts.level20 || facts.offlineShared)
            menu.DeleteMenu(ID_SITE_PROPERTIES, MF_BYCOMMAND);
        break;
    case kGroupItemSite:
        LoadPopupMenu(menu, kMenuSite);
        RemoveSiteEditCommands(menu, facts.level20, facts.offlineShared);
        break;
    case kGroupItemUnassigned:
        LoadPopupMenu(menu, kMenuUnassigned);
        RemoveSiteEditCommands(menu, facts.level20, facts.offlineShared);
        break;
    case kGroupItemDeviceGroupLocalFolder:
    case kGroupItemDeviceGroupSharedFolder:
        Append(menu, {{ID_DEVICE_GROUP_NEW, "New Device Group"},
                      {ID_DEVICE_GROUP_IMPORT, "Batch Import..."},
                      {ID_DEVICE_GROUP_EXPORT, "Batch Export..."},
                      {0, nullptr},
                      {ID_DOCUMENT_GROUP_FOLDER, "Document Device Groups"}});
        break;
    case kGroupItemLocalDeviceGroup:
    case kGroupItemSharedDeviceGroup:
        BuildDeviceGroupMenu(menu, true);
        break;
    case kGroupItemSystemDeviceGroup:
        BuildDeviceGroupMenu(menu, false);
        break;
    case kGroupItemLinkGroupLocalFolder:
    case kGroupItemLinkGroupSharedFolder:
        LoadPopupMenu(menu, kMenuLinkGroupFolder);
        break;
    case kGroupItemLocalLinkGroup:
    case kGroupItemSharedLinkGroup:
        LoadPopupMenu(menu, kMenuLinkGroup);
        // A template stands for links still to be found: nothing live, no map of its own.
        if (facts.templateLinkGroup)
            for (unsigned id :
                 {ID_LINK_GROUP_MAP, ID_GROUP_TUNE_LIVE_ACCESS, ID_LINK_GROUP_RETRIEVE_LIVE_DATA,
                  ID_GROUP_EXECUTE_SHOW_COMMANDS, ID_GROUP_VIEW_SHOW_OUTPUTS})
                menu.DeleteMenu(id, MF_BYCOMMAND);
        break;
    default:
        return false;
    }
    // Removals leave separators side by side. A template link group keeps Map All Devices, three
    // separators in a row, then Modify and Delete; the three become one. The root without level 20
    // also loses its last entry, and with it the separator before it.
    TidySeparators(menu);
    return menu.GetMenuItemCount() > 0;
}

// Collects what BuildGroupMenu needs, so that the menu can be built from plain facts without a
// tree. With no tree or no selection the facts keep their defaults.
GroupMenuFacts GroupTreeMenus::FactsOfSelection() const {
    GroupMenuFacts facts;
    CTreeCtrl* tree = m_browser.GroupTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item)
        return facts;
    facts.itemType = m_browser.GetItemType(item);
    facts.level20 = LevelAllowed(20);
    facts.offlineShared = OfflineShared();
    // An item that is no link group gives a null pointer here, so the template flag can be set for
    // link groups alone.
    if (const LinkGroup* group = m_browser.LinkGroupOfItem(item))
        facts.templateLinkGroup = group->IsTemplete();
    return facts;
}

// Works on the selected item and not on the one under the pointer, and ignores both notification
// arguments, so the item must be selected before this is called.
void GroupTreeMenus::ShowGroupTreeMenu(NMHDR*, LRESULT*) {
    const GroupMenuFacts facts = FactsOfSelection();
    CMenu menu;
    // The popup has to exist before BuildGroupMenu, whose device-group cases append to it without
    // creating one.
    menu.CreatePopupMenu();
    CWnd* owner = m_browser.Owner();
    if (!owner || !BuildGroupMenu(menu, facts))
        return;
    // QCursor::pos gives screen coordinates, which is what TrackPopupMenu expects. The owner
    // window receives the chosen command.
    const QPoint at = QCursor::pos();
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x(), at.y(), owner);
}

// On success exactly one of site, group and linkGroup is set, together with the name, the device
// names and a code: 1 for a link group, 2 for a device group, 4 for a site, 5 for "Unassigned".
// The scope is reset first, so nothing from an earlier call survives a failure.
bool GroupTreeMenus::GetSelectedGroupScope(GroupScope& scope) const {
    scope = GroupScope();
    CTreeCtrl* tree = m_browser.GroupTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item)
        return false;
    const int type = m_browser.GetItemType(item);
    // "Unassigned" is no site of its own: it stands for the devices its parent holds directly. The
    // item is therefore moved to the parent, and the switch below is told to treat it as a site,
    // since type still says unassigned.
    const bool ownDevicesOnly = type == kGroupItemUnassigned;
    if (ownDevicesOnly)
        item = tree->GetParentItem(item);
    switch (ownDevicesOnly ? kGroupItemSite : type) {
    case kGroupItemSitesRoot:
    case kGroupItemSite:
        scope.site = m_browser.SiteOfItem(item);
        if (!scope.site)
            return false;
        scope.code = ownDevicesOnly ? 5 : 4;
        scope.name = scope.site->GetName();
        for (const std::string& host :
             m_browser.Groups().SiteDevices(scope.site, !ownDevicesOnly, GetCurrentGlobalDevstock(false)))
            scope.devices.push_back(host);
        return true;
    case kGroupItemLocalDeviceGroup:
    case kGroupItemSharedDeviceGroup:
    case kGroupItemSystemDeviceGroup:
        scope.group = m_browser.DeviceGroupOfItem(item);
        if (!scope.group)
            return false;
        scope.code = 2;
        scope.name = scope.group->GetName();
        for (const DeviceEntry& e : scope.group->GetDeviceList())
            scope.devices.push_back(e.name);
        return true;
    case kGroupItemLocalLinkGroup:
    case kGroupItemSharedLinkGroup:
        scope.linkGroup = m_browser.LinkGroupOfItem(item);
        if (!scope.linkGroup)
            return false;
        scope.code = 1;
        scope.name = scope.linkGroup->GetName();
        for (const DeviceEntry& e : scope.linkGroup->GetDeviceEntries())
            scope.devices.push_back(e.name);
        return true;
    default:
        return false;
    }
}

// The short form for callers that need no devices. Both outputs keep their old values when nothing
// suitable is selected.
bool GroupTreeMenus::GetSelectedGroupScope(std::string& name, int& code) const {
    GroupScope scope;
    if (!GetSelectedGroupScope(scope))
        return false;
    name = scope.name;
    code = scope.code;
    return true;
}

// Picks the request by the pointer that is set and does not look at the code, so "Unassigned" asks
// for the map of its parent site.
void GroupTreeMenus::PostGroupMapRequest() const {
    GroupScope scope;
    if (!GetSelectedGroupScope(scope))
        return;
    if (scope.group) {
        if (scope.group->GetIsSystemCreate()) {
            Tell(kNoSharedMapOfSystemGroup, MB_OK | MB_ICONINFORMATION);
            return;
        }
        SendMapDeviceGroup(*scope.group);
    } else if (scope.site) {
        SendMapSite(*scope.site);
    } else if (scope.linkGroup) {
        SendMapLinkGroup(*scope.linkGroup);
    }
}

} // namespace browser
