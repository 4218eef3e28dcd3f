// The map's right-click menu: which builder answers the selection, the
// blank maps' menus, the device symbols' outer layer, and tracking the pop-up
// at the click and carrying out what was chosen.
#include "mapcommands/CMapContextMenu.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "mapcommands/DeviceOperations.h"

#include "CMapContextMenuTables.h"
#include "mapcommands/PathCommands.h"
#include "mapcommands/PathObjects.h"
#include "mapcommands/SiteBorderDevices.h"

#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MonitorCmdTarget.h"

#include "benchbase/PathletManager.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "canvas/CompMonitor.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"
#include "outside/NotAvailable.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <string>

namespace mapcommands {
namespace {

// The Extend Neighbors sub-items kept only for types that allow their action.
constexpr int kActionL2Neighbours = 4;
constexpr int kActionIpNeighbours = 5;
constexpr int kActionSwitchNeighbours = 6;
// Decides whether a device the workspace does not know is offered the import of a configuration
// file.
constexpr int kActionConfiguration = 18;
// Decides whether an MPLS cloud gets its "Device Data" pop-up.
constexpr int kActionFixupRouteTable = 25;
// Removed by command ID in several branches, after the device commands have been added.
constexpr unsigned kUnusedDeviceItem = 33655;
// The type under which Show asks the view for its path command target.
constexpr int kPathTargetType = 4;

// Looks at the top level only and compares the caption exactly; the first match wins and null
// means there is none.
CMenu* FindPopupByCaption(CMenu* menu, const char* caption) {
    for (const CMenu::Item& item : menu->Items())
        if ((item.flags & MF_POPUP) && item.text == caption)
            return item.popup;
    return nullptr;
}

void RemovePopupsByCaption(CMenu* menu, const char* caption) {
    // Runs backwards, because a deletion shifts the items behind it; with three items the
    // positions visited are 2, 1, 0. An empty menu skips the loop.
    for (UINT i = menu->GetMenuItemCount(); i-- > 0;) {
        const CMenu::Item& item = menu->Items()[i];
        if ((item.flags & MF_POPUP) && item.text == caption)
            menu->DeleteMenu(i, MF_BYPOSITION);
    }
}

// Searches depth first, entering pop-ups instead of matching them and passing over separators. The
// pointer refers to an item inside the menu, so it holds only until the menu changes.
const CMenu::Item* FindCommandItem(const CMenu& menu, UINT id) {
    for (const CMenu::Item& item : menu.Items()) {
        if ((item.flags & MF_POPUP) && item.popup) {
            if (const CMenu::Item* inner = FindCommandItem(*item.popup, id))
                return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// The caption as a feature name: without its shortcut and its dots.
std::string FeatureOfCaption(std::string caption) {
    // The shortcut goes first, because the dots stand before it: "Ping to...\tCtrl+G" becomes
    // "Ping to..." and then "Ping to". A caption without a tab is kept whole.
    caption = caption.substr(0, caption.find('\t'));
    while (!caption.empty() && caption.back() == '.')
        caption.pop_back();
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    return "\"" + caption + "\"";
}

// Asks the view's routing whether a command item can run now; only an
// answer of the routing greys it, so items nobody updates stay live.
class MenuItemState : public CCmdUI {
public:
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        enabled = on != FALSE;
    }
    bool enabled = true;
};

// Walks the menu and its pop-ups and greys what the view's handlers disable. It does not turn an
// item on that was grey before.
void UpdateItems(CMenu& menu, CCmdTarget& view) {
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenu::Item& item = menu.Items()[i];
        if (item.flags & MF_SEPARATOR)
            continue;
        if ((item.flags & MF_POPUP) && item.popup) {
            UpdateItems(*item.popup, view);
            continue;
        }
        MenuItemState state;
        state.m_nID = static_cast<UINT>(item.id);
        // FALSE asks that an item without a handler not be disabled; RunCommand still has other
        // ways to answer it.
        state.DoUpdate(&view, FALSE);
        if (!state.enabled)
            menu.EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
    }
}

} // namespace

// A null menu and ID 0 give false; 0 is the ID the separators are inserted with here.
bool MenuContainsCommand(const CMenu* menu, unsigned id) {
    return menu && id != 0 && FindCommandItem(*menu, id) != nullptr;
}

// True once the view can supply an operation context that holds a document; most of the workspace
// commands below depend on it.
bool CMapContextMenu::HasNetworkDocument() const {
    MapOpContext context{};
    return m_pView && m_pView->GetMapOpContext(&context) && context.pDocument != nullptr;
}

bool CMapContextMenu::IsDesignMap() const {
    return m_pView && m_pView->GetNetMap() && m_pView->GetNetMap()->GetNetMapType() == canvas::kMapL3;
}

bool CMapContextMenu::IsL2Map() const {
    return m_pView && m_pView->GetNetMap() && m_pView->GetNetMap()->GetNetMapType() == canvas::kMapL2;
}

// A click on an object that is already selected keeps the whole selection, so a menu for several
// objects can be opened from one of them. Any other object becomes the sole selection, and a click
// on blank map clears it. Build picks the menu from this selection, so it must be settled before
// Show.
void CMapContextMenu::SelectAt(CTopologyBaseView& view, CPoint client) {
    canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    canvas::CCompBase* hit = view.HitTest(client);
    if (hit && edit->IsSelected(hit))
        return;
    edit->SelectClear();
    if (hit)
        edit->SetObjectSelect(hit, true);
    view.Invalidate(FALSE);
}

// Returns the first pop-up of the loaded menu, or null if loading fails. The pop-up belongs to
// top, so the caller has to keep top alive while using it.
CMenu* CMapContextMenu::LoadMenuResource(CMenu& top, unsigned id) {
    if (!LoadMapMenu(top, id))
        return nullptr;
    return top.GetSubMenu(0);
}

// Takes client coordinates and turns them into two others: screen coordinates for the pop-up and
// map coordinates for the commands. Nothing opens if Build gives no menu or an empty one.
void CMapContextMenu::Show(int x, int y) {
    if (!m_pView || !m_pView->GetMapEditCtrl())
        return;
    CMenu top;
    CMenu* popup = Build(top);
    if (!popup || popup->GetMenuItemCount() == 0)
        return;
    CPoint screen(x, y);
    m_pView->ClientToScreen(&screen);
    const CPoint at = m_pView->ClientToMap(CPoint(x, y));
    if (auto* paths = dynamic_cast<CPathCmdTarget*>(m_pView->GetCmdByType(kPathTargetType)))
        paths->SetMenuPoint(QPoint(at.x, at.y));
    // A paste goes where the menu was opened; any other way it goes aside.
    auto* objects = dynamic_cast<CMapCmdTarget*>(m_pView->GetCmdByType(kCmdMap));
    if (objects)
        objects->SetMenuPoint(QPoint(at.x, at.y));
    // Greying comes last before tracking, when the menu has all its items.
    UpdateItems(*popup, *m_pView);
    const UINT chosen = static_cast<UINT>(
        popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, m_pView));
    if (chosen != 0) {
        // The caption is looked up while the menu still exists; RunCommand needs it to name a
        // command that nothing carries out.
        const CMenu::Item* item = FindCommandItem(*popup, chosen);
        RunCommand(chosen, item ? item->text.GetString() : "");
    }
    // Cleared even if nothing was chosen, so a later paste from elsewhere does not land at this
    // old click.
    if (objects)
        objects->SetMenuPoint(std::nullopt);
}

// Offers the command to the view, then to the main window, and otherwise tells the user that it is
// not there.
void CMapContextMenu::RunCommand(UINT id, const char* caption) {
    if (!m_pView)
        return;
    const WPARAM command = MAKEWPARAM(static_cast<WORD>(id), 0);
    AFX_CMDHANDLERINFO claimed{};
    // Given a handler record, OnCmdMsg only reports who would handle the command and does not run
    // it. The message sent afterwards does the work.
    if (m_pView->OnCmdMsg(id, CN_COMMAND, nullptr, &claimed) && claimed.pTarget) {
        m_pView->SendMessage(WM_COMMAND, command, 0);
        return;
    }
    // Commands of the whole program (printing, the panes) are the main
    // window's, as they are when the ribbon sends them.
    const menutables::UnclaimedCommand* known = menutables::FindUnclaimedCommand(id);
    CWnd* main = AfxGetMainWnd();
    AFX_CMDHANDLERINFO framed{};
    // If the table marks the ID as used by the frame itself, the main window is not asked, since
    // it would claim the command for something else.
    if (main && !(known && known->frameUsesId) && main->OnCmdMsg(id, CN_COMMAND, nullptr, &framed) &&
        framed.pTarget) {
        main->SendMessage(WM_COMMAND, command, 0);
        return;
    }
    // Nothing carries the command out: the engineer is told why, never
    // left with a menu item that does nothing.
    const std::string feature = known ? known->feature : FeatureOfCaption(caption ? caption : "");
    if (known && known->outside)
        outside::TellNotAvailable(feature);
    else
        outside::TellNotYet(feature);
}

// Chooses the builder by the number of selected objects: one, several, or none for the blank map.
// The blank map needs a document and a map, and the layer-2 test comes before the one for the
// overview site map. Returns a pop-up inside top, or null for no menu.
CMenu* CMapContextMenu::Build(CMenu& top) {
    canvas::CMapEditCtrl* edit = m_pView ? m_pView->GetMapEditCtrl() : nullptr;
    if (!edit)
        return nullptr;
    top.CreateMenu();
    // An empty pop-up is put at position 0 of top first. Builders that load no resource fetch it
    // with GetSubMenu(0) and fill it.
    CMenu* popup = CMenu::NewPopupMenu();
    AppendPopup(&top, popup, "D-Graph");
    const int count = edit->GetSelectCount();
    CMenu* built = nullptr;
    if (count == 1)
        built = BuildSingleSelectionMenu(top);
    else if (count >= 2)
        built = BuildMultiSelectionMenu(top, count);
    else if (!HasNetworkDocument() || !m_pView->GetNetMap())
        return nullptr;
    else if (IsL2Map())
        built = BuildL2BlankMapMenu(top);
    else if (m_pView->IsOverviewSiteMap())
        built = BuildOverviewSiteMapMenu(top);
    else
        built = BuildBlankMapMenu(top);
    if (built)
        AddCreateDeviceNote(built);
    if (count >= 2)
        AddSearchRelevantMaps(built);
    return built;
}

// An object qualifies if it is a device both by class and by base type and the workspace finds it
// under its name.
bool CMapContextMenu::IsDMemoOwner(const canvas::CCompBase& object) const {
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(&object);
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    return device && object.GetBaseType() == canvas::kBaseDevice && topo &&
           topo->FindDevice(device->GetDevNmgrID()).isValid();
}

// Adds the note command if every selected object is a device of the workspace and the menu does
// not have it yet. The test for an empty selection is needed because all_of is true for an empty
// range.
void CMapContextMenu::AddCreateDeviceNote(CMenu* popup) {
    const auto& selection = m_pView->GetMapEditCtrl()->GetSelectObjectList();
    if (selection.empty() || MenuContainsCommand(popup, ID_CREATE_DEVICE_NOTE) ||
        !std::all_of(selection.begin(), selection.end(),
                     [this](const canvas::CCompBase* c) { return IsDMemoOwner(*c); }))
        return;
    const UINT n = popup->GetMenuItemCount();
    if (n == 0) {
        AppendSeparator(popup);
        popup->AppendMenu(MF_STRING, ID_CREATE_DEVICE_NOTE, "Create Device Note");
        return;
    }
    // Goes in front of the last item, with a separator between them. With 5 items the note takes
    // position 4, the last item moves to 5, and the separator at 5 pushes it to 6.
    popup->InsertMenu(n - 1, MF_BYPOSITION | MF_STRING, ID_CREATE_DEVICE_NOTE, "Create Device Note");
    popup->InsertMenu(n, MF_BYPOSITION | MF_SEPARATOR, 0, "Separator");
}

// 0 means that no border item is offered; for other values, 2 gives the hide text and the rest the
// show text.
int CMapContextMenu::GetShowSiteBorderMenuType() const {
    const canvas::CNetMap* map = m_pView->GetNetMap();
    return map ? SiteBorderDevices::MenuType(*map) : 0;
}

// The run model that copies devices between maps has no map, monitoring or
// workspace commands on the blank map.
void CMapContextMenu::ApplyRunModelFilter(CMenu* popup, bool layer2) const {
    if (!popup || QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() != kRunModelCopyDevices)
        return;
    const menutables::RunModelFilter& filter =
        layer2 ? menutables::kL2BlankMapFilter : menutables::kBlankMapFilter;
    // Backwards, so a deletion does not make the loop skip an item. Captions must match exactly,
    // shortcut and all.
    for (UINT i = popup->GetMenuItemCount(); i-- > 0;) {
        const CString& caption = popup->Items()[i].text;
        if (std::any_of(filter.captions.begin(), filter.captions.end(),
                        [&caption](const char* c) { return caption == c; }))
            popup->DeleteMenu(i, MF_BYPOSITION);
    }
    for (unsigned id : filter.ids)
        while (popup->DeleteMenu(id, MF_BYCOMMAND)) {
        }
}

// Loads the blank map's menu, filters it, and then adds the border and paste items. Later
// positions depend on that order.
CMenu* CMapContextMenu::BuildBlankMapMenu(CMenu& top) {
    CMenu* popup = LoadMenuResource(top, IDR_MENU_BLANK_MAP);
    ApplyRunModelFilter(popup, false);
    const int border = GetShowSiteBorderMenuType();
    // Counted after the filter, since the filter may have removed items. A failed load counts as 0
    // and skips the insertions.
    const UINT n = popup ? popup->GetMenuItemCount() : 0;
    // Separator, item, separator, just before the three items that end the
    // menu.
    if (border != 0 && n > 3) {
        // With 10 items the new ones take positions 7, 8 and 9, and the last three move to 10 to
        // 12. The test for more than 3 also keeps the unsigned subtraction from wrapping.
        popup->InsertMenu(n - 3, MF_BYPOSITION | MF_SEPARATOR, 0, "Separator");
        popup->InsertMenu(n - 2, MF_BYPOSITION | MF_STRING, ID_BORDER_DEVICES,
                          border == 2 ? SiteBorderDevices::kHideText : SiteBorderDevices::kShowText);
        popup->InsertMenu(n - 1, MF_BYPOSITION | MF_SEPARATOR, 0, "Separator");
    }
    // Devices copied on another map can be pasted here.
    if (popup && devicedata::DeviceConfigClipboard::Instance().CanPaste(m_pView)) {
        // Inserted at the top after the border items, because it shifts all positions by two and n
        // would no longer fit.
        popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_DEVICE_PASTE, kPasteDevicesText);
        popup->InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR, 0, "Separator");
    }
    return popup;
}

