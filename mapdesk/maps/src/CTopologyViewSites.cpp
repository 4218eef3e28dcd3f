// Site diagrams: one site drawn as a grid of its child sites or, for a leaf
// site, of its devices; and the overview site map, the whole site tree as
// site objects joined to their parents, laid out as a tree. Each is one
// undo step.
#include "maps/CTopologyView.h"

#include "maps/DiagramGrid.h"
#include "maps/DiagramRequest.h"
#include "maps/MapLayoutSteps.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/AutoLinkFilter.h"
#include "chartroom/MapAutoLink.h"
#include "chartroom/SiteLinks.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"

#include <QColor>

#include <algorithm>
#include <list>
#include <map>

namespace {

// The grey of a link from a site to its parent site, and its thickness.
const QColor kSiteLinkColour(100, 100, 100);
constexpr int kSiteLinkWidth = 3;
constexpr int kPageMargin = 10;

// Every site below the site, at any depth, in the order met.
void CollectBelow(SiteManager& sites, const Site* site, std::vector<Site*>& out) {
    for (Site* child : sites.GetChildSites(site)) {
        out.push_back(child);
        CollectBelow(sites, child, out);
    }
}

bool Joined(const canvas::CNetMap& map, const std::string& a, const std::string& b) {
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        const auto& link = static_cast<const canvas::CCompLink&>(*c);
        if ((StlHelper::iequals(link.GetDevName(0), a) && StlHelper::iequals(link.GetDevName(1), b)) ||
            (StlHelper::iequals(link.GetDevName(0), b) && StlHelper::iequals(link.GetDevName(1), a)))
            return true;
    }
    return false;
}

// The site's devices with those of every site below it.
std::vector<std::string> DevicesWithin(SiteManager& sites, const Site* site) {
    std::vector<std::string> out;
    for (const DeviceEntry& e : site->GetDeviceList())
        out.push_back(e.name);
    std::vector<Site*> below;
    CollectBelow(sites, site, below);
    for (const Site* s : below)
        for (const DeviceEntry& e : s->GetDeviceList())
            out.push_back(e.name);
    return out;
}

// Site objects whose devices the topology links get one link each pair, of
// the automatic-link width, as steps of the bundle.
int LinkDrawnSites(canvas::CNetMap& map, SiteManager& sites, const GlobalDevstock& topo,
                   const std::vector<std::pair<const Site*, canvas::CCompSite*>>& drawn,
                   canvas::CXCmdMultiple& bundle) {
    std::vector<std::vector<std::string>> devices;
    for (const auto& [site, object] : drawn)
        devices.push_back(DevicesWithin(sites, site));
    int linked = 0;
    for (const auto& [i, j] : chartroom::LinkedSitePairs(devices, topo.GetLinks())) {
        const std::string& a = drawn[i].second->GetName();
        const std::string& b = drawn[j].second->GetName();
        if (Joined(map, a, b))
            continue;
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetEnd(0, a, "");
        link->SetEnd(1, b, "");
        link->SetWidth(PreferenceSettings::Instance().GetAutoLinkWidth());
        canvas::AddComponentAsStep(map, std::move(link), bundle);
        ++linked;
    }
    return linked;
}

} // namespace

