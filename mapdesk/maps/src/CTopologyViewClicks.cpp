// Clicks on map objects: a router's or a site's expand marker opens the list
// of its neighbours, the port under the mouse lights up on its links, and a
// double-click does what the object is for (a device's preferred action,
// editing a label in place).
#include "maps/CTopologyView.h"

#include "devicedata/SiteLookup.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "chartroom/ChartroomCenter.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/IpAddress.h"
#include "outside/termclient/GuiTermclientCenter.h"

#include "mfc/CWinApp.h"

namespace {

// The device action that a configuration file is shown with.
constexpr int kActionShowConfig = 18;

// Converts a mouse position in the window to map units, which is what HitTestPart is given
// throughout. Passing the client point straight on would miss as soon as the page is scrolled or
// zoomed.
QPoint MapPointOf(const CTopologyView& view, CPoint client) {
    const CPoint p = view.ClientToMap(client);
    return QPoint(p.x, p.y);
}

} // namespace

// Decides whether a device has a neighbour list to open. It must be known to the current topology,
// and the map type then sets which kinds count: a switch qualifies on a layer-2 map but not on a
// layer-3 one. Switch ports are excluded by symbol type before any lookup.
bool CTopologyView::QualifiesForExtendWindow(const canvas::CCompDevice& device) const {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || !m_pNetMap || device.GetType() == canvas::kTypeSwitchPort)
        return false;
    // The lookup uses the management id, not the name written on the map, as the two can differ.
    const TopoDevice known = topo->FindDevice(device.GetDevNmgrID());
    if (!known.isValid())
        return false;
    if (m_pNetMap->GetNetMapType() == canvas::kMapL3)
        return known.isRouter();
    // On a layer-2 map the switches have neighbours to show too.
    return known.isRouter() || known.isSwitch();
}

// Returns false for an unknown site and leaves names as it was. For a known site the old contents
// are replaced, so true with an empty list means a site without devices.
bool CTopologyView::GetSiteDeviceNames(const std::string& site, std::vector<std::string>& names) const {
    const Site* known = devicedata::FindWorkspaceSite(site);
    if (!known)
        return false;
    names.clear();
    for (const DeviceEntry& entry : known->GetDeviceList())
        names.push_back(entry.name);
    return true;
}

// The lookup comes last, after the cheaper tests on map and type. A site that is only drawn on the
// map and not found in the workspace has no list to show.
bool CTopologyView::QualifiesForSiteExtendWindow(const canvas::CCompBase& site) const {
    return m_pNetMap && site.GetType() == canvas::kTypeSite && !IsOverviewSiteMap() &&
           GetCurrentGlobalDevstock() && devicedata::FindWorkspaceSite(site.GetName());
}

// For a device the device test is final; anything else is judged as a site, where the type test
// refuses the remaining kinds.
bool CTopologyView::IsExpandableObject(const canvas::CCompBase& object) const {
    if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(&object))
        return QualifiesForExtendWindow(*device);
    return QualifiesForSiteExtendWindow(object);
}

// The cloud is tested before the map type, so it gets its own window on either kind of map. The
// result is null without a topology or map.
CDlgExtendNeighbor* CTopologyView::ExtendWindowFor(const canvas::CCompDevice& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || !m_pNetMap)
        return nullptr;
    if (topo->GetDeviceMainType(device.GetDevNmgrID()) == canvas::kTypeMplsCloud)
        return GetDlgExtendNeighborMpls();
    if (m_pNetMap->GetNetMapType() == canvas::kMapL3)
        return GetDlgExtendNeighbor();
    return GetDlgExtendNeighborL2();
}

// Handles a click that may open a neighbour list. The hit object must already be selected and must
// qualify; the list is then loaded and shown at the mouse. Any failed condition leaves without a
// message, since most clicks are not meant for this.
void CTopologyView::OpenExtendNeighbourWindow(UINT nFlags, CPoint point) {
    MapOpContext context{};
    if (!m_pNetMap || !GetMapOpContext(&context) || m_editCtrl.IsBusy())
        return;
    // Sites are split off first because they have their own window and are not devices, so the
    // cast below would drop them.
    canvas::CCompBase* hit = HitTest(point);
    if (hit && hit->GetType() == canvas::kTypeSite) {
        OpenExtendSiteNeighbourWindow(*hit, nFlags, point);
        return;
    }
    auto* device = dynamic_cast<canvas::CCompDevice*>(hit);
    if (!device || !m_editCtrl.IsSelected(device) || !QualifiesForExtendWindow(*device))
        return;
    // Part 1 is the expand marker and opens the list with a plain click. Part 0 does so only with
    // Ctrl held, so an ordinary click there still just selects.
    const int part = device->HitTestPart(MapPointOf(*this, point));
    if (part != 1 && !(part == 0 && (nFlags & MK_CONTROL)))
        return;
    CDlgExtendNeighbor* window = ExtendWindowFor(*device);
    if (!window)
        return;
    CWaitCursor wait;
    // No null test is needed here, because QualifiesForExtendWindow has already returned false for
    // a missing topology.
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    // Loading comes before showing, so a failed load never brings up a window with another
    // device's neighbours.
    if (!window->LoadDevice(device->GetDevNmgrID(), topo->GetDeviceType(device->GetDevNmgrID()), 1))
        return;
    // The window is placed on the screen, so a copy of the client point is converted.
    CPoint screen = point;
    ClientToScreen(&screen);
    window->ShowAt(POINT{screen.x, screen.y});
}

