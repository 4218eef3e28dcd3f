// What the device tree's menus hold, as plain rules over the facts of the
// item (or of the selection). Nothing here looks at a window.
#include "browser/DeviceTreeMenus.h"

#include "corelib/DeviceType.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mfc/CMenu.h"

namespace browser {

namespace {

bool HasItems(const CMenu& menu) {
    return menu.GetMenuItemCount() > 0;
}

void AppendSeparator(CMenu& menu) {
    menu.AppendMenu(MF_SEPARATOR);
}

// Attaches a popup the menu takes over, or drops it when it stayed empty.
void AppendPopup(CMenu& menu, CMenu* popup, const char* caption) {
    // The menu receives the address of the CMenu object itself, so the popup must be allocated on
    // the heap, as NewPopupMenu's results are here. Callers must not touch it after this call,
    // because it may have been deleted.
    if (HasItems(*popup))
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption);
    else
        delete popup;
}

// An empty menu yields None, which tells ShowItemMenu not to open it, whatever owner the builder
// had in mind.
MenuOwner OwnerIfAny(const CMenu& menu, MenuOwner owner) {
    return HasItems(menu) ? owner : MenuOwner::None;
}

// An MPLS cloud: its routing table, its groups and its own dialog.
MenuOwner BuildMplsCloudMenu(CMenu& menu, const DeviceItemFacts& facts) {
    menu.AppendMenu(MF_STRING, ID_MPLS_GENERATE_ROUTING, "Generate Virtual Routing Table");
    menu.AppendMenu(MF_STRING, ID_MPLS_VIEW_ROUTING, "View Virtual Routing Table");
    // The popup is created only together with its one entry, so it cannot end up empty.
    if (facts.fixupAllowed) {
        CMenu* data = CMenu::NewPopupMenu();
        data->AppendMenu(MF_STRING, ID_FIXUP_ROUTE_TABLE, "Fix-up Route Table...");
        AppendPopup(menu, data, "Device Data");
    }
    AppendSeparator(menu);
    CMenu* addTo = CMenu::NewPopupMenu();
    // Adding to a site takes level 20, and removing from the workspace below takes level 5. The
    // device group entries have no condition, so both popups appear at either level.
    if (facts.level20)
        addTo->AppendMenu(MF_STRING, ID_MPLS_ADD_TO_SITE, "Site...");
    addTo->AppendMenu(MF_STRING, ID_ADD_TO_DEVICE_GROUP, "Device Group...");
    AppendPopup(menu, addTo, "Add to");
    CMenu* removeFrom = CMenu::NewPopupMenu();
    removeFrom->AppendMenu(MF_STRING, ID_REMOVE_FROM_DEVICE_GROUP, "Device Group...");
    if (facts.level5)
        removeFrom->AppendMenu(MF_STRING, ID_REMOVE_MPLS_CLOUD, "Workspace");
    AppendPopup(menu, removeFrom, "Remove from");
    AppendSeparator(menu);
    menu.AppendMenu(MF_STRING, ID_MODIFY_MPLS_CLOUD, "Modify Device...");
    // The routing entries at the top are unconditional, so the menu cannot be empty and the owner
    // needs no check.
    return MenuOwner::Pane;
}

MenuOwner BuildDeviceMenu(CMenu& menu, const DeviceItemFacts& facts) {
    // MPLS clouds must be sorted out first; the other types get the shared device menu. That menu
    // may add nothing for a type, hence the check for entries.
    if (facts.deviceType == DeviceType::mpls_cloud)
        return BuildMplsCloudMenu(menu, facts);
    mapcommands::BuildDeviceContextMenu(&menu, facts.deviceType, nullptr, false, facts.text.c_str());
    return OwnerIfAny(menu, MenuOwner::Pane);
}

// A type folder offers to add devices of its type; with a System device
// group chosen nothing is added, so no "Add" entry is offered.
MenuOwner BuildFolderMenu(CMenu& menu, const DeviceItemFacts& facts) {
    if (!facts.baseline)
        return MenuOwner::None;
    // A System group blocks the adding alone; the export of end systems stays available.
    const bool add = !facts.systemGroup;
    // The switch goes by the folder's main type, while the network test further down uses the
    // item's own type. FactsOf fills both, the first derived from the second.
    switch (facts.folderType) {
    case DeviceType::wap:
        if (add) {
            menu.AppendMenu(MF_STRING, ID_ADD_DEVICE_CONFIG, "Add WAP Configuration...");
            menu.AppendMenu(MF_STRING, ID_ADD_DEVICE_MANUALLY, "Add WAP Manually...");
            menu.AppendMenu(MF_STRING, ID_ADD_LWAP_MANUALLY, "Add LWAP Manually...");
        }
        return OwnerIfAny(menu, MenuOwner::Pane);
    case DeviceType::end_system:
        if (add) {
            menu.AppendMenu(MF_STRING, ID_ADD_END_SYSTEM, "Add End System...");
            menu.AppendMenu(MF_STRING, ID_IMPORT_END_SYSTEMS, "Batch Import End Systems...");
        }
        // This entry stands outside the condition, so the menu has at least one item and the owner
        // is returned directly. With a System group chosen it is the sole entry.
        menu.AppendMenu(MF_STRING, ID_EXPORT_END_SYSTEMS, "Batch Export End Systems...");
        return MenuOwner::MainWindow;
    case DeviceType::call_manager:
        if (add)
            menu.AppendMenu(MF_STRING, ID_ADD_CALL_MANAGER, "Add Call Manager...");
        // The owner decides which window gets the command: end systems, call managers and IP
        // phones go to the main window, the other folders to the pane.
        return OwnerIfAny(menu, MenuOwner::MainWindow);
    case DeviceType::ip_phone:
        if (add)
            menu.AppendMenu(MF_STRING, ID_ADD_IP_PHONE, "Add IP Phone...");
        return OwnerIfAny(menu, MenuOwner::MainWindow);
    case DeviceType::wlc:
        if (add)
            menu.AppendMenu(MF_STRING, ID_ADD_WLC, "Add WLC...");
        return OwnerIfAny(menu, MenuOwner::Pane);
    default:
        break;
    }
    const bool network = DeviceType::IsNetworkDevice(facts.deviceType);
    // Tested before the network case, so an MPLS folder gets its own entry and not the one for
    // device configurations.
    if (facts.folderType == DeviceType::mpls_cloud) {
        if (add)
            menu.AppendMenu(MF_STRING, ID_ADD_MPLS_CLOUD, "Add MPLS Cloud...");
    } else if (network) {
        // Leaving here loses nothing, because the manual entry below also requires add.
        if (!add)
            return MenuOwner::None;
        DeviceTreeMenus::AppendAddDeviceConfigItem(menu);
    }
    // A LAN switch folder ends up with the configuration entry alone, and an unknown_device folder
    // can be offered the manual entry without being a network type. The text test is
    // case-sensitive and matches anywhere in the folder's text, so a count behind the name does
    // not matter.
    if (add && (network || facts.folderType == DeviceType::unknown_device) &&
        facts.folderType != DeviceType::lan_switch && facts.text.find("Cisco Wap") == std::string::npos)
        menu.AppendMenu(MF_STRING, ID_ADD_DEVICE_MANUALLY, "Add Device Manually...");
    return OwnerIfAny(menu, MenuOwner::Pane);
}

// An interface: its link group, and the live commands on its address.
MenuOwner BuildInterfaceMenu(CMenu& menu, const DeviceItemFacts& facts) {
    // Does not depend on an address: an interface without one can still be offered a link group.
    if (facts.linkGroupAllowed)
        menu.AppendMenu(MF_STRING, ID_INTERFACE_ADD_TO_LINK_GROUP, "Add to Link Group...");
    // The commands below work on the interface's address, so an interface marked as having none
    // gets none of them, and neither does one shown without an open workspace.
    if (!facts.noIpAddress && facts.workspaceOpen) {
        if (facts.duplicateAddress) {
            menu.AppendMenu(MF_STRING, ID_INTERFACE_DUPLICATE, "Duplicate Interface");
            AppendSeparator(menu);
        }
        // The live commands need a real device behind the interface; the duplicate entry above
        // does not.
        if (facts.realDevice) {
            menu.AppendMenu(MF_STRING, ID_INTERFACE_CLI, "Telnet/SSH CLI...");
            menu.AppendMenu(MF_STRING, ID_INTERFACE_PING, "Ping to...");
            menu.AppendMenu(MF_STRING, ID_INTERFACE_TRACEROUTE, "Traceroute to...");
        }
    }
    return OwnerIfAny(menu, MenuOwner::Pane);
}

// A LAN or WAN cloud shows the device menu of its kind.
MenuOwner BuildCloudMenu(CMenu& menu, const DeviceItemFacts& facts, int type) {
    // Without a workspace the menu stays empty and OwnerIfAny turns that into None.
    if (facts.workspaceOpen)
        mapcommands::BuildDeviceContextMenu(&menu, type, nullptr, false, nullptr);
    return OwnerIfAny(menu, MenuOwner::Pane);
}

} // namespace

