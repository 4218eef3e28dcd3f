// The procedure studio's editor through the centre the program calls: script
// documents opened from the library, edited, saved and reopened; the syntax
// check (which writes nothing into the library) and its jump to the line;
// completion, which never keeps the keys waiting for the interpreter lock;
// indentation and search; the style sets and the Configuration dialog.
#include "LockHolder.h"
#include "TestEnv.h"

#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgIntelligence.h"
#include "scriptbench/CDlgReplace.h"
#include "scriptbench/CDlgUIOptions.h"
#include "scriptbench/Codesense.h"
#include "scriptbench/CompletionWorker.h"
#include "scriptbench/PropSet.h"
#include "scriptbench/ScriptbenchCenterImpl.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"
#include "scriptbench/SyntaxAssistant.h"

#include "corelib/CConf.h"
#include "corelib/CMarkup.h"
#include "taskcore/PythonHelper.h"

#include "scriptbench/ScintillaApi.h"
#include <QElapsedTimer>
#include <QTest>

#include <map>

namespace fs = std::filesystem;
using namespace scriptbench;
using Sci = QsciScintillaBase;
using studiotest::LockHolder;

namespace {

const char* kScript = "import pylib_init\n"
                      "def QVMain(dev:CDevice):\n"
                      "    name = dev.GetName()\n"
                      "    WriteSumLog(name)\n";

const char* kBroken = "import pylib_init\n"
                      "def QVMain(dev:CDevice):\n"
                      "    name = dev.GetName()\n"
                      "    WriteSumLog(name)\n"
                      "    if name ==\n"
                      "        pass\n";

// The buffer has one byte more than the text because Scintilla ends the range with a zero byte;
// the resize cuts it off again. A line of 10 characters needs 11 bytes. The end position lies
// before the line break, so the break is not returned.
std::string Line(CScintillaWnd& editor, int line) {
    const long start = editor.SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = editor.SendEditor(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    std::string text(static_cast<size_t>(end - start) + 1, '\0');
    editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    text.resize(static_cast<size_t>(end - start));
    return text;
}

int CaretLine(CScintillaWnd& editor) {
    return static_cast<int>(editor.SendEditor(
        Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(editor.SendEditor(Sci::SCI_GETCURRENTPOS))));
}

void CaretToEndOfLine(CScintillaWnd& editor, int line) {
    editor.SendEditor(Sci::SCI_GOTOPOS,
                      static_cast<unsigned long>(editor.SendEditor(Sci::SCI_GETLINEENDPOSITION, line)));
}

// Tests open procedures through the centre, then type into real editor widgets and send commands
// to the frame. The modal answers and the message filter last from SetUp to TearDown. The frame is
// looked up each time it is needed, as it exists only while the studio is open.
class EditorTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        // Keys reach the studio's windows first, as the program's message
        // filter hands them on.
        win32::SetMessageFilter([](MSG& msg) {
            // With no studio open the filter returns false and the message goes its normal way. A
            // true result from the frame means that the message was used up there.
            CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
            return frame && frame->WalkPreTranslateTree(&msg);
        });
    }
    void TearDown() override {
        if (CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny()) {
            // With the flags cleared, closing asks nothing. A test that has already closed the
            // studio skips this block because FrameIfAny returns null.
            for (CDocTemplate* t : StudioDocManager::Instance()->Templates())
                for (CDocument* d : std::vector<CDocument*>(t->Documents()))
                    d->SetModifiedFlag(FALSE);
            frame->SendMessage(WM_CLOSE);
        }
        testsupport::PumpEvents(20);
        // The filter is taken away after the frame has closed and its pending events have run, and
        // before the centre is destroyed.
        win32::SetMessageFilter(nullptr);
        answers.reset();
        ScriptbenchCenter::Destroy();
        StudioTest::TearDown();
    }

