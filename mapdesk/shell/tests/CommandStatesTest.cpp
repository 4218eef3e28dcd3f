// The shared command-state rules over plain program states: workspace
// kinds, account levels, shared and offline workspaces.
#include "shell/CommandStates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace shell;

namespace {

// Checks what SharedCommandState returns for a command id and a set of program states: optional
// visible, enabled and checked flags, and the tooltip and description texts. Local builds a
// workspace with every level granted, the studio feature and a topology; Shared starts from it,
// marks it shared and grants just the levels it is given. The tests take these as a base and
// change single fields. An unset flag means the rule leaves that property alone, and an empty
// result means the command has no shared rule.
CommandStateInputs Local() {
    CommandStateInputs in;
    in.workspaceNode = in.workspaceProper = in.workspaceObject = true;
    in.level = [](int) { return true; };
    in.studioFeature = true;
    in.topology = true;
    return in;
}

// The closure holds its own copy of the set, so the inputs stay usable after the argument is gone.
// Shared({2}) answers true for level 2 and false for level 5; Shared({}) grants nothing.
CommandStateInputs Shared(std::set<int> levels) {
    CommandStateInputs in = Local();
    in.shared = true;
    in.level = [levels](int n) { return levels.count(n) != 0; };
    return in;
}

// Turns a null text into an empty string, so an unset tip shows up as an ordinary mismatch;
// building a std::string from null is undefined.
std::string Text(const char* s) {
    return s ? s : "";
}

} // namespace

TEST(CommandStates, WorkspaceCommandsNeedAWorkspaceAndTheNodeRowAnyNode) {
    CommandStateInputs none;
    CommandStateInputs project; // a node that is not a workspace
    project.workspaceNode = true;
    // An id belongs in this list only if its rule sets enabled, because the result and the flag
    // are both dereferenced directly.
    for (UINT id : {2713u, 33050u, 33134u, 34530u, 34893u, 57714u}) {
        EXPECT_FALSE(*SharedCommandState(id, none)->enabled) << id;
        EXPECT_FALSE(*SharedCommandState(id, project)->enabled) << id;
        EXPECT_TRUE(*SharedCommandState(id, Local())->enabled) << id;
    }
    // These two need just workspaceNode, so the project node that is refused above is enough for
    // them.
    for (UINT id : {33005u, 33119u}) {
        EXPECT_FALSE(*SharedCommandState(id, none)->enabled) << id;
        EXPECT_TRUE(*SharedCommandState(id, project)->enabled) << id;
    }
    // Commands of no shared rule are left to their own handlers.
    EXPECT_FALSE(SharedCommandState(32823, Local()).has_value());
    EXPECT_FALSE(SharedCommandState(6693, Local()).has_value());
}

TEST(CommandStates, TipsFollowTheKindOfWorkspace) {
    const auto local = *SharedCommandState(33543, Local());
    const auto shared = *SharedCommandState(33543, Shared({}));
    EXPECT_EQ(Text(local.tooltip), "Live Network Settings");
    EXPECT_EQ(Text(shared.tooltip), "Shared Network Settings");
    // Only a fragment of each description is matched, so the wording around it can change without
    // touching this test.
    EXPECT_NE(Text(local.description).find("looping through the list"), std::string::npos);
    EXPECT_NE(Text(shared.description).find("shared Quorvane Network Server"), std::string::npos);
    EXPECT_EQ(Text(SharedCommandState(33072, Local())->tooltip), "Tune Live Access");
    EXPECT_EQ(Text(SharedCommandState(33072, Shared({}))->tooltip), "Tune Shared Network Settings");
}

// {command, inputs, expected visible (-1: untouched), expected enabled (-1: untouched)}
TEST(CommandStates, VisibilityByLevelKindAndConnection) {
    CommandStateInputs offlineShared = Shared({2, 5});
    offlineShared.offline = true;
    CommandStateInputs noStudio = Local();
    noStudio.studioFeature = false;
    CommandStateInputs sharedNoTopology = Shared({});
    sharedNoTopology.topology = false;
    struct Row {
        UINT id;
        const char* state;
        CommandStateInputs in;
        int visible;
        int enabled;
    };
    // Rows that share an id change one condition at a time. Command 4030 shows why both columns
    // are needed: with level 5 alone it is hidden yet enabled, and without levels it is hidden and
    // disabled.
    const Row rows[] = {
        {1664, "local", Local(), 1, 1},
        {1664, "shared without level 13", Shared({}), 0, -1},
        {4037, "shared with level 2", Shared({2}), 1, -1},
        {4037, "shared with level 11 only", Shared({11}), 0, -1},
        {4030, "shared with level 5 only", Shared({5}), 0, 1},
        {4030, "shared without levels", Shared({}), 0, 0},
        {33158, "shared with level 2", Shared({2}), 1, 1},
        {33065, "shared without level 5", Shared({2}), 0, 1},
        {33065, "local", Local(), 1, 1},
        {34366, "shared with level 5", Shared({5}), 1, 1},
        {4165, "shared without level 20", Shared({}), 0, 1},
        {34378, "shared online", Shared({}), 1, -1},
        {34378, "shared offline", offlineShared, 0, -1},
        {34378, "local", Local(), 0, -1},
        {34397, "offline", offlineShared, 0, -1},
        {116, "local", Local(), 1, 1},
        {116, "shared", Shared({}), 0, 1},
        {6697, "shared", Shared({}), 1, 1},
        {6697, "shared without a topology", sharedNoTopology, 0, 0},
        {6697, "local", Local(), 0, 1},
        {34470, "without the studio", noStudio, 0, -1},
        {34504, "with the studio", Local(), 1, 1},
        {57607, "local", Local(), -1, 0},
        {33656, "IM not started", Local(), -1, 1},
        {33657, "IM not started", Local(), -1, 0},
        {32954, "no workspace", CommandStateInputs{}, -1, 1},
    };
    for (const Row& r : rows) {
        const auto s = SharedCommandState(r.id, r.in);
        // Stops the test on a missing rule, since the lines below dereference the result.
        ASSERT_TRUE(s.has_value()) << r.id;
        // Folds the three-way optional into one int: unset gives -1, false 0 and true 1. Testing
        // s->visible alone would tell only that the rule set it, not to what. For 57607 visible is
        // unset and enabled is false, so the pair becomes -1 and 0.
        const int visible = s->visible ? int(*s->visible) : -1;
        const int enabled = s->enabled ? int(*s->enabled) : -1;
        EXPECT_EQ(visible, r.visible) << r.id << " " << r.state;
        EXPECT_EQ(enabled, r.enabled) << r.id << " " << r.state;
    }
}

// With no workspace the rule disables the command and leaves checked unset although dataSetShown
// is true. With one, checked follows dataSetShown both ways, so false here is a real answer and
// not a missing one.
TEST(CommandStates, TheShowCommandDataSetIsCheckedOnlyWithAWorkspace) {
    CommandStateInputs none;
    none.dataSetShown = true;
    EXPECT_FALSE(*SharedCommandState(34037, none)->enabled);
    EXPECT_FALSE(SharedCommandState(34037, none)->checked.has_value());
    CommandStateInputs shown = Local();
    shown.dataSetShown = true;
    EXPECT_TRUE(*SharedCommandState(34037, shown)->enabled);
    EXPECT_TRUE(*SharedCommandState(34037, shown)->checked);
    EXPECT_FALSE(*SharedCommandState(34037, Local())->checked);
}
