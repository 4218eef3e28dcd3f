// The site object's menu entries that hand the site on: its properties, the
// neighbours of its devices for the layer-2 map centre, and its name for the
// live-access centre's asset report and live data.
#include "mapcommands/MapCmdTarget.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#include "mfc/CWinApp.h"

#include <set>

namespace mapcommands {

namespace {

// The workspace site of the first selected object when that is a site
// object, or null.
const Site* SelectedSite(canvas::CMapEditCtrl* edit) {
    if (!edit || edit->GetSelectObjectList().empty())
        return nullptr;
    const canvas::CCompBase* first = edit->GetSelectObjectList().front();
    if (!first || first->GetType() != canvas::kTypeSite)
        return nullptr;
    return devicedata::FindWorkspaceSite(first->GetName());
}

} // namespace

void CMapCmdTarget::OnSiteProperties() {
    const Site* site = m_pView ? SelectedSite(m_pEditCtrl) : nullptr;
    SiteManager* sites = devicedata::WorkspaceSites();
    if (!site || !sites)
        return;
    if (site == sites->GetRootSite()) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, ID_MAIN_SITE_MANAGER, 0);
        return;
    }
    if (CPropertyBar* bar = CPropertyBar::GetMain())
        bar->ShowDataObjectProperty(site, true);
}

void CMapCmdTarget::SiteNeighbours(const Site& site, const GlobalDevstock& topo,
                                   std::vector<std::string>& names, std::vector<int>& types) {
    std::set<std::string> seen;
    for (const DeviceEntry& entry : site.GetDeviceList())
        for (const std::string& neighbour : topo.GetNeighborDevices(entry.name)) {
            if (!seen.insert(neighbour).second)
                continue;
            names.push_back(neighbour);
            types.push_back(topo.FindDevice(neighbour).subType);
        }
}

void CMapCmdTarget::OnSiteNeighboursToLayer2() {
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    const Site* site = topo ? SelectedSite(m_pEditCtrl) : nullptr;
    if (!site)
        return;
    std::vector<std::string> names;
    std::vector<int> types;
    SiteNeighbours(*site, *topo, names, types);
    BridgeviewCenter::Instance()->ShowDevicesLayer2(names, types);
}

void CMapCmdTarget::OnSiteAssetReport() {
    if (const Site* site = m_pView ? SelectedSite(m_pEditCtrl) : nullptr)
        SlapanelCenter::Instance()->CreateAssetReport(site->GetName(), kSiteScope);
}

void CMapCmdTarget::OnSiteRetrieveLiveData() {
    if (const Site* site = m_pView ? SelectedSite(m_pEditCtrl) : nullptr)
        SlapanelCenter::Instance()->RetrieveLiveData(site->GetName(), kSiteScope);
}

} // namespace mapcommands