    // Opens a location as the output pane's "Edit Procedure" does.
    CDPDoc* Open(QVPESLocation location) {
        // The location is taken by value because the calls want a pointer to one that can be
        // changed. If no script view is found for it, the result is null, which the tests check
        // before going on.
        ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
        auto* view = dynamic_cast<CDPEView*>(StudioDocManager::Instance()->FindViewByLocation(&location));
        return view ? view->GetDocument() : nullptr;
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

// Follows one document from opening to reopening and checks that the title, tab, modified flag and
// file agree. The file is overwritten from outside in between, so that text from the editor and
// text from the disk can be told apart.
TEST_F(EditorTest, EditShowsInTheTitleSaveWritesTheLibraryFileAndReopenShowsIt) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", kScript);
    CDPDoc* doc = Open(location);
    ASSERT_NE(doc, nullptr);
    CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTabClient().GetItemCount(), 1);
    EXPECT_EQ(doc->GetTitle().str(), "Summary");
    EXPECT_FALSE(doc->IsModified());
    CScintillaWnd& editor = doc->GetScriptView()->GetEditor();
    EXPECT_EQ(editor.GetText(), kScript);
    // The Python lexer styles the keyword "def".
    editor.SendEditor(Sci::SCI_COLOURISE, 0, -1);
    // Position 18 is the "d" of "def", just after the first line and its break. Style 5 is the one
    // the style set names Python Keyword.
    EXPECT_EQ(editor.SendEditor(Sci::SCI_GETSTYLEAT, 18), 5);

    CaretToEndOfLine(editor, 3);
    QTest::keyClicks(editor.GetWidget(), "  # checked");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle().str(), "Summary*");
    EXPECT_EQ(frame->GetWindowText().str(), "Summary* - Procedure Studio");
    // The tab's text is compared by its beginning only: rfind with position 0 can match nowhere
    // but at the start.
    EXPECT_EQ(frame->GetTabClient().GetItemText(0).str().rfind("Summary*", 0), 0u)
        << frame->GetTabClient().GetItemText(0).str();

    // Opening it again activates the open document and does not read the file.
    studiotest::WriteFile(location.GetFilePath(), "changed elsewhere\n");
    EXPECT_EQ(Open(location), doc);
    EXPECT_NE(editor.GetText().find("# checked"), std::string::npos);

    frame->SendMessage(WM_COMMAND, 34478, 0); // Save
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle().str(), "Summary");
    // The save replaces the text put in from outside, since what counts is the content of the open
    // document.
    const std::string saved = studiotest::ReadFile(location.GetFilePath());
    EXPECT_NE(saved.find("WriteSumLog(name)  # checked"), std::string::npos) << saved;
    for (const auto& entry : fs::directory_iterator(fs::path(location.GetFilePath()).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary left";

    // Closed and opened again, the document shows the saved text.
    QVPESLocation again = location;
    // The document was saved, so closing asks no question. The tab must be gone, which makes the
    // next opening read the file anew.
    ASSERT_TRUE(StudioDocManager::Instance()->CloseByLocation(&again));
    EXPECT_EQ(frame->GetTabClient().GetItemCount(), 0);
    CDPDoc* reopened = Open(location);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetScriptView()->GetEditor().GetText(), saved);
    EXPECT_FALSE(reopened->IsModified());
}

// An id of 0 gives an empty document bound to the location's path, even though a file exists
// there. The second half sends workspace node events that must leave this document open.
TEST_F(EditorTest, IdZeroMakesANewDocumentAndNodeRemovalClosesNoStudioDocument) {
    QVPESLocation location = studiotest::WriteProcedure("Summary", kScript);
    auto* doc =
        dynamic_cast<CDPDoc*>(StudioDocManager::Instance()->OpenOrActivate(QVGuid2(0), &location, 1, true));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetScriptView()->GetEditor().GetText(), "") << "a new document does not read the file";
    EXPECT_EQ(doc->GetPathName().str(), location.GetFilePath());
    EXPECT_EQ(doc->m_objectId, QVGuid2(0));
    // Workspace nodes going away close documents by a template the studio
    // does not have: nothing closes.
    QVGuid2 node(0);
    EventDispatcher::Instance()->DoBefore(StudioDocManager::kEventWorkspaceNode, 83, nullptr, &node);
    EventDispatcher::Instance()->DoAfter(StudioDocManager::kEventWorkspaceNode, 81, nullptr, &node);
    EXPECT_EQ(StudioDocManager::Instance()->FindViewByLocation(&location), doc->GetScriptView());
    // Closing by the id directly must also report that nothing was closed.
    EXPECT_FALSE(StudioDocManager::Instance()->CloseById(node));
}

