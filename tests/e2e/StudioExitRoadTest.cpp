// The program's Exit with unsaved studio documents: the engineer changes the
// sample group "SummaryAndAudit" as a chart (and the procedure "ConfigNote"
// as a script) and chooses Exit from the application menu. Each document asks
// its own question before anything is closed: Cancel keeps the program
// running with the edits, Yes writes them, No lets them go; nothing asks a
// second time while the program goes down.
#include "ProcedureRoadFixture.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "corelib/QVFileSystem.h"
#include "scriptbench/ScintillaApi.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "testsupport/GuiTest.h"

#include "activex/FlowChartControl.h"
#include "taskcore/QVPESLocation.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdOpenStudio = 34470, kCmdDrawProcess = 33204, kCmdDrawPointer = 34665,
               kCmdCatalogNote = 34501;
// TimesAsked finds a question by substring, and neither of these two texts contains the other, so
// the chart's and the script's questions are counted apart.
constexpr const char* kSaveGroup = "Do you save the procedure?";
constexpr const char* kSaveScript = "Do you want to save the procedure?";

using procedureroad::ReadFile;

class StudioExitRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    void PrepareFolders() override { UseCopyOfSystemFolder(); }
    // The note test installs a hook that captures one of its local variables by reference, so the
    // hook must not outlive that test. Setting an empty one is harmless for the tests that never
    // installed any.
    void RestoreFolders() override {
        QVFileSystem::SetShellOpenHook({});
        RestoreSystemFolder();
    }

    // Fills frame, studioWidget and area, which the other helpers use without checking them. A
    // failed ASSERT returns only from this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void StartStudio() {
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
        CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
        ASSERT_NE(studio, nullptr);
        studioWidget = studio->GetWidget();
        studioWidget->resize(1300, 760);
        area = studioWidget->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
    }

    // The sample procedure's note from the catalog pane's menu.
    QTextEdit* OpenNote(CWnd*& note) {
        QTreeWidget* tree = procedureroad::CatalogTree(studioWidget);
        // ASSERT_* needs a function returning void, so failures here are recorded with EXPECT and
        // a null return, and the caller's own ASSERT_NE ends the test.
        EXPECT_NE(tree, nullptr);
        QTreeWidgetItem* procedure = tree ? procedureroad::ShowSampleItem(tree, "ConfigNote") : nullptr;
        if (!procedure)
            return nullptr;
        tree->setCurrentItem(procedure);
        // The choice has to be registered before the menu is requested: invokeMethod on an object
        // of this thread runs the connected slots at once, inside the call.
        answers->ChooseMenuItem(kCmdCatalogNote);
        QMetaObject::invokeMethod(tree, "customContextMenuRequested",
                                  Q_ARG(QPoint, tree->visualItemRect(procedure).center()));
        testsupport::PumpEvents(20);
        note = ScriptbenchCenter::Instance()->GetNoteDialog(nullptr);
        EXPECT_NE(note, nullptr);
        return note && note->GetWidget() ? note->GetWidget()->findChild<QTextEdit*>("ProcedureNoteEditor")
                                         : nullptr;
    }

    // Needs an open tab, as the current subwindow is dereferenced unchecked. An asterisk in the
    // title is how these tests recognise unsaved changes.
    std::string Title() const { return area->currentSubWindow()->windowTitle().toStdString(); }

    // A new box drawn on the open chart: the group gains a node.
    void ChangeTheChart() {
        ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "SummaryAndAudit"));
        auto* chart = area->currentSubWindow()->findChild<activex::FlowChartControl*>();
        ASSERT_NE(chart, nullptr) << "the group opens as a flow chart";
        // Counting first keeps the check independent of how many boxes the sample has; the click
        // must add exactly one, or the test stops here instead of at a later question that never
        // comes.
        const size_t boxes = chart->Drawing().Boxes().size();
        CWnd::FromWidget(studioWidget)->SendMessage(WM_COMMAND, kCmdDrawProcess, 0);
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(40, 460));
        CWnd::FromWidget(studioWidget)->SendMessage(WM_COMMAND, kCmdDrawPointer, 0);
        ASSERT_EQ(chart->Drawing().Boxes().size(), boxes + 1);
        ASSERT_NE(Title().find('*'), std::string::npos) << Title();
    }

    void ChangeTheScript() {
        ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "ConfigNote"));
        auto* editor = area->currentSubWindow()->findChild<QsciScintillaBase*>();
        ASSERT_NE(editor, nullptr) << "the procedure opens in the editor";
        editor->setFocus();
        QTest::keyClicks(editor, "# checked");
        // The name is matched together with the asterisk because a changed chart may already be
        // open in another tab, and its asterisk alone would prove nothing about the script.
        ASSERT_NE(Title().find("ConfigNote*"), std::string::npos) << Title();
    }

    // The nodes a group file holds (read from the file itself: once the
    // program has closed, no workspace resolves locations any more).
    static size_t NodesInFile(const fs::path& file) {
        const std::string text = ReadFile(file);
        size_t count = 0;
        // The closing bracket in the pattern keeps the enclosing "<nodes>" from matching, and the
        // slash does the same for "</node>". For "<nodes><node></node><node></node></nodes>" the
        // matches are at 7 and 20, which gives 2.
        for (size_t at = text.find("<node>"); at != std::string::npos; at = text.find("<node>", at + 1))
            ++count;
        return count;
    }

    // Counts over everything seen since the test began, not since the last Exit, so a question
    // asked once in each of two Exits gives 2.
    size_t TimesAsked(const std::string& question) const {
        const auto& seen = answers->Seen();
        return std::count_if(seen.begin(), seen.end(),
                             [&](const std::string& s) { return s.find(question) != std::string::npos; });
    }

    // Exit from the application menu; true once the program has closed.
    bool ExitAndWait(const std::string& question) {
        // Earlier askings must not end the wait. On a second Exit this is 1, so the wait lasts
        // until the count reaches 2 or the main window is gone.
        const size_t before = TimesAsked(question);
        frame->SendMessage(WM_COMMAND, shell::ID_EXIT, 0);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return TimesAsked(question) > before || !app->m_pMainWnd; },
                                           20000, "the studio's question"));
        // The question is counted when it appears, which can be before the close it allows has
        // finished; the extra events let that happen before the result is read. After a true
        // result the window pointers of this fixture must not be used again, only files and
        // recorded answers.
        testsupport::PumpEvents(20);
        return app->m_pMainWnd == nullptr;
    }

    CMainFrame* frame = nullptr;
    QWidget* studioWidget = nullptr;
    QMdiArea* area = nullptr;
};

} // namespace

