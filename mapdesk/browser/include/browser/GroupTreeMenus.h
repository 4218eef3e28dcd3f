// The context menus of the Workspace pane's group tree: the sites root, a
// site, "Unassigned", the device-group folders and groups, the link-group
// folders and groups. Each is built in code at every right click from the
// item's type code and the engineer's rights and tracked with the pane window
// as owner. Also what the group commands share: the scope of the selected
// item and the request that maps a group onto its own map.
#pragma once

#include "win32/Win32Types.h"

#include <string>
#include <vector>

class CMenu;
class DeviceList;
class LinkGroup;
class ObjectBrowser;
class Site;

namespace browser {

// Command ids of the group tree's menus.
enum GroupTreeCommandId : unsigned {
    ID_GROUP_RETRIEVE_LIVE_DATA = 33093,
    ID_LINK_GROUP_RETRIEVE_LIVE_DATA = 33090,
    ID_GROUP_EXECUTE_SHOW_COMMANDS = 57677,
    ID_GROUP_VIEW_SHOW_OUTPUTS = 57678,
    ID_GROUP_ASSET_REPORT = 34405,
    ID_GROUP_TUNE_LIVE_ACCESS = 34461,
    ID_GROUP_MAP_ALL_DEVICES = 34683,
    ID_GROUP_LAYER2_MAP = 33397,
    ID_GROUP_MAP_REQUEST = 34451,
    ID_GROUP_MAP_REQUEST_2 = 34452,
    ID_LINK_GROUP_MAP = 34447,
    ID_GROUP_SHARED_MAP = 34450,
    ID_SITE_MAP = 34425,
    ID_SITE_PROPERTIES = 34440,
    ID_SITE_NEW_CHILD = 34402,
    ID_SITE_DELETE = 34400,
    ID_SITE_MODIFY = 34401,
    ID_SITE_FROM_UNASSIGNED = 34439,
    ID_SITE_RESET_DEVICE_DATA = 34188,
    ID_LINK_GROUP_NEW = 34428,
    ID_LINK_GROUP_MODIFY = 34429,
    ID_LINK_GROUP_DELETE = 34430,
    ID_LINK_GROUP_COMMAND = 34709,
    ID_BENCHMARK_FAILED_QUERY = 34464,
    ID_OVERVIEW_MAP = 34707,
    ID_DOCUMENT_GROUP_FOLDER = 34151,
    ID_DOCUMENT_GROUP = 34152,
    ID_DEVICE_GROUP_NEW = 33179,
    ID_DEVICE_GROUP_DELETE = 33180,
    ID_DEVICE_GROUP_PROPERTIES = 33181,
    ID_DEVICE_GROUP_HIGHLIGHT_FIRST = 33182,
    ID_DEVICE_GROUP_HIGHLIGHT_LAST = 33184,
    ID_DEVICE_GROUP_IMPORT = 33614,
    ID_DEVICE_GROUP_EXPORT = 33615,
    ID_DEVICE_GROUP_TOPOLOGY_MAP = 33988,
    ID_DEVICE_GROUP_SAVE_AS = 34708,
};

// The menus that stand for the resource library's site and link-group menus.
enum GroupMenuResource : unsigned {
    kMenuSitesRoot = 4123,
    kMenuUnassigned = 4124,
    kMenuSite = 4125,
    kMenuLinkGroupFolder = 4134,
    kMenuLinkGroup = 4135,
};

// Everything a group-tree menu depends on.
struct GroupMenuFacts {
    int itemType = 0; // the item's group-tree type code
    bool level20 = false;
    bool offlineShared = false;
    bool templateLinkGroup = false;
};

// What a group command acts on: the selected item's site, device group or
// link group. Code 2 a device group, 1 a link group, 4 a site with its child
// sites, 5 a site's own devices ("Unassigned").
struct GroupScope {
    int code = 0;
    std::string name;
    const Site* site = nullptr;
    const DeviceList* group = nullptr;
    const LinkGroup* linkGroup = nullptr;
    // The host names of the scope's devices, each once, in their order.
    std::vector<std::string> devices;
};

class GroupTreeMenus {
public:
    explicit GroupTreeMenus(ObjectBrowser& browser);

    // A right click: the menu of the selected item (the pane selected the
    // item under the cursor first).
    void ShowGroupTreeMenu(NMHDR* notify, LRESULT* result);

    // The rule: what the menu of an item holds; false when it has none.
    static bool BuildGroupMenu(CMenu& menu, const GroupMenuFacts& facts);
    // Empties the menu and fills it with the entries of a site or link-group
    // menu; returns the menu (null for an unknown id).
    static CMenu* LoadPopupMenu(CMenu& menu, unsigned resource);
    // Without the rights to edit sites (or offline in a shared workspace)
    // the site-changing entries go.
    static void RemoveSiteEditCommands(CMenu& menu, bool level20, bool offlineShared);
    GroupMenuFacts FactsOfSelection() const;

    // The scope of the selected item; false when it has none.
    bool GetSelectedGroupScope(std::string& name, int& code) const;
    bool GetSelectedGroupScope(GroupScope& scope) const;
    // Asks the main window to draw the selected group onto its own map.
    void PostGroupMapRequest() const;

    static constexpr const char* kNoSharedMapOfSystemGroup =
        "Can not create shared map for System Device Group.";

private:
    ObjectBrowser& m_browser;
};

} // namespace browser
