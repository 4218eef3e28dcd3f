// Which recent files are listed by kind, and which slot a path removes.
#include "shell/RecentFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using namespace shell;

// Checks the recent-files helpers: filtering a list by kind, finding the slot of a path, and
// building numbered menu captions and entries. Only the filter looks at the disk, so its test
// creates real files and leaves one listed path missing; the others work on plain strings.
TEST(RecentFiles, KindsTakeMapPackagesAndSkipMissingFiles) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    const std::vector<std::string> list = {d + "/a.dgraph", d + "/b.map", d + "/c.L2MAP", d + "/gone.dgraph",
                                           d + "/d.vsd"};
    for (const char* name : {"/a.dgraph", "/b.map", "/c.L2MAP", "/d.vsd"})
        std::ofstream(d + name) << "x";
    EXPECT_EQ(RecentFilesOfKind(list, 1),
              (std::vector<std::string>{d + "/a.dgraph", d + "/b.map", d + "/c.L2MAP"}));
    EXPECT_EQ(RecentFilesOfKind(list, 2), (std::vector<std::string>{d + "/d.vsd"}));
    // Kind 0 takes every extension but still drops the missing file, so four of the five paths
    // remain.
    EXPECT_EQ(RecentFilesOfKind(list, 0).size(), 4u);
}

TEST(RecentFiles, SlotOfAPath) {
    std::vector<std::string> list;
    for (int i = 1; i <= 10; ++i)
        list.push_back("/maps/m" + std::to_string(i) + ".map");
    int slot = 0;
    // Slots count from 0 and case is ignored, so the tenth path is slot 9.
    EXPECT_TRUE(FindRecentFileSlot(list, "/MAPS/M10.map", slot));
    EXPECT_EQ(slot, 9);
    EXPECT_TRUE(FindRecentFileSlot(list, "/maps/other.map", slot));
    EXPECT_EQ(slot, -1) << "a path not in the list leaves every entry";
    // False marks an unusable path, here an empty one and one of 301 bytes. That differs from the
    // true with slot -1 given above for a good path that is not listed.
    EXPECT_FALSE(FindRecentFileSlot(list, "", slot));
    EXPECT_FALSE(FindRecentFileSlot(list, "/" + std::string(300, 'x'), slot));
}

TEST(RecentFiles, MenuCaptionsAreNumberedAndCut) {
    EXPECT_EQ(RecentFileMenuCaption(1, "Sample Network.map"), "&1 Sample Network.map");
    // The ampersand marks the access key: the digit itself for 1 to 9, the 0 for entry 10, and
    // none from 11 on.
    EXPECT_EQ(RecentFileMenuCaption(10, "a.map"), "1&0 a.map");
    EXPECT_EQ(RecentFileMenuCaption(11, "a.map"), "11 a.map");
    // A single ampersand in a file name would be taken as an access key, so it is doubled.
    EXPECT_EQ(RecentFileMenuCaption(2, "R&D.map"), "&2 R&&D.map");
    // 60 bytes keep 48 and the ellipsis; exactly 51 stay whole.
    EXPECT_EQ(RecentFileMenuCaption(3, std::string(57, 'x')), "&3 " + std::string(45, 'x') + "...");
    const std::string whole = RecentFileMenuCaption(3, std::string(48, 'x'));
    EXPECT_EQ(whole.size(), 51u);
    EXPECT_EQ(whole.find("..."), std::string::npos);
    // A cut never splits a character: "é" is two bytes at byte 47.
    const std::string accented =
        RecentFileMenuCaption(1, std::string(44, 'x') + "\xC3\xA9" + std::string(10, 'y'));
    // The prefix and 44 letters fill 47 bytes, so keeping 48 would take half of the accented
    // letter; the cut steps back to 47.
    EXPECT_EQ(accented, "&1 " + std::string(44, 'x') + "...");
}

TEST(RecentFiles, MenuEntriesEndAtTheFirstEmptyEntry) {
    const std::vector<std::string> list = {"/maps/a.map", "/maps/b.l2map", "", "/maps/c.map"};
    // Ids run on from the given first one, 0xE110 then 0xE111. The filled entry after the gap is
    // not listed.
    const auto entries = RecentFileMenuEntries(list, 0xE110);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 0xE110u);
    EXPECT_EQ(entries[0].caption, "&1 a.map");
    EXPECT_EQ(entries[0].tooltip, "/maps/a.map");
    EXPECT_EQ(entries[1].id, 0xE111u);
    EXPECT_EQ(entries[1].caption, "&2 b.l2map");
}
