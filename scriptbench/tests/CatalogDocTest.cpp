// The catalog document read from the library's folders, its edits and what
// it publishes; the catalog tree over it (procedures loaded per catalog,
// names held by several anchors, groups left out, selecting a procedure);
// the name edit's typing filter.
#include "TestEnv.h"

#include "scriptbench/CCatTreeCtrl.h"
#include "scriptbench/CCatnameEdit.h"
#include "scriptbench/CatalogDoc.h"
#include "scriptbench/ScriptbenchCenter.h"

#include "corelib/EventDispatcher.h"
#include "mfc/CDialog.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <QLineEdit>
#include <QTest>

#include <cstring>

namespace fs = std::filesystem;
using namespace scriptbench;

namespace {

// A procedure file in one anchor (2 local, 3 workspace) and catalog.
QVPESLocation Write(int anchor, const char* catalog, const char* name, const char* ext = ".py") {
    QVPESLocation location;
    location.SetAnchorId(anchor);
    location.SetCatalogName(QVPESCatalogName(catalog));
    location.SetName(QVPESName(name));
    if (std::string(ext) == ".qvpc")
        location.SetType(enumQVPESTypeComponent);
    studiotest::WriteFile(location.GetFilePath(), "def QVMain():\n    pass\n");
    return location;
}

std::vector<std::string> Names(const CatalogNode* node) {
    std::vector<std::string> out;
    for (const CatalogNode* child : node->children)
        out.push_back(child->name);
    return out;
}

class RemovedRecorder : public EventSubscriber {
public:
    void OnPublishAfter(PublishData data) override {
        if (data.nCode == CatalogDoc::kCodeRemoved && data.pSender == doc) {
            const auto* record = static_cast<const CatalogRemovedRecord*>(data.pData);
            seen.emplace_back(record->nodeId, record->name);
        }
    }
    const CatalogDoc* doc = nullptr;
    std::vector<std::pair<QVGuid2, std::string>> seen;
};

// The studio module sets up the engine's anchors.
class CatalogDocTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        ScriptbenchCenter::Instance();
        // The workspace's own anchor, as an open workspace gives it.
        QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->SetAnchor(
            QVPESAnchor(3, (Workspace() / "Procedures").string(), "workspace", "Workspace", false));
    }
    void TearDown() override {
        ScriptbenchCenter::Destroy();
        StudioTest::TearDown();
    }
};

// A host window for a tree control.
class TreeHost : public CDialog {
public:
    TreeHost() : CDialog(1) {}
    void BuildLayout() override {
        SetDialogSize(300, 300);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 300, 300}, this, 100);
    }
    CString GetDialogClassName() const override { return "TreeHost"; }
    CCatTreeCtrl tree;
};

} // namespace

