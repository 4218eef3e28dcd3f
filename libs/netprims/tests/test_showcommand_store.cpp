// A show command's output stored in a data folder is found again by the
// folder's own lookup, under host names and commands that need folding.
#include "netprims/DataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Reads in binary so that a "\r\n" in a stored output is compared byte for byte. A path that
// cannot be opened gives an empty string, not an error, so the first test checks that the lookup
// found something before it reads.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ShowCommandStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. The tests of one
        // process share the path, so it is emptied before and after each of them.
        dir = fs::temp_directory_path() / ("showcommand-store-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ShowCommandStore, AStoredOutputIsFoundByItsDeviceAndCommand) {
    const QVDataFolder folder(dir.string(), "Baseline");
    struct Case {
        const char* host;
        const char* command;
        const char* output;
    };
    const Case cases[] = {
        {"R1", "show version", "Version 15.2\r\nuptime 3 days\n"},
        {"core/sw:1", "show interfaces Gi0/1", "Gi0/1 is up\n"},
        {"R1", "show ip route", "C 10.0.0.0/24 is directly connected\n"},
    };
    // Everything is stored before anything is looked up, so the two outputs of R1 must be able to
    // exist side by side.
    for (const Case& c : cases)
        ASSERT_TRUE(folder.SetShowCommand_Orgl(CTableItem{c.host, c.command}, c.output)) << c.command;
    for (const Case& c : cases) {
        const std::string found = folder.FindShowCommandResult(c.host, c.command);
        ASSERT_FALSE(found.empty()) << c.host << " / " << c.command;
        EXPECT_EQ(ReadAll(found), c.output) << c.command;
        // The file lies two levels down, in the device's folder under dir. Were the slash of
        // "core/sw:1" kept, the file would lie a level deeper and this grandparent would be
        // dir/core.
        EXPECT_EQ(fs::path(found).parent_path().parent_path(), dir) << "inside the folder: " << found;
    }
    // Another device's command of the same text is its own file.
    EXPECT_TRUE(folder.FindShowCommandResult("R2", "show version").empty());
}

TEST_F(ShowCommandStore, ASecondOutputReplacesTheFirstWholeAndLeavesNoPart) {
    const QVDataFolder folder(dir.string(), "Baseline");
    ASSERT_TRUE(folder.SetShowCommand_Orgl(CTableItem{"R1", "show vlan"}, "a long first output\nline 2\n"));
    // The second output has 6 bytes, the first 27, so writing over the old file without cutting it
    // would leave a tail of the first.
    ASSERT_TRUE(folder.SetShowCommand_Orgl(CTableItem{"R1", "show vlan"}, "short\n"));
    const std::string found = folder.FindShowCommandResult("R1", "show vlan");
    EXPECT_EQ(ReadAll(found), "short\n");
    int files = 0;
    // Only regular files count, as the device's folder is also met on the walk; a leftover
    // temporary file would make it 2.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ShowCommandStore, AnItemWithoutDeviceOrCommandOrAFolderWithoutPathStoresNothing) {
    const QVDataFolder folder(dir.string(), "Baseline");
    EXPECT_FALSE(folder.SetShowCommand_Orgl(CTableItem{"", "show version"}, "x"));
    EXPECT_FALSE(folder.SetShowCommand_Orgl(CTableItem{"R1", ""}, "x"));
    EXPECT_FALSE(QVDataFolder("", "none").SetShowCommand_Orgl(CTableItem{"R1", "show version"}, "x"));
    // Folders count as content too, so a refused call may not even leave a device's folder behind.
    EXPECT_TRUE(fs::is_empty(dir));
    // A file where the device's folder belongs: refused, nothing lost.
    std::ofstream(dir / "R3.show") << "kept";
    // The stream above is a temporary, closed at the end of its statement, so "kept" is on disk
    // before this call.
    EXPECT_FALSE(folder.SetShowCommand_Orgl(CTableItem{"R3", "show version"}, "x"));
    EXPECT_EQ(ReadAll((dir / "R3.show").string()), "kept");
}

} // namespace
