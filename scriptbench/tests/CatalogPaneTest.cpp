// The studio frame's catalog pane on real widgets: the library's catalogs and
// procedures in the tree, a double click opening a procedure, new catalogs
// named and renamed in place, deletes that close the procedure's document,
// and the naming rules behind them.
#include "CatalogPaneFixture.h"

namespace fs = std::filesystem;
using namespace scriptbench;
using catalogtest::CatalogPaneTest;

// The name takes the smallest free number, and taken names are compared without regard to case:
// NewCatalog1 and newcatalog2 together lead to NewCatalog3. A gap is filled first, so NewCatalog2
// alone gives NewCatalog1.
TEST(CatalogEdits, NewCatalogNamesAndAcceptedLabels) {
    EXPECT_EQ(NextNewCatalogName({}), "NewCatalog1");
    EXPECT_EQ(NextNewCatalogName({"NewCatalog1", "newcatalog2", "Other"}), "NewCatalog3");
    EXPECT_EQ(NextNewCatalogName({"NewCatalog2"}), "NewCatalog1");
    // An empty accepted text means that the label is refused, which happens for blanks alone and
    // for a sibling's exact name. Otherwise the typed text comes back without its outer blanks.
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

// The procedure is written before Pane() brings up the frame, so the tree finds it when it is
// first filled. The test then follows the item from selection to a mouse double click and compares
// the opened text with the file.
TEST_F(CatalogPaneTest, TreeListsTheLibraryAndADoubleClickOpensTheProcedure) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidget* tree = pane->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Catalog");
    // Child does not search deeper levels, so finding Checks here also shows that it hangs
    // directly under the root.
    QTreeWidgetItem* checks = Child(root, "Checks");
    ASSERT_NE(checks, nullptr);
    // Expanding the root loaded the procedures of its child catalogs too.
    QTreeWidgetItem* summary = Child(checks, "Summary");
    ASSERT_NE(summary, nullptr);
    // Asserted before the next line dereferences it. A procedure's item carries a location, and
    // that location must equal the one written, not just show the same name.
    ASSERT_NE(pane->LocationOf(summary), nullptr);
    EXPECT_TRUE(*pane->LocationOf(summary) == location);

    // Selecting a procedure yields the name of the catalog that holds it, and the frame shows the
    // same text. The root yields an empty string rather than a lone backslash.
    tree->setCurrentItem(summary);
    EXPECT_EQ(pane->GetSelectedCatalogName(), "\\Checks");
    EXPECT_EQ(StudioDocManager::Instance()->FrameIfAny()->GetCurrentCatalogText(), "\\Checks");
    tree->setCurrentItem(root);
    EXPECT_EQ(pane->GetSelectedCatalogName(), "");

    // The parent has to be expanded and the item scrolled into view before its rectangle is taken,
    // because Qt gives an invalid rectangle for an item that is not shown. A click at its centre
    // would then miss the item.
    tree->expandItem(checks);
    tree->scrollToItem(summary);
    const QPoint at = tree->visualItemRect(summary).center();
    testsupport::PumpEvents(5);
    ASSERT_TRUE(tree->isVisible() && tree->viewport()->rect().contains(at)) << "the pane shows the item";
    // The mouse events go to the viewport and not to the tree widget, since visualItemRect gives
    // its rectangle in viewport coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The lookup takes a pointer to a location that is not const, so it gets a copy. It compares
    // by location, which is why a copy finds the view as well.
    QVPESLocation opened = location;
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&opened));
    ASSERT_NE(view, nullptr) << "the double click opens the procedure";
    EXPECT_EQ(view->GetEditor().GetText(), "def QVMain():\n    pass\n");

    // The menus: the root cannot be renamed or deleted.
    for (const CCatalogDlg::MenuItem& item : pane->MenuFor(root))
        if (item.id == CCatalogDlg::kCmdRenameCatalog || item.id == CCatalogDlg::kCmdDeleteCatalog)
            EXPECT_FALSE(item.enabled) << item.text;
}