void DeviceTreeMenus::AppendAddDeviceConfigItem(CMenu& menu) {
    menu.AppendMenu(MF_STRING, ID_ADD_DEVICE_CONFIG, "Add Device Configuration...");
}

// False means that nothing was added and no menu should open. One device in the selection is
// enough.
bool DeviceTreeMenus::BuildSelectionMenu(CMenu& menu, const SelectionFacts& facts) {
    if (!facts.anyDevice)
        return false;
    menu.AppendMenu(MF_STRING, ID_SELECTION_MAP, "Map");
    // In a shared workspace removal takes level 5; in one that is not shared it is open to
    // everyone.
    if (!facts.sharedWorkspace || facts.level5)
        menu.AppendMenu(MF_STRING, ID_SELECTION_REMOVE_FROM_WORKSPACE, "Remove from Workspace");
    // The condition is the union of the two inside, so the popup gets at least one entry. Level 20
    // with a cloud selected offers just the site; without level 20 a single cloud makes the whole
    // popup disappear.
    if (facts.level20 || !facts.anyCloud) {
        CMenu* addTo = CMenu::NewPopupMenu();
        if (facts.level20)
            addTo->AppendMenu(MF_STRING, ID_SELECTION_ADD_TO_SITE, "Site...");
        if (!facts.anyCloud)
            addTo->AppendMenu(MF_STRING, ID_SELECTION_ADD_TO_DEVICE_GROUP, "Device Group...");
        AppendPopup(menu, addTo, "Add to");
    }
    return true;
}

