// Extending a device's neighbours onto a map: which devices the workspace
// topology links to it, and drawing the ones an engineer picked around it,
// linked as the topology links them, as one undo step. Apart from any window
// so that it can be checked on its own.
#pragma once

#include <string>
#include <vector>

class GlobalDevstock;
namespace canvas {
class CNetMap;
class CCompBase;
class CCompDevice;
class CXCmdMultiple;
} // namespace canvas

namespace chartroom {

struct NeighbourEntry {
    std::string name;       // as the workspace names it
    int mainType = 0;       // the workspace's main type (0 when it does not know it)
    std::string localPort;  // the device's interfaces towards it, comma separated
    std::string remotePort; // the neighbour's interfaces, comma separated
    bool onMap = false;     // the page shows it already
    std::string via;        // a site's neighbours: the site's devices facing it, comma separated
};

// Which neighbours a device is extended by: those over links of the map's
// layer (layer 2 on a layer-2 map, layer 3 otherwise), over layer-3 links
// and subnets (IP), over layer-2 links, the switches linked to it over
// either layer, or every device linked to it over either layer.
enum class NeighbourKind { MapLayer, Ip, Layer2, Switch, All };

// The devices the topology links to the device as the kind says, one entry
// each, in the topology's link order.
std::vector<NeighbourEntry> ListNeighbours(const canvas::CNetMap& map, const GlobalDevstock& topo,
                                           const std::string& device,
                                           NeighbourKind kind = NeighbourKind::MapLayer);

// Draws the named devices of the topology onto the map, each once (those
// the map shows already are left where they are), links them as the
// topology links them, links the new ones to the devices the page showed
// before, and lays out the new ones (the whole page when it showed no device
// before; the devices it showed stay where they are). Each addition goes
// into the bundle. Returns how many devices and links were added.
int DiagramDevices(canvas::CNetMap& map, const GlobalDevstock& topo, const std::vector<std::string>& names,
                   int linkWidth, canvas::CXCmdMultiple& bundle);

// Draws the named neighbours (all of them when names is empty) that the map
// does not show around the device symbol, clear of what is on the page, and
// then every topology link between the device, the named neighbours and
// those already shown. Each change is done and put into the bundle. Returns
// how many devices and links were added.
// The neighbours are those of the kind; they are linked over the layers
// the kind reaches.
int AddNeighbours(canvas::CNetMap& map, canvas::CCompDevice& device, const GlobalDevstock& topo,
                  const std::vector<std::string>& names, int linkWidth, canvas::CXCmdMultiple& bundle,
                  NeighbourKind kind = NeighbourKind::MapLayer);

// The neighbours of a site: for each of its devices in turn the topology's
// neighbours of that device on the map's layer, each name once and none of
// the site's own devices. An entry met through several site devices lists
// them all, with their interfaces.
std::vector<NeighbourEntry> ListSiteNeighbours(const canvas::CNetMap& map, const GlobalDevstock& topo,
                                               const std::vector<std::string>& siteDevices);

// As AddNeighbours for a site object whose devices are named: the named
// neighbours of the site (all of them when names is empty) that the map does
// not show are drawn around the site, clear of it, and linked to the site's
// devices facing them and to their other neighbours that the page shows.
int AddSiteNeighbours(canvas::CNetMap& map, const canvas::CCompBase& site, const GlobalDevstock& topo,
                      const std::vector<std::string>& siteDevices, const std::vector<std::string>& names,
                      int linkWidth, canvas::CXCmdMultiple& bundle);

} // namespace chartroom