// One catalog goes through its whole life, with the tree and the folders on disk checked after the
// steps: created, named in place, renamed on disk, kept after No and deleted after Yes. An open
// procedure is deleted last.
TEST_F(CatalogPaneTest, NewCatalogIsNamedInPlaceAndDeletesAskAndCloseTheDocument) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidget* tree = pane->Tree();
    QTreeWidgetItem* checks = Child(tree->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);

    // New Catalog under the selected procedure's catalog, by the frame's command.
    tree->setCurrentItem(Child(checks, "Summary"));
    // SendMessage returns after the command has been handled, so the new item and its folder can
    // be checked at once without pumping events.
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_COMMAND, kCmdNewCatalog, 0);
    QTreeWidgetItem* created = Child(checks, "NewCatalog1");
    ASSERT_NE(created, nullptr);
    // The folder that holds the procedure's file is the folder of its catalog, so catalogs below
    // Checks appear as its subfolders.
    const fs::path checksFolder = fs::path(location.GetFilePath()).parent_path();
    EXPECT_TRUE(fs::is_directory(checksFolder / "NewCatalog1"));
    // The in-place editor is a line edit somewhere below the tree widget while a label is being
    // edited; findChild searches all levels. Finding one proves that editing began without a
    // further command.
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the new catalog's label is open for typing";
    // The outer blanks are typed on purpose: the folder and the item must come out as Routing
    // without them.
    editor->setText("  Routing ");
    QTest::keyClick(editor, Qt::Key_Return);
    // The wait covers a rename that finishes after the key press has returned. The items are
    // looked up again afterwards by the new name, and the old folder must be gone, so the folder
    // was moved and not copied.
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
    // The answer has to be prepared before the command runs, because the question is modal and
    // RunCommand does not return until it is answered.
    pane->RunCommand(CCatalogDlg::kCmdDeleteCatalog);
    EXPECT_TRUE(fs::is_directory(checksFolder / "Routing"));
    answers->AnswerMessageBox("Are you sure you want to delete 'Routing'?", IDYES);
    pane->RunCommand(CCatalogDlg::kCmdDeleteCatalog);
    // After Yes both sides must agree: the folder is gone from disk and the item from the tree.
    EXPECT_FALSE(fs::exists(checksFolder / "Routing"));
    EXPECT_EQ(Child(checks, "Routing"), nullptr);

    // Deleting an open procedure removes its files and closes its document
    // without a question.
    QVPESLocation open = location;
    // The id is 1 because an id of 0 stands for a new document that does not read its file. The
    // assertion on the view makes sure that there is an open document for the delete to close.
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &open);
    ASSERT_NE(StudioDocManager::Instance()->FindViewByLocation(&open), nullptr);
    tree->setCurrentItem(Child(checks, "Summary"));
    // The delete question is the only one given an answer here; no save question is expected for
    // the open document.
    answers->AnswerMessageBox("Are you sure you want to delete 'Summary'?", IDYES);
    pane->RunCommand(CCatalogDlg::kCmdDeleteProcedure);
    EXPECT_FALSE(fs::exists(location.GetFilePath()));
    EXPECT_EQ(Child(checks, "Summary"), nullptr);
    EXPECT_EQ(StudioDocManager::Instance()->FindViewByLocation(&open), nullptr);
}

