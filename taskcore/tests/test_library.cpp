// The procedure library on disk: the global set's anchors, catalogs over
// several anchors, locations and their file operations with events and veto.
#include "TestEnv.h"

#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/TaskcoreEvents.h"

#include "corelib/CMarkup.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using tctest::WriteFile;

namespace {

// Records what it is told and refuses when asked to.
class Recorder : public EventSubscriber {
public:
    // The constructor hands the dispatcher a raw pointer to this object, once per event id. The
    // destructor takes the object out again with one call that names no ids, so a recorder can
    // live on a test's stack and stop listening at the end of its scope.
    explicit Recorder(std::initializer_list<int> events) {
        for (int id : events) {
            EventDispatcher::Instance()->Register(id, this);
        }
    }
    ~Recorder() override { EventDispatcher::Instance()->UnRegister(this); }
    // The code is noted before the answer is chosen, so a refused question still shows up in
    // asked. A return of 0 vetoes the operation and 1 lets it go on.
    int IsDoable(PublishData data) override {
        asked.push_back(data.nCode);
        return refuse ? 0 : 1;
    }
    void OnPublishAfter(PublishData data) override { done.push_back(data.nCode); }
    // Read anew at each question, so a test can switch the veto on and off between two operations
    // on the same recorder.
    bool refuse = false;
    std::vector<int> asked;
    std::vector<int> done;
};

class Library : public ::testing::Test {
protected:
    // Tests change the global anchor set and the configuration, so each test starts from a reset
    // engine.
    void SetUp() override { tctest::ResetEngine(); }

    const QVPESAnchor* Anchor(int id) { return tctest::Anchors()->GetAnchorById(id); }

    // Fills in a location without writing a file; tests that need one on disk call SaveFile.
    // Catalog names begin with a backslash, and a lone backslash is the root catalog. The type
    // decides the extension: a procedure is a .py script, a component a .qvpc file.
    QVPESLocation Location(int anchor, const std::string& catalog, const std::string& name,
                           enumQVPESType type = enumQVPESTypeProcedure) {
        QVPESLocation location;
        location.SetAnchorId(anchor);
        location.SetCatalogName(QVPESCatalogName(catalog));
        location.SetName(QVPESName(name));
        location.SetType(type);
        return location;
    }
};

} // namespace

TEST_F(Library, GlobalSetRegistersBuiltInAndLocal) {
    const auto anchors = tctest::Anchors()->GetAllAnchors();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0]->GetId(), 1);
    EXPECT_TRUE(anchors[0]->IsBuiltIn());
    EXPECT_EQ(anchors[0]->GetFullPath(false), (tctest::SystemDir() / "resource" / "Python").string());
    EXPECT_EQ(anchors[1]->GetId(), 2);
    EXPECT_EQ(anchors[1]->GetName(), "local");
    // With no restriction configured the id is 0, which is the id of neither anchor.
    EXPECT_EQ(tctest::Anchors()->GetOnlyAnchorId(), 0);
}

TEST_F(Library, EditProcedureAnchorRestrictsTheLibrary) {
    const fs::path ini = tctest::SystemDir() / "conf" / "fix_Canvas.ini";
    // The file has to be on disk before the next reset, because the reset is what makes the engine
    // pick the setting up. With the value 2 the set keeps anchor 2 alone, and the built-in anchor
    // is not listed at all.
    WriteFile(ini, "[global]\nEditProcedureAnchor=2\n");
    tctest::ResetEngine();
    EXPECT_EQ(tctest::Anchors()->GetOnlyAnchorId(), 2);
    ASSERT_EQ(tctest::Anchors()->GetAllAnchors().size(), 1u);
    EXPECT_EQ(tctest::Anchors()->GetAllAnchors()[0]->GetId(), 2);
    // The setting would outlive this test on disk, so the file is removed and the engine reset
    // once more. The count of 2 below shows that the restriction is gone.
    fs::remove(ini);
    tctest::ResetEngine();
    EXPECT_EQ(tctest::Anchors()->GetAllAnchors().size(), 2u);
}

