// The messages that come with the help, link and tool commands: the options sheet, instant messages, posted
// objects and the tooltip.
#include "shell/FrameCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/HelpLinks.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/StartupRules.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "discovery/CLiveSettingDlg.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/opsware/GuiOpswareCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/sourcepicker/SourcepickerCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "session/ServerUrls.h"
#include "win32/MessageBox.h"

#include <cstdio>

#include "centres/ExternalTools.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CWinApp.h"

using namespace shell;

LRESULT CMainFrame::OnOptionsSheet(WPARAM, LPARAM) {
    outside::TellNotYet(kOptionsCaption + std::string(" sheet"));
    return 0;
}

// Hands the message on unchanged when the chat centre is running; otherwise it becomes a prompt to
// start it. Both paths return 0, so a sender can't tell from the result which one was taken.
LRESULT CMainFrame::OnImMessage(WPARAM wParam, LPARAM lParam) {
    ChatpanelCenter* im = ChatpanelCenter::Instance();
    if (im->IsStarted()) {
        im->PassMessage(0, wParam, lParam);
        return 0;
    }
    // Only a Yes starts the centre. The message that raised the question is not passed on
    // afterwards, even then.
    if (::MessageBox(m_hWnd, kImNotStarted, "", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        im->Start(0);
    return 0;
}

// wParam carries an object's address as a plain number, so it is looked up by kind and message
// number before anything is read through it. The result is 1 for an object that was accepted, 0
// otherwise.
LRESULT CMainFrame::OnPostedObject(WPARAM wParam, LPARAM) {
    const win32::PayloadLookup found =
        win32::TakePayload(static_cast<uintptr_t>(wParam), kPostedObjectKind, WM_QV_POSTED_OBJECT);
    // This test must stay ahead of the cast: found.object is used as a CPostedObject only on the
    // strength of a Live result.
    if (found.check != win32::PayloadCheck::Live)
        return 0;
    auto* object = static_cast<CPostedObject*>(found.object);
    // The object itself decides its ownership: one that answers false is left alive for whoever
    // holds it.
    if (object->DeleteAfterUse())
        delete object;
    return 1;
}

LRESULT CMainFrame::OnHideTooltip(WPARAM, LPARAM) {
    return 1;
}
