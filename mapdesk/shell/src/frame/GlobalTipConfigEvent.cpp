// The main frame's global-tip event: a workspace is open exactly while the
// module root holds one.
#include "shell/GlobalTipConfigEvent.h"

#include "benchbase/Baseline.h"

bool CGlobalTipConfigEvent::HasWorkspace(const char*) {
    return QVRoot::Instance()->GetCurrentWorkspace() != nullptr;
}
