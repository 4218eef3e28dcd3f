// The commands of an interface item: its link group, its duplicated
// address and the live commands on its address. Only a plain interface item
// qualifies, and only an address that reads as one is used.
#include "browser/DeviceTreeCommands.h"

#include "BrowserItems.h"
#include "browser/DeviceTreeMenus.h"
#include "browser/ObjectBrowser.h"

#include "centres/ContextHelper.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <optional>

namespace browser {

namespace {

// The action asked of the device factory before a link is offered to a link group; device types
// that do not allow it are turned away.
constexpr int kActionLinkGroup = 54;

// What the commands need to know about the selected item: the device it hangs under, its text
// split into parts, and the address if there is a usable one.
struct SelectedInterface {
    DeviceRef device;
    InterfaceText text;
    std::optional<IpLocation> address; // none for "No IP Address" and "shutdown"
};

std::optional<SelectedInterface> InterfaceOfSelection(const ObjectBrowser& browser) {
    CXTPTreeCtrl* tree = browser.DeviceTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    int image = 0, selected = 0;
    // The image tells whether the item is an interface. GetItemImage must come before the two
    // image tests, since it fills in the value they read.
    if (!item || !tree->GetItemImage(item, image, selected) || browser.IsSymbolImage(image) ||
        browser.OwnOffset(image) != kOwnInterface)
        return std::nullopt;
    // The device is taken from the parent item, so an interface whose parent is not a device does
    // not qualify.
    const auto device = DeviceOfItem(browser, tree->GetParentItem(item));
    if (!device)
        return std::nullopt;
    SelectedInterface found{*device, InterfaceText::Parse(tree->GetItemText(item).GetString()), std::nullopt};
    // An address that does not parse, or parses to a null one, is left out. The interface still
    // counts as selected, but its address commands do nothing.
    if (!found.text.noIpAddress)
        if (auto parsed = IpLocation::parse(found.text.address); parsed && !parsed->isNull())
            found.address = parsed;
    return found;
}

// The workspace's link from this interface, when its address is the one the item shows.
std::optional<LinkEntry> LinkOfInterface(const GlobalDevstock& topo, const SelectedInterface& iface) {
    const auto known = topo.FindInterface(iface.device.host, iface.text.name);
    if (!known || !iface.address || known->ip.unmaskedAddress() != iface.address->unmaskedAddress())
        return std::nullopt;
    // The first link that touches the interface is returned; later ones are not looked at.
    for (const LinkEntry& link : topo.GetLinks())
        if (link.touches(iface.device.host, known->name))
            return link;
    return std::nullopt;
}

} // namespace

void DeviceTreeCommands::OnInterfaceCommand(UINT id) {
    const auto iface = InterfaceOfSelection(m_browser);
    if (!iface)
        return;
    // The empty string stands for "no usable address", and the address commands below test for it.
    const std::string address = iface->address ? iface->address->unmaskedAddress().textForm() : "";
    switch (id) {
    case ID_INTERFACE_ADD_TO_LINK_GROUP: {
        const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
        const int type = topo ? topo->GetDeviceType(iface->device.host) : 0;
        // Without a workspace the type is 0, but the test of the pointer comes first, so the
        // factory is never asked about that 0.
        if (!topo || !QVDeviceFactory::Instance()->IsValidAction(type, kActionLinkGroup))
            return;
        if (const auto link = LinkOfInterface(*topo, *iface))
            DevicepanelCenter::Instance()->AddLinkEntriesToLinkGroup({*link}, m_browser.Owner());
        return;
    }
    case ID_INTERFACE_DUPLICATE:
        // The address only decides whether the command may run. The repair itself is given the
        // host.
        if (!address.empty())
            DevicepanelCenter::Instance()->FixDuplicateIpInterfaces(iface->device.host);
        return;
    case ID_INTERFACE_CLI:
        if (!address.empty())
            CContextHelper::OpenCliWindow(iface->device.host, iface->device.type, address);
        return;
    case ID_INTERFACE_PING:
        if (!address.empty())
            CContextHelper::PingAddress(address, centres::kPlainAddressType);
        return;
    case ID_INTERFACE_TRACEROUTE:
        if (!address.empty())
            CContextHelper::TraceRouteAddress(address, centres::kPlainAddressType);
        return;
    default:
        return;
    }
}

} // namespace browser
