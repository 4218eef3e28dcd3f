// The external tools' command lines: what program and argument vector each
// stored line gives for a device, hostile host names among them, and a run
// that goes through no shell.
#include "centres/ExternalTools.h"

#include "devicedata/ExternalToolsFile.h"
#include "devicedata/ExternalToolsIds.h"
#include "testsupport/GuiTest.h"

#include "corelib/CConf.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string, since the unopened stream delivers no
// characters. A caller can therefore poll a log that the tool has not created yet.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Message boxes raised during a test are recorded in boxes, so a test can check both that none
// came up and what a refusal said.
class ExternalToolsTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        answers->RecordMessageBoxes(boxes);
    }
    void TearDown() override {
        // The recorder goes while boxes is still alive. Members are destroyed in reverse order of
        // declaration, so without this reset boxes would be gone before answers.
        answers.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::vector<std::string> boxes;
};

// The first double quote ends the program and the rest is the argument text. In the ssh row with
// "-l admin $(Hostname)", the host x" 'y z has a quote and blanks of its own and still comes out
// as the third argument. That holds only if the words are split before the placeholders are filled
// in, so keep that order when changing Expand.
TEST(ExternalToolsLines, EachStoredLineGivesOneProgramAndItsArgumentVector) {
    const struct {
        const char* what;
        const char* value;
        const char* host;
        const char* program;
        std::vector<std::string> args;
    } rows[] = {
        {"single quotes keep the format whole",
         R"x(/usr/bin/printf"'%s %s\n' $(Hostname) $(ManagementIP))x",
         "R1",
         "/usr/bin/printf",
         {R"x(%s %s\n)x", "R1", "10.0.0.1"}},
        {"a host name with a shell's separators is one argument",
         R"x(/usr/bin/ssh"$(Hostname))x",
         "a;rm -rf x",
         "/usr/bin/ssh",
         {"a;rm -rf x"}},
        {"a host name with blanks and quotes is one argument",
         R"x(/usr/bin/ssh"-l admin $(Hostname))x",
         R"x(x" 'y z)x",
         "/usr/bin/ssh",
         {"-l", "admin", R"x(x" 'y z)x"}},
        {"a host name that holds a placeholder is not expanded again",
         R"x(/usr/bin/printf"%s $(Hostname))x",
         "$(ManagementIP)",
         "/usr/bin/printf",
         {"%s", "$(ManagementIP)"}},
        {"placeholders inside one word",
         R"x(/usr/bin/telnet"admin@$(ManagementIP):$(TelnetPort))x",
         "R1",
         "/usr/bin/telnet",
         {"admin@10.0.0.1:23"}},
        {"a semicolon and an equals sign are plain text",
         R"x(/usr/bin/printf"%s;%s a=b $(Hostname))x",
         "R1",
         "/usr/bin/printf",
         {"%s;%s", "a=b", "R1"}},
        {"double quotes with escaped quotes",
         R"x(/opt/mib"-m "say \"hi\" to $(Hostname)" -v)x",
         "R1",
         "/opt/mib",
         {"-m", R"x(say "hi" to R1)x", "-v"}},
        {"an empty quoted argument stays", R"x(/bin/tool"'' a)x", "R1", "/bin/tool", {"", "a"}},
        {"a backslash keeps a blank", R"x(/bin/tool"a\ b)x", "R1", "/bin/tool", {"a b"}},
        {"an unclosed quote runs to the end", R"x(/bin/tool"'a b)x", "R1", "/bin/tool", {"a b"}},
        {"a program with blanks is not split", "  /opt/my tools/x  \"", "R1", "/opt/my tools/x", {}},
        {"a placeholder as the program names no shell line", R"x($(Hostname)"-x)x", "a;b", "a;b", {"-x"}},
        {"no double quote: all program", "/usr/bin/xterm", "R1", "/usr/bin/xterm", {}},
        {"NULL is no program, whatever follows", R"x(NULL"/usr/bin/printf $(Hostname))x", "R1", "", {}},
        {"a leading double quote gives nothing", R"x("/usr/bin/printf)x", "R1", "", {}},
    };
    for (const auto& r : rows) {
        // The expectations below do not stop the loop, so the trace is what tells which row a
        // failure belongs to.
        SCOPED_TRACE(r.what);
        const ExternalTools::CommandLine line = ExternalTools::Expand(r.value, r.host, "10.0.0.1", "23");
        EXPECT_EQ(line.program, r.program);
        EXPECT_EQ(line.args, r.args);
    }
}

// A hostile host name reaches the tool as one argument: no shell runs the
// separator, and the tool's output lands in the tools' log after a line
// that names the run.
TEST_F(ExternalToolsTest, AHostileHostNameReachesTheToolAsOneArgument) {
    // A shell would split the host name at the semicolon and run touch on this path, so the file's
    // absence at the end shows that no shell parsed it.
    const std::string planted = HomeFolder() + "/planted";
    const std::string host = "a;touch " + planted;
    std::string error;
    // After C++ unescaping the stored text holds a backslash and an n, which printf itself turns
    // into the line break that the log check looks for.
    ASSERT_TRUE(
        devicedata::ExternalToolsFile().Save({{"Print", "/usr/bin/printf", "'<%s>\\n' $(Hostname)"}}, error))
        << error;
    ExternalTools& tools = ExternalTools::Context();
    tools.PrepareForDevice(host);
    ASSERT_EQ(tools.GetTitles(), std::vector<std::string>{"Print"});
    tools.RunExternalTool(20);
    const fs::path log = ExternalTools::OutputPath();
    // The tool runs on its own, so its output is polled for. The match needs the whole host name
    // between one pair of angle brackets: split at its blank, printf would reuse its format and
    // write <a;touch> and the path on separate lines.
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return ReadText(log).find("<" + host + ">\n") != std::string::npos; },
                               3000, "the tool's output in " + log.string()));
    EXPECT_NE(ReadText(log).find("Print for " + host + ": /usr/bin/printf"), std::string::npos)
        << ReadText(log);
    // The check below is for something that must not happen, so events are pumped a little longer
    // to give a stray touch time to show itself.
    testsupport::PumpEvents(200);
    EXPECT_FALSE(fs::exists(planted)) << "no shell ran the host name";
    EXPECT_TRUE(boxes.empty());
}

// A line the editor would refuse, written by hand, is not cut to fit and run:
// the engineer is told and nothing starts.
TEST_F(ExternalToolsTest, ALineTooLongIsRefusedNotCut) {
    const std::string marker = HomeFolder() + "/ran";
    // The line goes straight into the settings, not through ExternalToolsFile::Save. The 600
    // blanks stand between the marker path and a final x, so a line cut somewhere in the blanks
    // would still be a working touch command and would create the marker.
    CConf(devicedata::tools::kFile)
        .SetValue(devicedata::tools::kSection, "Touch",
                  "/usr/bin/touch\"" + marker + std::string(600, ' ') + "x");
    ExternalTools& tools = ExternalTools::Context();
    tools.PrepareForDevice("R1");
    tools.RunExternalTool(20);
    // No output is expected that could be polled for, so the test waits a fixed time before it
    // looks for the marker.
    testsupport::PumpEvents(300);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(marker)));
    // This has to be an assertion that stops the test, because back() on an empty vector is
    // undefined.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.back().find(devicedata::tools::kLineTooLong), std::string::npos) << boxes.back();
    EXPECT_NE(boxes.back().find("\"Touch\""), std::string::npos) << boxes.back();
}

} // namespace
