// What a drop onto a map page turns into: for route entries dragged from a
// route-table window, where the routes lead (the neighbours behind a
// connected route's interface, the next-hop device with a route illustration
// for a route over a named next hop), one undo step per drop.
#pragma once

#include "mapcommands/RouteEntryDrag.h"

#include <string>

class CTopologyView;
class DeviceSetting;
class QMimeData;
namespace canvas {
class CXCmdMultiple;
}

namespace maps {

class CDropAssistant {
public:
    explicit CDropAssistant(CTopologyView& view) : m_view(view) {}

    // A drop of the data at (x, y) in map units: 1 when it was handled.
    int DropMimeData(const QMimeData& data, int x, int y);
    // Only on a layer-3 page; a device the workspace has no settings of adds
    // nothing.
    void DropRouteEntries(const mapcommands::RouteEntryDrag& drag, int x, int y);
    void DropRouteEntry(const mapcommands::RouteEntryItem& entry, canvas::CXCmdMultiple& bundle,
                        const DeviceSetting& device, int& x, int& y);
    // The neighbours behind the route's interface: mode 0 for a connected
    // route, 1 for a route over an address of no known device.
    void ConnectRouteEntry(const mapcommands::RouteEntryItem& entry, const std::string& device, int mode,
                           canvas::CXCmdMultiple& bundle, int x, int y);

    // How far right of a table's device drawn for the drop its routes' devices start.
    static constexpr int kBesideSource = 120;
    static constexpr const char* kRouteOwnText = "Route {0} belongs to the current device ({1}).";
    // The device's workspace settings by name: its access settings, else
    // what the workspace topology knows of it (name and type). False for a
    // device the workspace does not know.
    static bool WorkspaceSettings(const std::string& name, DeviceSetting& out);

private:
    CTopologyView& m_view;
};

} // namespace maps
