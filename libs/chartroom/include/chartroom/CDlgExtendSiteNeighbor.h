// The extend-site-neighbour window of a map view: the devices outside a site
// that the workspace topology links to the site's devices, opened from the
// site's expand marker. The engineer ticks the neighbours to draw and adds
// them to the map around the site.
#pragma once

#include "chartroom/CDlgNeighborList.h"

#include <string>

class CDlgExtendSiteNeighbor : public CDlgNeighborList {
public:
    explicit CDlgExtendSiteNeighbor(CTopologyBaseView* view);

    // Fills the list for the site (its devices as the view names them);
    // false (and nothing to show) when the view has no map or topology, does
    // not know the site, or the site has no neighbour.
    bool LoadSite(const std::string& site);
    // Fills the list for the site and shows it at the screen point; false
    // when there is nothing to show.
    bool Show(POINT screen, const std::string& site);

    const std::string& GetSite() const { return m_site; }

protected:
    int AddNames(const std::vector<std::string>& names) override;

private:
    std::string m_site;
};
