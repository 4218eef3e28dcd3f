// The neighbour list of a site.
#include "chartroom/CDlgExtendSiteNeighbor.h"

#include "chartroom/CTopologyBaseView.h"
#include "devstock/GlobalDevstock.h"

// Lists the neighbours of a site's devices in the inherited list window and passes the picked
// names to the view for the site loaded last.
CDlgExtendSiteNeighbor::CDlgExtendSiteNeighbor(CTopologyBaseView* view) : CDlgNeighborList(view) {}

bool CDlgExtendSiteNeighbor::LoadSite(const std::string& site) {
    m_site = site;
    Clear();
    const GlobalDevstock* topo = m_view ? m_view->GetCurrentGlobalDevstock() : nullptr;
    std::vector<std::string> devices;
    if (!topo || !m_view->GetNetMap() || !m_view->GetSiteDeviceNames(site, devices))
        return false;
    // The last argument turns on the "Site Device" column, filled from each entry's via.
    return Fill("Neighbors of site " + site,
                chartroom::ListSiteNeighbours(*m_view->GetNetMap(), *topo, devices), true);
}

// The window is shown only after a successful load, so a site without neighbours opens nothing.
bool CDlgExtendSiteNeighbor::Show(POINT screen, const std::string& site) {
    if (!LoadSite(site))
        return false;
    ShowAt(screen);
    return true;
}

int CDlgExtendSiteNeighbor::AddNames(const std::vector<std::string>& names) {
    return m_view->ExtendSiteNeighbours(m_site, names);
}
