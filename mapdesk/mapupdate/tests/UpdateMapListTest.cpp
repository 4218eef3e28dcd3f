// The rows of the map update dialogs: what is listed, how shared maps are
// shown and flagged, which files a folder yields, and that every row keeps
// its own path however many there are.
#include "mapupdate/UpdateMapList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace mapupdate;

namespace {

// A path long enough to live outside the string object.
std::string LongPath(size_t i) {
    // The index is part of the text, so no two rows have the same path and a row that got
    // another's path is noticed.
    return "/maps/a folder with a long name to keep the text on the heap/site-" + std::to_string(i) + ".map";
}

std::vector<std::string> PathsOf(const std::vector<UpdateMapEntry>& entries) {
    std::vector<std::string> paths;
    for (const auto& e : entries)
        paths.push_back(e.path);
    return paths;
}

} // namespace

// More rows than any store sized in advance would hold: each row's path
// stays its own while rows are added and removed.
TEST(UpdateMapList, TwentyThousandAndOnePathsStayWhatTheyWere) {
    constexpr size_t kRows = 20001;
    UpdateMapList list;
    for (size_t i = 0; i < kRows; ++i)
        ASSERT_TRUE(list.AddLocal(LongPath(i)));
    ASSERT_EQ(list.Count(), kRows);
    // Row 0 is compared after 20000 later additions, so its stored text must have survived the
    // growth of the list.
    EXPECT_FALSE(list.AddLocal(LongPath(0))) << "the first path is still listed";
    EXPECT_TRUE(list.IsListed(LongPath(kRows - 1)));
    // The indexes count rows as they were before the call. Row 20000 is the last of 20001 and
    // would no longer exist if row 0 were taken out first and the rest renumbered.
    list.Remove({0, 20000, 7});
    const std::vector<UpdateMapEntry> entries = list.Entries();
    ASSERT_EQ(entries.size(), kRows - 3);
    // Here i is the original index and row the place after removal. For example, path 8 is
    // expected at row 6, because 0 and 7 before it are gone.
    for (size_t i = 0, row = 0; i < kRows; ++i) {
        if (i == 0 || i == 7 || i == 20000)
            continue;
        ASSERT_EQ(entries[row].path, LongPath(i)) << "row " << row;
        ASSERT_EQ(entries[row].text, LongPath(i));
        ++row;
    }
    // Path 20000 was removed, so 19999 is now the last one.
    EXPECT_EQ(list.Items().back().path, LongPath(kRows - 2));
}

// The path alone decides whether a map is already listed; its text and share flag play no part,
// and neither does the method that adds it.
TEST(UpdateMapList, APathIsListedOnceByItsExactText) {
    UpdateMapList list;
    EXPECT_TRUE(list.AddLocal("/maps/Core.map"));
    EXPECT_FALSE(list.AddLocal("/maps/Core.map"));
    EXPECT_FALSE(list.AddEntry({"/maps/Core.map", "Local Workspace", true})) << "by any way in";
    EXPECT_TRUE(list.AddLocal("/maps/core.map")) << "letter case counts";
    // A saved shared entry shows its text, a local one its path.
    EXPECT_TRUE(list.AddEntry({"/ws/SharedMaps/A/b.dgraph", "\\\\Local Workspace\\A\\b.dgraph", true}));
    EXPECT_TRUE(list.AddEntry({"/maps/Edge.map", "anything", false}));
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.Rows()[2].shown, "\\\\Local Workspace\\A\\b.dgraph");
    EXPECT_EQ(list.Rows()[3].shown, "/maps/Edge.map");
    // Removing takes the rows named, whatever the order and repeats.
    list.Remove({3, 0, 3, 99});
    // Index 3 is named twice but takes one row, and 99 lies beyond the four rows and is ignored.
    // Rows 0 and 3 go, so the old rows 1 and 2 remain in their order.
    EXPECT_EQ(PathsOf(list.Entries()),
              (std::vector<std::string>{"/maps/core.map", "/ws/SharedMaps/A/b.dgraph"}));
    EXPECT_TRUE(list.AddLocal("/maps/Core.map")) << "a removed path may come back";
}

