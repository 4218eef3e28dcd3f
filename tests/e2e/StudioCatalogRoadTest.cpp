// The studio's catalog pane on the real program: the tree shows the sample
// workspace's library, a catalog's procedures load only when it opens, and
// the engineer creates, renames and deletes a catalog and a procedure from
// the items' menus; each step is checked on disk and in the tree.
#include "ProcedureRoadFixture.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "scriptbench/ScriptbenchCenter.h"
#include "testsupport/GuiTest.h"

#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESName.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdOpenStudio = 34470;
constexpr int kNewCatalog = 34482, kNewProcedure = 34483, kRenameCatalog = 34484, kDeleteCatalog = 34485,
              kDeleteProcedure = 34496, kRenameProcedure = 34497, kProcedureProperty = 34495;
constexpr UINT kSaveDocument = 34478;
constexpr int kDefineName = 1435;

QTreeWidgetItem* Child(QTreeWidgetItem* parent, const std::string& text) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0).toStdString() == text)
            return parent->child(i);
    return nullptr;
}

std::vector<std::string> Labels(QTreeWidgetItem* parent) {
    std::vector<std::string> out;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        out.push_back(parent->child(i)->text(0).toStdString());
    return out;
}

// The workspace anchor's folder of a catalog.
fs::path CatalogFolder(const std::string& catalog) {
    QVPESLocation location;
    location.SetAnchorId(CGuiApp::kSampleProcedureAnchor);
    location.SetCatalogName(QVPESCatalogName(catalog));
    location.SetName(QVPESName("x"));
    return fs::path(location.GetFilePath()).parent_path();
}

class StudioCatalogRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    // Right click on the item and the menu's command, as the engineer chooses it.
    void Choose(QTreeWidgetItem* item, int command) {
        tree->scrollToItem(item);
        testsupport::PumpEvents(5);
        answers->ChooseMenuItem(command);
        QMetaObject::invokeMethod(tree, "customContextMenuRequested",
                                  Q_ARG(QPoint, tree->visualItemRect(item).center()));
        testsupport::PumpEvents(10);
    }
    // Types into the open label editor and ends the edit with Enter.
    void TypeLabel(const char* text) {
        QLineEdit* editor = tree->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "the label is open for typing";
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::PumpEvents(20);
    }

    QTreeWidget* tree = nullptr;
};

} // namespace

TEST_F(StudioCatalogRoadTest, TheLibraryIsBrowsedAndItsCatalogsAndProceduresMadeRenamedAndDeleted) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // A nested catalog of the workspace's library, three levels down.
    const fs::path deep = CatalogFolder("Road\\Level\\Deep");
    fs::create_directories(deep);
    std::ofstream(deep / "Leaf.py") << "def QVMain():\n    pass\n";

    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(studio, nullptr);
    tree = procedureroad::CatalogTree(studio->GetWidget());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Catalog");
    EXPECT_TRUE(root->isExpanded());
    // The sample library's catalog and its procedure, loaded with the root.
    QTreeWidgetItem* samples = Child(root, "Samples");
    ASSERT_NE(samples, nullptr);
    EXPECT_NE(Child(samples, "ConfigNote"), nullptr) << "the root's child catalogs show their procedures";

    // Deeper catalogs load their procedures only as the way to them opens.
    QTreeWidgetItem* road = Child(root, "Road");
    ASSERT_NE(road, nullptr);
    QTreeWidgetItem* level = Child(road, "Level");
    QTreeWidgetItem* deepItem = Child(level, "Deep");
    ASSERT_NE(deepItem, nullptr) << "every catalog folder is in the tree";
    EXPECT_EQ(Labels(deepItem), std::vector<std::string>{}) << "not loaded yet";
    tree->expandItem(road);
    EXPECT_EQ(Labels(deepItem), std::vector<std::string>{}) << "two levels below the opened catalog";
    tree->expandItem(level);
    EXPECT_EQ(Labels(deepItem), std::vector<std::string>{"Leaf"}) << "the opened catalog's children load";

    // A right click on empty space shows no menu.
    const size_t modals = answers->Seen().size();
    QMetaObject::invokeMethod(tree, "customContextMenuRequested",
                              Q_ARG(QPoint, QPoint(5, tree->viewport()->height() - 5)));
    testsupport::PumpEvents(10);
    EXPECT_EQ(answers->Seen().size(), modals);

    // New Catalog on Road: NewCatalog1 on disk, its label open; the typed
    // name (a slash cannot be typed) becomes the catalog's.
    Choose(road, kNewCatalog);
    EXPECT_TRUE(fs::is_directory(CatalogFolder("Road\\NewCatalog1")));
    ASSERT_NE(Child(road, "NewCatalog1"), nullptr);
    TypeLabel("La/b");
    EXPECT_TRUE(fs::is_directory(CatalogFolder("Road\\Lab")));
    EXPECT_FALSE(fs::exists(CatalogFolder("Road\\NewCatalog1")));
    QTreeWidgetItem* lab = Child(road, "Lab");
    ASSERT_NE(lab, nullptr);

    // Rename from the menu; a sibling's name is refused.
    Choose(lab, kRenameCatalog);
    TypeLabel("Level");
    EXPECT_TRUE(fs::is_directory(CatalogFolder("Road\\Lab"))) << "Level is taken";
    EXPECT_EQ(lab->text(0), "Lab");
    Choose(lab, kRenameCatalog);
    TypeLabel("  Bench ");
    EXPECT_TRUE(fs::is_directory(CatalogFolder("Road\\Bench")));
    EXPECT_FALSE(fs::exists(CatalogFolder("Road\\Lab")));
    EXPECT_EQ(lab->text(0), "Bench");

    // New Procedure in Bench: defined in its dialog, written, opened and selected.
    answers->AnswerDialog("CDlgDefineProcedure", [](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.ItemText(1438), "\\Road\\Bench") << "the pane's catalog";
        ctx.SetItemText(kDefineName, "Probe");
        ctx.Press(IDOK);
    });
    Choose(lab, kNewProcedure);
    QVPESLocation probe;
    probe.SetAnchorId(2);
    probe.SetCatalogName(QVPESCatalogName("Road\\Bench"));
    probe.SetName(QVPESName("Probe"));
    EXPECT_TRUE(fs::exists(probe.GetFilePath())) << probe.GetFilePath();
    QTreeWidgetItem* probeItem = Child(lab, "Probe");
    ASSERT_NE(probeItem, nullptr);
    EXPECT_EQ(tree->currentItem(), probeItem);

    // Rename the procedure: a name with a space is refused, an empty one
    // opens the label again, and a good one renames its files.
    Choose(probeItem, kRenameProcedure);
    TypeLabel("Pro be");
    EXPECT_EQ(probeItem->text(0), "Probe");
    EXPECT_TRUE(fs::exists(probe.GetFilePath()));
    Choose(probeItem, kRenameProcedure);
    TypeLabel("");
    EXPECT_EQ(probeItem->text(0), "Probe");
    TypeLabel("Probe2");
    QVPESLocation renamed = probe;
    renamed.SetName(QVPESName("Probe2"));
    EXPECT_FALSE(fs::exists(probe.GetFilePath()));
    EXPECT_TRUE(fs::exists(renamed.GetFilePath()));
    EXPECT_EQ(probeItem->text(0), "Probe2");
    answers->AnswerMessageBox("Are you sure you want to delete 'Probe2'?", IDYES);
    Choose(probeItem, kDeleteProcedure);
    EXPECT_FALSE(fs::exists(renamed.GetFilePath()));
    EXPECT_EQ(Child(lab, "Probe2"), nullptr);

    // Delete the catalog after its question.
    answers->AnswerMessageBox("Are you sure you want to delete 'Bench'?", IDYES);
    Choose(lab, kDeleteCatalog);
    EXPECT_FALSE(fs::exists(CatalogFolder("Road\\Bench")));
    EXPECT_EQ(Child(road, "Bench"), nullptr);
    EXPECT_EQ(Labels(road), (std::vector<std::string>{"Level"}));
}

