// The units of a page and the last touches of every layout: units pushed
// clear of fixed boxes, of each other and of links that would run through
// them, then the plan written to the page.
#include "GraphMapUnits.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "corelib/StrFormat.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace chartroom::layout {

namespace {

constexpr int kSiteMargin = 16;   // between a site's edge and its devices
constexpr int kSiteTitle = 20;    // room for the site's name along its top
constexpr int kLinkClearance = 6; // a link passes a symbol at least this far off
constexpr int kRounds = 12;
constexpr int kNearRounds = 8;
constexpr int kStep = 10;
constexpr int kFarthest = 60; // steps tried in each direction to clear an overlap
constexpr int kAside = 16;    // and to step off a link, at first,
constexpr int kFarAside = 60; // and in the last rounds

bool IsFixedType(const canvas::CCompBase& c) {
    if (c.GetBaseType() == canvas::kBaseText)
        return c.GetType() != canvas::kTypeLabel ||
               static_cast<const canvas::CCompLabel&>(c).GetOwnerName().empty();
    return c.GetType() == canvas::kTypeDeviceGroup || c.GetType() == canvas::kTypePathlet;
}

// Whether the segment a-b runs through the rectangle (Liang-Barsky).
bool SegmentCrosses(QPointF a, QPointF b, const QRectF& r) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Buckets of the page's area, so that what lies near a box is found
// without looking at the whole page.
class Grid {
public:
    static constexpr int kCell = 160;
    void Insert(int id, const QRect& r) {
        Each(r, [&](long long key) { m_cells[key].push_back(id); });
    }
    void Remove(int id, const QRect& r) {
        Each(r, [&](long long key) {
            auto& v = m_cells[key];
            v.erase(std::remove(v.begin(), v.end(), id), v.end());
        });
    }
    // Every id in the cells the rectangle touches, once.
    template <typename F> void Query(const QRect& r, F&& f) {
        ++m_stamp;
        Each(r, [&](long long key) {
            const auto it = m_cells.find(key);
            if (it == m_cells.end())
                return;
            for (int id : it->second) {
                if (id >= static_cast<int>(m_seen.size()))
                    m_seen.resize(id + 1, 0);
                if (m_seen[id] != m_stamp) {
                    m_seen[id] = m_stamp;
                    f(id);
                }
            }
        });
    }

private:
    template <typename F> static void Each(const QRect& r, F&& f) {
        const int x0 = Floor(r.left()), x1 = Floor(r.right()), y0 = Floor(r.top()), y1 = Floor(r.bottom());
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                f((static_cast<long long>(x) << 32) ^ static_cast<unsigned>(y));
    }
    static int Floor(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
    std::unordered_map<long long, std::vector<int>> m_cells;
    std::vector<unsigned> m_seen;
    unsigned m_stamp = 0;
};

// The plan being cleared: where every unit stands, in a grid with the
// fixed boxes and the links.
class Clearing {
public:
    Clearing(const MapUnits& units, Plan& plan) : m_units(units), m_plan(plan) {
        const auto& all = units.Units();
        m_n = static_cast<int>(all.size());
        m_f = static_cast<int>(units.Fixed().size());
        for (int u = 0; u < m_n; ++u) {
            const auto it = plan.find(u);
            m_box.push_back(it == plan.end() ? all[u].box : QRect(it->second, all[u].box.size()));
            m_moving.push_back(it != plan.end());
            m_grid.Insert(u, m_box[u]);
        }
        for (int f = 0; f < m_f; ++f)
            m_grid.Insert(m_n + f, units.Fixed()[f]);
        m_linksOf.resize(m_n);
        for (int l = 0; l < static_cast<int>(units.Links().size()); ++l) {
            const UnitLink& link = units.Links()[l];
            m_linksOf[link.a].push_back(l);
            m_linksOf[link.b].push_back(l);
            m_grid.Insert(LinkId(l), LinkBounds(l));
        }
    }

