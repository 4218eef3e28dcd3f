// The main frame's commands on the workspace as a whole: importing the
// engineer's own configurations and show output.
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"
#include "shell/WorkspaceImport.h"
#include "shell/WorkspacePane.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "netmodel/Groups.h"

#include "mfc/CFileDialog.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#endif
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"

namespace {
constexpr const char* kImportSection = "Import";
constexpr const char* kImportFolderKey = "LastFolder";
} // namespace

void CMainFrame::OnImportConfigFiles() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws) {
        // Without a workspace the import starts with making one.
        SendMessage(WM_COMMAND, shell::ID_NEW_WORKSPACE);
        return;
    }
    CConf settings("canvas.ini");
    CFolderPickerDialog choose(settings.GetStringValue(kImportSection, kImportFolderKey).c_str(), this);
    choose.SetTitle("Import Configuration Files");
    if (choose.DoModal() != IDOK)
        return;
    const std::string folder = choose.GetFolderPath().GetString();
    settings.SetValue(kImportSection, kImportFolderKey, folder);
    const auto files = NetworkImport::CollectFiles({folder});
    if (files.empty()) {
        AfxMessageBox(kImportNoFiles, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const ImportReport report = WorkspaceImport::Run(*ws, files, GetWidget());
    if (!report.cancelled)
        for (auto& w : m_paneWindows)
            if (auto* pane = dynamic_cast<CWorkspacePane*>(w.get()))
                pane->Refresh();
    AfxMessageBox(WorkspaceImport::Summary(report, WorkspaceImport::ReportPath(*ws)).c_str(),
                  MB_OK | MB_ICONINFORMATION);
}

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
        if (CDocument* doc = view->GetDocument())
            doc->DoSave(path.c_str());
    return true;
#else
    return false;
#endif
}

// wParam a site, the save flag in the high word of lParam.
LRESULT CMainFrame::OnMapSiteFile(WPARAM wParam, LPARAM lParam) {
    if (const auto* site = reinterpret_cast<const Site*>(wParam))
        MapGroupOnItsMap(*site, HIWORD(lParam) != 0);
    return 0;
}

// wParam a device group, the map type in the low word of lParam and the save
// flag in its high word; only design maps draw device groups here.
LRESULT CMainFrame::OnMapDeviceGroupFile(WPARAM wParam, LPARAM lParam) {
    if (const auto* group = reinterpret_cast<const DeviceList*>(wParam))
        MapGroupOnItsMap(*group, HIWORD(lParam) != 0);
    return 0;
}
