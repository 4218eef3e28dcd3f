// The layouts of a page: its units are handed to the graph-layout library as
// boxes of their real size, the result is put on the page below its title
// boxes (or beside what stays), pushed clear of what it must not cover, and
// written to the page in one go.
#include "chartroom/MapAutoLayout.h"

#include "GraphLayout.h"
#include "GraphMapUnits.h"

#include "canvas/CNetMap.h"
#include "corelib/StrFormat.h"

#include <log4cpp/Category.hh>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace chartroom {

namespace {

using layout::kGap;
using layout::kMargin;
using layout::MapUnits;
using layout::Plan;

constexpr double kMeshSpread = 1.6;
constexpr int kWidestLevel = 40;

std::string& LastError() {
    thread_local std::string text;
    return text;
}

void Fail(const char* what, const std::string& why) {
    LastError() = why;
    log4cpp::Category::getInstance("gui").warn("The %s was not laid out, the page stays as it was: %s", what,
                                               why.c_str());
}

// A laid-out block of units, its top-left at (0, 0).
struct Block {
    Plan plan;
    QSize size;
};

// How the members are laid out among themselves.
struct BlockShape {
    graph::Direction direction = graph::Direction::TopDown;
    std::optional<graph::Engine> engine; // by the graph's shape when not given
    bool sites = false;                  // the members of a site together
    // Edges that keep their ends in order (a path's hops), as unit indices.
    std::vector<std::pair<int, int>> ranking;
};

// Links have no direction of their own. In ranks they run from the centre
// of their group (the device nearest to all others, the best-connected on a
// tie) outwards, so the core comes first and the hosts last. Twins (two
// linked devices that share most of their other neighbours, such as a
// redundant core or distribution pair) stand on the same level, side by
// side. Links between devices on the same level only pull them together.
std::vector<int> Levels(const graph::Graph& g) {
    const int n = static_cast<int>(g.boxes.size());
    std::vector<std::vector<int>> adjacent(n);
    for (const graph::Edge& e : g.edges) {
        adjacent[e.from].push_back(e.to);
        adjacent[e.to].push_back(e.from);
    }
    for (auto& a : adjacent) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
    }
    const auto twins = [&](int u, int v) {
        std::size_t shared = 0;
        for (int w : adjacent[u])
            if (w != v && std::binary_search(adjacent[v].begin(), adjacent[v].end(), w))
                ++shared;
        const std::size_t fewer = std::min(adjacent[u].size(), adjacent[v].size()) - 1;
        return fewer > 0 && shared * 2 >= fewer;
    };
    // Distances from the start, twins at no distance (a 0-1 breadth-first
    // walk); reached, when given, gets every device the walk finds.
    const auto walk = [&](int start, std::vector<int>& depth, bool withTwins,
                          std::vector<int>* reached = nullptr) {
        std::deque<int> queue{start};
        depth[start] = 0;
        if (reached)
            reached->push_back(start);
        int far = 0;
        while (!queue.empty()) {
            const int u = queue.front();
            queue.pop_front();
            far = std::max(far, depth[u]);
            for (int v : adjacent[u]) {
                const int step = withTwins && twins(u, v) ? 0 : 1;
                if (depth[v] < 0 || depth[u] + step < depth[v]) {
                    if (reached && depth[v] < 0)
                        reached->push_back(v);
                    depth[v] = depth[u] + step;
                    if (step == 0)
                        queue.push_front(v);
                    else
                        queue.push_back(v);
                }
            }
        }
        return far;
    };
    // scratch is all -1 between walks: each walk resets what it set, its group.
    std::vector<int> level(n, -1), seen(n, -1), scratch(n, -1);
    std::vector<int> group;
    for (int i = 0; i < n; ++i) {
        if (seen[i] >= 0)
            continue;
        group.clear();
        walk(i, seen, false, &group);
        std::sort(group.begin(), group.end());
        // The centre; on large groups the best-connected device (each walk
        // costs the whole group).
        int root = group.front();
        std::optional<long> best;
        for (int m : group) {
            long eccentricity = 0;
            if (group.size() <= 400) {
                eccentricity = walk(m, scratch, false);
                for (int r : group)
                    scratch[r] = -1;
            }
            const long score = -eccentricity * 100000 + static_cast<long>(adjacent[m].size());
            if (!best || score > *best) {
                best = score;
                root = m;
            }
        }
        walk(root, scratch, true);
        for (int m : group) {
            level[m] = scratch[m];
            scratch[m] = -1;
        }
    }
    return level;
}