    void Run() {
        // Overlaps and near moves first, round after round while anything
        // moves; then what is left may go further, each crossing tried once.
        std::set<std::pair<int, int>> givenUp;
        for (int round = 0; round < kRounds; ++round) {
            const bool far = round >= kNearRounds;
            bool moved = false;
            for (int u = 0; u < m_n; ++u)
                if (m_moving[u] && Overlaps(u, m_box[u]))
                    moved |= MoveToFreeSpot(u);
            for (int l = 0; l < static_cast<int>(m_units.Links().size()); ++l)
                for (int u : Crossed(l)) {
                    if (far && givenUp.count({l, u}))
                        continue;
                    const bool untangled = Untangle(l, u, far ? kFarAside : kAside);
                    moved |= untangled;
                    if (far && !untangled)
                        givenUp.emplace(l, u);
                }
            if (!moved && far)
                break;
            if (!moved)
                round = kNearRounds - 1;
        }
        for (auto& [u, at] : m_plan)
            at = m_box[u].topLeft();
    }

private:
    int LinkId(int l) const { return m_n + m_f + l; }
    QRect Symbol(int u, const QRect& box) const {
        const Unit& unit = m_units.Units()[u];
        return unit.symbol.translated(box.topLeft() - unit.box.topLeft());
    }
    QPointF Centre(int u) const { return QRectF(Symbol(u, m_box[u])).center(); }
    QRect LinkBounds(int l) const {
        const UnitLink& link = m_units.Links()[l];
        return QRect(Centre(link.a).toPoint(), Centre(link.b).toPoint()).normalized().adjusted(-1, -1, 1, 1);
    }
    static QRectF Keep(const QRect& symbol) {
        return QRectF(symbol).adjusted(-kLinkClearance, -kLinkClearance, kLinkClearance, kLinkClearance);
    }

    // The units (other than its ends) whose symbols the link runs through.
    std::vector<int> Crossed(int l) {
        const UnitLink& link = m_units.Links()[l];
        const QPointF a = Centre(link.a), b = Centre(link.b);
        std::vector<int> out;
        m_grid.Query(LinkBounds(l), [&](int id) {
            if (id < m_n && id != link.a && id != link.b && SegmentCrosses(a, b, Keep(Symbol(id, m_box[id]))))
                out.push_back(id);
        });
        return out;
    }

    void MoveTo(int u, const QRect& box) {
        m_grid.Remove(u, m_box[u]);
        for (int l : m_linksOf[u])
            m_grid.Remove(LinkId(l), LinkBounds(l));
        m_box[u] = box;
        m_grid.Insert(u, box);
        for (int l : m_linksOf[u])
            m_grid.Insert(LinkId(l), LinkBounds(l));
    }

    // The nearest spot in one of eight directions where the unit covers
    // nothing; false when none is near enough.
    bool MoveToFreeSpot(int u) {
        for (int step = 1; step <= kFarthest; ++step)
            for (QPoint d : Directions(QPointF(0, 1))) {
                const QRect box = m_box[u].translated(d * (step * kStep));
                if (!Overlaps(u, box)) {
                    MoveTo(u, box);
                    return true;
                }
            }
        return false;
    }