// Gets neither the border item nor the paste item; a failed load passes through as null.
CMenu* CMapContextMenu::BuildL2BlankMapMenu(CMenu& top) {
    CMenu* popup = LoadMenuResource(top, IDR_MENU_L2_BLANK_MAP);
    ApplyRunModelFilter(popup, true);
    return popup;
}

// Fills the empty pop-up made by Build from a table, without a menu resource or the run model
// filter.
CMenu* CMapContextMenu::BuildOverviewSiteMapMenu(CMenu& top) {
    CMenu* popup = top.GetSubMenu(0);
    if (popup)
        menutables::Append(popup, menutables::kOverviewSiteMap);
    return popup;
}

// Tests the selected object from the most particular kind to the most general: a saved path,
// another path, a workspace monitor, a device, any other object. Paths and monitors return their
// own menu at once, while devices and other objects share the clean-up at the end.
CMenu* CMapContextMenu::BuildSingleSelectionMenu(CMenu& top) {
    canvas::CMapEditCtrl* edit = m_pView->GetMapEditCtrl();
    CMenu* popup = top.GetSubMenu(0);
    canvas::CCompBase* current = edit->GetCurrentSelect();
    if (!current)
        return popup;
    // Reset for each menu, because a helper sets it when its own menu should keep the locate
    // command.
    m_keepLocate = false;
    // A saved path's object whose path the workspace no longer has is
    // offered as a plain drawing.
    if (const auto* path = dynamic_cast<const canvas::CCompPathlet*>(current);
        path && path->GetObjectGuid() != 0 && FindPathletEntity(m_pView, QVGuid2(path->GetObjectGuid())))
        return BuildSavedPathMenu(top);
    if (current->GetBaseType() == canvas::kBasePath)
        return BuildPathMenu(top);
    // A monitor component of a workspace monitor: the monitor's commands;
    // restarting and deleting need the workspace's network.
    if (const auto* probe = dynamic_cast<const canvas::CCompProbe*>(current);
        probe && static_cast<std::int64_t>(probe->GetObjectGuid()) > 0) {
        // Reached if the GUID is above 0 when read as a signed number, so 0 and values with the
        // top bit set fall through to the general object menu.
        CMenu* monitor = LoadMenuResource(top, IDR_MENU_MONITOR);
        if (monitor && !HasNetworkDocument())
            for (unsigned id : {unsigned(ID_MONITOR_RESTART_SELECTED), unsigned(ID_MONITOR_DELETE_SELECTED)})
                monitor->DeleteMenu(id, MF_BYCOMMAND);
        return monitor;
    }
    // Helpers clear this if the common "Properties..." item should not be added.
    bool properties = true;
    if (auto* device = dynamic_cast<canvas::CCompDevice*>(current);
        device && current->GetBaseType() == canvas::kBaseDevice) {
        GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
        const bool hasDocument = HasNetworkDocument();
        // Without a topology this is an invalid device, so the object is handled as unknown to the
        // workspace.
        const TopoDevice known = topo ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
        if (known.isValid())
            BuildKnownDeviceMenu(top, popup, *device, topo, properties, hasDocument);
        else
            BuildUnknownDeviceMenu(top, popup, *device, topo, properties, hasDocument);
    } else {
        BuildObjectMenu(top, popup, *current, properties);
    }
    // The helpers receive the pointer by reference and may leave it null after a failed load.
    if (!popup)
        return nullptr;
    if (properties) {
        // Removed and appended again, so the item occurs at the very end, whether or not the
        // loaded menu had it.
        popup->DeleteMenu(ID_DEVICE_PROPERTIES, MF_BYCOMMAND);
        popup->AppendMenu(MF_STRING, ID_DEVICE_PROPERTIES, "Properties...");
    }
    if (IsL2Map())
        popup->DeleteMenu(ID_AUTO_LINK, MF_BYCOMMAND);
    for (unsigned id : {34448u, 34764u})
        popup->DeleteMenu(id, MF_BYCOMMAND);
    // Deleted unless a helper asked to keep it; the menus for end systems and MPLS clouds do.
    if (!m_keepLocate)
        popup->DeleteMenu(ID_LOCATE_IN_WORKSPACE, MF_BYCOMMAND);
    return popup;
}

