// The session's commands of the frame: another account on the running session, the password changed and the
// local benchmark.
#include "commands/SessionCmdTarget.h"

#include "shell/MainFrm.h"

#include "frame/MainFrmShared.h"

#include "shell/GuiApp.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "session/CDlgLogin.h"

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"

using namespace shell;

#include "shell/CloseSequence.h"
#include "shell/CommandRouting.h"
#include "shell/LongWorkWait.h"
#include "shell/StartupRules.h"

#include "outside/livekit/CQVServiceOther.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/versionhub/VersionhubCenterImpl.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#ifdef MAPDESK_SHELL_HAS_MAPS
#include "chartroom/ChartroomCenter.h"
#endif
#include "session/SessionMessages.h"
#include "session/SessionWindows.h"
#include "shell/FramePayloads.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include <cstdlib>
#include <ctime>

using mainframe::GuiLog;

namespace {
std::function<void(int)> g_fatalExit = [](int code) { std::_Exit(code); };
} // namespace

// The three session commands share the frame's state and leave most of the work to others.
// Switching the account runs in a fixed order: the workspace check, the open maps settled by
// CloseMapsForSwitch, the login dialog, and only then the new user name and the status panes.
// Changing the password and the benchmark are handed to the frame's session windows.
BEGIN_MESSAGE_MAP(CFrameSessionCmdTarget, CFrameCmdTarget)
ON_COMMAND(shell::ID_LOCAL_BENCHMARK, &CFrameSessionCmdTarget::OnLocalBenchmark)
ON_COMMAND(shell::ID_CHANGE_PASSWORD, &CFrameSessionCmdTarget::OnChangePassword)
ON_COMMAND(shell::ID_SWITCH_USER, &CFrameSessionCmdTarget::OnSwitchUser)
END_MESSAGE_MAP()

bool CFrameSessionCmdTarget::CloseMapsForSwitch() {
    const std::vector<CDocument*> maps = mainframe::OpenMapDocuments();
    // One modified map is enough for the question; with three maps open and none modified, they
    // are closed without asking.
    const bool unsaved = std::any_of(maps.begin(), maps.end(), [](CDocument* d) { return d->IsModified(); });
    if (unsaved) {
        const int answer = m_frame.MessageBox(kSaveMaps, kProductTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        // No skips the saving and goes on to the closing below. With Yes, every save comes before
        // the first close, so a failed save leaves all maps open, though maps saved earlier in the
        // loop stay saved.
        if (answer == IDYES)
            for (CDocument* doc : maps)
                if (doc->IsModified() && !doc->DoFileSave())
                    return false; // a map that was not saved stays open, and so does the session
    }
    // The list is fetched again here instead of reusing the one taken before the question and the
    // saves.
    for (CDocument* doc : mainframe::OpenMapDocuments())
        doc->OnCloseDocument();
    return true;
}

void CFrameSessionCmdTarget::OnSwitchUser() {
    // With no workspace open, the check is skipped and the switch goes on.
    if (CBaseline::Instance() && !mainframe::AdmitsWholeWorkspace())
        return;
    // The workspace itself is written as it changes; the maps are asked about.
    if (!CloseMapsForSwitch())
        return;
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    session::CDlgLogin dlg(1, &m_frame, app ? app->GetAccessToken() : nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    // Set before the user pane is filled, as that text is read back from CGlobalSet.
    CGlobalSet::SetCurUser(dlg.GetUserName());
    // Online, the pane is given 2 and then 0; offline, both calls pass 0.
    m_frame.OnConnectionPane(0, QVEnvironment::Instance()->IsOffline() ? 0 : 2);
    m_frame.OnConnectionPane(0, 0);
    m_frame.SetPaneTextById(kPaneUser, CGlobalSet::GetCurUser());
    // ID_RIBBON_EXPAND is the command that CFrameWindowCmdTarget maps to OnExpandRibbon.
    m_frame.RunFrameCommand(ID_RIBBON_EXPAND);
}

void CFrameSessionCmdTarget::OnChangePassword() {
    if (m_frame.RefuseWhenOffline())
        return;
    // Without session windows the command does nothing.
    if (m_frame.GetSessionWindows())
        m_frame.GetSessionWindows()->ChangePassword();
}

void CFrameSessionCmdTarget::OnLocalBenchmark() {
    if (m_frame.GetSessionWindows())
        m_frame.GetSessionWindows()->ShowLocalBenchmark();
}
