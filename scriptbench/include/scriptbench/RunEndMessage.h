// The text the Run Procedure dialog shows when a run ends: the end itself and,
// when the run left procedures out (not loadable, no script), which and why,
// so that one message tells the whole outcome.
#pragma once

#include "taskcore/QVPESRunManager.h"

#include <string>
#include <vector>

namespace scriptbench {

std::string RunEndText(const std::vector<QVPESRunTask::SkippedProcedure>& skipped);

} // namespace scriptbench
