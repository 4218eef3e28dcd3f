// Showing and hiding the border devices of an overview map's sites.
#include "mapcommands/SiteBorderDevices.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace mapcommands {

namespace {

using canvas::CCompBase;
using canvas::CCompDevice;
using canvas::CCompLink;
using canvas::CNetMap;
using canvas::CXCmdMultiple;

constexpr int kSymbol = canvas::MapRenderer::kSymbolSize;
// Room kept between a border device and its site's outline, and between
// two border devices.
constexpr int kMargin = 20;

bool IsCloud(const CCompBase& c) {
    return c.GetType() == canvas::kTypeLan || c.GetType() == canvas::kTypeWan ||
           c.GetType() == canvas::kTypeWanCloud;
}

template <class Cmd> void Step(CNetMap& map, CCompBase* comp, CXCmdMultiple& bundle) {
    auto cmd = std::make_unique<Cmd>();
    cmd->Init(&map, comp);
    cmd->Do();
    bundle.AddCommand(std::move(cmd));
}

// The live site objects by name (compared without case).
std::map<std::string, CCompBase*> SiteObjects(const CNetMap& map) {
    std::map<std::string, CCompBase*> out;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite)
            out.emplace(StlHelper::toUpper(c->GetName()), c.get());
    return out;
}

CCompBase* SiteObjectById(const CNetMap& map, canvas::ObjectId id) {
    if (id == 0)
        return nullptr;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetId() == id)
            return c.get();
    return nullptr;
}

// The site object that holds the device as a border device, or null.
CCompBase* ParentSite(const CNetMap& map, const CCompBase* c) {
    const auto* device = dynamic_cast<const CCompDevice*>(c);
    return device && !device->IsDeleted() ? SiteObjectById(map, device->GetParentObjectID()) : nullptr;
}

// The site's devices with those of every site below it, in upper case.
void CollectDevices(SiteManager& sites, const Site* site, std::set<std::string>& out) {
    for (const DeviceEntry& e : site->GetDeviceList())
        out.insert(StlHelper::toUpper(e.name));
    for (const Site* child : sites.GetChildSites(site))
        CollectDevices(sites, child, out);
}

// Whether a device symbol at the rectangle would overlap a live device.
bool Occupied(const CNetMap& map, const QRect& rect) {
    const QRect room = rect.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2);
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice && c->GetRect().intersects(room))
            return true;
    return false;
}

// The free place inside the site nearest to its outline that faces the
// other site: on that side, from the middle outwards.
QRect BestPosition(const CNetMap& map, const QRect& site, QPoint towards) {
    const QPoint centre = site.center();
    const int dx = towards.x() - centre.x(), dy = towards.y() - centre.y();
    const bool sideways = std::abs(dx) >= std::abs(dy);
    const QRect inner = site.adjusted(kMargin, kMargin + kSymbol / 2, -kMargin - kSymbol, -kMargin - kSymbol);
    QPoint at(sideways ? (dx >= 0 ? inner.right() : inner.left()) : centre.x() - kSymbol / 2,
              sideways ? centre.y() - kSymbol / 2 : (dy >= 0 ? inner.bottom() : inner.top()));
    // Room for the name written below each device.
    const int step = 2 * kSymbol + kMargin;
    for (int i = 0; i < 64; ++i) {
        // 0, +1, -1, +2, -2 … steps along the facing side.
        const int offset = ((i + 1) / 2) * step * (i % 2 ? 1 : -1);
        QPoint p = sideways ? QPoint(at.x(), at.y() + offset) : QPoint(at.x() + offset, at.y());
        const QRect rect(p, QSize(kSymbol, kSymbol));
        if (!inner.adjusted(0, 0, kSymbol, kSymbol).contains(rect))
            continue;
        if (!Occupied(map, rect))
            return rect;
    }
    // A full site takes the device at the middle of that side all the same.
    return QRect(at, QSize(kSymbol, kSymbol));
}

// Whether the device can be a border device of the site object: a
// workspace device of a known type, not drawn elsewhere on the map.
bool CanPlace(const CNetMap& map, const GlobalDevstock& topo, const std::string& name,
              const CCompBase& site) {
    const TopoDevice device = topo.FindDevice(name);
    if (!device.isValid() || !QVDeviceFactory::Instance()->GetRegister(device.getSubType()))
        return false;
    const CCompDevice* there = map.GetMapCompFinder().FindDevice(name);
    return !there || ParentSite(map, there) == &site;
}

