// The studio frame's catalog pane on real widgets: the library's catalogs and
// procedures in the tree, a double click opening a procedure, new catalogs
// named and renamed in place, deletes that close the procedure's document,
// and the naming rules behind them.
#include "TestEnv.h"

#include "scriptbench/CCatalogDlg.h"
#include "scriptbench/CChooseCatDlg.h"
#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgDefineProcedure.h"
#include "scriptbench/CDlgProcParameter.h"
#include "scriptbench/CFlowChartView.h"
#include "scriptbench/CProcGroupDoc.h"
#include "scriptbench/CTSDetailDlg.h"
#include "scriptbench/CatalogEdits.h"
#include "scriptbench/ProcedureDefinition.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "taskcore/QVPESComponent.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

namespace fs = std::filesystem;
using namespace scriptbench;

namespace {

class CatalogPaneTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    void TearDown() override {
        if (CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny()) {
            for (CDocTemplate* t : StudioDocManager::Instance()->Templates())
                for (CDocument* d : std::vector<CDocument*>(t->Documents()))
                    d->SetModifiedFlag(FALSE);
            frame->SendMessage(WM_CLOSE);
        }
        testsupport::PumpEvents(20);
        answers.reset();
        ScriptbenchCenter::Destroy();
        StudioTest::TearDown();
    }

    CCatalogDlg* Pane() {
        auto* frame = dynamic_cast<CDPEditMainFrame*>(ScriptbenchCenter::Instance()->GetStudioFrame(nullptr));
        return frame ? frame->GetCatalogPane() : nullptr;
    }

    static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const char* text) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

} // namespace

TEST(CatalogEdits, NewCatalogNamesAndAcceptedLabels) {
    EXPECT_EQ(NextNewCatalogName({}), "NewCatalog1");
    EXPECT_EQ(NextNewCatalogName({"NewCatalog1", "newcatalog2", "Other"}), "NewCatalog3");
    EXPECT_EQ(NextNewCatalogName({"NewCatalog2"}), "NewCatalog1");
    const struct {
        const char* typed;
        std::vector<std::string> siblings;
        const char* accepted;
    } cases[] = {
        {"  Routing  ", {"Switching"}, "Routing"},
        {"   ", {}, ""},
        {"Switching", {"Switching"}, ""},
        {"switching", {"Switching"}, "switching"}, // siblings compare by exact case
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptedLabel(c.typed, c.siblings), c.accepted) << c.typed;
}

TEST_F(CatalogPaneTest, TreeListsTheLibraryAndADoubleClickOpensTheProcedure) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidget* tree = pane->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Catalog");
    QTreeWidgetItem* checks = Child(root, "Checks");
    ASSERT_NE(checks, nullptr);
    // Expanding the root loaded the procedures of its child catalogs too.
    QTreeWidgetItem* summary = Child(checks, "Summary");
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(pane->LocationOf(summary), nullptr);
    EXPECT_TRUE(*pane->LocationOf(summary) == location);

    tree->setCurrentItem(summary);
    EXPECT_EQ(pane->GetSelectedCatalogName(), "\\Checks");
    EXPECT_EQ(StudioDocManager::Instance()->FrameIfAny()->GetCurrentCatalogText(), "\\Checks");
    tree->setCurrentItem(root);
    EXPECT_EQ(pane->GetSelectedCatalogName(), "");

    tree->expandItem(checks);
    tree->scrollToItem(summary);
    const QPoint at = tree->visualItemRect(summary).center();
    testsupport::PumpEvents(5);
    ASSERT_TRUE(tree->isVisible() && tree->viewport()->rect().contains(at)) << "the pane shows the item";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QVPESLocation opened = location;
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&opened));
    ASSERT_NE(view, nullptr) << "the double click opens the procedure";
    EXPECT_EQ(view->GetEditor().GetText(), "def QVMain():\n    pass\n");

    // The menus: the root cannot be renamed or deleted.
    for (const CCatalogDlg::MenuItem& item : pane->MenuFor(root))
        if (item.id == CCatalogDlg::kCmdRenameCatalog || item.id == CCatalogDlg::kCmdDeleteCatalog)
            EXPECT_FALSE(item.enabled) << item.text;
}

