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

