// Mapping the workspace's groups: device groups onto a design map, switch
// groups onto a layer-2 map, sites and link groups chosen by the engineer,
// and a link group onto its own map file.
#include "frame/MainFrmShared.h"
#include "shell/CDlgChooseDevices.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "docpanel/DocpanelCenter.h"
#include "netdoc/CNetworkDocAction.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/modhub/GuiCenter.h"

#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include <unistd.h>

using namespace shell;

namespace {

// The empty-workspace test that opens each chooser-based mapping.
bool WorkspaceHasDevices() {
    CBaseline* ws = CBaseline::Instance();
    if (ws && ws->GetGNI() && ws->GetGNI()->DeviceCount() > 0)
        return true;
    GuiCenter::Instance()->ShowAddDeviceTip(true);
    AfxMessageBox(CMainFrame::kNoDeviceInWorkspace, MB_OK | MB_ICONINFORMATION);
    return false;
}

// The engineer's choice among names; false on cancel or when there is nothing to choose.
bool ChooseNames(std::vector<std::string> names, const char* title, const char* label, const char* none,
                 std::vector<std::string>& chosen) {
    if (names.empty()) {
        AfxMessageBox(none, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CDlgChooseDevices dialog(AfxGetMainWnd(), std::move(names), title, label);
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.Chosen();
    return true;
}

template <class Group> std::vector<std::string> NamesOf(const std::vector<Group>& groups) {
    std::vector<std::string> names;
    for (const Group& g : groups)
        names.push_back(g.GetName());
    return names;
}

template <class Group>
std::vector<Group> Picked(const std::vector<Group>& groups, const std::vector<std::string>& names) {
    std::vector<Group> out;
    for (const Group& g : groups)
        if (std::find(names.begin(), names.end(), g.GetName()) != names.end())
            out.push_back(g);
    return out;
}

// The device lists given with the message, or those the engineer picks from the workspace's.
bool DeviceGroupsToMap(const MappedDeviceGroups* given, const char* title, std::vector<DeviceList>& groups) {
    if (given) {
        groups = given->value;
        return true;
    }
    std::vector<DeviceList> all;
    NetmodelStore(*CBaseline::Instance()->GetDB()).LoadDeviceLists(all);
    std::vector<std::string> chosen;
    if (!ChooseNames(NamesOf(all), title, "Device groups of the workspace:", CMainFrame::kNoDeviceGroups,
                     chosen))
        return false;
    groups = Picked(all, chosen);
    return true;
}

// Each device once, in the order of first appearance.
void AddOnce(std::vector<std::string>& names, std::set<std::string>& seen, const std::string& name) {
    if (seen.insert(StlHelper::toUpper(name)).second)
        names.push_back(name);
}

#ifdef MAPDESK_SHELL_HAS_MAPS
// The view the message named when its map is of the kind, else a new map of
// the kind (named when a name is given).
CTopologyBaseView* TargetView(const TargetMapView* target, int kind, const std::string& name = {}) {
    CTopologyBaseView* given = target ? target->value : nullptr;
    if (given && given->GetNetMap() && given->GetNetMap()->GetNetMapType() == kind)
        return given;
    CTopologyBaseView* view = ChartroomCenter::Instance()->NewMap(kind, 0, 0);
    if (view && !name.empty() && view->GetNetMap())
        view->GetNetMap()->SetName(name);
    return view;
}

// The groups' device lists onto the page: a design page places them on the
// grid, links and lays them out; a layer-2 page extends each switch group.
bool DrawGroups(CTopologyBaseView* view, const std::vector<DeviceList>& groups) {
    if (auto* page = dynamic_cast<CTopologyView*>(view)) {
        if (page->GetNetMap() && page->GetNetMap()->GetNetMapType() == canvas::kMapL2) {
            std::vector<std::string> names;
            for (const DeviceList& g : groups)
                names.push_back(g.GetName());
            CPoint origin(100, 0);
            page->MapSwitchGroups(names, false, origin, false);
        } else {
            std::vector<std::vector<std::string>> lists;
            for (const DeviceList& g : groups) {
                lists.emplace_back();
                for (const DeviceEntry& e : g.GetDeviceList())
                    lists.back().push_back(e.name);
            }
            page->AutoDiagramDeviceLists(lists, false, false);
        }
        return true;
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const DeviceList& g : groups)
        for (const DeviceEntry& e : g.GetDeviceList())
            AddOnce(names, seen, e.name);
    view->DiagramDeviceNames(names);
    return true;
}
#endif

// The records of a group mapping, both lent by the sender: false when either
// value names neither 0 nor a live record of its kind, and the message is dropped.
bool MappingRecords(UINT message, WPARAM wParam, LPARAM lParam, MappedDeviceGroups*& groups,
                    TargetMapView*& target) {
    return mainframe::LentOrNone(static_cast<uintptr_t>(wParam), message, groups) &&
           mainframe::LentOrNone(static_cast<uintptr_t>(lParam), message, target);
}

} // namespace

LRESULT CMainFrame::OnMapDeviceGroups(WPARAM wParam, LPARAM lParam) {
    MappedDeviceGroups* given = nullptr;
    TargetMapView* target = nullptr;
    if (!MappingRecords(WM_QV_MAP_DEVICE_GROUPS, wParam, lParam, given, target))
        return 0;
    std::vector<DeviceList> groups;
    if (!WorkspaceHasDevices() || !DeviceGroupsToMap(given, "Map Device Group", groups))
        return 0;
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyBaseView* view = TargetView(target, canvas::kMapL3)) {
        DrawGroups(view, groups);
        return 0;
    }
#endif
    AfxMessageBox(kMapDeviceGroupFailed, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT CMainFrame::OnMapSwitchGroups(WPARAM wParam, LPARAM lParam) {
    MappedDeviceGroups* given = nullptr;
    TargetMapView* target = nullptr;
    if (!MappingRecords(WM_QV_MAP_SWITCH_GROUPS, wParam, lParam, given, target))
        return 0;
    std::vector<DeviceList> groups;
    if (!WorkspaceHasDevices() || !DeviceGroupsToMap(given, "Map Switch Group", groups))
        return 0;
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyBaseView* view =
            TargetView(target, canvas::kMapL2, groups.empty() ? "" : groups[0].GetName())) {
        DrawGroups(view, groups);
        return 0;
    }
#endif
    AfxMessageBox(kMapSwitchGroupFailed, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT CMainFrame::OnMapSites(WPARAM wParam, LPARAM lParam) {
    MappedDeviceGroups* unused = nullptr;
    TargetMapView* target = nullptr;
    if (!MappingRecords(WM_QV_MAP_SITES, wParam, lParam, unused, target) || !WorkspaceHasDevices())
        return 0;
    SiteManager sites;
    if (!NetmodelStore(*CBaseline::Instance()->GetDB()).LoadSites(sites))
        return 0;
    std::vector<std::string> names;
    for (Site* s : sites.GetAllSites())
        if (s != sites.GetRootSite())
            names.push_back(s->GetName());
    std::vector<std::string> chosen;
    if (!ChooseNames(names, "Map Site", "Sites of the workspace:", kNoSites, chosen))
        return 0;
    // The devices of the chosen sites and of the sites below them, each once.
    std::vector<std::string> devices;
    std::set<std::string> seen;
    std::function<void(Site*)> collect = [&](Site* site) {
        for (const DeviceEntry& e : site->GetDeviceList())
            AddOnce(devices, seen, e.name);
        for (Site* child : sites.GetChildSites(site))
            collect(child);
    };
    for (const std::string& name : chosen)
        if (Site* site = sites.FindSite(name))
            collect(site);
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (CTopologyBaseView* view = TargetView(target, canvas::kMapL3)) {
        view->DiagramDeviceNames(devices);
        return 0;
    }
#endif
    AfxMessageBox(kMapSiteFailed, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT CMainFrame::OnMapLinkGroups(WPARAM wParam, LPARAM lParam) {
    MappedDeviceGroups* unused = nullptr;
    TargetMapView* target = nullptr;
    if (!MappingRecords(WM_QV_MAP_LINK_GROUPS, wParam, lParam, unused, target) || !WorkspaceHasDevices())
        return 0;
    std::vector<LinkGroup> all;
    NetmodelStore(*CBaseline::Instance()->GetDB()).LoadLinkGroups(all);
    std::vector<std::string> chosen;
    if (!ChooseNames(NamesOf(all), "Map Link Group", "Link groups of the workspace:", kNoLinkGroups, chosen))
        return 0;
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (auto* view = dynamic_cast<CTopologyView*>(TargetView(target, canvas::kMapL3))) {
        for (const LinkGroup& g : Picked(all, chosen))
            view->DrawLinkGroup(&g, true, true);
        return 0;
    }
#endif
    AfxMessageBox(kMapLinkGroupFailed, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// wParam a lent LinkGroupFile, the save flag in the high word of lParam.
LRESULT CMainFrame::OnMapLinkGroupFile(WPARAM wParam, LPARAM lParam) {
    const auto* record =
        PeekFramePayload<LinkGroupFile>(static_cast<uintptr_t>(wParam), WM_QV_MAP_LINK_GROUP_FILE);
    const LinkGroup* group = record ? record->value : nullptr;
    if (!group)
        return 0;
    if (group->IsTemplete()) {
        // Template link groups are the device centre's, which is not on this platform.
        outside::TellNotAvailable("Template link groups");
        return 0;
    }
#ifdef MAPDESK_SHELL_HAS_MAPS
    const std::string path = group->GetDGraphFullPath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        ChartroomCenter::Instance()->OpenMap(path);
        return 0;
    }
    auto* view = dynamic_cast<CTopologyView*>(TargetView(nullptr, canvas::kMapL3, group->GetName()));
    if (!view)
        return 0;
    view->DrawLinkGroup(group, true, true);
    if (HIWORD(lParam) != 0 && !path.empty())
        if (auto* doc = dynamic_cast<CTopologyDoc*>(view->GetDocument()))
            doc->SaveAs(path.c_str(), TRUE);
#endif
    return 0;
}

// wParam a lent DocumentedGroup, the map type in lParam. The group's own map file is
// documented; a group without one gets a map made for the occasion, saved
// where its map would be (or in the temporary folder) and removed afterwards.
LRESULT CMainFrame::OnDocumentDeviceGroup(WPARAM wParam, LPARAM) {
    const auto* record =
        PeekFramePayload<DocumentedGroup>(static_cast<uintptr_t>(wParam), WM_QV_DOCUMENT_DEVICE_GROUP);
    const DeviceList* group = record ? record->value : nullptr;
    if (!group)
        return 0;
    namespace fs = std::filesystem;
    std::string path = group->GetDGraphFullPath();
    if (path.empty())
        path = (fs::temp_directory_path() / ("mapdesk-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(group->GetGuid().ToInt64()) + ".map"))
                   .string();
    std::error_code ec;
    bool made = false;
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (!fs::exists(path, ec)) {
        if (CTopologyBaseView* view = TargetView(nullptr, canvas::kMapL3, group->GetName())) {
            DrawGroups(view, {*group});
            if (auto* doc = dynamic_cast<CTopologyDoc*>(view->GetDocument())) {
                doc->SaveAs(path.c_str(), FALSE);
                made = fs::exists(path, ec);
                doc->OnCloseDocument();
            }
        }
    }
#endif
    if (!fs::exists(path, ec)) {
        AfxMessageBox(("Failed to find map file " + path + ".").c_str(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    {
        CNetworkDocAction action;
        DocpanelCenter::Instance()->DocumentMaps(this, action, {path}, {});
    }
    if (made)
        fs::remove(path, ec);
    return 1;
}
