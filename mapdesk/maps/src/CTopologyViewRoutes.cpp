// Route analysis on the page: the room a module's drawing needs, the
// route-table comparison of the page's devices, the illustration of a
// route's hop and the hop records of a route propagation.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "centres/ContextHelper.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapNeighbours.h"
#include "corelib/CGlobalSet.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceSetting.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <iterator>

// Draws a route's hop as a curve between two devices on the map page, and answers a few related
// requests: resizing the page after drawing, comparing route tables and collecting propagation
// hops. A hop is built in a fixed order: the next hop's symbol, the link to it, then the curve,
// since each later piece refers to devices by name. Every addition goes into a command bundle,
// either the caller's or a local one that is handed to the edit control for undo. The helpers scan
// the map's component list and pass over deleted components, so what they find reflects the page
// as it currently stands.
void CTopologyView::OnDevicesDrawn(const std::vector<std::string>& devicesAfter,
                                   const std::vector<std::string>& devicesBefore,
                                   const std::vector<std::string>& interfacesAfter,
                                   const std::vector<std::string>& interfacesBefore) {
    std::vector<std::string> added;
    // set_difference needs both name lists sorted in the same order; unsorted input would give a
    // wrong set of added devices.
    std::set_difference(devicesAfter.begin(), devicesAfter.end(), devicesBefore.begin(), devicesBefore.end(),
                        std::back_inserter(added));
    // Interfaces are compared by count alone, so 5 before and 6 after refreshes the page even when
    // no device is new, while 5 and 5 does not.
    if (added.empty() && interfacesAfter.size() <= interfacesBefore.size())
        return;
    ReCropMapSize();
    SyncScrollBar();
}

void CTopologyView::OnCompareRouteTables() {
    // Every device of the map is compared; the window lists only those
    // whose tables differ.
    std::vector<std::string> names;
    GetMapDeviceNames(names);
    CContextHelper::CompareRouteTables(this, names);
}

// ---- route illustration ------------------------------------------------------

namespace {

constexpr int kDeviceSize = 40;

// The map's route illustrations, or only those between two devices (in
// either direction).
std::vector<canvas::CPathLinkBezier*> Illustrations(const canvas::CNetMap& map, const std::string& a = {},
                                                    const std::string& b = {}) {
    // An empty first name turns the pair filter off and the second name is then ignored. With a
    // name given, only links of exactly two hops can match.
    std::vector<canvas::CPathLinkBezier*> out;
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypePathLink)
            continue;
        // The cast is unchecked and relies on the type test just above.
        auto* link = static_cast<canvas::CPathLinkBezier*>(c.get());
        if (link->GetPathType() != canvas::CPathLinkBezier::kIllustrativeLink)
            continue;
        const auto& hops = link->GetHops();
        if (a.empty() || (hops.size() == 2 && ((hops[0].device == a && hops[1].device == b) ||
                                               (hops[0].device == b && hops[1].device == a))))
            out.push_back(link);
    }
    return out;
}

canvas::CPathLinkBezier* FindIllustration(const canvas::CNetMap& map, const std::string& from,
                                          const std::string& to, const std::string& label) {
    // The pair search accepts both directions, so the first hop is tested again here: an
    // illustration from B to A does not count as one from A to B. The label must match as well.
    for (canvas::CPathLinkBezier* link : Illustrations(map, from, to))
        if (link->GetHops()[0].device == from && link->GetName() == label)
            return link;
    return nullptr;
}

void ClearIllustrations(canvas::CNetMap& map, canvas::CXCmdMultiple& bundle) {
    // The ids are gathered before anything is deleted, so no link pointer is read once deletion
    // starts. The set also makes links that share a path id lead to one deletion.
    std::set<canvas::ObjectId> ids;
    for (const canvas::CPathLinkBezier* link : Illustrations(map))
        ids.insert(link->GetPathId());
    for (canvas::ObjectId id : ids)
        map.DeletePathBezierByGuid(id, &bundle);
}

// Tells whether a live link joins the two devices, whichever end each is on. Names are compared
// exactly, including case.
bool Linked(const canvas::CNetMap& map, const std::string& a, const std::string& b) {
    for (const auto& c : map.GetComponentList())
        if (const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get()); link && !c->IsDeleted()) {
            const std::string& x = link->GetDevName(0);
            const std::string& y = link->GetDevName(1);
            if ((x == a && y == b) || (x == b && y == a))
                return true;
        }
    return false;
}

// Takes the first entry of a comma-separated list: "a,b" gives "a". Without a comma, find returns
// npos and the whole text is kept.
std::string FirstOf(const std::string& list) {
    return list.substr(0, list.find(','));
}

} // namespace

