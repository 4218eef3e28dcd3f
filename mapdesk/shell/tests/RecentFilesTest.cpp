// Which recent files are listed by kind, and which slot a path removes.
#include "shell/RecentFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using namespace shell;

TEST(RecentFiles, KindsSkipPlainMapsAndMissingFiles) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    const std::vector<std::string> list = {d + "/a.dgraph", d + "/b.map", d + "/c.L2MAP", d + "/gone.dgraph",
                                           d + "/d.vsd"};
    for (const char* name : {"/a.dgraph", "/b.map", "/c.L2MAP", "/d.vsd"})
        std::ofstream(d + name) << "x";
    EXPECT_EQ(RecentFilesOfKind(list, 1), (std::vector<std::string>{d + "/a.dgraph", d + "/c.L2MAP"}));
    EXPECT_EQ(RecentFilesOfKind(list, 2), (std::vector<std::string>{d + "/d.vsd"}));
    EXPECT_EQ(RecentFilesOfKind(list, 0).size(), 3u);
}

TEST(RecentFiles, SlotOfAPath) {
    std::vector<std::string> list;
    for (int i = 1; i <= 10; ++i)
        list.push_back("/maps/m" + std::to_string(i) + ".map");
    int slot = 0;
    EXPECT_TRUE(FindRecentFileSlot(list, "/MAPS/M10.map", slot));
    EXPECT_EQ(slot, 9);
    EXPECT_TRUE(FindRecentFileSlot(list, "/maps/other.map", slot));
    EXPECT_EQ(slot, -1) << "a path not in the list leaves every entry";
    EXPECT_FALSE(FindRecentFileSlot(list, "", slot));
    EXPECT_FALSE(FindRecentFileSlot(list, "/" + std::string(300, 'x'), slot));
}
