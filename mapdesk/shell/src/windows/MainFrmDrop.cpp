// Files dropped onto the main window.
#include "shell/MainFrm.h"
#include "shell/ShellUtils.h"

LRESULT CMainFrame::OnDropFiles(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    shell::ImportDroppedFiles(drop);
    DragFinish(drop);
    return 0;
}
