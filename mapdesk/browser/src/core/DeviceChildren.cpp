// A network device's children in the device tree (interfaces, switch
// ports, access lists, routing protocols), loaded when the device is first
// opened or chosen, and what opening, choosing and double-clicking an item
// of the device tree do.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devicedata/CPropertyBar.h"
#include "devicepanel/ConfigTextBlocks.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <cctype>
#include <set>

using namespace browser;

namespace {

constexpr const char* kAclFolder = "ACL";
constexpr const char* kRouteFolder = "Routing Protocol";
// The device action of routing protocols in a configuration.
constexpr int kActionRouting = 21;

// The cast matters: std::isprint is undefined for negative values, which a plain char can hold for
// bytes above 127.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isprint(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

HTREEITEM InsertChild(CTreeCtrl& tree, HTREEITEM parent, const std::string& text, int image, DWORD_PTR data) {
    HTREEITEM item = tree.InsertItem(text.c_str(), image, image, parent);
    tree.SetItemData(item, data);
    return item;
}

} // namespace

// Tells whether a device's children are still to be loaded. Type folders can carry a device symbol
// too, so items without a parent are ruled out first. A device counts as not loaded when it has no
// child at all or when its first child is the placeholder that InsertDeviceUnder adds, marked by
// the item data -1.
bool ObjectBrowser::NeedsChildren(HTREEITEM device) const {
    if (!m_deviceTree || !device || !m_deviceTree->GetParentItem(device))
        return false;
    const int type = DeviceTypeOfImage(ImageOf(*m_deviceTree, device));
    if (!type || !DeviceType::IsNetworkDevice(type))
        return false;
    HTREEITEM first = m_deviceTree->GetChildItem(device);
    return !first || m_deviceTree->GetItemData(first) == static_cast<DWORD_PTR>(-1);
}

// Replaces everything below the device, the placeholder included, and then runs the three loaders,
// whose order is the order of the rows. Red is applied last because the rows have to exist before
// they can be coloured; it reaches the direct children only, not the entries inside the two
// folders.
void ObjectBrowser::LoadDeviceChildren(HTREEITEM device) {
    if (!m_deviceTree || !device)
        return;
    DeleteChildItems(*m_deviceTree, device);
    LoadDeviceInterfaces(device);
    LoadDeviceSwitchPorts(device);
    LoadDeviceConfigChildren(device);
    if (m_failed.count(TextOf(*m_deviceTree, device)))
        for (HTREEITEM child : ChildrenOf(*m_deviceTree, device))
            m_deviceTree->SetItemColor(child, RGB(255, 0, 0));
}

// Removes only the interface rows before adding them afresh, so it can also run alone without
// disturbing switch ports or folders. Without a topology the old rows stay.
void ObjectBrowser::LoadDeviceInterfaces(HTREEITEM device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    for (HTREEITEM child : ChildrenOf(*m_deviceTree, device)) {
        const int own = OwnOffset(ImageOf(*m_deviceTree, child));
        if (own == kOwnInterface || own == kOwnInterfaceNoDupCheck)
            m_deviceTree->DeleteItem(child);
    }
    // Positions count from 1, so no loaded row can be mistaken for the placeholder with its -1.
    int position = 0;
    for (const TopoInterface& iface : topo->GetInterfaces(TextOf(*m_deviceTree, device))) {
        const std::string address =
            iface.getPrimaryIp().isNull() ? std::string() : iface.getPrimaryIp().unmaskedAddress().textForm();
        const int image =
            m_ownImageBase + (iface.isDuplicateIpDisable() ? kOwnInterfaceNoDupCheck : kOwnInterface);
        InsertChild(*m_deviceTree, device, InterfaceItemText(iface.name, address, iface.doesShutdown()),
                    image, static_cast<DWORD_PTR>(++position));
    }
}

void ObjectBrowser::LoadDeviceSwitchPorts(HTREEITEM device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    // Only rows with the switch port icon go; interfaces and folders under the same device are
    // kept.
    for (HTREEITEM child : ChildrenOf(*m_deviceTree, device))
        if (OwnOffset(ImageOf(*m_deviceTree, child)) == kOwnSwitchPort)
            m_deviceTree->DeleteItem(child);
    int position = 0;
    for (const SwitchPort& port : topo->GetSwitchPorts(TextOf(*m_deviceTree, device)))
        InsertChild(*m_deviceTree, device, port.name, m_ownImageBase + kOwnSwitchPort,
                    static_cast<DWORD_PTR>(++position));
}

