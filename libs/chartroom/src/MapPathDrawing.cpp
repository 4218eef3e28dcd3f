// A calculated path onto a page: its devices, its branches and its object.
#include "chartroom/MapPathDrawing.h"

#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "chartroom/MapAutoLayout.h"
#include "chartroom/MapNeighbours.h"
#include "devstock/GlobalDevstock.h"
#include "pathpanel/PathEntity.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <set>

namespace chartroom {

namespace {

constexpr int kLinkWidth = 1;
constexpr int kMaxObjectWidth = 900;
constexpr int kMinObjectWidth = 220;

std::string IpText(const IpAddress& ip) {
    // A null address becomes empty text, so a hop without an address shows nothing.
    return ip.isNull() ? std::string() : ip.textForm();
}

// A device the workspace knows but the topology does not link to the hop
// before it: drawn near that hop (the path's layout gives its place).
void AddLoneDevice(canvas::CNetMap& map, const GlobalDevstock* topo, const std::string& name,
                   const canvas::CCompDevice* before, canvas::CXCmdMultiple& bundle) {
    // Without a topology, or for a name it does not know, the symbol falls back to the unknown
    // device type and takes the name from the hop.
    const TopoDevice dev = topo ? topo->FindDevice(name) : TopoDevice();
    const int type = dev.isValid() && dev.getMainType() > 0 ? dev.getMainType() : canvas::kTypeUnknownDevice;
    auto symbol = type == canvas::kTypeSwitch ? std::make_unique<canvas::CCompSwitch>()
                                              : std::make_unique<canvas::CCompDevice>(type);
    symbol->SetName(dev.isValid() ? dev.getName() : name);
    // Down and to the right of the previous hop, or 60 below the page's content when there is
    // none. ShowPath lays out the new devices afterwards, so this is just a starting place.
    const QPoint at =
        before ? before->GetRect().topLeft() + QPoint(70, 70) : map.GetExtent().bottomLeft() + QPoint(0, 60);
    symbol->SetRect(QRect(at, QSize(40, 40)));
    canvas::AddComponentAsStep(map, std::move(symbol), bundle);
}

void AddMissingDevices(canvas::CNetMap& map, const GlobalDevstock* topo, const PathEntity& path,
                       canvas::CXCmdMultiple& bundle) {
    // Branches often share their first hops; each name is kept once, in the order first met.
    std::vector<std::string> names;
    for (const PathEntity::Branch& b : path.GetBranches())
        for (const RoutingHop& h : b.path.hops())
            if (std::find(names.begin(), names.end(), h.deviceName) == names.end())
                names.push_back(h.deviceName);
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    // A page without real devices gets the whole path in one go. Otherwise, and for whatever this
    // leaves out, the loop below adds one hop at a time.
    if (topo && map.GetRealDevices().empty()) {
        DiagramDevices(map, *topo, names, kLinkWidth, bundle);
        map.InvalidateFinder();
    }
    // Hops are taken in path order because each is attached to the one before it. With A on the
    // page and B and C missing, B is added as a neighbour of A, then C as a neighbour of B.
    for (const PathEntity::Branch& b : path.GetBranches()) {
        const auto& hops = b.path.hops();
        for (size_t i = 0; i < hops.size(); ++i) {
            if (finder.FindDevice(hops[i].deviceName))
                continue;
            canvas::CCompDevice* before = i > 0 ? finder.FindDevice(hops[i - 1].deviceName) : nullptr;
            if (before && topo)
                AddNeighbours(map, *before, *topo, {hops[i].deviceName}, kLinkWidth, bundle);
            map.InvalidateFinder();
            // Looked up again because the topology may hold no link between the two hops; the
            // device is then drawn on its own. The finder is refreshed before each lookup that
            // follows an addition.
            if (!finder.FindDevice(hops[i].deviceName))
                AddLoneDevice(map, topo, hops[i].deviceName, before, bundle);
            map.InvalidateFinder();
        }
    }
}

// Whether the straight line between two points runs through the rectangle.
bool Crosses(const QRect& r, QPointF a, QPointF b) {
    constexpr int kSamples = 32;
    for (int i = 0; i <= kSamples; ++i)
        if (r.contains((a + (b - a) * (static_cast<double>(i) / kSamples)).toPoint()))
            return true;
    return false;
}

// Where the path object goes: beside the path's first device, to its right
// or its left, as near as it can be while covering no device, label, text
// or other path object of the page and crossing as few links as it can;
// below everything the page holds when the first device is not on it.
QRect PlaceObject(const canvas::CNetMap& map, const PathEntity& path, QSize size) {
    // Needs at least one branch; ShowPath returns early when there is none.
    const auto& hops = path.GetBranches().front().path.hops();
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    const canvas::CCompDevice* first = hops.empty() ? nullptr : finder.FindDevice(hops.front().deviceName);
    const QRect extent = map.GetExtent();
    if (!first)
        return QRect(
            QPoint(extent.isNull() ? 20 : extent.left(), (extent.isNull() ? 20 : extent.bottom()) + 40),
            size);
    // A link counts only when both its devices are found, and is taken as a straight line between
    // their centres, whatever its drawn shape.
    std::vector<std::pair<QPointF, QPointF>> links;
    for (const auto& c : map.GetComponentList())
        if (const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get()); link && !c->IsDeleted()) {
            const canvas::CCompDevice* a = finder.FindDevice(link->GetDevName(0));
            const canvas::CCompDevice* b = finder.FindDevice(link->GetDevName(1));
            if (a && b)
                links.emplace_back(a->Center(), b->Center());
        }
    // Links are exempt here because crossing them is allowed at a price, which crossings counts.
    // Sites are exempt as well, so the object may lie over one. The margin is 6 on three sides and
    // 22 below.
    auto covers = [&map](const QRect& r) {
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() != canvas::kTypeSite && c->GetType() != canvas::kTypeLink &&
                c->GetType() != canvas::kTypePathLink && c->GetRect().adjusted(-6, -6, 6, 22).intersects(r))
                return true;
        return false;
    };
    auto crossings = [&links](const QRect& r) {
        int n = 0;
        for (const auto& [a, b] : links)
            n += Crosses(r.adjusted(-4, -4, 4, 4), a, b) ? 1 : 0;
        return n;
    };
    const QRect device = first->GetRect();
    // Both columns leave a gap of 70 to the device. The search starts with the object wholly above
    // the device and moves down 20 at a time.
    const int right = device.right() + 70, left = device.left() - 70 - size.width();
    const int top = device.top() - size.height() - 10;
    // A link crossed weighs as much as ten steps further away.
    QRect best;
    int bestCost = -1;
    // The cost is never less than the step, so once step reaches bestCost no later place can win.
    // If step 0 crosses two links it costs 20; a free place at step 3 costs 3, replaces it and
    // ends the search.
    for (int step = 0; step < 60 && (bestCost < 0 || step < bestCost); ++step)
        for (int x : {right, left}) {
            const QRect r(QPoint(x, top + 20 * step), size);
            if (r.left() < 0 || r.top() < 0 || covers(r))
                continue;
            const int cost = crossings(r) * 10 + step;
            // The strict comparison keeps the earlier place on a tie, so right is preferred to
            // left at the same height.
            if (bestCost < 0 || cost < bestCost) {
                best = r;
                bestCost = cost;
            }
        }
    // With every place refused, the object goes to the right of the device at the starting height,
    // even if it covers something there.
    return bestCost < 0 ? QRect(QPoint(right, std::max(0, top)), size) : best;
}

} // namespace

