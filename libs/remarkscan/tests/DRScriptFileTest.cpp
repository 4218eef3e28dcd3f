// The design-filter file: what is stored reads back the same, a save that
// cannot be made leaves the file before it, and sample maps and renames stay
// inside the filter's folder.
#include "remarkscan/DRScriptFile.h"

#include "corelib/QVFileSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using remarkscan::DRScriptFile;
namespace fs = std::filesystem;

namespace {

// Checks DRScriptFile against real files: one test stores texts and reads them back through a
// second object, one makes a save fail midway, and one tries sample maps and renames. The fixture
// gives each test an empty folder of its own, named after the test, under the current user's
// folder and removes it afterwards.
class DRScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QVFileSystem::GetCurrentUserFolder() / "drs" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An aborted run may have left its files behind, and the first test expects a file that
        // doesn't exist yet.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path folder;
};

} // namespace

TEST_F(DRScriptFileTest, WhatIsStoredReadsBackTheSame) {
    const std::string path = (folder / "F.drs").string();
    // Text that XML treats specially: tags, an "&amp;" that must not come back as "&", the "]]>"
    // that ends a CDATA section, and CRLF, which XML parsers turn into LF when it stands
    // unescaped.
    const std::string context = "match /<a href=\"x\">&amp;]]>/\n\tblock /é/\nend\r\n";
    const std::string description = "{\\rtf1 <b>bold</b> & \"quoted\" ]]> ünïcode}";
    {
        DRScriptFile file(path);
        EXPECT_FALSE(file.IsLoaded());
        file.setContext(context, false);
        file.setDescription(description, false);
        ASSERT_TRUE(file.setFavourite(true, true));
    }
    const DRScriptFile back(path);
    ASSERT_TRUE(back.IsLoaded());
    EXPECT_EQ(back.getContext(), context);
    EXPECT_EQ(back.getDescription(), description);
    EXPECT_TRUE(back.isFavourite());
    std::ofstream(folder / "junk.drs") << "not xml at all";
    EXPECT_FALSE(DRScriptFile((folder / "junk.drs").string()).IsLoaded());
}

TEST_F(DRScriptFileTest, ASaveThatCannotBeMadeLeavesTheFileBeforeIt) {
    const std::string path = (folder / "F.drs").string();
    DRScriptFile file(path);
    ASSERT_TRUE(file.setContext("match /one/", true));
    const std::string before = Read(path);
    // The disk fills up half way through the save.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going over the file size limit raises SIGXFSZ, which would end the process; when it is
    // ignored the write fails with an error that the save can report.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again below. The new text has 12 + 4000
    // characters, far over 200 bytes.
    small.rlim_cur = 200;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = file.setContext("match /two/\n" + std::string(4000, '#'), true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(DRScriptFile(path).getContext(), "match /one/");
}

TEST_F(DRScriptFileTest, SampleMapsAndRenamesStayBesideTheFilter) {
    const fs::path script = folder / "Edge.drs";
    ASSERT_TRUE(DRScriptFile(script.string()).save());
    EXPECT_EQ(DRScriptFile::sampleMapPath(script.string()), (folder / "Edge.map").string());
    // A package is copied whole; anything else is refused and the sample
    // map before stays.
    std::ofstream(folder / "package.map") << "package";
    std::ofstream(folder / "notes.txt") << "text";
    EXPECT_TRUE(DRScriptFile::setSampleMap(script.string(), (folder / "package.map").string()));
    EXPECT_EQ(Read(folder / "Edge.map"), "package");
    EXPECT_FALSE(DRScriptFile::setSampleMap(script.string(), (folder / "notes.txt").string()));
    EXPECT_FALSE(DRScriptFile::setSampleMap(script.string(), (folder / "absent.map").string()));
    EXPECT_EQ(Read(folder / "Edge.map"), "package");

    const std::string dir = folder.string() + "/";
    // Names that lead to another folder, are empty, or hold a leading space, colon or line break;
    // "Internet edge" below shows that a space inside is allowed.
    for (const char* bad : {"../Edge2", "a/b", "a\\b", "..", "", " x", "a:b", "a\nb"})
        EXPECT_FALSE(DRScriptFile::renameScriptFile(dir, "Edge", bad)) << bad;
    ASSERT_TRUE(DRScriptFile((folder / "Other.drs").string()).save());
    EXPECT_FALSE(DRScriptFile::renameScriptFile(dir, "Edge", "Other"));
    EXPECT_FALSE(DRScriptFile::renameScriptFile(dir, "Absent", "New"));
    ASSERT_TRUE(DRScriptFile::renameScriptFile(dir, "Edge", "Internet edge"));
    EXPECT_TRUE(fs::exists(folder / "Internet edge.drs"));
    EXPECT_TRUE(fs::exists(folder / "Internet edge.map"));
    EXPECT_FALSE(fs::exists(folder / "Edge.drs"));
    EXPECT_FALSE(fs::exists(folder / "Edge.map"));
    // "../Edge2" would have landed here, one folder up.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "Edge2.drs"));
}
