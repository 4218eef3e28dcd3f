// The system menu's recent files: opening an entry (removed when it fails to open).
#include "commands/RecentFileCmdTarget.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/RecentFileListCtrl.h"

#include "mfc/AfxRes.h"
#include "mfc/CMenu.h"
#include "xtp/CommandBars.h"

#include <QMenu>
#include <QToolButton>

BEGIN_MESSAGE_MAP(CFrameRecentFileCmdTarget, CFrameCmdTarget)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CFrameRecentFileCmdTarget::OnOpenRecentFile)
END_MESSAGE_MAP()

void CFrameRecentFileCmdTarget::OnOpenRecentFile(UINT nID) {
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
