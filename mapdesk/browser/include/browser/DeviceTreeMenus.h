// The context menus of the Workspace pane's device tree: one for several
// selected devices and one for the item under the cursor (a device, a type
// folder, a cloud, an interface). Each menu is built afresh at every right
// click from what the item is, the device type and the engineer's rights,
// then tracked with the pane window as owner, so that the chosen command
// comes back to the browser through IObjectBrowser::RouteCmdMsg.
#pragma once

#include "mfc/CTreeCtrl.h"
#include "win32/Win32Types.h"

#include <string>

class CMenu;
class ObjectBrowser;

namespace browser {

// Command ids of the device tree's menus built here.
enum DeviceTreeCommandId : unsigned {
    ID_SELECTION_FIRST = 2024,
    ID_SELECTION_MAP = 2025,
    ID_SELECTION_REMOVE_FROM_WORKSPACE = 2026,
    ID_SELECTION_ADD_TO_DEVICE_GROUP = 2027,
    ID_SELECTION_ADD_TO_SITE = 2028,
    ID_SELECTION_LAST = 2029,
    ID_ADD_DEVICE_CONFIG = 33088,
    ID_ADD_DEVICE_MANUALLY = 33126,
    ID_ADD_LWAP_MANUALLY = 57717,
    ID_ADD_WLC = 57716,
    ID_ADD_END_SYSTEM = 33124,
    ID_IMPORT_END_SYSTEMS = 33742,
    ID_EXPORT_END_SYSTEMS = 33743,
    ID_ADD_CALL_MANAGER = 34159,
    ID_ADD_IP_PHONE = 34162,
    ID_ADD_MPLS_CLOUD = 33952,
    ID_MODIFY_MPLS_CLOUD = 33953,
    ID_REMOVE_MPLS_CLOUD = 33954,
    ID_MPLS_GENERATE_ROUTING = 34148,
    ID_MPLS_VIEW_ROUTING = 34149,
    ID_FIXUP_ROUTE_TABLE = 33152,
    ID_MPLS_ADD_TO_SITE = 34462,
    ID_ADD_TO_DEVICE_GROUP = 33140,
    ID_REMOVE_FROM_DEVICE_GROUP = 33141,
    ID_INTERFACE_ADD_TO_LINK_GROUP = 34442,
    ID_INTERFACE_DUPLICATE = 34370,
    ID_INTERFACE_CLI = 33091,
    ID_INTERFACE_PING = 33594,
    ID_INTERFACE_TRACEROUTE = 33593,
};

// What a device-tree item is, read from its image and its place.
enum class DeviceItemKind {
    None,
    TypeFolder,
    Device,
    LanCloud,       // own +5 items
    WanCloud,       // a WAN or DMVPN cloud (own +6, +38) below a folder
    WanCloudFolder, // the WAN Cloud and DMVPN folders
    Interface,      // own +20
    Other,          // any other own icon
};

// Who receives the commands of a built menu.
enum class MenuOwner { None, Pane, MainWindow };

// Everything the item menu depends on, gathered from the trees, the
// topology and the rights, so that the menu itself is a plain rule.
struct DeviceItemFacts {
    DeviceItemKind kind = DeviceItemKind::None;
    std::string text;
    int deviceType = 0;         // a device's (or folder's) registered type
    int folderType = 0;         // the main type of that register
    bool systemGroup = false;   // a System device group is chosen in the group tree
    bool baseline = false;      // the open workspace is a baseline
    bool workspaceOpen = false; // the availability test of the live commands
    bool level5 = false, level20 = false;
    // MPLS clouds: the type allows device action 25 (fix-up).
    bool fixupAllowed = false;
    // Interfaces.
    bool linkGroupAllowed = false; // action 54, known, not shut, duplicate check on
    bool noIpAddress = false;
    bool duplicateAddress = false;
    bool realDevice = false;
};

// Everything the selection menu depends on.
struct SelectionFacts {
    bool anyDevice = false;
    bool anyCloud = false;
    bool sharedWorkspace = false;
    bool level5 = false, level20 = false;
};

class DeviceTreeMenus {
public:
    explicit DeviceTreeMenus(ObjectBrowser& browser);

    // A right click on one of several selected items.
    void ShowDeviceSelectionMenu(NMHDR* notify, LRESULT* result);
    // A right click on any other item (the one under the cursor).
    void ShowDeviceItemMenu(NMHDR* notify, LRESULT* result);
    // The same for a given item (a right click already hit-tested).
    void ShowItemMenu(HTREEITEM item, NMHDR* notify, LRESULT* result);
    static void AppendAddDeviceConfigItem(CMenu& menu);

    // The rules: what each menu holds for its facts. BuildSelectionMenu
    // returns false when no menu is shown at all.
    static bool BuildSelectionMenu(CMenu& menu, const SelectionFacts& facts);
    static MenuOwner BuildItemMenu(CMenu& menu, const DeviceItemFacts& facts);

    // What the item is and what its menu depends on.
    DeviceItemFacts FactsOf(HTREEITEM item) const;
    SelectionFacts SelectionFactsNow() const;
    DeviceItemKind KindOf(HTREEITEM item) const;

private:
    void Track(CMenu& menu, MenuOwner owner);
    ObjectBrowser& m_browser;
};

// An interface item's text: "name(address)", the address being an address,
// "No IP Address" or "shutdown".
struct InterfaceText {
    std::string name;
    std::string address;
    bool noIpAddress = false;
    static InterfaceText Parse(const std::string& text);
};

} // namespace browser
