// Route entries dropped onto a map page from a route-table window: where
// the routes lead (the neighbours behind a connected route's interface, the
// next-hop device with a route illustration for a route over a named next
// hop), one undo step per drop.
#include "maps/CDropAssistant.h"

#include "maps/CTopologyView.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/MapNeighbours.h"
#include "corelib/StrFormat.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DeviceSetting.h"
#include "netprims/IpAddress.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QString>

namespace maps {

namespace {

// Qt's comparison ignores case for letters beyond ASCII too.
bool SameText(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Whether the comma-separated interface list names the interface.
bool ListsInterface(const std::string& list, const std::string& name) {
    // Compares whole names without regard to case or surrounding blanks. Short and full forms do
    // not match here: "Gi0/1" is not found in a list that says "GigabitEthernet0/1".
    for (const QString& part : QString::fromStdString(list).split(','))
        if (part.trimmed().compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The device symbol of the page, drawn at (x, y) first when the page lacks
// it.
canvas::CCompDevice* DeviceOnPage(canvas::CNetMap& map, const GlobalDevstock& topo, const std::string& name,
                                  int x, int y, canvas::CXCmdMultiple& bundle) {
    if (canvas::CCompDevice* d = map.GetMapCompFinder().FindDevice(name))
        return d;
    const TopoDevice dev = topo.FindDevice(name);
    if (!dev.isValid())
        return nullptr;
    // A device without a main type still gets a symbol, the one for unknown devices.
    const int type = dev.getMainType() > 0 ? dev.getMainType() : canvas::kTypeUnknownDevice;
    auto symbol = type == canvas::kTypeSwitch ? std::make_unique<canvas::CCompSwitch>()
                                              : std::make_unique<canvas::CCompDevice>(type);
    symbol->SetName(dev.getName());
    // A 40 by 40 symbol centred on the point: (300, 200) gives a top left corner of (280, 180).
    symbol->SetRect(QRect(x - 20, y - 20, 40, 40));
    canvas::AddComponentAsStep(map, std::move(symbol), bundle);
    // Without this the lookup in the next line could miss the symbol just added and return null
    // for a device that is on the page.
    map.InvalidateFinder();
    return map.GetMapCompFinder().FindDevice(name);
}

} // namespace

// Prefers the full settings of the workspace's device data. Failing that, it builds a minimal
// record with only host name and type from the topology, enough to place and link the device.
// False means that neither source knows the name.
bool CDropAssistant::WorkspaceSettings(const std::string& name, DeviceSetting& out) {
    if (KOMPlus::Instance() != nullptr && KOMPlus::Instance()->GetDeviceSetting(name, out))
        return true;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice device = topo ? topo->FindDevice(name) : TopoDevice();
    if (!device.isValid())
        return false;
    // Clears whatever the failed lookup above may have left in the record.
    out = DeviceSetting();
    out.hostName = device.getName();
    out.deviceType = device.getSubType();
    return true;
}

// Handles a whole drag as one undo step and passes each entry to DropRouteEntry. Pages other than
// L3, empty drags and devices the workspace does not know end the drop silently, before anything
// is drawn.
void CDropAssistant::DropRouteEntries(const mapcommands::RouteEntryDrag& drag, int x, int y) {
    canvas::CNetMap* map = m_view.GetNetMap();
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    if (map == nullptr || map->GetNetMapType() != canvas::kMapL3 || topo == nullptr)
        return;
    if (drag.device.empty() || drag.entries.empty())
        return;
    DeviceSetting settings;
    if (!WorkspaceSettings(drag.device, settings))
        return;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    // The routes start at the table's device: drawn at the drop point when
    // the page lacks it, the routes' devices then beside it.
    if (map->GetMapCompFinder().FindDevice(settings.hostName) == nullptr &&
        DeviceOnPage(*map, *topo, settings.hostName, x, y, *bundle))
        x += kBesideSource;
    // The point is handed on by reference, so a position moved while one entry is drawn carries
    // over to the next. ConnectRouteEntry takes copies and cannot move it.
    for (const mapcommands::RouteEntryItem& entry : drag.entries)
        DropRouteEntry(entry, *bundle, settings, x, y);
    m_view.VerifyMap();
    // Entries that lead nowhere leave the bundle empty, and the page is then neither marked as
    // changed nor given an undo step.
    if (!bundle->IsEmpty()) {
        map->SetModified(true);
        m_view.GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
    }
    m_view.ReCropMapSize();
    m_view.SyncScrollBar();
    m_view.Invalidate(TRUE);
}

// Picks the treatment in a fixed order: discard routes to null0 are dropped, connected routes and
// those whose next hop is an address bring the neighbours behind the outgoing interface, and a
// next hop given by name gets a route illustration.
void CDropAssistant::DropRouteEntry(const mapcommands::RouteEntryItem& entry, canvas::CXCmdMultiple& bundle,
                                    const DeviceSetting& device, int& x, int& y) {
    if (SameText(entry.outInterface, "null0"))
        return;
    // Tested before the next hop, so a connected route goes by its interface whatever its next hop
    // field holds.
    if (entry.type == "C") {
        ConnectRouteEntry(entry, device.hostName, 0, bundle, x, y);
        return;
    }
    if (IpAddress::isValidIpAddress(entry.nextHop)) {
        ConnectRouteEntry(entry, device.hostName, 1, bundle, x, y);
        return;
    }
    // A route without a next hop, or one that names the table's own device, has no second device
    // to draw a curve to.
    if (entry.nextHop.empty() || entry.nextHop == device.hostName)
        return;
    m_view.DrawRouteIllustration(&bundle, device, x, y, entry.nextHop, entry.destination, entry.outInterface,
                                 entry.nextHopAddress);
}

// Finds the neighbours whose local port lists the entry's outgoing interface and links them to the
// device. The mode changes only the message shown when there are none: 0 speaks of the route's
// destination, 1 of the next hop that cannot be shown.
void CDropAssistant::ConnectRouteEntry(const mapcommands::RouteEntryItem& entry, const std::string& device,
                                       int mode, canvas::CXCmdMultiple& bundle, int x, int y) {
    canvas::CNetMap* map = m_view.GetNetMap();
    const GlobalDevstock* topo = m_view.GetCurrentGlobalDevstock();
    if (map == nullptr || topo == nullptr)
        return;
    std::vector<std::string> attached;
    for (const chartroom::NeighbourEntry& n : chartroom::ListNeighbours(*map, *topo, device))
        if (ListsInterface(n.localPort, entry.outInterface))
            attached.push_back(n.name);
    // Leaves before the source device is looked for or drawn, so an entry without neighbours adds
    // nothing to the bundle.
    if (attached.empty()) {
        if (mode == 0)
            AfxMessageBox(StrFormat(kRouteOwnText, entry.destination, device).c_str(),
                          MB_OK | MB_ICONINFORMATION);
        else
            AfxMessageBox(StrFormat(CTopologyView::kCannotSupportDevice, entry.nextHop).c_str(),
                          MB_OK | MB_ICONINFORMATION);
        return;
    }
    // DropRouteEntries has normally put the source on the page by now, and this call then just
    // finds it. It gives null when the topology does not know the device, and nothing is linked.
    if (canvas::CCompDevice* source = DeviceOnPage(*map, *topo, device, x, y, bundle))
        chartroom::AddNeighbours(*map, *source, *topo, attached,
                                 PreferenceSettings::Instance().GetAutoLinkWidth(), bundle);
    // The neighbours are new on the page, and the entries still to come look devices up through
    // the finder.
    map->InvalidateFinder();
}

} // namespace maps