// The same close is tried twice with one unsaved letter: Cancel must leave the frame in place, and
// No must close it without touching the file.
TEST_F(EditorTest, CloseQuestionCancelKeepsTheStudioAndNoDropsTheChange) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", kScript);
    CDPDoc* doc = Open(location);
    ASSERT_NE(doc, nullptr);
    CScintillaWnd& editor = doc->GetScriptView()->GetEditor();
    QTest::keyClicks(editor.GetWidget(), "x");
    CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
    // The answers are given one at a time, just before the close they belong to, so that each
    // close meets the answer meant for it.
    answers->AnswerMessageBox("Do you want to save the procedure?", IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(StudioDocManager::Instance()->FrameIfAny(), frame) << "Cancel keeps the studio open";
    answers->AnswerMessageBox("Do you want to save the procedure?", IDNO);
    frame->SendMessage(WM_CLOSE);
    // The events are pumped before the frame is looked up, so that closing work left for the event
    // loop is finished.
    testsupport::PumpEvents(20);
    EXPECT_EQ(StudioDocManager::Instance()->FrameIfAny(), nullptr);
    EXPECT_EQ(studiotest::ReadFile(location.GetFilePath()), kScript);
}

// Here the centre is destroyed directly instead of closing the frame, and Yes must still write the
// change. TearDown destroys the centre once more, so Destroy has to bear a second call.
TEST_F(EditorTest, ProgramShutDownAsksToSaveAnOpenChange) {
    const QVPESLocation location = studiotest::WriteProcedure("Summary", kScript);
    CDPDoc* doc = Open(location);
    ASSERT_NE(doc, nullptr);
    CaretToEndOfLine(doc->GetScriptView()->GetEditor(), 3);
    QTest::keyClicks(doc->GetScriptView()->GetEditor().GetWidget(), "  # kept");
    answers->AnswerMessageBox("Do you want to save the procedure?", IDYES);
    ScriptbenchCenter::Destroy();
    testsupport::PumpEvents(20);
    EXPECT_EQ(StudioDocManager::Instance()->FrameIfAny(), nullptr);
    EXPECT_NE(studiotest::ReadFile(location.GetFilePath()).find("WriteSumLog(name)  # kept"),
              std::string::npos);
}

// Runs the check on a script with a known error, then jumps from the report to the script. The
// jump is tried on a traceback line and on a plain one, which must leave the caret alone.
TEST_F(EditorTest, SyntaxErrorIsListedWithItsLineAndTheDoubleClickSelectsIt) {
    CDPDoc* doc = Open(studiotest::WriteProcedure("Broken", kBroken));
    ASSERT_NE(doc, nullptr);
    CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
    auto* results = dynamic_cast<CDlgSyntaxCheck*>(frame->GetSyntaxResults());
    ASSERT_NE(results, nullptr);
    frame->SendMessage(WM_COMMAND, 34514, 0); // Check Syntax
    // The command does not deliver the report at once. The pane opening is the sign that it has
    // arrived, and the wait gives up after 20 seconds.
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return !frame->GetPaneManager().FindPane(kPaneSyntax)->IsClosed(); },
                               20000, "the results pane"));
    CScintillaWnd& list = results->GetEditor();
    const std::string report = list.GetText();
    EXPECT_NE(report.find("Broken.py\", line 5"), std::string::npos) << report;
    EXPECT_NE(report.find("SyntaxError"), std::string::npos) << report;

    // Double-click on the traceback line: the script's line 5 is selected.
    int traceback = -1;
    // The last line that names a file is kept. The report itself is asserted to hold such a line
    // before the jump is tried.
    for (int l = 0; l < list.SendEditor(Sci::SCI_GETLINECOUNT); ++l)
        if (Line(list, l).find("File \"") != std::string::npos)
            traceback = l;
    ASSERT_GE(traceback, 0) << report;
    list.SendEditor(Sci::SCI_COLOURISE, 0, -1);
    // The jump works from the line the caret is on in the results, so the caret is placed there
    // first.
    list.SendEditor(Sci::SCI_GOTOLINE, static_cast<unsigned long>(traceback));
    list.JumpToError();
    CScintillaWnd& editor = doc->GetScriptView()->GetEditor();
    EXPECT_EQ(CaretLine(editor), 4);
    // SCI_MARKERGET returns a bit mask with one bit per marker number; masking with 1 looks at
    // marker 0 alone.
    EXPECT_EQ(editor.SendEditor(Sci::SCI_MARKERGET, 4) & 1, 1) << "the line is marked";

    // A plain line of the results changes nothing.
    editor.SendEditor(Sci::SCI_GOTOPOS, 0);
    list.SendEditor(Sci::SCI_GOTOLINE,
                    static_cast<unsigned long>(list.SendEditor(Sci::SCI_GETLINECOUNT) - 1));
    list.JumpToError();
    EXPECT_EQ(CaretLine(editor), 0);
}

