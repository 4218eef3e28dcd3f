// The group tree's commands that work on the scope of the selected item:
// live data, show commands, asset reports, drawing the scope onto a map,
// the requests that map a group onto its own map, the documentation of
// device groups and the benchmark-failed devices. The message map of every
// group-tree command is here.
#include "browser/GroupTreeCommands.h"

#include "../core/TreeWalk.h"
#include "BrowserItems.h"
#include "GroupPayloads.h"
#include "browser/GroupTreeMenus.h"
#include "browser/IObjectBrowser.h"
#include "browser/MainWindowMessages.h"
#include "browser/ObjectBrowser.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/ChartroomCenter.h"
#include "devicedata/CPropertyBar.h"
#include "devstock/GlobalDevstock.h"
#include "docpanel/DocpanelCenter.h"
#include "maps/CTopologyView.h"
#include "mfc/CWinApp.h"
#include "netdoc/AssetReport.h"
#include "netdoc/CNetworkDocAction.h"
#include "netmodel/Groups.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "session/BenchmarkFailedDevices.h"
#include "session/IQVAccessToken.h"
#include "session/NetworkWait.h"
#include "topostore/Topostore.h"
#include "xtp/TreeCtrl.h"

#include "benchbase/Baseline.h"

#include <set>

namespace browser {

// Two pairs of IDs share a handler: both live-data commands and both map requests. The two range
// entries pass the command ID on to the handler, which decides by it, so a new ID placed inside
// either range would reach that handler as well.
BEGIN_MESSAGE_MAP(GroupTreeCommands, CCmdTarget)
ON_COMMAND(ID_GROUP_RETRIEVE_LIVE_DATA, &GroupTreeCommands::OnRetrieveLiveData)
ON_COMMAND(ID_LINK_GROUP_RETRIEVE_LIVE_DATA, &GroupTreeCommands::OnRetrieveLiveData)
ON_COMMAND(ID_GROUP_EXECUTE_SHOW_COMMANDS, &GroupTreeCommands::OnExecuteShowCommands)
ON_COMMAND(ID_GROUP_VIEW_SHOW_OUTPUTS, &GroupTreeCommands::OnViewShowCommandOutputs)
ON_COMMAND(ID_GROUP_ASSET_REPORT, &GroupTreeCommands::OnAssetReport)
ON_COMMAND(ID_GROUP_TUNE_LIVE_ACCESS, &GroupTreeCommands::OnTuneLiveAccess)
ON_COMMAND(ID_GROUP_MAP_ALL_DEVICES, &GroupTreeCommands::OnMapAllDevices)
ON_COMMAND(ID_GROUP_LAYER2_MAP, &GroupTreeCommands::OnLayer2Map)
ON_COMMAND(ID_GROUP_MAP_REQUEST, &GroupTreeCommands::OnGroupMapRequest)
ON_COMMAND(ID_GROUP_MAP_REQUEST_2, &GroupTreeCommands::OnGroupMapRequest)
ON_COMMAND(ID_LINK_GROUP_MAP, &GroupTreeCommands::OnLinkGroupMap)
ON_COMMAND(ID_GROUP_SHARED_MAP, &GroupTreeCommands::OnSharedGroupMap)
ON_COMMAND(ID_SITE_MAP, &GroupTreeCommands::OnSiteMap)
ON_COMMAND(ID_SITE_PROPERTIES, &GroupTreeCommands::OnSiteProperties)
ON_COMMAND(ID_SITE_NEW_CHILD, &GroupTreeCommands::OnNewChildSite)
ON_COMMAND(ID_SITE_DELETE, &GroupTreeCommands::OnDeleteSite)
ON_COMMAND(ID_SITE_MODIFY, &GroupTreeCommands::OnModifySite)
ON_COMMAND(ID_SITE_FROM_UNASSIGNED, &GroupTreeCommands::OnSiteFromUnassigned)
ON_COMMAND(ID_SITE_RESET_DEVICE_DATA, &GroupTreeCommands::OnResetDeviceData)
ON_COMMAND(ID_LINK_GROUP_NEW, &GroupTreeCommands::OnNewLinkGroup)
ON_COMMAND(ID_LINK_GROUP_MODIFY, &GroupTreeCommands::OnModifyLinkGroup)
ON_COMMAND(ID_LINK_GROUP_DELETE, &GroupTreeCommands::OnDeleteLinkGroup)
ON_COMMAND(ID_LINK_GROUP_COMMAND, &GroupTreeCommands::OnLinkGroupCommand)
ON_COMMAND(ID_BENCHMARK_FAILED_QUERY, &GroupTreeCommands::OnQueryBenchmarkFailed)
ON_COMMAND(ID_OVERVIEW_MAP, &GroupTreeCommands::OnOverviewMap)
ON_COMMAND_RANGE(ID_DOCUMENT_GROUP_FOLDER, ID_DOCUMENT_GROUP, &GroupTreeCommands::OnDocumentGroups)
ON_COMMAND(ID_DEVICE_GROUP_NEW, &GroupTreeCommands::OnNewDeviceGroup)
ON_COMMAND(ID_DEVICE_GROUP_IMPORT, &GroupTreeCommands::OnImportDeviceGroups)
ON_COMMAND(ID_DEVICE_GROUP_EXPORT, &GroupTreeCommands::OnExportDeviceGroups)
ON_COMMAND(ID_DEVICE_GROUP_TOPOLOGY_MAP, &GroupTreeCommands::OnDeviceGroupTopologyMap)
ON_COMMAND(ID_DEVICE_GROUP_DELETE, &GroupTreeCommands::OnDeleteDeviceGroup)
ON_COMMAND(ID_DEVICE_GROUP_SAVE_AS, &GroupTreeCommands::OnSaveDeviceGroupAs)
ON_COMMAND(ID_DEVICE_GROUP_PROPERTIES, &GroupTreeCommands::OnDeviceGroupProperties)
ON_COMMAND_RANGE(ID_DEVICE_GROUP_HIGHLIGHT_FIRST, ID_DEVICE_GROUP_HIGHLIGHT_LAST,
                 &GroupTreeCommands::OnHighlightDeviceGroup)
END_MESSAGE_MAP()

GroupTreeCommands::GroupTreeCommands(ObjectBrowser& browser)
    : m_browser(browser), m_query(std::make_unique<session::NetworkWait>()) {}

// Defined here because destroying m_query's unique_ptr needs the full NetworkWait type, which this
// file includes.
GroupTreeCommands::~GroupTreeCommands() = default;

int GroupTreeCommands::SelectedType() const {
    return m_browser.GetSelectedItemType();
}

// Uses the overload of GetSelectedGroupScope that yields a name and a code; the show commands
// below use the one that fills a GroupScope with the devices themselves. In both forms false means
// there is no usable scope, and the command ends silently.
void GroupTreeCommands::OnRetrieveLiveData() {
    std::string name;
    int code = 0;
    if (GroupTreeMenus(m_browser).GetSelectedGroupScope(name, code))
        SlapanelCenter::Instance()->RetrieveLiveData(name, code);
}

void GroupTreeCommands::OnExecuteShowCommands() {
    GroupScope scope;
    if (GroupTreeMenus(m_browser).GetSelectedGroupScope(scope))
        SlapanelCenter::Instance()->ExecuteShowCommands(scope.devices);
}

// Passes the device tree along with the scope's devices, unlike OnExecuteShowCommands, which needs
// only the devices.
void GroupTreeCommands::OnViewShowCommandOutputs() {
    GroupScope scope;
    if (GroupTreeMenus(m_browser).GetSelectedGroupScope(scope))
        ShowcmdpanelCenter::Instance()->ViewShowCommandOutputs(m_browser.DeviceTree(), scope.devices);
}

// The asset report covers the whole workspace, whichever item was chosen.
void GroupTreeCommands::OnAssetReport() {
    netdoc::AssetReportWriter writer;
    writer.Run(AfxGetMainWnd());
}

// Like OnRetrieveLiveData, hands over the scope as name and code rather than as a device list.
void GroupTreeCommands::OnTuneLiveAccess() {
    std::string name;
    int code = 0;
    if (GroupTreeMenus(m_browser).GetSelectedGroupScope(name, code))
        SlapanelCenter::Instance()->TuneLiveAccessOfScope(name, code);
}

// The scope's devices (or a link group's links) onto the active design
// map, as one undo step; with no map open a new design map is made first.
void GroupTreeCommands::OnMapAllDevices() {
    // The item type is read besides the scope because it decides how the scope is drawn: sites and
    // device groups by device name, link groups by their links. Other types that also yield a
    // scope are turned away.
    const int type = SelectedType();
    GroupScope scope;
    if (!GroupTreeMenus(m_browser).GetSelectedGroupScope(scope))
        return;
    const bool site = type == kGroupItemSite;
    // The range test relies on the device group types being numbered consecutively from local to
    // system; a type inserted between them would count as a device group here.
    const bool group = type >= kGroupItemLocalDeviceGroup && type <= kGroupItemSystemDeviceGroup;
    const bool link = type == kGroupItemLocalLinkGroup || type == kGroupItemSharedLinkGroup;
    if (!site && !group && !link)
        return;
    // A template link group goes to the device panel before any map is looked for, so this path
    // neither needs an open map nor creates one.
    if (link && scope.linkGroup->IsTemplete()) {
        DevicepanelCenter::Instance()->MapTemplateLinkGroup(scope.linkGroup, 0);
        return;
    }
    // ActiveMapView is null both when nothing is open and when the active view is of another kind.
    // The second test tells these apart: a new map is made only when there is no active view at
    // all. With another kind of view active, view stays null and the command ends at the next
    // check.
    CTopologyView* view = ActiveMapView();
    if (!view && !ChartroomCenter::Instance()->GetActiveView())
        view = dynamic_cast<CTopologyView*>(ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0));
    // Covers a failed cast or creation as well as an open map of another type; only a kMapL3 map
    // is drawn on.
    if (!view || !view->GetNetMap() || view->GetNetMap()->GetNetMapType() != canvas::kMapL3)
        return;
    // Checked before drawing, so that a read-only map gets a message instead of a change.
    if (view->GetMapEditCtrl()->IsReadOnly()) {
        Tell(kMapReadOnly, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (link)
        view->DrawLinkGroup(scope.linkGroup, true, true);
    else
        view->DiagramDeviceNames(scope.devices);
}

// The distinct devices of a device group or site with their types.
void GroupTreeCommands::OnLayer2Map() {
    // A link group's scope is turned away, as this request is built from devices alone. The stock
    // is fetched first, since without it neither a device nor its type can be looked up.
    GroupScope scope;
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !GroupTreeMenus(m_browser).GetSelectedGroupScope(scope) || scope.linkGroup)
        return;
    // names and types run in parallel: types[i] belongs to names[i], so they must be filled
    // together.
    std::vector<std::string> names;
    std::vector<int> types;
    std::set<std::string> seen;
    // The validity test comes first, so a host unknown to the stock is skipped without entering
    // seen. With the hosts R1, R1 and X, where X is unknown, the first R1 is added, the second
    // fails the insert and X fails isValid, which leaves one name and one type.
    for (const std::string& host : scope.devices)
        if (const TopoDevice device = topo->FindDevice(host); device.isValid() && seen.insert(host).second) {
            names.push_back(device.name);
            types.push_back(device.subType);
        }
    BridgeviewCenter::Instance()->ShowDevicesLayer2(names, types);
}

void GroupTreeCommands::OnGroupMapRequest() {
    GroupTreeMenus(m_browser).PostGroupMapRequest();
}

void GroupTreeCommands::OnLinkGroupMap() {
    CTreeCtrl* tree = m_browser.GroupTree();
    // The conditional keeps a missing tree and an item that is no link group on the same path:
    // group is null and nothing is sent.
    if (const LinkGroup* group = tree ? m_browser.LinkGroupOfItem(tree->GetSelectedItem()) : nullptr)
        SendMapLinkGroup(*group);
}

void GroupTreeCommands::OnSharedGroupMap() {
    GroupScope scope;
    if (!GroupTreeMenus(m_browser).GetSelectedGroupScope(scope))
        return;
    // A device group is taken first. A site is passed as the device list it also is, but only for
    // an ordinary site item; a scope that carries a site under another item type, such as the
    // sites root, sends nothing.
    if (scope.group)
        SendSharedGroupMap(*scope.group, 1);
    else if (scope.site && SelectedType() == kGroupItemSite)
        SendSharedGroupMap(*scope.site, 1);
}

void GroupTreeCommands::OnSiteMap() {
    CTreeCtrl* tree = m_browser.GroupTree();
    // A null tree or an item without a site ends here without a message.
    if (const Site* site = tree ? m_browser.SiteOfItem(tree->GetSelectedItem()) : nullptr)
        SendMapSite(*site);
}

// The root site is edited in the site manager, which the main window opens;
// any other site shows in the property pane.
void GroupTreeCommands::OnSiteProperties() {
    CTreeCtrl* tree = m_browser.GroupTree();
    const Site* site = tree ? m_browser.SiteOfItem(tree->GetSelectedItem()) : nullptr;
    if (!site)
        return;
    // The rights are checked only on this branch, because the site manager edits while the
    // property pane below is opened for the other sites without that check. MaySiteEdit tells the
    // user why it refuses, so nothing more is said here.
    if (SelectedType() == kGroupItemSitesRoot) {
        if (!MaySiteEdit())
            return;
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, kCmdEditSites, 0);
        return;
    }
    if (CPropertyBar* pane = CPropertyBar::GetMain())
        pane->ShowDataObjectProperty(site, true);
}