// Returns 1 when the hop is illustrated, also if the same illustration was already there, and 0
// when it could not be. The position is in and out: it moves on for the next symbol. A caller that
// passes a bundle has to put it on the undo list itself.
int CTopologyView::DrawRouteIllustration(canvas::CXCmdMultiple* bundle, const DeviceSetting& source, int& x,
                                         int& y, const std::string& nextHop, const std::string& label,
                                         const std::string& outInterface, const std::string& nextHopAddress) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (topo == nullptr || m_pNetMap == nullptr)
        return 0;
    DeviceSetting next;
    if (!maps::CDropAssistant::WorkspaceSettings(nextHop, next)) {
        AfxMessageBox(StrFormat(kCannotSupportDevice, nextHop).c_str(), MB_OK);
        return 0;
    }
    const TopoDevice nextDevice = topo->FindDevice(nextHop);
    const int type = nextDevice.isValid() && nextDevice.getMainType() > 0 ? nextDevice.getMainType()
                                                                          : canvas::kTypeUnknownDevice;
    // Without a caller's bundle the hop becomes an undo step of its own; own stays null otherwise,
    // which is what the later checks test.
    std::unique_ptr<canvas::CXCmdMultiple> own;
    if (bundle == nullptr) {
        own = std::make_unique<canvas::CXCmdMultiple>();
        bundle = own.get();
    }
    const std::string sourceName = source.hostName;
    // The topology's own spelling of the name is preferred, because the symbol, link and hops are
    // all matched by this name below.
    const std::string nextName = nextDevice.isValid() ? nextDevice.getName() : nextHop;
    const canvas::CMapCompFinder& finder = m_pNetMap->GetMapCompFinder();
    if (finder.FindDevice(nextName) == nullptr) {
        auto symbol = type == canvas::kTypeSwitch ? std::make_unique<canvas::CCompSwitch>()
                                                  : std::make_unique<canvas::CCompDevice>(type);
        symbol->SetName(nextName);
        // The position is the symbol's centre: at 100, 100 the square starts at 80, 80.
        symbol->SetRect(QRect(x - kDeviceSize / 2, y - kDeviceSize / 2, kDeviceSize, kDeviceSize));
        canvas::AddComponentAsStep(*m_pNetMap, std::move(symbol), *bundle);
        // The finder is kept by reference across these additions, so it is invalidated after each
        // one to let the later lookups see the new component.
        m_pNetMap->InvalidateFinder();
    }
    // Advances even when the device was already on the map, so successive hops run diagonally:
    // 100, 100 is followed by 140, 140.
    x += 40;
    y += 40;

    // The hop's link: as the workspace links the two devices, else from the
    // source's interface to the interface that owns the next-hop address.
    if (finder.FindDevice(sourceName) != nullptr && !Linked(*m_pNetMap, sourceName, nextName)) {
        // The route's interface is only the starting value; a neighbour entry for the next hop
        // replaces it, and the last matching entry wins. If the remote port is still empty and the
        // address does not parse or has no owner, the link is made with that port empty.
        std::string localPort = outInterface, remotePort;
        for (const chartroom::NeighbourEntry& n : chartroom::ListNeighbours(*m_pNetMap, *topo, sourceName))
            if (n.name == nextName) {
                localPort = FirstOf(n.localPort);
                remotePort = FirstOf(n.remotePort);
            }
        if (remotePort.empty())
            if (const std::optional<IpAddress> ip = IpAddress::parse(nextHopAddress))
                if (const std::optional<TopoInterface> owner = topo->FindInterfaceByIp(*ip))
                    remotePort = owner->name;
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetEnd(0, sourceName, localPort);
        link->SetEnd(1, nextName, remotePort);
        canvas::AddComponentAsStep(*m_pNetMap, std::move(link), *bundle);
        m_pNetMap->InvalidateFinder();
    }
    // A curve needs both ends on the map. A next-hop symbol already added still goes on the undo
    // list, so it can be taken back although the result is 0.
    if (finder.FindDevice(sourceName) == nullptr || finder.FindDevice(nextName) == nullptr) {
        if (own && !own->IsEmpty())
            m_editCtrl.AddMultiCmdToUndoList(std::move(own));
        return 0;
    }

    // Clearing comes before the duplicate test, so an identical earlier illustration is removed
    // and drawn afresh instead of being found and kept.
    if (CGlobalSet::GetConf().GetBoolValue("global", kKeyClearBeforePropagation, false))
        ClearIllustrations(*m_pNetMap, *bundle);
    // Only the same direction and label count as a duplicate. The branch number counts both
    // directions: with one curve each way already present, the next gets branch 2.
    if (FindIllustration(*m_pNetMap, sourceName, nextName, label) == nullptr) {
        auto curve = std::make_unique<canvas::CPathLinkBezier>();
        curve->SetPathId(QVGuid2::GenerateGuid().GetValue());
        curve->SetPathType(canvas::CPathLinkBezier::kIllustrativeLink);
        curve->SetName(label);
        // Each further illustration between the two bows further out.
        curve->SetBranch(static_cast<int>(Illustrations(*m_pNetMap, sourceName, nextName).size()));
        // Exactly two hops are stored, source first, because the searches above depend on that
        // count and order.
        canvas::PathHopData from, to;
        from.device = sourceName;
        from.outInterface = outInterface;
        from.nextHop = nextHopAddress;
        to.device = nextName;
        curve->SetHops({from, to});
        curve->SetColor(QColor(255, 0, 0));
        // The curve is one wider than an automatic link and never below 2: a setting of 0 gives 2,
        // a setting of 3 gives 4.
        curve->SetWidth(std::max(1, PreferenceSettings::Instance().GetAutoLinkWidth()) + 1);
        canvas::AddComponentAsStep(*m_pNetMap, std::move(curve), *bundle);
    }
    m_pNetMap->SetModified(true);
    // An empty bundle is dropped, so repeating an existing illustration leaves no blank undo step.
    if (own && !own->IsEmpty())
        m_editCtrl.AddMultiCmdToUndoList(std::move(own));
    Invalidate(TRUE);
    return 1;
}

// Passes the last propagation result on with the names of the map's devices as a set; the three
// unnamed parameters have no effect here.
void CTopologyView::CollectPropagationHops(const RoutePropagation& propagation,
                                           std::vector<maps::PropagationHop>& hops, const std::string&,
                                           const std::set<std::string>&, bool, int direction) {
    std::vector<std::string> names;
    GetMapDeviceNames(names);
    maps::CollectPropagationHops(propagation.getLastResult(),
                                 std::set<std::string>(names.begin(), names.end()), direction, hops);
}