TEST_F(EditorTest, CleanScriptReportsNoErrors) {
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", kScript));
    ASSERT_NE(doc, nullptr);
    CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
    frame->SendMessage(WM_COMMAND, 34514, 0);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return !frame->GetPaneManager().FindPane(kPaneSyntax)->IsClosed(); },
                               20000, "the results pane"));
    // The report must equal the fixed text exactly, so no traceback or extra output may come with
    // it.
    EXPECT_EQ(dynamic_cast<CDlgSyntaxCheck*>(frame->GetSyntaxResults())->GetEditor().GetText(),
              SyntaxAssistant::kCleanReport);
}

namespace {
// Every file under root with its bytes: the folder as the catalog pane
// would list it.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? studiotest::ReadFile(entry.path()) : "<folder>";
    return files;
}
} // namespace

// The check is run on a clean and on a broken script, as both outcomes must leave the folder
// untouched. The comparison covers names and contents.
TEST_F(EditorTest, SyntaxCheckLeavesTheLibraryFolderAsItWasByteForByte) {
    for (const char* script : {kScript, kBroken}) {
        const QVPESLocation location = studiotest::WriteProcedure("Summary", script);
        // Two levels up from the file: the first parent is the catalog's folder, the second the
        // one that holds the catalogs. Files written beside the catalog are noticed too.
        const fs::path library = fs::path(location.GetFilePath()).parent_path().parent_path();
        CDPDoc* doc = Open(location);
        ASSERT_NE(doc, nullptr);
        // Taken after the document has been opened, so that only what happens during the check can
        // make a difference.
        const std::map<std::string, std::string> before = Snapshot(library);
        CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
        auto* results = dynamic_cast<CDlgSyntaxCheck*>(frame->GetSyntaxResults());
        ASSERT_NE(results, nullptr);
        // The old result is cleared so that the wait below can tell a new report from the one of
        // the previous round.
        results->SetResultText("");
        frame->SendMessage(WM_COMMAND, 34514, 0);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !results->GetEditor().GetText().empty(); }, 20000,
                                           "the syntax report"));
        // Compares two yes-or-no values: the report must be the clean one for kScript and must
        // differ from it for kBroken. The script is told by its pointer, which works because the
        // loop runs over the same two constants.
        EXPECT_EQ(results->GetEditor().GetText() == SyntaxAssistant::kCleanReport, script == kScript)
            << results->GetEditor().GetText();
        EXPECT_EQ(Snapshot(library), before) << "the check wrote into the library";
        QVPESLocation open = location;
        // The next round writes another script to the same location. Were the document still open,
        // opening would merely activate it and the old text would be checked again.
        ASSERT_TRUE(StudioDocManager::Instance()->CloseByLocation(&open));
    }
}

// Goes from the typed dot to the inserted member. The names must come from the type given for dev
// in the script's signature, since nothing else says what dev is.
TEST_F(EditorTest, CompletionAfterTheDeviceListsItsMembersAndInsertsTheChoice) {
    CConf("canvas.ini").SetValue("Python_Editor", "Intelligence", true);
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", kScript));
    ASSERT_NE(doc, nullptr);
    CScintillaWnd& editor = doc->GetScriptView()->GetEditor();
    CaretToEndOfLine(editor, 3);
    QTest::keyClick(editor.GetWidget(), Qt::Key_Return);
    QTest::keyClicks(editor.GetWidget(), "dev.");
    // The list is filled later than the key press, so the test waits for it. The view may have no
    // list object yet, hence the null check.
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            CDlgIntelligence* list = doc->GetScriptView()->GetCompletionList();
            return list && list->IsShown();
        },
        10000, "the completion list"));
    CDlgIntelligence* list = doc->GetScriptView()->GetCompletionList();
    // This copy is used below to turn the selected index into a name, so it must keep the order of
    // the list while the selection moves.
    const std::vector<std::string> names = list->Names();
    for (const char* member : {"GetName", "GetConfig", "WriteNote"})
        EXPECT_NE(std::find(names.begin(), names.end(), member), names.end()) << member;
    QTest::keyClicks(editor.GetWidget(), "GetC");
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            return list->GetSelected() >= 0 && names[static_cast<size_t>(list->GetSelected())] == "GetConfig";
        },
        10000, "GetConfig selected"));
    // Enter goes to the list here and not into the text: the choice takes the place of the typed
    // "GetC", and no line break is added.
    QTest::keyClick(editor.GetWidget(), Qt::Key_Return);
    testsupport::PumpEvents(20);
    EXPECT_EQ(Line(editor, 4), "    dev.GetConfig");
    EXPECT_FALSE(list->IsShown());
}

