// The GUI centre's defaults, answered before the program registers its
// implementation: each records its call and gives its do-nothing answer, which
// for the questions a caller may go on from is "allowed" or "not found".
#include "outside/CallLog.h"
#include "outside/modhub/GuiCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs one GuiCenter object through a table of calls and checks both the answer and the recorded
// call. Each lambda makes one call and returns true when the answer is the expected default;
// operation is the recorded name without its "GuiCenter::" prefix.
struct DefaultCase {
    const char* operation;
    std::function<bool(GuiCenter&)> answersDefault;
};

TEST(GuiCenterDefaultsTest, EachDefaultRecordsItsCallAndGivesItsAnswer) {
    const std::vector<DefaultCase> cases = {
        {"CanExportToWord",
         [](GuiCenter& c) {
             std::string message;
             return c.CanExportToWord(message) && message.empty();
         }},
        {"CheckRunModel", [](GuiCenter& c) { return c.CheckRunModel(); }},
        {"CanHighlightMap", [](GuiCenter& c) { return c.CanHighlightMap(true, nullptr); }},
        {"GetActiveMapGuid",
         [](GuiCenter& c) { return c.GetActiveMapGuid() == QVGuid2(static_cast<std::int64_t>(-1)); }},
        {"OpenMapFileAtPage", [](GuiCenter& c) { return c.OpenMapFileAtPage("a.map", "Page") == -1; }},
        {"GetCurrentProductId", [](GuiCenter& c) { return c.GetCurrentProductId() == -1; }},
        {"CheckWorkspaceOpen", [](GuiCenter& c) { return !c.CheckWorkspaceOpen(); }},
        {"ActivateMapViewByKeys",
         [](GuiCenter& c) {
             // Starts as true so that a false afterwards proves the default wrote it.
             bool exact = true;
             return c.ActivateMapViewByKeys("a", "b", exact) == nullptr && !exact;
         }},
        {"GetRecentFiles",
         [](GuiCenter& c) {
             std::vector<std::string> files;
             return c.GetRecentFiles(files, 0) == 0 && files.empty();
         }},
        {"RefreshWorkspaceTree",
         [](GuiCenter& c) {
             // There is no answer to check, so this case rests on the recorded call alone.
             c.RefreshWorkspaceTree();
             return true;
         }},
    };
    GuiCenter centre;
    for (const auto& each : cases) {
        // Cleared before each case, since the comparison below wants exactly one entry: a call
        // left from the case before would fail it, as would a default that records a second call.
        outside::ClearCalls();
        EXPECT_TRUE(each.answersDefault(centre)) << each.operation;
        EXPECT_EQ(outside::Calls(), std::vector<std::string>{std::string("GuiCenter::") + each.operation})
            << each.operation;
    }
}

} // namespace
