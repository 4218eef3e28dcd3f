// Finding a device in the device tree for the other subsystems, and the
// path endpoints chosen in the device tree.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"
#include "browser/BrowserGroups.h"
#include "browser/MainWindowMessages.h"

#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "maps/CTopologyView.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include <QString>

using namespace browser;

namespace {

constexpr UINT kCmdPathSource = 34231;
constexpr UINT kCmdPathDestination = 34232;
constexpr UINT kCmdForwardA = 33052;
constexpr UINT kCmdForwardB = 34205;

// A text shorter than the prefix never matches, while an empty prefix matches every text.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Both texts are read as UTF-8 before the comparison, so letters outside ASCII are matched without
// regard to case too.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The active design map, made first when there is none.
CTopologyView* DesignMapView() {
    // Passes a view through only when it is a topology view that holds a net map of type kMapL3. A
    // null view ends as null as well, because the cast of null gives null.
    auto isDesign = [](CTopologyBaseView* view) {
        auto* design = dynamic_cast<CTopologyView*>(view);
        return design && design->GetNetMap() && design->GetNetMap()->GetNetMapType() == canvas::kMapL3
                   ? design
                   : nullptr;
    };
    if (CTopologyView* view = isDesign(AskActiveMapView()))
        return view;
    // The new map goes through the same check, so callers get null when none could be made and
    // must test for it.
    return isDesign(ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0));
}

} // namespace

// Looks among the items now in the device tree first. On a miss with siteSwitch set, it selects
// the device's site in the group tree and searches once more. Returns the item it selected, or
// null.
HTREEITEM ObjectBrowser::LocateDevice(const std::string& hostName, bool siteSwitch) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !m_deviceTree)
        return nullptr;
    const TopoDevice device = topo->FindDevice(hostName);
    if (!device.isValid())
        return nullptr;
    // Cleared before the search, so a device that is not found leaves the old selection gone.
    m_deviceTree->SelectAll(FALSE);
    // End systems, LANs and clouds may show more than their name.
    const bool byPrefix = device.mainType == DeviceType::end_system ||
                          device.mainType == DeviceType::lan_segment ||
                          device.mainType == DeviceType::wan_cloud || device.mainType == DeviceType::dmvpn;
    HTREEITEM folder = FolderForType(device.subType);
    if (!folder)
        return nullptr;
    for (HTREEITEM item : ChildrenOf(*m_deviceTree, folder)) {
        const std::string text = TextOf(*m_deviceTree, item);
        // For a LAN named "LAN1" the item "LAN1 x" matches but "lan1" does not, as the prefix test
        // minds case. For a router "R1" the item "r1" matches but "R1 x" does not. The first match
        // in tree order wins.
        if (byPrefix ? StartsWith(text, device.name) : SameName(text, device.name)) {
            m_deviceTree->EnsureVisible(item);
            m_deviceTree->SelectItem(item);
            return item;
        }
    }
    if (!siteSwitch || !m_groupTree || !m_groups->Sites())
        return nullptr;
    // The device's site shows it; a device in no site is among all devices.
    const Site* site = m_groups->Sites()->GetSiteByDevice(device.name);
    HTREEITEM siteItem = site ? FindSiteItem(site) : m_anchors.sitesRoot;
    if (!siteItem)
        return nullptr;
    SelectGroupItem(siteItem);
    // Passing false ends the recursion: a second miss returns null instead of switching the site
    // again.
    return LocateDevice(hostName, false);
}

// Finds the device by its full name in its type folder, then the first child whose text starts
// with the prefix. When only the child is missing, null comes back but the device stays selected.
HTREEITEM ObjectBrowser::LocateDeviceChild(int folderType, const std::string& hostName,
                                           const std::string& prefix) {
    HTREEITEM folder = m_deviceTree ? FindTypeFolder(folderType) : nullptr;
    HTREEITEM device = nullptr;
    if (folder)
        for (HTREEITEM item : ChildrenOf(*m_deviceTree, folder))
            if (SameName(TextOf(*m_deviceTree, item), hostName)) {
                device = item;
                break;
            }
    if (!device)
        return nullptr;
    m_deviceTree->SelectAll(FALSE);
    m_deviceTree->SelectItem(device);
    m_deviceTree->EnsureVisible(device);
    // The search below reads the items in the tree control, so the device's children have to be
    // loaded before it runs.
    if (NeedsChildren(device))
        LoadDeviceChildren(device);
    else
        LoadDeviceInterfaces(device);
    for (HTREEITEM child : ChildrenOf(*m_deviceTree, device))
        if (StartsWith(TextOf(*m_deviceTree, child), prefix)) {
            m_deviceTree->SelectAll(FALSE);
            m_deviceTree->SelectItem(child);
            m_deviceTree->EnsureVisible(child);
            return child;
        }
    return nullptr;
}

// Two ids are passed on to the owner window, whose answer is returned. The two endpoint ids store
// the chosen device and return 1; other ids, or a selection without a device, return 0.
LRESULT ObjectBrowser::OnPathEndpointCommand(UINT id) {
    if (id == kCmdForwardA || id == kCmdForwardB)
        return m_owner && ::IsWindow(m_owner->GetSafeHwnd()) ? m_owner->SendMessage(WM_COMMAND, id, 0) : 0;
    if (id != kCmdPathSource && id != kCmdPathDestination)
        return 0;
    // The device of the chosen item (the item itself, or the device above
    // one of its children).
    CTreeCtrl* tree = GetActiveTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    while (item && tree->GetParentItem(item) && !IsSymbolImage(ImageOf(*tree, item)))
        item = tree->GetParentItem(item);
    // An item without a parent is a top-level folder, not a device, so there is no name to take.
    if (!item || !tree->GetParentItem(item))
        return 0;
    const std::string device = TextOf(*tree, item);
    if (id == kCmdPathSource) {
        m_prevPathSource = m_pathSource;
        m_pathSource = device;
    } else {
        m_prevPathDestination = m_pathDestination;
        m_pathDestination = device;
    }
    // The first endpoint chosen is only stored. With "R1" as source and no destination nothing is
    // placed; choosing "R2" as destination then places both.
    if (!m_pathSource.empty() && !m_pathDestination.empty())
        PlacePathEndpoints(m_pathSource, m_pathDestination, id == kCmdPathSource ? 1 : 2);
    return 1;
}

// Does nothing for an empty name or when no design map can be had; otherwise the active design map
// is used, or a new one.
void ObjectBrowser::PlacePathEndpoints(const std::string& source, const std::string& destination, int side) {
    if (source.empty() || destination.empty())
        return;
    CTopologyView* view = DesignMapView();
    if (!view)
        return;
    // Adds what the map lacks with the workspace's links among them, selects
    // both and lays the added ones out, as one undo step.
    view->SelectDevicesByName({source, destination}, false);
}
