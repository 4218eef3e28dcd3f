// The shared-map picker: which ticked items stand for which maps, what the
// shared-maps folder lists, and the dialog over an open workspace, local and
// shared.
#include "MapUpdateTestFolders.h"

#include "mapupdate/CDlgSelectMap.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/SharedMapPick.h"

#include "corelib/QVEnvironment.h"
#include "testsupport/GuiTest.h"
#include "topostore/WorkspaceDb.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using namespace mapupdate;

namespace {

// Makes missing parent folders first, since a stream does not. The stream is a temporary, so the
// file is written and closed when the statement ends.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "map";
}

// An empty map path makes a list whose map does not exist yet.
DeviceList ListWithMap(const std::string& name, const std::string& map) {
    DeviceList list(QVGuid2::GenerateGuid(), name);
    list.SetDGraphFullPath(map);
    return list;
}

LinkGroup GroupWithMap(const std::string& name, const std::string& map, bool isTemplate) {
    LinkGroup group(QVGuid2::GenerateGuid(), name);
    group.SetDGraphFullPath(map);
    group.SetTemplete(isTemplate);
    return group;
}

// Leaves the share and offline flags as it found them.
class EnvironmentFlags {
public:
    // The flags live in one object shared by the whole program. Held as a fixture member, this
    // restores them when the fixture is destroyed, even if an assertion ended the test early.
    EnvironmentFlags()
        : m_share(QVEnvironment::Instance()->IsShareWorkspace()),
          m_offline(QVEnvironment::Instance()->IsOffline()) {}
    ~EnvironmentFlags() {
        QVEnvironment::Instance()->SetShareWorkspace(m_share);
        QVEnvironment::Instance()->SetOffline(m_offline);
    }
    void Set(bool share, bool offline) {
        QVEnvironment::Instance()->SetShareWorkspace(share);
        QVEnvironment::Instance()->SetOffline(offline);
    }

private:
    bool m_share, m_offline;
};

} // namespace

// The result maps each path to the kind it was picked as, so a path reached twice appears once.
// Sites, device lists and link groups are looked up by name; shared items bring their own path.
TEST(SharedMapPick, TickedItemsGiveTheMapsTheyStandFor) {
    WorkspaceGroups groups;
    Site* hq = groups.sites.CreateSite("HQ");
    ASSERT_NE(hq, nullptr);
    hq->SetDGraphFullPath("/ws/hq.dgraph");
    groups.sites.CreateSite("Branch"); // never had its map made
    groups.deviceLists = {ListWithMap("Core", "/ws/core.dgraph"), ListWithMap("Empty", "")};
    groups.linkGroups = {GroupWithMap("Uplinks", "/ws/uplinks.dgraph", false),
                         GroupWithMap("Pattern", "/ws/pattern.dgraph", true)};

    // Shared paths ending in a slash are folders and give nothing themselves. Files count by
    // extension, whatever its case: Plan.DGRAPH and Access.L2Map are taken, old.map is not. The
    // last item has a usable path but an unknown kind, 7, and is passed over.
    const std::vector<PickedItem> ticked = {
        {"HQ", kPickSite, ""},
        {"Branch", kPickSite, ""},
        {"Core", kPickDeviceList, ""},
        {"Empty", kPickDeviceList, ""},
        {"Gone", kPickDeviceList, ""},
        {"Uplinks", kPickLinkGroup, ""},
        {"Pattern", kPickLinkGroup, ""}, // a template stands for no map
        {"Core", kPickSite, ""},         // the kind decides where the name is looked up
        {picktext::kSharedMapsRoot, kPickShared, "/ws/SharedMaps/"},
        {"sub", kPickShared, "/ws/SharedMaps/sub/"},
        {"Plan.DGRAPH", kPickShared, "/ws/SharedMaps/Plan.DGRAPH"},
        {"Access.L2Map", kPickShared, "/ws/SharedMaps/Access.L2Map"},
        {"old.map", kPickShared, "/ws/SharedMaps/old.map"},
        {"hq.dgraph", kPickShared, "/ws/hq.dgraph"}, // already there: the first kind stays
        {"Sites", kPickHeading, ""},
        {"odd", 7, "/ws/odd.dgraph"},
    };
    // Sixteen ticked items leave five maps. The second Core adds nothing, as no site has that
    // name, and hq.dgraph stays a site although it was also ticked as a shared file.
    const std::map<std::string, int> expected = {
        {"/ws/hq.dgraph", kPickSite},
        {"/ws/core.dgraph", kPickDeviceList},
        {"/ws/uplinks.dgraph", kPickLinkGroup},
        {"/ws/SharedMaps/Plan.DGRAPH", kPickShared},
        {"/ws/SharedMaps/Access.L2Map", kPickShared},
    };
    EXPECT_EQ(CollectSelectedMaps(ticked, groups), expected);
}