TEST_F(CatalogDocTest, LoadsTheCatalogsOfEveryAnchorOnceEachAndEditsThem) {
    Write(2, "A", "one");
    Write(3, "A\\B", "two");
    Write(2, "A\\C", "three");
    Write(3, "A\\C", "four");
    Write(3, "D", "five");
    CatalogDoc doc{QVGuid2(-1)};
    CatalogNode* root = doc.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Catalog");
    EXPECT_TRUE(root->catalog.GetName().IsRoot());
    // The sample workspace has catalogs of its own: those of the test are looked at.
    std::vector<std::string> top = Names(root);
    ASSERT_EQ(std::count(top.begin(), top.end(), "A"), 1);
    ASSERT_EQ(std::count(top.begin(), top.end(), "D"), 1);
    CatalogNode* a = *std::find_if(root->children.begin(), root->children.end(),
                                   [](const CatalogNode* n) { return n->name == "A"; });
    EXPECT_EQ(Names(a), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(a->children[1]->catalog.GetName().GetName(), "\\A\\C");
    EXPECT_EQ(a->children[1]->parent, a);
    EXPECT_EQ(doc.FindNode(QVGuid2(0)), root) << "nodes read from disk carry 0";

    // A catalog made in the pane is found by its id.
    ASSERT_TRUE(a->catalog.CreateSub("E"));
    const QVGuid2 id = QVGuid2::GenerateGuid();
    auto* e = new CatalogNode("E", a, id, QVPESCatalog(a->catalog.GetSub("E")));
    doc.AddCatalog(e, a);
    doc.AddCatalog(e, a);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"B", "C", "E"})) << "added once";
    EXPECT_EQ(doc.FindNode(id), e);

    // Renaming moves the folders; the catalogs below follow the new name.
    ASSERT_TRUE(doc.RenameCatalog(a, "Z"));
    EXPECT_EQ(a->name, "Z");
    EXPECT_EQ(a->catalog.GetName().GetName(), "\\Z");
    EXPECT_EQ(a->children[1]->catalog.GetName().GetName(), "\\Z\\C");
    std::vector<std::string> moved;
    for (const QVPESLocation& l : a->children[1]->catalog.GetPESLocations())
        moved.push_back(l.GetName().GetName());
    EXPECT_EQ(moved.size(), 2u) << "C's procedures are found under the new name";
    // Refused by the engine: a name that exists; the node keeps its name.
    EXPECT_FALSE(doc.RenameCatalog(a, "D"));
    EXPECT_EQ(a->name, "Z");

    // Removing publishes code 83 once, with the node's id and name.
    RemovedRecorder recorder;
    recorder.doc = &doc;
    EventDispatcher::Instance()->Register(CatalogDoc::kEventId, &recorder);
    ASSERT_TRUE(a->catalog.DeleteSub("E"));
    doc.RemoveCatalog(e);
    EventDispatcher::Instance()->UnRegister(&recorder);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].first, id);
    EXPECT_EQ(recorder.seen[0].second, "E");
    EXPECT_EQ(Names(a), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(doc.FindNode(id), nullptr);

    // Saving writes no content of its own.
    EXPECT_TRUE(doc.Save());
    EXPECT_FALSE(fs::exists(doc.GetFullName()) && fs::file_size(doc.GetFullName()) > 0);
}

TEST_F(CatalogDocTest, TreeLoadsACatalogsProceduresWhenAskedAndLabelsDuplicatesByAnchor) {
    Write(2, "Net", "ping");
    Write(3, "Net", "ping");
    Write(2, "Net", "trace");
    Write(2, "Net", "flow", ".qvpc");
    const QVPESLocation deep = Write(2, "Net\\Deep", "inner");
    CatalogDoc doc{QVGuid2(-1)};
    TreeHost host;
    ASSERT_TRUE(host.Create(1, nullptr));
    CCatTreeCtrl& tree = host.tree;
    tree.InitImageList();
    HTREEITEM root = tree.InsertCatalogBranch(doc.GetRoot(), 1, 1, nullptr);
    ASSERT_NE(root, nullptr);
    HTREEITEM net = tree.FindCatalogItemByText(nullptr, "Net");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(tree.CountProcedureItems(net), 0) << "nothing is loaded before the catalog opens";
    tree.LoadProcedures(net, false);
    std::vector<std::string> labels;
    for (HTREEITEM c = tree.GetChildItem(net); c; c = tree.GetNextSiblingItem(c))
        if (tree.KindOf(c) == CCatTreeCtrl::kProcedure)
            labels.push_back(tree.GetItemText(c).str());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"flow", "ping(local)", "ping(workspace)", "trace"}));
    tree.LoadProcedures(net, false);
    EXPECT_EQ(tree.CountProcedureItems(net), 4) << "a second load without force adds nothing";

    // Forced: a procedure gone goes, one added comes.
    QVPESLocation trace;
    trace.SetAnchorId(2);
    trace.SetCatalogName(QVPESCatalogName("Net"));
    trace.SetName(QVPESName("trace"));
    fs::remove(trace.GetFilePath());
    Write(2, "Net", "arp");
    tree.LoadProcedures(net, true);
    EXPECT_EQ(tree.CountProcedureItems(net), 4);
    bool arp = false, traced = false;
    for (HTREEITEM c = tree.GetChildItem(net); c; c = tree.GetNextSiblingItem(c)) {
        arp = arp || tree.GetItemText(c).str() == "arp";
        traced = traced || tree.GetItemText(c).str() == "trace";
    }
    EXPECT_TRUE(arp);
    EXPECT_FALSE(traced);

    // Without groups, the group is not listed.
    tree.showGroups = false;
    tree.LoadProcedures(net, true);
    for (HTREEITEM c = tree.GetChildItem(net); c; c = tree.GetNextSiblingItem(c))
        EXPECT_NE(tree.GetItemText(c).str(), "flow");

    // Selecting a procedure two catalogs down loads the way to it.
    tree.SelectProcedure(deep);
    const ProcedureEntry* selected = tree.EntryOf(tree.GetSelectedItem());
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->location == deep);
    EXPECT_EQ(selected->catalogName, "\\Net\\Deep");
    EXPECT_EQ(tree.NodeOf(tree.GetParentItem(tree.GetSelectedItem()))->name, "Deep");
    host.DestroyWindow();
}