TEST_F(CatalogPaneTest, NewCatalogIsNamedInPlaceAndDeletesAskAndCloseTheDocument) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidget* tree = pane->Tree();
    QTreeWidgetItem* checks = Child(tree->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);

    // New Catalog under the selected procedure's catalog, by the frame's command.
    tree->setCurrentItem(Child(checks, "Summary"));
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_COMMAND, kCmdNewCatalog, 0);
    QTreeWidgetItem* created = Child(checks, "NewCatalog1");
    ASSERT_NE(created, nullptr);
    const fs::path checksFolder = fs::path(location.GetFilePath()).parent_path();
    EXPECT_TRUE(fs::is_directory(checksFolder / "NewCatalog1"));
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the new catalog's label is open for typing";
    editor->setText("  Routing ");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return pane->FindCatalogItem(QVPESCatalogName("\\Checks\\Routing")) != nullptr; }, 5000,
        "the renamed catalog"));
    QTreeWidgetItem* routing = Child(checks, "Routing");
    ASSERT_NE(routing, nullptr);
    EXPECT_TRUE(fs::is_directory(checksFolder / "Routing"));
    EXPECT_FALSE(fs::exists(checksFolder / "NewCatalog1"));
    tree->setCurrentItem(routing);
    EXPECT_EQ(pane->GetSelectedCatalogName(), "\\Checks\\Routing");

    // Deleting the catalog asks first; No keeps it.
    answers->AnswerMessageBox("Are you sure you want to delete 'Routing'?", IDNO);
    pane->RunCommand(CCatalogDlg::kCmdDeleteCatalog);
    EXPECT_TRUE(fs::is_directory(checksFolder / "Routing"));
    answers->AnswerMessageBox("Are you sure you want to delete 'Routing'?", IDYES);
    pane->RunCommand(CCatalogDlg::kCmdDeleteCatalog);
    EXPECT_FALSE(fs::exists(checksFolder / "Routing"));
    EXPECT_EQ(Child(checks, "Routing"), nullptr);

    // Deleting an open procedure removes its files and closes its document
    // without a question.
    QVPESLocation open = location;
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &open);
    ASSERT_NE(StudioDocManager::Instance()->FindViewByLocation(&open), nullptr);
    tree->setCurrentItem(Child(checks, "Summary"));
    answers->AnswerMessageBox("Are you sure you want to delete 'Summary'?", IDYES);
    pane->RunCommand(CCatalogDlg::kCmdDeleteProcedure);
    EXPECT_FALSE(fs::exists(location.GetFilePath()));
    EXPECT_EQ(Child(checks, "Summary"), nullptr);
    EXPECT_EQ(StudioDocManager::Instance()->FindViewByLocation(&open), nullptr);
}

