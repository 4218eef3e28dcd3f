// The floating map bars' commands: most repeat a command of the ribbon or
// the menus by sending it to the map view; the neighbour buttons open the
// view's neighbour lists next to the selected device or site.
#include "mapcommands/MapCmdTargets.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "centres/GuiCenterImpl.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapOpContext.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"

namespace mapcommands {

// Buttons that share a handler are told apart in two ways. The ON_COMMAND_RANGE entries cover one
// id each, because a range handler is given the id as its argument and OnForward needs it to find
// the view's command. The four neighbour buttons use plain ON_COMMAND, as their handler decides by
// the selected object and the kind of map instead.
BEGIN_MESSAGE_MAP(CBarCmdTarget, CCmdTarget)
ON_COMMAND(ID_MAP_CLEAR_HIGHLIGHT, &CBarCmdTarget::OnClearHighlight)
ON_UPDATE_COMMAND_UI(ID_MAP_CLEAR_HIGHLIGHT, &CBarCmdTarget::OnUpdateClearHighlight)
ON_COMMAND(ID_BAR_SHOW_MAP_NOTE, &CBarCmdTarget::OnShowMapNotePane)
ON_UPDATE_COMMAND_UI(ID_BAR_SHOW_MAP_NOTE, &CBarCmdTarget::OnUpdateShowMapNotePane)
ON_COMMAND(ID_BAR_VALIDATE_MAP, &CBarCmdTarget::OnValidateMap)
ON_UPDATE_COMMAND_UI(ID_BAR_VALIDATE_MAP, &CBarCmdTarget::OnUpdateValidateMap)
ON_COMMAND(ID_BAR_REVALIDATE_MAP, &CBarCmdTarget::OnValidateMap)
ON_UPDATE_COMMAND_UI(ID_BAR_REVALIDATE_MAP, &CBarCmdTarget::OnUpdateRevalidateMap)
ON_COMMAND(ID_BAR_CLOSE_VALIDATION, &CBarCmdTarget::OnCloseValidation)
ON_COMMAND(ID_BAR_TOGGLE_CONFIG_LOCK, &CBarCmdTarget::OnToggleConfigLock)
ON_UPDATE_COMMAND_UI(ID_BAR_TOGGLE_CONFIG_LOCK, &CBarCmdTarget::OnUpdateToggleConfigLock)
ON_COMMAND(ID_HIGHLIGHT_ROUTING_PROTOCOLS, &CBarCmdTarget::OnHighlightRoutingProtocols)
ON_UPDATE_COMMAND_UI(ID_HIGHLIGHT_ROUTING_PROTOCOLS, &CBarCmdTarget::OnUpdateHighlightRoutingProtocols)
// Neighbours.
ON_COMMAND(ID_BAR_EXTEND_NEIGHBORS, &CBarCmdTarget::OnExtendNeighbours)
ON_COMMAND(ID_BAR_EXTEND_PATH_NEIGHBORS, &CBarCmdTarget::OnExtendNeighbours)
ON_COMMAND(ID_BAR_EXTEND_MPLS_NEIGHBORS, &CBarCmdTarget::OnExtendNeighbours)
ON_COMMAND(ID_BAR_EXTEND_LAN_NEIGHBORS, &CBarCmdTarget::OnExtendNeighbours)
ON_UPDATE_COMMAND_UI(ID_BAR_EXTEND_NEIGHBORS, &CBarCmdTarget::OnUpdateExtendNeighbours)
ON_UPDATE_COMMAND_UI(ID_BAR_EXTEND_PATH_NEIGHBORS, &CBarCmdTarget::OnUpdateExtendNeighbours)
ON_UPDATE_COMMAND_UI(ID_BAR_EXTEND_MPLS_NEIGHBORS, &CBarCmdTarget::OnUpdateExtendNeighbours)
ON_UPDATE_COMMAND_UI(ID_BAR_EXTEND_LAN_NEIGHBORS, &CBarCmdTarget::OnUpdateExtendLanNeighbours)
ON_COMMAND(ID_BAR_GROUP_SITE_NEIGHBORS, &CBarCmdTarget::OnGroupSiteNeighbours)
ON_UPDATE_COMMAND_UI(ID_BAR_GROUP_SITE_NEIGHBORS, &CBarCmdTarget::OnUpdateEmpty)
// The path of a selected drawn path (BarPathCommands.cpp).
ON_COMMAND(ID_BAR_SHORTEST_PATH, &CBarCmdTarget::OnShortestPath)
ON_UPDATE_COMMAND_UI(ID_BAR_SHORTEST_PATH, &CBarCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_BAR_LIVE_TABLE_PATH, &CBarCmdTarget::OnLiveTablePath)
ON_UPDATE_COMMAND_UI(ID_BAR_LIVE_TABLE_PATH, &CBarCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_BAR_SIMULATION_PATH, &CBarCmdTarget::OnSimulationPath)
ON_UPDATE_COMMAND_UI(ID_BAR_SIMULATION_PATH, &CBarCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_BAR_PATH_MODULE, &CBarCmdTarget::OnPathModule)
ON_UPDATE_COMMAND_UI(ID_BAR_PATH_MODULE, &CBarCmdTarget::OnUpdateWorkspaceRule)
// Second triggers of the view's own commands.
ON_COMMAND_RANGE(ID_BAR_DEVICES_TO_LIVE_ACCESS, ID_BAR_DEVICES_TO_LIVE_ACCESS, &CBarCmdTarget::OnForward)
ON_COMMAND_RANGE(ID_BAR_ROUTE_PROPAGATION, ID_BAR_ROUTE_PROPAGATION, &CBarCmdTarget::OnForward)
ON_UPDATE_COMMAND_UI(ID_BAR_ROUTE_PROPAGATION, &CBarCmdTarget::OnUpdateNotOnL2Map)
ON_COMMAND_RANGE(ID_BAR_AUTO_LINK, ID_BAR_AUTO_LINK, &CBarCmdTarget::OnForward)
ON_UPDATE_COMMAND_UI(ID_BAR_AUTO_LINK, &CBarCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND_RANGE(ID_BAR_AUTO_LAYOUT, ID_BAR_AUTO_LAYOUT, &CBarCmdTarget::OnForward)
ON_COMMAND_RANGE(ID_BAR_DEVICE_GROUP, ID_BAR_DEVICE_GROUP, &CBarCmdTarget::OnForward)
ON_UPDATE_COMMAND_UI(ID_BAR_DEVICE_GROUP, &CBarCmdTarget::OnUpdateDeviceOnMap)
ON_COMMAND_RANGE(ID_BAR_GROUP_MAP_ALL, ID_BAR_GROUP_MAP_ALL, &CBarCmdTarget::OnForward)
ON_COMMAND_RANGE(ID_BAR_RETRIEVE_LIVE_DATA, ID_BAR_RETRIEVE_LIVE_DATA, &CBarCmdTarget::OnForward)
ON_UPDATE_COMMAND_UI(ID_BAR_RETRIEVE_LIVE_DATA, &CBarCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND_RANGE(ID_BAR_LAN_RETRIEVE_LIVE_DATA, ID_BAR_LAN_RETRIEVE_LIVE_DATA, &CBarCmdTarget::OnForward)
// The device, path and LAN bars' repeating buttons and the map's configuration
// files (BarDeviceCommands.cpp).
ON_COMMAND_RANGE(33873, 33873, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33873, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33874, 33874, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33874, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33875, 33875, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33875, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33876, 33876, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33876, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33877, 33877, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33877, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33879, 33879, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33879, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33880, 33880, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33880, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33973, 33973, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33973, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33974, 33974, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33974, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33975, 33975, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33975, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33864, 33864, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33864, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(34036, 34036, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(34036, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(33976, 33976, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(33976, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(34033, 34033, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(34033, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(34034, 34034, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(34034, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND_RANGE(34203, 34203, &CBarCmdTarget::OnDeviceForward)
ON_UPDATE_COMMAND_UI(34203, &CBarCmdTarget::OnUpdateDeviceForward)
ON_COMMAND(ID_BAR_DEVICE_CONFIG, &CBarCmdTarget::OnDeviceConfig)
ON_UPDATE_COMMAND_UI(ID_BAR_DEVICE_CONFIG, &CBarCmdTarget::OnUpdateDeviceConfig)
ON_COMMAND(ID_BAR_CLI, &CBarCmdTarget::OnCli)
ON_UPDATE_COMMAND_UI(ID_BAR_CLI, &CBarCmdTarget::OnUpdateCliShared)
ON_UPDATE_COMMAND_UI(34527, &CBarCmdTarget::OnUpdateCliShared)
ON_UPDATE_COMMAND_UI(ID_BAR_SHOW_OUTPUTS, &CBarCmdTarget::OnUpdateCliShared)
ON_COMMAND(ID_BAR_DEVICE_SETTINGS, &CBarCmdTarget::OnDeviceSettings)
ON_UPDATE_COMMAND_UI(ID_BAR_DEVICE_SETTINGS, &CBarCmdTarget::OnUpdateActionRule)
ON_UPDATE_COMMAND_UI(6535, &CBarCmdTarget::OnUpdateActionRule)
ON_COMMAND(ID_BAR_READ_ONLY_CHECKED, &CBarCmdTarget::OnReadOnlyChecked)
ON_UPDATE_COMMAND_UI(ID_BAR_READ_ONLY_CHECKED, &CBarCmdTarget::OnUpdateEmpty)
ON_COMMAND(ID_BAR_NO_REQUIREMENT, &CBarCmdTarget::OnNoRequirement)
ON_COMMAND(ID_BAR_INSTANT_MONITOR, &CBarCmdTarget::OnInstantMonitor)
ON_UPDATE_COMMAND_UI(ID_BAR_INSTANT_MONITOR, &CBarCmdTarget::OnUpdateInstantMonitor)
// The map bars' commands on the whole map (BarMapCommands.cpp).
ON_COMMAND(ID_BAR_SHOW_LINK_INFOS, &CBarCmdTarget::OnShowLinkInfos)
ON_UPDATE_COMMAND_UI(ID_BAR_SHOW_LINK_INFOS, &CBarCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_BAR_HIGHLIGHT_VOICE_VLAN, &CBarCmdTarget::OnHighlightVoiceVlan)
ON_COMMAND(ID_BAR_HIGHLIGHT_STP_BLOCKED, &CBarCmdTarget::OnHighlightStpBlocked)
ON_COMMAND(ID_BAR_PASTE_CONFIG, &CBarCmdTarget::OnPasteConfig)
ON_UPDATE_COMMAND_UI(ID_BAR_PASTE_CONFIG, &CBarCmdTarget::OnUpdatePasteConfig)
// The search for maps that hold the selection.
ON_COMMAND(CBarCmdTarget::ID_BAR_SEARCH_MAPS, &CBarCmdTarget::OnSearchMaps)
ON_UPDATE_COMMAND_UI(CBarCmdTarget::ID_BAR_SEARCH_MAPS, &CBarCmdTarget::OnUpdateSearchMaps)
ON_COMMAND(ID_BAR_TRACE_TO_LAN, &CBarCmdTarget::OnTraceToLan)
ON_UPDATE_COMMAND_UI(ID_BAR_TRACE_TO_LAN, &CBarCmdTarget::OnUpdateTraceToLan)
ON_COMMAND(ID_BAR_REGENERATE_CONFIGS, &CBarCmdTarget::OnRegenerateConfigs)
ON_UPDATE_COMMAND_UI(ID_BAR_REGENERATE_CONFIGS, &CBarCmdTarget::OnUpdateRegenerateConfigs)
ON_COMMAND(ID_BAR_COPY_CONFIGS_TO_WORKSPACE, &CBarCmdTarget::OnCopyConfigsToWorkspace)
ON_UPDATE_COMMAND_UI(ID_BAR_COPY_CONFIGS_TO_WORKSPACE, &CBarCmdTarget::OnUpdateConfigFiles)
ON_COMMAND(ID_BAR_CLEAR_CONFIGS, &CBarCmdTarget::OnClearConfigs)
ON_UPDATE_COMMAND_UI(ID_BAR_CLEAR_CONFIGS, &CBarCmdTarget::OnUpdateConfigFiles)
END_MESSAGE_MAP()

bool CBarCmdTarget::IsLanObject(int type) {
    // Only these three types count as a LAN for the LAN neighbours button; OnUpdateDeviceOnMap
    // builds its wider group of cloud-like types on top of them.
    return type == canvas::kTypeLan || type == canvas::kTypeWan || type == canvas::kTypeWanCloud;
}

// Pairs of the bar button's id and the view command it repeats. Each id that the message map
// routes to OnForward needs a pair here, or its click does nothing. The two buttons that retrieve
// live data share one view command.
const std::vector<std::pair<UINT, UINT>>& CBarCmdTarget::ForwardedCommands() {
    // Built on the first call and kept for the life of the program, so handing out a reference is
    // fine.
    static const std::vector<std::pair<UINT, UINT>> commands = {
        {ID_BAR_DEVICES_TO_LIVE_ACCESS, ID_VIEW_DEVICES_TO_LIVE_ACCESS},
        {ID_BAR_ROUTE_PROPAGATION, ID_VIEW_ROUTE_PROPAGATION},
        {ID_BAR_AUTO_LINK, ID_VIEW_AUTO_LINK},
        {ID_BAR_AUTO_LAYOUT, ID_VIEW_AUTO_LAYOUT},
        {ID_BAR_DEVICE_GROUP, ID_VIEW_DEVICE_GROUP},
        {ID_BAR_GROUP_MAP_ALL, ID_VIEW_GROUP_MAP_ALL},
        {ID_BAR_RETRIEVE_LIVE_DATA, ID_VIEW_RETRIEVE_LIVE_DATA},
        {ID_BAR_LAN_RETRIEVE_LIVE_DATA, ID_VIEW_RETRIEVE_LIVE_DATA},
    };
    return commands;
}

void CBarCmdTarget::OnForward(UINT id) {
    if (!m_pView)
        return;
    // A linear search over the pairs; the first match is sent and ends it, and an id without a
    // pair falls out of the loop silently.
    for (const auto& [bar, command] : ForwardedCommands())
        if (bar == id) {
            // SendMessage returns only after the view has handled the command, so the view's work
            // is done when this handler ends.
            m_pView->SendMessage(WM_COMMAND, command, 0);
            return;
        }
}

void CBarCmdTarget::OnUpdateWorkspaceRule(CCmdUI* pCmdUI) {
    // The view's own rule decides, so these buttons follow the same condition as the view. Without
    // a view the button's state is left as it was.
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

void CBarCmdTarget::OnUpdateNotOnL2Map(CCmdUI* pCmdUI) {
    if (!m_pView)
        return;
    const canvas::CNetMap* map = GetNetMap();
    // A layer-2 map disables the button outright; other maps, and a view that has no map, fall
    // back to the view's workspace rule.
    if (map && map->GetNetMapType() == canvas::kMapL2)
        pCmdUI->Enable(FALSE);
    else
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

void CBarCmdTarget::OnUpdateDeviceOnMap(CCmdUI* pCmdUI) {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!edit)
        return;
    // The dynamic_cast gives null both for no selection and for a selected object that is no
    // device, for example a site, so the one test below covers both.
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect());
    MapOpContext context{};
    // The context is filled but not read: the call serves as a test that the view can supply one.
    if (!device || !m_pView->GetMapOpContext(&context)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    const int type = device->GetType();
    // Types that are devices on the map but stand for a network, a cloud or a port. They stay
    // disabled even when the workspace holds a record for them.
    const bool cloudLike = IsLanObject(type) || type == canvas::kTypeSwitchPort || type == 1026 ||
                           type == canvas::kTypeInternetWan || type == 1003;
    // Three conditions together: a workspace topology, a record in it under the symbol's id, and a
    // type outside the cloud-like group.
    pCmdUI->Enable(topo && topo->FindDevice(device->GetDevNmgrID()).isValid() && !cloudLike);
}

// ---- neighbours ------------------------------------------------------------------------

void CBarCmdTarget::OnUpdateExtendNeighbours(CCmdUI* pCmdUI) {
    // Serves three of the four neighbour buttons; the LAN one has its own rule below. Visibility
    // is settled first, by the kind of map, and the enabling after it by the selection, so a
    // hidden button still gets a state.
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CNetMap* map = GetNetMap();
    if (!edit || !map)
        return;
    // A layer-2 map extends its switches through the bars' own switch
    // buttons: these stay out of sight there (the bars' buttons are shared
    // by every map, so they come back on other maps).
    ShowControl(pCmdUI, map->GetNetMapType() != canvas::kMapL2);
    const canvas::CCompBase* current = edit->GetCurrentSelect();
    if (!current) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // On the overview site map a site cannot be extended by the plain neighbours button. The id is
    // part of the test because the path and MPLS buttons share this handler and are not held back
    // by it.
    if (current->GetType() == canvas::kTypeSite && pCmdUI->m_nID == ID_BAR_EXTEND_NEIGHBORS &&
        m_pView->IsOverviewSiteMap()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // Only devices are looked up in the workspace. A site or another object skips this block and
    // is left to the workspace rule at the end.
    if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(current)) {
        const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
        // A missing topology does not disable the button here; the view's rule below decides that
        // case.
        if (topo && !topo->FindDevice(device->GetDevNmgrID()).isValid()) {
            pCmdUI->Enable(FALSE);
            return;
        }
    }
    m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

void CBarCmdTarget::OnUpdateExtendLanNeighbours(CCmdUI* pCmdUI) {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!edit)
        return;
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect());
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    // Unlike the other neighbour buttons, this one needs a LAN, WAN or WAN cloud with a record in
    // the open workspace; a router or a site leaves it disabled.
    pCmdUI->Enable(device && CBaseline::Instance() && IsLanObject(device->GetType()) && topo &&
                   topo->FindDevice(device->GetDevNmgrID()).isValid());
}

// Common handler of the four neighbour buttons. The first selected object picks the way: a site
// opens the site list, a device goes by the kind of map to the layer-2 or layer-3 routine.
void CBarCmdTarget::OnExtendNeighbours() {
    MapOpContext context{};
    // As in OnUpdateDeviceOnMap, the context only tells whether the view is ready; its content is
    // not used.
    if (!m_pView || !m_pView->GetMapOpContext(&context))
        return;
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    // The list must be non-empty before front() is called on it.
    if (!edit || edit->GetSelectObjectList().empty())
        return;
    canvas::CCompBase* first = edit->GetSelectObjectList().front();
    if (!first)
        return;
    // Sites are handled before the cast to a device and before the map is asked for, so the kind
    // of map plays no part for them.
    if (first->GetType() == canvas::kTypeSite) {
        ExtendSiteNeighbours(*first);
        return;
    }
    auto* device = dynamic_cast<canvas::CCompDevice*>(first);
    const canvas::CNetMap* map = GetNetMap();
    // The cast gives null for any object that is neither a site nor a device, and such a selection
    // ends here without effect.
    if (!device || !map || !edit->IsSelected(device))
        return;
    // A map of any other kind has no neighbours to extend.
    if (map->GetNetMapType() == canvas::kMapL2)
        ExtendL2Neighbours(*device);
    else if (map->GetNetMapType() == canvas::kMapL3)
        ExtendL3Neighbours(*device);
}

// Scales the symbol's rectangle from map units to zoomed pixels, still without the scroll offset,
// which ScreenPoint takes off.
QRect CBarCmdTarget::ZoomedRect(const canvas::CCompBase& comp) const {
    const double zoom = m_pView->GetViewport().GetZoom();
    const QRect& r = comp.GetRect();
    // The corners are scaled, not the size. QRect's right and bottom are the last pixels inside,
    // so a symbol from 10 to 29 (20 wide) at zoom 2 runs from 20 to 58 and is 39 wide, not 40.
    return QRect(QPoint(qRound(r.left() * zoom), qRound(r.top() * zoom)),
                 QPoint(qRound(r.right() * zoom), qRound(r.bottom() * zoom)));
}

QPoint CBarCmdTarget::SiteListPoint(const QRect& zoomed) {
    // A box a fifth of the symbol's size in its top-right corner, moved 5
    // left and 5 down; the list opens at its centre.
    const int w = zoomed.width() / 5;
    // Integer division: a symbol under 5 pixels high gives 0, and the box is then empty though a
    // centre is still computed.
    const int h = zoomed.height() / 5;
    // For a symbol at (100, 200) of 50 by 50, right() is 149 and w and h are 10. The box starts at
    // (134, 205), and its centre, rounded down, is (138, 209).
    const QRect box(zoomed.right() - w - 5, zoomed.top() + 5, w, h);
    return box.center();
}

// Turns a spot on a symbol into screen coordinates. The place argument picks the spot from the
// zoomed rectangle; being a plain function pointer, it accepts a static method or a lambda without
// captures. With centre set, a symbol whose spot lies outside the view's window is first brought
// into view.
QPoint CBarCmdTarget::ScreenPoint(const canvas::CCompBase& comp, QPoint (*place)(const QRect&),
                                  bool centre) const {
    // A lambda because the point may be needed twice; each call reads the zoom and the scroll
    // afresh.
    auto compute = [&] {
        // Zoomed position less scroll gives client coordinates, which ClientToScreen then shifts
        // by the window's place on the screen. With a spot at (500, 300) and a scroll of (200,
        // 100), the client point is (300, 200).
        const QPoint p = place(ZoomedRect(comp)) - m_pView->GetViewport().GetScroll();
        CPoint screen(p.x(), p.y());
        m_pView->ClientToScreen(&screen);
        return QPoint(screen.x, screen.y);
    };
    QPoint point = compute();
    if (centre) {
        CRect window;
        m_pView->GetWindowRect(&window);
        // A window RECT excludes its right and bottom edges while a QRect built from two points
        // includes both, hence the minus 1: a window from 0 to 800 covers 0 to 799.
        if (!QRect(QPoint(window.left, window.top), QPoint(window.right - 1, window.bottom - 1))
                 .contains(point)) {
            m_pView->CenterComp(&comp);
            // The first point was taken before the map was centred and no longer matches the
            // symbol, so it is computed again.
            point = compute();
        }
    }
    return point;
}

// Opens the view's site neighbour list beside the site. The wait cursor lasts until the method
// returns, on whichever path.
void CBarCmdTarget::ExtendSiteNeighbours(canvas::CCompBase& site) {
    CWaitCursor wait;
    std::vector<std::string> devices;
    // Without an open workspace, or when the view cannot give the site's devices, no list opens
    // and the map is not moved.
    if (!CBaseline::Instance() || !m_pView->GetSiteDeviceNames(site.GetName(), devices))
        return;
    const QPoint point = ScreenPoint(site, &SiteListPoint, true);
    if (CDlgExtendSiteNeighbor* dlg = m_pView->GetDlgExtendSiteNeighbor())
        dlg->Show(POINT{point.x(), point.y()}, site.GetName());
}

// Routers and unknown devices get a list to choose from; other devices, and those whose list does
// not load, are extended directly by the view.
void CBarCmdTarget::ExtendL3Neighbours(canvas::CCompDevice& device) {
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    // An empty TopoDevice stands in for a missing topology, so the validity test below covers both
    // no workspace and no record.
    const TopoDevice record = topo ? topo->FindDevice(device.GetDevNmgrID()) : TopoDevice();
    if (!record.isValid())
        return;
    if (record.isRouter() || record.getMainType() == canvas::kTypeUnknownDevice) {
        CWaitCursor wait;
        // The MPLS list is chosen by the record's main type, but only inside this branch, so a
        // cloud whose record fails isRouter() never reaches it and is extended directly instead.
        CDlgExtendNeighbor* dlg = record.getMainType() == canvas::kTypeMplsCloud
                                      ? m_pView->GetDlgExtendNeighborMpls()
                                      : m_pView->GetDlgExtendNeighbor();
        // A missing dialog ends the command here; only a list that fails to load goes on to the
        // direct extension below.
        if (!dlg)
            return;
        // Loading comes before placing, because ScreenPoint may centre the map: a device without a
        // list to show must not move it.
        if (dlg->LoadDevice(device.GetDevNmgrID(), record.getSubType(), 1)) {
            const QPoint point = ScreenPoint(device, &DeviceListPoint, true);
            dlg->ShowAt(POINT{point.x(), point.y()});
            return;
        }
    }
    // Reached by records that are neither router nor unknown device, and by those whose list did
    // not load.
    m_pView->OnExtendIPNeighbour(&device);
    // A LAN brings the unknown addresses its ARP tables hold too.
    if (device.GetType() == canvas::kTypeLan)
        m_pView->OnExtendUnKnowDeviceOnLan(&device);
}

void CBarCmdTarget::ExtendL2Neighbours(canvas::CCompDevice& device) {
    // The port's command goes out first and the method then carries on: the port is still looked
    // up and treated by the kind of its record, if it has one.
    if (device.GetType() == canvas::kTypeSwitchPort)
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_SWITCH_PORT_NEIGHBORS, 0);
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    const TopoDevice record = topo ? topo->FindDevice(device.GetDevNmgrID()) : TopoDevice();
    if (!record.isValid())
        return;
    // A switch ends in this branch whether or not its list loads; there is no fall back to a
    // direct extension as on a layer-3 map.
    if (record.isSwitch()) {
        CWaitCursor wait;
        CDlgExtendNeighbor* dlg = m_pView->GetDlgExtendNeighborL2();
        // LoadDevice runs only with a dialog at hand, and the list is shown only when it succeeds.
        if (dlg && dlg->LoadDevice(device.GetDevNmgrID(), record.getSubType(), 1)) {
            // At the symbol's bottom-right corner, wherever that is.
            const QPoint point = ScreenPoint(
                device, [](const QRect& r) { return r.bottomRight(); }, false);
            dlg->ShowAt(POINT{point.x(), point.y()});
        }
        return;
    }
    // The same test as on a layer-3 map, but here these devices are extended directly by the view
    // and no list is opened.
    if (record.isRouter() || record.getMainType() == canvas::kTypeUnknownDevice) {
        m_pView->OnExtendL2Neighbor(&device);
        return;
    }
    m_pView->OnExtendIPNeighbour(&device);
    // Any other device brings the unknown addresses of its LANs too.
    m_pView->OnExtendUnKnowDeviceOnLan(&device);
}

// Runs the view's group command for whatever is selected, then opens the site list as well when
// exactly one site is selected.
void CBarCmdTarget::OnGroupSiteNeighbours() {
    if (!m_pView)
        return;
    // Sent before the selection is read, so the checks below see the selection as the view's
    // command leaves it.
    m_pView->SendMessage(WM_COMMAND, ID_VIEW_GROUP_EXTEND_NEIGHBOR, 0);
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    CDlgExtendSiteNeighbor* dlg = m_pView->GetDlgExtendSiteNeighbor();
    // Exactly one object is required, which also guarantees that front() below has something to
    // return.
    if (!dlg || !edit || edit->GetSelectObjectList().size() != 1)
        return;
    canvas::CCompBase* site = edit->GetSelectObjectList().front();
    if (!site || site->GetType() != canvas::kTypeSite)
        return;
    CWaitCursor wait;
    // Passing false keeps the map where it is, so the list may open outside the view when the
    // site's corner does. ExtendSiteNeighbours differs: it uses the top-right box and centres the
    // map if needed.
    const QPoint point = ScreenPoint(
        *site, [](const QRect& r) { return r.bottomRight(); }, false);
    dlg->Show(POINT{point.x(), point.y()}, site->GetName());
}

// ---- the map bar's own commands ----------------------------------------------------------

void CBarCmdTarget::OnClearHighlight() {
    if (m_pView)
        m_pView->ClearAllHighlight();
}

void CBarCmdTarget::OnShowMapNotePane() {
    CFrameWnd* frame = m_pView ? m_pView->GetParentFrame() : nullptr;
    // The note pane belongs to the frame, so the command goes to the frame window and not to the
    // view. The handle is tested because a frame object can exist without a live window.
    if (frame && IsWindow(frame->GetSafeHwnd()))
        frame->SendMessage(WM_COMMAND, ID_FRAME_MAP_NOTE_PANE, 0);
}

// Shared by the validate and the revalidate buttons: both send the same view command and differ
// only in when they are enabled.
void CBarCmdTarget::OnValidateMap() {
    if (m_pView)
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_SHOW_MAP_VALIDATION, 0);
}

void CBarCmdTarget::OnUpdateValidateMap(CCmdUI* pCmdUI) {
    // Validation is offered on all maps but the overview site map; without a view the state is
    // left alone.
    if (m_pView)
        pCmdUI->Enable(!m_pView->IsOverviewSiteMap());
}

void CBarCmdTarget::OnUpdateRevalidateMap(CCmdUI* pCmdUI) {
    // Asks only for a map control and a map; the overview site map is not excluded here as it is
    // for the validate button.
    pCmdUI->Enable(GetMapEditCtrl() != nullptr && GetNetMap() != nullptr);
}

void CBarCmdTarget::OnCloseValidation() {
    if (m_pView)
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_CLOSE_MAP_VALIDATION, 0);
}

void CBarCmdTarget::OnToggleConfigLock() {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    // The lock is a flag kept on the map itself, so each map has its own, and one click flips it.
    map->SetLock(!map->IsLock());
    // Marks the map as changed, since the flag that was just flipped belongs to it.
    map->SetModified(true);
    // The pane is refreshed last so that it reads the new lock state. If the centre is missing or
    // of another class, the cast gives null and only the refresh is skipped; the lock has changed
    // all the same.
    if (auto* centre = dynamic_cast<GuiCenterImpl*>(GuiCenter::Instance()))
        centre->RefreshValidateMapPane(m_pView);
}

void CBarCmdTarget::OnUpdateToggleConfigLock(CCmdUI* pCmdUI) {
    // The caption names what the next click will do, not the present state: a locked map reads as
    // unlock. Without a map the text stays as it was.
    if (canvas::CNetMap* map = GetNetMap())
        pCmdUI->SetText(map->IsLock() ? kUnlockConfigFilesText : kLockConfigFilesText);
}

} // namespace mapcommands