TEST_F(CatalogDocTest, AForcedReloadPlacesNewProceduresAsAFreshLoadWould) {
    Write(2, "Lan", "ping");
    Write(2, "Lan", "trace");
    Write(2, "Lan\\Deep", "inner");
    CatalogDoc doc{QVGuid2(-1)};
    TreeHost host;
    ASSERT_TRUE(host.Create(1, nullptr));
    CCatTreeCtrl& tree = host.tree;
    const auto children = [&tree](HTREEITEM net) {
        std::vector<std::string> labels;
        for (HTREEITEM c = tree.GetChildItem(net); c; c = tree.GetNextSiblingItem(c))
            labels.push_back(tree.GetItemText(c).str());
        return labels;
    };
    const auto freshNet = [&] {
        tree.DeleteAllItems();
        tree.InsertCatalogBranch(doc.GetRoot(), 1, 1, nullptr);
        HTREEITEM net = tree.FindCatalogItemByText(nullptr, "Lan");
        tree.LoadProcedures(net, false);
        return net;
    };
    HTREEITEM net = freshNet();
    ASSERT_EQ(children(net), (std::vector<std::string>{"Deep", "ping", "trace"}));
    HTREEITEM trace = tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetChildItem(net)));
    tree.SelectItem(trace);

    // One before the kept ones, one between them, one after.
    Write(2, "Lan", "arp");
    Write(2, "Lan", "route");
    Write(2, "Lan", "vlan");
    tree.LoadProcedures(net, true);
    const std::vector<std::string> reloaded = children(net);
    EXPECT_EQ(tree.GetSelectedItem(), trace) << "the selected procedure keeps its item";
    EXPECT_EQ(reloaded, children(freshNet()));
    EXPECT_EQ(reloaded, (std::vector<std::string>{"Deep", "arp", "ping", "route", "trace", "vlan"}));
    host.DestroyWindow();
}

TEST_F(CatalogDocTest, NameEditSwallowsTypedCharactersAFileNameCannotHold) {
    TreeHost host;
    ASSERT_TRUE(host.Create(1, nullptr));
    QLineEdit editor(host.GetWidget());
    CCatnameEdit::FilterTyping(&editor);
    editor.setFocus();
    QTest::keyClicks(&editor, "a/b*c?d:e|f\"g<h>i\\j k");
    EXPECT_EQ(editor.text().toStdString(), "abcdefghij k");
    // Pasted text is taken as it is.
    editor.clear();
    editor.insert("x/y");
    EXPECT_EQ(editor.text().toStdString(), "x/y");
    host.DestroyWindow();
}
