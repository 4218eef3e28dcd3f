// The SNMP walk tool's work without its window: what the fields give, the
// defaults it starts from, and the result file.
#include "devicedata/SnmpWalkJob.h"

#include "testsupport/GuiTest.h"

#include "corelib/CGlobalSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace devicedata::snmpwalk;
namespace fs = std::filesystem;

// Adds a file reader to the GUI fixture. The tests read and change the program's settings and
// write files under the home folder.
class SnmpWalkJobTest : public testsupport::GuiTest {
protected:
    // Reads in binary, so that line ends are compared byte for byte. A file that cannot be opened
    // gives an empty text, the same as an empty file.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SnmpWalkJobTest, TheFieldsGiveTheTarget) {
    // An empty problem means the form is accepted; the version is looked at only then.
    struct Case {
        std::string address;
        int versionIndex;
        const char* problem;
        int version;
    };
    // The version index counts from 0, so index 0 is version 1 and index 1 is version 2. Only a
    // full dotted IPv4 address passes; a host name is refused.
    const Case cases[] = {
        {"10.1.2.3", 0, "", 1},
        {"10.1.2.3", 1, "", 2},
        {"", 0, kInvalidAddress, 0},
        {"10.1.2", 0, kInvalidAddress, 0},
        {"10.1.2.300", 1, kInvalidAddress, 0},
        {"host.example", 0, kInvalidAddress, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + " " + std::to_string(c.versionIndex));
        WalkForm form;
        form.address = c.address;
        form.versionIndex = c.versionIndex;
        form.community = "ro-Secret9";
        EXPECT_EQ(CheckForm(form), c.problem);
        // A refused form has no target to compare.
        if (*c.problem)
            continue;
        // The port comes from the caller and not from the form; 1161 is used so that a fixed 161
        // would be noticed. The timeout and the retry count are set by MakeTarget itself.
        const iptools::SnmpTarget target = MakeTarget(form, 1161);
        EXPECT_EQ(target.address, c.address);
        EXPECT_EQ(target.version, c.version);
        EXPECT_EQ(target.port, 1161);
        EXPECT_EQ(target.community, "ro-Secret9");
        EXPECT_EQ(target.timeoutMs, 1000);
        EXPECT_EQ(target.retries, 1);
    }
}

// The community and the port are user settings over the installation's
// defaults; nothing of either is built in.
TEST_F(SnmpWalkJobTest, TheDefaultsComeFromTheSettings) {
    // The defaults must be read before the first SetValue, because the values set below take their
    // place.
    CConf& conf = CGlobalSet::GetConf();
    EXPECT_EQ(DefaultForm().community, "orchid") << "the installation's default (fix_Canvas.ini)";
    EXPECT_EQ(SettingsPort(), 161);
    ASSERT_TRUE(conf.SetValue("snmp", "community", std::string("mine-7")));
    ASSERT_TRUE(conf.SetValue("snmp", "port", 16100));
    EXPECT_EQ(DefaultForm().community, "mine-7");
    EXPECT_EQ(DefaultForm().mib, "1.3.6.1.2.1");
    EXPECT_EQ(fs::path(DefaultForm().outputFile).filename(), kDefaultFileName);
    EXPECT_EQ(SettingsPort(), 16100);
    // A port out of range or not wholly a number gives 161, not the 16100 stored a moment ago.
    for (const char* bad : {"0", "70000", "161abc"}) {
        ASSERT_TRUE(conf.SetValue("snmp", "port", std::string(bad)));
        EXPECT_EQ(SettingsPort(), 161) << bad;
    }
}

TEST_F(SnmpWalkJobTest, TheFileIsReplacedAndAnUnwritableOneIsTold) {
    const fs::path file = fs::path(HomeFolder()) / "walk.txt";
    {
        // The old content holds OIDs that the new results lack, so appended or leftover text would
        // show in the comparison.
        std::ofstream old(file);
        old << "1.3.6.1.2.1.1.1.0\nold answer\n1.3.6.1.2.1.1.9.0\nmore\n";
    }
    // Text order is not number order: the OIDs ending in 10, 2 and 5 are written in that order,
    // since "1" sorts before "2" and "2" before "5".
    const WalkResults results = {{"1.3.6.1.2.1.1.5.0", "R1"},
                                 {"1.3.6.1.2.1.1.10.0", "ten"},
                                 {"1.3.6.1.2.1.1.2.0", "1.3.6.1.4.1.8072.3.2.10"}};
    std::string error;
    ASSERT_TRUE(WriteWalkFile(file.string(), results, error)) << error;
    // Ascending order of the OID texts.
    EXPECT_EQ(Read(file), "1.3.6.1.2.1.1.10.0\nten\n1.3.6.1.2.1.1.2.0\n1.3.6.1.4.1.8072.3.2.10\n"
                          "1.3.6.1.2.1.1.5.0\nR1\n");
    // No results still replace the file and leave it empty.
    ASSERT_TRUE(WriteWalkFile(file.string(), {}, error));
    EXPECT_EQ(Read(file), "");

    // The folder does not exist and is not created: the call returns false, fills the error and
    // leaves no file behind.
    const fs::path missing = fs::path(HomeFolder()) / "no-folder" / "walk.txt";
    EXPECT_FALSE(WriteWalkFile(missing.string(), results, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(WriteWalkFile("", results, error));
}

} // namespace
