// The filter language: its syntax check, what each statement picks out and
// flags, the configlet text, and the shipped filters over the sample
// workspace's real configurations.
#include "remarkscan/FilterScript.h"
#include "remarkscan/DesignNoteParser.h"

#include "corelib/QVFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace remarkscan;
namespace fs = std::filesystem;

namespace {

const char* kConfig = "hostname R1\n"
                      "!\n"
                      "interface Gi0/1\n"
                      " description uplink\n"
                      " ip address 10.0.0.1 255.255.255.0\n"
                      "\n"
                      " shutdown\n"
                      "interface Gi0/2\n"
                      " ip address 10.0.1.1 255.255.255.0\n"
                      "!\n"
                      "line vty 0 4\n"
                      " transport input telnet ssh\n"
                      "ip route 0.0.0.0/0 10.0.0.254\n";

// Two markers tell a script with errors, for which there is no tree, from a valid one that picks
// nothing, so a case can't pass for the wrong reason.
std::string Configlet(const std::string& script, const std::string& config = kConfig) {
    const auto tree = DesignNoteParser::testDesignFilter(script, config);
    if (!tree)
        return "<errors>";
    std::string text;
    std::vector<int> lines;
    int count = 0;
    return DesignNoteParser::BuildSyntaxStringFromTree(tree.get(), 0, text, lines, count) ? text : "<none>";
}

} // namespace

TEST(FilterScriptTest, TheSyntaxCheckNamesEachMistakeByLine) {
    // An empty expectation means the script has no errors. Reported lines end in CRLF even though
    // these scripts use LF.
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"# a comment\nmatch /^hostname/\n\nblock /^interface/\n  not /shutdown/i\nend\n", ""},
        {"require /x/ \"some words\"\nforbid /a\\/b/\n", ""},
        {"", "The script has no statement.\r\n"},
        {"# only words\n", "The script has no statement.\r\n"},
        {"match /a/\nfind /b/\n", "Line 2: unknown statement \"find\"\r\n"},
        {"match hostname\n", "Line 1: \"match\" needs a pattern between slashes: /.../\r\n"},
        {"match /open\n", "Line 1: \"match\" needs a pattern between slashes: /.../\r\n"},
        {"match //\n", "Line 1: the pattern is empty\r\n"},
        {"match /a/ trailing\n", "Line 1: unexpected text after the pattern: trailing\r\n"},
        {"end\nmatch /a/\n", "Line 1: \"end\" without \"block\"\r\n"},
        {"match /a/\nblock /b/\n match /c/\n", "Line 2: \"block\" without \"end\"\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignNoteParser::checkScriptFile(c.script), c.expected) << c.script;
    const std::string bad = DesignNoteParser::checkScriptFile("match /a/\r\nmatch /(unclosed/\r\n");
    EXPECT_EQ(bad.rfind("Line 2: bad pattern /(unclosed/: ", 0), 0u) << bad;
    // A bad script gives null, not an empty tree, which is what Configlet relies on.
    EXPECT_EQ(DesignNoteParser::testDesignFilter("match /(/", kConfig), nullptr);
}

TEST(FilterScriptTest, EachStatementPicksOutAndFlagsItsLines) {
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"match /^hostname/", "hostname R1\n"},
        {"match /HOSTNAME/i", "hostname R1\n"},
        {"match /0\\/0/", "ip route 0.0.0.0/0 10.0.0.254\n"},
        {"match /ip address/\nnot /10\\.0\\.1/", " ip address 10.0.0.1 255.255.255.0\n"},
        // A block without statements gives its whole section, blank lines left out.
        {"block /^interface Gi0\\/1/\nend",
         "interface Gi0/1\n description uplink\n ip address 10.0.0.1 255.255.255.0\n shutdown\n"},
        // With statements, the headers of the sections where they pick something.
        {"block /^interface/\n match /shutdown/\nend", "interface Gi0/1\n shutdown\n"},
        {"block /^interface/\n require /description/ \"a description\"\nend",
         "interface Gi0/2\n !! Missing: a description\n"},
        {"block /^line vty/\n forbid /telnet/ \"telnet\"\nend",
         "line vty 0 4\n transport input telnet ssh\n  !! Not allowed: telnet\n"},
        {"require /^ntp server/ \"an NTP server\"\nmatch /^hostname/",
         "hostname R1\n!! Missing: an NTP server\n"},
        // A "not" of the scope keeps a block off the lines it matches.
        {"not /^interface Gi0\\/1/\nblock /^interface /\n match /ip address/\nend",
         "interface Gi0/2\n ip address 10.0.1.1 255.255.255.0\n"},
        {"require /^hostname/", "<none>"},
        {"match /^snmp-server/", "<none>"},
        // Nested blocks and a line picked twice appear once.
        {"block /^interface/\n block /ip address/\n end\n match /ip address 10\\.0\\.0/\nend",
         "interface Gi0/1\n ip address 10.0.0.1 255.255.255.0\ninterface Gi0/2\n ip address 10.0.1.1 "
         "255.255.255.0\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Configlet(c.script), c.expected) << c.script;
}

