// The frame's search commands: the search module's option, window and
// tips, the ribbon group options that hand on to other commands, the map
// browser item and the discussion forum.
#include "shell/MainFrm.h"

#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/ShellIds.h"

#include "corelib/CGlobalSet.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "win32/Shell.h"

#include <QCursor>
#include <QString>
#include <QUrl>

using namespace shell;

void CMainFrame::OnToggleSearchOption() {
    GuiSearchCenter* search = GuiSearchCenter::Instance();
    search->SetSearchOption(!search->GetSearchOption());
}

void CMainFrame::OnUpdateToggleSearchOption(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(GuiSearchCenter::Instance()->GetSearchOption() ? 1 : 0);
}

void CMainFrame::OnOpenSearch() {
    GuiSearchCenter::Instance()->OpenSearch();
}

void CMainFrame::OnSearchGroupOption() {
    const QPoint at = QCursor::pos();
    GuiSearchCenter::Instance()->ShowSearchOptions(at.x(), at.y());
}

void CMainFrame::OnTrafficPathGroupOption() {
    PathpanelCenter::Instance()->OpenTrafficPath("", 1, this);
}

void CMainFrame::OnAnalyzeGroupOption() {
    PostMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLS, 0);
}

void CMainFrame::OnExportGroupOption() {
    PostMessage(WM_COMMAND, ID_EXPORT_MAP, 0);
}

void CMainFrame::OnSearchTip() {
    GuiFullSearchCenter::Instance()->ShowSearchTip(this);
}

// The frame has no shortcut bar, so only the pane and the notice remain.
void CMainFrame::OnShowMapBrowserItem() {
    // Pane 165 with the map browser's item in front, when the bar has it.
    ShowShortcutItem(CQVShortcutBar::kMapBrowserItem);
    PostMessage(WM_QV_MAP_BROWSER_ITEM, 0, 0);
}

// Only a web address from the settings is handed to the desktop, never a
// file or a program.
void CMainFrame::OnOpenDiscussionForum() {
    const std::string address = CGlobalSet::GetConf().GetStringValue("License", "KeDiscussForumUrl", "");
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (address.empty() || !url.isValid() || (scheme != "http" && scheme != "https") ||
        url.host().isEmpty()) {
        MessageBox(kNoForumAddress, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!win32::ShellExecuteArgs("open", url.toString().toStdString(), {}))
        MessageBox(("The discussion forum could not be opened: " + address).c_str(), kProductTitle,
                   MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnCommandWithoutWork() {}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