TEST_F(Library, CreateSubMakesPackagesUnderEditableAnchorsOnly) {
    Recorder events({taskcore::kEventSubCatalog});
    // A catalog object is just a name until its folder exists. This one is built before the call
    // that creates Routing, and it can still take a sub-catalog afterwards.
    QVPESCatalog routing(QVPESCatalogName("\\Routing"));
    QVPESCatalog root;
    ASSERT_TRUE(root.CreateSub("Routing"));
    ASSERT_TRUE(routing.CreateSub("OSPF"));
    const fs::path local = Anchor(2)->GetProcedureFullPath(false);
    // The root of the procedures gets its own __init__.py too, so the whole chain from the root
    // down to OSPF consists of Python packages.
    EXPECT_TRUE(fs::exists(local / "__init__.py"));
    EXPECT_TRUE(fs::exists(local / "Routing" / "__init__.py"));
    EXPECT_TRUE(fs::exists(local / "Routing" / "OSPF" / "__init__.py"));
    // Anchor 1 is built-in: creating a catalog leaves it alone, to the point that its procedure
    // folder does not appear.
    EXPECT_FALSE(fs::exists(Anchor(1)->GetProcedureFullPath(false)));
    // Two calls give two events. The package file made for the root along the way is not announced
    // as a catalog of its own.
    EXPECT_EQ(events.done, (std::vector<int>{taskcore::kCodeCreate, taskcore::kCodeCreate}));

    // Cleared first, so the text compared below must come from the refused name and not from an
    // earlier failure.
    QVLastError::Instance()->Clear();
    EXPECT_FALSE(root.CreateSub("bad name"));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(),
              "The name can only contain letter, digital or underscore.");

    // "Vetoed" is a valid name, so the subscriber's refusal is what stops the call. A refused
    // creation must leave no folder behind.
    events.refuse = true;
    EXPECT_FALSE(root.CreateSub("Vetoed"));
    EXPECT_FALSE(fs::exists(local / "Vetoed"));
}

TEST_F(Library, ListingMergesAnchorsAndHidesGroupScripts) {
    const fs::path local = fs::path(Anchor(2)->GetProcedureFullPath(false)) / "Lab";
    const fs::path builtIn = fs::path(Anchor(1)->GetProcedureFullPath(false)) / "Lab";
    // Of these seven files two entries come out. A.qvpc makes A a group, and A.py is then hidden
    // as that group's script; B.py stands alone as a procedure. The package file, the .txt, the
    // hidden file and the name with a hyphen are dropped.
    for (const char* file : {"A.qvpc", "A.py", "B.py", "__init__.py", "C.txt", ".hidden.py", "bad-name.py"}) {
        WriteFile(local / file, "");
    }
    WriteFile(builtIn / "D.py", "");
    fs::create_directories(local / "MyProc");
    // The same folder under both anchors must come out as one sub-catalog, while "my proc" is left
    // out because of the space in its name.
    fs::create_directories(builtIn / "MyProc");
    fs::create_directories(local / "my proc");

    QVPESCatalog lab(QVPESCatalogName("\\Lab"));
    const auto locations = lab.GetPESLocations();
    // One entry from the built-in folder (D) and two from the local one (A and B). The order goes
    // by anchor first and by name within an anchor, so D precedes A.
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].GetName().GetName(), "D"); // built-in anchor first
    EXPECT_EQ(locations[1].GetName().GetName(), "A");
    EXPECT_EQ(locations[1].GetType(), enumQVPESTypeComponent);
    EXPECT_EQ(locations[2].GetName().GetName(), "B");
    EXPECT_EQ(locations[2].GetType(), enumQVPESTypeProcedure);

    const auto subs = lab.GetSubCatalogs();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs.begin()->GetName(), "\\Lab\\MyProc");
    // One folder under the built-in anchor is enough, even though the catalog also has a local
    // one.
    EXPECT_TRUE(lab.IsInBuiltIn());
}

TEST_F(Library, DeleteAndRenameRespectTheBuiltInAnchor) {
    const fs::path localRoot = Anchor(2)->GetProcedureFullPath(false);
    const fs::path builtInRoot = Anchor(1)->GetProcedureFullPath(false);
    // Shipped gets a folder under both anchors and Mine only a local one. That difference decides
    // below whether a catalog may be deleted or renamed.
    WriteFile(localRoot / "Shipped" / "x.py", "");
    WriteFile(builtInRoot / "Shipped" / "y.py", "");
    WriteFile(localRoot / "Mine" / "z.py", "");
    WriteFile(localRoot / "Taken" / "__init__.py", "");

    QVPESCatalog root;
    // The refusal covers the catalog as a whole: the local half must survive as well, although the
    // local anchor by itself is editable.
    EXPECT_FALSE(root.DeleteSub("Shipped"));
    EXPECT_TRUE(fs::exists(localRoot / "Shipped" / "x.py"));

    QVPESCatalog shipped(QVPESCatalogName("\\Shipped"));
    EXPECT_FALSE(shipped.Rename("Other"));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), "The built-in catalog cannot be renamed.");

    QVPESCatalog mine(QVPESCatalogName("\\Mine"));
    // Taken already has a folder, so the rename stops there and does not merge the two; z.py stays
    // where it was.
    EXPECT_FALSE(mine.Rename("Taken"));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), "The new catalog exists, please enter another.");
    EXPECT_TRUE(fs::exists(localRoot / "Mine" / "z.py"));

    // Subscribed after the refused attempts, so the list compared below covers the successful
    // rename alone.
    Recorder events({taskcore::kEventCatalogRename});
    EXPECT_TRUE(mine.Rename("Yours"));
    // The object follows its folder: after a rename it carries the new name and can be used
    // further.
    EXPECT_EQ(mine.GetName().GetName(), "\\Yours");
    EXPECT_TRUE(fs::exists(localRoot / "Yours" / "z.py"));
    EXPECT_EQ(events.done, (std::vector<int>{taskcore::kCodeRename}));

    // The folder still holds z.py, so deleting a catalog takes its contents along.
    EXPECT_TRUE(root.DeleteSub("Yours"));
    EXPECT_FALSE(fs::exists(localRoot / "Yours"));
}

