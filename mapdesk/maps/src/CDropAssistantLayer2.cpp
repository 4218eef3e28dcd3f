// Rows of the layer-2 tables dropped onto a map page: connection records
// between two devices, port records (a switch port and what it connects to)
// and neighbour-protocol entries, each list as one undo step. The program has
// no layer-2 table window to drag them from; the entries arrive through these
// operations only.
#include "maps/CDropAssistant.h"

#include "maps/CTopologyView.h"
#include "maps/MapDrawing.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "corelib/CoreLog.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/IpAddress.h"

#include "mfc/CWinApp.h"

#include <log4cpp/Category.hh>

#include <cctype>

namespace maps {

namespace {

// Turns rows of layer-2 connection data into devices, port symbols and links on a page. Connection
// rows go straight to the relation drawing, while port rows first have their ports resolved and
// their first device placed. Neighbour entries choose a path: switch ports are handled as port
// rows, and routers on a layer-3 page are placed in pairs and joined directly or over a LAN
// segment. Each list gathers its changes in one bundle, which FinishDrop commits. The entry points
// check the page and the workspace data before calling DropPortEntry, which uses both without a
// check.
log4cpp::Category& Log() {
    return CoreLog::Get("gui");
}

// The number of a port-channel port ("Po12" is 12), or 0.
int ChannelNumber(const SwitchPort& port) {
    // A channel group set on the port wins over the number in its name.
    if (port.channelGroup > 0)
        return port.channelGroup;
    const std::string shortName = InterfaceTypeCfg::Instance().getShortIfName(port.name);
    if (shortName.rfind("Po", 0) != 0)
        return 0;
    // Reading stops at the first character that is no digit: "Po12" gives 1, then 1 * 10 + 2 = 12.
    // "Po" alone gives 0.
    int number = 0;
    for (std::size_t i = 2; i < shortName.size() && std::isdigit(static_cast<unsigned char>(shortName[i]));
         ++i)
        number = number * 10 + (shortName[i] - '0');
    return number;
}

// The port an entry connects through: a channel port of a switch is its
// first member port; with subInterfaces a sub-interface is its parent first.
std::string ResolvePort(const GlobalDevstock& topo, const std::string& device, const std::string& port,
                        bool subInterfaces) {
    // A port the workspace does not know keeps the name it came with.
    SwitchPort found = topo.FindSwitchPort(device, port);
    if (!found.isValid())
        return port;
    if (subInterfaces && found.isSubIf()) {
        // The parent's name is the part before the first dot, so "Gi0/1.10" looks for "Gi0/1". If
        // there is no such port, the sub-interface itself is used.
        const SwitchPort parent = topo.FindSwitchPort(device, found.name.substr(0, found.name.find('.')));
        if (!parent.isValid())
            return found.name;
        found = parent;
    }
    if (!found.isChannelPort() || !topo.FindDevice(device).isSwitch())
        return found.name;
    const int channel = ChannelNumber(found);
    // The channel port may carry the same group number as its members, so names that shorten to
    // "Po" are skipped. With channel 0 or no member found, the channel port's own name is
    // returned.
    for (const SwitchPort& member : topo.GetSwitchPorts(device))
        if (channel > 0 && member.channelGroup == channel &&
            InterfaceTypeCfg::Instance().getShortIfName(member.name).rfind("Po", 0) != 0)
            return member.name;
    return found.name;
}

} // namespace

// Commit ignores an empty bundle, so a drop that recorded nothing leaves no undo step.
void CDropAssistant::FinishDrop(std::unique_ptr<canvas::CXCmdMultiple> bundle) {
    m_view.VerifyMap();
    Commit(std::move(bundle));
    m_view.SyncScrollBar();
    m_view.Invalidate(TRUE);
}

// The result tells the caller whether to go on with the list: true also covers an entry that was
// left out, and false is kept for an unregistered device type. The page and the workspace data
// must exist.
bool CDropAssistant::DropPortEntry(const ConnectRelation& entry, bool subInterfaces, int x, int y,
                                   canvas::CXCmdMultiple& bundle) {
    canvas::CNetMap& map = *Map();
    const GlobalDevstock& topo = *m_view.GetCurrentGlobalDevstock();
    if (entry.interfaceA.empty() && entry.deviceB.empty()) {
        // A switch group of the layer-2 module: the program keeps none.
        Log().warn("drop: the workspace has no switch group \"%s\"; left out", entry.deviceA.c_str());
        return true;
    }
    if (QVDeviceFactory::Instance()->GetRegister(entry.deviceTypeA) == nullptr) {
        Log().warn("drop: %s has the device type %d, which is not registered; the drop ends here",
                   entry.deviceA.c_str(), entry.deviceTypeA);
        return false;
    }
    const TopoDevice a = topo.FindDevice(entry.deviceA);
    if (!a.isValid()) {
        Log().warn("drop: the workspace has no device \"%s\"; left out", entry.deviceA.c_str());
        return true;
    }
    // Work goes on with a copy that carries the workspace's own device name and the resolved
    // ports; the caller's entry is unchanged.
    ConnectRelation resolved = entry;
    resolved.deviceA = a.getName();
    resolved.interfaceA = ResolvePort(topo, a.getName(), entry.interfaceA, subInterfaces);
    resolved.interfaceB = ResolvePort(topo, entry.deviceB, entry.interfaceB, subInterfaces);
    // The result is not needed: a device already on the page gives 0, and the lookup below finds
    // it as well as a new one.
    AddDeviceToMap(a.getSubType(), x, y, a.getName(), a.getName(), &bundle, true, true);
    canvas::CCompDevice* device = FindDevice(a.getName());
    // The port symbol is added when the page has none for this port, so dropping the same row
    // again does not double it.
    if (device && !resolved.interfaceA.empty() &&
        !map.GetMapCompFinder().FindSwitchPort(a.getName(), resolved.interfaceA))
        AddSwitchPortSymbol(*device, resolved.interfaceA, bundle);
    DropConnectionRelations(map, topo, {resolved}, QPoint(x, y), bundle);
    return true;
}

void CDropAssistant::DropConnectionEntries(const std::vector<ConnectRelation>& entries, int x, int y) {
    canvas::CNetMap* map = Map();
    if (!map)
        return;
    if (map->GetNetMapType() != canvas::kMapL2) {
        AfxMessageBox(kOnlyL2Page, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    if (entries.empty() || !topo)
        return;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    // With no relation drawn, the bundle is discarded and the user gets a message instead of an
    // undo step.
    if (DropConnectionRelations(*map, *topo, entries, QPoint(x, y), *bundle) == 0) {
        AfxMessageBox(kNotInWorkspace, MB_OK | MB_ICONINFORMATION);
        return;
    }
    FinishDrop(std::move(bundle));
}

void CDropAssistant::DropPortEntries(const std::vector<ConnectRelation>& entries, int x, int y) {
    canvas::CNetMap* map = Map();
    if (!map)
        return;
    if (map->GetNetMapType() != canvas::kMapL2) {
        AfxMessageBox(kOnlyL2Page, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_view.GetCurrentGlobalDevstock() || entries.empty())
        return;
    // An entry that ends the drop leaves what came before it as the drop's
    // one undo step.
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    // Sub-interfaces are kept as they are here, whereas neighbour entries are taken to their
    // parent port.
    for (const ConnectRelation& entry : entries)
        if (!DropPortEntry(entry, false, x, y, *bundle))
            break;
    FinishDrop(std::move(bundle));
}

int CDropAssistant::DropCdpEntries(const std::vector<ConnectRelation>& entries, int x, int y) {
    canvas::CNetMap* map = Map();
    if (!map || entries.empty())
        return 0;
    // The result is the number of entries received, not of devices placed, and is returned even
    // when the drop ends in a message. 0 means no page or an empty list.
    const int count = static_cast<int>(entries.size());
    const ConnectRelation& first = entries.front();
    // The first entry decides for the whole list. A type of -1 marks an end that is missing, and
    // the first device is named if both are.
    if (first.deviceTypeA == -1 || first.deviceTypeB == -1) {
        const std::string& missing = first.deviceTypeA == -1 ? first.deviceA : first.deviceB;
        AfxMessageBox(StrFormat(kCdpDeviceMissing, missing).c_str(), MB_OK | MB_ICONINFORMATION);
        return count;
    }
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    if (!topo)
        return count;
    // One end known as a switch port is enough to treat the list as port rows.
    const bool switchPorts = topo->FindSwitchPort(first.deviceA, first.interfaceA).isValid() ||
                             topo->FindSwitchPort(first.deviceB, first.interfaceB).isValid();
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    if (switchPorts) {
        if (map->GetNetMapType() != canvas::kMapL2) {
            AfxMessageBox(kOnlyL2Page, MB_OK | MB_ICONINFORMATION);
            return count;
        }
        for (const ConnectRelation& entry : entries)
            if (!DropPortEntry(entry, true, x, y, *bundle))
                break;
        FinishDrop(std::move(bundle));
        return count;
    }
    // DropConnectionEntries makes its own bundle and itself refuses a page that is not layer 2;
    // the bundle made above is dropped empty.
    if (map->GetNetMapType() != canvas::kMapL3) {
        DropConnectionEntries(entries, x, y);
        return count;
    }
    // Routers on a layer-3 page: both ends, joined over the segment between
    // their interfaces.
    canvas::CMapEditCtrl& edit = *m_view.GetMapEditCtrl();
    for (const ConnectRelation& entry : entries) {
        // The view answers each request with a device, or null if there is none. The second is
        // asked for 150 to the right and 100 below, so a drop at (200, 200) puts it at (350, 300).
        canvas::CCompDevice* a = RequestDevice(entry.deviceTypeA, QPoint(x, y), entry.deviceA, bundle.get());
        canvas::CCompDevice* b =
            RequestDevice(entry.deviceTypeB, QPoint(x + 150, y + 100), entry.deviceB, bundle.get());
        if (!a || !b)
            continue;
        // Each pair replaces the selection left by the entry before it.
        edit.SelectClear();
        edit.SetObjectSelect(a, true);
        edit.SetObjectSelect(b, true);
        const std::optional<TopoInterface> ia = topo->FindInterface(a->GetDevNmgrID(), entry.interfaceA);
        const std::optional<TopoInterface> ib = topo->FindInterface(b->GetDevNmgrID(), entry.interfaceB);
        // The two devices stay on the page without a link when an interface is unknown or disabled
        // for a duplicate address.
        if (!ia || !ib || ia->isDuplicateIpDisable() || ib->isDuplicateIpDisable())
            continue;
        // Interfaces without an address never count as sharing a subnet, so they are linked
        // directly.
        const bool sameSubnet =
            !ia->ip.isNull() && !ib->ip.isNull() && NetAddress(ia->ip) == NetAddress(ib->ip);
        if (!sameSubnet) {
            LinkDevices(*map, *a, ia->name, *b, ib->name, *bundle);
            continue;
        }
        const std::string lan = NetAddress(ia->ip).textForm();
        // A segment that the page shows as a link gets no symbol, so the two routers are joined
        // directly.
        if (IsShownAsLink(lan)) {
            LinkDevices(*map, *a, ia->name, *b, ib->name, *bundle);
            continue;
        }
        // The segment goes 60 below the midpoint: centres at (200, 200) and (350, 300) give (275,
        // 250), then (275, 310).
        const QPoint middle = (a->Center() + b->Center()) / 2 + QPoint(0, 60);
        // A segment already on the page is reused: the call adds nothing, and the lookup by name
        // finds it for the two links.
        AddDeviceToMap(DeviceType::lan_segment, middle.x(), middle.y(), lan, lan, bundle.get(), false, false);
        if (canvas::CCompDevice* segment = FindDevice(lan)) {
            // The segment's end of each link has no interface, hence the empty name.
            LinkDevices(*map, *a, ia->name, *segment, "", *bundle);
            LinkDevices(*map, *b, ib->name, *segment, "", *bundle);
        }
    }
    // All pairs of the list share this one undo step.
    FinishDrop(std::move(bundle));
    return count;
}

} // namespace maps
