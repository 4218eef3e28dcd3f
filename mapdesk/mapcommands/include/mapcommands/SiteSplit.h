// Splitting a site of the workspace along links the engineer chose on the
// map, apart from any window: the links' first ends name the border devices,
// which must all lie in one site; cutting the links divides the site's own
// devices into the groups the workspace's remaining links still join. The
// largest group stays in the site, and each other group becomes a new site
// beside it.
#pragma once

#include "devstock/TopoDevice.h"

#include <set>
#include <string>
#include <vector>

class GlobalDevstock;
class Site;
class SiteManager;

namespace mapcommands {

class SiteSplit {
public:
    // The devices of the entries' first ends that can border a site: valid
    // workspace devices that are no end system, WAN or LAN (nor of main type
    // 1009, 1026 or 1037), on an interface that exists and is not shut down.
    static std::set<std::string> BorderDevices(const std::vector<LinkEntry>& entries,
                                               const GlobalDevstock& topo);

    enum class Placement { NoSite, OneSite, SeveralSites };
    // The one site that holds the border devices (devices without a site
    // are passed over).
    static Placement SiteOfBorder(const std::set<std::string>& border, SiteManager& sites, Site*& site);

    // Divides the site as the cut links leave its devices joined; the new
    // sites' names go to made. False (nothing changed) when the links do not
    // divide the site.
    static bool Split(SiteManager& sites, Site& site, const std::vector<LinkEntry>& cut,
                      const GlobalDevstock& topo, std::vector<std::string>& made);

    // The first of "<site>-1", "<site>-2", ... that names no site.
    static std::string FreeSiteName(SiteManager& sites, const std::string& site);

    static constexpr const char* kNoValidLinks = "Please select valid links to split site.";
    static constexpr const char* kSeveralSites =
        "These interfaces are not in same site, that cannot be border interfaces of one site, you cannot "
        "split site by them.";
    static constexpr const char* kNotDivided =
        "The selected links do not divide the site \"{0}\": its devices stay joined by other links.";
    static constexpr const char* kNotSaved = "The split sites could not be saved into the workspace.";
    static constexpr const char* kRebuildQuestion = "Are you sure you want to rebuild the site topology?";
    static constexpr const char* kSiteGone = "This Site doesn't exist in system anymore";
};

} // namespace mapcommands