// Another thread keeps the interpreter lock while the device's name and the dot are typed. Typing
// must go on, the request must be dropped at its time limit, and a later request must work again.
TEST_F(EditorTest, TypingWhileAnotherThreadHoldsTheLockNeitherWaitsNorShowsALateList) {
    CConf("canvas.ini").SetValue("Python_Editor", "Intelligence", true);
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", kScript));
    ASSERT_NE(doc, nullptr);
    CDPEView* view = doc->GetScriptView();
    CScintillaWnd& editor = view->GetEditor();
    CaretToEndOfLine(editor, 3);
    QTest::keyClick(editor.GetWidget(), Qt::Key_Return);
    // Events left from Enter are handled before the lock is taken, so that they do not mix with
    // the measured keys.
    testsupport::PumpEvents(50);
    const auto shown = [&] { return view->GetCompletionList() && view->GetCompletionList()->IsShown(); };
    {
        // The block limits how long the lock can stay taken: the holder is gone at its end even
        // though Release is called earlier.
        LockHolder holder;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(editor.GetWidget(), "dev.");
        // The limit is generous so that a slow machine passes; keys that waited for the lock would
        // hang far longer, since it is released only further below.
        EXPECT_LT(clock.elapsed(), 3000) << "the keys waited for the interpreter lock";
        // Past the time limit with the lock still taken.
        testsupport::PumpEvents(static_cast<int>(CompletionWorker::kLimit.count()) + 300);
        EXPECT_FALSE(shown());
        holder.Release();
        // Gives a late answer time to arrive. Without this wait the next check would pass even if
        // the list appeared a moment later.
        testsupport::PumpEvents(300);
        EXPECT_FALSE(shown()) << "a request given up shows nothing afterwards";
    }
    EXPECT_EQ(Line(editor, 4), "    dev.");
    // Further letters start a new request, and the list then offers names for the same dot typed
    // while the lock was taken.
    QTest::keyClicks(editor.GetWidget(), "Get");
    ASSERT_TRUE(testsupport::PumpUntil(shown, 10000, "the list once the lock is free"));
    const std::vector<std::string> names = view->GetCompletionList()->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "GetName"), names.end());
}

// The script contains an expression with a visible effect, creating a file. Completion must find
// members for names it can work out from the text, and the file must not appear.
TEST_F(EditorTest, CompletionNamesComeFromNamesNeverFromRunningTheScript) {
    const fs::path marker = fs::path(HomeFolder()) / "ran";
    // Opening the marker for writing would create it, so its absence proves that the expression
    // was not run. QuoteString turns the path into a Python literal, which keeps backslashes and
    // quotes in it from breaking the source.
    const std::string source = "import os\n"
                               "def QVMain(dev:CDevice):\n"
                               "    made = CDevice('a')\n"
                               "    odd = (open(" +
                               PythonHelper::QuoteString(marker.string()) + ", 'w').close)()\n";
    // The service is called directly on this thread and not through the worker, so the interpreter
    // lock has to be held for the rest of the test.
    PythonHelper::GilLock lock;
    Codesense* service = Codesense::Instance();
    ASSERT_NE(service, nullptr);
    // The source is stored under a module name, and the later calls must use the same name to be
    // answered from it.
    service->Parse("__test__", source);
    struct Case {
        const char* expression;
        const char* member;
    } cases[] = {
        {"    dev.", "GetName"}, {"    made.", "WriteNote"}, {"x = os.", "path"}, {"    os.path.", "join"}};
    for (const Case& c : cases) {
        const std::string names = service->Complete("__test__", c.expression, 3);
        // The line breaks on both sides make the search match a whole name: "path" is not
        // satisfied by "pathsep".
        EXPECT_NE(("\n" + names + "\n").find("\n" + std::string(c.member) + "\n"), std::string::npos)
            << c.expression << "\n"
            << names;
    }
    // What odd holds is the result of a call and could be learned only by running it, so the
    // answer is empty rather than a guess.
    EXPECT_EQ(service->Complete("__test__", "    odd.", 3), "");
    EXPECT_FALSE(fs::exists(marker)) << "completion evaluated the script";
}

