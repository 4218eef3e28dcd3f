// The files a map's configuration copies are read from and deleted at: host
// names from the map's page and links planted in its folders never lead a
// clear or a copy outside the map's configuration folder, and a file that
// will not go is reported.
#include "devicedata/MapConfigFiles.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace devicedata;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class ConfigClipPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        map.SetFullName(root / "pkg" / "DGraphs" / "Page.dgraph");
        config = canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(true);
        outside = root / "outside";
        fs::create_directories(outside);
    }
    QTemporaryDir dir;
    fs::path root, config, outside;
    canvas::CNetMap map;
};

// Host names as a map's page may hold them: whatever they say, the copy is
// one file of the map's configuration folder, and deleting it deletes
// nothing else.
TEST_F(ConfigClipPathsTest, HostNamesOfThePageStayInTheConfigurationFolder) {
    struct Case {
        std::string host;
        fs::path victim; // a file the name seems to point at
    };
    const std::vector<Case> cases = {
        {"../Page", config.parent_path() / "Page.config"},
        {"../../../../outside/victim", outside / "victim.config"},
        {(outside / "absolute").string(), outside / "absolute.config"},
        {"..", config.parent_path().string() + ".config"},
        {"sub/../../x", config.parent_path() / "x.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Write(c.victim, "keep\n");
        std::string why;
        const fs::path file = ContainedMapConfigFile(map, c.host, why);
        ASSERT_FALSE(file.empty()) << why;
        EXPECT_EQ(file.parent_path(), config);
        Write(file, "the map's copy\n");
        EXPECT_TRUE(RemoveMapConfigFile(map, c.host, why)) << why;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(fs::exists(c.victim));
    }
}

// Links in the map's folders that lead elsewhere are refused before
// anything is deleted; a file that will not go says why and stays.
TEST_F(ConfigClipPathsTest, LinksOutOfTheMapAndFailedDeletesAreRefusedWithAReason) {
    Write(outside / "R1.config", "outside R1\n");
    Write(outside / "R2.config", "outside R2\n");
    Write(config / "R3.config" / "inside", "a folder in the file's place\n");
    fs::create_symlink(outside / "R2.config", config / "R2.config");

    std::string why;
    EXPECT_FALSE(RemoveMapConfigFile(map, "R2", why)) << "a link to a file outside";
    EXPECT_EQ(why, "it lies outside the map's configuration folder");
    EXPECT_TRUE(fs::is_symlink(config / "R2.config"));
    EXPECT_TRUE(ContainedMapConfigFile(map, "R2", why).empty());

    why.clear();
    EXPECT_FALSE(RemoveMapConfigFile(map, "R3", why)) << "a folder that is not empty";
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::exists(config / "R3.config" / "inside"));

    // The whole configuration folder, then the page's folder, a link.
    fs::remove_all(config);
    fs::create_symlink(outside, config);
    why.clear();
    EXPECT_FALSE(RemoveMapConfigFile(map, "R1", why));
    EXPECT_EQ(why, "it lies outside the map's configuration folder");
    EXPECT_TRUE(fs::exists(outside / "R1.config"));
    fs::remove(config);
    fs::remove_all(config.parent_path());
    fs::create_directories(outside / "Config");
    Write(outside / "Config" / "R1.config", "outside R1\n");
    fs::create_symlink(outside, config.parent_path());
    EXPECT_FALSE(RemoveMapConfigFile(map, "R1", why));
    EXPECT_TRUE(fs::exists(outside / "Config" / "R1.config"));

    canvas::CNetMap unsaved;
    why.clear();
    EXPECT_TRUE(ContainedMapConfigFile(unsaved, "R1", why).empty());
    EXPECT_FALSE(why.empty());
}

} // namespace