// Applies the same selection and marker rules as the device version, then hands the site's name to
// the window, which is shown directly without a separate loading step.
void CTopologyView::OpenExtendSiteNeighbourWindow(canvas::CCompBase& site, UINT nFlags, CPoint point) {
    if (!m_editCtrl.IsSelected(&site) || !QualifiesForSiteExtendWindow(site))
        return;
    const int part = site.HitTestPart(MapPointOf(*this, point));
    if (part != 1 && !(part == 0 && (nFlags & MK_CONTROL)))
        return;
    CWaitCursor wait;
    CPoint screen = point;
    ClientToScreen(&screen);
    GetDlgExtendSiteNeighbor()->Show(POINT{screen.x, screen.y}, site.GetName());
}

// Updates the port highlight for m_pHoveredComp; previous is what was hovered before. Every path
// that finds no known port passes 0 to SetPortHighlight, so an old highlight does not stay behind.
void CTopologyView::HighlightHoveredPort(const canvas::CCompBase* previous, CPoint point) {
    ChartroomCenter* centre = ChartroomCenter::Instance();
    const canvas::CCompBase* hovered = m_pHoveredComp;
    if (!hovered) {
        centre->SetPortHighlight(this, 0);
        return;
    }
    if (const auto* port = dynamic_cast<const canvas::CCompSwitchPort*>(hovered)) {
        // While the mouse stays on the same port the names are not sent again; HighlightPort runs
        // only on entering a port.
        if (hovered == previous)
            centre->SetPortHighlight(this, 1);
        else
            centre->HighlightPort(this, port->GetSwitchName(), port->GetName());
        return;
    }
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    // A port label names a device and one of its ports: it lights up only
    // when the workspace knows that interface.
    std::string device, portName;
    if (const auto* label = dynamic_cast<const canvas::CCompLabel*>(hovered);
        label && label->GetValueType() == 6) {
        device = label->GetOwnerName();
        // The alias wins over the name when there is one: with name A and alias B, the interface B
        // is looked up.
        portName = label->GetAlias().empty() ? label->GetName() : label->GetAlias();
    } else if (const auto* link = dynamic_cast<const canvas::CCompLink*>(hovered)) {
        // The port names written at a link's ends are its port labels.
        const QPointF at = MapPointOf(*this, point);
        // A link has two ends, so hovering the link alone does not say which port is meant; the
        // label boxes decide. An end without a box is skipped.
        const canvas::MapRenderer::PortLabelBoxes boxes =
            canvas::MapRenderer::GetPortLabelBoxes(*m_pNetMap, *link, &m_editCtrl);
        // Each box is enlarged by 2 on every side, so one of 20 by 10 reacts over 24 by 14. Should
        // both boxes hold the point, the second end wins, as the loop runs on.
        for (int e = 0; e < 2; ++e)
            if (boxes.end[e] && boxes.end[e]->adjusted(-2, -2, 2, 2).contains(at)) {
                device = link->GetDevName(e);
                portName = link->GetPortName(e);
            }
    }
    if (device.empty() || !topo) {
        centre->SetPortHighlight(this, 0);
        return;
    }
    // The topology is searched by management id when the device has a symbol on the map, otherwise
    // by the name as written. The highlight call at the end still uses the written name.
    const canvas::CCompDevice* symbol = m_pNetMap->GetMapCompFinder().FindDevice(device);
    if (!topo->FindInterface(symbol ? symbol->GetDevNmgrID() : device, portName)) {
        centre->SetPortHighlight(this, 0);
        return;
    }
    centre->HighlightPort(this, device, portName);
}

