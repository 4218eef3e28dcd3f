// A map of sites brought up to date after a site was split (the split
// command's rebuild request): an object for each new site beside the split
// one, the split site's count of devices, the border devices that left it
// moved into their new site's object, and the site links as the page was
// first drawn. One undo step.
#include "maps/CTopologyView.h"

#include "maps/CDropAssistant.h"
#include "maps/DiagramGrid.h"
#include "maps/MapLayoutSteps.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/SiteLinks.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/SiteTopologyRebuild.h"
#include "netmodel/Groups.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

namespace {

using canvas::CCompBase;
using canvas::CCompDevice;
using canvas::CCompLink;
using canvas::CCompSite;
using canvas::CNetMap;
using canvas::CXCmdMultiple;

// A site object's description changed ("<n> devices").
class CXCmdSiteDescription : public canvas::CXCommand {
public:
    CXCmdSiteDescription(CNetMap& map, CCompSite& site, std::string text)
        : m_map(map), m_site(site), m_old(site.GetDescription()), m_new(std::move(text)) {}
    void Do() override { Apply(m_new); }
    void Undo() override { Apply(m_old); }

private:
    void Apply(const std::string& text) {
        m_site.SetDescription(text);
        m_map.SetModified(true);
    }
    CNetMap& m_map;
    CCompSite& m_site;
    const std::string m_old;
    const std::string m_new;
};

// A border device handed from one site object to another.
class CXCmdParentSite : public canvas::CXCommand {
public:
    CXCmdParentSite(CNetMap& map, CCompDevice& device, canvas::ObjectId parent)
        : m_map(map), m_device(device), m_old(device.GetParentObjectID()), m_new(parent) {}
    void Do() override { Apply(m_new); }
    void Undo() override { Apply(m_old); }

private:
    void Apply(canvas::ObjectId parent) {
        m_device.SetParentObjectID(parent);
        m_map.SetModified(true);
    }
    CNetMap& m_map;
    CCompDevice& m_device;
    const canvas::ObjectId m_old;
    const canvas::ObjectId m_new;
};

void DoStep(std::unique_ptr<canvas::CXCommand> cmd, CXCmdMultiple& bundle) {
    cmd->Do();
    bundle.AddCommand(std::move(cmd));
}

CCompSite* SiteObject(const CNetMap& map, const std::string& name) {
    return dynamic_cast<CCompSite*>(map.GetMapCompFinder().FindLinkObj(name, canvas::kTypeSite));
}

bool IsSiteObjectId(const CNetMap& map, canvas::ObjectId id) {
    const CCompBase* object = id ? map.GetMapCompFinder().FindById(id) : nullptr;
    return object && !object->IsDeleted() && object->GetType() == canvas::kTypeSite;
}

// A centre for a new site object right of the split site's, on its row,
// clear of every other site object.
QPoint BesideSite(const CNetMap& map, const QRect& split, QSize half, int gap) {
    QRect rect(QPoint(split.right() + gap, split.center().y() - half.height()), 2 * half);
    for (bool clear = false; !clear;) {
        clear = true;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetRect().intersects(rect)) {
                rect.moveLeft(c->GetRect().right() + gap);
                clear = false;
            }
    }
    return rect.center();
}

// The site's devices with those of every site below it.
void DevicesWithin(SiteManager& sites, const Site* site, std::vector<std::string>& out) {
    for (const DeviceEntry& e : site->GetDeviceList())
        out.push_back(e.name);
    for (const Site* child : sites.GetChildSites(site))
        DevicesWithin(sites, child, out);
}

// The site objects of the page that the workspace links join to the site.
std::vector<const CCompBase*> LinkedSiteObjects(const CNetMap& map, SiteManager& sites, const Site& site,
                                                const GlobalDevstock& topo) {
    std::vector<const CCompBase*> objects{nullptr};
    std::vector<std::vector<std::string>> devices(1);
    DevicesWithin(sites, &site, devices.front());
    for (const auto& c : map.GetComponentList()) {
        const Site* other =
            c->IsDeleted() || c->GetType() != canvas::kTypeSite ? nullptr : sites.FindSite(c->GetName());
        if (!other || other == &site)
            continue;
        objects.push_back(c.get());
        devices.emplace_back();
        DevicesWithin(sites, other, devices.back());
    }
    std::vector<const CCompBase*> out;
    for (const auto& [i, j] : chartroom::LinkedSitePairs(devices, topo.GetLinks()))
        if (i == 0 || j == 0)
            out.push_back(objects[i == 0 ? j : i]);
    return out;
}

