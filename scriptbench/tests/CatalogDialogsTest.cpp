// The catalog pane's dialogs on real widgets: names the library cannot hold,
// parameter names, a group's properties, label edits, renames of open
// scripts and the Define Procedure dialog's catalog and columns.
#include "CatalogPaneFixture.h"

namespace fs = std::filesystem;
using namespace scriptbench;
using catalogtest::CatalogPaneTest;

// Drives the catalog pane and its dialogs as a user would, then checks the widgets, the open
// documents and the files on disk. Tests that use the pane write a procedure first, so that the
// tree has a catalog to show. Where a dialog is modal, its answers are registered before the call
// that opens it, because that call returns only after the dialog has closed. The handlers run
// inside that call and hand their findings back through captured locals.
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
    // The name is streamed between quotes so that a failure on "count " shows its trailing space.
    for (const auto& c : cases)
        EXPECT_EQ(ParameterNameProblem(c.name), c.problem) << '"' << c.name << '"';
}

// All the bad names go through one opening of the dialog: a refused OK leaves it open, so the next
// name can be typed over the last.
TEST_F(CatalogPaneTest, ANameTheLibraryCannotHoldIsRefusedWithItsReasonAndNothingIsMade) {
    const QVPESLocation summary = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    pane->Tree()->setCurrentItem(checks);
    // Lists the folder that holds the Summary script, which is the catalog selected in the tree.
    // It is taken before and after the attempts, so a file left behind by a refused name would
    // show as a difference.
    const auto listing = [&] {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(fs::path(summary.GetFilePath()).parent_path()))
            files.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to make the two listings
        // comparable.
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
        // No name was accepted, so the dialog is still open here, and RunCommand cannot return
        // until something closes it.
        ctx.Press(IDCANCEL);
    });
    answers->RecordMessageBoxes(refusals);
    pane->RunCommand(CCatalogDlg::kCmdNewProcedure);
    // One message box per name: a refusal without a message, or a second box for the same name,
    // changes the count.
    ASSERT_EQ(refusals.size(), badNames.size());
    for (const std::string& text : refusals)
        EXPECT_FALSE(text.empty()) << "each refusal says why";
    EXPECT_EQ(listing(), before) << "nothing was written";
}

// The same dialog takes both attempts, which shows that a refusal leaves it usable and that the
// corrected name is the one handed back.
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
    // Exactly one message is expected, so the second OK must have passed without any.
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            "The parameter name can only contain letters, digits or underscore."}));
}