void OrientDownwards(graph::Graph& g, const std::vector<int>& level) {
    for (graph::Edge& e : g.edges) {
        if (level[e.from] > level[e.to])
            std::swap(e.from, e.to);
        e.ranks = level[e.from] != level[e.to];
    }
}

// How many devices the most crowded level holds.
int WidestLevel(const std::vector<int>& level) {
    std::map<int, int> count;
    int widest = 0;
    for (int l : level)
        widest = std::max(widest, ++count[l]);
    return widest;
}

// Lays the members out: those linked (or standing in a site) through the
// library, the others in rows below them. Null when the library failed.
std::optional<Block> LayBlock(const MapUnits& units, const std::vector<int>& members, const BlockShape& shape,
                              const char* what) {
    const auto& all = units.Units();
    std::map<int, int> node; // unit -> box of the graph
    std::set<int> linked;
    const std::set<int> isMember(members.begin(), members.end());
    for (const layout::UnitLink& l : units.Links())
        if (isMember.count(l.a) && isMember.count(l.b)) {
            linked.insert(l.a);
            linked.insert(l.b);
        }
    for (const auto& [a, b] : shape.ranking) {
        linked.insert(a);
        linked.insert(b);
    }
    graph::Graph g;
    g.direction = shape.direction;
    g.gap = kGap;
    std::map<int, int> clusterOf; // site -> cluster
    std::vector<int> alone;
    for (int u : members) {
        const bool inSite = shape.sites && all[u].site >= 0;
        if (!linked.count(u) && !inSite) {
            alone.push_back(u);
            continue;
        }
        graph::Box box;
        box.size = QSizeF(all[u].box.size());
        if (inSite)
            box.cluster = clusterOf.emplace(all[u].site, static_cast<int>(clusterOf.size())).first->second;
        node.emplace(u, static_cast<int>(g.boxes.size()));
        g.boxes.push_back(box);
    }
    g.clusters = static_cast<int>(clusterOf.size());
    std::set<std::pair<int, int>> ranked;
    for (const auto& [a, b] : shape.ranking)
        if (node.count(a) && node.count(b) && a != b && ranked.emplace(a, b).second)
            g.edges.push_back({node[a], node[b], true, 10});
    for (const layout::UnitLink& l : units.Links())
        if (node.count(l.a) && node.count(l.b) && !ranked.count({l.a, l.b}) && !ranked.count({l.b, l.a}))
            g.edges.push_back({node[l.a], node[l.b], shape.ranking.empty(), 1});
    graph::Engine engine = shape.engine.value_or(graph::EngineFor(g));
    if (engine == graph::Engine::Layered && shape.ranking.empty()) {
        const std::vector<int> level = Levels(g);
        // A hierarchy with very many devices on one level (a thousand hosts
        // under their access switches) would come out as one endless row:
        // without sites it is laid out as a mesh, which packs it in two
        // dimensions.
        if (!shape.engine && g.clusters == 0 && WidestLevel(level) > kWidestLevel)
            engine =
                g.boxes.size() <= graph::kStressLimit ? graph::Engine::Stress : graph::Engine::Multilevel;
        else
            OrientDownwards(g, level);
    }

    Block block;
    const graph::Result laid = graph::Layout(g, engine);
    if (!laid.ok) {
        Fail(what, laid.error);
        return std::nullopt;
    }
    int bottom = 0, right = 0;
    // A mesh is spread wider than the library packs it, so that links find
    // room between the devices they pass.
    const double spread = engine == graph::Engine::Layered ? 1.0 : kMeshSpread;
    for (const auto& [u, i] : node) {
        const QSize s = all[u].box.size();
        const QPoint at(static_cast<int>(laid.centres[i].x() * spread) - s.width() / 2,
                        static_cast<int>(laid.centres[i].y() * spread) - s.height() / 2);
        block.plan[u] = at;
        bottom = std::max(bottom, at.y() + s.height());
        right = std::max(right, at.x() + s.width());
    }
    // Devices without links: rows of cells as wide as the widest of them.
    if (!alone.empty()) {
        QSize cell(1, 1);
        for (int u : alone)
            cell = cell.expandedTo(all[u].box.size());
        cell += QSize(kGap, kGap);
        const int top = node.empty() ? 0 : bottom + 2 * kGap;
        const int columns = std::max(4, right / cell.width());
        for (std::size_t k = 0; k < alone.size(); ++k) {
            const int u = alone[k];
            const QPoint at(static_cast<int>(k % columns) * cell.width(),
                            top + static_cast<int>(k / columns) * cell.height());
            block.plan[u] = at;
            bottom = std::max(bottom, at.y() + all[u].box.height());
            right = std::max(right, at.x() + all[u].box.width());
        }
    }
    block.size = QSize(right, bottom);
    return block;
}

