// The recent files in the system button's menu: the list control in the
// place the menu keeps for it, and opening an entry.
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/RecentFileListCtrl.h"

#include "mfc/AfxRes.h"
#include "mfc/CMenu.h"
#include "xtp/CommandBars.h"

#include <QMenu>
#include <QToolButton>

void CMainFrame::AppendRecentFileList(CMenu& menu) {
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
}

void CMainFrame::InstallRecentFileList() {
    CXTPRibbonBar* ribbon = commandBars_ ? commandBars_->GetRibbonBar() : nullptr;
    CXTPControl* system = ribbon ? ribbon->GetSystemButton() : nullptr;
    QMenu* menu = system && system->GetButton() ? system->GetButton()->menu() : nullptr;
    m_pRecentFileList =
        std::make_unique<CQVCJRecentFileListCtrl>(commandBars_.get(), menu, ID_FILE_MRU_FILE1);
}

void CMainFrame::OnOpenRecentFile(UINT nID) {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    CRecentFileList* list = app ? app->m_pRecentFileList : nullptr;
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (list == nullptr || index < 0 || index >= list->GetSize() || (*list)[index].IsEmpty())
        return;
    const std::string path = (*list)[index].GetString();
    // The map opens, or the engineer has been told why not; a file that
    // cannot be opened leaves the list, as the menu would offer it again.
    if (app->OpenMapFile(path) == nullptr)
        app->RemoveFromRecentFileList(path);
}