void GroupTreeCommands::OnOverviewMap() {
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kCmdOverviewMap, 0);
}

// 34151 documents every device group of the selected folder, 34152 the
// selected device group.
void GroupTreeCommands::OnDocumentGroups(UINT id) {
    // The two command IDs differ only in how the names are gathered; the call at the end is
    // shared.
    CTreeCtrl* tree = m_browser.GroupTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item)
        return;
    const int type = SelectedType();
    std::vector<std::string> names;
    if (id == ID_DOCUMENT_GROUP_FOLDER) {
        // Relies on the folder types being numbered consecutively from local to system. Any other
        // item is refused, even if it has device groups below it.
        if (type < kGroupItemDeviceGroupLocalFolder || type > kGroupItemDeviceGroupSystemFolder)
            return;
        // Children that are not device groups yield null and are left out, and only direct
        // children are visited.
        for (HTREEITEM child : ChildrenOf(*tree, item))
            if (const DeviceList* group = m_browser.DeviceGroupOfItem(child))
                names.push_back(group->GetName());
    } else if (const DeviceList* group = m_browser.DeviceGroupOfItem(item)) {
        names.push_back(group->GetName());
    }
    // An empty folder, or an item that is no device group, ends here, so the generator is not
    // called with nothing to document.
    if (names.empty())
        return;
    // The action lives for the documentation call; the generator resets it.
    CNetworkDocAction action;
    DocpanelCenter::Instance()->DocumentDeviceGroups(AfxGetMainWnd(), action, {}, names);
}