TEST_F(CatalogPaneTest, NewProcedureIsDefinedWrittenOpenedAndSelectedInItsCatalog) {
    const QVPESLocation existing = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    pane->Tree()->setCurrentItem(checks);

    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_CATALOG), "\\Checks") << "the pane's catalog";
        // A general parameter first, then the context object: the device goes first.
        ctx.Press(CDlgDefineProcedure::IDC_ADD);
        ctx.Press(CDlgDefineProcedure::IDC_ADD);
        auto* dlg = static_cast<CDlgDefineProcedure*>(ctx.Object());
        ASSERT_EQ(dlg->GetInputs().size(), 2u);
        EXPECT_EQ(dlg->GetInputs()[0].GetName(), "Object");
        EXPECT_EQ(dlg->GetInputs()[1].GetName(), "count");
        // A name that is taken in the catalog is refused; the dialog stays.
        ctx.SetItemText(CDlgDefineProcedure::IDC_NAME, "Summary");
        ctx.Press(IDOK);
        EXPECT_FALSE(ctx.Ended());
        ctx.SetItemText(CDlgDefineProcedure::IDC_NAME, "Audit");
        ctx.SetItemText(CDlgDefineProcedure::IDC_TAG, "audit");
        ctx.Press(IDOK);
    });
    answers->AnswerDialog("CDlgProcParameter", [](win32::ModalContext& ctx) {
        ctx.Press(CDlgProcParameter::IDC_GENERAL);
        ctx.SetItemText(CDlgProcParameter::IDC_TYPE, "Integer");
        ctx.SetItemText(CDlgProcParameter::IDC_NAME, "1count");
        ctx.Press(IDOK);
        EXPECT_FALSE(ctx.Ended()) << "a name must start with a letter";
        ctx.SetItemText(CDlgProcParameter::IDC_NAME, "count");
        ctx.SetItemText(CDlgProcParameter::IDC_DEFAULT, "3");
        ctx.Press(IDOK);
    });
    answers->AnswerDialog("CDlgProcParameter", [](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.ItemText(CDlgProcParameter::IDC_NAME), "Object");
        ctx.SetItemText(CDlgProcParameter::IDC_TYPE, "Device");
        ctx.Press(IDOK);
    });
    answers->RecordMessageBoxes(refusals);
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_COMMAND, kCmdNewProcedure, 0);

    EXPECT_EQ(refusals,
              (std::vector<std::string>{"The first character of parameter name must be letters.",
                                        "A procedure named Summary exists in this catalog already."}));
    QVPESLocation location = existing;
    location.SetName(QVPESName("Audit"));
    const std::string script = studiotest::ReadFile(location.GetFilePath());
    EXPECT_NE(script.find("def QVMain(Object:CDevice,count:int=3):"), std::string::npos) << script;
    EXPECT_NE(script.find("<tag>audit</tag>"), std::string::npos) << script;
    EXPECT_EQ(studiotest::ReadFile(existing.GetFilePath()), "def QVMain():\n    pass\n")
        << "the other is kept";
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&location));
    ASSERT_NE(view, nullptr) << "the new procedure is open";
    EXPECT_EQ(view->GetEditor().GetText(), script);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    QTreeWidgetItem* selected = pane->Tree()->currentItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->text(0), "Audit");
}

TEST_F(CatalogPaneTest, PropertiesRebuildTheOpenScriptsHeadAndSaveAsCopiesUnderANewName) {
    const char* script = "import pylib_init\n"
                         "def QVMain(dev:CDevice):\n"
                         "    WriteSumLog(dev.GetName())\n";
    const QVPESLocation location = studiotest::WriteProcedure("Summary", script);
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    ASSERT_NE(Child(checks, "Summary"), nullptr);
    pane->Tree()->setCurrentItem(Child(checks, "Summary"));
    // Selecting an item inside a collapsed catalog expands it and reloads
    // its procedures; the selected item stays.
    ASSERT_EQ(pane->Tree()->currentItem(), Child(checks, "Summary"));

    answers->AnswerDialog("CDlgDefineProcedure", [](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.Caption(), "Procedure/PG Properties");
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_NAME), "Summary");
        auto* dlg = static_cast<CDlgDefineProcedure*>(ctx.Object());
        ASSERT_EQ(dlg->GetInputs().size(), 1u);
        EXPECT_EQ(dlg->GetInputs()[0].GetName(), "dev");
        ctx.SetItemText(CDlgDefineProcedure::IDC_DESC, "Names the device");
        ctx.Press(IDOK);
    });
    pane->RunCommand(CCatalogDlg::kCmdProcedureProperty);
    QVPESLocation open = location;
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&open));
    ASSERT_NE(view, nullptr) << "the procedure is opened to take its new head";
    const std::string text = view->GetEditor().GetText();
    EXPECT_NE(text.find("<description>Names the device</description>"), std::string::npos) << text;
    EXPECT_NE(text.find("WriteSumLog(dev.GetName())"), std::string::npos) << "the body stays";
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_EQ(studiotest::ReadFile(location.GetFilePath()), script) << "nothing is saved yet";

    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgDefineProcedure", [](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.Caption(), "Save as");
        ctx.Press(IDOK); // its own name is taken
        EXPECT_FALSE(ctx.Ended());
        ctx.SetItemText(CDlgDefineProcedure::IDC_NAME, "SummaryCopy");
        ctx.Press(IDOK);
    });
    answers->RecordMessageBoxes(refusals);
    pane->RunCommand(CCatalogDlg::kCmdSaveAs);
    EXPECT_EQ(refusals,
              (std::vector<std::string>{"A procedure named Summary exists in this catalog already."}));
    QVPESLocation copy = location;
    copy.SetName(QVPESName("SummaryCopy"));
    EXPECT_EQ(studiotest::ReadFile(copy.GetFilePath()), script);
}