TEST_F(Library, LocationNamesAndFiles) {
    QVPESLocation check = Location(2, "\\Routing\\OSPF", "Check");
    // The name is put together from a fixed prefix, the anchor's name, "procedure", the parts of
    // the catalog and the procedure's name. The argument replaces the backslashes as separator: a
    // dot gives a Python module name, an underscore one flat identifier.
    EXPECT_EQ(check.GetFullNameFromAnchor('.'), "quorvane.local.procedure.Routing.OSPF.Check");
    EXPECT_EQ(check.GetFullNameFromAnchor('_'), "quorvane_local_procedure_Routing_OSPF_Check");
    EXPECT_EQ(check.GetFullNameFromCatalog(), "\\Routing\\OSPF\\Check");
    // A procedure in the root catalog has no empty part in its module name.
    EXPECT_EQ(Location(2, "\\", "Top").GetFullNameFromAnchor('.'), "quorvane.local.procedure.Top");

    QVPESLocation group = Location(2, "\\Routing", "Check", enumQVPESTypeComponent);
    EXPECT_EQ(group.GetFileName(), "Check.qvpc");
    const std::string folder = Anchor(2)->GetProcedureFullPath(false) + "/Routing/";
    // A group owns three files: its script, its doc and the .qvpc itself. The vectors are compared
    // element by element, so the order is checked too.
    EXPECT_EQ(group.GetAllFiles(),
              (std::vector<std::string>{folder + "Check.py", folder + "Check.doc", folder + "Check.qvpc"}));

    QVPESLocation file;
    // The extension sets the type, so the same object turns from a group into a procedure two
    // lines further on. An unknown extension, or none, is refused.
    EXPECT_TRUE(file.SetFileName("Check.qvpc"));
    EXPECT_EQ(file.GetType(), enumQVPESTypeComponent);
    EXPECT_TRUE(file.SetFileName("Check.py"));
    EXPECT_EQ(file.GetType(), enumQVPESTypeProcedure);
    EXPECT_FALSE(file.SetFileName("Check.txt"));
    EXPECT_FALSE(file.SetFileName("Check"));
    // This location was given file names but no anchor or catalog. It is not valid, and its path
    // is empty instead of a partial one.
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(file.GetFilePath(), "");
}

TEST_F(Library, LocationXmlRoundTrip) {
    CMarkup xml;
    xml.AddElem("location");
    xml.IntoElem();
    ASSERT_TRUE(Location(2, "\\Routing\\OSPF", "Check", enumQVPESTypeComponent).SaveToXml(xml));
    QVPESLocation none;
    ASSERT_TRUE(none.SaveToXml(xml)); // a second location right after the first
    xml.OutOfElem();

    CMarkup read(xml.GetDoc());
    ASSERT_TRUE(read.FindElem("location"));
    read.IntoElem();
    QVPESLocation back;
    ASSERT_TRUE(back.LoadFromXml(read));
    // Pointers are compared: loading must lead back to the very anchor object in the global set,
    // not to an equal copy.
    EXPECT_EQ(back.GetAnchor(), Anchor(2));
    EXPECT_EQ(back.GetCatalogName().GetName(), "\\Routing\\OSPF");
    EXPECT_EQ(back.GetName().GetName(), "Check");
    EXPECT_EQ(back.GetType(), enumQVPESTypeComponent);
    QVPESLocation second;
    // Loading moves the reader forward, so a second call on the same element reads the next
    // location. The empty one loads successfully with a null anchor; the third call fails because
    // nothing is left to read.
    ASSERT_TRUE(second.LoadFromXml(read));
    EXPECT_EQ(second.GetAnchor(), nullptr);
    QVPESLocation third;
    EXPECT_FALSE(third.LoadFromXml(read));
}

