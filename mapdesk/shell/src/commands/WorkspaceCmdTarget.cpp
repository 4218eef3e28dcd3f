// The frame's workspace commands: a new workspace and its wizard, opening and closing, import of
// configuration files, backup, restore and reset, the shared workspace's pane and sync indicator, and adding
// devices by type.
#include "commands/WorkspaceCmdTarget.h"

#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "browser/ObjectBrowser.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/ImportReportDlg.h"
#include "shell/ShellIds.h"
#include "shell/WorkspaceImport.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "findindex/FindindexCenter.h"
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

#include "shell/CDlgOpenWorkspace.h"

#include "corelib/QVLastError.h"
#include "outside/livekit/CQVServiceOther.h"
#include "session/IQVAccessToken.h"

namespace {

bool IsLocalSession() {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    const session::IQVAccessToken* token = app ? app->GetAccessToken() : nullptr;
    return token && token->GetMode() == session::IQVAccessToken::ModeLocal;
}

// The open maps before their workspace goes: saved (Yes), left as they are
// (No), or the whole change given up (Cancel, or a map that was not saved).
bool LetMapsGo(CMainFrame* frame) {
    const std::vector<CDocument*> maps = mainframe::OpenMapDocuments();
    if (maps.empty())
        return true;
    const int answer = frame->MessageBox(kSaveMaps, kProductTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        for (CDocument* doc : maps)
            if (doc->IsModified() && !doc->DoFileSave())
                return false;
    return true;
}

std::string LastErrorOr(const std::string& fallback) {
    const std::string text = QVLastError::Instance()->GetLastErrorText();
    return text.empty() ? fallback : text;
}

} // namespace

#include "session/wizard/CCreateBaselineDialog.h"

BEGIN_MESSAGE_MAP(CFrameWorkspaceCmdTarget, CFrameCmdTarget)
ON_COMMAND(shell::ID_IMPORT_CONFIG_FILES, &CFrameWorkspaceCmdTarget::OnImportConfigFiles)
ON_COMMAND(shell::ID_NEW_WORKSPACE, &CFrameWorkspaceCmdTarget::OnNewWorkspace)
ON_COMMAND(shell::ID_WORKSPACE_WIZARD, &CFrameWorkspaceCmdTarget::OnWorkspaceWizard)
ON_COMMAND(ID_WORKSPACE_BACKUP, &CFrameWorkspaceCmdTarget::OnWorkspaceBackup)
ON_COMMAND(ID_WORKSPACE_RESTORE, &CFrameWorkspaceCmdTarget::OnWorkspaceRestore)
ON_COMMAND(ID_RESET_WORKSPACE, &CFrameWorkspaceCmdTarget::OnResetWorkspace)
ON_COMMAND(ID_OPEN_SERVER_WORKSPACE, &CFrameWorkspaceCmdTarget::OnOpenServerWorkspace)
ON_UPDATE_COMMAND_UI(ID_OPEN_SERVER_WORKSPACE, &CFrameWorkspaceCmdTarget::OnUpdateOpenServerWorkspace)
ON_COMMAND(shell::ID_OPEN_WORKSPACE, &CFrameWorkspaceCmdTarget::OnOpenWorkspace)
ON_COMMAND(shell::ID_CLOSE_WORKSPACE, &CFrameWorkspaceCmdTarget::OnCloseWorkspace)
ON_UPDATE_COMMAND_UI(shell::ID_CLOSE_WORKSPACE, &CFrameWorkspaceCmdTarget::OnUpdateCloseWorkspace)
ON_COMMAND_RANGE(ID_ADD_ROUTER_2, ID_ADD_ROUTER_2, &CFrameWorkspaceCmdTarget::OnAddDeviceOfType)
ON_COMMAND_RANGE(ID_ADD_ROUTER, ID_ADD_LOAD_BALANCER, &CFrameWorkspaceCmdTarget::OnAddDeviceOfType)
ON_COMMAND(ID_REFRESH_SHARED_WORKSPACE, &CFrameWorkspaceCmdTarget::OnWorkspacePaneCommand)
ON_COMMAND(ID_SYNC_PANE, &CFrameWorkspaceCmdTarget::OnSyncPaneClicked)
ON_COMMAND(ID_SEARCH_INDEX_TOGGLE, &CFrameWorkspaceCmdTarget::OnSearchIndexToggle)
END_MESSAGE_MAP()

void CFrameWorkspaceCmdTarget::OnImportConfigFiles() {
    CBaseline* ws = CBaseline::Instance();
    if (!ws) {
        // Without a workspace the import starts with making one.
        m_frame.SendMessage(WM_COMMAND, shell::ID_NEW_WORKSPACE);
        return;
    }
    CConf settings("canvas.ini");
    CFolderPickerDialog choose(settings.GetStringValue(kImportSection, kImportFolderKey).c_str(), &m_frame);
    choose.SetTitle("Import Configuration Files");
    if (choose.DoModal() != IDOK)
        return;
    const std::string folder = choose.GetFolderPath().GetString();
    settings.SetValue(kImportSection, kImportFolderKey, folder);
    const auto files = NetworkImport::CollectFiles({folder});
    if (files.empty()) {
        AfxMessageBox(CMainFrame::kImportNoFiles, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The map index waits while the import changes the workspace's devices.
    FindindexCenter::Instance()->PauseIndexing();
    const ImportReport report = WorkspaceImport::Run(*ws, files, m_frame.GetWidget(), folder);
    FindindexCenter::Instance()->ResumeIndexing();
    if (report.cancelled) {
        AfxMessageBox(report.Summary().c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (ObjectBrowser* browser = m_frame.GetObjectBrowser())
        browser->Refresh();
    // The report, with the offer to draw what arrived on a new map.
    std::vector<std::string> imported = report.added;
    imported.insert(imported.end(), report.updated.begin(), report.updated.end());
    CImportReportDlg shown(WorkspaceImport::Summary(report, WorkspaceImport::ReportPath(*ws)),
                           report.Details(WorkspaceImport::kProblemsListed),
                           static_cast<int>(imported.size()), &m_frame);
    if (shown.DoModal() == IDYES)
        m_frame.MapDevicesOnNewMap(imported);
}

void CFrameWorkspaceCmdTarget::OnWorkspaceBackup() {
    if (mainframe::AdmitsWholeWorkspace())
        BenchpanelCenter::Instance()->BackupWorkspace(BenchSelection{});
}

void CFrameWorkspaceCmdTarget::OnWorkspaceRestore() {
    if (!mainframe::AdmitsWholeWorkspace())
        return;
    if (m_frame.MessageBox(kRestoreQuestion, kProductTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    BenchpanelCenter::Instance()->RestoreWorkspace(BenchSelection{});
}

void CFrameWorkspaceCmdTarget::OnResetWorkspace() {
    BenchpanelCenter::Instance()->ResetWorkspace(&m_frame, 1);
}

void CFrameWorkspaceCmdTarget::OnOpenServerWorkspace() {
    // A server workspace comes from the server: nothing to open offline.
    if (m_frame.RefuseWhenOffline())
        return;
    if (!mainframe::AdmitsWholeWorkspace())
        return;
    // Nothing is closed for a workspace that can not be opened.
    BenchpanelCenter* bench = BenchpanelCenter::Instance();
    if (!bench->CanOpenWorkspace())
        return;
    // The local workspace keeps its changes as they are made; the maps are asked about.
    if (const std::vector<CDocument*> maps = mainframe::OpenMapDocuments(); !maps.empty()) {
        const int answer = m_frame.MessageBox(kSaveMaps, kProductTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            for (CDocument* doc : maps)
                if (doc->IsModified() && !doc->DoFileSave())
                    return; // a map that was not saved keeps its workspace open
    }
    {
        EventPublisher events(&m_frame);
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

void CFrameWorkspaceCmdTarget::OnUpdateOpenServerWorkspace(CCmdUI* pCmdUI) {
    const bool sharedOpen = CBaseline::Instance() != nullptr && QVEnvironment::Instance()->IsShareWorkspace();
    m_frame.SetControlVisible(pCmdUI->m_nID, !sharedOpen);
}

void CFrameWorkspaceCmdTarget::OnAddDeviceOfType(UINT nID) {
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
    if (m_frame.RefuseWhenOffline())
        return;
    // The workspace tree opens its add-device sheet for the type.
    outside::RecordCall("AddDeviceOfType " + std::to_string(type));
    if (ObjectBrowser* browser = m_frame.GetObjectBrowser())
        browser->AddDeviceOfType(type);
}

void CFrameWorkspaceCmdTarget::OnWorkspacePaneCommand() {
    // The shared workspace is brought up to date from the server.
    if (m_frame.RefuseWhenOffline())
        return;
    BenchpanelCenter::Instance()->RefreshSharedWorkspace(0);
}

void CFrameWorkspaceCmdTarget::OnSyncPaneClicked() {
    if (m_frame.RefuseWhenOffline())
        return;
    BenchpanelCenter::Instance()->Synchronise(0);
}

void CFrameWorkspaceCmdTarget::OnSearchIndexToggle() {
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
    m_frame.PostMessage(WM_QV_SEARCH_INDEX_CHANGED, 0, 0);
}

void CFrameWorkspaceCmdTarget::OnOpenWorkspace() {
    if (!IsLocalSession()) {
        // The server's workspaces are listed and opened by the workspace module.
        std::string opened;
        if (BenchpanelCenter::Instance()->OpenWorkspace(opened)) {
            CQVServiceOther::Cleanup();
            GuiCenter::Instance()->CloseDeviceWindows();
        }
        return;
    }
    const CBaseline* current = CBaseline::Instance();
    const QVGuid2 previous = current ? current->GetGuid() : QVGuid2();
    shell::OpenWorkspaceList list(QVRootImpl::Instance()->GetBaselineList(), previous);
    if (list.Empty()) {
        m_frame.MessageBox(CMainFrame::kNoLocalWorkspaces, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDlgOpenWorkspace dialog(&m_frame, std::move(list));
    if (dialog.DoModal() != IDOK || dialog.Chosen() < 0)
        return;
    // The open workspace chosen again stays open as it is.
    if (dialog.List().IsOpen(dialog.Chosen()))
        return;
    const BaselineInfo chosen = dialog.List().At(dialog.Chosen());
    if (!LetMapsGo(&m_frame))
        return;
    if (current && !m_frame.CloseWorkspaceAnnounced()) {
        m_frame.MessageBox(
            (CMainFrame::kCloseWorkspaceFailed + LastErrorOr("the workspace refused.")).c_str(),
            kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_frame.OpenLocalWorkspaceAnnounced(chosen.guid)) {
        const std::string why = LastErrorOr("");
        m_frame.MessageBox(
            (CMainFrame::kOpenWorkspaceFailed + chosen.name + (why.empty() ? "." : ". " + why)).c_str(),
            kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        // The engineer is not left without the workspace that was open.
        if (previous.IsValid())
            m_frame.OpenLocalWorkspaceAnnounced(previous);
        return;
    }
    CQVServiceOther::Cleanup();
    GuiCenter::Instance()->CloseDeviceWindows();
}

void CFrameWorkspaceCmdTarget::OnCloseWorkspace() {
    // A running search of the workspace keeps it open.
    if (GuiSearchCenter::Instance()->IsSearchRunning() || !CBaseline::Instance())
        return;
    CQVServiceOther::Cleanup();
    if (!m_frame.CloseWorkspaceAnnounced())
        m_frame.MessageBox(
            (CMainFrame::kCloseWorkspaceFailed + LastErrorOr("the workspace refused.")).c_str(),
            kProductTitle, MB_OK | MB_ICONEXCLAMATION);
}

void CFrameWorkspaceCmdTarget::OnUpdateCloseWorkspace(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

void CFrameWorkspaceCmdTarget::OnNewWorkspace() {
    RunWorkspaceWizard(true);
    GuiCenter::Instance()->CloseDeviceWindows();
}

void CFrameWorkspaceCmdTarget::OnWorkspaceWizard() {
    if (CBaseline::Instance() == nullptr) {
        OnNewWorkspace();
        return;
    }
    RunWorkspaceWizard(false);
}

void CFrameWorkspaceCmdTarget::RunWorkspaceWizard(bool askSave) {
    QVRootImpl* root = QVRootImpl::Instance();
    // A local workspace writes each change as it is made, so there is no
    // unsaved workspace to ask about before another one replaces it; the
    // maps are files of their own and stay open.
    if (root->GetCurrentBaseline() && !mainframe::AdmitsWholeWorkspace())
        return;
    session::CCreateBaselineDialog wizard(&m_frame, askSave ? 1 : 0);
    wizard.DoModal();
}
