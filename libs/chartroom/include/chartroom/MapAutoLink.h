// Automatic linking of map devices: the links of the workspace topology
// between devices an engineer picked are drawn onto the map, as one undo
// step, apart from any window so that it can be checked on its own.
#pragma once

#include <list>
#include <string>

struct LinkEntry;

class GlobalDevstock;
class AutoLinkFilter;
namespace canvas {
class CNetMap;
class CCompBase;
class CXCmdMultiple;
} // namespace canvas

namespace chartroom {

// Whether the map shows a link between these ends, either way round; maps
// often name ports in their short form where the topology has the full one.
bool IsLinkShown(const canvas::CNetMap& map, const std::string& dev0, const std::string& port0,
                 const std::string& dev1, const std::string& port1);

// Every topology link of the map's layer (layer 2 on a layer-2 map, layer 3
// otherwise) whose two ends are devices of the selection and that the map does
// not show yet (either way round, ports written short or full) becomes a link
// of the given width; each addition is done and put into the bundle. Returns
// how many links were added. With both layers, the links of either layer.
int AutoLinkDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& selection,
                    const GlobalDevstock& topo, int width, canvas::CXCmdMultiple& bundle,
                    bool bothLayers = false);

// How one automatic linking runs.
struct AutoLinkOptions {
    int width = 1;
    // -1 the map's own layer (2 on a layer-2 map, 3 otherwise); 2 or 3 that layer.
    int layer = -1;
    bool bothLayers = false;
    // Draws a LAN of the topology that two of the devices share when the map
    // does not show it yet (only without a filter: a filter's caller draws
    // the LANs it wants).
    bool drawSharedLans = true;
    // LANs and clouds the map shows join the devices, so that a device's link
    // to one of them is drawn.
    bool lansOnMap = false;
    // Restricts the links drawn; see chartroom/AutoLinkFilter.h. Null: all.
    AutoLinkFilter* filter = nullptr;
};

// AutoLinkDevices under the options.
int AutoLinkDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& selection,
                    const GlobalDevstock& topo, const AutoLinkOptions& options,
                    canvas::CXCmdMultiple& bundle);

// The links among devices that have an end at one of the anchors (which
// join the devices themselves), under the options.
int AutoLinkAnchored(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& devices,
                     const std::list<canvas::CCompBase*>& anchors, const GlobalDevstock& topo,
                     const AutoLinkOptions& options, canvas::CXCmdMultiple& bundle);

// Whether the filter lets the topology link be drawn (always without one).
bool FilterAcceptsLink(AutoLinkFilter* filter, const GlobalDevstock& topo, const LinkEntry& link);

// The links of the map's layer that join one of the new devices to another
// new device or to any live device the map shows already, drawn as
// AutoLinkDevices draws them (a LAN that links a new device to another
// device of the map is drawn too); links between two of the older devices
// are left as the map has them. Returns how many links were added.
int AutoLinkNewDevices(canvas::CNetMap& map, const std::list<canvas::CCompBase*>& newDevices,
                       const GlobalDevstock& topo, int width, canvas::CXCmdMultiple& bundle);

} // namespace chartroom