// The answers are prepared in advance and used while the single command at the end runs. The
// definition dialog opens first, and its two presses of Add open the parameter dialogs, which take
// their answers in the order given here: count first, then Object.
TEST_F(CatalogPaneTest, NewProcedureIsDefinedWrittenOpenedAndSelectedInItsCatalog) {
    const QVPESLocation existing = studiotest::WriteProcedure("Summary", "def QVMain():\n    pass\n");
    CCatalogDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    QTreeWidgetItem* checks = Child(pane->Tree()->topLevelItem(0), "Checks");
    ASSERT_NE(checks, nullptr);
    pane->Tree()->setCurrentItem(checks);

    // Declared before the answers that use it, since the recorder adds the message texts to this
    // list while the dialogs are running.
    std::vector<std::string> refusals;
    answers->AnswerDialog("CDlgDefineProcedure", [&](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.ItemText(CDlgDefineProcedure::IDC_CATALOG), "\\Checks") << "the pane's catalog";
        // A general parameter first, then the context object: the device goes first.
        ctx.Press(CDlgDefineProcedure::IDC_ADD);
        // This press is served by the second parameter answer, the one that keeps the proposed
        // name Object and chooses Device.
        ctx.Press(CDlgDefineProcedure::IDC_ADD);
        auto* dlg = static_cast<CDlgDefineProcedure*>(ctx.Object());
        ASSERT_EQ(dlg->GetInputs().size(), 2u);
        // The parameters were added as count, Object but are listed as Object, count. The same
        // order must appear in the signature of the written script.
        EXPECT_EQ(dlg->GetInputs()[0].GetName(), "Object");
        EXPECT_EQ(dlg->GetInputs()[1].GetName(), "count");
        // A name that is taken in the catalog is refused; the dialog stays.
        ctx.SetItemText(CDlgDefineProcedure::IDC_NAME, "Summary");
        ctx.Press(IDOK);
        // A refusal leaves the dialog running, so the next lines can correct the name in the same
        // dialog instead of opening a new one.
        EXPECT_FALSE(ctx.Ended());
        ctx.SetItemText(CDlgDefineProcedure::IDC_NAME, "Audit");
        ctx.SetItemText(CDlgDefineProcedure::IDC_TAG, "audit");
        ctx.Press(IDOK);
    });
    answers->AnswerDialog("CDlgProcParameter", [](win32::ModalContext& ctx) {
        // The parameter is switched to the general kind before its type is chosen, so that Integer
        // can be set. It ends up as count:int=3 in the script, the default being written without
        // quotes.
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
        // The dialog proposes this name by itself; the answer only picks the type and accepts. In
        // the script the type Device is written as CDevice.
        EXPECT_EQ(ctx.ItemText(CDlgProcParameter::IDC_NAME), "Object");
        ctx.SetItemText(CDlgProcParameter::IDC_TYPE, "Device");
        ctx.Press(IDOK);
    });
    answers->RecordMessageBoxes(refusals);
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_COMMAND, kCmdNewProcedure, 0);

    // The order follows the nesting: the parameter name is refused while Add is still being
    // handled, and the procedure name after that, when the definition dialog is confirmed. No
    // other message may appear.
    EXPECT_EQ(refusals,
              (std::vector<std::string>{"The first character of parameter name must be letters.",
                                        "A procedure named Summary exists in this catalog already."}));
    // Copying the existing location and changing only the name keeps the anchor, catalog and type,
    // so the path checked is that of a neighbour in Checks.
    QVPESLocation location = existing;
    location.SetName(QVPESName("Audit"));
    const std::string script = studiotest::ReadFile(location.GetFilePath());
    EXPECT_NE(script.find("def QVMain(Object:CDevice,count:int=3):"), std::string::npos) << script;
    EXPECT_NE(script.find("<tag>audit</tag>"), std::string::npos) << script;
    EXPECT_EQ(studiotest::ReadFile(existing.GetFilePath()), "def QVMain():\n    pass\n")
        << "the other is kept";
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&location));
    ASSERT_NE(view, nullptr) << "the new procedure is open";
    // The editor holds exactly what is on disk and the document is unmodified, so the script was
    // written before it was opened and a close would have nothing to save.
    EXPECT_EQ(view->GetEditor().GetText(), script);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    QTreeWidgetItem* selected = pane->Tree()->currentItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->text(0), "Audit");
}

