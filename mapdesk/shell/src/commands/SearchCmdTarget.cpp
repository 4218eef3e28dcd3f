// The frame's search commands: the search module's option, window and tips, the ribbon group options that
// hand on to other commands, the map browser item and the discussion forum.
#include "commands/SearchCmdTarget.h"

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

BEGIN_MESSAGE_MAP(CFrameSearchCmdTarget, CFrameCmdTarget)
ON_COMMAND(ID_TOGGLE_SEARCH_OPTION, &CFrameSearchCmdTarget::OnToggleSearchOption)
ON_UPDATE_COMMAND_UI(ID_TOGGLE_SEARCH_OPTION, &CFrameSearchCmdTarget::OnUpdateToggleSearchOption)
ON_COMMAND(ID_OPEN_SEARCH, &CFrameSearchCmdTarget::OnOpenSearch)
ON_COMMAND(ID_SEARCH_GROUP_OPTION, &CFrameSearchCmdTarget::OnSearchGroupOption)
ON_COMMAND(ID_TRAFFIC_PATH_GROUP_OPTION, &CFrameSearchCmdTarget::OnTrafficPathGroupOption)
ON_COMMAND(ID_ANALYZE_GROUP_OPTION, &CFrameSearchCmdTarget::OnAnalyzeGroupOption)
ON_COMMAND(ID_EXPORT_GROUP_OPTION, &CFrameSearchCmdTarget::OnExportGroupOption)
ON_COMMAND(ID_SEARCH_TIP, &CFrameSearchCmdTarget::OnSearchTip)
ON_COMMAND(ID_SHOW_MAP_BROWSER_ITEM, &CFrameSearchCmdTarget::OnShowMapBrowserItem)
ON_COMMAND(ID_OPEN_DISCUSSION_FORUM, &CFrameSearchCmdTarget::OnOpenDiscussionForum)
ON_COMMAND(ID_CONTROL_2626, &CFrameSearchCmdTarget::OnCommandWithoutWork)
ON_COMMAND(ID_CONTROL_2713, &CFrameSearchCmdTarget::OnCommandWithoutWork)
ON_COMMAND(ID_CONTROL_34336, &CFrameSearchCmdTarget::OnCommandWithoutWork)
ON_COMMAND(ID_COMMAND_6274, &CFrameSearchCmdTarget::OnCommandWithoutWork)
ON_UPDATE_COMMAND_UI(ID_CONTROL_2626, &CFrameSearchCmdTarget::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

void CFrameSearchCmdTarget::OnToggleSearchOption() {
    GuiSearchCenter* search = GuiSearchCenter::Instance();
    search->SetSearchOption(!search->GetSearchOption());
}

void CFrameSearchCmdTarget::OnUpdateToggleSearchOption(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(GuiSearchCenter::Instance()->GetSearchOption() ? 1 : 0);
}

void CFrameSearchCmdTarget::OnOpenSearch() {
    GuiSearchCenter::Instance()->OpenSearch();
}

void CFrameSearchCmdTarget::OnSearchGroupOption() {
    const QPoint at = QCursor::pos();
    GuiSearchCenter::Instance()->ShowSearchOptions(at.x(), at.y());
}

void CFrameSearchCmdTarget::OnTrafficPathGroupOption() {
    PathpanelCenter::Instance()->OpenTrafficPath("", 1, &m_frame);
}

void CFrameSearchCmdTarget::OnAnalyzeGroupOption() {
    m_frame.PostMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLS, 0);
}

void CFrameSearchCmdTarget::OnExportGroupOption() {
    m_frame.PostMessage(WM_COMMAND, ID_EXPORT_MAP, 0);
}

void CFrameSearchCmdTarget::OnSearchTip() {
    GuiFullSearchCenter::Instance()->ShowSearchTip(&m_frame);
}

// The frame has no shortcut bar, so only the pane and the notice remain.
void CFrameSearchCmdTarget::OnShowMapBrowserItem() {
    // Pane 165 with the map browser's item in front, when the bar has it.
    m_frame.ShowShortcutItem(CQVShortcutBar::kMapBrowserItem);
    m_frame.PostMessage(WM_QV_MAP_BROWSER_ITEM, 0, 0);
}

// Only a web address from the settings is handed to the desktop, never a
// file or a program.
void CFrameSearchCmdTarget::OnOpenDiscussionForum() {
    const std::string address = CGlobalSet::GetConf().GetStringValue("License", "KeDiscussForumUrl", "");
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (address.empty() || !url.isValid() || (scheme != "http" && scheme != "https") ||
        url.host().isEmpty()) {
        m_frame.MessageBox(kNoForumAddress, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!win32::ShellExecuteArgs("open", url.toString().toStdString(), {}))
        m_frame.MessageBox(("The discussion forum could not be opened: " + address).c_str(), kProductTitle,
                           MB_OK | MB_ICONEXCLAMATION);
}

void CFrameSearchCmdTarget::OnCommandWithoutWork() {}

void CFrameSearchCmdTarget::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