TEST(SharedMapPick, AFolderListsItsMapFilesAndSubFoldersOnly) {
    // The GUID gives each run a folder of its own, so leftovers or a parallel run cannot add files
    // to the listing.
    const fs::path folder = fs::temp_directory_path() / ("shared-maps-" + QVGuid2::GenerateGuid().ToString());
    for (const char* name : {"Plan.DGRAPH", "access.l2map", "design.map", "drawing.vsd", "notes.txt"})
        Touch(folder / name);
    Touch(folder / "Floors" / "f1.dgraph");
    fs::create_directories(folder / "Empty.dgraph"); // a folder, whatever its name

    const FolderListing listing = ListSharedFolder(folder.string() + "/");
    // A directory is read in no fixed order, so both lists are sorted before comparing. The sort
    // goes by character code, which puts Plan.DGRAPH before access.l2map.
    std::vector<std::string> files = listing.mapFiles, subs = listing.subFolders;
    std::sort(files.begin(), files.end());
    std::sort(subs.begin(), subs.end());
    const std::string base = folder.string() + "/";
    EXPECT_EQ(files, (std::vector<std::string>{base + "Plan.DGRAPH", base + "access.l2map"}));
    // Sub-folders come back as full paths with a closing slash, the form ListSharedFolder and
    // FolderItemText are given here. The listing goes one level deep: f1.dgraph inside Floors is
    // not among the files.
    EXPECT_EQ(subs, (std::vector<std::string>{base + "Empty.dgraph/", base + "Floors/"}));
    EXPECT_EQ(FolderItemText(base + "Floors/"), "Floors");
    // A folder that does not exist gives an empty listing instead of an error.
    EXPECT_TRUE(ListSharedFolder(base + "missing/").mapFiles.empty());
    fs::remove_all(folder);
}

// The dialog over an open workspace.
class SelectMapDialog : public MapUpdateFolders {
protected:
    void SetUp() override {
        // The base set-up clears the data folder and sets the user, so it must run before the
        // workspace is opened. The inherited TearDown closes the workspace again.
        MapUpdateFolders::SetUp();
        OpenWorkspace();
        WorkspaceDb* db = CBaseline::Instance()->GetDB();
        ASSERT_NE(db, nullptr);
        // The groups go into the workspace's database, because the dialog is given no data by the
        // tests and has to find them through the open workspace.
        NetmodelStore store(*db);
        ASSERT_TRUE(store.SaveDeviceLists({ListWithMap("Core", "/ws/core.dgraph")}));
        ASSERT_TRUE(store.SaveLinkGroups({GroupWithMap("Uplinks", "/ws/uplinks.dgraph", false),
                                          GroupWithMap("Pattern", "/ws/pattern.dgraph", true)}));
        // Just the path is kept here; whether the folder exists is part of what the tests check.
        shared = QVFileSystem::GetCurrentBaselineFolder() / "SharedMaps";
    }

    // Opens the picker; fill ticks items of its tree; returns the result
    // and the dialog's answer.
    std::map<std::string, int> Pick(const std::function<void(CShareMapTree&)>& fill, int press,
                                    std::vector<std::string>* topLevel = nullptr,
                                    std::vector<std::string>* rootChildren = nullptr) {
        // The answer must be in place before DoModal, which does not return until the dialog
        // closes. The callback runs while the dialog is open: it notes the tree's texts, lets fill
        // tick items, then presses the button that ends it.
        testsupport::ModalAnswerers answers;
        answers.AnswerDialog("CDlgSelectMap", [&](win32::ModalContext& modal) {
            auto* dialog = static_cast<CDlgSelectMap*>(static_cast<CDialog*>(modal.Object()));
            CShareMapTree& tree = dialog->GetTree();
            // The first root item and its siblings are the top-level entries. Texts are appended
            // to the caller's lists, so a list used for a second call has to be cleared first.
            for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
                if (topLevel)
                    topLevel->push_back(tree.GetItemText(item).GetString());
                if (rootChildren && tree.GetItemText(item) == picktext::kSharedMapsRoot)
                    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
                        rootChildren->push_back(tree.GetItemText(c).GetString());
            }
            fill(tree);
            modal.Press(press);
        });
        CDlgSelectMap dialog;
        // The answer is kept in the fixture because the function already returns the maps.
        result = static_cast<int>(dialog.DoModal());
        return dialog.GetSelectedMaps();
    }

    // Walks the siblings and goes down into each one's children. A null item, as for an entry
    // without children, ends the loop at once.
    static void TickAll(CShareMapTree& tree, HTREEITEM first) {
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
            tree.SetCheck(item, TRUE);
            TickAll(tree, tree.GetChildItem(item));
        }
    }

    EnvironmentFlags flags;
    fs::path shared;
    int result = 0;
};

