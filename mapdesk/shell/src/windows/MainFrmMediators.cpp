// The main frame's hand-over of itself to the outside module centres while
// it is created.
#include "shell/MainFrm.h"

#ifdef MAPDESK_SHELL_HAS_STUDIO
#include "scriptbench/ScriptbenchCenter.h"
#endif

#include "centres/ContextHelper.h"
#include "mfc/CWinApp.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/propagation/GuiPropagationCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"

void CMainFrame::HandOverMediators() {
    RoutepanelCenter::Instance()->SetMainFrame(this);
    GuiCollaborationCenter::Instance()->SetMainFrame(this);
    GuiSearchCenter::Instance()->SetSearchState(0, 0);
    RoutepanelCenter::Instance()->SetEnabled(true);
    GuiPropagationCenter::Instance();
#ifdef MAPDESK_SHELL_HAS_STUDIO
    ScriptbenchCenter::Instance();
#endif
    // From here on the outside modules reach the device and address
    // commands through the context helper.
    QVContextHelperImp* helper = QVContextHelperImp::GetInstance();
    helper->SetModuleInstance(AfxGetApp());
    helper->SetInstance(&QVContextHelperImp::GetInstance);
}

void CMainFrame::HandOverCliCallback() {
    GuiTermclientCenter::Instance()->SetMainFrame(this);
}
