// The layer-2 map commands on the map as a whole: switch groups and device
// groups drawn onto a layer-2 map where the mouse is, and the map's devices
// and segments handed to the layer-2 map module.
#include "mapcommands/L2MapCmdTarget.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/SegmentDrawing.h"
#include "corelib/DeviceType.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/Layer2GroupView.h"
#include "netmodel/Groups.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CCmdTarget.h"

#include <set>

namespace mapcommands {

namespace {

// The subnet ("10.1.1.0/24") of a link end's interface address; empty when
// the workspace gives the interface no address.
std::string EndSubnet(const GlobalDevstock& topo, const std::string& device, const std::string& port) {
    // Without both names there is no interface to look up, so a link end with no port yields no
    // subnet.
    if (device.empty() || port.empty())
        return {};
    const std::optional<TopoInterface> iface = topo.FindInterface(device, port);
    if (!iface || iface->ip.isNull())
        return {};
    return NetAddress(iface->ip).textForm();
}

} // namespace

// Builds two parallel lists in two passes: first the devices in source order, then the LAN
// segments found through the subnets of the links. The types entry at an index belongs to the name
// at the same index, so both lists must grow together.
Layer2Handover CollectLayer2Handover(const std::list<canvas::CCompBase*>& source,
                                     const GlobalDevstock& topo) {
    Layer2Handover out;
    std::set<std::string> subnets; // in ascending text order
    for (const canvas::CCompBase* object : source) {
        if (!object || object->IsDeleted())
            continue;
        if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(object);
            device && object->GetBaseType() == canvas::kBaseDevice) {
            const std::string& name = device->GetDevNmgrID();
            const TopoDevice known = name.empty() ? TopoDevice() : topo.FindDevice(name);
            // A symbol whose name the topology does not know is left out of both lists.
            if (known.isValid()) {
                out.names.push_back(name);
                out.types.push_back(known.getSubType());
            }
        } else if (const auto* link = dynamic_cast<const canvas::CCompLink*>(object);
                   link && object->GetType() == canvas::kTypeLink) {
            // Either end may be the only one with an address, so both are asked.
            for (int end = 0; end < 2; ++end)
                if (std::string subnet = EndSubnet(topo, link->GetDevName(end), link->GetPortName(end));
                    !subnet.empty())
                    subnets.insert(std::move(subnet));
        }
    }
    // A segment is looked up in the topology under its subnet text. It is handed over only when it
    // is a LAN segment that the map shows as a link.
    for (const std::string& subnet : subnets) {
        const TopoDevice segment = topo.FindDevice(subnet);
        if (segment.isValid() && segment.getMainType() == DeviceType::lan_segment &&
            chartroom::IsSegmentShownAsLink(subnet)) {
            out.names.push_back(subnet);
            out.types.push_back(segment.getSubType());
        }
    }
    return out;
}

// Hands over the selected objects, or the whole map when nothing is selected. It reads the
// workspace's current topology, not one taken from the view.
void CL2MapCmdTarget::OnHandover() {
    const GlobalDevstock* topo = ::GetCurrentGlobalDevstock();
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CNetMap* map = GetNetMap();
    if (!topo || !edit || !map)
        return;
    std::list<canvas::CCompBase*> source;
    if (edit->GetSelectCount() != 0) {
        source = edit->GetSelectObjectList();
    } else {
        // The list borrows raw pointers; the map's component list still owns the objects, so they
        // must not outlive this call.
        for (const auto& comp : map->GetComponentList())
            source.push_back(comp.get());
    }
    const Layer2Handover handover = CollectLayer2Handover(source, *topo);
    BridgeviewCenter::Instance()->ReceiveMapDevices(handover.names, handover.types);
}

void CL2MapCmdTarget::OnUpdateLayer2MapRule(CCmdUI* pCmdUI) {
    if (!m_pView)
        return;
    const canvas::CNetMap* map = GetNetMap();
    pCmdUI->Enable(QVRoot::Instance()->GetCurrentNetwork() != nullptr && map &&
                   map->GetNetMapType() == canvas::kMapL2);
}

// Turns the screen position of the mouse into view coordinates and then into map coordinates.
// m_pView must not be null; MapGroups makes sure of that, as its cast of a null view fails first.
QPoint CL2MapCmdTarget::CursorMapPoint() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    m_pView->ScreenToClient(&cursor);
    return m_pView->GetViewport().WindowToMap(QPoint(cursor.x, cursor.y));
}

// Both group commands run through here, and the flag selects the dialog title, the kind of groups
// offered and the way they are drawn.
void CL2MapCmdTarget::MapGroups(bool switchGroups) {
    auto* view = dynamic_cast<ILayer2GroupView*>(m_pView);
    if (!view || !GetNetMap())
        return;
    // Where the mouse is as the command runs: where a menu or a button was clicked.
    const QPoint at = CursorMapPoint();
    std::vector<std::string> groups;
    bool colours = false;
    // Cancelling leaves the map and the instant monitor as they were.
    if (!DevicepanelCenter::Instance()->ChooseDeviceGroups(
            groups, colours, m_pView, switchGroups ? kSwitchGroupTitle : kDeviceGroupTitle, 1, {},
            switchGroups, 1))
        return;
    CPoint origin(at.x(), at.y());
    if (switchGroups) {
        view->MapSwitchGroups(groups, colours, origin, false);
    } else {
        std::vector<std::vector<std::string>> lists;
        std::vector<unsigned> listColours;
        // A group the workspace cannot find is skipped in both lists, so lists and listColours
        // stay aligned by index. A group found without devices still adds an empty list with its
        // colour.
        for (const std::string& group : groups)
            if (const DeviceList* list = devicedata::FindWorkspaceDeviceGroup(group)) {
                lists.emplace_back();
                for (const DeviceEntry& e : list->GetDeviceList())
                    lists.back().push_back(e.name);
                listColours.push_back(list->GetColor());
            }
        view->MapDeviceGroups(lists, colours, origin, false, listColours);
    }
    // The groups just drawn may bring new devices to watch, so the monitor restarts after either
    // kind of drawing.
    view->RestartInstantMonitor();
}

void CL2MapCmdTarget::OnMapSwitchGroups() {
    MapGroups(true);
}

void CL2MapCmdTarget::OnMapDeviceGroups() {
    MapGroups(false);
}

} // namespace mapcommands
