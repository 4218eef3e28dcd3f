// The main frame's commands on the workspace as a whole: importing the
// engineer's own configurations and show output, backup, restore and reset,
// opening a server workspace, adding devices, the shared workspace's refresh
// and synchronisation, and the search index.
#include "shell/MainFrm.h"

#include "MainFrmShared.h"

#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/ImportReportDlg.h"
#include "shell/ShellIds.h"
#include "shell/WorkspaceImport.h"
#include "shell/WorkspacePane.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/search/GuiSearchCenter.h"

#include "mfc/CFileDialog.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#endif
#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CWinApp.h"

using namespace shell;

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
    const ImportReport report = WorkspaceImport::Run(*ws, files, GetWidget(), folder);
    if (report.cancelled) {
        AfxMessageBox(report.Summary().c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (auto& w : m_paneWindows)
        if (auto* pane = dynamic_cast<CWorkspacePane*>(w.get()))
            pane->Refresh();
    // The report, with the offer to draw what arrived on a new map.
    std::vector<std::string> imported = report.added;
    imported.insert(imported.end(), report.updated.begin(), report.updated.end());
    CImportReportDlg shown(WorkspaceImport::Summary(report, WorkspaceImport::ReportPath(*ws)),
                           report.Details(WorkspaceImport::kProblemsListed),
                           static_cast<int>(imported.size()), this);
    if (shown.DoModal() == IDYES)
        MapDevicesOnNewMap(imported);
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
        MapGroupOnItsMap(*record->value, HIWORD(lParam) != 0);
#endif
    return 0;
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

// ---- backup, restore, reset -------------------------------------------------

void CMainFrame::OnWorkspaceBackup() {
    if (mainframe::AdmitsWholeWorkspace())
        BenchpanelCenter::Instance()->BackupWorkspace(BenchSelection{});
}

void CMainFrame::OnWorkspaceRestore() {
    if (!mainframe::AdmitsWholeWorkspace())
        return;
    if (MessageBox(kRestoreQuestion, kProductTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    BenchpanelCenter::Instance()->RestoreWorkspace(BenchSelection{});
}

void CMainFrame::OnResetWorkspace() {
    BenchpanelCenter::Instance()->ResetWorkspace(this, 1);
}

// ---- opening a server workspace ----------------------------------------------

void CMainFrame::OnOpenServerWorkspace() {
    // A server workspace comes from the server: nothing to open offline.
    if (RefuseWhenOffline())
        return;
    if (!mainframe::AdmitsWholeWorkspace())
        return;
    // Nothing is closed for a workspace that can not be opened.
    BenchpanelCenter* bench = BenchpanelCenter::Instance();
    if (!bench->CanOpenWorkspace())
        return;
    // The local workspace keeps its changes as they are made; the maps are asked about.
    if (const std::vector<CDocument*> maps = mainframe::OpenMapDocuments(); !maps.empty()) {
        const int answer = MessageBox(kSaveMaps, kProductTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            for (CDocument* doc : maps)
                if (doc->IsModified() && !doc->DoFileSave())
                    return; // a map that was not saved keeps its workspace open
    }
    {
        EventPublisher events(this);
        events.DoBefore(kEventWorkspace, kCodeClosing);
        if (!QVRootImpl::Instance()->CloseCurrentBaseline(true, true, nullptr))
            return;
        events.DoAfter(kEventWorkspace, kCodeClosing);
    }
    QVGuid2 server;
    std::string address;
    int port = 0;
    int value = 0;
    GuiCenter::Instance()->GetServerEndpoint(server, address, port, value);
    CConf& conf = CGlobalSet::GetConf();
    conf.SetValue("global", "LastBaselineID", "1");
    const std::string section = std::to_string(server.ToInt64());
    conf.SetValue(section, "LastBaselineID", "");
    conf.SetValue(section, "LastProjectID", "");
    GuiCenter::Instance()->CloseDeviceWindows();
    std::string opened;
    bench->OpenWorkspace(opened);
}

void CMainFrame::OnUpdateOpenServerWorkspace(CCmdUI* pCmdUI) {
    const bool sharedOpen = CBaseline::Instance() != nullptr && QVEnvironment::Instance()->IsShareWorkspace();
    SetControlVisible(pCmdUI->m_nID, !sharedOpen);
}

void CMainFrame::SetControlVisible(UINT nID, bool visible) {
    if (commandBars_ && commandBars_->HasAction(nID))
        commandBars_->GetAction(nID)->setVisible(visible);
}

// ---- devices, shared workspace, search index ----------------------------------

void CMainFrame::OnAddDeviceOfType(UINT nID) {
    int type = 0;
    switch (nID) {
    case ID_ADD_ROUTER:
    case ID_ADD_ROUTER_2:
        type = kTypeRouter;
        break;
    case ID_ADD_L3_SWITCH:
        type = kTypeL3Switch;
        break;
    case ID_ADD_LAN_SWITCH:
        type = kTypeLanSwitch;
        break;
    case ID_ADD_FIREWALL:
        type = kTypeFirewall;
        break;
    case ID_ADD_LOAD_BALANCER:
        type = kTypeLoadBalancer;
        break;
    default:
        return;
    }
    if (RefuseWhenOffline())
        return;
    // The workspace tree's add-device sheet is not part of this version.
    outside::RecordCall("AddDeviceOfType " + std::to_string(type));
    outside::TellNotYet("Adding a device to the workspace");
}

void CMainFrame::OnWorkspacePaneCommand() {
    // The shared workspace is brought up to date from the server.
    if (RefuseWhenOffline())
        return;
    BenchpanelCenter::Instance()->RefreshSharedWorkspace(0);
}

void CMainFrame::OnSyncPaneClicked() {
    if (RefuseWhenOffline())
        return;
    BenchpanelCenter::Instance()->Synchronise(0);
}

void CMainFrame::OnSearchIndexToggle() {
    CBaseline* ws = CBaseline::Instance();
    QVFileSystem* files = ws ? ws->GetFileSystem() : nullptr;
    if (!files)
        return;
    // A missing state file reads as "not indexing".
    CConf state((files->GetRootFolder() / kIndexFolder / kIndexStatusFile).string());
    if (state.GetIntValue("All", "Status", 0) != 0)
        FindindexCenter::Instance()->StopIndexing();
    else
        FindindexCenter::Instance()->StartIndexing();
    PostMessage(WM_QV_SEARCH_INDEX_CHANGED, 0, 0);
}
