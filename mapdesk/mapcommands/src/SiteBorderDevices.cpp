// Showing and hiding the border devices of an overview map's sites.
#include "mapcommands/SiteBorderDevices.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/SegmentDrawing.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"

#include "mfc/CWinApp.h"

#include <QFont>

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

// The site object of that name among them, or null.
CCompBase* SiteObjectNamed(const std::map<std::string, CCompBase*>& objects, const std::string& name) {
    const auto at = objects.find(StlHelper::toUpper(name));
    return at == objects.end() ? nullptr : at->second;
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

// A new symbol of the workspace device at the rectangle, held by the site
// object, added as a step of the bundle.
CCompDevice* AddHeldDevice(CNetMap& map, const TopoDevice& device, int type, const QRect& rect,
                           CCompBase& site, CXCmdMultiple& bundle) {
    const int main = QVDeviceFactory::Instance()->GetMainType(type);
    CCompDevice* placed = map.AddDeviceComponent(rect, main != 0 ? main : type);
    if (!placed)
        return nullptr;
    placed->SetName(device.name);
    placed->SetParentObjectID(site.GetId());
    Step<canvas::CXCmdAddComp>(map, placed, bundle);
    return placed;
}

// The border device of that name in the site object: the one drawn there
// already, or a new one (CanPlace said it can be placed).
CCompDevice* PlaceBorderDevice(CNetMap& map, const GlobalDevstock& topo, const std::string& name,
                               CCompBase& site, QPoint towards, CXCmdMultiple& bundle) {
    if (CCompDevice* there = map.GetMapCompFinder().FindDevice(name))
        return there;
    const TopoDevice device = topo.FindDevice(name);
    return AddHeldDevice(map, device, device.getSubType(), BestPosition(map, site.GetRect(), towards), site,
                         bundle);
}

// The small bold Arial of a border device's name and labels and of the port
// names of its links.
std::string BorderLabelFont() {
    QFont font("Arial");
    font.setPointSize(7);
    font.setWeight(QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    return font.toString().toStdString();
}

// A link between the ends; a link between border devices writes its port
// names in their small font straight on the map.
CCompLink* AddLink(CNetMap& map, const std::string& a, const std::string& portA, const std::string& b,
                   const std::string& portB, CXCmdMultiple& bundle, bool borderLook = false) {
    auto link = std::make_unique<CCompLink>();
    link->SetEnd(0, a, portA);
    link->SetEnd(1, b, portB);
    if (borderLook) {
        link->SetPortFont(BorderLabelFont());
        link->SetPortLabelTransparent(true);
    }
    return static_cast<CCompLink*>(canvas::AddComponentAsStep(map, std::move(link), bundle));
}

// A device's name font changed.
class CXCmdNameFont : public canvas::CXCommand {
public:
    CXCmdNameFont(CNetMap& map, CCompDevice& device, std::string font)
        : m_map(map), m_device(device), m_old(device.GetNameFont()), m_font(std::move(font)) {}
    void Do() override { Apply(m_font); }
    void Undo() override { Apply(m_old); }

private:
    void Apply(const std::string& font) {
        m_device.SetNameFont(font);
        m_map.SetModified(true);
    }
    CNetMap& m_map;
    CCompDevice& m_device;
    const std::string m_old;
    const std::string m_font;
};

bool Joins(const CCompLink& link, const std::string& a, const std::string& b) {
    return (StlHelper::iequals(link.GetDevName(0), a) && StlHelper::iequals(link.GetDevName(1), b)) ||
           (StlHelper::iequals(link.GetDevName(0), b) && StlHelper::iequals(link.GetDevName(1), a));
}

// A label's font and background changed.
class CXCmdLabelLook : public canvas::CXCommand {
public:
    CXCmdLabelLook(CNetMap& map, canvas::CCompLabel& label, std::string font, QColor fill)
        : m_map(map), m_label(label), m_oldFont(label.GetFont()), m_oldFill(label.GetFillColor()),
          m_font(std::move(font)), m_fill(fill) {}
    void Do() override { Apply(m_font, m_fill); }
    void Undo() override { Apply(m_oldFont, m_oldFill); }

private:
    void Apply(const std::string& font, QColor fill) {
        m_label.SetFont(font);
        m_label.SetFillColor(fill);
        m_map.SetModified(true);
    }
    CNetMap& m_map;
    canvas::CCompLabel& m_label;
    const std::string m_oldFont;
    const QColor m_oldFill;
    const std::string m_font;
    const QColor m_fill;
};

// The device's name and labels in the border devices' font, the labels
// transparent (the name has no box behind it).
void StyleLabelsOf(CNetMap& map, CCompDevice& device, CXCmdMultiple& bundle) {
    const std::string font = BorderLabelFont();
    if (device.GetNameFont() != font) {
        auto cmd = std::make_unique<CXCmdNameFont>(map, device, font);
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
    }
    for (const auto& c : map.GetComponentList()) {
        auto* label =
            c->GetType() == canvas::kTypeLabel ? static_cast<canvas::CCompLabel*>(c.get()) : nullptr;
        if (!label || label->IsDeleted() || !StlHelper::iequals(label->GetOwnerName(), device.GetName()) ||
            (label->GetFont() == font && label->GetFillColor().alpha() == 0))
            continue;
        auto cmd = std::make_unique<CXCmdLabelLook>(map, *label, font, QColor(Qt::transparent));
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
    }
}

// A device on a workspace segment: its name, its port, the segment's port.
struct Member {
    std::string device, port, segmentPort;
};

// One workspace link that carries a site link: a device of the first site
// and one of the second, directly or over the named segment.
struct Carrier {
    std::string a, portA, b, portB;
    std::string segment, segmentPortA, segmentPortB;
};

// Whether border devices facing the other site sit in a column (on the
// left or right side) rather than in a row, as BestPosition places them.
bool FacesSideways(const QRect& site, QPoint towards) {
    const QPoint d = towards - site.center();
    return std::abs(d.x()) >= std::abs(d.y());
}

// The length of a side that holds count border devices in BestPosition's
// order (the middle, then one step either way in turn).
int SideFor(int count) {
    const int step = 2 * kSymbol + kMargin;
    return 2 * (count / 2) * step + kSymbol + 2 * kMargin + kSymbol / 2;
}

// The site rectangle grown about its centre to hold a column of inColumn
// and a row of inRow border devices; a large enough one stays.
QRect SiteRectFor(const QRect& site, int inColumn, int inRow) {
    // A column is one device wide, a row one device high.
    const int width = std::max(site.width(), SideFor(std::max(inRow, inColumn > 0 ? 1 : 0)));
    const int height = std::max(site.height(), SideFor(std::max(inColumn, inRow > 0 ? 1 : 0)));
    const int dw = width - site.width(), dh = height - site.height();
    return site.adjusted(-dw / 2, -dh / 2, dw - dw / 2, dh - dh / 2);
}

// Adds the link unless the two devices are joined on that port already
// (two site links may share a device link: it is drawn once). The ports are
// named in their short forms, as on every link the program draws.
void EnsureLink(CNetMap& map, const std::string& a, const std::string& portA, const std::string& b,
                const std::string& portB, CXCmdMultiple& bundle) {
    const InterfaceTypeCfg& names = InterfaceTypeCfg::Instance();
    for (const CCompLink* link : map.GetLinksOf(a)) {
        const int end = StlHelper::iequals(link->GetDevName(0), a) ? 0 : 1;
        if (Joins(*link, a, b) && names.sameInterface(link->GetPortName(end), portA))
            return;
    }
    AddLink(map, a, portA.empty() ? "" : names.getShortIfName(portA), b,
            portB.empty() ? "" : names.getShortIfName(portB), bundle, true);
}

// The segment's cloud between the two border devices: the one on the map
// already, or a new one at their midpoint held by the second site.
CCompDevice* PlaceSegment(CNetMap& map, const GlobalDevstock& topo, const std::string& name,
                          const CCompDevice& a, const CCompDevice& b, CCompBase& site,
                          CXCmdMultiple& bundle) {
    if (CCompDevice* there = map.GetMapCompFinder().FindDevice(name))
        return there;
    const TopoDevice segment = topo.FindDevice(name);
    const int type = segment.getSubType() ? segment.getSubType() : segment.getMainType();
    const QPoint mid = (a.Center() + b.Center()) / 2;
    return AddHeldDevice(map, segment, type,
                         QRect(mid - QPoint(kSymbol / 2, kSymbol / 2), QSize(kSymbol, kSymbol)), site,
                         bundle);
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

bool SiteBorderDevices::HasSiteLinks(const CNetMap& map) {
    const std::map<std::string, CCompBase*> objects = SiteObjects(map);
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink) {
            const auto& link = static_cast<const CCompLink&>(*c);
            const CCompBase* first = SiteObjectNamed(objects, link.GetDevName(0));
            const CCompBase* second = SiteObjectNamed(objects, link.GetDevName(1));
            if (first && second && second != first)
                return true;
        }
    return false;
}

int SiteBorderDevices::Show(CNetMap& map, const GlobalDevstock& topo, SiteManager& sites,
                            CXCmdMultiple& bundle) {
    if (!HasSiteLinks(map)) {
        AfxMessageBox(kNoSiteLinks, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The labels name the devices alone while their sites' devices show.
    map.SetShowVendorModel(false);
    map.SetShowMngIp(false);
    map.SetShowIosVersion(false);
    map.SetShowSerialNumber(false);
    map.SetShowDevType(false);
    const std::map<std::string, CCompBase*> objects = SiteObjects(map);
    auto siteAt = [&](const std::string& name) { return SiteObjectNamed(objects, name); };
    // The segments of the workspace with the devices on them: device, the
    // device's port, the segment's port.
    std::map<std::string, std::vector<Member>> segments;
    for (const LinkEntry& entry : topo.GetLinks())
        for (int end = 0; end < 2; ++end) {
            const std::string& seg = end ? entry.device2 : entry.device1;
            const TopoDevice segment = topo.FindDevice(seg);
            if (segment.isValid() && segment.isLanOrWan())
                segments[segment.name].push_back(
                    end ? Member{entry.device1, entry.interface1, entry.interface2}
                        : Member{entry.device2, entry.interface2, entry.interface1});
        }
    // The site links, gathered first: placing devices changes the list.
    struct Planned {
        CCompLink* siteLink;
        CCompBase* first;
        CCompBase* second;
        std::vector<Carrier> carriers;
    };
    std::vector<Planned> plans;
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        auto* link = static_cast<CCompLink*>(c.get());
        CCompBase* first = siteAt(link->GetDevName(0));
        CCompBase* second = siteAt(link->GetDevName(1));
        if (!first || !second || first == second)
            continue;
        const Site* firstSite = sites.FindSite(first->GetName());
        const Site* secondSite = sites.FindSite(second->GetName());
        if (!firstSite || !secondSite)
            continue;
        std::set<std::string> inFirst, inSecond;
        CollectDevices(sites, firstSite, inFirst);
        CollectDevices(sites, secondSite, inSecond);
        // A device of a site below the other (a site link to its parent)
        // lies in both and carries no link between them.
        auto firstOnly = [&](const std::string& d) {
            const std::string u = StlHelper::toUpper(d);
            return inFirst.count(u) && !inSecond.count(u);
        };
        auto secondOnly = [&](const std::string& d) {
            const std::string u = StlHelper::toUpper(d);
            return inSecond.count(u) && !inFirst.count(u);
        };
        Planned plan{link, first, second, {}};
        auto add = [&](Carrier carrier) {
            if (CanPlace(map, topo, carrier.a, *first) && CanPlace(map, topo, carrier.b, *second))
                plan.carriers.push_back(std::move(carrier));
        };
        for (const LinkEntry& entry : topo.GetLinks()) {
            if (firstOnly(entry.device1) && secondOnly(entry.device2))
                add({entry.device1, entry.interface1, entry.device2, entry.interface2});
            else if (firstOnly(entry.device2) && secondOnly(entry.device1))
                add({entry.device2, entry.interface2, entry.device1, entry.interface1});
        }
        // Devices of the two sites that meet over a WAN or LAN segment.
        for (const auto& [segment, members] : segments)
            for (const Member& x : members)
                for (const Member& y : members)
                    if (firstOnly(x.device) && secondOnly(y.device))
                        add({x.device, x.port, y.device, y.port, segment, x.segmentPort, y.segmentPort});
        if (!plan.carriers.empty())
            plans.push_back(std::move(plan));
    }
    // Each site object grows to hold the devices that carry its links: a
    // column of those on its left or right side, a row of those on top or
    // at the bottom.
    std::map<CCompBase*, std::pair<std::set<std::string>, std::set<std::string>>> carriersAt;
    auto note = [&](CCompBase* site, const CCompBase* other, const std::string& device) {
        auto& [column, row] = carriersAt[site];
        (FacesSideways(site->GetRect(), other->Center()) ? column : row).insert(StlHelper::toUpper(device));
    };
    for (const Planned& plan : plans)
        for (const Carrier& carrier : plan.carriers) {
            note(plan.first, plan.second, carrier.a);
            note(plan.second, plan.first, carrier.b);
        }
    for (const auto& [site, devices] : carriersAt) {
        const QRect rect = SiteRectFor(site->GetRect(), static_cast<int>(devices.first.size()),
                                       static_cast<int>(devices.second.size()));
        if (rect == site->GetRect())
            continue;
        auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
        cmd->Init(&map, site, site->GetRect());
        cmd->SetNewRect(rect);
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
    }
    int replaced = 0;
    for (const Planned& plan : plans) {
        bool drawn = false;
        for (const Carrier& carrier : plan.carriers) {
            CCompDevice* deviceA =
                PlaceBorderDevice(map, topo, carrier.a, *plan.first, plan.second->Center(), bundle);
            CCompDevice* deviceB =
                PlaceBorderDevice(map, topo, carrier.b, *plan.second, plan.first->Center(), bundle);
            if (!deviceA || !deviceB)
                continue;
            StyleLabelsOf(map, *deviceA, bundle);
            StyleLabelsOf(map, *deviceB, bundle);
            if (carrier.segment.empty() || chartroom::IsSegmentShownAsLink(carrier.segment)) {
                EnsureLink(map, deviceA->GetName(), carrier.portA, deviceB->GetName(), carrier.portB, bundle);
            } else {
                CCompDevice* cloud =
                    PlaceSegment(map, topo, carrier.segment, *deviceA, *deviceB, *plan.second, bundle);
                if (!cloud)
                    continue;
                EnsureLink(map, deviceA->GetName(), carrier.portA, cloud->GetName(), carrier.segmentPortA,
                           bundle);
                EnsureLink(map, cloud->GetName(), carrier.segmentPortB, deviceB->GetName(), carrier.portB,
                           bundle);
            }
            drawn = true;
        }
        if (!drawn)
            continue;
        Step<canvas::CXCmdDel>(map, plan.siteLink, bundle);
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