// Shared maps: what their "Path" cell shows and whether the row is saved and
// run as a shared one.
TEST(UpdateMapList, SharedMapsShowTheServerAndAreFlaggedShared) {
    const std::string folder = "/ws/SharedMaps/";
    struct Case {
        bool sharedWorkspace;
        std::string path;
        int kind;
        // An empty optional stands for a row that has no path cell.
        std::optional<std::string> shown;
    };
    // Kinds 0 and 2 show the server name alone. Kind 10 shows the server name and the path below
    // the shared folder with backslashes: "/ws/SharedMaps/A/b.dgraph" becomes "\A\b.dgraph" behind
    // the name. The folder is matched without regard to letter case. A path outside it gets no
    // cell, and a folder such as SharedMapsOld, which merely begins alike, counts as outside.
    const std::vector<Case> cases = {
        {true, "/ws/groups/Core site.dgraph", 0, "\\\\Mainyard Server"},
        {true, "/ws/groups/Routers.dgraph", 2, "\\\\Mainyard Server"},
        {true, "/ws/SharedMaps/A/b.dgraph", 10, "\\\\Mainyard Server\\A\\b.dgraph"},
        {false, "/ws/SharedMaps/A/b.dgraph", 10, "\\\\Local Workspace\\A\\b.dgraph"},
        {true, "/WS/sharedmaps/Core.map", 10, "\\\\Mainyard Server\\Core.map"},
        {true, "/ws/Other/b.dgraph", 10, std::nullopt},
        {true, "/ws/SharedMapsOld/b.dgraph", 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " kind " + std::to_string(c.kind));
        UpdateMapList list(c.sharedWorkspace);
        list.AddShared(c.path, c.kind, folder);
        // Count includes the row even when it has no path cell, so it can be larger than the
        // number of entries.
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(list.Rows()[0].shown, c.shown);
        const std::vector<UpdateMapEntry> entries = list.Entries();
        const std::vector<MapUpdateItem> items = list.Items();
        if (!c.shown) {
            EXPECT_TRUE(entries.empty()) << "a row without its path cell is left out";
            EXPECT_TRUE(items.empty());
            EXPECT_FALSE(list.IsListed(c.path));
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        // The entry to be saved keeps the real path next to the shown text; the shown text is no
        // usable file path.
        EXPECT_EQ(entries[0], (UpdateMapEntry{c.path, *c.shown, true}));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0], (MapUpdateItem{c.path, true}));
    }
}

// The flag follows from the text: two leading backslashes are passed over, then the name of the
// current kind of workspace must come first, in the same letter case. The other kind's name does
// not count.
TEST(UpdateMapList, TheShareFlagIsTheCurrentKindsNameAtTheStart) {
    struct Case {
        bool sharedWorkspace;
        std::string text;
        bool share;
    };
    const std::vector<Case> cases = {
        {true, "Mainyard Server", true},
        {true, "\\\\Mainyard Server\\Core\\a.map", true},
        {true, "Local Workspace", false},
        {true, "mainyard server", false},
        {true, "/maps/Mainyard Server.map", false},
        {false, "\\\\Local Workspace", true},
        {false, "Local Workspace\\x.map", true},
        {false, "\\\\Mainyard Server", false},
    };
    for (const Case& c : cases) {
        UpdateMapList list(c.sharedWorkspace);
        EXPECT_EQ(list.IsShareText(c.text), c.share) << c.text << (c.sharedWorkspace ? " shared" : " local");
        // The entry is added with share set to true in each case, yet Entries gives the flag
        // worked out from the text. "Local Workspace" in a shared workspace therefore comes back
        // as not shared.
        list.AddEntry({"/maps/x.map", c.text, true});
        EXPECT_EQ(list.Entries().at(0).share, c.share) << c.text;
    }
}

TEST(UpdateMapList, AFolderYieldsItsMapFilesAndThoseOfItsSubFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    // The names cover extensions in capitals, files that are no maps, and a folder called old.map,
    // which must be searched but not listed itself.
    for (const char* name : {"Plan.MAP", "x.dgraph", "y.L2MAP", "z.vsd", "old.map/inner.dgraph",
                             "old.map/note.txt", "deep/er/a.map"}) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << "x";
    }
    std::vector<std::string> found;
    UpdateMapList::FindMapFiles(root.string(), found);
    std::vector<std::string> sorted = found;
    // The order in which a directory is read is not fixed, so the paths are sorted before
    // comparing.
    std::sort(sorted.begin(), sorted.end());
    const std::string base = root.string() + "/";
    EXPECT_EQ(sorted,
              (std::vector<std::string>{base + "Plan.MAP", base + "deep/er/a.map",
                                        base + "old.map/inner.dgraph", base + "x.dgraph", base + "y.L2MAP"}));

    std::vector<std::string> top;
    // This time the folder is passed with its trailing separator, and the last argument turns off
    // the search of sub-folders.
    UpdateMapList::FindMapFiles(base, top, false);
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{base + "Plan.MAP", base + "x.dgraph", base + "y.L2MAP"}))
        << "without sub-folders; a trailing separator is not doubled";

    // A folder that does not exist and a path that is a file both yield nothing, and neither call
    // may throw.
    std::vector<std::string> none;
    UpdateMapList::FindMapFiles((root / "missing").string(), none);
    UpdateMapList::FindMapFiles((root / "x.dgraph").string(), none);
    EXPECT_TRUE(none.empty());
}