void Shift(Plan& plan, QPoint by) {
    for (auto& [u, at] : plan)
        at += by;
}

// Whether a block at that top-left covers nothing that stays.
bool Clear(const QRect& block, const std::vector<QRect>& staying) {
    const QRect room = block.adjusted(-kGap, -kGap, kGap, kGap);
    return std::none_of(staying.begin(), staying.end(), [&](const QRect& r) { return room.intersects(r); });
}

// Where a block of moving units goes beside what stays: the first free
// place among a few (where the first of them was put, then to the right of
// everything and below everything), nearest to the units they link to.
QPoint PlaceBeside(const MapUnits& units, const Block& block, const std::set<int>& moving, QPoint wanted) {
    const auto& all = units.Units();
    std::vector<QRect> staying = units.Fixed();
    QRect extent;
    for (int u = 0; u < static_cast<int>(all.size()); ++u)
        if (!moving.count(u)) {
            staying.push_back(all[u].box);
            extent |= all[u].box;
        }
    for (const canvas::CCompBase* site : units.Sites()) {
        staying.push_back(site->GetRect());
        extent |= site->GetRect();
    }
    const int top = units.Top();
    // No device or site stays: the block goes to the page's head, below
    // any text or note there.
    if (extent.isNull()) {
        QPoint at(kMargin, top);
        while (!Clear(QRect(at, block.size), staying) && at.y() < top + 100000)
            at.ry() += 40;
        return at;
    }
    // The units they link to, and where they would be to each other.
    QPointF pull;
    int pulls = 0;
    std::vector<std::pair<int, int>> ties; // moving unit, staying unit
    for (const layout::UnitLink& l : units.Links())
        if (moving.count(l.a) != moving.count(l.b)) {
            const int m = moving.count(l.a) ? l.a : l.b, s = m == l.a ? l.b : l.a;
            if (block.plan.count(m)) {
                ties.emplace_back(m, s);
                pull += QPointF(all[s].box.center());
                ++pulls;
            }
        }
    const QPointF mean = pulls ? pull / pulls : QPointF(extent.center());
    const QSize size = block.size;
    // Where the first of them was put, when that is free, wins.
    if (const QPoint asked(std::max(kGap, wanted.x()), std::max(top, wanted.y()));
        Clear(QRect(asked, block.size), staying))
        return asked;
    std::vector<QPoint> candidates;
    for (int x = std::max(kGap, wanted.x()); x <= extent.right() + 2 * kGap; x += 40)
        candidates.emplace_back(x, std::max(top, wanted.y()));
    candidates.emplace_back(extent.right() + 2 * kGap,
                            std::max(top, static_cast<int>(mean.y()) - size.height() / 2));
    candidates.emplace_back(std::max(kMargin, static_cast<int>(mean.x()) - size.width() / 2),
                            extent.bottom() + 2 * kGap);
    std::optional<QPoint> best;
    double bestCost = 0;
    for (const QPoint& c : candidates) {
        if (!Clear(QRect(c, size), staying))
            continue;
        double cost = 0;
        for (const auto& [m, s] : ties)
            cost +=
                QLineF(QPointF(block.plan.at(m) + c) + QPointF(all[m].box.width(), all[m].box.height()) / 2,
                       QPointF(all[s].box.center()))
                    .length();
        if (!best || cost < bestCost - 0.5) {
            best = c;
            bestCost = cost;
        }
    }
    return best.value_or(QPoint(extent.right() + 2 * kGap, top));
}

int Finish(const MapUnits& units, Plan& plan, bool fitSites) {
    layout::ClearPlan(units, plan);
    const int moved = layout::ApplyPlan(units, plan);
    if (fitSites)
        layout::FitSites(units);
    LastError().clear();
    return moved;
}

int LayOutAll(canvas::CNetMap& map, const BlockShape& shape, const char* what) {
    const MapUnits units(map);
    if (units.Units().empty())
        return 0;
    std::vector<int> members(units.Units().size());
    for (std::size_t u = 0; u < members.size(); ++u)
        members[u] = static_cast<int>(u);
    std::optional<Block> block = LayBlock(units, members, shape, what);
    if (!block)
        return 0;
    Shift(block->plan, QPoint(kMargin, units.Top()));
    Finish(units, block->plan, true);
    return static_cast<int>(units.Units().size());
}

