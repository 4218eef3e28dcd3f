// The messages the workspace, path and collaboration modules and the
// version-update centre send the main frame after a synchronisation or an
// import; the commands those modules carry out are the workspace-module
// command target's.
#include "browser/ObjectBrowser.h"
#include "frame/MainFrmShared.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/WorkspaceImport.h"

#include "benchbase/Baseline.h"
#include "centres/MessageRecords.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "dataport/KOMPlus.h"
#include "devstock/NetworkImport.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "win32/MessageBox.h"

#include <filesystem>

using namespace shell;

LRESULT CMainFrame::OnWorkspaceModuleMessage(WPARAM, LPARAM) {
    // No module of this platform takes the workspace module's requests.
    outside::TellNotAvailable("Answering the workspace module's requests");
    return 0;
}

LRESULT CMainFrame::OnWorkspaceModuleRelay(WPARAM wParam, LPARAM lParam) {
    return SendMessage(WM_QV_WORKSPACE_MODULE_2692, wParam, lParam);
}

LRESULT CMainFrame::OnWorkspaceSynchronized(WPARAM wParam, LPARAM lParam) {
    CBaseline* ws = CBaseline::Instance();
    if (wParam != 0 && ws != nullptr)
        RunTopologyBuild(*ws->GetNetwork());
    if (static_cast<long>(lParam) > 0) {
        LRESULT ignored = 0;
        MessageDispatcher::Instance()->DispatchMessage(kMsgLayer2Refreshing, 0, 0, &ignored);
        BridgeviewCenter::Instance()->Refresh();
        MessageDispatcher::Instance()->DispatchMessage(kMsgLayer2Refreshed, 0, 0, &ignored);
    }
    RoutepanelCenter::Instance()->RefreshRouteTables();
    std::vector<DeviceSetting> settings;
    if (KOMPlus* store = KOMPlus::Instance())
        store->LoadAllDeviceSetting(settings);
    GuiCenter::Instance()->CloseDeviceWindows();
    return 0;
}

LRESULT CMainFrame::OnQuerySynchronize(WPARAM wParam, LPARAM) {
    if (QVRootImpl::Instance()->IsKomCanBeClean(QVGuid2(static_cast<std::int64_t>(-1)), true))
        return 0;
    if (wParam == 0)
        MessageBox(kSynchronizationStopped, kProductTitle, MB_OK | MB_ICONINFORMATION);
    return -1;
}

LRESULT CMainFrame::OnImportData(WPARAM wParam, LPARAM lParam) {
    // wParam names a file or folder of configurations and show output (a
    // lent ImportDataPath); lParam is unused. The open workspace takes the data.
    CBaseline* target = CBaseline::Instance();
    const auto* path = PeekFramePayload<ImportDataPath>(static_cast<uintptr_t>(wParam), WM_QV_IMPORT_DATA);
    if (!target || !path || path->value.empty())
        return 1;
    const std::filesystem::path root(path->value);
    const ImportReport report =
        WorkspaceImport::Run(*target, NetworkImport::CollectFiles({root}), GetWidget(),
                             std::filesystem::is_directory(root) ? root : root.parent_path());
    if (report.cancelled)
        return 1;
    if (ObjectBrowser* browser = GetObjectBrowser())
        browser->Refresh();
    if (report.added.empty() && report.updated.empty())
        MessageBox(WorkspaceImport::Summary(report, WorkspaceImport::ReportPath(*target)).c_str(),
                   kProductTitle, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
    else
        MessageBox(kImportDataDone, kProductTitle, MB_OK | MB_SETFOREGROUND);
    return 1;
}

LRESULT CMainFrame::OnCompareConfigFilesMessage(WPARAM wParam, LPARAM lParam) {
    // The receiver is given the frame's own record, never the value that came
    // with the message.
    const auto* given =
        PeekFramePayload<ConfigFileToShow>(static_cast<uintptr_t>(lParam), WM_QV_COMPARE_CONFIG_FILES);
    if (!given)
        return 1;
    centres::DatasetRequestParam request;
    request.filePath = given->filePath;
    request.flag2 = given->flag2;
    request.number = given->number;
    request.flag3 = given->flag3;
    MessageDispatcher::Instance()->CallReceiver(0, 1089, wParam, reinterpret_cast<LPARAM>(&request));
    return 1;
}

LRESULT CMainFrame::OnUpdateDataReload(WPARAM, LPARAM) {
    VersionhubCenterImpl::Instance()->ExeReloadData();
    return 0;
}
