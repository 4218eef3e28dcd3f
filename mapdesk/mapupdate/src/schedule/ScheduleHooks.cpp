// The scheduled update checks only while a workspace is open: its schedule
// and maps are those of the workspace and user.
#include "mapupdate/RunScheduleUpdateMap.h"

#include "benchbase/Baseline.h"

namespace mapupdate {

namespace {

void OnWorkspaceOpened(CBaseline*) {
    RunScheduleUpdateMap::Instance()->Start();
}

void OnWorkspaceClosing(CBaseline*) {
    if (RunScheduleUpdateMap::Exists())
        RunScheduleUpdateMap::Instance()->Stop();
}

} // namespace

void InstallScheduleHooks() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QVRootImpl::AddOpenHook(&OnWorkspaceOpened, &OnWorkspaceClosing);
    }
    if (QVRootImpl::Instance()->GetCurrentBaseline() != nullptr)
        RunScheduleUpdateMap::Instance()->Start();
}

} // namespace mapupdate
