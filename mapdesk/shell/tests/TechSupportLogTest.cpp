// The tech support log: which chosen files are refused, and an archive that
// holds one folder named after the file with the collected log folders.
#include "shell/TechSupportLog.h"

#include "canvas/MapPackage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using shell::TechSupportLog;

namespace {

class TechSupportLogTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test programs running at the same time apart.
    // Whatever an earlier process with the same id left behind is removed first, so the tests
    // start from known content.
    void SetUp() override {
        root = fs::temp_directory_path() / ("supportlog-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "log" / "old");
        fs::create_directories(root / "ws" / "LiveAccessLog");
        fs::create_directories(root / "temp");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // completely written before a test reads them.
        std::ofstream(root / "log" / "gui.log") << "started";
        std::ofstream(root / "log" / "old" / "gui.1.log") << "before";
        std::ofstream(root / "ws" / "LiveAccessLog" / "r1.log") << "live";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

} // namespace

TEST_F(TechSupportLogTest, ChosenFilesThatCannotTakeTheArchiveAreRefused) {
    EXPECT_EQ(TechSupportLog::CheckTarget(root / "report.zip"), "");
    EXPECT_EQ(TechSupportLog::CheckTarget(root / "REPORT.ZIP"), "");
    EXPECT_EQ(TechSupportLog::CheckTarget(root / "report.txt"), TechSupportLog::kNotZip);
    EXPECT_EQ(TechSupportLog::CheckTarget(root / "report"), TechSupportLog::kNotZip);
    // For std::filesystem a name that only starts with a dot is all stem and has no extension, so
    // ".zip" is not a zip name.
    EXPECT_EQ(TechSupportLog::CheckTarget(root / ".zip"), TechSupportLog::kNotZip);
    // The ending is right here, but a folder has the name already, so the check has to look at the
    // disk as well as at the name.
    fs::create_directories(root / "taken.zip");
    EXPECT_EQ(TechSupportLog::CheckTarget(root / "taken.zip"), TechSupportLog::kCannotReplace);
}

TEST_F(TechSupportLogTest, TheArchiveHoldsTheLogFoldersUnderTheChosenName) {
    // The file exists already and holds plain text, so Create has to replace it: the text could
    // not be extracted as an archive below. The capital ending must be accepted, and "Report"
    // names the folder inside.
    const fs::path chosen = root / "Report.ZIP";
    std::ofstream(chosen) << "an older archive";
    std::string error;
    // The last source folder does not exist, which must not make the whole log fail. The others go
    // in under their own last name: "ws/LiveAccessLog" arrives as "LiveAccessLog", without "ws".
    ASSERT_TRUE(TechSupportLog::Create(chosen, {root / "log", root / "ws" / "LiveAccessLog", root / "none"},
                                       root / "temp", error))
        << error;
    const fs::path out = root / "out";
    ASSERT_TRUE(canvas::MapPackage::Extract(chosen, out));
    EXPECT_TRUE(fs::exists(out / "Report" / "log" / "gui.log"));
    EXPECT_TRUE(fs::exists(out / "Report" / "log" / "old" / "gui.1.log"));
    EXPECT_TRUE(fs::exists(out / "Report" / "LiveAccessLog" / "r1.log"));
    // Exactly one entry at the top: nothing may lie loose beside the "Report" folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
    // The collection is gone again.
    EXPECT_TRUE(fs::is_empty(root / "temp"));
}