// An imported file of one huge line does no harm: the patterns' reader needs
// no stack for the length of the line, and the other lines are read as ever.
TEST(FilterScriptTest, AHugeLineDoesNoHarm) {
    const std::string huge = std::string(2000000, 'a') + "c";
    const std::string config = "hostname R1\n" + huge + "\n";
    EXPECT_EQ(Configlet("match /c$/", config), huge + "\n");
    // The repeated group is the kind of pattern that can use up a matcher's resources on such a
    // line. Only the start of the text is checked, so the test holds whether or not the huge line
    // itself is matched; the hostname line has to come out either way.
    EXPECT_EQ(Configlet("match /^hostname/\nmatch /^(a|b)*c$/", config).rfind("hostname R1\n", 0), 0u);
}

TEST(FilterScriptTest, TheConfigletTextCarriesLineNumbersAndCount) {
    const auto tree = DesignNoteParser::testDesignFilter(
        "match /^hostname/\nblock /^interface Gi0\\/2/\n require /description/ \"d\"\nend", kConfig);
    ASSERT_NE(tree, nullptr);
    std::string text;
    std::vector<int> lines;
    int count = -1;
    ASSERT_TRUE(DesignNoteParser::BuildSyntaxStringFromTree(tree.get(), 0, text, lines, count));
    EXPECT_EQ(text, "hostname R1\ninterface Gi0/2\n !! Missing: d\n");
    EXPECT_EQ(lines, (std::vector<int>{1, 8, 0}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tree->Findings(), std::vector<std::string>{"Missing: d"});
    // CRLF configurations read the same.
    std::string crlf = kConfig;
    // Steps over both characters just written; a smaller step would find the same LF again and
    // never end.
    for (size_t p = 0; (p = crlf.find('\n', p)) != std::string::npos; p += 2)
        crlf.replace(p, 1, "\r\n");
    EXPECT_EQ(Configlet("match /^hostname/", crlf), "hostname R1\n");
    const DesignNoteTree empty;
    EXPECT_FALSE(DesignNoteParser::BuildSyntaxStringFromTree(&empty, 0, text, lines, count));
    EXPECT_FALSE(DesignNoteParser::BuildSyntaxStringFromTree(nullptr, 0, text, lines, count));
    // Just the extension goes; the folder and its space stay.
    EXPECT_EQ(DesignNoteParser::getBaceNameFromScriptFilePath("/a/b c/F.drs"), "/a/b c/F");
}

// The shipped filters flag the end system's configuration, which lacks what a
// managed device should have, and pass the core switch's.
TEST(FilterScriptTest, TheShippedFiltersFlagOneSampleConfigurationAndPassAnother) {
    // The filters are read from the source tree, so the test needs this variable and fails without
    // it.
    const char* source = std::getenv("MAPDESK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path filters = fs::path(source) / "resources" / "resource" / "DesignReader";
    const fs::path configs =
        QVFileSystem::GetSystemRootFolder() / "samples" / "workspace" / "Config" / "Current";
    ASSERT_TRUE(fs::exists(configs / "HQ-CORE1.config")) << configs;
    struct Case {
        const char* filter;
        const char* config;
        std::vector<std::string> findings;
    } cases[] = {
        {"Security/Management access.drs", "HQ-CORE1.config", {}},
        {"Security/Management access.drs",
         "HQ-PC1.config",
         // A device without vty lines is told so: the vty checks inside the
         // block alone would pass it silently.
         {"Missing: SSH version 2 (ip ssh version 2)", "Missing: a logging host", "Missing: an NTP server",
          "Missing: vty lines with ssh as their transport"}},
        {"Interfaces/Interface descriptions.drs", "HQ-CORE1.config", {}},
        {"Interfaces/Interface descriptions.drs", "HQ-PC1.config", {"Missing: a description"}},
    };
    for (const Case& c : cases) {
        const std::string script = (filters / c.filter).string();
        const std::string config = (configs / c.config).string();
        const std::string result = DesignNoteParser::getResult(script, config);
        // An empty result would yield no findings and let the cases that expect none pass; it is
        // what a missing filter file gives, as the last check shows.
        ASSERT_FALSE(result.empty()) << c.filter;
        std::vector<std::string> flagged;
        // Cuts out the text between "!! " and the line end. In " !! Missing: a description" p is 1
        // and the line end 26, so 22 characters are taken from position 4.
        for (size_t p = 0; (p = result.find("!! ", p)) != std::string::npos; p += 3)
            flagged.push_back(result.substr(p + 3, result.find('\n', p) - p - 3));
        EXPECT_EQ(flagged, c.findings) << c.filter << " on " << c.config << ":\n" << result;
    }
    // Nothing picked and nothing flagged has a text of its own, apart from the empty string for a
    // filter file that is missing.
    EXPECT_EQ(DesignNoteParser::getResult((filters / "Interfaces/Interface descriptions.drs").string(),
                                          (configs / "HQ-CORE1.config").string()),
              DesignNoteParser::kNoMatch);
    const std::string both = DesignNoteParser::getResultByMultiFilters(
        {(filters / "Security/Management access.drs").string(),
         (filters / "Interfaces/Interface descriptions.drs").string()},
        (configs / "HQ-PC1.config").string());
    // Each filter's part opens with its file name, without folder or extension.
    EXPECT_NE(both.find("== Management access\n"), std::string::npos) << both;
    EXPECT_NE(both.find("== Interface descriptions\ninterface Ethernet0\n !! Missing: a description\n"),
              std::string::npos)
        << both;
    EXPECT_EQ(
        DesignNoteParser::getResult((filters / "missing.drs").string(), (configs / "HQ-PC1.config").string()),
        "");
}
