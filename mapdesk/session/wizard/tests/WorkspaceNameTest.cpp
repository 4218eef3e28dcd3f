// The rule for a workspace's name, as the wizard's first page applies it.
#include "session/wizard/WorkspaceCreation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the name rule at two levels: the bare character test over a table of names, then CheckName,
// which trims first. The two differ on blanks: " " passes the bare test, while CheckName reports
// blanks alone as Empty.
TEST(WorkspaceNameTest, LettersDigitsBlanksDotsHyphensAndUnderscoresOnly) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"Lab 1", true},
        {"core-net_2.v3", true},
        {"a", true},
        {" ", true},
        {"", false},
        {"Lab #1", false},
        {"a/b", false},
        {"a\\b", false},
        {"name\twith tab", false},
        {"caf\xc3\xa9", false},
        {"x:y", false},
        {"..", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session::IsValidWorkspaceName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(WorkspaceNameTest, TheNameIsTrimmedAndBlanksAloneCountAsEmpty) {
    using Fault = session::WorkspaceCreation::NameFault;
    std::string name = "   \t ";
    // Passing false skips the lookup of existing workspaces, so the result depends on the text
    // alone.
    EXPECT_EQ(session::WorkspaceCreation::CheckName(name, false), Fault::Empty);
    name = "  Lab 1 ";
    EXPECT_EQ(session::WorkspaceCreation::CheckName(name, false), Fault::None);
    // The caller's own string is rewritten, not a copy.
    EXPECT_EQ(name, "Lab 1");
    name = " a#b ";
    EXPECT_EQ(session::WorkspaceCreation::CheckName(name, false), Fault::BadCharacter);
}

} // namespace