// Whether the straight line runs over the rectangle.
bool Crosses(const QLineF& line, const QRectF& rect) {
    if (rect.contains(line.p1()) || rect.contains(line.p2()))
        return true;
    const QLineF sides[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    return std::any_of(std::begin(sides), std::end(sides), [&](const QLineF& side) {
        return line.intersects(side, nullptr) == QLineF::BoundedIntersection;
    });
}

// Whether a site object at the rectangle stays clear of every other site
// object, with the links to the linked ones running over none of the rest.
bool IsFreeSpot(const CNetMap& map, const QRect& rect, int gap, const std::vector<const CCompBase*>& linked) {
    const QRect room = rect.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2);
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetRect().intersects(room))
            return false;
    for (const CCompBase* to : linked) {
        const QLineF line(QPointF(rect.center()), QPointF(to->GetRect().center()));
        for (const auto& c : map.GetComponentList())
            if (c.get() != to && !c->IsDeleted() && c->GetType() == canvas::kTypeSite &&
                Crosses(line, QRectF(c->GetRect())))
                return false;
    }
    return true;
}

// The centre for a new site object nearest the split site (right of it,
// below, left, above, then further out) where it lies clear of every other
// site object and no site object stands between it and the sites it links
// to; none such: right of the split site on its row.
QPoint NewSiteSpot(const CNetMap& map, const QRect& split, QSize half, int gap,
                   const std::vector<const CCompBase*>& linked) {
    const int stepX = std::max(1, half.width()), stepY = std::max(1, half.height());
    constexpr int kReach = 24;
    std::vector<int> xs, ys;
    for (int k = -kReach; k <= kReach; ++k) {
        xs.push_back(split.right() + gap + half.width() + k * stepX);
        xs.push_back(split.left() - gap - half.width() + k * stepX);
        xs.push_back(split.center().x() + k * stepX);
        ys.push_back(split.bottom() + gap + half.height() + k * stepY);
        ys.push_back(split.top() - gap - half.height() + k * stepY);
        ys.push_back(split.center().y() + k * stepY);
    }
    // Nearest by the room left between the two objects; at a tie right,
    // below, left, above, and then the nearer centre.
    using Spot = std::tuple<int, double, int, QPoint>;
    std::vector<Spot> spots;
    for (int x : xs)
        for (int y : ys) {
            const QRect rect(QPoint(x - half.width(), y - half.height()), 2 * half);
            if (rect.left() < 0 || rect.top() < 0 || rect.intersects(split))
                continue;
            const int apartX = std::max({0, rect.left() - split.right(), split.left() - rect.right()});
            const int apartY = std::max({0, rect.top() - split.bottom(), split.top() - rect.bottom()});
            const QPoint d = rect.center() - split.center();
            const int side = std::abs(d.x()) >= std::abs(d.y()) ? (d.x() > 0 ? 0 : 2) : (d.y() > 0 ? 1 : 3);
            spots.emplace_back(apartX + apartY, std::hypot(d.x(), d.y()), side, rect.center());
        }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return std::tie(std::get<0>(a), std::get<2>(a), std::get<1>(a)) <
               std::tie(std::get<0>(b), std::get<2>(b), std::get<1>(b));
    });
    for (const auto& [apart, distance, side, centre] : spots)
        if (IsFreeSpot(map, QRect(centre - QPoint(half.width(), half.height()), 2 * half), gap, linked))
            return centre;
    return BesideSite(map, split, half, gap);
}

std::pair<std::string, std::string> Key(const std::string& a, const std::string& b) {
    std::string x = StlHelper::toUpper(a), y = StlHelper::toUpper(b);
    if (y < x)
        std::swap(x, y);
    return {x, y};
}

// A page of sites other than the overview: one link for each two site
// objects whose devices the workspace links join, and none for two it no
// longer joins. Links that name ports (a border device's) stay.
void RelinkSites(CNetMap& map, SiteManager& sites, const GlobalDevstock& topo, CXCmdMultiple& bundle) {
    std::vector<const CCompBase*> objects;
    std::vector<std::vector<std::string>> devices;
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeSite)
            continue;
        const Site* site = sites.FindSite(c->GetName());
        if (!site)
            continue;
        objects.push_back(c.get());
        devices.emplace_back();
        DevicesWithin(sites, site, devices.back());
    }
    std::set<std::pair<std::string, std::string>> wanted;
    for (const auto& [i, j] : chartroom::LinkedSitePairs(devices, topo.GetLinks()))
        wanted.insert(Key(objects[i]->GetName(), objects[j]->GetName()));
    std::set<std::pair<std::string, std::string>> drawn;
    std::vector<CCompLink*> stale;
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        auto* link = static_cast<CCompLink*>(c.get());
        if (!link->GetPortName(0).empty() || !link->GetPortName(1).empty() ||
            !SiteObject(map, link->GetDevName(0)) || !SiteObject(map, link->GetDevName(1)))
            continue;
        const auto key = Key(link->GetDevName(0), link->GetDevName(1));
        if (wanted.count(key))
            drawn.insert(key);
        else
            stale.push_back(link);
    }
    for (CCompLink* link : stale) {
        auto cmd = std::make_unique<canvas::CXCmdDel>();
        cmd->Init(&map, link);
        DoStep(std::move(cmd), bundle);
    }
    for (const CCompBase* a : objects)
        for (const CCompBase* b : objects) {
            const auto key = Key(a->GetName(), b->GetName());
            if (a->GetName() >= b->GetName() || !wanted.count(key) || !drawn.insert(key).second)
                continue;
            auto link = std::make_unique<CCompLink>();
            link->SetEnd(0, a->GetName(), "");
            link->SetEnd(1, b->GetName(), "");
            link->SetWidth(PreferenceSettings::Instance().GetAutoLinkWidth());
            canvas::AddComponentAsStep(map, std::move(link), bundle);
        }
}

} // namespace