QColor PathBranchColor(int pathIndex, int branch) {
    static const QColor kPalette[] = {QColor(214, 39, 40),   QColor(31, 119, 180), QColor(44, 160, 44),
                                      QColor(148, 103, 189), QColor(255, 127, 14), QColor(140, 86, 75),
                                      QColor(227, 119, 194), QColor(23, 190, 207)};
    constexpr int n = static_cast<int>(std::size(kPalette));
    // Paths start three colours apart, so the first branches of paths 0, 1 and 2 use entries 0, 3
    // and 6. The palette wraps: path 2, branch 3 gives 9 % 8 = 1. Negative arguments count as 0.
    return kPalette[((std::max(0, pathIndex) * 3 + std::max(0, branch)) % n + n) % n];
}

std::vector<canvas::PathHopData> PathHopsOf(const RoutingPath& path) {
    std::vector<canvas::PathHopData> hops;
    // Filled by position, so the order here has to match the fields of PathHopData. Addresses are
    // stored as text, and RoutingPathOf below turns them back.
    for (const RoutingHop& h : path.hops())
        hops.push_back({h.deviceName, h.inInterface, IpText(h.inIp), h.outInterface, IpText(h.outIp),
                        IpText(h.nextHopIp), h.routeText});
    return hops;
}

RoutingPath RoutingPathOf(const canvas::CPathLinkBezier& link) {
    RoutingPath path;
    path.setSrcIp(IpAddress(link.GetSource()));
    path.setDestIp(IpAddress(link.GetDestination()));
    for (const canvas::PathHopData& h : link.GetHops()) {
        RoutingHop hop;
        hop.deviceName = h.device;
        hop.inInterface = h.inInterface;
        hop.inIp = IpAddress(h.inIp);
        hop.outInterface = h.outInterface;
        hop.outIp = IpAddress(h.outIp);
        hop.nextHopIp = IpAddress(h.nextHop);
        hop.routeText = h.route;
        path.addHop(hop);
    }
    // The link keeps just a reached flag and a reason, so any path that stopped short comes back
    // as NoRoute, whatever its status was.
    if (!link.IsReached())
        path.setStatus(RoutingPath::Status::NoRoute, link.GetReason());
    return path;
}

