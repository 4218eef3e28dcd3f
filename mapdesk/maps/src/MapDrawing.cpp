// Drawing what other modules hand a map page: link groups and their titles,
// IP SLA links, unknown devices on a LAN and layer-2 relations.
#include "maps/MapDrawing.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/NetMapHelper.h"
#include "canvas/XCommands.h"
#include "chartroom/MapAutoLayout.h"
#include "chartroom/MapAutoLink.h"
#include "corelib/DeviceType.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/IpAddress.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <set>

namespace maps {

namespace {

// Adds devices, links and labels to a map page as steps of a command bundle the caller supplies. A
// drawing finds or creates its end devices by name through EnsureDevice or AddUnknownDevice, then
// joins them with LinkDevices or, for IP SLA, with a labelled link of its own. Components added
// through AddStep invalidate the finder and enlarge the page, so later lookups in the same drawing
// can rely on them. Link groups and workspace devices finish with a layout when something new was
// drawn. The link group title is only built and returned, not put on the page.
constexpr int kSymbol = canvas::MapRenderer::kSymbolSize;
// Spacing of the free-position search for devices drawn by these operations.
constexpr int kSpaceX = 50;
constexpr int kSpaceY = 10;
// Value type of the label an IP SLA link carries.
constexpr int kIpSlaLabel = 30;

// Switches need their own class; other types are a plain CCompDevice carrying the type number.
// topLeft is the symbol's corner, not its centre.
std::unique_ptr<canvas::CCompDevice> NewSymbol(const std::string& name, int type, QPoint topLeft) {
    std::unique_ptr<canvas::CCompDevice> symbol = type == canvas::kTypeSwitch
                                                      ? std::make_unique<canvas::CCompSwitch>()
                                                      : std::make_unique<canvas::CCompDevice>(type);
    symbol->SetName(name);
    symbol->SetRect(QRect(topLeft, QSize(kSymbol, kSymbol)));
    return symbol;
}

// The caller gives up comp and goes on with the returned pointer. Invalidating the finder lets the
// next FindDevice see the new component; without it a name that occurs twice in one drawing could
// be drawn twice.
canvas::CCompBase* AddStep(canvas::CNetMap& map, std::unique_ptr<canvas::CCompBase> comp,
                           canvas::CXCmdMultiple& bundle) {
    canvas::CCompBase* added = canvas::AddComponentAsStep(map, std::move(comp), bundle);
    map.InvalidateFinder();
    GrowPageFor(map, added->GetRect());
    return added;
}

// The device of that name on the page, drawn at the first free spot from
// `from` when missing: under the workspace's name and main type when the
// workspace knows it, else with the fallback type.
canvas::CCompDevice* EnsureDevice(canvas::CNetMap& map, const GlobalDevstock* topo, const std::string& name,
                                  int fallbackType, QPoint from, canvas::CXCmdMultiple& bundle) {
    if (canvas::CCompDevice* shown = map.GetMapCompFinder().FindDevice(name))
        return shown;
    const TopoDevice known = topo ? topo->FindDevice(name) : TopoDevice{};
    // A known device whose main type is zero or less gets the fallback type but still takes the
    // workspace's name.
    const int type = known.isValid() && known.getMainType() > 0 ? known.getMainType() : fallbackType;
    const QPoint spot = canvas::NetMapHelper::GetAppropriatePos(from, map, kSpaceX, kSpaceY);
    // The cast relies on AddComponentAsStep handing back the component it was given, which
    // NewSymbol makes as a CCompDevice or a class derived from it.
    return static_cast<canvas::CCompDevice*>(
        AddStep(map, NewSymbol(known.isValid() ? known.getName() : name, type, spot), bundle));
}

// Where new devices of a drawing start: below what the page holds.
QPoint FirstSpotBelow(const canvas::CNetMap& map) {
    const QRect extent = map.GetExtent();
    // With content ending at y 400 the search starts at (100, 460).
    return extent.isEmpty() ? QPoint(100, 100) : QPoint(100, extent.bottom() + 60);
}

} // namespace

void GrowPageFor(canvas::CNetMap& map, const QRect& rect) {
    // The page never shrinks, since expandedTo takes the larger value of each side. A rectangle
    // with right 900 and bottom 300 asks for 980 by 380, so a page of 1000 by 350 becomes 1000 by
    // 380.
    map.SetNetMapSize(map.GetNetMapSize().expandedTo(QSize(rect.right() + 80, rect.bottom() + 80)));
}

bool LinkDevices(canvas::CNetMap& map, const canvas::CCompDevice& a, const std::string& portA,
                 const canvas::CCompDevice& b, const std::string& portB, canvas::CXCmdMultiple& bundle) {
    // The check for a shown link gets the port names as the caller gave them; the new link stores
    // their short forms. False means that nothing was added.
    if (&a == &b || chartroom::IsLinkShown(map, a.GetName(), portA, b.GetName(), portB))
        return false;
    const InterfaceTypeCfg& ifs = InterfaceTypeCfg::Instance();
    auto link = std::make_unique<canvas::CCompLink>();
    link->SetEnd(0, a.GetName(), portA.empty() ? "" : ifs.getShortIfName(portA));
    link->SetEnd(1, b.GetName(), portB.empty() ? "" : ifs.getShortIfName(portB));
    canvas::AddComponentAsStep(map, std::move(link), bundle);
    return true;
}

// Returns the number of devices and links added. Devices are counted by how far the bundle grew
// around EnsureDevice, links by LinkDevices returning true; the layout at the end isn't counted.
// With one step per component, two new devices and one new link between them give 3.
int DrawLinkGroupOnMap(canvas::CNetMap& map, const GlobalDevstock* topo, const LinkGroup& group,
                       canvas::CXCmdMultiple& bundle) {
    const std::size_t start = bundle.GetCount();
    // Taken once, before anything is drawn, so that all new devices search from the same spot and
    // not from a bottom edge that moves down with each of them.
    const QPoint from = FirstSpotBelow(map);
    int added = 0;
    const auto device = [&](const std::string& name) -> canvas::CCompDevice* {
        if (name.empty())
            return nullptr;
        const std::size_t count = bundle.GetCount();
        canvas::CCompDevice* d = EnsureDevice(map, topo, name, canvas::kTypeUnknownDevice, from, bundle);
        added += static_cast<int>(bundle.GetCount() - count);
        return d;
    };
    for (const LinkEntry& entry : group.GetLinkEntries()) {
        canvas::CCompDevice* a = device(entry.device1);
        canvas::CCompDevice* b = device(entry.device2);
        // An entry with one empty device name still draws its other end, but gets no link.
        if (a && b && LinkDevices(map, *a, entry.interface1, *b, entry.interface2, bundle))
            ++added;
    }
    for (const DeviceEntry& alone : group.GetAloneDeviceEntries())
        device(alone.name);
    // The bundle may already hold the caller's steps, so it is compared with its count at the
    // start. A group that was fully shown before leaves the arrangement alone.
    if (bundle.GetCount() > start)
        LayoutMapAsStep(map, bundle);
    return added;
}

std::string LinkGroupTitleHtml(const std::string& name, const std::string& description) {
    QTextDocument doc;
    // setPlainText makes one block per line, so the line break gives the name a block of its own
    // that can be formatted apart from the description.
    const std::string text = description.empty() ? name + "\n" : name + "\n" + description;
    doc.setPlainText(QString::fromStdString(text));
    // The whole text first, then the name's line over it.
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat body;
    body.setFontFamilies({"Arial"});
    body.setFontPointSize(8);
    body.setForeground(QColor(0, 0, 0));
    all.mergeCharFormat(body);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    all.mergeBlockFormat(left);

    QTextCursor first(doc.firstBlock());
    first.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat title;
    title.setFontPointSize(10);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 255));
    // Merging replaces only the properties set in the title format: the name keeps Arial from the
    // body format but changes size, weight and colour. In the reverse order the body format would
    // overwrite the title's size and colour.
    first.mergeCharFormat(title);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    first.mergeBlockFormat(centred);
    return doc.toHtml().toStdString();
}

