// The commands of a selected site object: its devices drawn onto the map,
// its neighbours' window, its devices handed to the live-access and
// show-command centres, splitting the site along the selected links, and
// the border devices of all the map's sites shown or hidden.
#include "mapcommands/MapCmdTarget.h"
#include "mapcommands/SiteBorderDevices.h"
#include "mapcommands/SiteSplit.h"
#include "mapcommands/SiteTopologyRebuild.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/StrFormat.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/SiteLookup.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

namespace {

// The first selected object when it is a site object, or null.
const canvas::CCompBase* SelectedSiteObject(canvas::CMapEditCtrl* edit) {
    if (!edit || edit->GetSelectObjectList().empty())
        return nullptr;
    const canvas::CCompBase* first = edit->GetSelectObjectList().front();
    return first && first->GetType() == canvas::kTypeSite ? first : nullptr;
}

// The workspace site of the edit control's current site object, or null.
const Site* CurrentSite(canvas::CMapEditCtrl* edit) {
    const canvas::CCompBase* object = edit ? edit->GetCurrentSelect() : nullptr;
    if (!object || object->GetType() != canvas::kTypeSite || object->GetName().empty())
        return nullptr;
    return devicedata::FindWorkspaceSite(object->GetName());
}

std::vector<std::string> DeviceNames(const Site& site) {
    std::vector<std::string> names;
    for (const DeviceEntry& e : site.GetDeviceList())
        names.push_back(e.name);
    return names;
}

// The selected site's device names; false when no site object is selected
// or the workspace does not know its site.
bool SelectedSiteDevices(canvas::CMapEditCtrl* edit, std::vector<std::string>& names) {
    const canvas::CCompBase* object = SelectedSiteObject(edit);
    const Site* site = object ? devicedata::FindWorkspaceSite(object->GetName()) : nullptr;
    if (!site)
        return false;
    names = DeviceNames(*site);
    return true;
}

// The selected links as the workspace names their ends.
std::vector<LinkEntry> SelectedLinkEntries(canvas::CMapEditCtrl& edit) {
    std::vector<LinkEntry> entries;
    for (const canvas::CCompBase* object : edit.GetSelectObjectList()) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(object);
        if (!link || link->IsDeleted() || link->GetType() != canvas::kTypeLink)
            continue;
        LinkEntry entry;
        entry.device1 = link->GetDevName(0);
        entry.interface1 = link->GetPortName(0);
        entry.device2 = link->GetDevName(1);
        entry.interface2 = link->GetPortName(1);
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

void CMapCmdTarget::OnMapSiteDevices() {
    if (!m_pView || !m_pEditCtrl || !m_pView->GetCurrentGlobalDevstock())
        return;
    const canvas::CCompBase* object = m_pEditCtrl->GetCurrentSelect();
    if (!object || object->GetType() != canvas::kTypeSite || object->GetName().empty())
        return;
    const Site* site = CurrentSite(m_pEditCtrl);
    if (!site) {
        AfxMessageBox(SiteSplit::kSiteGone, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!RefuseReadOnly())
        m_pView->DiagramDeviceNames(DeviceNames(*site));
}

void CMapCmdTarget::OnExtendSiteNeighbours() {
    if (!m_pView || !m_pEditCtrl)
        return;
    CDlgExtendSiteNeighbor* dlg = m_pView->GetDlgExtendSiteNeighbor();
    const canvas::CCompBase* object = m_pEditCtrl->GetCurrentSelect();
    if (!dlg || !object || object->GetType() != canvas::kTypeSite)
        return;
    CWaitCursor wait;
    const double zoom = m_pView->GetZoom();
    const CPoint scroll = m_pView->GetScrollPosition();
    CPoint at(static_cast<int>(object->GetRect().left() * zoom) - scroll.x,
              static_cast<int>(object->GetRect().top() * zoom) - scroll.y);
    m_pView->ClientToScreen(&at);
    dlg->Show(POINT{at.x, at.y}, object->GetName());
}

void CMapCmdTarget::OnSiteLiveData() {
    std::vector<std::string> names;
    if (m_pView && SelectedSiteDevices(m_pEditCtrl, names))
        SlapanelCenter::Instance()->OpenLiveAccessForMapObjects(names, {}, "", "", "", "");
}

void CMapCmdTarget::OnSiteShowCommands() {
    std::vector<std::string> names;
    if (m_pView && SelectedSiteDevices(m_pEditCtrl, names))
        ShowcmdpanelCenter::Instance()->ViewShowCommandOutputs(m_pView, names);
}

void CMapCmdTarget::OnSplitSite() {
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    CBaseline* ws = CBaseline::Instance();
    if (!topo || !m_pEditCtrl || !ws || !ws->GetDB())
        return;
    // The sites as stored, changed and written back as one.
    NetmodelStore store(*ws->GetDB());
    SiteManager sites;
    if (!store.LoadSites(sites))
        return;
    const std::vector<LinkEntry> entries = SelectedLinkEntries(*m_pEditCtrl);
    const std::set<std::string> border =
        entries.empty() ? std::set<std::string>() : SiteSplit::BorderDevices(entries, *topo);
    if (border.empty()) {
        AfxMessageBox(SiteSplit::kNoValidLinks, MB_OK | MB_ICONINFORMATION);
        return;
    }
    Site* site = nullptr;
    switch (SiteSplit::SiteOfBorder(border, sites, site)) {
    case SiteSplit::Placement::SeveralSites:
        AfxMessageBox(SiteSplit::kSeveralSites, MB_OK | MB_ICONINFORMATION);
        return;
    case SiteSplit::Placement::NoSite:
        return;
    case SiteSplit::Placement::OneSite:
        break;
    }
    std::vector<std::string> made;
    const bool split = SiteSplit::Split(sites, *site, entries, *topo, made);
    if (!split) {
        AfxMessageBox(StrFormat(SiteSplit::kNotDivided, site->GetName()).c_str(), MB_OK | MB_ICONINFORMATION);
    } else if (!store.SaveSites(sites)) {
        AfxMessageBox(SiteSplit::kNotSaved, MB_OK | MB_ICONEXCLAMATION);
    } else {
        devicedata::ReloadWorkspaceGroups();
        // Yes brings every open map of sites up to date with the new sites.
        if (AfxMessageBox(SiteSplit::kRebuildQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES)
            SiteTopologyRebuild::RebuildOpenMaps(site->GetName(), made);
    }
    GuiCenter::Instance()->RefreshWorkspaceTreeNow();
    GuiCenter::Instance()->ShowWorkspaceSiteProperties();
}

void CMapCmdTarget::OnShowOrHideBorderDevices() {
    canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !m_pEditCtrl || !map)
        return;
    const int kind = SiteBorderDevices::MenuType(*map);
    if (kind == 0 || RefuseReadOnly())
        return;
    if (kind == 2) {
        RunUndoable([&](canvas::CXCmdMultiple& bundle) { SiteBorderDevices::Hide(*map, bundle); });
    } else {
        const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
        SiteManager* sites = devicedata::WorkspaceSites();
        if (!topo || !sites)
            return;
        RunUndoable(
            [&](canvas::CXCmdMultiple& bundle) { SiteBorderDevices::Show(*map, *topo, *sites, bundle); });
        m_pEditCtrl->SelectClear();
        if (CPropertyBar* bar = CPropertyBar::GetMain()) {
            bar->SetTopologyView(m_pView);
            // A pane showing map objects now shows this map, nothing being
            // selected.
            if (bar->IsWindowVisible() && bar->GetPageKind() == propertypane::kPageMap) {
                m_pView->ShowSelectionProperties(true);
                m_pView->SetFocus();
            }
        }
    }
    // A running instant monitor picks up the changed map.
    WatchpaneCenter* watch = WatchpaneCenter::Instance();
    if (watch->IsMonitorActive(m_pView))
        watch->RestartInstantMonitor(m_pView, 1);
}

} // namespace mapcommands