TEST_F(CatalogPaneTest, NoteOfAProcedureIsWrittenBesideItAndShownAgain) {
    const QVPESLocation summary = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    const QVPESLocation audit = studiotest::WriteProcedure("Audit", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    pane->Tree()->setCurrentItem(Child(checks, "Summary"));
    pane->RunCommand(CCatalogDlg::kCmdDefineNotes);
    auto* note = dynamic_cast<CTSDetailDlg*>(ScriptbenchCenter::Instance()->GetNoteDialog(nullptr));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->GetWidget()->isVisible());
    EXPECT_EQ(note->GetWindowText().str(), "Summary");
    EXPECT_EQ(note->GetFilePath(), summary.GetDocFilePath());
    EXPECT_FALSE(note->IsModified()) << "a note that does not exist yet opens empty";
    note->Editor()->setFocus();
    QTest::keyClicks(note->Editor(), "Run after a change window.");
    EXPECT_TRUE(note->IsModified());

    // Another procedure's note: the first one is saved on the way.
    pane->Tree()->setCurrentItem(Child(checks, "Audit"));
    pane->RunCommand(CCatalogDlg::kCmdDefineNotes);
    EXPECT_EQ(note->GetFilePath(), audit.GetDocFilePath());
    EXPECT_TRUE(note->Editor()->toPlainText().isEmpty());
    EXPECT_NE(studiotest::ReadFile(summary.GetDocFilePath()).find("Run after a change window."),
              std::string::npos);

    pane->Tree()->setCurrentItem(Child(checks, "Summary"));
    pane->RunCommand(CCatalogDlg::kCmdDefineNotes);
    EXPECT_EQ(note->Editor()->toPlainText().toStdString(), "Run after a change window.");
    EXPECT_FALSE(note->IsModified());

    // Selecting a procedure with a note shows it in the pop-up beside the
    // tree; one without a note, or a catalog, hides it.
    auto* popup = dynamic_cast<CTSDetailDlg*>(ScriptbenchCenter::Instance()->GetNoteDialogEx(nullptr));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetWidget()->isVisible());
    EXPECT_EQ(popup->TitleLabel()->text().toStdString(), "Note of Procedure Summary");
    EXPECT_EQ(popup->Editor()->toPlainText().toStdString(), "Run after a change window.");
    EXPECT_TRUE(popup->Editor()->isReadOnly());
    pane->Tree()->setCurrentItem(Child(checks, "Audit"));
    EXPECT_FALSE(popup->GetWidget()->isVisible());
    pane->Tree()->setCurrentItem(Child(checks, "Summary"));
    EXPECT_TRUE(popup->GetWidget()->isVisible());
    pane->Tree()->setCurrentItem(checks);
    EXPECT_FALSE(popup->GetWidget()->isVisible());

    // Closing the studio saves a changed note and lets the editor go.
    note->Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(note->Editor(), " Twice.");
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    EXPECT_NE(studiotest::ReadFile(summary.GetDocFilePath()).find("window. Twice."), std::string::npos);
    EXPECT_EQ(ScriptbenchCenter::Instance()->GetNoteDialog(nullptr), nullptr)
        << "no studio frame, no note editor";
}

