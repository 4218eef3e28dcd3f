// What the map browser lists: the kinds by extension (this program's ".map"
// packages among the maps), how shown folders compare, the shared maps
// folder's display form, the details table's size text, and a folder's
// listing (files only, unreadable folders empty).
#include "mapfiles/mapbrowser/MapFileList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace mapbrowser;
namespace fs = std::filesystem;

namespace {

// Kind 1 is a drawing, 2 a map, 3 a layer-2 map and 0 a file the browser does not list. The ending
// is taken from the file name alone: the dot in "/maps.vsd/readme" belongs to a folder and does
// not count, and a file named just "map" has no ending at all.
TEST(MapFileListTest, KindsComeFromTheExtensionWithCaseIgnored) {
    const struct {
        const char* path;
        int kind;
    } cases[] = {
        {"/maps/A.VSD", 1},
        {"/maps/a.vsd", 1},
        {"/maps/net.dgraph", 2},
        {"/maps/a.map", 2},
        {"/maps/Sample Network.MAP", 2},
        {"/maps/l2.L2Map", 3},
        {"/maps/x.vdx", 0},
        {"/maps/x.vsdx", 0},
        {"/maps/notes.txt", 0},
        {"/maps/map", 0},
        {"/maps.vsd/readme", 0},
        {"C:\\maps\\b.Dgraph", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapFileKind(c.path), c.kind) << c.path;
}

TEST(MapFileListTest, KindFilterPassesAllDrawingsOrMaps) {
    // filter, then the answer for kinds 1, 2 and 3
    const int cases[][4] = {{0, 1, 1, 1}, {1, 1, 0, 0}, {2, 0, 1, 1}};
    for (const auto& c : cases)
        for (int kind = 1; kind <= 3; ++kind)
            EXPECT_EQ(PassesKindFilter(c[0], kind), c[kind] != 0) << "filter " << c[0] << " kind " << kind;
}

TEST(MapFileListTest, ShownFoldersCompareTrimmedWithCaseIgnored) {
    // Separators are cut from the end, however many there are and of either kind. A lone "/"
    // stays, as cutting it would leave no folder, and the leading pair in the recent maps' name is
    // untouched.
    EXPECT_EQ(TrimFolder("C:\\maps\\"), "C:\\maps");
    EXPECT_EQ(TrimFolder("/home/me/maps//"), "/home/me/maps");
    EXPECT_EQ(TrimFolder("/"), "/");
    EXPECT_EQ(TrimFolder("\\\\Recent Maps"), "\\\\Recent Maps");
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"C:\\maps\\", "c:\\MAPS", true},
        {"/home/Me/Maps/", "/home/me/maps", true},
        {"/home/me/maps", "/home/me/maps2", false},
        {"/home/me/maps", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFolder(c.a, c.b), c.same) << c.a << " | " << c.b;
    // The recent maps are known by their whole made-up name with its two leading backslashes. A
    // real folder that merely ends in the same words is not taken for them.
    EXPECT_TRUE(IsRecentFolder("\\\\recent maps"));
    EXPECT_TRUE(IsRecentFolder("\\\\Recent Maps\\"));
    EXPECT_FALSE(IsRecentFolder("/home/me/Recent Maps"));
}

// The part up to and including SharedMaps is replaced by the server's name, and the rest is closed
// with "/": "/Site A" becomes "Site A/". The match has to end at a separator or at the end of the
// path, or SharedMapsOld would pass as shared.
TEST(MapFileListTest, SharedMapsShowUnderTheServersName) {
    const std::string ws = "/home/me/ws/";
    const struct {
        const char* shown;
        bool inShared;
        const char* display;
    } cases[] = {
        {"/home/me/ws/SharedMaps", true, "\\\\Quorvane Server\\"},
        {"/home/me/ws/sharedmaps/Site A", true, "\\\\Quorvane Server\\Site A/"},
        {"/home/me/ws/Maps", false, "/home/me/ws/Maps"},
        {"/home/me/ws/SharedMapsOld", false, "/home/me/ws/SharedMapsOld"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InSharedMaps(c.shown, ws), c.inShared) << c.shown;
        EXPECT_EQ(DisplayFolder(c.shown, ws), c.display) << c.shown;
    }
    // Written with backslashes, as a workspace folder of the other platform.
    EXPECT_EQ(DisplayFolder("C:\\ws\\SharedMaps\\B", "C:\\ws\\"), "\\\\Quorvane Server\\B/");
    // Without a workspace folder there is nothing to measure against, so no path counts as shared.
    EXPECT_FALSE(InSharedMaps("/home/me/ws/SharedMaps", ""));
}

// The size is bytes / 1024 + 1 in whole numbers: 2047 gives 1 + 1 = 2, and 1024 gives 2 as well,
// although it is exactly one kilobyte. An empty file therefore shows 1 KB.
TEST(MapFileListTest, SizeTextCountsWholeKilobytesPlusOne) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {{0, "1 KB"}, {1023, "1 KB"}, {1024, "2 KB"}, {2047, "2 KB"}, {1024ull * 1233, "1,234 KB"}};
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

TEST(MapFileListTest, FolderListsItsMapFilesOnlyAndEntriesSplitThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    for (const char* name : {"b.map", "A.VSD", "notes.txt", "c.l2map", "a.Dgraph"})
        std::ofstream(root / name) << "x";
    // Neither this folder nor the map inside it may turn up, which shows that folders are skipped
    // and not entered.
    fs::create_directory(root / "sub.map"); // a folder, whatever its name
    std::ofstream(root / "sub.map" / "inner.map") << "x";

    const std::vector<std::string> paths = CollectFolder(root.string());
    std::vector<std::string> names;
    for (const std::string& p : paths)
        names.push_back(fs::path(p).filename().string());
    // Sorted with case ignored: by plain character codes "A.VSD" would come before "a.Dgraph".
    EXPECT_EQ(names, (std::vector<std::string>{"a.Dgraph", "A.VSD", "b.map", "c.l2map"}));

    // Entries are made for known kinds, so the .vdx path drops out and two remain. The file in the
    // root checks the joining of folder and name: it must give "/top.vsd" again, not "//top.vsd".
    const std::vector<MapFileEntry> entries =
        MakeEntries({(root / "b.map").string(), "/x/y.vdx", "/top.vsd"});
    // Stops the test here, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].folder, root.string());
    EXPECT_EQ(entries[0].name, "b.map");
    EXPECT_EQ(entries[0].FullPath(), (root / "b.map").string());
    EXPECT_FALSE(entries[0].deleted);
    EXPECT_EQ(entries[1].FullPath(), "/top.vsd");

    // A folder that cannot be read gives an empty list and no exception.
    EXPECT_TRUE(CollectFolder((root / "missing").string()).empty());
    EXPECT_TRUE(CollectFolder((root / "b.map").string()).empty()); // a file, not a folder
}

} // namespace