// The access lists and routing protocols come from the device's stored
// configuration.
void ObjectBrowser::LoadDeviceConfigChildren(HTREEITEM device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    const std::string host = TextOf(*m_deviceTree, device);
    // The two folders are recognised by their text, and they go before the path is checked, so a
    // device with no stored configuration ends up without them.
    for (HTREEITEM child : ChildrenOf(*m_deviceTree, device)) {
        const std::string text = TextOf(*m_deviceTree, child);
        if (text == kAclFolder || text == kRouteFolder)
            m_deviceTree->DeleteItem(child);
    }
    const std::string path = devicepanel::StoredConfigPath(host);
    if (path.empty())
        return;
    const auto lines = devicepanel::ConfigTextBlocks::Lines(devicepanel::ReadConfigText(path));
    const std::vector<std::string> acls = devicepanel::ConfigTextBlocks::AccessListNames(lines);
    if (!acls.empty()) {
        HTREEITEM folder = InsertChild(*m_deviceTree, device, kAclFolder, m_ownImageBase + kOwnAclFolder, 0);
        int position = 0;
        // Only the first line of an entry is shown: "101\nremark" becomes "101", and an entry
        // without a line break is shown whole, since find then returns npos.
        for (const std::string& acl : acls)
            InsertChild(*m_deviceTree, folder, acl.substr(0, acl.find('\n')), m_ownImageBase + kOwnAcl,
                        static_cast<DWORD_PTR>(++position));
    }
    // This test comes after the access lists, so a device type without the routing action still
    // gets its ACL folder.
    const int type = topo->GetDeviceType(host);
    if (!QVDeviceFactory::Instance()->IsValidAction(type, kActionRouting))
        return;
    // The set sorts the names and merges those that become equal once unprintable characters are
    // gone: "OSPF 1\r" and "OSPF 1" give one row. Names with nothing printable are dropped, and
    // with none left no folder is made.
    std::set<std::string> protocols;
    for (const std::string& name : devicepanel::ConfigTextBlocks::RouteTableNames(lines))
        if (const std::string shown = Printable(name); !shown.empty())
            protocols.insert(shown);
    if (protocols.empty())
        return;
    HTREEITEM folder = InsertChild(*m_deviceTree, device, kRouteFolder, m_ownImageBase + kOwnRouteFolder, 0);
    int position = 0;
    for (const std::string& protocol : protocols)
        InsertChild(*m_deviceTree, folder, protocol, m_ownImageBase + kOwnRoute,
                    static_cast<DWORD_PTR>(++position));
}

// Loads the children while the item is about to open, so the real rows are there when it unfolds.
// While m_expandLocked is set nothing is loaded.
void ObjectBrowser::OnDeviceTreeItemExpanding(NMHDR* notify, LRESULT* result) {
    if (m_expandLocked || !m_deviceTree || !notify)
        return;
    CWaitCursor wait;
    // For this notification a nonzero result would stop the item from expanding.
    if (result)
        *result = 0;
    const auto* tree = reinterpret_cast<const NMTREEVIEW*>(notify);
    HTREEITEM item = tree->itemNew.hItem;
    // The action is tested as a bit, so a toggle, which contains the TVE_EXPAND bit, counts as
    // well, while a plain collapse does not.
    if ((tree->action & TVE_EXPAND) && IsSymbolImage(ImageOf(*m_deviceTree, item)) && NeedsChildren(item))
        LoadDeviceChildren(item);
}

