// The documentation actions without a map: the icon table the generator
// names pictures by, the order of a package's pages, the temporary files and
// the block parameters it reads.
#include "netdoc/CNetworkDocAction.h"

#include "canvas/CNetMap.h"
#include "corelib/TempFiles.h"
#include "docpanel/BlockParams.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Checks the parts of CNetworkDocAction that need no open map, along with the temporary-file and
// block-parameter helpers. The probe class exposes the protected icon table, which is already
// filled once an action is constructed. The page tests save small maps to disk, because the
// comparison under test takes file paths and reads the identifiers from the files.
class IconProbe : public CNetworkDocAction {
public:
    const std::map<int, int>& Icons() const { return m_iconTable; }
};

TEST(NetworkDocActionIcons, GroupIconsAreIndexedInTheirEnumerationOrder) {
    IconProbe action;
    const std::map<int, int> expected = {{1440, 0}, {3590, 1}, {3672, 2}, {3673, 3},
                                         {3798, 4}, {3799, 5}, {3870, 6}, {4193, 7}};
    EXPECT_EQ(action.Icons(), expected);
    int index = -1;
    EXPECT_TRUE(action.GetVisioIconId(index));
    // The index is the icon's position in the table above: 3798 sits at 4 and 3799 at 5.
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(action.GetZipIconId(index));
    EXPECT_EQ(index, 5);
    // An id met again keeps its first index; a new one takes the next.
    action.AddGroupIconIndex(3798);
    action.AddGroupIconIndex(5000);
    EXPECT_EQ(action.Icons().at(3798), 4);
    // The table began with indexes 0 to 7, and the repeated 3798 used none up, so the new id gets
    // 8.
    EXPECT_EQ(action.Icons().at(5000), 8);

    std::string module;
    EXPECT_TRUE(action.GetResourceModuleName(module));
    EXPECT_EQ(module, QCoreApplication::applicationFilePath().toStdString());
}

class PageOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "netdoc-pages-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Saves a page and returns its path; name and identifier are set independently, so a test can
    // make their orders disagree.
    std::string Page(const std::string& name, canvas::ObjectId id) {
        canvas::CNetMap page;
        page.SetName(name);
        page.SetId(id);
        page.SetFullName(dir / (name + ".dgraph"));
        EXPECT_TRUE(page.Save());
        return page.GetFullName().string();
    }
    fs::path dir;
};

TEST_F(PageOrderTest, PagesFollowTheirMapsIdentifiersNotTheirFileNames) {
    std::vector<std::string> pages = {Page("a", 300), Page("b", 100), Page("c", 200)};
    // By name the order would be a, b, c; by identifier it is b (100), c (200), a (300).
    std::sort(pages.begin(), pages.end(), &CNetworkDocAction::ComparePageFilesByGuid);
    EXPECT_EQ(pages, (std::vector<std::string>{(dir / "b.dgraph").string(), (dir / "c.dgraph").string(),
                                               (dir / "a.dgraph").string()}));
}

TEST_F(PageOrderTest, APageWhoseHeadCannotBeReadComparesFalseBothWays) {
    const std::string good = Page("good", 100);
    const std::string missing = (dir / "missing.dgraph").string();
    // False in both directions means that neither page is placed before the other.
    EXPECT_FALSE(CNetworkDocAction::ComparePageFilesByGuid(good, missing));
    EXPECT_FALSE(CNetworkDocAction::ComparePageFilesByGuid(missing, good));
}

TEST(NetworkDocTempFiles, EachNameIsANewFileInAFolderOfTheUsersAlone) {
    const std::string first = GetTempFileOfTempPath("NDO", ".png");
    const std::string second = GetTempFileOfTempPath("NDO", ".png");
    ASSERT_FALSE(first.empty());
    // The same prefix and extension are asked for twice, so the names can differ only in the part
    // between them.
    ASSERT_NE(first, second);
    for (const std::string& name : {first, second}) {
        EXPECT_TRUE(fs::is_regular_file(name)) << name;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(fs::path(name).filename().string().rfind("NDO", 0), 0u) << name;
        EXPECT_EQ(fs::path(name).extension(), ".png");
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(GetProcessTempPath()));
    }
    struct stat folder {};
    ASSERT_EQ(::stat(GetProcessTempPath().c_str(), &folder), 0);
    // The mask drops the file-type bits; 0700 leaves group and others no access at all.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    fs::remove(first);
    fs::remove(second);
}

TEST(NetworkDocBlockParams, ItemsAreFoundByIdentifierAtAnyDepthAndKind) {
    UseBlockParam params;
    // The tree owns the group; the returned pointer is borrowed, and the items added through it
    // sit one level below the root.
    BlockParamBase* group =
        params.GetParamRoot()->AddItem(std::make_unique<BlockParamBase>(7, BlockParamBase::Kind::Group));
    group->AddItem(
        std::make_unique<BlockParam_StrList>(docpanel::kParamMapFiles, std::vector<std::string>{"a.map"}));
    group->AddItem(std::make_unique<BlockParam_Check>(docpanel::kParamPackages, true));

    // The lookup starts from params, not from the group, so it has to descend to find the item.
    EXPECT_EQ(params.StrListValue(docpanel::kParamMapFiles), std::vector<std::string>{"a.map"});
    ASSERT_NE(params.FindCheck(docpanel::kParamPackages), nullptr);
    EXPECT_TRUE(params.FindCheck(docpanel::kParamPackages)->GetValue());
    // An absent item or one of another kind is no item.
    EXPECT_TRUE(params.StrListValue(docpanel::kParamDeviceGroups).empty());
    // The identifier exists but belongs to a string list, so asking for a check box yields null.
    EXPECT_EQ(params.FindCheck(docpanel::kParamMapFiles), nullptr);
    EXPECT_EQ(params.FindInput(docpanel::kParamDataFolder), nullptr);
    // The group holds two items, at 0 and 1; an index past the end gives null.
    EXPECT_EQ(group->GetItem(2), nullptr);
}

} // namespace