int CTopologyView::AutoDiagramSites(const Site* site, bool linkFlag, bool option) {
    SiteManager* sites = devicedata::WorkspaceSites();
    if (!site || !sites || !GetCurrentGlobalDevstock())
        return 0;
    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), QPoint(50, 50));
    if (!request.Ready())
        return 0;
    int placed = 0;
    const std::vector<Site*> children = sites->GetChildSites(site);
    std::unique_ptr<AutoLinkSiteFilter> filter;
    std::vector<std::pair<const Site*, canvas::CCompSite*>> drawn;
    if (!children.empty()) {
        // A site with sites below it shows those sites, never its own devices.
        filter = std::make_unique<AutoLinkSiteFilter>();
        for (const Site* child : children) {
            if (!child)
                continue;
            // The grid gives centres: a large site object stays on the page.
            const QSize half = maps::CDropAssistant::SiteHalfSize(sites->GetSiteLevel(child));
            QPoint at = request.Grid().At(placed);
            at = QPoint(std::max(at.x(), half.width() + kPageMargin),
                        std::max(at.y(), half.height() + kPageMargin));
            if (canvas::CCompSite* object =
                    request.Assistant().DropSite(child->GetName(), at.x(), at.y(), &request.Bundle())) {
                request.Grid().Placed(object->GetRect());
                drawn.emplace_back(child, object);
            }
            ++placed;
        }
    } else if (!sites->GetRootSite() || site->GetGuid() != sites->GetRootSite()->GetGuid()) {
        for (const DeviceEntry& e : site->GetDeviceList())
            if (request.PlaceByName(e.name, placed, false))
                ++placed;
    }
    m_editCtrl.SelectClear();
    if (placed <= request.Settings().layoutLimit) {
        // Child sites are joined as their devices are, before the layout.
        if (!drawn.empty())
            LinkDrawnSites(*m_pNetMap, *sites, *GetCurrentGlobalDevstock(), drawn, request.Bundle());
        std::vector<std::string> names;
        for (const canvas::CCompDevice* d : request.Added())
            names.push_back(d->GetName());
        // Linking only: the layout below runs whatever the count.
        request.LinkAndLayout(names, {}, true, filter.get(), option, true, false, /*countAdded=*/true);
    } else {
        request.Layout(false);
    }
    (void)linkFlag;
    return request.Finish() + (children.empty() ? 0 : placed);
}

int CTopologyView::LayoutSites(const Site* site) {
    if (!m_pNetMap)
        return 0;
    m_pNetMap->SetStamp(m_pNetMap->GetStamp() | 2u);
    SiteManager* sites = devicedata::WorkspaceSites();
    if (!sites)
        return 0;
    if (!site)
        site = sites->GetRootSite();
    if (!site)
        return 0;
    // By level, the given site first; sites of one level in the order met.
    std::multimap<int, const Site*> byLevel{{1, site}};
    std::vector<Site*> below;
    CollectBelow(*sites, site, below);
    for (const Site* s : below)
        byLevel.emplace(sites->GetSiteLevel(s) + 1, s);

    maps::DiagramRequest request(*this, maps::DiagramSettings::Read(), QPoint(100, 100));
    int dropped = 0;
    // Each level a row of the grid, so that the tree reads top down even
    // before it is laid out.
    int row = -1;
    int index = 0;
    for (const auto& [level, s] : byLevel) {
        if (level != row) {
            row = level;
            index = 0;
            request.RestartAt(QPoint(100, 100 + (level - 1) * 2 * request.Settings().vSpace));
        }
        const QPoint at = request.Grid().At(index++);
        if (canvas::CCompSite* object =
                request.Assistant().DropSite(s->GetName(), at.x(), at.y(), &request.Bundle())) {
            object->ShowDescription(true);
            object->SetState(object->GetState() & ~0x80u);
            request.Grid().Placed(object->GetRect());
            ++dropped;
        }
    }
    LinkSitesToParents(request.Bundle());
    maps::LayoutSiteTreeAsStep(*m_pNetMap, request.Bundle());
    request.Finish();
    ReCropMapSize();
    return dropped;
}

int CTopologyView::LinkSitesToParents(canvas::CXCmdMultiple& bundle) {
    SiteManager* sites = devicedata::WorkspaceSites();
    if (!sites || !m_pNetMap)
        return 0;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& c : m_pNetMap->GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeSite)
            continue;
        Site* known = sites->FindSite(c->GetName());
        Site* parent = known ? sites->GetParentSite(known) : nullptr;
        canvas::CCompBase* parentObject =
            parent ? m_pNetMap->GetMapCompFinder().FindLinkObj(parent->GetName(), canvas::kTypeSite)
                   : nullptr;
        if (parentObject && parentObject != c.get())
            pairs.emplace_back(c->GetName(), parentObject->GetName());
    }
    int linked = 0;
    for (const auto& [child, parent] : pairs) {
        if (Joined(*m_pNetMap, child, parent))
            continue;
        auto link = std::make_unique<canvas::CCompLink>();
        link->SetEnd(0, child, "");
        link->SetEnd(1, parent, "");
        link->SetColor(kSiteLinkColour);
        link->SetWidth(kSiteLinkWidth);
        canvas::AddComponentAsStep(*m_pNetMap, std::move(link), bundle);
        ++linked;
    }
    return linked;
}
