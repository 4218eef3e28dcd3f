// The device tree's right clicks: what the clicked item (or the selection)
// is, read off the tree, the topology and the rights, turned into a menu by
// the rules of DeviceMenuRules.cpp and tracked at the cursor.
#include "browser/DeviceTreeMenus.h"

#include "../commands/BrowserItems.h"
#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <QCursor>

namespace browser {

namespace {

// Device actions the interface menu asks of a type.
constexpr int kActionFixupRouteTable = 25;
constexpr int kActionLinkGroup = 54;

// Whether another interface of the workspace carries the same address.
bool IsDuplicateAddress(const GlobalDevstock& topo, const IpAddress& address) {
    // Interfaces without an address would otherwise all match each other and look like duplicates.
    if (address.isNull())
        return false;
    int carriers = 0;
    for (const TopoDevice& device : topo.GetDevices())
        for (const TopoInterface& iface : topo.GetInterfaces(device.name))
            if (iface.ip.unmaskedAddress() == address && ++carriers > 1)
                return true;
    return false;
}

// Needs facts.text to be filled already. The facts are set step by step, and an early return
// leaves the later ones as they were, so without a device or a topology no link group or duplicate
// is reported.
void FillInterfaceFacts(const ObjectBrowser& browser, HTREEITEM item, DeviceItemFacts& facts) {
    CTreeCtrl* tree = browser.DeviceTree();
    const InterfaceText parsed = InterfaceText::Parse(facts.text);
    facts.noIpAddress = parsed.noIpAddress;
    // An interface item is expected directly below its device, whose host the topology lookup
    // needs.
    const auto device = DeviceOfItem(browser, tree->GetParentItem(item));
    if (!device)
        return;
    facts.realDevice = DeviceType::IsRealDevice(device->type);
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo)
        return;
    const auto iface = topo->FindInterface(device->host, parsed.name);
    // The type has to support the action, and the interface must be known to the topology and be
    // neither shut down nor disabled for a duplicate address.
    facts.linkGroupAllowed = QVDeviceFactory::Instance()->IsValidAction(device->type, kActionLinkGroup) &&
                             iface && !iface->isDuplicateIpDisable() && !iface->isShutDown();
    // A text between the parentheses that is no address fails to parse, and the duplicate check is
    // skipped.
    if (const auto address = IpLocation::parse(parsed.address))
        facts.duplicateAddress = IsDuplicateAddress(*topo, address->unmaskedAddress());
}

// The registered type of a device or folder item: the topology's record of
// a device, else the item's own number, else the type its symbol shows.
int TypeOfSymbolItem(const ObjectBrowser& browser, HTREEITEM item, DeviceItemKind kind, int image) {
    CTreeCtrl* tree = browser.DeviceTree();
    // The item's text serves as the device name here. Folders skip this step, because their text
    // names a type and no device.
    if (kind == DeviceItemKind::Device)
        if (const int known = WorkspaceTypeOf(tree->GetItemText(item).GetString()); known > 0)
            return known;
    // The item's number is accepted only if it is a registered type; otherwise the symbol decides.
    // If that fails too, the result is 0, for which BuildItemMenu offers no menu.
    if (const int own = CodeOf(tree->GetItemData(item)); IsRegisteredType(own))
        return own;
    const int shown = browser.DeviceTypeOfImage(image);
    return IsRegisteredType(shown) ? shown : 0;
}

} // namespace

DeviceTreeMenus::DeviceTreeMenus(ObjectBrowser& browser) : m_browser(browser) {}

// Combines the image with the place in the tree, since the same image can stand on a folder and on
// an item inside it. A missing tree, a null item or an unreadable image gives None, on which
// FactsOf stops.
DeviceItemKind DeviceTreeMenus::KindOf(HTREEITEM item) const {
    CTreeCtrl* tree = m_browser.DeviceTree();
    int image = 0, selected = 0;
    if (!tree || !item || !tree->GetItemImage(item, image, selected))
        return DeviceItemKind::None;
    const bool folder = m_browser.IsTypeFolder(item);
    const bool parent = tree->GetParentItem(item) != nullptr;
    // A device symbol at the top level that is no type folder gives None, so no menu opens on it.
    if (m_browser.IsSymbolImage(image))
        return folder ? DeviceItemKind::TypeFolder : parent ? DeviceItemKind::Device : DeviceItemKind::None;
    switch (m_browser.OwnOffset(image)) {
    case kOwnLanCloud:
        return folder ? DeviceItemKind::Other : DeviceItemKind::LanCloud;
    // DMVPN items are treated as WAN clouds. At the top level they count as the folder even if
    // IsTypeFolder denies it.
    case kOwnWanCloud:
    case kOwnDmvpn:
        return folder || !parent ? DeviceItemKind::WanCloudFolder : DeviceItemKind::WanCloud;
    case kOwnInterface:
        return parent ? DeviceItemKind::Interface : DeviceItemKind::Other;
    default:
        return DeviceItemKind::Other;
    }
}