TEST_F(CatalogPaneTest, GroupPropertiesGoIntoTheOpenGroupAndAreSavedWithIt) {
    // The written procedure creates the catalog and supplies its location. With another name and
    // the component type, the same object then addresses the group beside it.
    QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    location.SetName(QVPESName("Nightly"));
    location.SetType(enumQVPESTypeComponent);
    {
        // The group object ends with this block, so the texts the dialog shows later have to come
        // from what was saved.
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
    // The expectations inside the handler are skipped if the dialog never opens; this flag turns
    // that case into a failure.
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
    // The cast gives null both when no view is open for the location and when the view is of
    // another kind.
    auto* view = dynamic_cast<CFlowChartView*>(StudioDocManager::Instance()->FindViewByLocation(&location));
    ASSERT_NE(view, nullptr) << "the group is opened to take them";
    CProcGroupDoc* doc = view->GetDocument();
    ASSERT_NE(doc->Group(), nullptr);
    EXPECT_EQ(doc->Group()->GetDesc(), "Runs every night");
    // The handler changed only the description, so the tag has to come through the dialog's OK
    // unchanged.
    EXPECT_EQ(doc->Group()->GetTag(), "night");
    // The OK alters the open document and marks it modified; the explicit save below is what
    // brings the new description to the file.
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->OnSaveDocument(doc->GetPathName()));
    // A fresh object is loaded, so the text is read from disk and not from the open document.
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
    // The catalog is made current first, so that the first click on Summary is one that changes
    // the selection.
    tree->setCurrentItem(checks);
    testsupport::PumpEvents(5);
    // Finds the label's editor among the viewport's line edits. Hidden ones are passed over, since
    // a closed editor can remain a child until Qt deletes it.
    const auto editor = [&]() -> QLineEdit* {
        for (QLineEdit* e : tree->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    // Qt holds back an edit started by a click for the double-click interval. Waiting twice that
    // long gives a wrongly started edit time to appear, and keeps the two clicks from counting as
    // a double click. With an interval of 400 ms, this wait is 800 ms and the one for the editor
    // up to 1600 ms.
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
    // The calls that want a pointer get this copy; location stays const and keeps the old path,
    // whose absence is checked after the rename.
    QVPESLocation open = location;
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &open);
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&open));
    ASSERT_NE(view, nullptr);
    CDPDoc* doc = view->GetDocument();
    // Typed into the editor and not saved, so the text exists only in the open document while both
    // renames happen.
    QTest::keyClicks(view->GetEditor().GetWidget(), "# edited ");
    ASSERT_TRUE(doc->IsModified());
    // Renames an item by way of its in-place editor, choosing the catalog or procedure command by
    // the item. A fatal assertion in here leaves only the lambda, so each call is followed by an
    // ASSERT on the new name that stops the test itself.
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
    // Two steps up from the script: the first parent is the catalog's folder, the second the
    // library that holds it.
    const fs::path library = fs::path(location.GetFilePath()).parent_path().parent_path();

    // The procedure: the open script goes along with its unsaved edits.
    label(Child(checks, "Summary"), "Digest");
    ASSERT_NE(Child(checks, "Digest"), nullptr);
    ASSERT_FALSE(fs::exists(location.GetFilePath()));
    // Compares the pointer taken before the rename: a document closed and loaded again would have
    // lost the typed text.
    ASSERT_EQ(view->GetDocument(), doc) << "the document stays open";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(view->GetEditor().GetText().find("# edited"), std::string::npos);
    EXPECT_EQ(doc->GetTitle().str(), "Digest*");
    EXPECT_EQ(fs::path(doc->GetPathName().str()), library / "Checks" / "Digest.py");

    // Its catalog: a save afterwards writes into the renamed folder.
    label(checks, "Audits");
    ASSERT_EQ(checks->text(0), "Audits");
    // Only the catalog was renamed this time, yet the path of the document inside it has to change
    // as well.
    EXPECT_EQ(fs::path(doc->GetPathName().str()), library / "Audits" / "Digest.py");
    doc->OnSave();
    EXPECT_FALSE(doc->IsModified());
    // Reads the file itself, so the edit made under the first name is shown to reach the folder
    // with the last one.
    EXPECT_NE(studiotest::ReadFile(library / "Audits" / "Digest.py").find("# edited"), std::string::npos);
    EXPECT_FALSE(fs::exists(library / "Checks")) << "the old folder is not made again";
}

TEST_F(CatalogPaneTest, EditingAParameterLocksItsNameAndTypeUntilGeneralIsClicked) {
    std::vector<std::string> listed;
    answers->AnswerDialog("CDlgProcParameter", [&](win32::ModalContext& ctx) {
        auto* dlg = static_cast<CDlgProcParameter*>(ctx.Object());
        // Takes the dialog's control by id and turns the BOOL of IsWindowEnabled into a plain bool
        // for the expectations.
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
        // The entries are read after General was pressed, so they are the refilled list, and the
        // comparison after DoModal covers their order too.
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            listed.push_back(text.str());
        }
        // OK without any change: the type read back below must still be the one set before the
        // dialog opened.
        ctx.Press(IDOK);
    });
    CDlgProcParameter dlg(nullptr);
    // Filling the members before DoModal is what makes this the editing of an existing parameter;
    // the dialog opens with String already shown.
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
    // The top-level item is the library's root, not a catalog, and the dialog takes its catalog
    // from this selection.
    pane->Tree()->setCurrentItem(pane->Tree()->topLevelItem(0));
    bool shown = false;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        shown = true;
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_CATALOG), "") << "the root selected in the pane";
        auto* dlg = static_cast<CDlgDefineProcedure*>(ctx.Object());
        // The parameter list is reached through the Qt widget behind the control, because the
        // columns are checked on the tree widget itself.
        auto* list =
            dynamic_cast<QTreeWidget*>(dlg->GetDlgItem(CDlgDefineProcedure::IDC_PARAMS)->GetWidget());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 4);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(list->columnWidth(column), 100) << column;
        // The chooser's root, and no choice at all, give the top level too.
        for (const bool pickRoot : {true, false}) {
            // The chooser opens from inside this handler, so its answer is registered here, once
            // for each press of the button that opens it.
            answers->AnswerDialog("CChooseCatDlg", [pickRoot](win32::ModalContext& chooser) {
                auto* tree = static_cast<CDialog*>(chooser.Object())->GetDlgItem(CChooseCatDlg::IDC_TREE);
                auto* view = dynamic_cast<QTreeWidget*>(tree->GetWidget());
                ASSERT_NE(view, nullptr);
                // A null current item clears the selection, which makes the second pass an OK with
                // nothing chosen.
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