    // How many links run through the unit's symbol at box, or from it
    // through another symbol; with true when the box covers anything.
    int Crossings(int u, const QRect& box) {
        const QRectF keep = Keep(Symbol(u, box));
        const QPointF centre = keep.center();
        int count = 0;
        m_grid.Query(box, [&](int id) {
            if (id < m_n + m_f)
                return;
            const UnitLink& link = m_units.Links()[id - m_n - m_f];
            if (link.a != u && link.b != u && SegmentCrosses(Centre(link.a), Centre(link.b), keep))
                ++count;
        });
        for (int l : m_linksOf[u]) {
            const UnitLink& link = m_units.Links()[l];
            const int other = link.a == u ? link.b : link.a;
            const QPointF far = Centre(other);
            m_grid.Query(QRect(centre.toPoint(), far.toPoint()).normalized(), [&](int id) {
                if (id < m_n && id != u && id != other &&
                    SegmentCrosses(centre, far, Keep(Symbol(id, m_box[id]))))
                    ++count;
            });
        }
        return count;
    }
    bool Overlaps(int u, const QRect& box) {
        if (box.left() < kGap / 2 || box.top() < kGap / 2)
            return true;
        const QRect room = box.adjusted(-kGap / 3, -kGap / 3, kGap / 3, kGap / 3);
        bool hit = false;
        m_grid.Query(room, [&](int id) {
            if (!hit && id != u && id < m_n + m_f)
                hit = room.intersects(id < m_n ? m_box[id] : m_units.Fixed()[id - m_n]);
        });
        return hit;
    }

