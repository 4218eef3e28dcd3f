// The frame's private messages from the modules: live-data results, the
// layer-2 cache, synchronisation notices, the ribbon, IP SLA labels, map
// updates, device types and symbols, texts for the map centre, new windows
// in tab groups, the search pane and the focus window. A record carried by
// pointer is a tagged payload; the frame frees those it is given to keep.
#include "frame/MainFrmShared.h"
#include "shell/CommandRouting.h"
#include "shell/FramePayloads.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "centres/MessageRecords.h"
#include "corelib/CGlobalSet.h"
#include "corelib/CHostName.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "devicedata/CVendorModelView.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateTask.h"
#include "mapupdate/RunScheduleUpdateMap.h"
#include "mfc/CWnd.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/collaboration/QVSyncManager.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/IpSlaObject.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "shell/MapsPane.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#endif

using namespace shell;
using mainframe::GuiLog;

namespace shell {
IpSlaPayload::IpSlaPayload(std::unique_ptr<IpSla::IpSlaObject> o) : FramePayload(kTag), sla(std::move(o)) {}
IpSlaPayload::~IpSlaPayload() = default;
} // namespace shell

LRESULT CMainFrame::OnLiveDataResult(WPARAM wParam, LPARAM) {
    // The record stays the sender's.
    const LiveDataResult* r =
        PeekFramePayload<LiveDataResult>(static_cast<uintptr_t>(wParam), WM_QV_LIVE_DATA_RESULT);
    if (r == nullptr || r->type == -1)
        return 0;
    switch (r->type) {
    case 0: {
        CBaseline* ws = CBaseline::Instance();
        QVFileSystem* fs = ws ? ws->GetFileSystem() : nullptr;
        if (fs == nullptr)
            break;
        centres::DatasetRequestParam request;
        request.filePath = (fs->GetDataSetSubFolder(r->name, "LiveConfig") /
                            (CHostName::TransformHostName(r->host) + ".config"))
                               .string();
        MessageDispatcher::Instance()->CallReceiver(0, 1089, 0, reinterpret_cast<LPARAM>(&request));
        break;
    }
    case 1:
        RoutepanelCenter::Instance()->ShowRouteTable(r->host, r->name, nullptr, 1, 0);
        break;
    case 2:
        ShowcmdpanelCenter::Instance()->ShowResult(this, r->name, r->host, r->third, r->fourth);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainFrame::OnL2CacheMessage(WPARAM, LPARAM) {
    // The layer-2 map module keeps no cache window in this program: there is
    // nothing to pass the request to.
    return 0;
}

LRESULT CMainFrame::OnSyncNotice(WPARAM wParam, LPARAM lParam) {
    switch (SyncNoticeOf(static_cast<int>(wParam))) {
    case SyncNotice::FreeArray:
        TakeFramePayload<TextListPayload>(static_cast<uintptr_t>(lParam), WM_QV_SYNC_NOTICE);
        break;
    case SyncNotice::State:
        SetSyncState(SyncStateOf(static_cast<int>(wParam)));
        if (wParam == 4)
            BenchpanelCenter::Instance()->Synchronise(1);
        break;
    case SyncNotice::SyncManager:
        QVSyncManager::Instance()->OnSyncNotice(1);
        break;
    case SyncNotice::Nothing:
        break;
    }
    return 0;
}

LRESULT CMainFrame::OnSelectRibbonGroup(WPARAM, LPARAM) {
    // The ribbon of this program names its tabs, not its groups: no group
    // can be found by id, so no tab is selected.
    return 0;
}

LRESULT CMainFrame::OnShowIpSlaLabels(WPARAM, LPARAM lParam) {
    auto payload = TakeFramePayload<IpSlaPayload>(static_cast<uintptr_t>(lParam), WM_QV_SHOW_IPSLA_LABELS);
    if (payload && payload->sla)
        GuiCenter::Instance()->ShowIpSlaLabels(payload->sla.get());
    return 1;
}

LRESULT CMainFrame::OnRunMapUpdate(WPARAM, LPARAM lParam) {
    // The list the engineer saved for updating by hand, with the log window
    // when lParam is 1; the run writes the default status log.
    mapupdate::CUpdateMapData data;
    data.Load();
    std::vector<mapupdate::MapUpdateItem> items;
    data.GetMapItems(items);
    mapupdate::MapUpdateTask task;
    task.SetItems(std::move(items));
    task.SetExport(data.GetExportToVisio(), data.GetExportFolder());
    if (!task.Run(lParam == 1))
        SetStatusText(mapupdate::text::kRunUnderWay);
    return 1;
}

LRESULT CMainFrame::OnScheduledUpdate() {
    mapupdate::RunScheduleUpdateMap::Instance()->RunUpdate();
    return 0;
}

LRESULT CMainFrame::OnDeviceTypesChanged(WPARAM, LPARAM) {
    // The maps pane lists again, as it does when it shows; the vendor-model
    // table writes its icon column for the definitions' keys again.
    if (IsPaneOpen(164))
        if (CXTPDockingPane* pane = paneManager_.FindPane(164))
            if (auto* maps = pane->GetChild() ? dynamic_cast<CMapsPane*>(pane->GetChild()) : nullptr)
                maps->Refresh();
    if (auto* view = dynamic_cast<devicedata::vendormodel::CVendorModelView*>(
            GuiCenter::Instance()->GetVendorModelView(false)))
        view->UpdateIconColumn();
    return 1;
}

LRESULT CMainFrame::OnDeviceSymbolsReloaded(WPARAM, LPARAM) {
    if (CBaseline::Instance() == nullptr)
        return 0;
    BridgeviewCenter::Instance()->DeviceSymbolsReloaded();
    PathpanelCenter::Instance()->DeviceSymbolsReloaded();
    SlapanelCenter::Instance()->DeviceSymbolsReloaded();
    return 1;
}

LRESULT CMainFrame::OnMapCenterText(WPARAM wParam, LPARAM) {
    auto payload = TakeFramePayload<TextPayload>(static_cast<uintptr_t>(wParam), WM_QV_MAP_CENTER_TEXT);
#ifdef MAPDESK_SHELL_HAS_MAPS
    if (payload)
        ChartroomCenter::Instance()->ReceiveText(payload->value);
#endif
    return 1;
}

LRESULT CMainFrame::OnDockNewWindow(WPARAM wParam, LPARAM) {
    DockNewWindow(static_cast<int>(wParam));
    return 0;
}

void CMainFrame::DockNewWindow(int kind) {
    const char* key = kind == 0 ? "DockCLI" : kind == 1 ? "DockMapbyVisio" : nullptr;
    if (key == nullptr)
        return;
    const int setting = CGlobalSet::GetConf().GetIntValue("MapDesk", key, 1);
    // The tab client says which of its group commands can run now (the rule
    // takes a plain function, which asks this frame's client).
    static CQVTabClientWnd2* client = nullptr;
    client = &tabClient_;
    tabClient_.UpdateContents();
    const UINT command =
        TabGroupCommandFor(setting, [](UINT id) { return client->IsWorkspaceCommandEnabled(id); });
    if (command != 0)
        SendMessage(WM_COMMAND, command, 0);
}

// The shortcut bar's map item and the ribbon's "Map Browser".
LRESULT CMainFrame::OnMapBrowserItem(WPARAM, LPARAM) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    ChartroomCenter::Instance()->ShowMapBrowserItem();
#endif
    return 0;
}

LRESULT CMainFrame::OnSearchIndexChanged(WPARAM, LPARAM) {
    return 0;
}

LRESULT CMainFrame::OnSearchPaneState(WPARAM wParam, LPARAM) {
    GuiSearchCenter::Instance()->SetPaneState(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnForwardToFocus(WPARAM wParam, LPARAM) {
    const IntPayload* value =
        PeekFramePayload<IntPayload>(static_cast<uintptr_t>(wParam), WM_QV_FORWARD_TO_FOCUS);
    if (value == nullptr)
        return 0;
    // The focus window gets the value itself. The frame never forwards to
    // itself: it would read the value as the address of another.
    CWnd* focus = CWnd::GetFocus();
    if (focus != nullptr && focus->GetSafeHwnd() != nullptr && focus->GetSafeHwnd() != m_hWnd)
        focus->PostMessage(WM_QV_FORWARD_TO_FOCUS, static_cast<WPARAM>(value->value), 0);
    return 0;
}
