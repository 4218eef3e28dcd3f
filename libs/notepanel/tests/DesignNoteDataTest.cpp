// The design filters' folders: design-note paths resolve only inside the
// engineer's and the shipped folders, new entries are unique ignoring case
// and never made among the shipped ones, filters are found by path or by
// name, and the tree shows both roots with what is fixed in them.
#include "notepanel/DesignNoteData.h"

#include "remarkscan/DRScriptFile.h"

#include "testsupport/GuiTest.h"

#include <filesystem>

namespace fs = std::filesystem;
using notepanel::CDesignNoteData;
using notepanel::CDesignNoteFilter;

namespace {

// Adds nothing to GuiTest; the tests make the user entries they need, while the filters under
// System must be there beforehand.
class DesignNoteDataTest : public testsupport::GuiTest {};

} // namespace

TEST_F(DesignNoteDataTest, PathsResolveOnlyInsideTheTwoFolders) {
    const fs::path user = CDesignNoteData::UserFolder();
    const fs::path system = CDesignNoteData::SystemFolder();
    EXPECT_EQ(fs::path(CDesignNoteData::GetRootPath("User")), user);
    EXPECT_EQ(fs::path(CDesignNoteData::GetRootPath("User\\Edge")), user / "Edge");
    // A filter's path carries no extension; .drs is added to its last part, so User\Edge\F becomes
    // Edge/F.drs below the user folder.
    EXPECT_EQ(fs::path(CDesignNoteData::GetScriptFileFullPath("User\\Edge\\F")), user / "Edge" / "F.drs");
    EXPECT_EQ(fs::path(CDesignNoteData::GetScriptFileFullPath("System\\Security\\Management access")),
              system / "Security" / "Management access.drs");
    // Only the backslash separates parts, and a part that is empty, one or two dots, or holds a
    // forward slash makes the whole path fail with an empty string. User\a\.. is refused although
    // it would lead back to User. User\/etc matters because on POSIX joining an absolute path to a
    // std::filesystem path drops the folder before it, leaving /etc.
    for (const char* bad : {"Other\\x", "User\\..\\x", "User\\a/b", "User\\.", "User\\", "\\User",
                            "User\\a\\..", "..\\User", "User\\/etc", ""})
        EXPECT_EQ(CDesignNoteData::GetRootPath(bad), "") << bad;
    EXPECT_EQ(CDesignNoteData::GetScriptFileFullPath("User"), "") << "a root is no filter";
    EXPECT_TRUE(CDesignNoteData::IsSystemPath("System\\Security"));
    EXPECT_FALSE(CDesignNoteData::IsSystemPath("User\\Security"));
}

TEST_F(DesignNoteDataTest, NewEntriesAreUniqueAndStayOutOfTheShippedFolder) {
    EXPECT_TRUE(CDesignNoteData::NewFolder("User", "Edge"));
    // Where the file system tells case apart both folders could exist, so the names themselves
    // must be compared ignoring case.
    EXPECT_FALSE(CDesignNoteData::NewFolder("User", "EDGE"));
    EXPECT_TRUE(CDesignNoteData::NewFile("User\\Edge", "Vty"));
    EXPECT_FALSE(CDesignNoteData::NewFile("User\\Edge", "vty"));
    // Folders and filters share one set of names within a folder: VTY collides with Vty.drs, as
    // paths leave the extension off.
    EXPECT_FALSE(CDesignNoteData::NewFolder("User\\Edge", "VTY")) << "a filter of that name is there";
    for (const char* bad : {"", "..", "a/b", "a\\b", " lead", "x:y"})
        EXPECT_FALSE(CDesignNoteData::NewFolder("User", bad)) << bad;
    EXPECT_FALSE(CDesignNoteData::NewFolder("System", "Mine"));
    EXPECT_FALSE(CDesignNoteData::NewFile("System\\Security", "Mine"));
    // A false result alone would not show that nothing was written, so the disk is checked too.
    EXPECT_FALSE(fs::exists(CDesignNoteData::SystemFolder() / "Mine"));
    // The parent folder must exist already; NewFile does not create Absent on the way.
    EXPECT_FALSE(CDesignNoteData::NewFile("User\\Absent", "F"));
    EXPECT_TRUE(
        remarkscan::DRScriptFile(CDesignNoteData::GetScriptFileFullPath("User\\Edge\\Vty")).IsLoaded());
}

TEST_F(DesignNoteDataTest, FiltersAreFoundByPathOrNameAndShownInTheTree) {
    ASSERT_TRUE(CDesignNoteData::NewFolder("User", "Mine"));
    // Named like a shipped filter on purpose: the bare name then has two candidates, and the full
    // path is needed to reach the shipped one.
    ASSERT_TRUE(CDesignNoteData::NewFile("User\\Mine", "Management access"));
    const std::string mine = CDesignNoteData::GetScriptFileFullPath("User\\Mine\\Management access");
    EXPECT_EQ(CDesignNoteData::ResolveFilter("Management access"), mine) << "the engineer's come first";
    EXPECT_EQ(CDesignNoteData::ResolveFilter("System\\Security\\Management access"),
              CDesignNoteData::GetScriptFileFullPath("System\\Security\\Management access"));
    EXPECT_EQ(CDesignNoteData::ResolveFilter("Interface descriptions"),
              CDesignNoteData::GetScriptFileFullPath("System\\Interfaces\\Interface descriptions"));
    EXPECT_EQ(CDesignNoteData::ResolveFilter("No such filter"), "");
    EXPECT_EQ(CDesignNoteData::ResolveFilter("User\\..\\Mine"), "");

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD, RECT{0, 0, 200, 300}, nullptr, 1025));
    CDesignNoteData::ShowScriFilesToTreeCtrl(tree);
    // Each path is turned into an item and back, so FindTreeItem and GetFullPath must stay
    // inverses; the type is 1 for roots, folders and filters alike.
    for (const char* path :
         {"User", "User\\Mine", "User\\Mine\\Management access", "System",
          "System\\Security\\Management access", "System\\Interfaces\\Interface descriptions"}) {
        HTREEITEM item = CDesignNoteData::FindTreeItem(tree, path);
        ASSERT_NE(item, nullptr) << path;
        EXPECT_EQ(CDesignNoteData::GetFullPath(tree, item), path);
        EXPECT_EQ(CDesignNoteData::GetFilterType(tree, item), 1) << path;
    }
    auto at = [&tree](const char* path) { return CDesignNoteData::FindTreeItem(tree, path); };
    EXPECT_TRUE(CDesignNoteFilter::IsFixedDir(tree, at("User")));
    EXPECT_FALSE(CDesignNoteFilter::IsFixedDir(tree, at("User\\Mine")));
    EXPECT_TRUE(CDesignNoteFilter::IsFixedDir(tree, at("System\\Security")));
    EXPECT_TRUE(CDesignNoteFilter::IsDefaultParser(tree, at("System\\Security\\Management access")));
    // The label equals the shipped filter's, so the item's place in the tree must decide, not its
    // name.
    EXPECT_FALSE(CDesignNoteFilter::IsDefaultParser(tree, at("User\\Mine\\Management access")));
    EXPECT_TRUE(CDesignNoteFilter::IsFilterDir(tree, at("User\\Mine")));
    EXPECT_FALSE(CDesignNoteFilter::IsFilterDir(tree, at("User\\Mine\\Management access")));
    EXPECT_EQ(CDesignNoteData::FindTreeItem(tree, "User\\Nothing"), nullptr);
    tree.DestroyWindow();
}