TEST(ProcedureDefinition, ParameterNamesMustBeEntryFunctionArguments) {
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"count", ""},
        {"Object", ""},
        {"max_hops2", ""},
        {"", "Parameter name cannot be empty."},
        {"1count", "The first character of parameter name must be letters."},
        {"_count", "The first character of parameter name must be letters."},
        {"my count", "The parameter name can only contain letters, digits or underscore."},
        {"hop-limit", "The parameter name can only contain letters, digits or underscore."},
        {"count ", "The parameter name can only contain letters, digits or underscore."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParameterNameProblem(c.name), c.problem) << '"' << c.name << '"';
}

TEST_F(CatalogPaneTest, ANameTheLibraryCannotHoldIsRefusedWithItsReasonAndNothingIsMade) {
    const QVPESLocation summary = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    pane->Tree()->setCurrentItem(checks);
    const auto listing = [&] {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(fs::path(summary.GetFilePath()).parent_path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> before = listing();
    const std::vector<std::string> badNames = {"", "two words", "semi;colon", std::string(65, 'n')};
    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        for (const std::string& name : badNames) {
            ctx.SetItemText(CDlgDefineProcedure::IDC_NAME, name);
            ctx.Press(IDOK);
            EXPECT_FALSE(ctx.Ended()) << "'" << name << "' is refused";
        }
        ctx.Press(IDCANCEL);
    });
    answers->RecordMessageBoxes(refusals);
    pane->RunCommand(CCatalogDlg::kCmdNewProcedure);
    ASSERT_EQ(refusals.size(), badNames.size());
    for (const std::string& text : refusals)
        EXPECT_FALSE(text.empty()) << "each refusal says why";
    EXPECT_EQ(listing(), before) << "nothing was written";
}

TEST_F(CatalogPaneTest, AParameterNameWithASpaceIsRefusedInItsDialog) {
    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgProcParameter", [](win32::ModalContext& ctx) {
        ctx.Press(CDlgProcParameter::IDC_GENERAL);
        ctx.SetItemText(CDlgProcParameter::IDC_NAME, "my count");
        ctx.Press(IDOK);
        EXPECT_FALSE(ctx.Ended()) << "a space is no part of an argument name";
        ctx.SetItemText(CDlgProcParameter::IDC_NAME, "my_count");
        ctx.Press(IDOK);
        EXPECT_TRUE(ctx.Ended());
    });
    answers->RecordMessageBoxes(refusals);
    CDlgProcParameter dlg(nullptr);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "my_count");
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            "The parameter name can only contain letters, digits or underscore."}));
}

