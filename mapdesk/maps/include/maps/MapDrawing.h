// What other modules draw onto a map page through its view: a link group
// with its title, an IP SLA link, an unknown device on its LAN and layer-2
// relations. Plain model code: each operation puts its changes, already
// done, into the caller's bundle, which the view makes one undo step.
#pragma once

#include "chartroom/ConnectRelation.h"
#include "maps/MapLayoutSteps.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

class GlobalDevstock;
class LinkGroup;
namespace canvas {
class CNetMap;
class CCompDevice;
class CCompRichText;
class CXCmdMultiple;
} // namespace canvas

namespace maps {

// The page grows to hold the rectangle (with a margin beyond it).
void GrowPageFor(canvas::CNetMap& map, const QRect& rect);

// A link between two devices of the page, ports in the short form the show
// tables print; nothing when the page shows it already. The link is added
// and put into the bundle. True when added.
bool LinkDevices(canvas::CNetMap& map, const canvas::CCompDevice& a, const std::string& portA,
                 const canvas::CCompDevice& b, const std::string& portB, canvas::CXCmdMultiple& bundle);

// The group's link entries (both end devices and the link between the named
// interfaces) and its lone devices. Devices the page shows already are used
// where they are; a device takes the workspace's name and main type when the
// workspace knows it, else it is drawn as an unknown device. A link the page
// shows already (either way round, ports short or full) is not drawn again.
// When anything was added the page is laid out as part of the step. Returns
// how many devices and links were added.
int DrawLinkGroupOnMap(canvas::CNetMap& map, const GlobalDevstock* topo, const LinkGroup& group,
                       canvas::CXCmdMultiple& bundle);

// The title box of a map drawn from a link group: the rectangle (100, 50) to
// (600, 150) of the window at the page's zoom, filled white with a white
// frame of width 0, holding the name on its first line (blue, bold, 10 pt,
// centred) and the description below it (Arial 8 pt, black, left).
std::unique_ptr<canvas::CCompRichText> MakeLinkGroupTitle(const std::string& name,
                                                          const std::string& description, double zoom);
// The title's rich text alone.
std::string LinkGroupTitleHtml(const std::string& name, const std::string& description);

// "IP SLA " + operation + ", " + target.
std::string IpSlaLinkText(const std::string& operation, const std::string& target);
// Draws the source and target devices when the page lacks them (a missing
// source at (100, 100), a missing target 300 units right of the source at
// the height of its centre, each moved to a free spot) and the IP SLA link
// from source to target whose port name at the source end and label read
// text. A link with that text between the two is not drawn twice. False
// when a name is empty or both name the same device.
bool AddIpSlaLink(canvas::CNetMap& map, const GlobalDevstock* topo, const std::string& source,
                  const std::string& target, const std::string& text, canvas::CXCmdMultiple& bundle);

// An unknown device of that name at the first free spot from point (spacing
// 50 and 10; point becomes the spot's top-left corner), unless the page
// shows a device of the name already (point becomes where it is). The
// page's device of the name; null for an empty name.
canvas::CCompDevice* AddUnknownDevice(canvas::CNetMap& map, const std::string& name, QPoint& point,
                                      canvas::CXCmdMultiple& bundle);
// Puts an unknown device of that name at the first free spot from point
// (spacing 50 and 10; point becomes the spot) unless the page shows it
// already (point becomes where it is), then extends it onto its LAN: when
// the name is an address, every device of the page with an interface on a
// subnet that holds the address is linked to it through that interface.
void AddUnknownDeviceOnLan(canvas::CNetMap& map, const GlobalDevstock* topo, const std::string& name,
                           QPoint& point, canvas::CXCmdMultiple& bundle);

// The named workspace devices for a selection: those the page shows are
// kept where they are, the others the workspace knows are drawn at free
// spots from (300, 300) (names it does not know are passed over), then the
// workspace's links among them all are drawn with the given width. The
// page is laid out as part of the step when layoutWholeMap is set or it
// showed no device before; otherwise the new devices are laid out beside
// what it shows, which stays where it is. kept receives the page's devices of the names,
// in name order. Returns how many devices were added.
int AddWorkspaceDevices(canvas::CNetMap& map, const GlobalDevstock& topo,
                        const std::vector<std::string>& names, bool layoutWholeMap, int linkWidth,
                        canvas::CXCmdMultiple& bundle, std::vector<canvas::CCompDevice*>& kept);

// Whether a relation's end is a device the map may draw: an end-system type
// always, any other only when the workspace holds a device of that name.
bool IsDeviceKnown(const std::string& name, int deviceType, const GlobalDevstock& topo);
// Draws layer-2 relations at a point of the page: a relation with both ends
// known gets both devices (those missing at free spots near the point) and
// the link between their interfaces; with one end known only that device is
// drawn; with none nothing. Returns how many relations had a known end.
int DropConnectionRelations(canvas::CNetMap& map, const GlobalDevstock& topo,
                            const std::vector<ConnectRelation>& relations, QPoint point,
                            canvas::CXCmdMultiple& bundle);

} // namespace maps
