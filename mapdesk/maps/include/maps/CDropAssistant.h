// What a drop onto a map page turns into. The assistant is made on the stack
// for one call on one page view: a drag item text (devices, switch ports,
// interfaces, device groups, sites, network segments and map objects of the
// workspace), route entries of a route-table window, layer-2 table rows,
// dropped files. Every drop that changes the page is one undo step, and a
// drop that is refused changes nothing. It is also the shared way in which
// view commands add a device or a site to a page, colour devices by their
// route changes and run a route propagation over the page's devices.
//
// A drag text comes from outside the program as much as from its own panes,
// so nothing in it is trusted: every device, interface, group and site is
// looked up by name in the open workspace, and what the workspace does not
// know is left out with a line in the log. Ids in the text are never read as
// addresses of anything.
#pragma once

#include "chartroom/ConnectRelation.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVGuid2.h"
#include "mapcommands/RouteEntryDrag.h"
#include "netprims/IpAddress.h"

#include "mfc/AfxTypes.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTopologyView;
class DeviceSetting;
class QMimeData;
namespace canvas {
class CCompBase;
class CCompDevice;
class CCompSite;
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace maps {

// The view's private messages the assistant sends: create a device on the
// page (0x60C) and lay the selection out (0x60E). Each carries a lent
// registered payload (corelib/FrameMessages.h) in lParam, never an address.
constexpr UINT kMsgDropDeviceRequest = 0x60C;
constexpr UINT kMsgLayoutRequest = 0x60E;
struct DropDeviceRequest {
    int deviceType = 0;                      // a registered device type
    int x = 0, y = 0;                        // where the device goes, in map units (moved to a free spot)
    std::string name;                        // the device's workspace name
    canvas::CXCmdMultiple* bundle = nullptr; // the sender's undo bundle, or none
    // Out: the page's device of that name after the request (new or there
    // before), null when there is none.
    canvas::CCompDevice* device = nullptr;
};
using DropDeviceRequestPayload = ValuePayload<0x44445251, DropDeviceRequest>; // "DDRQ"
// The selection is laid out into the bundle (moves recorded for undo).
using LayoutRequestPayload = ValuePayload<0x4C415951, canvas::CXCmdMultiple*>; // "LAYQ"

// One device of a route-change list (message 1096 of the message receiver):
// the device and the bounds of its route-change count. Devices of the same
// bounds share a colour category named "<lower>-<upper>".
struct RouteChangeEntry {
    std::string device;
    int lower = 0;
    int upper = 0;
};
using RouteChangeListPayload = ValuePayload<0x52544348, std::vector<RouteChangeEntry>>; // "RTCH"

// What a route propagation is run with.
struct RoutePropagationParams {
    std::string destination;
    std::string maskLength; // empty or "0": the destination's class mask
    std::string firstFolderName, secondFolderName;
    std::string firstFolderPath, secondFolderPath;
    std::string name; // what a saved result is called
    int clearOld = 0;
    int useSecond = 0;
    int save = 0;
    int details = 0;
    bool firstFlag = false;
    bool secondFlag = false;
    int firstColour = 255;
    int secondColour = 0xFF0000;
};
// The caller's request: the destination and the two data folders.
struct RoutePropagationRequest {
    std::string destination;
    std::string secondFolder;
    std::string firstFolder;
};

class CDropAssistant {
public:
    explicit CDropAssistant(CTopologyView& view);
    virtual ~CDropAssistant() = default;
    CDropAssistant(const CDropAssistant&) = delete;
    CDropAssistant& operator=(const CDropAssistant&) = delete;

    // ---- the drop entry (CDropAssistant.cpp) ----
    // A client point of the page in map units: the point plus the scroll
    // position, divided by the zoom, truncated toward zero.
    static CPoint ClientToMapPoint(CPoint client, CPoint scroll, double zoom);
    // A drop at a client point of the page: 1 when it was handled.
    int DropOleData(const QMimeData& data, CPoint client);
    // The same at a point in map units. Route entries, dropped files (handed
    // to the main window as WM_DROPFILES) and the drag item text, in that
    // order; a read-only page refuses route entries and text with
    // kReadOnlyText and changes nothing.
    int DropMimeData(const QMimeData& data, int x, int y);
    // The drag item text at a point in map units. A text with a piece that
    // is no item is refused whole (0) before anything is placed; otherwise
    // the items go onto the page one after another from the point, linked,
    // as one undo step, and 1 is returned.
    int DropText(const std::string& text, int x, int y);
    // After a text drop: the dropped devices are linked to each other and
    // to the devices the page shows already, and the new ones laid out, into
    // the bundle; a first device dropped alone on an empty layer-3 page
    // offers its neighbours.
    void LinkDroppedDevices(const std::vector<std::string>& names, canvas::CCompDevice* firstNew,
                            canvas::CXCmdMultiple& bundle);
    static constexpr const char* kReadOnlyText = "The current D-graph is read only.";

    // ---- adding devices (CDropAssistantDevices.cpp) ----
    // Adds a device symbol of that registered device type, centred on
    // (x, y), named name, into bundle (or as an undo step of its own). A
    // device of that name already on the page is blinked and centred
    // instead. 1 when a device was added; 0 when nothing was: the name is on
    // the page, empty, drawn as a link on a layer-3 page, of an unknown type,
    // or the page refused the symbol (a locked page). A LAN dropped on a
    // layer-2 page is replaced by the layer-2 devices on it.
    virtual int AddDeviceToMap(int deviceType, int x, int y, const std::string& label,
                               const std::string& name, canvas::CXCmdMultiple* bundle, bool reportLan,
                               bool autoLink);
    static constexpr const char* kLanNotDiscovered = "The L2 topology of this LAN has not been discovered.";
    // Whether a segment of that name is drawn as a link rather than a LAN
    // symbol: a subnet whose mask is 30 bits or longer.
    static bool IsShownAsLink(const std::string& name);
    // Selects the object, lights it up for a moment and scrolls it into the
    // middle of the page.
    void BlinkObject(canvas::CCompBase* object);
    // The devices this assistant has put on the page, in order.
    const std::vector<canvas::CCompDevice*>& GetPlacedDevices() const { return m_placed; }

    // ---- workspace objects (CDropAssistantObjects.cpp) ----
    // A workspace object by its kind (devices, switch ports, interfaces,
    // device groups, sites); 1 when handled, 0 when refused. For a switch
    // port deviceName comes back as the switch's name.
    int DropObjectByType(std::uint32_t id, int kind, const std::string& name, int x, int y,
                         canvas::CXCmdMultiple* bundle, std::string& deviceName);
    // A network segment: a LAN, a segment device or a switch group.
    int DropSegment(std::uint32_t id, int kind, const std::string& name, int x, int y,
                    const std::string& label, bool reportLan, bool autoLink,
                    canvas::CXCmdMultiple* bundle = nullptr);
    // A device group: on a layer-2 page its devices with their links, on
    // another page one group object. False for a group the workspace lacks.
    bool DropDeviceGroup(const std::string& group, int x, int y, canvas::CXCmdMultiple* bundle = nullptr);
    void DropSwitchGroup(const std::string& group, int x, int y);
    // A site object of the workspace's site (null when refused or unknown);
    // one already on the page is blinked and returned.
    virtual canvas::CCompSite* DropSite(const std::string& site, int x, int y, canvas::CXCmdMultiple* bundle);
    // The half width and height of a site object of that level.
    static QSize SiteHalfSize(int level);
    // A port symbol for a switch of the page (in a row below it), into the
    // bundle; null for a device that is no switch.
    canvas::CCompDevice* AddSwitchPortSymbol(canvas::CCompDevice& device, const std::string& port,
                                             canvas::CXCmdMultiple& bundle);
    static constexpr int kPortSize = 20;
    static constexpr int kPortSpacing = 30;
    static constexpr const char* kSiteNotOnL2 = "The Site cannot be dragged to the L2 page.";
    static constexpr const char* kSwitchGroupOnlyL2 = "A switch group can only be dragged to the L2 page.";
    static constexpr const char* kShownAsLink =
        "The LAN or WAN with the mask length equal or larger than 30 is drawn as a link.";

    // ---- map objects (CDropAssistantObjects.cpp) ----
    // A saved path (kind 3, the name the path marker) through the page's
    // path commands; monitors (5) and propagation results (8) have no map
    // objects in this program and are refused. 1 when a path was added.
    int DropPathletItem(QVGuid2 id, int kind, const std::string& name, int x, int y);

    // ---- layer-2 entries (CDropAssistantLayer2.cpp) ----
    void DropConnectionEntries(const std::vector<ConnectRelation>& entries, int x, int y);
    void DropPortEntries(const std::vector<ConnectRelation>& entries, int x, int y);
    int DropCdpEntries(const std::vector<ConnectRelation>& entries, int x, int y);
    static constexpr const char* kOnlyL2Page = "This item can only be dragged to the L2 page.";
    static constexpr const char* kNotInWorkspace =
        "Failed to map this entry because this IP device not exist in the workspace.";
    static constexpr const char* kCdpDeviceMissing =
        "The device {0} is not in current workspace, you can not drag and drop this CDP entry to map.";

    // ---- route-table entries (CDropAssistantRoutes.cpp) ----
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

    // ---- route propagation and route-change colours (CDropAssistantPropagation.cpp) ----
    // The parameters of a propagation, as the engineer confirms them in the
    // route propagation settings dialog; false when it is cancelled.
    virtual bool GetRoutePropagationParams(RoutePropagationParams& out,
                                           const RoutePropagationRequest& request);
    // Where traffic to the destination goes from the page's devices, in one
    // or both data folders, drawn on the page. False when it did not run.
    bool RunRoutePropagation(const RoutePropagationRequest& request);
    // Why a propagation did not run, or what it could not reach: a message
    // box for the engineer here.
    virtual void TellPropagation(const std::string& text);
    // Whether the first folder's propagation is drawn when the second
    // folder's cannot run (told through TellPropagation); here nothing is.
    virtual bool KeepsFirstWhenSecondFails() const { return false; }
    // The destination network of the parameters: the address with the mask
    // of the mask length, or its class mask when the length is 0 or empty.
    static std::optional<NetAddress> PropagationNetwork(const RoutePropagationParams& params);
    // Colours the listed devices of the page through route-change colour
    // categories, one per pair of bounds.
    void ApplyRouteChangeColors(const std::vector<RouteChangeEntry>& changes);
    static constexpr const char* kRouteChangeTag = "QV-OBJ-TAG-RT-CHANGE-NUM-COLOR-CATEGORY";
    // The colour of a category of route-change counts: green for no change,
    // through yellow and orange to red for ten changes or more.
    static QColor RouteChangeColour(int lower, int upper);

    // The centre of the next symbol after one centred at centre: the first
    // free spot from there (NetMapHelper::GetAppropriatePos with spacing).
    static QPoint NextFreeCentre(QPoint centre, const canvas::CNetMap& map, int hSpace = 50, int vSpace = 10);

protected:
    canvas::CNetMap* Map() const;
    // The page's device of that name, or null.
    canvas::CCompDevice* FindDevice(const std::string& name) const;
    // Adds a finished bundle to the page's undo list (an empty one is dropped).
    void Commit(std::unique_ptr<canvas::CXCmdMultiple> bundle);
    // Sends the page a device drop request; the page's device of the name
    // afterwards, or null.
    canvas::CCompDevice* RequestDevice(int deviceType, QPoint at, const std::string& name,
                                       canvas::CXCmdMultiple* bundle);
    // The end of a layer-2 drop: the page is checked, the bundle becomes
    // its one undo step, the page repainted.
    void FinishDrop(std::unique_ptr<canvas::CXCmdMultiple> bundle);
    // One port entry into the bundle; false when it ends the drop (a device
    // type the registry does not know).
    bool DropPortEntry(const ConnectRelation& entry, bool subInterfaces, int x, int y,
                       canvas::CXCmdMultiple& bundle);
    // Lays the devices out into the bundle through the page's layout request
    // (they become the selection).
    void LayoutDevices(const std::vector<canvas::CCompDevice*>& devices, canvas::CXCmdMultiple& bundle);

    CTopologyView& m_view;
    std::vector<canvas::CCompDevice*> m_placed;
};

// The assistant for callers without a user: the destination of a route
// propagation is its own, and the parameters are fixed.
class CDropAssistantForDocument : public CDropAssistant {
public:
    using CDropAssistant::CDropAssistant;
    // An address, optionally followed by "/" and a mask length.
    void SetDestination(const std::string& destination) { m_destination = destination; }
    const std::string& GetDestination() const { return m_destination; }
    bool GetRoutePropagationParams(RoutePropagationParams& out,
                                   const RoutePropagationRequest& request) override;
    // A document shows no message: the reason becomes the last error.
    void TellPropagation(const std::string& text) override;
    // A document shows what the first folder gives, and says why the
    // second is missing.
    bool KeepsFirstWhenSecondFails() const override { return true; }

private:
    std::string m_destination;
};

} // namespace maps