TEST_F(CatalogPaneTest, GroupPropertiesGoIntoTheOpenGroupAndAreSavedWithIt) {
    QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    location.SetName(QVPESName("Nightly"));
    location.SetType(enumQVPESTypeComponent);
    {
        QVPESComponent group;
        group.SetDesc("Runs at night");
        group.SetTag("night");
        ASSERT_TRUE(group.Save(location));
    }
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    QTreeWidgetItem* nightly = Child(checks, "Nightly");
    ASSERT_NE(nightly, nullptr);
    pane->Tree()->setCurrentItem(nightly);
    bool shown = false;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        shown = true;
        EXPECT_EQ(ctx.Caption(), "Procedure/PG Properties");
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_DESC), "Runs at night") << "the group's own";
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_TAG), "night");
        ctx.SetItemText(CDlgDefineProcedure::IDC_DESC, "Runs every night");
        ctx.Press(IDOK);
    });
    pane->RunCommand(CCatalogDlg::kCmdProcedureProperty);
    ASSERT_TRUE(shown) << "a group's properties are offered";
    auto* view = dynamic_cast<CFlowChartView*>(StudioDocManager::Instance()->FindViewByLocation(&location));
    ASSERT_NE(view, nullptr) << "the group is opened to take them";
    CProcGroupDoc* doc = view->GetDocument();
    ASSERT_NE(doc->Group(), nullptr);
    EXPECT_EQ(doc->Group()->GetDesc(), "Runs every night");
    EXPECT_EQ(doc->Group()->GetTag(), "night");
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->OnSaveDocument(doc->GetPathName()));
    QVPESComponent reread;
    ASSERT_TRUE(reread.Load(location));
    EXPECT_EQ(reread.GetDesc(), "Runs every night") << "saved with the group";
}

TEST_F(CatalogPaneTest, AClickOnTheSelectedLabelStartsItsEditAndEscapeLeavesIt) {
    studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidget* tree = pane->Tree();
    QTreeWidgetItem* checks = Child(tree->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    tree->expandItem(checks);
    QTreeWidgetItem* summary = Child(checks, "Summary");
    ASSERT_NE(summary, nullptr);
    tree->setCurrentItem(checks);
    testsupport::PumpEvents(5);
    const auto editor = [&]() -> QLineEdit* {
        for (QLineEdit* e : tree->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    const int wait = QApplication::doubleClickInterval() * 2;

    // A click that selects an item starts nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(summary).center());
    testsupport::PumpEvents(5);
    QTest::qWait(wait);
    EXPECT_EQ(editor(), nullptr);
    // A click on the selected label opens it; Esc leaves the name as it was.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(summary).center());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return editor() != nullptr; }, wait * 2, "the label editor"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    testsupport::PumpEvents(5);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(summary->text(0), "Summary");
}

TEST_F(CatalogPaneTest, RenamesKeepTheEditsOfAnOpenScriptAndItsSaveFollowsTheNewName) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidget* tree = pane->Tree();
    QTreeWidgetItem* checks = Child(tree->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    QVPESLocation open = location;
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &open);
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&open));
    ASSERT_NE(view, nullptr);
    CDPDoc* doc = view->GetDocument();
    QTest::keyClicks(view->GetEditor().GetWidget(), "# edited ");
    ASSERT_TRUE(doc->IsModified());
    const auto label = [&](QTreeWidgetItem* item, const char* text) {
        tree->setCurrentItem(item);
        pane->RunCommand(item == checks ? CCatalogDlg::kCmdRenameCatalog : CCatalogDlg::kCmdRenameProcedure);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : tree->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << "the label is open for typing";
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::PumpEvents(10);
    };
    const fs::path library = fs::path(location.GetFilePath()).parent_path().parent_path();

    // The procedure: the open script goes along with its unsaved edits.
    label(Child(checks, "Summary"), "Digest");
    ASSERT_NE(Child(checks, "Digest"), nullptr);
    ASSERT_FALSE(fs::exists(location.GetFilePath()));
    ASSERT_EQ(view->GetDocument(), doc) << "the document stays open";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(view->GetEditor().GetText().find("# edited"), std::string::npos);
    EXPECT_EQ(doc->GetTitle().str(), "Digest*");
    EXPECT_EQ(fs::path(doc->GetPathName().str()), library / "Checks" / "Digest.py");

    // Its catalog: a save afterwards writes into the renamed folder.
    label(checks, "Audits");
    ASSERT_EQ(checks->text(0), "Audits");
    EXPECT_EQ(fs::path(doc->GetPathName().str()), library / "Audits" / "Digest.py");
    doc->OnSave();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(studiotest::ReadFile(library / "Audits" / "Digest.py").find("# edited"), std::string::npos);
    EXPECT_FALSE(fs::exists(library / "Checks")) << "the old folder is not made again";
}