TEST_F(Library, FileOperationsAnnounceAndCanBeRefused) {
    Recorder events({taskcore::kEventProcedureFile});
    QVPESLocation check = Location(2, "\\Lab", "Check");
    // The second argument is the length in bytes; the text with its newline is 9 long.
    ASSERT_TRUE(check.SaveFile("print(1)\n", 9));
    EXPECT_EQ(tctest::ReadFile(check.GetFilePath()), "print(1)\n");
    EXPECT_EQ(events.done, (std::vector<int>{taskcore::kCodeSave}));

    // The veto has to take effect before the file is opened for writing, or the earlier contents
    // would be lost.
    events.refuse = true;
    EXPECT_FALSE(check.SaveFile("x", 1));
    EXPECT_EQ(tctest::ReadFile(check.GetFilePath()), "print(1)\n");
    events.refuse = false;

    // Gives the procedure a doc, so that the save-as and the rename below have a second file to
    // carry along.
    ASSERT_TRUE(check.SaveDocFile("note", 4));
    QVPESLocation copy = Location(2, "\\Lab", "Copy");
    // Differs from the source in case alone. It counts as the same location, so the copy is
    // refused.
    EXPECT_FALSE(check.SaveAs(Location(2, "\\LAB", "CHECK")));
    ASSERT_TRUE(check.SaveAs(copy));
    EXPECT_TRUE(fs::exists(copy.GetDocFilePath()));
    // A second save-as onto existing files is refused and overwrites nothing.
    ASSERT_TRUE(copy.SaveFile("changed", 7));
    EXPECT_FALSE(check.SaveAs(copy));
    EXPECT_EQ(tctest::ReadFile(copy.GetFilePath()), "changed");

    // A new name that differs in case alone is turned down before the subscribers are asked.
    // Clearing the list first makes that visible.
    events.asked.clear();
    EXPECT_FALSE(check.RenameFile(QVPESName("CHECK")));
    EXPECT_TRUE(events.asked.empty());
    // Copy exists since the save-as above, and a rename does not overwrite it.
    EXPECT_FALSE(check.RenameFile(QVPESName("Copy")));
    ASSERT_TRUE(check.RenameFile(QVPESName("Renamed")));
    EXPECT_EQ(check.GetName().GetName(), "Renamed");
    EXPECT_TRUE(fs::exists(check.GetFilePath()));
    EXPECT_TRUE(fs::exists(check.GetDocFilePath()));
    EXPECT_FALSE(fs::exists(Location(2, "\\Lab", "Check").GetFilePath()));

    ASSERT_TRUE(copy.RemoveFile()); // its doc exists; removing works with or without
    // The doc is deleted behind the engine's back, so this removal finds the script alone and must
    // still succeed.
    fs::remove(check.GetDocFilePath());
    ASSERT_TRUE(check.RemoveFile());
    EXPECT_FALSE(fs::exists(check.GetFilePath()));
    EXPECT_EQ(events.done.back(), taskcore::kCodeRemove);
}

TEST_F(Library, FailureUnderALaterAnchorLeavesEarlierOnesWhole) {
    const fs::path localRoot = Anchor(2)->GetProcedureFullPath(false);
    // Anchor 3 cannot hold folders: its root is a file.
    const fs::path blocked = tctest::Root() / "blocked-anchor";
    WriteFile(blocked, "not a folder");
    // Id 3 comes after the local anchor, so the call can succeed under anchor 2 before it fails
    // here. The folders already made there then have to be taken back.
    ASSERT_NE(tctest::Anchors()->SetAnchor(QVPESAnchor(3, blocked.string(), "workspace", "Workspace", false)),
              nullptr);

    QVPESCatalog root;
    EXPECT_FALSE(root.CreateSub("Half"));
    EXPECT_FALSE(fs::exists(localRoot / "Half"));
    EXPECT_FALSE(fs::exists(localRoot)); // nothing this call made is left

    // A catalog under two anchors whose second folder cannot be moved aside.
    const fs::path workspace = tctest::Root() / "ws-anchor";
    ASSERT_NE(
        tctest::Anchors()->SetAnchor(QVPESAnchor(3, workspace.string(), "workspace", "Workspace", false)),
        nullptr);
    const fs::path wsRoot = Anchor(3)->GetProcedureFullPath(false);
    WriteFile(localRoot / "Both" / "a.py", "a");
    WriteFile(wsRoot / "Both" / "b.py", "b");
    // Deleting first moves a folder aside under this suffix. The name is occupied here, so the
    // step fails under anchor 3, and the folder of anchor 2 must be back in place with its file.
    WriteFile(wsRoot / "Both.deleting" / "in-the-way.txt", "x");
    EXPECT_FALSE(root.DeleteSub("Both"));
    EXPECT_EQ(tctest::ReadFile(localRoot / "Both" / "a.py"), "a");
    EXPECT_EQ(tctest::ReadFile(wsRoot / "Both" / "b.py"), "b");
    fs::remove_all(workspace);
}