// Two commands on the same procedure treat the disk differently. Properties changes the text in
// the editor and leaves the file alone; Save as creates a second file and leaves the first as it
// was.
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
        // The dialog reads its parameters back from the script's QVMain line, so dev appears
        // although it was never entered in a dialog.
        EXPECT_EQ(dlg->GetInputs()[0].GetName(), "dev");
        ctx.SetItemText(CDlgDefineProcedure::IDC_DESC, "Names the device");
        ctx.Press(IDOK);
    });
    // The procedure is not open before this command. Confirming the dialog opens it, because the
    // new head goes into an editor and not straight into the file.
    pane->RunCommand(CCatalogDlg::kCmdProcedureProperty);
    QVPESLocation open = location;
    auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&open));
    ASSERT_NE(view, nullptr) << "the procedure is opened to take its new head";
    const std::string text = view->GetEditor().GetText();
    EXPECT_NE(text.find("<description>Names the device</description>"), std::string::npos) << text;
    EXPECT_NE(text.find("WriteSumLog(dev.GetName())"), std::string::npos) << "the body stays";
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // The new description exists only in the modified document at this point. The save-as below
    // relies on this difference.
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
    // The copy equals the script as it was first written, without the description added in the
    // editor. Save as therefore takes the procedure from its file and not from the unsaved
    // document.
    QVPESLocation copy = location;
    copy.SetName(QVPESName("SummaryCopy"));
    EXPECT_EQ(studiotest::ReadFile(copy.GetFilePath()), script);
}

// A single note dialog serves one procedure after another, and a second dialog shows notes while
// the selection moves. The steps build on one another: Summary gets a note, while Audit stays
// without one and serves as the counterexample.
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
    // The keys go through the real editor widget, so the modified flag is set by typing, as it
    // would be for a user.
    note->Editor()->setFocus();
    QTest::keyClicks(note->Editor(), "Run after a change window.");
    EXPECT_TRUE(note->IsModified());

    // Another procedure's note: the first one is saved on the way.
    pane->Tree()->setCurrentItem(Child(checks, "Audit"));
    pane->RunCommand(CCatalogDlg::kCmdDefineNotes);
    // The pointer fetched earlier is still used: the dialog has turned to the other file, and its
    // text was replaced by Audit's empty note.
    EXPECT_EQ(note->GetFilePath(), audit.GetDocFilePath());
    EXPECT_TRUE(note->Editor()->toPlainText().isEmpty());
    EXPECT_NE(studiotest::ReadFile(summary.GetDocFilePath()).find("Run after a change window."),
              std::string::npos);

    pane->Tree()->setCurrentItem(Child(checks, "Summary"));
    pane->RunCommand(CCatalogDlg::kCmdDefineNotes);
    EXPECT_EQ(note->Editor()->toPlainText().toStdString(), "Run after a change window.");
    // Loading the text from the file does not count as an edit; otherwise moving on would save a
    // note nobody had changed.
    EXPECT_FALSE(note->IsModified());

    // Selecting a procedure with a note shows it in the pop-up beside the
    // tree; one without a note, or a catalog, hides it.
    auto* popup = dynamic_cast<CTSDetailDlg*>(ScriptbenchCenter::Instance()->GetNoteDialogEx(nullptr));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetWidget()->isVisible());
    EXPECT_EQ(popup->TitleLabel()->text().toStdString(), "Note of Procedure Summary");
    EXPECT_EQ(popup->Editor()->toPlainText().toStdString(), "Run after a change window.");
    EXPECT_TRUE(popup->Editor()->isReadOnly());
    // Audit's note was opened but nothing was typed, so it has no note to show and the pop-up
    // hides.
    pane->Tree()->setCurrentItem(Child(checks, "Audit"));
    EXPECT_FALSE(popup->GetWidget()->isVisible());
    pane->Tree()->setCurrentItem(Child(checks, "Summary"));
    EXPECT_TRUE(popup->GetWidget()->isVisible());
    pane->Tree()->setCurrentItem(checks);
    EXPECT_FALSE(popup->GetWidget()->isVisible());

    // Closing the studio saves a changed note and lets the editor go.
    note->Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(note->Editor(), " Twice.");
    // No message box answer is prepared: the changed note is expected to be saved on closing
    // without a question. The note pointer is not used after this line.
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    EXPECT_NE(studiotest::ReadFile(summary.GetDocFilePath()).find("window. Twice."), std::string::npos);
    EXPECT_EQ(ScriptbenchCenter::Instance()->GetNoteDialog(nullptr), nullptr)
        << "no studio frame, no note editor";
}