TEST_F(StudioExitRoadTest, CancelKeepsTheProgramAndTheEditsThenYesSavesTheChart) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());
    const QVPESLocation group = procedureroad::SampleLocation("SummaryAndAudit", enumQVPESTypeComponent);
    // rfind with position 0 can match only at the very start, so this tests that the path begins
    // with the home folder.
    ASSERT_EQ(group.GetFilePath().rfind(HomeFolder(), 0), 0u) << "the road changes a copy";
    const fs::path file = group.GetFilePath();
    const std::string before = ReadFile(file);
    const size_t nodesBefore = NodesInFile(file);
    ASSERT_GT(nodesBefore, 0u);
    ASSERT_NO_FATAL_FAILURE(ChangeTheChart());

    answers->AnswerMessageBox(kSaveGroup, IDCANCEL);
    EXPECT_FALSE(ExitAndWait(kSaveGroup)) << "Cancel keeps the program running";
    EXPECT_EQ(TimesAsked(kSaveGroup), 1u);
    // An ASSERT, because the following checks dereference the frame and the studio's widgets,
    // which is valid only while the program is still running.
    ASSERT_EQ(app->m_pMainWnd, frame);
    EXPECT_TRUE(frame->GetWidget()->isVisible());
    EXPECT_TRUE(studioWidget->isVisible()) << "the studio stays open";
    EXPECT_NE(Title().find('*'), std::string::npos) << "the chart is still modified: " << Title();
    EXPECT_EQ(ReadFile(file), before);

    // The cancelled Exit left the chart modified, so the same question comes again and gets a new
    // answer.
    answers->AnswerMessageBox(kSaveGroup, IDYES);
    // The new box has no procedure yet: the group is saved, its script not.
    answers->AnswerMessageBox("could not be generated", IDOK);
    EXPECT_TRUE(ExitAndWait(kSaveGroup)) << "Yes saves and the program closes";
    EXPECT_EQ(TimesAsked(kSaveGroup), 2u) << "asked once for this close, not again at the teardown";
    EXPECT_EQ(NodesInFile(file), nodesBefore + 1) << "the group file holds the new box";
}