TEST_F(SelectMapDialog, ALocalOrOfflineWorkspaceListsOnlyItsGroupsAndMakesNoFolder) {
    // Shared maps are listed when the workspace is shared and not offline. The pairs cover a local
    // workspace and a shared one that is offline; both must show the same three headings.
    for (const auto& [share, offline] : {std::pair{false, false}, std::pair{true, true}}) {
        flags.Set(share, offline);
        fs::remove_all(shared); // the workspace may have made it
        std::vector<std::string> top;
        // Ticking everything shows that headings and templates are left out by the collecting, not
        // by the choice of items.
        const auto maps = Pick([](CShareMapTree& tree) { TickAll(tree, tree.GetRootItem()); }, IDOK, &top);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(top, (std::vector<std::string>{picktext::kSites, picktext::kDeviceGroups,
                                                 picktext::kLinkGroups}));
        EXPECT_FALSE(fs::exists(shared)) << share << offline;
        // Everything ticked: the template link group and the headings give nothing.
        EXPECT_EQ(maps, (std::map<std::string, int>{{"/ws/core.dgraph", kPickDeviceList},
                                                    {"/ws/uplinks.dgraph", kPickLinkGroup}}));
    }
}

TEST_F(SelectMapDialog, ASharedWorkspaceListsItsSharedMapsFilesFirst) {
    // Shared and online, the one combination in these tests that brings the fourth top-level
    // entry. It comes last; what comes first are the files, ahead of the sub-folders within that
    // entry.
    flags.Set(true, false);
    fs::remove_all(shared);
    std::vector<std::string> top, children;
    // Nothing is ticked: opening the dialog is enough to create the missing folder.
    Pick([](CShareMapTree&) {}, IDOK, &top, &children);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top.back(), picktext::kSharedMapsRoot);
    EXPECT_TRUE(fs::is_directory(shared)); // made when missing, empty
    EXPECT_TRUE(children.empty());

    // These files are made after the first dialog has closed. The next Pick builds a new dialog,
    // which reads the folder afresh. design.map must not turn up in the tree.
    Touch(shared / "Plan.DGRAPH");
    Touch(shared / "design.map");
    Touch(shared / "Floors" / "f1.l2map");
    Touch(shared / "Floors" / "Deep" / "d.dgraph");
    children.clear();
    // Ticking a folder ticks what lies in it; the folders themselves give
    // nothing, only the map files under them.
    bool rootPartly = false;
    const auto maps = Pick(
        [&](CShareMapTree& tree) {
            // The shared-maps entry is the last at the top level, so stepping through the siblings
            // to the end finds it.
            HTREEITEM root = tree.GetRootItem();
            while (tree.GetNextSiblingItem(root))
                root = tree.GetNextSiblingItem(root);
            for (HTREEITEM c = tree.GetChildItem(root); c; c = tree.GetNextSiblingItem(c))
                if (tree.GetItemText(c) == "Floors")
                    tree.SetCheck(c, TRUE);
            // Floors is ticked but Plan.DGRAPH beside it is not, so the root is partly checked,
            // which GetCheck reports as not ticked. This is read inside the callback because the
            // dialog and its tree are gone once Pick returns.
            rootPartly =
                !tree.GetCheck(root) && CTreeCtrl::ItemOf(root)->checkState(0) == Qt::PartiallyChecked;
        },
        IDOK, nullptr, &children);
    EXPECT_TRUE(rootPartly);
    EXPECT_EQ(children, (std::vector<std::string>{"Plan.DGRAPH", "Floors"}));
    // d.dgraph lies two folders below the root, so the tick on Floors must have reached through
    // Deep. Plan.DGRAPH was left unticked and is missing from the result.
    EXPECT_EQ(maps, (std::map<std::string, int>{
                        {(shared / "Floors" / "f1.l2map").string(), kPickShared},
                        {(shared / "Floors" / "Deep" / "d.dgraph").string(), kPickShared}}));
}

TEST_F(SelectMapDialog, CancelLeavesTheResultEmpty) {
    // The same ticks confirmed with OK give two maps in the local workspace test, so the empty
    // result here comes from cancelling and not from an empty choice.
    const auto maps = Pick([](CShareMapTree& tree) { TickAll(tree, tree.GetRootItem()); }, IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(maps.empty());
}
