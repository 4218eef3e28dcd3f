// The Workspace pane's search box: which device a typed text finds.
#include "shell/WorkspacePane.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkspacePaneSearch, AHostNameOrAPartOfItFindsTheFirstDeviceThatMatches) {
    const std::vector<std::string> names = {"BR-CORE1", "HQ-CORE10", "HQ-CORE1", "HQ-FW1", "hq-pc1"};
    struct Case {
        const char* text;
        std::optional<size_t> found;
    };
    const Case cases[] = {
        {"HQ-CORE1", 2},  // the name itself before a longer name holding it
        {"hq-core1", 2},  // without regard to case
        {"  HQ-FW1 ", 3}, // spaces around the text do not count
        {"CORE", 0},      // a part: the first name holding it
        {"PC1", 4},       {"HQ-CORE2", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::FindDeviceByName(names, c.text), c.found) << '"' << c.text << '"';
    EXPECT_EQ(shell::FindDeviceByName({}, "HQ"), std::nullopt);
}

} // namespace
