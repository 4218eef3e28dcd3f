// Files dropped onto the main window.
#include "shell/MainFrm.h"
#include "shell/ShellUtils.h"

#include "benchbase/Baseline.h"

bool CMainFrame::MayImportDroppedFiles() {
    // Files dropped while the workspace data may not be released are ignored.
    return CBaseline::Instance() == nullptr || QVRootImpl::Instance()->IsKomCanBeClean(QVGuid2(-1), true);
}

LRESULT CMainFrame::OnDropFiles(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    if (MayImportDroppedFiles())
        shell::ImportDroppedFiles(drop);
    DragFinish(drop);
    return 0;
}