bool CTopologyView::IsMapOfSites() const {
    if (!m_pNetMap || m_pNetMap->GetNetMapType() == canvas::kMapL2)
        return false;
    if (IsOverviewSiteMap())
        return true;
    bool sites = false;
    for (const auto& c : m_pNetMap->GetComponentList()) {
        if (c->IsDeleted())
            continue;
        sites |= c->GetType() == canvas::kTypeSite;
        if (const auto* device = dynamic_cast<const CCompDevice*>(c.get());
            device && !IsSiteObjectId(*m_pNetMap, device->GetParentObjectID()))
            return false;
    }
    return sites;
}

bool CTopologyView::RebuildSiteTopology(const std::string& site, const std::vector<std::string>& made) {
    SiteManager* sites = devicedata::WorkspaceSites();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!m_pNetMap || !sites || !topo || m_editCtrl.IsReadOnly() || !IsMapOfSites())
        return false;
    CCompSite* split = SiteObject(*m_pNetMap, site);
    const Site* known = sites->FindSite(site);
    if (!split || !known)
        return false;
    auto bundle = std::make_unique<CXCmdMultiple>();
    maps::CDropAssistant assistant(*this);
    const int gap = maps::DiagramSettings::Read().hSpace;
    for (const std::string& name : made) {
        const Site* part = sites->FindSite(name);
        if (!part || SiteObject(*m_pNetMap, name))
            continue;
        const QPoint at = NewSiteSpot(*m_pNetMap, split->GetRect(),
                                      maps::CDropAssistant::SiteHalfSize(sites->GetSiteLevel(part)), gap,
                                      LinkedSiteObjects(*m_pNetMap, *sites, *part, *topo));
        CCompSite* object = assistant.DropSite(part->GetName(), at.x(), at.y(), bundle.get());
        if (!object)
            continue;
        // The border devices that left the split site go with their site.
        std::vector<CCompDevice*> moving;
        for (const auto& c : m_pNetMap->GetComponentList())
            if (auto* device = dynamic_cast<CCompDevice*>(c.get());
                device && !device->IsDeleted() && device->GetParentObjectID() == split->GetId() &&
                part->Contains(device->GetName()))
                moving.push_back(device);
        const QPoint shift = object->GetRect().center() - split->GetRect().center();
        for (CCompDevice* device : moving) {
            DoStep(std::make_unique<CXCmdParentSite>(*m_pNetMap, *device, object->GetId()), *bundle);
            auto move = std::make_unique<canvas::CXCmdChangedSize>();
            move->Init(m_pNetMap, device, device->GetRect());
            move->SetNewRect(device->GetRect().translated(shift));
            DoStep(std::move(move), *bundle);
        }
    }
    if (!split->GetDescription().empty()) {
        const std::string count = std::to_string(known->GetSize()) + " devices";
        if (count != split->GetDescription())
            DoStep(std::make_unique<CXCmdSiteDescription>(*m_pNetMap, *split, count), *bundle);
    }
    if (IsOverviewSiteMap()) {
        LinkSitesToParents(*bundle);
        maps::LayoutSiteTreeAsStep(*m_pNetMap, *bundle);
    } else {
        RelinkSites(*m_pNetMap, *sites, *topo, *bundle);
    }
    if (bundle->IsEmpty())
        return false;
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    m_pNetMap->SetModified(true);
    ReCropMapSize();
    Invalidate(TRUE);
    return true;
}

LRESULT CTopologyView::OnRebuildSiteTopologyRequest(WPARAM, LPARAM lParam) {
    const auto* request = reinterpret_cast<const mapcommands::SiteRebuildRequest*>(lParam);
    return request && RebuildSiteTopology(request->site, request->made) ? 1 : 0;
}