    // A link runs through a unit: the unit steps aside, away from the link,
    // to the nearest place near by where fewer links cross it; when it
    // stays, a moving end of the link does so instead.
    bool Untangle(int l, int u, int reach) {
        const UnitLink& link = m_units.Links()[l];
        const QPointF a = Centre(link.a), b = Centre(link.b), c = Centre(u);
        const QLineF line(a, b);
        QPointF away = QLineF(line.normalVector()).unitVector().p2() - a;
        if (QPointF::dotProduct(away, c - a) < 0)
            away = -away;
        if (m_moving[u] && StepAside(u, away, reach))
            return true;
        for (int end : {link.b, link.a})
            if (m_moving[end] && StepAside(end, -away, reach))
                return true;
        return false;
    }
    bool StepAside(int u, QPointF preferred, int reach) {
        const int now = Crossings(u, m_box[u]);
        if (now == 0)
            return false;
        for (int step = 1; step <= reach; ++step)
            for (QPoint d : Directions(preferred)) {
                const QRect box = m_box[u].translated(d * (step * kStep));
                if (!Overlaps(u, box) && Crossings(u, box) < now) {
                    MoveTo(u, box);
                    return true;
                }
            }
        return false;
    }
    static std::vector<QPoint> Directions(QPointF preferred) {
        static const QPoint kDirections[] = {{0, 1}, {1, 0},  {0, -1}, {-1, 0},
                                             {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        std::vector<QPoint> order(std::begin(kDirections), std::end(kDirections));
        std::stable_sort(order.begin(), order.end(), [&](QPoint a, QPoint b) {
            return QPointF::dotProduct(QPointF(a) / std::hypot(a.x(), a.y()), preferred) >
                   QPointF::dotProduct(QPointF(b) / std::hypot(b.x(), b.y()), preferred);
        });
        return order;
    }

    const MapUnits& m_units;
    Plan& m_plan;
    int m_n = 0;
    int m_f = 0;
    std::vector<QRect> m_box;
    std::vector<bool> m_moving;
    std::vector<std::vector<int>> m_linksOf;
    Grid m_grid;
};

} // namespace

MapUnits::MapUnits(canvas::CNetMap& map) : m_map(map) {
    const auto& comps = map.GetComponentList();
    // Devices first: every other object finds its owner among them. Ports
    // are found through their switch only (their names repeat between
    // switches); links end on devices.
    for (const auto& c : comps) {
        if (c->IsDeleted())
            continue;
        if (c->GetType() == canvas::kTypeSite)
            m_sites.push_back(c.get());
        if (c->GetBaseType() != canvas::kBaseDevice || c->GetType() == canvas::kTypeSwitchPort)
            continue;
        auto* dev = static_cast<canvas::CCompDevice*>(c.get());
        Unit unit;
        unit.device = dev;
        unit.symbol = dev->GetRect();
        unit.box = dev->GetRect() | canvas::MapRenderer::GetNameBox(*dev).toAlignedRect();
        m_index.emplace(StlHelper::toUpper(dev->GetName()), static_cast<int>(m_units.size()));
        m_units.push_back(unit);
    }
    for (const auto& c : comps) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeSwitchPort)
            continue;
        auto* port = static_cast<canvas::CCompSwitchPort*>(c.get());
        const int owner = IndexOf(port->GetSwitchName());
        if (owner < 0)
            continue;
        m_units[owner].carried.push_back(port);
        m_units[owner].box |= port->GetRect() | canvas::MapRenderer::GetNameBox(*port).toAlignedRect();
    }
    for (const auto& c : comps) {
        if (c->IsDeleted())
            continue;
        if (c->GetType() == canvas::kTypeLabel) {
            const auto* label = static_cast<const canvas::CCompLabel*>(c.get());
            if (const int owner = IndexOf(label->GetOwnerName()); owner >= 0) {
                m_units[owner].carried.push_back(c.get());
                m_units[owner].box |= c->GetRect();
                continue;
            }
        }
        if (IsFixedType(*c))
            m_fixed.push_back(c->GetRect());
        if (c->GetType() == canvas::kTypeLink) {
            const auto* link = static_cast<const canvas::CCompLink*>(c.get());
            const int a = IndexOf(link->GetDevName(0)), b = IndexOf(link->GetDevName(1));
            if (a >= 0 && b >= 0 && a != b)
                m_links.push_back({a, b});
        }
        // A title box in the page's head keeps its place; devices go below.
        constexpr int kHead = kMargin + kSiteTitle + kSiteMargin;
        if (c->GetType() >= canvas::kTypeRichText && c->GetType() <= canvas::kTypeRichText + 2 &&
            c->GetRect().top() < kHead)
            m_top = std::max(m_top, c->GetRect().bottom() + 2 * kGap);
    }
    for (Unit& unit : m_units)
        for (std::size_t s = 0; s < m_sites.size(); ++s)
            if (m_sites[s]->GetRect().contains(unit.device->Center())) {
                unit.site = static_cast<int>(s);
                break;
            }
    if (!m_sites.empty())
        m_top = std::max(m_top, kMargin + kSiteTitle + kSiteMargin);
}

int MapUnits::IndexOf(const std::string& name) const {
    const auto it = m_index.find(StlHelper::toUpper(name));
    return it == m_index.end() ? -1 : it->second;
}

void ClearPlan(const MapUnits& units, Plan& plan) {
    if (!plan.empty())
        Clearing(units, plan).Run();
}

int ApplyPlan(const MapUnits& units, const Plan& plan) {
    canvas::CNetMap& map = units.Map();
    int moved = 0;
    for (const auto& [u, at] : plan) {
        const Unit& unit = units.Units()[u];
        const QPoint delta = at - unit.box.topLeft();
        if (delta.isNull())
            continue;
        unit.device->SetRect(unit.device->GetRect().translated(delta));
        for (canvas::CCompBase* c : unit.carried)
            c->SetRect(c->GetRect().translated(delta));
        ++moved;
    }
    if (plan.empty())
        return 0;
    const QRect extent = map.GetExtent();
    const QSize size = map.GetNetMapSize();
    map.SetNetMapSize(QSize(std::max(size.width(), extent.right() + kMargin),
                            std::max(size.height(), extent.bottom() + kMargin)));
    map.InvalidateFinder();
    map.SetModified(true);
    return moved;
}

void FitSites(const MapUnits& units) {
    std::vector<QRect> around(units.Sites().size());
    for (const Unit& unit : units.Units())
        if (unit.site >= 0)
            around[unit.site] |=
                unit.device->GetRect() | canvas::MapRenderer::GetNameBox(*unit.device).toAlignedRect();
    for (std::size_t s = 0; s < around.size(); ++s)
        if (!around[s].isNull())
            units.Sites()[s]->SetRect(
                around[s].adjusted(-kSiteMargin, -kSiteMargin - kSiteTitle, kSiteMargin, kSiteMargin));
}

} // namespace chartroom::layout