TEST_F(CatalogPaneTest, EditingAParameterLocksItsNameAndTypeUntilGeneralIsClicked) {
    std::vector<std::string> listed;
    answers->AnswerDialog("CDlgProcParameter", [&](win32::ModalContext& ctx) {
        auto* dlg = static_cast<CDlgProcParameter*>(ctx.Object());
        const auto enabled = [dlg](int id) { return dlg->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
        EXPECT_EQ(ctx.Check(CDlgProcParameter::IDC_GENERAL), 1);
        EXPECT_EQ(ctx.ItemText(CDlgProcParameter::IDC_TYPE), "String");
        EXPECT_FALSE(enabled(CDlgProcParameter::IDC_CONTEXT));
        EXPECT_FALSE(enabled(CDlgProcParameter::IDC_NAME));
        EXPECT_FALSE(enabled(CDlgProcParameter::IDC_TYPE));
        EXPECT_TRUE(enabled(CDlgProcParameter::IDC_DEFAULT));
        EXPECT_TRUE(enabled(CDlgProcParameter::IDC_DESC));
        // General refills the list and opens the edits; the type stays put.
        ctx.Press(CDlgProcParameter::IDC_GENERAL);
        EXPECT_TRUE(enabled(CDlgProcParameter::IDC_NAME));
        EXPECT_TRUE(enabled(CDlgProcParameter::IDC_DEFAULT));
        EXPECT_TRUE(enabled(CDlgProcParameter::IDC_DESC));
        EXPECT_FALSE(enabled(CDlgProcParameter::IDC_TYPE));
        EXPECT_EQ(ctx.ItemText(CDlgProcParameter::IDC_TYPE), "String");
        auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(CDlgProcParameter::IDC_TYPE));
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            listed.push_back(text.str());
        }
        ctx.Press(IDOK);
    });
    CDlgProcParameter dlg(nullptr);
    dlg.m_name = "host";
    dlg.m_type = enumQVPESParamTypeString;
    dlg.m_default = "r1";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_type, enumQVPESParamTypeString);
    EXPECT_EQ(listed, (std::vector<std::string>{"String", "Integer", "Float", "Bool"}))
        << "the general types of the engine's table, in its order";
}

TEST_F(CatalogPaneTest, DefineProcedureShowsTheTopLevelAsAnEmptyCatalog) {
    studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    pane->Tree()->setCurrentItem(pane->Tree()->topLevelItem(0));
    bool shown = false;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        shown = true;
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_CATALOG), "") << "the root selected in the pane";
        auto* dlg = static_cast<CDlgDefineProcedure*>(ctx.Object());
        auto* list =
            dynamic_cast<QTreeWidget*>(dlg->GetDlgItem(CDlgDefineProcedure::IDC_PARAMS)->GetWidget());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 4);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(list->columnWidth(column), 100) << column;
        // The chooser's root, and no choice at all, give the top level too.
        for (const bool pickRoot : {true, false}) {
            answers->AnswerDialog("CChooseCatDlg", [pickRoot](win32::ModalContext& chooser) {
                auto* tree = static_cast<CDialog*>(chooser.Object())->GetDlgItem(CChooseCatDlg::IDC_TREE);
                auto* view = dynamic_cast<QTreeWidget*>(tree->GetWidget());
                ASSERT_NE(view, nullptr);
                view->setCurrentItem(pickRoot ? view->topLevelItem(0) : nullptr);
                chooser.Press(IDOK);
            });
            ctx.Press(CDlgDefineProcedure::IDC_CHOOSE);
            EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_CATALOG), "") << pickRoot;
        }
        ctx.Press(IDCANCEL);
    });
    pane->RunCommand(CCatalogDlg::kCmdNewProcedure);
    EXPECT_TRUE(shown);
}
