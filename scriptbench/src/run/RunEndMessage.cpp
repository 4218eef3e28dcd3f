// The end-of-run message of the Run Procedure dialog, kept apart from the
// window so that its wording can be checked without one.
#include "scriptbench/RunEndMessage.h"

namespace scriptbench {

std::string RunEndText(const std::vector<QVPESRunTask::SkippedProcedure>& skipped) {
    std::string text = "Finished running procedure.";
    if (skipped.empty())
        return text;
    text += "\n\nThese procedures did not run:";
    for (const auto& s : skipped)
        text += "\n" + s.name + ": " + s.reason;
    return text;
}

} // namespace scriptbench