// Draws the path as one link per branch plus a text object. The removal of an earlier drawing and
// the additions all go into bundle. Returns the placed object, or null for a path without
// branches, in which case the page is untouched.
canvas::CCompPathlet* ShowPath(canvas::CNetMap& map, const GlobalDevstock* topo, const PathEntity& path,
                               canvas::CXCmdMultiple& bundle) {
    if (path.GetBranches().empty())
        return nullptr;
    const canvas::ObjectId id = path.GetId().GetValue();
    // The links and the object carry the path's id, so showing the same path again replaces its
    // earlier drawing instead of adding a second one.
    map.DeletePathBezierByGuid(id, &bundle);
    const int pathIndex = static_cast<int>(map.GetPathlets().size());
    // Remembers what the page holds before devices are added; comparing against it is how the new
    // ones are told apart. It must therefore be filled before AddMissingDevices runs.
    std::set<const canvas::CCompBase*> before;
    for (const auto& c : map.GetComponentList())
        before.insert(c.get());
    AddMissingDevices(map, topo, path, bundle);
    // The devices the path brought go along its hops, left to right, beside
    // what the page showed (which stays where it was).
    std::vector<canvas::CCompDevice*> brought;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice && !before.count(c.get()))
            brought.push_back(static_cast<canvas::CCompDevice*>(c.get()));
    if (!brought.empty()) {
        std::vector<std::vector<std::string>> hops;
        for (const PathEntity::Branch& b : path.GetBranches()) {
            hops.emplace_back();
            for (const RoutingHop& h : b.path.hops())
                hops.back().push_back(h.deviceName);
        }
        // Only the devices in brought are handed over for placing, while the hop lists name all
        // devices so that the order along each branch is known.
        LayoutPathDevices(map, hops, brought);
        map.InvalidateFinder();
    }

    const std::vector<std::string> lines = path.Listing();
    const QFontMetrics metrics(QFont("Sans", 7));
    int width = kMinObjectWidth;
    // The widest line plus 40, kept between the two limits: a line of 300 gives 340, one of 1000
    // gives 900, and an empty listing gives 220.
    for (const std::string& line : lines)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(line)) + 40);
    width = std::min(width, kMaxObjectWidth);

    const auto& branches = path.GetBranches();
    for (size_t i = 0; i < branches.size(); ++i) {
        auto link = std::make_unique<canvas::CPathLinkBezier>();
        // Names count branches from 1, while SetBranch and the colour count from 0.
        link->SetName(path.GetName() + " #" + std::to_string(i + 1));
        link->SetPathId(id);
        link->SetBranch(static_cast<int>(i));
        link->SetPathType(path.GetPathType());
        link->SetSource(IpText(path.GetSource()));
        link->SetDestination(IpText(path.GetDestination()));
        link->SetEnd(branches[i].EndName());
        link->SetReason(branches[i].path.isComplete() ? std::string() : branches[i].path.reason());
        link->SetHops(PathHopsOf(branches[i].path));
        link->SetColor(PathBranchColor(pathIndex, static_cast<int>(i)));
        canvas::AddComponentAsStep(map, std::move(link), bundle);
    }
    auto object = std::make_unique<canvas::CCompPathlet>();
    object->SetId(id);
    object->SetName("Path: " + path.GetName());
    object->SetSource(IpText(path.GetSource()));
    object->SetDestination(IpText(path.GetDestination()));
    // Room for one line more than the listing has: five lines take six line heights plus the
    // margin.
    const int height = canvas::CCompPathlet::kMargin +
                       canvas::CCompPathlet::kLineHeight * static_cast<int>(lines.size() + 1);
    // Placed only now, when the devices have their final positions, and before the object joins
    // the page, so it cannot collide with itself.
    object->SetRect(PlaceObject(map, path, QSize(width, height)));
    object->SetLines(lines);
    // The move empties object, so the pointer returned here is the one to use from now on; the
    // page owns the component.
    auto* placed =
        static_cast<canvas::CCompPathlet*>(canvas::AddComponentAsStep(map, std::move(object), bundle));
    map.InvalidateFinder();
    return placed;
}

} // namespace chartroom