// Asks the workspace server again which devices failed in its last
// benchmark; the answer comes on a worker while the window stays live.
void GroupTreeCommands::OnQueryBenchmarkFailed() {
    // The window keeps handling commands during the wait, so this one can arrive again before the
    // first query is done. Busy turns the second call away.
    CBaseline* ws = CBaseline::Instance();
    if (!ws || m_query->Busy())
        return;
    session::IQVAccessToken* token = GuiCenter::Instance()->GetAccessToken();
    // A missing token is treated as ModeNone and so ends in the message for a local session.
    const int mode = token ? token->GetMode() : session::IQVAccessToken::ModeNone;
    // This mode needs its own test before the general one below, which would otherwise catch it
    // and show the text for a local session.
    if (mode == session::IQVAccessToken::ModeServerApplied) {
        Tell(kServerNotReachable, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (mode != session::IQVAccessToken::ModeServerOnline) {
        Tell(kNoServerInLocalSession, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The GUID is copied before the wait because ws may no longer be valid afterwards; the check
    // at the end asks for the instance afresh and compares by value.
    const QVGuid2 asked = ws->GetGuid();
    session::BenchmarkFailedDevices list(session::FailedDevicesList().File());
    // The worker fills a copy of the current marks, so the browser's own set stays untouched until
    // the answer is accepted.
    std::set<std::string> found = m_browser.FailedDevices();
    // The lambda refers to locals of this method, so Run must not return before the worker has
    // finished. Making the call asynchronous would mean giving the worker its own list and set.
    m_query->Run([&list, &found] {
        list.QueryFromServer(found);
        return true;
    });
    // A workspace that changed meanwhile keeps its own marks.
    if (CBaseline::Instance() && CBaseline::Instance()->GetGuid() == asked)
        m_browser.SetFailedDevices(std::move(found));
}

// Serves the whole range of highlight IDs: the last one passes false to HighlightDevices, the
// others true.
void GroupTreeCommands::OnHighlightDeviceGroup(UINT id) {
    CTreeCtrl* tree = m_browser.GroupTree();
    const DeviceList* group = tree ? m_browser.DeviceGroupOfItem(tree->GetSelectedItem()) : nullptr;
    // The view is asked for only when a device group is selected, so the single null check below
    // covers both a missing group and a missing map page. After it, group can be dereferenced.
    CTopologyView* view = group ? ActiveMapView() : nullptr;
    if (!view)
        return;
    // The names come straight from the group's entries, without a lookup in the stock.
    std::vector<std::string> names;
    for (const DeviceEntry& e : group->GetDeviceList())
        names.push_back(e.name);
    view->HighlightDevices(names, id != ID_DEVICE_GROUP_HIGHLIGHT_LAST);
}

} // namespace browser