// The border device of that name in the site object: the one drawn there
// already, or a new one (CanPlace said it can be placed).
CCompDevice* PlaceBorderDevice(CNetMap& map, const GlobalDevstock& topo, const std::string& name,
                               CCompBase& site, QPoint towards, CXCmdMultiple& bundle) {
    if (CCompDevice* there = map.GetMapCompFinder().FindDevice(name))
        return there;
    const TopoDevice device = topo.FindDevice(name);
    const int type = device.getSubType();
    const int main = QVDeviceFactory::Instance()->GetMainType(type);
    CCompDevice* placed =
        map.AddDeviceComponent(BestPosition(map, site.GetRect(), towards), main != 0 ? main : type);
    if (!placed)
        return nullptr;
    placed->SetName(device.name);
    placed->SetParentObjectID(site.GetId());
    Step<canvas::CXCmdAddComp>(map, placed, bundle);
    return placed;
}

CCompLink* AddLink(CNetMap& map, const std::string& a, const std::string& portA, const std::string& b,
                   const std::string& portB, CXCmdMultiple& bundle) {
    auto link = std::make_unique<CCompLink>();
    link->SetEnd(0, a, portA);
    link->SetEnd(1, b, portB);
    return static_cast<CCompLink*>(canvas::AddComponentAsStep(map, std::move(link), bundle));
}

bool Joins(const CCompLink& link, const std::string& a, const std::string& b) {
    return (StlHelper::iequals(link.GetDevName(0), a) && StlHelper::iequals(link.GetDevName(1), b)) ||
           (StlHelper::iequals(link.GetDevName(0), b) && StlHelper::iequals(link.GetDevName(1), a));
}

} // namespace

int SiteBorderDevices::MenuType(const CNetMap& map) {
    bool sites = false;
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted())
            continue;
        if (ParentSite(map, c.get()))
            return 2;
        sites |= c->GetType() == canvas::kTypeSite;
    }
    return sites ? 1 : 0;
}

int SiteBorderDevices::Show(CNetMap& map, const GlobalDevstock& topo, SiteManager& sites,
                            CXCmdMultiple& bundle) {
    const std::map<std::string, CCompBase*> objects = SiteObjects(map);
    auto siteAt = [&](const std::string& name) -> CCompBase* {
        const auto at = objects.find(StlHelper::toUpper(name));
        return at == objects.end() ? nullptr : at->second;
    };
    // The site links, gathered first: placing devices changes the list.
    std::vector<CCompLink*> siteLinks;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink) {
            auto* link = static_cast<CCompLink*>(c.get());
            CCompBase* a = siteAt(link->GetDevName(0));
            CCompBase* b = siteAt(link->GetDevName(1));
            if (a && b && a != b)
                siteLinks.push_back(link);
        }
    int replaced = 0;
    for (CCompLink* siteLink : siteLinks) {
        CCompBase* first = siteAt(siteLink->GetDevName(0));
        CCompBase* second = siteAt(siteLink->GetDevName(1));
        const Site* firstSite = sites.FindSite(first->GetName());
        const Site* secondSite = sites.FindSite(second->GetName());
        if (!firstSite || !secondSite)
            continue;
        std::set<std::string> inFirst, inSecond;
        CollectDevices(sites, firstSite, inFirst);
        CollectDevices(sites, secondSite, inSecond);
        bool drawn = false;
        for (const LinkEntry& entry : topo.GetLinks()) {
            const std::string d1 = StlHelper::toUpper(entry.device1), d2 = StlHelper::toUpper(entry.device2);
            // A device of a site below the other (a site link to its parent)
            // lies in both and carries no link between them.
            auto only = [](const std::set<std::string>& in, const std::set<std::string>& out,
                           const std::string& d) { return in.count(d) && !out.count(d); };
            const bool forward = only(inFirst, inSecond, d1) && only(inSecond, inFirst, d2);
            if (!forward && !(only(inFirst, inSecond, d2) && only(inSecond, inFirst, d1)))
                continue;
            const std::string& a = forward ? entry.device1 : entry.device2;
            const std::string& portA = forward ? entry.interface1 : entry.interface2;
            const std::string& b = forward ? entry.device2 : entry.device1;
            const std::string& portB = forward ? entry.interface2 : entry.interface1;
            if (!CanPlace(map, topo, a, *first) || !CanPlace(map, topo, b, *second))
                continue;
            CCompDevice* deviceA = PlaceBorderDevice(map, topo, a, *first, second->Center(), bundle);
            CCompDevice* deviceB = PlaceBorderDevice(map, topo, b, *second, first->Center(), bundle);
            if (!deviceA || !deviceB)
                continue;
            // Two site links may share a device link: it is drawn once.
            bool linked = false;
            for (const CCompLink* link : map.GetLinksOf(deviceA->GetName())) {
                const int end = StlHelper::iequals(link->GetDevName(0), deviceA->GetName()) ? 0 : 1;
                linked |= Joins(*link, deviceA->GetName(), deviceB->GetName()) &&
                          StlHelper::iequals(link->GetPortName(end), portA);
            }
            if (!linked)
                AddLink(map, deviceA->GetName(), portA, deviceB->GetName(), portB, bundle);
            drawn = true;
        }
        if (!drawn)
            continue;
        Step<canvas::CXCmdDel>(map, siteLink, bundle);
        ++replaced;
    }
    return replaced;
}

