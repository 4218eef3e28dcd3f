// The main frame's steps that close the open workspace and open a local
// one, each announced to the panes and modules through the workspace events.
#include "shell/MainFrm.h"

#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVLastError.h"

using namespace shell;

bool CMainFrame::CloseWorkspaceAnnounced() {
    QVLastError::Instance()->Clear();
    EventPublisher events(this);
    events.DoBefore(kEventWorkspace, kCodeClosing);
    if (!QVRootImpl::Instance()->CloseCurrentBaseline(true, true, nullptr))
        return false;
    events.DoAfter(kEventWorkspace, kCodeClosing);
    return true;
}

bool CMainFrame::OpenLocalWorkspaceAnnounced(const QVGuid2& id) {
    QVLastError::Instance()->Clear();
    EventPublisher events(this);
    events.DoBefore(kEventWorkspace, kCodeOpening);
    if (!QVRootImpl::Instance()->OpenBaseline(id))
        return false;
    // The next start of the program opens it again.
    CGlobalSet::GetConf().SetValue("global", "LastBaselineID", id.ToString());
    events.DoAfter(kEventWorkspace, kCodeOpening);
    return true;
}
