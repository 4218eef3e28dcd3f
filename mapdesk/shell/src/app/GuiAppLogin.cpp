// The log-in that start-up asks for (or a scripted run's local one) and the
// workspace the program then starts on.
#include "shell/GuiApp.h"

#include "shell/LocalCopies.h"
#include "shell/ShellIds.h"
#include "shell/StartupRules.h"
#ifdef MAPDESK_SHELL_HAS_TASKCORE
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"
#endif

#include "accounts/UserController.h"
#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVGuid2.h"
#include "corelib/QVLastError.h"
#include "session/CDlgLogin.h"
#include "session/QVAccessToken.h"
#include "session/SessionWindows.h"

#include <log4cpp/Category.hh>

#include <cstdlib>
#include <filesystem>
#include <iostream>

using namespace shell;

namespace {

log4cpp::Category& GuiLog() {
    return log4cpp::Category::getInstance("gui");
}

} // namespace

bool CGuiApp::Login() {
    if (m_bScripted) {
        if (!AutoLoginLocal())
            return false;
    } else {
        session::CDlgLogin dlg(0, nullptr, m_pAccessToken.get());
        if (dlg.DoModal() != IDOK)
            return false;
        CGlobalSet::SetCurUser(dlg.GetUserName());
        CGlobalSet::SetPassword(dlg.GetPassword());
        // An expired password is changed before start-up goes on; without
        // the change the session ends and so does start-up.
        if (!session::CompleteStartupLogin(*m_pAccessToken))
            return false;
    }
    if (m_pAccessToken->GetMode() == session::IQVAccessToken::ModeLocal)
        UserController::Instance()->SetLocalAccount(CGlobalSet::GetCurUser());

    CConf& conf = CGlobalSet::GetConf();
    if (conf.GetBoolValue("Global", "ShowQuickStart", true)) {
        conf.SetValue("Global", "ShowQuickStart", false);
        const auto guide = QVFileSystem::GetSystemResourceFolder() / "QuickStart.pdf";
        std::error_code ec;
        if (std::filesystem::exists(guide, ec))
            QVFileSystem::ShellOpenResouce(guide.string(), 0, 1);
    }
    return true;
}

bool CGuiApp::AutoLoginLocal() {
    if (!m_pAccessToken->LoginLocal(CGlobalSet::GetCurUser(), "")) {
        std::cerr << "mapdesk: the local log-in failed: " << QVLastError::Instance()->GetLastErrorText()
                  << std::endl;
        return false;
    }
    if (CGlobalSet::GetCurUser().empty())
        CGlobalSet::SetCurUser("local");
    return true;
}

std::string CGuiApp::StartupWorkspaceChoice() {
    if (const char* ws = std::getenv("MAPDESK_AUTOLOGIN_LOCAL"); ws && *ws)
        return ws;
    return {};
}

// After a local log-in the program opens a workspace: the one a scripted run
// names; else the last one used; else the bundled sample. A named or bundled
// folder is copied into the user's workspaces once (the system folder stays
// untouched) and that copy is reopened on later starts, whatever folders were
// opened in between.
bool CGuiApp::OpenStartupWorkspace() {
    if (m_pAccessToken->GetMode() != session::IQVAccessToken::ModeLocal)
        return false;
    QVRootImpl* root = QVRootImpl::Instance();
    CConf& conf = CGlobalSet::GetConf();
    EventPublisher events(this);
    auto open = [&](const QVGuid2& id) {
        events.DoBefore(kEventWorkspace, kCodeOpening);
        if (!root->OpenBaseline(id))
            return false;
        RegisterSampleProcedures();
        conf.SetValue("global", "LastBaselineID", id.ToString());
        events.DoAfter(kEventWorkspace, kCodeOpening);
        return true;
    };

    std::filesystem::path folder = StartupWorkspaceChoice();
    if (folder.empty()) {
        QVGuid2 last;
        const std::string lastId = conf.GetStringValue("global", "LastBaselineID", "");
        if (!lastId.empty() && last.FromString(lastId) && open(last))
            return true;
        folder = QVFileSystem::GetSystemRootFolder() / "samples" / "workspace";
    }
    std::error_code ec;
    folder = std::filesystem::absolute(folder, ec);
    if (!std::filesystem::exists(folder / "workspace.db", ec)) {
        GuiLog().warn("No workspace to open in %s", folder.string().c_str());
        if (m_bScripted)
            std::cerr << "mapdesk: " << folder.string() << " holds no workspace" << std::endl;
        return false;
    }
    // Each folder keeps its own copy: starting on another folder between two
    // starts on this one must not make this one copied again.
    shell::AdoptOlderLocalCopy(conf);
    QVGuid2 id;
    if (shell::FindLocalCopy(conf, folder.string(), id) && open(id))
        return true;
    // Two folders of one name (the sample and a copy of it) get copies of two names.
    const std::string wanted =
        folder.filename() == "workspace" ? "Sample Network" : folder.filename().string();
    const std::string name =
        shell::FreeCopyName(wanted, [root](const std::string& n) { return root->IsExistBaseline(n); });
    if (!root->ImportBaseline(folder, name, id)) {
        std::cerr << "mapdesk: could not copy the workspace " << folder.string() << ": "
                  << QVLastError::Instance()->GetLastErrorText() << std::endl;
        return false;
    }
    shell::RememberLocalCopy(conf, folder.string(), id);
    return open(id);
}

// The bundled sample procedures are offered beside the built-in and local
// ones once a workspace is open.
void CGuiApp::RegisterSampleProcedures() {
#ifdef MAPDESK_SHELL_HAS_TASKCORE
    const std::filesystem::path folder = QVFileSystem::GetSystemRootFolder() / "samples" / "procedures";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return;
    if (QVPESAnchorManager* anchors = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager())
        anchors->SetAnchor(
            QVPESAnchor(kSampleProcedureAnchor, folder.string(), "workspace", "Samples", true));
#endif
}