// A type of 0 means that none could be determined for the device or folder, and no menu is
// offered. Kinds without a case here, such as WanCloudFolder and Other, get none either.
MenuOwner DeviceTreeMenus::BuildItemMenu(CMenu& menu, const DeviceItemFacts& facts) {
    switch (facts.kind) {
    case DeviceItemKind::Device:
        return facts.deviceType > 0 ? BuildDeviceMenu(menu, facts) : MenuOwner::None;
    case DeviceItemKind::TypeFolder:
        return facts.deviceType > 0 ? BuildFolderMenu(menu, facts) : MenuOwner::None;
    case DeviceItemKind::LanCloud:
        return BuildCloudMenu(menu, facts, DeviceType::lan_segment);
    case DeviceItemKind::WanCloud:
        return BuildCloudMenu(menu, facts, DeviceType::wan_cloud);
    case DeviceItemKind::Interface:
        return BuildInterfaceMenu(menu, facts);
    default:
        return MenuOwner::None;
    }
}

InterfaceText InterfaceText::Parse(const std::string& text) {
    static const std::string kNoAddress = "(No IP Address)";
    InterfaceText parsed;
    const std::size_t open = text.rfind('(');
    parsed.name = open == std::string::npos ? text : text.substr(0, open);
    const std::size_t close = text.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open)
        parsed.address = text.substr(open + 1, close - open - 1);
    // Searching from 1 asks for at least one character before the "(". The size test must come
    // before compare: for a shorter text the unsigned subtraction would wrap around and compare
    // would throw.
    parsed.noIpAddress = text.find('(', 1) != std::string::npos && text.size() >= kNoAddress.size() &&
                         text.compare(text.size() - kNoAddress.size(), kNoAddress.size(), kNoAddress) == 0;
    return parsed;
}

} // namespace browser
