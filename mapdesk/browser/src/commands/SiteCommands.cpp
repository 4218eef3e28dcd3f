// The commands that change the workspace's sites: a new child site, a site
// made of a site's unassigned devices, editing and deleting a site, and
// resetting the device data. Each needs the sites level and refuses in a
// shared workspace opened offline.
#include "browser/GroupTreeCommands.h"

#include "BrowserItems.h"
#include "browser/BrowserRights.h"
#include "browser/IObjectBrowser.h"
#include "browser/ObjectBrowser.h"

#include "benchbase/Baseline.h"
#include "browser/BrowserGroups.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "topostore/Topostore.h"

#include <set>

namespace browser {

namespace {

// The selected site, or for "Unassigned" its parent site.
const Site* SelectedSite(ObjectBrowser& browser, bool& unassigned) {
    CTreeCtrl* tree = browser.GroupTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item)
        return nullptr;
    unassigned = browser.GetItemType(item) == kGroupItemUnassigned;
    return browser.SiteOfItem(unassigned ? tree->GetParentItem(item) : item);
}

// Makes a child site of parent that takes over the devices of parent that
// no child site lists; false (nothing stored) when the name is taken or
// the store refuses.
bool StoreSiteOfOwnDevices(const Site& parent, const std::string& name, const std::set<std::string>& own) {
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetDB())
        return false;
    NetmodelStore store(*ws->GetDB());
    SiteManager sites;
    if (!store.LoadSites(sites))
        return false;
    Site* stored = nullptr;
    for (Site* s : sites.GetAllSites())
        if (s->GetGuid() == parent.GetGuid())
            stored = s;
    Site* made = stored ? sites.CreateSite(name, stored) : nullptr;
    if (!made)
        return false;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    for (const std::string& host : own) {
        made->AddDeviceEntry({host, topo ? topo->GetDeviceType(host) : 0});
        stored->RemoveDevice(host);
    }
    return store.SaveSites(sites);
}

} // namespace

bool GroupTreeCommands::MaySiteEdit() const {
    if (OfflineShared()) {
        Tell(kOfflineText, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!LevelAllowed(kLevelSites)) {
        Tell(kSiteEditRefused, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void GroupTreeCommands::OnNewChildSite() {
    bool unassigned = false;
    const Site* site = SelectedSite(m_browser, unassigned);
    if (!site || !MaySiteEdit())
        return;
    if (DevicepanelCenter::Instance()->NewSite(site, 0, 1))
        m_browser.RebuildSiteSubtree(nullptr);
}

void GroupTreeCommands::OnDeleteSite() {
    bool unassigned = false;
    const Site* site = SelectedSite(m_browser, unassigned);
    if (!site || unassigned || !MaySiteEdit())
        return;
    // The workspace's site tree offers no deletion yet; nothing is asked.
    outside::TellNotYet(kDeleteSitesFeature);
}

void GroupTreeCommands::OnModifySite() {
    bool unassigned = false;
    const Site* site = SelectedSite(m_browser, unassigned);
    if (!site || unassigned || !MaySiteEdit())
        return;
    if (DevicepanelCenter::Instance()->EditSite(site, 0, 1)) {
        m_browser.RebuildSiteSubtree(nullptr);
        m_browser.ShowSiteProperties();
    }
}

void GroupTreeCommands::OnSiteFromUnassigned() {
    bool unassigned = false;
    const Site* site = SelectedSite(m_browser, unassigned);
    if (!site || !unassigned || !MaySiteEdit())
        return;
    const Site parent = *site;
    const std::set<std::string> own =
        m_browser.Groups().SiteDevices(site, false, GetCurrentGlobalDevstock(false));
    std::string name;
    if (!DevicepanelCenter::Instance()->AskSiteName(name, m_browser.Owner()) || name.empty())
        return;
    if (!StoreSiteOfOwnDevices(parent, name, own)) {
        Tell(kSiteNotMade + name + "\".", MB_OK | MB_ICONINFORMATION);
        return;
    }
    DevicepanelCenter::Instance()->SitesChanged(1);
    m_browser.RebuildSiteSubtree(nullptr);
}

void GroupTreeCommands::OnResetDeviceData() {
    if (SharedWorkspace()) {
        Tell(kSharedNoReset, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!MaySiteEdit())
        return;
    if (BenchpanelCenter::Instance()->ResetWorkspace(nullptr, 1))
        m_browser.ClearGroupFolders();
}

} // namespace browser
