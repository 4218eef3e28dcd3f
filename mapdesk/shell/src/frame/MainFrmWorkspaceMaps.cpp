// The frame's maps of workspace devices: a site's or a group's devices drawn onto a new map, and the
// visibility of a command's control.
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"

#include "corelib/FrameMessages.h"
#include "netmodel/Groups.h"

#include "mfc/CWinApp.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#endif

#include <filesystem>
#include <string>
#include <vector>

using namespace shell;

#ifdef MAPDESK_SHELL_HAS_MAPS
namespace {
// A new design map (named, when a name is given) with the devices drawn on
// it; null, and the engineer told, when no map could be made.
CTopologyBaseView* DrawOnNewMap(const std::vector<std::string>& devices, const std::string& name = {}) {
    CTopologyBaseView* view = ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0);
    if (!view) {
        AfxMessageBox(CMainFrame::kMapSiteFailed, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (!name.empty() && view->GetNetMap())
        view->GetNetMap()->SetName(name);
    // On the grid, linked, and the whole new map laid out: one undo step.
    if (auto* page = dynamic_cast<CTopologyView*>(view))
        page->AutoDiagramDevicesByName(devices, 0, false, true, nullptr, true, true);
    else
        view->DiagramDeviceNames(devices);
    return view;
}
} // namespace
#endif

bool CMainFrame::MapDevicesOnNewMap(const std::vector<std::string>& devices) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    return DrawOnNewMap(devices) != nullptr;
#else
    AfxMessageBox(kMapSiteFailed, MB_OK | MB_ICONEXCLAMATION);
    return false;
#endif
}

// A group onto its own map: the group's map file when it has one, else a new
// design map named after the group with the group's devices on it, saved
// under the group's map path when the save flag asks for it and there is one.
bool CMainFrame::MapGroupOnItsMap(const DeviceList& group, bool save) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    const std::string path = group.GetDGraphFullPath();
    if (!path.empty() && std::filesystem::exists(path))
        return ChartroomCenter::Instance()->OpenMap(path) != nullptr;
    std::vector<std::string> devices;
    for (const DeviceEntry& entry : group.GetDeviceList())
        devices.push_back(entry.name);
    CTopologyBaseView* view = DrawOnNewMap(devices, group.GetName());
    if (!view)
        return false;
    if (save && !path.empty())
        if (auto* doc = dynamic_cast<CTopologyDoc*>(view->GetDocument()))
            doc->SaveAs(path.c_str(), TRUE);
    return true;
#else
    return false;
#endif
}

// wParam a lent site record, the save flag in the high word of lParam. The
// records are the map views', which send these messages.
LRESULT CMainFrame::OnMapSiteFile(WPARAM wParam, LPARAM lParam) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    const auto* record =
        PeekFramePayload<CTopologyView::SiteFile>(static_cast<uintptr_t>(wParam), kMsgMapSiteFile);
    if (record && record->value)
        MapSiteOnItsMap(*record->value, HIWORD(lParam) != 0);
#endif
    return 0;
}

// A site onto its own map: the site's map file when it has one, else a new
// design map named after the site showing its child sites or, for a leaf
// site, its devices laid out; saved under the site's map path when asked.
bool CMainFrame::MapSiteOnItsMap(const Site& site, bool save) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    const std::string path = site.GetDGraphFullPath();
    if (!path.empty() && std::filesystem::exists(path))
        return ChartroomCenter::Instance()->OpenMap(path) != nullptr;
    auto* view = dynamic_cast<CTopologyView*>(ChartroomCenter::Instance()->NewMap(canvas::kMapL3, 0, 0));
    if (!view) {
        AfxMessageBox(kMapSiteFailed, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (view->GetNetMap())
        view->GetNetMap()->SetName(site.GetName());
    view->AutoDiagramSites(&site, false, true);
    if (save && !path.empty())
        if (auto* doc = dynamic_cast<CTopologyDoc*>(view->GetDocument()))
            doc->SaveAs(path.c_str(), TRUE);
    return true;
#else
    return false;
#endif
}

// wParam a device group, the map type in the low word of lParam and the save
// flag in its high word; only design maps draw device groups here.
LRESULT CMainFrame::OnMapDeviceGroupFile(WPARAM wParam, LPARAM lParam) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    const auto* record = PeekFramePayload<CTopologyView::DeviceGroupFile>(static_cast<uintptr_t>(wParam),
                                                                          kMsgMapDeviceGroupFile);
    if (record && record->value)
        MapGroupOnItsMap(*record->value, HIWORD(lParam) != 0);
#endif
    return 0;
}

void CMainFrame::SetControlVisible(UINT nID, bool visible) {
    if (commandBars_ && commandBars_->HasAction(nID))
        commandBars_->GetAction(nID)->setVisible(visible);
}