std::unique_ptr<canvas::CCompRichText> MakeLinkGroupTitle(const std::string& name,
                                                          const std::string& description, double zoom) {
    auto box = std::make_unique<canvas::CCompRichText>();
    // The box covers that part of the window, whatever the zoom.
    const double z = zoom > 0 ? zoom : 1.0;
    const auto at = [z](int v) { return static_cast<int>(std::lround(v / z)); };
    // The two-point QRect includes its bottom right corner, hence the -1. At zoom 1 the box is 500
    // by 100; at zoom 2 it runs from (50, 25) to (299, 74).
    box->SetRect(QRect(QPoint(at(100), at(50)), QPoint(at(600) - 1, at(150) - 1)));
    box->SetFillColor(Qt::white);
    box->SetFrameColor(Qt::white);
    box->SetFrameWidth(0);
    box->SetRichText(LinkGroupTitleHtml(name, description));
    return box;
}

std::string IpSlaLinkText(const std::string& operation, const std::string& target) {
    return "IP SLA " + operation + ", " + target;
}

// True means the link is on the page afterwards, whether new or drawn before. The text is stored
// as the port name of the source end, and that is how an earlier link is recognised.
bool AddIpSlaLink(canvas::CNetMap& map, const GlobalDevstock* topo, const std::string& source,
                  const std::string& target, const std::string& text, canvas::CXCmdMultiple& bundle) {
    if (source.empty() || target.empty() || StlHelper::iequals(source, target))
        return false;
    canvas::CCompDevice* from =
        EnsureDevice(map, topo, source, canvas::kTypeEndSystem, QPoint(100, 100), bundle);
    const QRect s = from->GetRect();
    // right() is the last column inside the rectangle, so a source spanning x 100 to 139 puts the
    // target's wished position at x 440, vertically centred on the source. EnsureDevice may still
    // move it to a free spot.
    const QPoint beside(s.right() + 1 + 300, s.top() + s.height() / 2 - kSymbol / 2);
    canvas::CCompDevice* to = EnsureDevice(map, topo, target, canvas::kTypeEndSystem, beside, bundle);
    // Two different names can still lead to one symbol. The source may have been added to the
    // bundle by now, even though the result is false.
    if (from == to)
        return false;
    // Only the same direction with the same text counts as drawn before. A link from target to
    // source, or one with another text, doesn't stop a new one.
    for (const canvas::CCompLink* link : map.GetLinksOf(from->GetName()))
        if (StlHelper::iequals(link->GetDevName(0), from->GetName()) &&
            StlHelper::iequals(link->GetDevName(1), to->GetName()) && link->GetPortName(0) == text)
            return true; // drawn before
    // The link's own name, which its label is attached by, tells the links
    // of one operation between different devices apart.
    auto link = std::make_unique<canvas::CCompLink>();
    link->SetName(from->GetName() + " - " + to->GetName() + ": " + text);
    link->SetEnd(0, from->GetName(), text);
    link->SetEnd(1, to->GetName(), "");
    // Copied before the move below, after which link no longer holds anything; the label is tied
    // to the link by this name.
    const std::string owner = link->GetName();
    canvas::AddComponentAsStep(map, std::move(link), bundle);
    // The label sits above the middle of the link.
    const QPoint a = from->Center(), b = to->Center();
    const QPoint middle((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    auto label = std::make_unique<canvas::CCompLabel>();
    label->SetOwnerName(owner);
    label->SetValueType(kIpSlaLabel);
    label->SetTexts({text});
    // Allows 7 units per byte of text, but at least 60: 20 bytes give 140, 5 bytes give 60.
    const int width = std::max(60, static_cast<int>(text.size()) * 7);
    label->SetRect(QRect(middle.x() - width / 2, middle.y() - 22, width, 16));
    AddStep(map, std::move(label), bundle);
    return true;
}

// point goes in as the wished position and comes back as the top left corner of the symbol, shown
// or new, so the caller can continue from there. An empty name returns null and leaves point
// unchanged.
canvas::CCompDevice* AddUnknownDevice(canvas::CNetMap& map, const std::string& name, QPoint& point,
                                      canvas::CXCmdMultiple& bundle) {
    if (name.empty())
        return nullptr;
    if (canvas::CCompDevice* shown = map.GetMapCompFinder().FindDevice(name)) {
        point = shown->GetRect().topLeft();
        return shown;
    }
    point = canvas::NetMapHelper::GetAppropriatePos(point, map, kSpaceX, kSpaceY);
    return static_cast<canvas::CCompDevice*>(
        AddStep(map, NewSymbol(name, canvas::kTypeUnknownDevice, point), bundle));
}

void AddUnknownDeviceOnLan(canvas::CNetMap& map, const GlobalDevstock* topo, const std::string& name,
                           QPoint& point, canvas::CXCmdMultiple& bundle) {
    canvas::CCompDevice* unknown = AddUnknownDevice(map, name, point, bundle);
    if (!unknown)
        return;
    // Only a name that parses as an IP address can be matched to a subnet; with any other name the
    // device stays on the page without links.
    const std::optional<IpAddress> address = IpAddress::parse(name);
    if (!topo || !address)
        return;
    for (const TopoInterface& iface : topo->FindInterfacesOnSubnetOf(*address)) {
        // Subnet members the page doesn't show are passed over, not drawn.
        canvas::CCompDevice* member = map.GetMapCompFinder().FindDevice(iface.deviceName);
        if (member && member != unknown)
            LinkDevices(map, *member, iface.name, *unknown, "", bundle);
    }
}

// Returns the number of newly drawn devices. kept is cleared, then filled with the named devices
// that are on the page, old and new, in the order of names and without repeats. Names found
// neither on the page nor in the workspace are ignored.
int AddWorkspaceDevices(canvas::CNetMap& map, const GlobalDevstock& topo,
                        const std::vector<std::string>& names, bool layoutWholeMap, int linkWidth,
                        canvas::CXCmdMultiple& bundle, std::vector<canvas::CCompDevice*>& kept) {
    // Read before drawing starts, because afterwards the new devices would make an empty page look
    // occupied.
    const bool hadDevices = !map.GetRealDevices().empty();
    std::vector<canvas::CCompDevice*> fresh;
    kept.clear();
    for (const std::string& name : names) {
        canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice(name);
        if (!device) {
            if (!topo.FindDevice(name).isValid())
                continue;
            device = EnsureDevice(map, &topo, name, canvas::kTypeUnknownDevice, QPoint(300, 300), bundle);
            if (device)
                fresh.push_back(device);
        }
        if (device && std::find(kept.begin(), kept.end(), device) == kept.end())
            kept.push_back(device);
    }
    // Gets the devices shown before as well as the new ones, and runs even if none is new, so a
    // call naming only shown devices can still add links.
    chartroom::AutoLinkDevices(map, std::list<canvas::CCompBase*>(kept.begin(), kept.end()), topo, linkWidth,
                               bundle);
    // The whole page when asked for or when it showed no device; otherwise
    // the new devices go beside what it shows, which stays where it is.
    if (!fresh.empty() && (layoutWholeMap || !hadDevices))
        LayoutMapAsStep(map, bundle);
    else if (!fresh.empty())
        LayoutNewDevices(map, fresh, bundle);
    return static_cast<int>(fresh.size());
}

// End systems count as known without a lookup, so DropConnectionRelations draws them even if the
// workspace doesn't hold them.
bool IsDeviceKnown(const std::string& name, int deviceType, const GlobalDevstock& topo) {
    if (DeviceType::IsEndSystemDevice(deviceType))
        return true;
    return topo.FindDevice(name).isValid();
}

// Returns the number of valid relations with at least one known end, not the number of links
// drawn. A relation with a single known end draws that device alone and still counts, as does one
// whose link was already shown.
int DropConnectionRelations(canvas::CNetMap& map, const GlobalDevstock& topo,
                            const std::vector<ConnectRelation>& relations, QPoint point,
                            canvas::CXCmdMultiple& bundle) {
    int withKnownEnd = 0;
    // Only a fallback: EnsureDevice prefers the workspace's main type where there is one.
    const auto typeOf = [](int deviceType) {
        return DeviceType::IsEndSystemDevice(deviceType) ? canvas::kTypeEndSystem
                                                         : canvas::kTypeUnknownDevice;
    };
    for (const ConnectRelation& r : relations) {
        // True means the relation is kept, whatever the function's name may suggest.
        if (!FilterInvalidRelation(r))
            continue;
        const bool knownA = IsDeviceKnown(r.deviceA, r.deviceTypeA, topo);
        const bool knownB = IsDeviceKnown(r.deviceB, r.deviceTypeB, topo);
        if (!knownA && !knownB)
            continue;
        ++withKnownEnd;
        canvas::CCompDevice* a =
            knownA ? EnsureDevice(map, &topo, r.deviceA, typeOf(r.deviceTypeA), point, bundle) : nullptr;
        canvas::CCompDevice* b =
            knownB ? EnsureDevice(map, &topo, r.deviceB, typeOf(r.deviceTypeB), point, bundle) : nullptr;
        if (a && b)
            LinkDevices(map, *a, r.interfaceA, *b, r.interfaceB, bundle);
    }
    return withKnownEnd;
}

} // namespace maps
