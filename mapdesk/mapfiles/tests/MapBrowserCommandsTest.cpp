// The map browser's command rules: the context menu for each selection and
// place, when a confirmed text is a search, which selected files a delete
// may touch (listed regular files directly in the shown folder only), and
// the folder of a file.
#include "mapfiles/mapbrowser/MapBrowserCommands.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace mapbrowser;
namespace fs = std::filesystem;

namespace {

// In the expected menus a zero stands for a separator line, so no real command may have that id.
constexpr unsigned kSep = 0;

TEST(MapBrowserCommandsTest, ContextMenuFollowsSelectionKindAndPlace) {
    // The facts are filled by position: number selected, kind, in SharedMaps, in the recent maps,
    // shared workspace present, shared workspace offline. The four flags have the same type, so
    // swapping two of them in MenuFacts would still compile and quietly change what each case
    // means. With several files selected the kind is 0. Uploading is offered when the workspace is
    // present and online and the place is neither SharedMaps nor the recent maps.
    const struct {
        const char* what;
        MenuFacts facts;
        std::vector<unsigned> menu;
    } cases[] = {
        {"one map",
         {1, 2, false, false, false, false},
         {ID_THUMBNAIL_OPEN, kSep, ID_THUMBNAIL_LOCATEONDISK, ID_THUMBNAIL_DELETEFROMDISK,
          ID_THUMBNAIL_COPYFULLPATH}},
        {"one layer-2 map, shared workspace online",
         {1, 3, false, false, true, false},
         {ID_THUMBNAIL_OPEN, kSep, ID_THUMBNAIL_LOCATEONDISK, ID_THUMBNAIL_DELETEFROMDISK,
          ID_THUMBNAIL_COPYFULLPATH, kSep, ID_THUMBNAIL_UPLOADTOMS}},
        {"one map, shared workspace offline",
         {1, 2, false, false, true, true},
         {ID_THUMBNAIL_OPEN, kSep, ID_THUMBNAIL_LOCATEONDISK, ID_THUMBNAIL_DELETEFROMDISK,
          ID_THUMBNAIL_COPYFULLPATH}},
        {"one map in SharedMaps",
         {1, 2, true, false, true, false},
         {ID_THUMBNAIL_OPEN, ID_THUMBNAIL_DELETEFROMDISK}},
        {"one drawing",
         {1, 1, false, false, false, false},
         {ID_THUMBNAIL_OPENBYQUORVANE, ID_THUMBNAIL_OPENBYVISIO, ID_THUMBNAIL_OPENBYCHOOSE, kSep,
          ID_THUMBNAIL_LOCATEONDISK, ID_THUMBNAIL_DELETEFROMDISK, ID_THUMBNAIL_COPYFULLPATH}},
        {"one drawing in SharedMaps",
         {1, 1, true, false, true, false},
         {ID_THUMBNAIL_OPENBYQUORVANE, ID_THUMBNAIL_OPENBYVISIO, ID_THUMBNAIL_OPENBYCHOOSE, kSep,
          ID_THUMBNAIL_DELETEFROMDISK}},
        {"several", {3, 0, false, false, false, false}, {ID_THUMBNAIL_DELETEFROMDISKS}},
        {"several, shared workspace online",
         {3, 0, false, false, true, false},
         {ID_THUMBNAIL_DELETEFROMDISKS, ID_THUMBNAIL_UPLOADTOMS}},
        {"several in the recent maps", {3, 0, false, true, true, false}, {ID_THUMBNAIL_DELETEFROMDISKS}},
        {"several in SharedMaps", {2, 0, true, false, true, false}, {ID_THUMBNAIL_DELETEFROMDISKS}},
        {"none", {0, 0, false, false, true, false}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContextMenuCommands(c.facts), c.menu) << c.what;
    // The tab parts the label from the key shown beside it, so it belongs to the text and must be
    // kept when the wording changes.
    EXPECT_STREQ(MenuText(ID_THUMBNAIL_OPEN), "Open \tEnter");
    EXPECT_STREQ(MenuText(ID_THUMBNAIL_DELETEFROMDISKS), "Delete Map Files");
}

// The hint is matched exactly: in lower case it is a search like any other text. Nothing is
// trimmed either, so a single blank searches.
TEST(MapBrowserCommandsTest, OnlyATextThatIsNeitherEmptyNorTheHintSearches) {
    const struct {
        const char* text;
        bool search;
    } cases[] = {
        {"HQ-CORE1", true}, {"", false}, {"eg. R1 R2 R3", false}, {"eg. r1 r2 r3", true}, {" ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSearchText(c.text, text::kSearchHint), c.search) << '"' << c.text << '"';
}

// Both kinds of separator are understood whatever the platform. A file in the root keeps "/" as
// its folder, since cutting that too would leave the same empty text as a bare file name gives.
TEST(MapBrowserCommandsTest, FolderOfAFileHasNoTrailingSeparator) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"C:\\maps\\a.dgraph", "C:\\maps"},
                 {"/tmp/odd; touch X/a.map", "/tmp/odd; touch X"},
                 {"/a.map", "/"},
                 {"a.map", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

// A shown folder with a listed map, a sub-folder, a link to a file outside,
// and a file of another folder.
class DeleteGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        root = fs::path(temp.path().toStdString());
        shown = root / "Maps";
        other = root / "Other";
        fs::create_directories(shown / "sub");
        fs::create_directories(other);
        Touch(shown / "a.map");
        Touch(shown / "sub" / "b.map");
        Touch(other / "c.map");
        fs::create_symlink(other / "c.map", shown / "link.map");
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the next step.
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    // Splits the path the way the browser's listing does, with no separator at the end of the
    // folder, so the folder compares equal to the shown one.
    static MapFileEntry Entry(const fs::path& p) {
        return MapFileEntry{p.parent_path().string(), p.filename().string(), false};
    }
    // Each test has its own fixture object and so its own folder, which is removed with everything
    // in it when the object goes.
    QTemporaryDir temp;
    fs::path root, shown, other;
};

TEST_F(DeleteGuardTest, KeepsOnlyListedRegularFilesDirectlyInTheShownFolder) {
    // The link, the sub-folder's file and the other folder's file are listed on purpose. Their
    // refusal then has to come from the checks on file type and folder, not from a missing entry.
    const std::vector<MapFileEntry> entries = {Entry(shown / "a.map"), Entry(shown / "link.map"),
                                               Entry(shown / "sub" / "b.map"), Entry(other / "c.map")};
    const struct {
        const char* what;
        std::string path;
        bool deletable;
    } cases[] = {
        {"a listed map", (shown / "a.map").string(), true},
        {"the same, case changed", (root / "Maps" / "A.MAP").string(), false},
        {"through ../", (shown / ".." / "Maps" / "a.map").string(), false},
        {"a link to a file outside", (shown / "link.map").string(), false},
        {"a file of a sub-folder", (shown / "sub" / "b.map").string(), false},
        {"a file of another folder", (other / "c.map").string(), false},
        {"a file that is not listed", (shown / "x.map").string(), false},
    };
    for (const auto& c : cases) {
        // One path is passed at a time, so a result that is not empty can only mean that this path
        // was kept.
        const std::vector<std::string> kept = DeletablePaths({c.path}, entries, shown.string());
        EXPECT_EQ(!kept.empty(), c.deletable) << c.what;
    }
    // A deleted entry is no longer listed.
    std::vector<MapFileEntry> gone = entries;
    // The file is still on disk, so the flag alone makes the difference here.
    gone[0].deleted = true;
    EXPECT_TRUE(DeletablePaths({(shown / "a.map").string()}, gone, shown.string()).empty());
}

TEST_F(DeleteGuardTest, InTheRecentMapsEachFileLiesInItsOwnFolder) {
    const std::vector<MapFileEntry> entries = {Entry(shown / "a.map"), Entry(other / "c.map"),
                                               Entry(shown / "link.map")};
    // The recent maps are no real folder, so each file is held against the folder of its own
    // entry. That lets files of two folders through in one call, in the order asked for, while the
    // link is still refused.
    const std::vector<std::string> kept = DeletablePaths(
        {(shown / "a.map").string(), (other / "c.map").string(), (shown / "link.map").string()}, entries,
        text::kRecentMaps);
    EXPECT_EQ(kept, (std::vector<std::string>{(shown / "a.map").string(), (other / "c.map").string()}));
}

} // namespace