TEST_F(StudioCatalogRoadTest, AGroupsPropertiesAreKeptAndABadProcedureNameIsRefused) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    QVPESLocation nightly;
    nightly.SetAnchorId(CGuiApp::kSampleProcedureAnchor);
    nightly.SetCatalogName(QVPESCatalogName("Road"));
    nightly.SetName(QVPESName("Nightly"));
    nightly.SetType(enumQVPESTypeComponent);
    {
        QVPESComponent group;
        group.SetDesc("Runs at night");
        group.SetTag("night");
        ASSERT_TRUE(group.Save(nightly));
    }
    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(studio, nullptr);
    tree = procedureroad::CatalogTree(studio->GetWidget());
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* road = Child(tree->topLevelItem(0), "Road");
    ASSERT_NE(road, nullptr);
    QTreeWidgetItem* group = Child(road, "Nightly");
    ASSERT_NE(group, nullptr);

    // The group's properties from its menu go into the group and are saved with it.
    bool shown = false;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        shown = true;
        EXPECT_EQ(ctx.Caption(), "Procedure/PG Properties");
        EXPECT_EQ(ctx.ItemText(1436), "Runs at night");
        EXPECT_EQ(ctx.ItemText(1439), "night");
        ctx.SetItemText(1436, "Runs every night");
        ctx.Press(IDOK);
    });
    Choose(group, kProcedureProperty);
    ASSERT_TRUE(shown);
    studio->SendMessage(WM_COMMAND, kSaveDocument, 0);
    testsupport::PumpEvents(10);
    QVPESComponent reread;
    ASSERT_TRUE(reread.Load(nightly));
    EXPECT_EQ(reread.GetDesc(), "Runs every night");
    EXPECT_EQ(reread.GetTag(), "night");

    // A name the library cannot hold is refused with its reason; nothing is written.
    const auto listing = [&] {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(CatalogFolder("Road")))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> before = listing();
    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgDefineProcedure", [](win32::ModalContext& ctx) {
        ctx.SetItemText(kDefineName, "two words");
        ctx.Press(IDOK);
        EXPECT_FALSE(ctx.Ended()) << "the dialog stays for another name";
        ctx.Press(IDCANCEL);
    });
    answers->RecordMessageBoxes(refusals);
    Choose(road, kNewProcedure);
    EXPECT_EQ(refusals,
              (std::vector<std::string>{"The name can only contain letter, digital or underscore."}));
    EXPECT_EQ(listing(), before);
}