int SiteBorderDevices::Hide(CNetMap& map, CXCmdMultiple& bundle) {
    std::vector<CCompBase*> border;
    for (const auto& c : map.GetComponentList())
        if (ParentSite(map, c.get()))
            border.push_back(c.get());
    // The pairs of sites their links join, each once, in the order met.
    std::vector<std::pair<CCompBase*, CCompBase*>> pairs;
    auto join = [&](CCompBase* a, CCompBase* b) {
        if (a == b)
            return;
        for (const auto& [x, y] : pairs)
            if ((x == a && y == b) || (x == b && y == a))
                return;
        pairs.emplace_back(a, b);
    };
    const canvas::CMapCompFinder& finder = map.GetMapCompFinder();
    std::set<CCompBase*> gone(border.begin(), border.end());
    std::vector<CCompLink*> links;
    for (CCompBase* device : border) {
        for (CCompLink* link : map.GetLinksOf(device->GetName())) {
            links.push_back(link);
            const int other = StlHelper::iequals(link->GetDevName(0), device->GetName()) ? 1 : 0;
            CCompBase* far = finder.FindDevice(link->GetDevName(other));
            if (!far || IsCloud(*device))
                continue;
            if (CCompBase* farSite = ParentSite(map, far); farSite && !IsCloud(*far)) {
                join(ParentSite(map, device), farSite);
            } else if (IsCloud(*far)) {
                // Through a cloud: the border devices on it join their sites;
                // the cloud goes with them when it leads to nothing else.
                bool onlyBorder = true;
                std::vector<CCompBase*> around;
                for (CCompLink* cloudLink : map.GetLinksOf(far->GetName())) {
                    const int end = StlHelper::iequals(cloudLink->GetDevName(0), far->GetName()) ? 1 : 0;
                    CCompBase* next = finder.FindDevice(cloudLink->GetDevName(end));
                    if (next && ParentSite(map, next))
                        around.push_back(ParentSite(map, next));
                    else
                        onlyBorder = false;
                }
                for (CCompBase* site : around)
                    join(ParentSite(map, device), site);
                if (onlyBorder && gone.insert(far).second)
                    for (CCompLink* cloudLink : map.GetLinksOf(far->GetName()))
                        links.push_back(cloudLink);
            }
        }
    }
    // Deleted last, so that the links above were still found.
    std::set<CCompBase*> deleted;
    for (CCompLink* link : links)
        if (deleted.insert(link).second)
            Step<canvas::CXCmdDel>(map, link, bundle);
    for (CCompBase* object : gone)
        Step<canvas::CXCmdDel>(map, object, bundle);
    int added = 0;
    for (const auto& [a, b] : pairs) {
        bool joined = false;
        for (const CCompLink* link : map.GetLinksOf(a->GetName()))
            joined |= Joins(*link, a->GetName(), b->GetName());
        if (!joined) {
            AddLink(map, a->GetName(), "", b->GetName(), "", bundle);
            ++added;
        }
    }
    return added;
}

} // namespace mapcommands
