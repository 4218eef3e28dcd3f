// The application object's exit: the outside singletons go in a fixed
// order, then the request receiver and logging, the exit time, the instance
// lock and the user controller. It also runs after a start-up that failed,
// so every step tolerates what the start-up never made.
#include "shell/GuiApp.h"

#include "shell/AutoSaveTimer.h"
#include "shell/RpcReceiver.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#endif

#include "accounts/UserController.h"
#include "centres/GuiCenterImpl.h"
#include "corelib/CGlobalSet.h"
#include "corelib/CoreLog.h"
#include "dataport/KOMPlus.h"
#include "netprims/InterfaceTypeCfg.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/docbase/NodeFactoryRegistry.h"
#include "outside/livekit/CQVServiceOther.h"
#include "outside/remarkscan/QvParserUtil.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "win32/Kernel.h"

#include <log4cpp/Category.hh>

int CGuiApp::ExitInstance() {
    log4cpp::Category& log = log4cpp::Category::getInstance("gui");
    log.info("Enter CGuiApp::ExitInstance");
    AutoSaveTimer::Instance()->Stop();
    WatchpaneCenter::Destroy();
    GuiCollaborationCenter::Destroy();
    InterfaceTypeCfg::Cleanup();
    CGlobalSet::Cleanup();
    QvParserUtil::Destroy();
    ShowcmdpanelCenter::Destroy();
    // The symbol and icon libraries are built into the drawing layer and
    // live to the end of the process; there is nothing of theirs to free.
    KOMPlus::Destroy();
    BenchpanelCenter::Destroy();
    log.info("CGuiApp::ExitInstance QVParserUtil::OnClose finished");
#ifdef MAPDESK_SHELL_HAS_MAPS
    ChartroomCenter::Destroy();
#endif
    NodeIndexManager::Destroy();
    SMService::Cleanup();
    NodeFactoryRegistry::Cleanup();
    shell::StopRpcReceiver();
    CoreLog::Shutdown();
    // The application deletes the table templates it was given; the GUI
    // centre must not hand them out again.
    GuiCenterImpl::GetInstance()->ForgetTemplates();
    // The exit time goes to the user's settings before the instance lock is
    // let go, so the next instance sees it.
    CGlobalSet::OnClose();
    if (m_hMutex != nullptr) {
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
    UserController::Destroy();
    const int result = CWinApp::ExitInstance();
    if (!LoginSucceeded())
        RunHardExit(-1);
    return result;
}
