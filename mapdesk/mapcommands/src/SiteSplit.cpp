// Splitting a site: the border devices of the chosen links, the one site
// they lie in, and the division of that site's devices by the workspace's
// links once the chosen ones are cut.
#include "mapcommands/SiteSplit.h"

#include "corelib/DeviceType.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

namespace mapcommands {

namespace {

bool PassedOverMainType(int main) {
    return main == 1026 || main == DeviceType::internet_wan || main == DeviceType::lan_switch;
}

using Pair = std::pair<std::string, std::string>;

// Makes a link's two ends comparable whichever way round or in whatever case they are written:
// ("r2", "R1") and ("R1", "r2") both give {"R1", "R2"}.
Pair Key(const std::string& a, const std::string& b) {
    std::string x = StlHelper::toUpper(a), y = StlHelper::toUpper(b);
    if (y < x)
        std::swap(x, y);
    return {x, y};
}

// Groups of indices joined by union and find.
class Joins {
public:
    explicit Joins(std::size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    // Climbs to the index that is its own parent and, on the way, points the indices it visits at
    // their grandparents, so later climbs are shorter. That rewriting is why it cannot be const.
    std::size_t Root(std::size_t i) {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void Join(std::size_t a, std::size_t b) { m_parent[Root(a)] = Root(b); }

private:
    std::vector<std::size_t> m_parent;
};

} // namespace

// Each link is judged by its first end, device1 with interface1. The names returned are those of
// the found devices, and the set folds several links of one device into one entry.
std::set<std::string> SiteSplit::BorderDevices(const std::vector<LinkEntry>& entries,
                                               const GlobalDevstock& topo) {
    std::set<std::string> border;
    for (const LinkEntry& entry : entries) {
        const TopoDevice device = topo.FindDevice(entry.device1);
        if (!device.isValid() || DeviceType::IsEndSystemDevice(device.getSubType()) ||
            DeviceType::IsWanOrLan(device.getSubType()) || PassedOverMainType(device.getMainType()))
            continue;
        const std::optional<TopoInterface> port = topo.FindInterface(device.name, entry.interface1);
        if (!port || !port->isValid() || port->isShutDown() || port->isDuplicateIpDisable())
            continue;
        border.insert(device.name);
    }
    return border;
}

// Devices that lie in no site are skipped, so NoSite means that none of them has one. Sites are
// compared by GUID. The site pointer is the one to split only on OneSite; after SeveralSites it
// still holds the first site met.
SiteSplit::Placement SiteSplit::SiteOfBorder(const std::set<std::string>& border, SiteManager& sites,
                                             Site*& site) {
    site = nullptr;
    for (const std::string& device : border) {
        Site* of = sites.GetSiteByDevice(device);
        if (!of)
            continue;
        if (site && of->GetGuid() != site->GetGuid())
            return Placement::SeveralSites;
        site = of;
    }
    return site ? Placement::OneSite : Placement::NoSite;
}

// With "HQ-1" taken, "HQ" yields "HQ-2". Split creates each part before asking for the next name,
// which keeps the names of one split apart.
std::string SiteSplit::FreeSiteName(SiteManager& sites, const std::string& site) {
    for (int n = 1;; ++n) {
        std::string name = site + "-" + std::to_string(n);
        if (!sites.FindSite(name))
            return name;
    }
}

// Works on the passed site tree only; storing it is left to the caller. With links R1-R2 and R2-R3
// in site HQ and R2-R3 cut, the groups are {R1, R2} and {R3}: HQ keeps the first and R3 moves to
// HQ-1.
bool SiteSplit::Split(SiteManager& sites, Site& site, const std::vector<LinkEntry>& cut,
                      const GlobalDevstock& topo, std::vector<std::string>& made) {
    made.clear();
    // A copy, because RemoveDevice below changes the site's own list while the groups still refer
    // to these positions.
    const std::vector<DeviceEntry> devices = site.GetDeviceList();
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < devices.size(); ++i)
        index.emplace(StlHelper::toUpper(devices[i].name), i);
    // The cut goes by device pair, not by interface, so parallel links between the same two
    // devices are all cut.
    std::set<Pair> cutPairs;
    for (const LinkEntry& link : cut)
        cutPairs.insert(Key(link.device1, link.device2));

    // A WAN or LAN outside the site joins the site's devices on it.
    std::vector<std::string> segments;
    // Segments are numbered after the devices: with 5 devices the first one gets 5 + 1 - 1 = 5.
    // Any other device outside the site gets no number, so a path through it joins nothing.
    auto node = [&](const std::string& name) -> std::optional<std::size_t> {
        const std::string key = StlHelper::toUpper(name);
        if (const auto at = index.find(key); at != index.end())
            return at->second;
        if (!topo.FindDevice(name).isLanOrWan())
            return std::nullopt;
        segments.push_back(key);
        return index.emplace(key, devices.size() + segments.size() - 1).first->second;
    };
    // The joins are collected first because the size of Joins is known only once every segment has
    // been numbered.
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    for (const LinkEntry& link : topo.GetLinks()) {
        if (cutPairs.count(Key(link.device1, link.device2)))
            continue;
        const auto a = node(link.device1);
        const auto b = node(link.device2);
        if (a && b)
            joined.emplace_back(*a, *b);
    }
    Joins joins(devices.size() + segments.size());
    for (const auto& [a, b] : joined)
        joins.Join(a, b);
    // The groups in the site's order of their first device.
    std::vector<std::vector<std::size_t>> groups;
    std::map<std::size_t, std::size_t> groupOfRoot;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // A root seen for the first time is given the index of the group about to be appended.
        const auto [at, added] = groupOfRoot.emplace(joins.Root(i), groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(i);
    }
    if (groups.size() < 2)
        return false;
    // On a tie max_element returns the first, so with sizes 2, 3, 3 the second group stays in the
    // site.
    const auto kept = std::max_element(groups.begin(), groups.end(),
                                       [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // A split root keeps its parts below it; any other site gets siblings.
    Site* parent = sites.GetParentSite(&site);
    if (!parent)
        parent = &site;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        if (group == kept)
            continue;
        // When no site can be created, the group's devices simply stay where they are.
        Site* part = sites.CreateSite(FreeSiteName(sites, site.GetName()), parent);
        if (!part)
            continue;
        for (std::size_t i : *group) {
            part->AddDeviceEntry(devices[i]);
            site.RemoveDevice(devices[i].name);
        }
        made.push_back(part->GetName());
    }
    return !made.empty();
}

} // namespace mapcommands