// Picks the menu from the device's main type m and sub type s, and each matching branch returns.
// The order counts: LAN switches are taken out before the wider test for network devices. popup
// still points to Build's empty pop-up until a branch replaces it. The caller has found the device
// in topo, so topo is not null here.
void CMapContextMenu::BuildKnownDeviceMenu(CMenu& top, CMenu*& popup, canvas::CCompDevice& device,
                                           GlobalDevstock* topo, bool& properties, bool hasDocument) {
    const TopoDevice known = topo->FindDevice(device.GetDevNmgrID());
    const int m = known.getMainType();
    const int s = known.getSubType();
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    // Swaps in a menu resource. The result may be null, so each use is followed by a test.
    auto replace = [&](unsigned id) { popup = LoadMenuResource(top, id); };
    // Appends the commands for a device type and then the layer-2 compare items; it does nothing
    // without a pop-up.
    auto deviceMenu = [&](int type) {
        if (!popup)
            return;
        BuildDeviceContextMenu(popup, type, m_pView, false, device.GetDevNmgrID().c_str());
        AddLayer2CompareItems(popup);
    };

    if (m == DeviceType::lan_switch) {
        // Without a document the pop-up is left without device commands.
        if (!hasDocument)
            return;
        replace(IDR_MENU_SWITCH);
        if (!popup)
            return;
        if (IsDesignMap()) {
            // Item 1 of the resource is replaced in place by a plain command, so the items around
            // it keep their order.
            popup->DeleteMenu(1, MF_BYPOSITION);
            popup->InsertMenu(1, MF_BYPOSITION | MF_STRING, ID_EXTEND_NEIGHBORS, "Extend Neighbors");
            // On the design map the sub type selects the device commands, while the other branch
            // uses the main type.
            deviceMenu(s);
            popup->DeleteMenu(kUnusedDeviceItem, MF_BYCOMMAND);
            popup->DeleteMenu(ID_EXTEND_MPLS_NEIGHBORS, MF_BYCOMMAND);
            AppendSeparator(popup);
        } else {
            // On a layer-2 map the switch's ports come with the layer-2 map
            // commands; the device commands follow its main type.
            popup->DeleteMenu(ID_EXTEND_MPLS_NEIGHBORS, MF_BYCOMMAND);
            AppendSeparator(popup);
            const int mainType = topo->GetDeviceMainType(device.GetDevNmgrID());
            if (mainType > 0)
                deviceMenu(mainType);
        }
        return;
    }
    // A device of unknown main type shares the menu of the network devices, even if its sub type
    // is not one of theirs.
    if (DeviceType::IsNetworkDevice(s) || m == DeviceType::unknown_device) {
        // Lightweight access points do not get the common "Properties..." item when a document is
        // present.
        if (DeviceType::IsLWAP(s) && s > 0 && hasDocument)
            properties = false;
        if (m == DeviceType::l3_switch && IsL2Map()) {
            // A switch on a layer-2 map: its layer-2 neighbours, no IP
            // neighbour pop-up.
            if (hasDocument) {
                replace(IDR_MENU_SWITCH);
                if (!popup)
                    return;
                // By caption, since a pop-up has no command ID to delete it by.
                RemovePopupsByCaption(popup, "Extend Neighbors");
                AppendSeparator(popup);
                const int mainType = topo->GetDeviceMainType(device.GetDevNmgrID());
                if (mainType > 0)
                    deviceMenu(mainType);
            }
            return;
        }
        if (hasDocument) {
            replace(IDR_MENU_NETWORK_DEVICE);
            if (!popup)
                return;
            if (IsL2Map()) {
                popup->DeleteMenu(ID_EXTEND_NEIGHBORS, MF_BYCOMMAND);
                // Position 2 is counted in the menu as the line above leaves it, so the two
                // deletions must keep their order.
                popup->DeleteMenu(2, MF_BYPOSITION);
            } else if (CMenu* extend = FindPopupByCaption(popup, "Extend Neighbors")) {
                // Each entry stays if the sub type allows its action: a type that allows 4 and 5
                // but not 6 loses just the switch neighbours.
                if (!factory->IsValidAction(s, kActionL2Neighbours))
                    extend->DeleteMenu(ID_EXTEND_L2_NEIGHBORS, MF_BYCOMMAND);
                if (!factory->IsValidAction(s, kActionIpNeighbours))
                    extend->DeleteMenu(ID_EXTEND_IP_NEIGHBORS, MF_BYCOMMAND);
                if (!factory->IsValidAction(s, kActionSwitchNeighbours))
                    extend->DeleteMenu(ID_EXTEND_SWITCH_NEIGHBORS, MF_BYCOMMAND);
                extend->DeleteMenu(ID_EXTEND_MPLS_NEIGHBORS, MF_BYCOMMAND);
            }
            // Added before the device commands, so the path items stand between those of the
            // resource and those of the type.
            AddPathEndpointItems(popup);
        }
        // A sub type of 0 or below selects no device commands, so the menu ends with the items
        // above.
        if (s > 0 && hasDocument) {
            deviceMenu(s);
            popup->DeleteMenu(kUnusedDeviceItem, MF_BYCOMMAND);
        }
        return;
    }
    if (DeviceType::IsMPLSCloud(s)) {
        // An MPLS cloud gets no "Properties..." item, and on a layer-2 map none of its other
        // commands either.
        properties = false;
        if (!IsL2Map())
            BuildMplsCloudMenu(popup, s);
        return;
    }
    if (DeviceType::IsEndSystemDevice(s)) {
        popup->DeleteMenu(ID_AUTO_LINK, MF_BYCOMMAND);
        if (s > 0 && hasDocument) {
            properties = false;
            // No resource is loaded here; the commands go into the pop-up made by Build, and the
            // leading items are put in front afterwards.
            deviceMenu(s);
            // Its neighbours and its place in the workspace come first.
            CMenu head;
            head.CreatePopupMenu();
            // A scratch menu filled from the table for the map's layer, just to copy its items
            // from.
            menutables::Append(&head, IsL2Map() ? menutables::kEndSystemTopL2 : menutables::kEndSystemTop);
            for (UINT i = 0; i < head.GetMenuItemCount(); ++i) {
                const CMenu::Item& item = head.Items()[i];
                // Item i goes to position i, which keeps the order: A and B in front of X and Y
                // give A X Y and then A B X Y.
                popup->InsertMenu(i, MF_BYPOSITION | item.flags, item.id, item.text.GetString());
            }
            // Without this the common clean-up would delete the locate command that belongs to the
            // leading items.
            m_keepLocate = true;
            AppendSeparator(popup);
        }
        return;
    }
    if (DeviceType::IsWanOrLan(s)) {
        if (hasDocument) {
            replace(IDR_MENU_SEGMENT);
            if (!popup)
                return;
            // Position 7 refers to the resource as loaded, so this comes before the other
            // deletions.
            popup->DeleteMenu(7, MF_BYPOSITION);
            popup->DeleteMenu(ID_EXTEND_MPLS_NEIGHBORS, MF_BYCOMMAND);
            if (IsL2Map() && device.GetType() == canvas::kTypeEndSystem) {
                // Item 1 gives way to a single layer-2 command at the same position, for a segment
                // drawn as an end system.
                popup->DeleteMenu(1, MF_BYPOSITION);
                popup->InsertMenu(1, MF_BYPOSITION | MF_STRING, ID_EXTEND_L2_NEIGHBORS_TOP,
                                  "Extend L2 Neighbors");
            }
            popup->DeleteMenu(ID_SEGMENTS_EXTRA, MF_BYCOMMAND);
            // LAN segments lose the locate command and get commands for the hosts on them instead.
            if (m == DeviceType::lan_segment) {
                popup->DeleteMenu(ID_LOCATE_IN_WORKSPACE, MF_BYCOMMAND);
                popup->AppendMenu(MF_STRING, ID_ADD_HOST, "Add Host");
                AppendSeparator(popup);
                AddUnknownOnLanItem(popup);
            }
            AddPathEndpointItems(popup);
        }
        popup->DeleteMenu(ID_SEGMENTS_EXTRA, MF_BYCOMMAND);
        if (m == DeviceType::lan_segment)
            popup->DeleteMenu(ID_LOCATE_IN_WORKSPACE, MF_BYCOMMAND);
        if (m == DeviceType::end_system)
            properties = false;
        if (hasDocument) {
            deviceMenu(s);
            popup->DeleteMenu(kUnusedDeviceItem, MF_BYCOMMAND);
        }
        if (m == DeviceType::wan_cloud && topo)
            AppendSeparator(popup);
        return;
    }
}