// Choosing a network device only loads its children if they are still missing. For other items the
// own icon decides, and the three table and list entries open their view in the GuiCenter.
void ObjectBrowser::OnDeviceTreeSelChanged(NMHDR* notify, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_deviceTree)
        return;
    HTREEITEM item = m_deviceTree->GetSelectedItem();
    if (!item)
        return;
    const int image = ImageOf(*m_deviceTree, item);
    if (IsSymbolImage(image) && DeviceTypeOfImage(image) &&
        DeviceType::IsNetworkDevice(DeviceTypeOfImage(image))) {
        if (NeedsChildren(item))
            LoadDeviceChildren(item);
        return;
    }
    GuiCenter* centre = GuiCenter::Instance();
    if (!centre)
        return;
    switch (OwnOffset(image)) {
    case kOwnVendorModelTable:
        centre->ShowVendorModelTable();
        break;
    case kOwnDeviceSpecTable:
        centre->ShowDeviceSpecTable();
        break;
    case kOwnDoNotScan:
        centre->ShowDoNotScanList(0);
        break;
    default:
        break;
    }
}

void ObjectBrowser::OnDeviceTreeDblClick(NMHDR* notify, LRESULT* result) {
    // Acts on the item under the cursor, which need not be the selected one.
    if (m_deviceTree)
        ActivateDeviceItem(HitTestCursor(*m_deviceTree), result);
}

// Shows the item's properties in the main property bar, choosing the view by the item's icon. The
// names it passes on come from the tree: interfaces, ports and the two folders sit directly under
// the device, so the parent's text is the host name, while single access lists and routes sit one
// level deeper and need the grandparent. Without a property bar nothing is shown, but a device is
// still selected.
void ObjectBrowser::ActivateDeviceItem(HTREEITEM item, LRESULT* result) {
    if (!m_deviceTree || !item)
        return;
    CPropertyBar* bar = CPropertyBar::GetMain();
    const int image = ImageOf(*m_deviceTree, item);
    const std::string text = TextOf(*m_deviceTree, item);
    HTREEITEM parent = m_deviceTree->GetParentItem(item);
    const std::string parentText = TextOf(*m_deviceTree, parent);
    HTREEITEM grand = parent ? m_deviceTree->GetParentItem(parent) : nullptr;
    // The sub type of the device an item belongs to.
    auto typeOf = [&](HTREEITEM device) { return DeviceTypeOfImage(ImageOf(*m_deviceTree, device)); };
    if (IsSymbolImage(image)) {
        // A device symbol at the top level belongs to a type folder, which has no properties of
        // its own.
        if (!parent) {
            if (result)
                *result = 0;
            return;
        }
    } else {
        switch (OwnOffset(image)) {
        // End systems have an own icon but are treated like devices, so they leave the switch and
        // reach the device view below.
        case kOwnEndSystemItem:
            break;
        case kOwnSwitchPort:
            if (bar)
                bar->ShowInterface(parentText, text, true);
            return;
        case kOwnInterface:
        case kOwnInterfaceNoDupCheck: {
            const size_t open = text.rfind('(');
            const std::string name = open != std::string::npos && open > 0 ? text.substr(0, open) : text;
            if (bar)
                bar->ShowInterfaceProperty(parentText, name, true);
            return;
        }
        case kOwnAclFolder:
            if (bar)
                bar->ShowDeviceAcls(parentText, typeOf(parent), true);
            return;
        case kOwnAcl:
            if (bar)
                bar->ShowAcl(TextOf(*m_deviceTree, grand), text, typeOf(grand), true);
            return;
        case kOwnRouteFolder:
            if (bar)
                bar->ShowDeviceRouteTables(parentText, typeOf(parent), true);
            return;
        case kOwnRoute:
            if (bar)
                bar->ShowRouteTable(TextOf(*m_deviceTree, grand), text, typeOf(grand), true);
            return;
        default:
            return;
        }
    }
    if (bar)
        bar->ShowDeviceProperty(text, true);
    m_deviceTree->SelectItem(item);
    if (result)
        *result = 0;
}

// The window that sent the notification tells which tree the item belongs to. In the group tree
// the item is only selected; in the device tree it is also activated. Notifications from other
// windows are ignored.
void ObjectBrowser::SelectAndActivateDeviceItem(HTREEITEM item, NMHDR* notify, LRESULT* result) {
    if (!item || !notify)
        return;
    if (m_groupTree && notify->hwndFrom == m_groupTree->GetSafeHwnd()) {
        SelectGroupItem(item);
        return;
    }
    if (m_deviceTree && notify->hwndFrom == m_deviceTree->GetSafeHwnd()) {
        m_deviceTree->SelectItem(item);
        ActivateDeviceItem(item, result);
    }
}