DeviceItemFacts DeviceTreeMenus::FactsOf(HTREEITEM item) const {
    DeviceItemFacts facts;
    facts.kind = KindOf(item);
    if (facts.kind == DeviceItemKind::None)
        return facts;
    // Not null here: KindOf answers None without a tree, and that case has already returned.
    CTreeCtrl* tree = m_browser.DeviceTree();
    facts.text = tree->GetItemText(item).GetString();
    // Comes from the browser's selected item and not from the clicked one; the folder rules use it
    // to withhold their "Add" entries.
    facts.systemGroup = m_browser.GetSelectedItemType() == kGroupItemSystemDeviceGroup;
    facts.baseline = CBaseline::Instance() != nullptr;
    // Both flags hold the same answer here: the folder rules read baseline, the interface and
    // cloud rules workspaceOpen.
    facts.workspaceOpen = facts.baseline;
    facts.level5 = LevelAllowed(5);
    facts.level20 = LevelAllowed(20);
    // The type is settled first, because the main type and the allowed action are both looked up
    // from it. Cloud kinds skip this block, as BuildItemMenu passes their type itself.
    if (facts.kind == DeviceItemKind::Device || facts.kind == DeviceItemKind::TypeFolder) {
        int image = 0, selected = 0;
        tree->GetItemImage(item, image, selected);
        facts.deviceType = TypeOfSymbolItem(m_browser, item, facts.kind, image);
        facts.folderType = QVDeviceFactory::Instance()->GetMainType(facts.deviceType);
        facts.fixupAllowed =
            QVDeviceFactory::Instance()->IsValidAction(facts.deviceType, kActionFixupRouteTable);
    } else if (facts.kind == DeviceItemKind::Interface) {
        FillInterfaceFacts(m_browser, item, facts);
    }
    return facts;
}

// The flags add up over the selection: one cloud among ten devices sets anyCloud, and one device
// is enough for anyDevice.
SelectionFacts DeviceTreeMenus::SelectionFactsNow() const {
    SelectionFacts facts;
    facts.sharedWorkspace = SharedWorkspace();
    facts.level5 = LevelAllowed(5);
    facts.level20 = LevelAllowed(20);
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    if (!tree)
        return facts;
    for (HTREEITEM item = tree->GetFirstSelectedItem(); item; item = tree->GetNextSelectedItem(item)) {
        int image = 0, selected = 0;
        if (!tree->GetItemImage(item, image, selected))
            continue;
        // An item can have a different image while selected, so a cloud is recognised by either of
        // the two.
        for (int shown : {image, selected}) {
            const int offset = m_browser.OwnOffset(shown);
            facts.anyCloud |= offset == kOwnLanCloud || offset == kOwnWanCloud || offset == kOwnDmvpn;
        }
        facts.anyDevice |= tree->GetParentItem(item) != nullptr && m_browser.IsSymbolImage(image);
    }
    return facts;
}

void DeviceTreeMenus::ShowDeviceSelectionMenu(NMHDR*, LRESULT*) {
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    if (!tree)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    if (!BuildSelectionMenu(menu, SelectionFactsNow()))
        return;
    // The items the menu acts on stay marked while it is open.
    std::vector<HTREEITEM> marked;
    // The marked items are remembered, so that exactly these are unmarked once the menu has
    // closed, even if the selection is different by then.
    for (HTREEITEM item = tree->GetFirstSelectedItem(); item; item = tree->GetNextSelectedItem(item)) {
        tree->SetItemState(item, TVIS_DROPHILITED, TVIS_DROPHILITED);
        marked.push_back(item);
    }
    Track(menu, MenuOwner::Pane);
    for (HTREEITEM item : marked)
        tree->SetItemState(item, 0, TVIS_DROPHILITED);
}

// The item comes from the cursor position and not from the selection. A click on empty space finds
// no item, and ShowItemMenu then stops at the kind None.
void DeviceTreeMenus::ShowDeviceItemMenu(NMHDR* notify, LRESULT* result) {
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    if (!tree || !CBaseline::Instance())
        return;
    ShowItemMenu(m_browser.HitTestCursor(*tree), notify, result);
}

void DeviceTreeMenus::ShowItemMenu(HTREEITEM item, NMHDR* notify, LRESULT* result) {
    if (!CBaseline::Instance())
        return;
    // The facts are read before the clicked item is selected below, so the menu reflects the state
    // at the moment of the click.
    const DeviceItemFacts facts = FactsOf(item);
    if (facts.kind == DeviceItemKind::None)
        return;
    // The clicked item is the one the commands act on (a notice of another
    // tree, or none, stands for the device tree's own).
    CXTPTreeCtrl* tree = m_browser.DeviceTree();
    NMHDR own;
    own.hwndFrom = tree->GetSafeHwnd();
    own.idFrom = static_cast<UINT_PTR>(tree->GetDlgCtrlID());
    own.code = NM_RCLICK;
    if (!notify || notify->hwndFrom != own.hwndFrom)
        notify = &own;
    // Has to happen before the menu is tracked, because the chosen command works on the selected
    // item.
    m_browser.SelectAndActivateDeviceItem(item, notify, result);
    CMenu menu;
    menu.CreatePopupMenu();
    const MenuOwner owner = BuildItemMenu(menu, facts);
    // The owner alone is not enough to go by: an empty menu is not opened either.
    if (owner != MenuOwner::None && menu.GetMenuItemCount() > 0)
        Track(menu, owner);
}

// The owner picks the window that receives the chosen command. If that window is missing, the menu
// is not shown at all.
void DeviceTreeMenus::Track(CMenu& menu, MenuOwner owner) {
    CWnd* target = owner == MenuOwner::MainWindow ? AfxGetMainWnd() : m_browser.Owner();
    if (!target)
        return;
    // QCursor::pos gives screen coordinates, which is what TrackPopupMenu expects, so no
    // conversion is needed.
    const QPoint at = QCursor::pos();
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x(), at.y(), target);
}

} // namespace browser
