// The menu of several selected map objects: what the kinds of the selected
// objects allow together (a path between two devices, a manual link, the
// layout and copy of devices, the format of labels and drawings).
#include "mapcommands/CMapContextMenu.h"

#include "CMapContextMenuTables.h"

#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/MapCmdTarget.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/DeviceType.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"

#include <algorithm>
#include <list>

namespace mapcommands {
namespace {

using Selection = std::list<canvas::CCompBase*>;

// Builds the context menu for several selected map objects by testing which kinds the selection
// holds. BuildMultiSelectionMenu picks the branch: outside a design map a mixed selection gets at
// most a manual link, while design maps and label-only selections go on through the mixed,
// two-device and device-only steps. The helpers read the selection again from the edit control,
// and they pass one popup along, adding to it. A null popup means that no menu fits, so the steps
// after it must accept null. Items that two steps could both add are first looked up by command
// id.
constexpr int kLinkEndBase = 4;
constexpr int kGroupBase = 11;

// Both tests must hold: the base type alone does not prove the class, and Lookup needs the cast to
// CCompDevice to succeed.
bool IsDeviceSymbol(const canvas::CCompBase* c) {
    return c->GetBaseType() == canvas::kBaseDevice && dynamic_cast<const canvas::CCompDevice*>(c);
}

// Without a workspace, or for an object that is no device, the result is a default TopoDevice
// rather than an error, so callers can ask about its type without testing for null.
TopoDevice Lookup(const GlobalDevstock* topo, const canvas::CCompBase* c) {
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(c);
    return topo && device ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
}

// True for an empty selection, as std::all_of is; a caller that needs at least one object has to
// test for that itself, as AddSearchRelevantMaps does.
template <typename Test> bool All(const Selection& selection, Test test) {
    return std::all_of(selection.begin(), selection.end(), test);
}
// False for an empty selection, the opposite of All.
template <typename Test> bool Any(const Selection& selection, Test test) {
    return std::any_of(selection.begin(), selection.end(), test);
}

// A device that forwards by its route table, as the workspace knows it.
bool IsL3Device(const GlobalDevstock* topo, const canvas::CCompBase* c) {
    return IsDeviceSymbol(c) && Lookup(topo, c).isRouter();
}

// The subtype comes from the workspace's record of the device, not from the symbol drawn on the
// map, so a symbol the workspace does not know is judged by the default TopoDevice.
bool IsSegmentDevice(const GlobalDevstock* topo, const canvas::CCompBase* c) {
    if (!IsDeviceSymbol(c))
        return false;
    switch (Lookup(topo, c).getSubType()) {
    case DeviceType::wan_cloud:
    case DeviceType::lan_switch:
    case 1010:
    case 1026:
    case DeviceType::internet_wan:
        return true;
    default:
        return false;
    }
}

// The cast doubles as the type test: an object that is no label gives null and so false. A port
// label is refused even if its value type is below 28.
bool IsFreeLabel(const canvas::CCompBase* c) {
    const auto* label = dynamic_cast<const canvas::CCompLabel*>(c);
    return label && label->GetValueType() != canvas::CCompLabel::kPortLabel && label->GetValueType() < 28;
}

// The range is closed at both ends, so a type numbered between kTypeRichText and 73 counts as a
// filled drawing without being named here.
bool IsFilledDrawing(const canvas::CCompBase* c) {
    return c->GetType() >= canvas::kTypeRichText && c->GetType() <= 73;
}

// Link objects share their base type with groups, so they are taken out by their own type;
// otherwise a link object would count as a device in the mixed menu.
bool IsDeviceLike(const canvas::CCompBase* c) {
    return c->GetBaseType() == canvas::kBaseDevice ||
           (c->GetBaseType() == kGroupBase && c->GetType() != canvas::kTypeLinkObject);
}

} // namespace

CMenu* CMapContextMenu::BuildMultiSelectionMenu(CMenu& top, int count) {
    canvas::CMapEditCtrl* edit = m_pView->GetMapEditCtrl();
    CMenu* popup = top.GetSubMenu(0);
    if (!edit || !popup || !m_pView->GetCurrentGlobalDevstock())
        return nullptr;
    const Selection& selection = edit->GetSelectObjectList();
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    // Labels are the one kind treated alike on every map: a selection of labels skips the block
    // for other maps and reaches the font and background items.
    const bool labelsOnly = All(selection, [](const auto* c) { return c->GetType() == canvas::kTypeLabel; });
    if (!IsDesignMap() && !labelsOnly) {
        // Other maps: devices and at most the ends of one manual link.
        const int linkEnds =
            static_cast<int>(std::count_if(selection.begin(), selection.end(),
                                           [](const auto* c) { return c->GetBaseType() == kLinkEndBase; }));
        const bool devices = Any(selection, [](const auto* c) { return IsDeviceSymbol(c); });
        const bool others = Any(selection, [](const auto* c) { return !IsDeviceSymbol(c); });
        // A selection of devices alone, or one without a device, leaves with the popup unchanged.
        // With both, two devices and one link end give "Manual Link", two devices and two link
        // ends add nothing, and two devices and a drawing give no menu.
        if (devices && others) {
            if (Any(selection,
                    [](const auto* c) { return !IsDeviceSymbol(c) && c->GetBaseType() != kLinkEndBase; }))
                return nullptr;
            if (linkEnds == 1)
                popup->AppendMenu(MF_STRING, ID_MANUAL_LINK, "Manual Link");
        }
        return popup;
    }
    const bool allL3 = All(selection, [topo](const auto* c) { return IsL3Device(topo, c); });
    // Selections made up of routers skip the choice by kind and go straight to the device items
    // below.
    if (!allL3) {
        if (All(selection, [topo](const auto* c) { return IsSegmentDevice(topo, c); })) {
            if (HasNetworkDocument()) {
                // The loaded resource replaces the popup taken from top, so the later steps add
                // their items to this menu. Without a network document the first popup stays in
                // use.
                popup = LoadMenuResource(top, IDR_MENU_SEGMENTS);
                if (!popup)
                    return nullptr;
                popup->DeleteMenu(ID_SEGMENTS_EXTRA, MF_BYCOMMAND);
            }
        } else if (count == 2 &&
                   All(selection, [](const auto* c) { return c->GetType() == canvas::kTypePathLink; })) {
            // Merging takes exactly two path branches; three selected branches fall to the mixed
            // menu instead.
            popup->AppendMenu(MF_STRING, ID_MERGE_PATH, "Merge Path");
        } else if (!All(selection, [](const auto* c) { return c->GetType() == canvas::kTypeLink; }) &&
                   !Any(selection, [](const auto* c) { return c->GetType() == canvas::kTypeSite; })) {
            bool complete = false;
            // The flag tells two results apart: complete means the popup is final and is returned
            // as it stands, while false lets the device steps below add to it. A null popup ends
            // the menu whatever the flag says.
            popup = BuildMixedSelectionMenu(popup, count, complete);
            if (!popup || complete)
                return popup;
        }
    }
    // Several links between devices: the site they border may be split
    // along them.
    if (popup && All(selection, [](const auto* c) {
            // One named end is enough, so a link with a device at one end and nothing at the other
            // still counts; a single link without a device name withholds the item.
            const auto* link = dynamic_cast<const canvas::CCompLink*>(c);
            return link && (!link->GetDevName(0).empty() || !link->GetDevName(1).empty());
        })) {
        AppendSeparator(popup);
        popup->AppendMenu(MF_STRING, ID_SITE_SPLIT, "Split Site");
        return popup;
    }
    // The two-device items come first because AddDeviceSelectionItems inserts at the top by
    // position and appends at the end, which leaves them in between.
    popup = BuildTwoDeviceItems(popup, count);
    return AddDeviceSelectionItems(popup, count);
}

// Device-like objects, link ends and drawings selected together.
CMenu* CMapContextMenu::BuildMixedSelectionMenu(CMenu* popup, int count, bool& complete) {
    // Sorts the selection by counts. The counts overlap on purpose: whatever is not device-like is
    // an other, link ends included.
    const Selection& selection = m_pView->GetMapEditCtrl()->GetSelectObjectList();
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    const auto deviceLike = std::count_if(selection.begin(), selection.end(), IsDeviceLike);
    const auto linkEnds = std::count_if(selection.begin(), selection.end(),
                                        [](const auto* c) { return c->GetBaseType() == kLinkEndBase; });
    const auto others = static_cast<long>(selection.size()) - deviceLike;
    // Set before the early returns, so that each of them hands back a finished menu; it is cleared
    // once the selection proves to be of one sort.
    complete = true;
    // This test has to come before the one for mixed kinds. One link end with two devices gives
    // linkEnds 1, deviceLike 2 and others 1, which the next test would answer with no menu at all.
    if ((linkEnds == 1 && deviceLike >= 1) || (linkEnds == 2 && deviceLike == 0)) {
        popup->AppendMenu(MF_STRING, ID_MANUAL_LINK, "Manual Link");
        return popup;
    }
    if (deviceLike > 0 && others > 0)
        return nullptr;
    if (deviceLike > 0) {
        const auto found = std::count_if(selection.begin(), selection.end(), [topo](const auto* c) {
            return IsDeviceSymbol(c) && Lookup(topo, c).isValid();
        });
        const auto symbols = std::count_if(selection.begin(), selection.end(), IsDeviceSymbol);
        // Holds when the workspace knows some of the symbols but not all: with three symbols and
        // two found the menu ends here. If all or none are found, the later steps decide.
        if (found > 0 && found < symbols) {
            if (count == 2 && !MenuContainsCommand(popup, ID_MANUAL_LINK_DEVICES))
                popup->AppendMenu(MF_STRING, ID_MANUAL_LINK_DEVICES, "Manual Link");
            return popup;
        }
    }
    complete = false;
    if (Any(selection, [](const auto* c) { return IsFreeLabel(c) || IsFilledDrawing(c); }))
        menutables::Append(popup, menutables::kFont);
    if (Any(selection, [](const auto* c) { return IsFreeLabel(c) || IsFilledDrawing(c); }))
        menutables::Append(popup, menutables::kBackground);
    return popup;
}

// Two devices of the workspace: the path between them and a traceroute from
// the first, when the first can start one.
CMenu* CMapContextMenu::BuildTwoDeviceItems(CMenu* popup, int count) {
    // The order of the selection matters: the front device is the start of the traceroute, so
    // swapping the two can add or remove that item.
    const Selection& selection = m_pView->GetMapEditCtrl()->GetSelectObjectList();
    if (!popup || !HasNetworkDocument() || count != 2 || !IsDeviceSymbol(selection.front()) ||
        !IsDeviceSymbol(selection.back()))
        return popup;
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    const TopoDevice a = Lookup(topo, selection.front());
    const TopoDevice b = Lookup(topo, selection.back());
    const bool both = a.isValid() && b.isValid();
    GuiCenter* centre = GuiCenter::Instance();
    // The run model must allow path calculation as well. "Auto Link" is taken out only when the
    // path item goes in, so a popup that already has the path item keeps it.
    if (both && centre && centre->CheckRunModel() && !MenuContainsCommand(popup, ID_PATH_BETWEEN_SELECTED)) {
        popup->AppendMenu(MF_STRING, ID_PATH_BETWEEN_SELECTED, "Calculate Shortest Path");
        popup->DeleteMenu(ID_AUTO_LINK, MF_BYCOMMAND);
    }
    // The far end may be a router or a WAN or LAN segment, but the near end has to be a router and
    // no MPLS cloud.
    const bool routed = both && a.isRouter() && a.getMainType() != DeviceType::mpls_cloud &&
                        (b.isRouter() || DeviceType::IsWanOrLan(b.getSubType()));
    const bool lanSwitch =
        a.getMainType() == DeviceType::lan_switch || b.getMainType() == DeviceType::lan_switch;
    const bool starts = a.getSubType() == DeviceType::ios_l3_switch || a.getSubType() == 2;
    // A LAN switch at either end stands in for the routed condition, but the first device must
    // still have one of the two starting subtypes.
    if ((routed || lanSwitch) && starts && !MenuContainsCommand(popup, ID_TRACEROUTE_BETWEEN))
        popup->AppendMenu(MF_STRING, ID_TRACEROUTE_BETWEEN, "Traceroute");
    return popup;
}

// Devices only: a manual link between two, the layout of more, their copy,
// and their links to catalogs and documents.
CMenu* CMapContextMenu::AddDeviceSelectionItems(CMenu* popup, int count) {
    // A single object of another kind, or one symbol of unknown type, returns the popup unchanged.
    const Selection& selection = m_pView->GetMapEditCtrl()->GetSelectObjectList();
    if (!popup || !All(selection, [](const auto* c) {
            return IsDeviceSymbol(c) && c->GetType() != canvas::kTypeUnknownDevice;
        }))
        return popup;
    if (count == 2 && !MenuContainsCommand(popup, ID_MANUAL_LINK_DEVICES)) {
        AppendSeparator(popup);
        popup->AppendMenu(MF_STRING, ID_MANUAL_LINK_DEVICES, "Manual Link");
    }
    if (count > 2) {
        // Removing the item first keeps "Auto Layout" from appearing twice when the menu already
        // had it further down.
        popup->DeleteMenu(ID_AUTO_LAYOUT, MF_BYCOMMAND);
        popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_AUTO_LAYOUT, "Auto Layout");
        popup->InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR, 0, "Separator");
    }
    // Inserted last at position 0, it pushes the earlier items down: with three devices the menu
    // starts with Copy, Auto Layout and the separator, with two it starts with Copy.
    popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_DEVICE_COPY, "Copy Device(s)");
    if (HasNetworkDocument()) {
        // The selection's device groups and its place in the workspace.
        CMenu* add = CMenu::NewPopupMenu();
        add->AppendMenu(MF_STRING, ID_ADD_TO_DEVICE_GROUP, "Device Group...");
        AppendPopup(popup, add, "Add to");
        CMenu* remove = CMenu::NewPopupMenu();
        remove->AppendMenu(MF_STRING, ID_REMOVE_FROM_DEVICE_GROUP, "Device Group...");
        remove->AppendMenu(MF_STRING, ID_REMOVE_FROM_WORKSPACE, "Workspace");
        AppendPopup(popup, remove, "Remove from");
        if (!MenuContainsCommand(popup, ID_LINK_TO_CATALOGS))
            popup->AppendMenu(MF_STRING, ID_LINK_TO_CATALOGS, "Link to Catalogs...");
        if (!MenuContainsCommand(popup, ID_LINK_TO_DOCUMENTS))
            popup->AppendMenu(MF_STRING, ID_LINK_TO_DOCUMENTS, "Link to External Documents...");
    }
    return popup;
}

// May be called again on the same popup, since an existing search item ends it early. The test for
// an empty selection is needed because All would accept one.
void CMapContextMenu::AddSearchRelevantMaps(CMenu* popup) {
    const Selection& selection = m_pView->GetMapEditCtrl()->GetSelectObjectList();
    if (!popup || selection.empty() || !All(selection, IsDeviceSymbol) ||
        MenuContainsCommand(popup, CMapCmdTarget::ID_SEARCH_MAPS))
        return;
    // An empty popup gets no separator, so the search item does not start below a stray line.
    if (popup->GetMenuItemCount() > 0)
        AppendSeparator(popup);
    popup->AppendMenu(MF_STRING, CMapCmdTarget::ID_SEARCH_MAPS, "Search Relevant Maps");
}

} // namespace mapcommands