// The dot or opening parenthesis stays with the expression, and what follows is the part already
// typed: "foo(dev.Get" splits into "foo(dev." and "Get". Without such a sign, as in "name", the
// whole line is the expression and the typed part is empty.
TEST_F(EditorTest, CompletionContextSplitsTheLineAtTheLastDotOrParenthesis) {
    struct Case {
        const char* line;
        const char* expression;
        const char* typed;
    } cases[] = {
        {"os.", "os.", ""},
        {"x = os.pa", "x = os.", "pa"},
        {"foo(dev.Get", "foo(dev.", "Get"},
        {"print(na", "print(", "na"},
        {"name", "name", ""},
        {"f(a).b)", "f(a).b)", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string expression, typed;
        CDPEView::SplitCompletionContext(c.line, expression, typed);
        EXPECT_EQ(expression, c.expression) << c.line;
        EXPECT_EQ(typed, c.typed) << c.line;
    }
}

TEST_F(EditorTest, EnterIndentsAfterABlockKeywordAndKeepsTheIndentOtherwise) {
    const char* text = "def f():\n    if x:\n    y = 1\nfor a in b:";
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", text));
    ASSERT_NE(doc, nullptr);
    CScintillaWnd& editor = doc->GetScriptView()->GetEditor();
    struct Case {
        int line;
        int indent;
    } cases[] = {{1, 8}, {2, 4}, {3, 4}};
    for (const Case& c : cases) {
        CaretToEndOfLine(editor, c.line);
        QTest::keyClick(editor.GetWidget(), Qt::Key_Return);
        EXPECT_EQ(editor.SendEditor(Sci::SCI_GETLINEINDENTATION, c.line + 1), c.indent)
            << "after line " << c.line;
        EXPECT_EQ(editor.SendEditor(Sci::SCI_GETCURRENTPOS),
                  editor.SendEditor(Sci::SCI_GETLINEINDENTPOSITION, c.line + 1))
            << "the caret follows the indentation";
        // Puts the original text back, because the added line would shift the line numbers of the
        // cases that follow.
        editor.SetText(text);
    }
}

// The text has a single match, and replacing it leaves none. The second search must then report
// this in a message and return false.
TEST_F(EditorTest, SearchingPastTheOnlyMatchSaysCannotFind) {
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", kScript));
    ASSERT_NE(doc, nullptr);
    CScintillaWnd& editor = doc->GetScriptView()->GetEditor();
    editor.SendEditor(Sci::SCI_GOTOPOS, 0);
    EXPECT_TRUE(editor.Find(4, true, "WriteSumLog"));
    // Works on the match the search has just selected, so it has to follow a successful Find
    // directly.
    editor.ReplaceFound("WriteLog");
    EXPECT_NE(editor.GetText().find("    WriteLog(name)"), std::string::npos);
    answers->AnswerMessageBox("Cannot find \"WriteSumLog\"", IDOK);
    EXPECT_FALSE(editor.Find(4, true, "WriteSumLog"));
    // Exactly one message in total, so the first, successful search showed none.
    EXPECT_EQ(answers->Seen().size(), 1u);
}

// Each "a" becomes "aa", so the replacement contains the text searched for. Going on after the
// inserted text gives three replacements and six letters; searching the inserted text again would
// never end.
TEST_F(EditorTest, ReplaceAllNeverFindsTheTextItPutIn) {
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", "aaa"));
    ASSERT_NE(doc, nullptr);
    CDPEView* view = doc->GetScriptView();
    view->GetEditor().SendEditor(Sci::SCI_GOTOPOS, 0);
    StudioDocManager::Instance()->FrameIfAny()->SendMessage(WM_COMMAND, 57641, 0); // Replace
    CFindReplaceDialog* dlg = view->GetFindDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->GetDlgItem(CFindReplaceDialog::kIdFind)->SetWindowText("a");
    dlg->GetDlgItem(CFindReplaceDialog::kIdReplaceWith)->SetWindowText("aa");
    // Replace All ends when no match is left and says so in a message, which needs an answer
    // before the button is pressed.
    answers->AnswerMessageBox("Cannot find \"a\"", IDOK);
    dlg->Press(CFindReplaceDialog::kIdReplaceAll);
    EXPECT_EQ(view->GetEditor().GetText(), "aaaaaa");
    // Find Next repeats the last search.
    view->GetEditor().SendEditor(Sci::SCI_GOTOPOS, 0);
    view->SendMessage(WM_COMMAND, 34517, 0);
    EXPECT_EQ(view->GetEditor().SendEditor(Sci::SCI_GETSELECTIONEND), 1);
    dlg->Press(IDCANCEL);
    // The dialog is not modal and belongs to the view; after Cancel the view must no longer hold a
    // pointer to it.
    EXPECT_EQ(view->GetFindDialog(), nullptr);
}

// The dialog is tested without an editor: a recorder takes the place of the actions and notes the
// calls in order. Find Next, Replace and Replace All must leave the dialog open, and Cancel alone
// ends it.
TEST_F(EditorTest, ReplaceDialogHandsEveryButtonToItsActionAndEnterKeepsItOpen) {
    struct Recorder : IReplaceAction {
        // Notes the case option as well; the other two leave it out, so the expected list shows it
        // for the searches alone.
        void FindNext(CWnd*, const CString& find, BOOL matchCase) override {
            calls.push_back("next " + find.str() + (matchCase ? " case" : ""));
        }
        void Replace(CWnd*, const CString& find, const CString& with, BOOL) override {
            calls.push_back("replace " + find.str() + ">" + with.str());
        }
        void ReplaceAll(CWnd*, const CString& find, const CString& with, BOOL) override {
            calls.push_back("all " + find.str() + ">" + with.str());
        }
        std::vector<std::string> calls;
    } action;
    CDlgReplace dlg(&action, nullptr);
    answers->AnswerDialog("CDlgReplace", [](win32::ModalContext& ctx) {
        ctx.SetItemText(CDlgReplace::kIdFind, "lines");
        ctx.SetItemText(CDlgReplace::kIdReplaceWith, "rows");
        ctx.Press(IDOK); // Enter: Find Next
        EXPECT_FALSE(ctx.Ended()) << "Find Next keeps the dialog open";
        // The same search is sent again with the option on, so that the two recorded calls differ
        // in the case flag only.
        ctx.SetCheck(CDlgReplace::kIdMatchCase, 1);
        ctx.Press(IDOK);
        ctx.Press(CDlgReplace::kIdReplace);
        ctx.Press(CDlgReplace::kIdReplaceAll);
        ctx.Press(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(action.calls, (std::vector<std::string>{"next lines", "next lines case", "replace lines>rows",
                                                      "all lines>rows"}));
}

// Load behaves differently for three states of the file: a missing one is created with the
// defaults, a valid one is taken as it is, and one with another root is refused without being
// changed.
TEST_F(EditorTest, StyleSetsAreWrittenWithTheirDefaultsAndReadBack) {
    PropSet fresh;
    // The test needs a home folder without a style file, since otherwise nothing would show that
    // Load writes the defaults.
    ASSERT_FALSE(fs::exists(fresh.GetPath()));
    ASSERT_TRUE(fresh.Load());
    ASSERT_TRUE(fs::exists(fresh.GetPath())) << "the defaults are written";
    EXPECT_EQ(fresh.m_keywords, PropSet::DefaultKeywords());
    // A second object reads the file just written, so equal values prove that they survive writing
    // and reading.
    PropSet read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.m_elementStyles, PropSet::DefaultElementStyles());
    EXPECT_EQ(read.m_globalStyles, PropSet::DefaultGlobalStyles());
    EXPECT_EQ(read.m_keywords, PropSet::DefaultKeywords());
    ASSERT_EQ(read.m_elementStyles.size(), 16u);
    EXPECT_EQ(read.m_elementStyles[5].fore, 0x407FFFu);
    EXPECT_EQ(PropSet::StyleName(5), "Python Keyword");
    EXPECT_EQ(PropSet::StyleName(33), "LineNumber");
    // A style number without a name gives an empty string and no error.
    EXPECT_EQ(PropSet::StyleName(40), "");

    // An entry without "Fore" keeps the colour of the one before it.
    studiotest::WriteFile(read.GetPath(), "<Root><PropSet>"
                                          "<ElementStyle><Style>0</Style><Fore>255</Fore><Back>1</Back>"
                                          "<Size>9</Size><Face/></ElementStyle>"
                                          "<ElementStyle><Style>1</Style><Back>2</Back><Size>0</Size>"
                                          "<Face>Mono</Face></ElementStyle>"
                                          "<ElementKeyword><Keyword>if else</Keyword></ElementKeyword>"
                                          "</PropSet></Root>");
    PropSet partial;
    ASSERT_TRUE(partial.Load());
    // Two styles and not sixteen: the entries of the file replace the defaults and are not merged
    // with them. The second has no colour of its own and takes 255 from the first; the keywords
    // follow the file as well.
    ASSERT_EQ(partial.m_elementStyles.size(), 2u);
    EXPECT_EQ(partial.m_elementStyles[1].fore, 255u);
    EXPECT_EQ(partial.m_elementStyles[1].face, "Mono");
    EXPECT_EQ(partial.m_keywords, std::vector<std::string>{"if else"});

    // Another root: refused, and the file stays as it is.
    const std::string foreign = "<Other><PropSet/></Other>";
    studiotest::WriteFile(read.GetPath(), foreign);
    // Refusal must not fall back to writing the defaults, as happens for a missing file, because
    // that would destroy somebody else's content.
    PropSet refused;
    EXPECT_FALSE(refused.Load());
    EXPECT_EQ(studiotest::ReadFile(read.GetPath()), foreign);
}

// The dialog is opened twice by the frame's command. First a change is cancelled and the file
// compared, then a background is confirmed and looked for in the preview, the file and the open
// editor.
TEST_F(EditorTest, ConfigurationDialogShowsTheKeywordStyleAndOkWritesTheDefaultBackground) {
    CDPDoc* doc = Open(studiotest::WriteProcedure("Summary", kScript));
    ASSERT_NE(doc, nullptr);
    CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny();
    // Cancel after a change leaves the file alone.
    PropSet().Load();
    const std::string before = studiotest::ReadFile(PropSet::DefaultPath());
    answers->AnswerDialog("CDlgUIOptions", [](win32::ModalContext& ctx) {
        auto* dlg = static_cast<CDlgUIOptions*>(ctx.Object());
        EXPECT_EQ(dlg->StyleOfEntry(5)->fore, 0x407FFFu);
        EXPECT_EQ(dlg->StyleOfEntry(5)->size, 9);
        // Changes the style the dialog is working on, so that Cancel has something to drop.
        dlg->StyleOfEntry(5)->fore = 0x123456;
        ctx.Press(CDlgUIOptions::kIdCancel);
    });
    frame->SendMessage(WM_COMMAND, kCmdEditorConfig, 0);
    EXPECT_EQ(studiotest::ReadFile(PropSet::DefaultPath()), before);

    answers->AnswerDialog("CDlgUIOptions", [](win32::ModalContext& ctx) {
        auto* dlg = static_cast<CDlgUIOptions*>(ctx.Object());
        // The entry has to be chosen before the colour, since the picker's colour goes to the
        // selected entry.
        ASSERT_TRUE(ctx.SetItemText(CDlgUIOptions::kIdStyle, "Default"));
        auto* back = static_cast<CXTPColorPicker*>(CWnd::FromHandle(
            reinterpret_cast<CWnd*>(dlg)->GetDlgItem(CDlgUIOptions::kIdBack)->GetSafeHwnd()));
        back->ChooseColor(0x00EEDDCC);
        // Style 5 is checked although Default was chosen: a background set for Default spreads to
        // the other styles, and the preview shows it before OK.
        EXPECT_EQ(dlg->Preview().SendEditor(Sci::SCI_STYLEGETBACK, 5), 0x00EEDDCC) << "the preview follows";
        ctx.Press(CDlgUIOptions::kIdOk);
    });
    frame->SendMessage(WM_COMMAND, kCmdEditorConfig, 0);
    // A new object reads the file again, so the checks below see what OK wrote and not values
    // still held by the dialog.
    PropSet after;
    ASSERT_TRUE(after.Load());
    for (const PropSet::Style& s : after.m_elementStyles)
        EXPECT_EQ(s.back, 0x00EEDDCCu) << s.style;
    EXPECT_EQ(after.m_keywords, PropSet::DefaultKeywords()) << "OK keeps the keywords";
    // The open editor takes the new settings.
    EXPECT_EQ(doc->GetScriptView()->GetEditor().SendEditor(Sci::SCI_STYLEGETBACK, 5), 0x00EEDDCC);
}

} // namespace
