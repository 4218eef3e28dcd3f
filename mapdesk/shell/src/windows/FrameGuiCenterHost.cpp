/*
 * Answers the GUI centre's requests from the running application: its main window, recent files,
 * temporary folder and status line. Install hands the centre a shared host. The frame and the
 * application object are looked up anew at each call, so before they exist a request ends in
 * false, an empty list or no action.
 */
#include "shell/FrameGuiCenterHost.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellUtils.h"
#include "shell/WorkspacePane.h"

#include "centres/GuiCenterImpl.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CWinApp.h"

#include <memory>

namespace {

CMainFrame* Frame() {
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

bool FrameGuiCenterHost::RefreshObjectBrowser(bool) {
    CMainFrame* frame = Frame();
    CXTPDockingPane* pane = frame ? frame->FindPane(165) : nullptr;
    // The pane may be absent or hold some other window; both give false.
    auto* browser = pane ? dynamic_cast<CWorkspacePane*>(pane->GetChild()) : nullptr;
    if (!browser)
        return false;
    browser->Refresh();
    return true;
}

std::vector<std::string> FrameGuiCenterHost::GetRecentFiles(int kind) {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    return app ? app->GetRecentFiles(kind) : std::vector<std::string>{};
}

std::vector<std::string> FrameGuiCenterHost::GetVisioRecentFiles() {
    std::vector<std::string> files;
    shell::GetVisioRecentFiles(files);
    return files;
}

std::string FrameGuiCenterHost::GetTempFolder() {
    return QVFileSystem::GetTempFolder().string();
}

// Hiding empties the status line, whatever text stands there, and ignores the text passed in.
void FrameGuiCenterHost::ShowGlobalTip(const std::string& text, bool show) {
    if (CMainFrame* frame = Frame())
        frame->SetStatusText(show ? text.c_str() : "");
}

void FrameGuiCenterHost::Install() {
    GuiCenterImpl::GetInstance()->SetHost(std::make_shared<FrameGuiCenterHost>());
}