// Runs the preferred action for a double-click. True means that the click is used up, false that
// the caller should treat it as an ordinary press. Several actions run through command handlers
// that are not given the device, so it should also be the current selection.
bool CTopologyView::RunDeviceDoubleClickAction(canvas::CCompDevice* device, int action) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice known = topo ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    bool namedByAddress = false;
    if (known.isValid()) {
        // What is refused depends on the action: expanding excludes two main types, showing the
        // configuration needs a subtype that supports it, and everything else excludes WAN and LAN
        // objects.
        const bool refused =
            action == PreferenceSettings::kActionExtendNeighbours
                ? known.getMainType() == 1026 || known.getMainType() == canvas::kTypeInternetWan
            : action == PreferenceSettings::kActionConfigFile
                ? !factory->IsValidAction(known.getSubType(), kActionShowConfig)
                : DeviceType::IsWanOrLan(known.getSubType());
        if (refused)
            return false;
    } else if (device->GetType() == canvas::kTypeUnknownDevice) {
        // An unknown device is not refused here. If its name is a valid IP address, that address
        // can stand in for the missing topology entry.
        namedByAddress = IpAddress::isValidIpAddress(device->GetName());
    } else {
        // A device outside the topology is judged by its symbol. It must map to a positive type
        // that supports the configuration action, whichever action was asked for.
        const int type = factory->GetDeviceTypeBySymbolID(device->GetDefaultSymbolID());
        if (type <= 0 || !factory->IsValidAction(type, kActionShowConfig))
            return false;
    }
    switch (action) {
    case PreferenceSettings::kActionCli:
        if (namedByAddress)
            OnTelnetToAddress();
        else
            OnDeviceCommand(kCmdDeviceCli);
        return true;
    case PreferenceSettings::kActionExtendNeighbours: {
        // The topology's type is preferred, with the symbol's type as the fallback for a device it
        // does not know.
        const int type = known.isValid() ? known.getMainType() : device->GetType();
        if (m_pNetMap->GetNetMapType() == canvas::kMapL3) {
            if (DeviceType::IsWanOrLan(type) || DeviceType::IsEndSystemDevice(type))
                OnExtendIPNeighbour(device);
            else
                OnExtendNeighbour(device);
        } else if (device->GetType() == canvas::kTypeSwitch) {
            OnExtendSwitchAllNeighbors(device);
        } else {
            OnExtendL2Neighbor(device);
        }
        return true;
    }
    case PreferenceSettings::kActionConfigFile:
        // A device known only by address has no configuration to show, yet the click still counts
        // as handled and does not fall back to a press.
        if (!namedByAddress)
            SendMessage(WM_COMMAND, kCmdShowMapConfigFile);
        return true;
    default:
        return false;
    }
}

// Sorts the object by kind and returns after the first match, so a site or group that is not found
// does nothing and is never tried as a device. comp must not be null.
void CTopologyView::DoubleClickComponent(canvas::CCompBase* comp, UINT nFlags, CPoint point) {
    if (comp->GetBaseType() == canvas::kBaseMonitor) {
        OpenMonitorComponent();
        return;
    }
    // A site or a device group of the workspace goes onto its own map.
    if (comp->GetType() == canvas::kTypeSite) {
        if (const Site* site = devicedata::FindWorkspaceSite(comp->GetName()); site && AfxGetMainWnd()) {
            // The payload lives until the end of this block. SendMessage finishes before that, so
            // the handle is valid for the receiver; a posted message would arrive after it had
            // expired.
            LentFramePayload<SiteFile> lent(site);
            AfxGetMainWnd()->SendMessage(kMsgMapSiteFile, static_cast<WPARAM>(lent.Handle()), 0x10000);
        }
        return;
    }
    if (comp->GetType() == canvas::kTypeDeviceGroup) {
        if (const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(comp->GetName());
            group && AfxGetMainWnd()) {
            // The group is lent in the same way and under the same condition: the receiver must be
            // done with it when the call returns.
            LentFramePayload<DeviceGroupFile> lent(group);
            AfxGetMainWnd()->SendMessage(kMsgMapDeviceGroupFile, static_cast<WPARAM>(lent.Handle()), 0x10001);
        }
        return;
    }
    auto* device = dynamic_cast<canvas::CCompDevice*>(comp);
    if (!device || device->GetType() == canvas::kTypeSwitchPort)
        return;
    // A double-click on the expand marker is two clicks on it, not an action.
    if (device->HitTestPart(MapPointOf(*this, point)) == 1)
        return;
    const int action = PreferenceSettings::Instance().GetDBClickRouterAction();
    // When the action is refused, the base press handling runs, so the double-click is not lost.
    if (!RunDeviceDoubleClickAction(device, action))
        CTopologyBaseView::OnLButtonDown(nFlags, point);
}

// Takes the device from the current selection and passes its name as the address.
// RunDeviceDoubleClickAction calls this only after checking that the clicked name is a valid IP
// address.
void CTopologyView::OnTelnetToAddress() {
    if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(m_editCtrl.GetCurrentSelect()))
        GuiTermclientCenter::Instance()->OpenCliWindow("", device->GetName(), 0);
}