// The moving units of the given devices (a port stands for its switch).
std::vector<int> UnitsOf(const MapUnits& units, const std::vector<canvas::CCompDevice*>& devices) {
    std::vector<int> out;
    std::set<int> seen;
    for (const canvas::CCompDevice* d : devices)
        if (d && !d->IsDeleted())
            if (const int u = units.IndexOf(d->GetName()); u >= 0 && seen.insert(u).second)
                out.push_back(u);
    return out;
}

int LayOutBeside(const MapUnits& units, const std::vector<int>& members, const BlockShape& shape,
                 const char* what) {
    if (members.empty())
        return 0;
    std::optional<Block> block = LayBlock(units, members, shape, what);
    if (!block)
        return 0;
    const std::set<int> moving(members.begin(), members.end());
    const QPoint at = PlaceBeside(units, *block, moving, units.Units()[members.front()].box.topLeft());
    Shift(block->plan, at);
    return Finish(units, block->plan, false);
}

} // namespace

int AutoLayoutMap(canvas::CNetMap& map) {
    BlockShape shape;
    shape.sites = true;
    return LayOutAll(map, shape, "page");
}

int AutoLayoutL2(canvas::CNetMap& map) {
    // Switches hang from their uplinks: a hierarchy whatever the cycles.
    BlockShape shape;
    shape.sites = true;
    shape.engine = graph::Engine::Layered;
    return LayOutAll(map, shape, "layer-2 page");
}

int AutoLayoutNewDevices(canvas::CNetMap& map, const std::vector<canvas::CCompDevice*>& devices) {
    const MapUnits units(map);
    return LayOutBeside(units, UnitsOf(units, devices), BlockShape{}, "new devices");
}

int LayoutPathDevices(canvas::CNetMap& map, const std::vector<std::vector<std::string>>& branches,
                      const std::vector<canvas::CCompDevice*>& devices) {
    const MapUnits units(map);
    BlockShape shape;
    shape.direction = graph::Direction::LeftToRight;
    shape.engine = graph::Engine::Layered;
    for (const auto& hops : branches)
        for (std::size_t i = 1; i < hops.size(); ++i) {
            const int a = units.IndexOf(hops[i - 1]), b = units.IndexOf(hops[i]);
            if (a >= 0 && b >= 0 && a != b)
                shape.ranking.emplace_back(a, b);
        }
    return LayOutBeside(units, UnitsOf(units, devices), shape, "path");
}

int LayoutSiteTree(canvas::CNetMap& map) {
    const MapUnits units(map);
    const auto& sites = units.Sites();
    if (sites.empty())
        return 0;
    std::map<std::string, int> byName;
    for (std::size_t s = 0; s < sites.size(); ++s)
        byName.emplace(StlHelper::toUpper(sites[s]->GetName()), static_cast<int>(s));
    graph::Graph g;
    g.gap = kGap * 1.5;
    for (const canvas::CCompBase* site : sites)
        g.boxes.push_back({QSizeF(site->GetRect().size()), -1});
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        const auto* link = static_cast<const canvas::CCompLink*>(c.get());
        const auto child = byName.find(StlHelper::toUpper(link->GetDevName(0)));
        const auto parent = byName.find(StlHelper::toUpper(link->GetDevName(1)));
        if (child != byName.end() && parent != byName.end() && child->second != parent->second)
            g.edges.push_back({parent->second, child->second, true, 1});
    }
    const graph::Result laid = graph::Layout(g, graph::Engine::Layered);
    if (!laid.ok) {
        Fail("site tree", laid.error);
        return 0;
    }
    std::vector<QPoint> delta(sites.size());
    for (std::size_t s = 0; s < sites.size(); ++s) {
        const QSize size = sites[s]->GetRect().size();
        const QPoint at(kMargin + static_cast<int>(laid.centres[s].x()) - size.width() / 2,
                        units.Top() + static_cast<int>(laid.centres[s].y()) - size.height() / 2);
        delta[s] = at - sites[s]->GetRect().topLeft();
    }
    // Devices in a site travel with it.
    Plan plan;
    for (int u = 0; u < static_cast<int>(units.Units().size()); ++u)
        if (const int s = units.Units()[u].site; s >= 0)
            plan[u] = units.Units()[u].box.topLeft() + delta[s];
    for (std::size_t s = 0; s < sites.size(); ++s)
        sites[s]->SetRect(sites[s]->GetRect().translated(delta[s]));
    layout::ApplyPlan(units, plan);
    const QRect extent = map.GetExtent();
    map.SetNetMapSize(
        map.GetNetMapSize().expandedTo(QSize(extent.right() + kMargin, extent.bottom() + kMargin)));
    map.SetModified(true);
    LastError().clear();
    return static_cast<int>(sites.size());
}

const std::string& LastLayoutError() {
    return LastError();
}

} // namespace chartroom