TEST_F(StudioExitRoadTest, NoLetsTheChartAndTheScriptGoAndAsksEachOnce) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());
    const QVPESLocation group = procedureroad::SampleLocation("SummaryAndAudit", enumQVPESTypeComponent);
    const QVPESLocation script = procedureroad::SampleLocation("ConfigNote");
    ASSERT_EQ(script.GetFilePath().rfind(HomeFolder(), 0), 0u) << "the road changes a copy";
    const fs::path groupFile = group.GetFilePath(), scriptFile = script.GetFilePath();
    const std::string groupBefore = ReadFile(groupFile);
    const std::string scriptBefore = ReadFile(scriptFile);
    ASSERT_NO_FATAL_FAILURE(ChangeTheChart());
    ASSERT_NO_FATAL_FAILURE(ChangeTheScript());

    // The script asks first. Cancel on the chart after No on the script:
    // still running, and the script keeps its edits too.
    answers->AnswerMessageBox(kSaveScript, IDNO);
    answers->AnswerMessageBox(kSaveGroup, IDCANCEL);
    frame->SendMessage(WM_COMMAND, shell::ID_EXIT, 0);
    // Waits for the chart's question because it is the last of the two; waiting for the script's
    // could end before Cancel has been given.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return TimesAsked(kSaveGroup) == 1 || !app->m_pMainWnd; }, 20000,
                                       "the chart's question"));
    testsupport::PumpEvents(20);
    ASSERT_EQ(app->m_pMainWnd, frame) << "Cancel on any document keeps the program";
    // Every tab is checked, not just the current one: the No given for the script must not have
    // dropped its edits once a later document cancelled the Exit.
    for (QMdiSubWindow* tab : area->subWindowList())
        EXPECT_NE(tab->windowTitle().toStdString().find('*'), std::string::npos)
            << "still modified: " << tab->windowTitle().toStdString();

    EXPECT_EQ(TimesAsked(kSaveScript), 1u);
    // The earlier No does not carry over to a new Exit, so both documents ask again and each total
    // rises from 1 to 2.
    answers->AnswerMessageBox(kSaveScript, IDNO);
    answers->AnswerMessageBox(kSaveGroup, IDNO);
    EXPECT_TRUE(ExitAndWait(kSaveGroup));
    EXPECT_EQ(TimesAsked(kSaveGroup), 2u);
    EXPECT_EQ(TimesAsked(kSaveScript), 2u);
    EXPECT_EQ(ReadFile(groupFile), groupBefore);
    EXPECT_EQ(ReadFile(scriptFile), scriptBefore);
}

// The note editor keeps no question of its own: on Exit it writes the open
// note as it is, and the private folder of the attached files it opened goes
// with it.
TEST_F(StudioExitRoadTest, ExitSavesTheOpenNoteAndRemovesItsAttachmentCopies) {
    std::vector<std::string> opened;
    // Records the path handed over for opening, which is how the test learns where the private
    // copy lies. It is set before the studio starts and cleared in RestoreFolders.
    QVFileSystem::SetShellOpenHook([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(StartStudio());
    const fs::path noteFile = procedureroad::SampleLocation("ConfigNote").GetDocFilePath();
    ASSERT_EQ(noteFile.string().rfind(HomeFolder(), 0), 0u) << "the road writes into a copy";
    // With the sample's note gone, the file's existence after the Exit can come only from that
    // Exit. Removing a file that does not exist is no error.
    fs::remove(noteFile);

    CWnd* note = nullptr;
    QTextEdit* edit = OpenNote(note);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, "Checklist: ");
    // The object is inserted at the cursor, so this is remembered as its place in the text. Typed
    // at the start of a note, "Checklist: " has eleven characters and the position is 11.
    const int attachmentAt = edit->textCursor().position();
    const fs::path checklist = fs::path(HomeFolder()) / "checklist.txt";
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the dialog names it.
    std::ofstream(checklist) << "1. ping the core\n";
    answers->AnswerDialog("COleInsertDlg", [&](win32::ModalContext& m) {
        m.SetItemText(2107, checklist.string());
        m.Press(IDOK);
    });
    note->SendMessage(WM_COMMAND, scriptbench::kCmdNoteInsertObject, 0);
    QTextCursor at(edit->document());
    at.setPosition(attachmentAt);
    // cursorRect gives the caret's place at the object's left edge, in viewport coordinates; four
    // pixels to the right puts the double click on the object itself.
    QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect(at).center() + QPoint(4, 0));
    ASSERT_EQ(opened.size(), 1u) << "the attached file opens from its private copy";
    // Drops the file name and one folder level: a path of the form
    // "mapdesk-note-x/1/checklist.txt" gives "mapdesk-note-x". The prefix check below makes sure
    // that the folder expected to vanish is really that one.
    const fs::path copies = fs::path(opened[0]).parent_path().parent_path();
    ASSERT_EQ(copies.filename().string().rfind("mapdesk-note-", 0), 0u) << opened[0];
    ASSERT_TRUE(fs::exists(opened[0]));
    ASSERT_FALSE(fs::exists(noteFile)) << "not saved before the Exit";

    // No question is expected here, so the wait ends through its other condition, the main window
    // being gone.
    EXPECT_TRUE(ExitAndWait("Do you save")) << "nothing of the studio asks";
    ASSERT_TRUE(fs::exists(noteFile)) << "the note is written at the Exit";
    EXPECT_NE(ReadFile(noteFile).find("Checklist:"), std::string::npos);
    EXPECT_FALSE(fs::exists(copies)) << "the attachment copies go with the program";
}
