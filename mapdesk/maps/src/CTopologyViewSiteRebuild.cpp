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

#include <memory>
#include <set>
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

// A free centre for a new site object right of the split site's, on its
// row, clear of every other site object.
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
        const QPoint at = BesideSite(*m_pNetMap, split->GetRect(),
                                     maps::CDropAssistant::SiteHalfSize(sites->GetSiteLevel(part)), gap);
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