// An MPLS cloud of the workspace: its CEs, its place in the workspace, its
// virtual routing table and the route-table fix-ups its type allows.
void CMapContextMenu::BuildMplsCloudMenu(CMenu* popup, int subType) {
    // A failed load or a missing pop-up leaves nothing to fill.
    if (!popup)
        return;
    menutables::Append(popup, menutables::kMplsCloudTop);
    // The "Device Data" pop-up is created only for types that allow its one command, so it does
    // not appear empty. Its place is between the two tables.
    if (QVDeviceFactory::Instance()->IsValidAction(subType, kActionFixupRouteTable)) {
        CMenu* data = CMenu::NewPopupMenu();
        data->AppendMenu(MF_STRING, ID_DEVICE_FIXUP_ROUTE_TABLE, "Fix-up Route Table...");
        AppendPopup(popup, data, "Device Data");
    }
    menutables::Append(popup, menutables::kMplsCloudBottom);
    // Tells the common clean-up in BuildSingleSelectionMenu to leave the locate command in this
    // menu.
    m_keepLocate = true;
}

// Offers what is possible for a device the workspace does not know, chosen by the type of the
// drawn object. Most cases add to Build's empty pop-up, and one replaces it with a resource.
void CMapContextMenu::BuildUnknownDeviceMenu(CMenu& top, CMenu*& popup, canvas::CCompDevice& device,
                                             GlobalDevstock* topo, bool& properties, bool hasDocument) {
    // There is no workspace device whose properties could be shown.
    properties = false;
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    switch (menutables::UnknownDeviceItemsOf(device.GetType())) {
    case menutables::UnknownDeviceItems::ImportConfig:
        // The type its symbol stands for decides whether it has a
        // configuration to import.
        if (topo && factory->IsValidAction(factory->GetDeviceTypeBySymbolID(device.GetDefaultSymbolID()),
                                           kActionConfiguration))
            popup->AppendMenu(MF_STRING, ID_IMPORT_CONFIG_FILE, "Import Configuration File...");
        break;
    case menutables::UnknownDeviceItems::PingTrace:
        // The part after the tab is the shortcut shown at the right; FeatureOfCaption cuts it off
        // when the caption is used as a name.
        popup->AppendMenu(MF_STRING, ID_DEVICE_PING, "Ping to...\tCtrl+G");
        popup->AppendMenu(MF_STRING, ID_DEVICE_TRACEROUTE, "Traceroute to...\tCtrl+R");
        break;
    case menutables::UnknownDeviceItems::UnknownResource:
        // Needs both a name and a document; otherwise the pop-up stays empty.
        if (!device.GetDevNmgrID().empty() && hasDocument) {
            popup = LoadMenuResource(top, IDR_MENU_UNKNOWN_DEVICE);
            if (popup) {
                // A device named by an address can be resolved into the
                // workspace device that owns the address.
                if (!IpAddress::isValidIpAddress(device.GetName()))
                    popup->DeleteMenu(ID_UNKNOWN_IDENTIFY, MF_BYCOMMAND);
                // Removed whether or not the name is an address.
                popup->DeleteMenu(ID_UNKNOWN_ADD, MF_BYCOMMAND);
            }
        }
        break;
    case menutables::UnknownDeviceItems::SwitchPortNeighbours:
        // Without a document the item is left out, and the pop-up stays empty.
        if (hasDocument)
            popup->AppendMenu(MF_STRING, ID_SWITCH_PORT_NEIGHBORS, "Extend Neighbors");
        break;
    // The pop-up stays empty, so Show opens nothing.
    case menutables::UnknownDeviceItems::None:
        break;
    }
}

} // namespace mapcommands
