// The main frame's hand-over of itself and of the module mediators to the
// outside module centres while it is created, and the monitor module's
// question for the instant monitor of a map view.
#include "shell/MainFrm.h"

#include "shell/FrameGuiCenterHost.h"

#ifdef MAPDESK_SHELL_HAS_STUDIO
#include "scriptbench/ScriptbenchCenter.h"
#endif

#include "canvas/CanvasCenter.h"
#include "centres/ContextHelper.h"
#include "centres/ModuleMediators.h"
#include "chartroom/ChartroomCenter.h"
#include "mfc/CWinApp.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/propagation/GuiPropagationCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

void CMainFrame::HandOverMediators() {
    // The mediators reach this frame through the GUI centre's host before
    // the application takes it as its main window.
    FrameGuiCenterHost::SetFrameBeingCreated(this);
    ModuleMediatorRegistry* mediators = ModuleMediatorRegistry::Instance();

    RoutepanelCenter::Instance()->SetMainFrame(this);
    GuiCollaborationCenter::Instance()->SetMainFrame(this);
    RoutepanelCenter::Instance()->SetCallback(mediators->GetRTCallBack());
    GuiSearchCenter::Instance()->SetMediator(mediators->GetSearchMediator(), this);
    GuiSearchCenter::Instance()->SetSearchState(0, 0);
    RoutepanelCenter::Instance()->SetEnabled(true);
    PathpanelCenter::Instance()->SetMediator(mediators->GetPathpanelMediator(), this);
    WatchpaneCenter::Instance()->SetMonitorMediator(mediators->GetMonitorMediator());
    CanvasCenter::SetCanvasModuleMediator(mediators->GetCanvasMediator());
    GuiPropagationCenter::Instance();
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance();
#endif
    // From here on the outside modules reach the device and address
    // commands through the context helper.
    QVContextHelperImp* helper = QVContextHelperImp::GetInstance();
    helper->SetModuleInstance(AfxGetApp());
    helper->SetInstance(&QVContextHelperImp::GetInstance);
    ChartroomCenter::Instance()->SetMiniMapMediator(mediators->GetMiniMapMediator());
    // The map browser's item opens the browser through the GUI centre.
    ChartroomCenter::Instance()->SetMapBrowserOpener(
        [](const std::string& folder) { GuiCenter::Instance()->ShowMapBrowserFolder(folder, false); });
}

void CMainFrame::HandOverCliCallback() {
    GuiTermclientCenter::Instance()->SetMainFrame(this);
    GuiTermclientCenter::Instance()->SetCliCallback(ModuleMediatorRegistry::Instance()->GetCliCallFunction());
}

// Instant monitors belong to the monitor module, which this platform lacks:
// no open map view runs one, so the slot keeps the null it came with.
LRESULT CMainFrame::OnGetInstantMonitor(WPARAM, LPARAM) {
    return 0;
}
