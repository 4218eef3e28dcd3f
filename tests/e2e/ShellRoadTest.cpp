// The Python shell's road: Mapdesk starts on the sample workspace, the
// studio's Tools menu opens the shell, statements typed with Enter are
// answered under a new prompt (a block, an exception, a run-log entry in the
// output pane), the transcript cannot be typed over, Up recalls the last statement, the typed input is saved
// without prompts or output, a restart gives a fresh interpreter without
// the banner, and closing ends the interpreter even while a statement runs;
// with completion on, typing while a long statement runs leaves the window
// turning.
#include "ProcedureRoadFixture.h"

#include "scriptbench/ScintillaApi.h"

#include "corelib/CConf.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <set>

namespace {

using Sci = QsciScintillaBase;
using procedureroad::ReadFile;
constexpr UINT kCmdOpenStudio = 34470;

std::string Text(Sci* editor) {
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    editor->SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), text.data());
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string CaretLine(Sci* editor) {
    const long caret = editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long start = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    std::string text(static_cast<size_t>(end - start) + 1, '\0');
    editor->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    text.resize(static_cast<size_t>(end - start));
    return text;
}

// The names of the completion list while it shows under the caret.
std::set<std::string> CompletionNames(Sci* editor) {
    std::set<std::string> names;
    for (QTreeWidget* list : editor->findChildren<QTreeWidget*>())
        if (list->isVisible())
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                names.insert(list->topLevelItem(i)->text(0).toStdString());
    return names;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ShellRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    // Types a line and Enter, and waits until the interpreter's answer ends
    // with a fresh prompt.
    void Enter(const std::string& line, const std::string& answer = "") {
        const std::string before = Text(editor);
        editor->setFocus();
        QTest::keyClicks(editor, QString::fromStdString(line));
        QTest::keyClick(editor, Qt::Key_Return);
        if (answer.empty())
            return;
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] { return Text(editor).size() > before.size() && EndsWith(Text(editor), answer); }, 30000,
            "the answer to " + line))
            << Text(editor);
    }

    CWnd* OpenShellFromTheStudioMenu() {
        CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(app->m_pMainWnd);
        if (!studio || !studio->GetWidget())
            return nullptr;
        QAction* entry = nullptr;
        for (QAction* a : studio->GetWidget()->findChildren<QAction*>())
            if (a->text() == "Procedure &Shell")
                entry = a;
        EXPECT_NE(entry, nullptr) << "the studio's Tools menu offers the shell";
        if (!entry)
            return nullptr;
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Procedure Shell")
                return CWnd::FromWidget(w);
        return nullptr;
    }

    Sci* editor = nullptr;
};

} // namespace

TEST_F(ShellRoadTest, StatementsAreAnsweredSavedRecalledRestartedAndTheShellClosesWhileBusy) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);

    CWnd* shell = OpenShellFromTheStudioMenu();
    ASSERT_NE(shell, nullptr) << "the shell frame opens";
    EXPECT_EQ(ScriptbenchCenter::Instance()->ShowPythonShell(), shell) << "a second request activates it";
    editor = shell->GetWidget()->findChild<Sci*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return EndsWith(Text(editor), ">>> "); }, 30000, "the prompt"));
    EXPECT_EQ(Text(editor).rfind("'''Python 3.", 0), 0u) << "the banner reads as a string literal";
    EXPECT_NE(Text(editor).find("for more information.'''\n>>> "), std::string::npos) << Text(editor);

    Enter("print(1+1)", "\n2\n>>> ");
    // A block: no prompt on its continuation lines, it runs on the empty line.
    Enter("if True:");
    Enter("print(6*7)");
    Enter("", "\n42\n>>> ");
    EXPECT_EQ(Text(editor).find("... "), std::string::npos);
    Enter("1/0", "ZeroDivisionError: division by zero\n>>> ");
    EXPECT_NE(Text(editor).find("Traceback (most recent call last):"), std::string::npos);

    // The transcript stays as it is: typing there and Backspace at the input
    // start change nothing.
    const std::string transcript = Text(editor);
    editor->SendScintilla(Sci::SCI_GOTOPOS, 5);
    QTest::keyClicks(editor, "xyz");
    editor->SendScintilla(Sci::SCI_DOCUMENTEND);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(Text(editor), transcript);

    // A run-log entry of a statement reaches the shell's page.
    Enter("WriteLog('written from the shell')", "\n>>> ");
    PESTaskResult* result = PESResultManager::Instance()->GetTempTaskResult("tempcli");
    ASSERT_NE(result, nullptr);
    const fs::path page = fs::path(result->GetHtmlFolder()) / "Shell.html";
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return ReadFile(page).find("written from the shell") != std::string::npos; }, 10000,
        "the log entry on the shell's page"));
    shell->SendMessage(WM_COMMAND, scriptbench::kCmdShellOutputPane, 0);

    // Up recalls the statements, newest first, after the prompt.
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(CaretLine(editor), ">>> WriteLog('written from the shell')");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(CaretLine(editor), ">>> 1/0");
    Enter("", "ZeroDivisionError: division by zero\n>>> ");

    // The input, without prompts and output.
    const fs::path saved = fs::path(HomeFolder()) / "typed.py";
    answers->AnswerFileDialog(saved.string());
    shell->SendMessage(WM_COMMAND, scriptbench::kCmdShellSaveInput, 0);
    const std::string typed = ReadFile(saved);
    EXPECT_EQ(typed.rfind("print(1+1)\nif True:\n    print(6*7)\n", 0), 0u) << typed;
    for (const char* shown : {">>>", "Python 3.", "\n2\n", "42", "Traceback", "ZeroDivisionError"})
        EXPECT_EQ(typed.find(shown), std::string::npos) << shown << " in\n" << typed;
    EXPECT_NE(typed.find("1/0\nWriteLog('written from the shell')\n1/0\n"), std::string::npos) << typed;

    // File > Print Preview draws the transcript.
    std::string previewText;
    answers->AnswerDialog("CPrintPreview", [&](win32::ModalContext& modal) {
        previewText = modal.Text();
        modal.Press(IDOK);
    });
    shell->SendMessage(WM_COMMAND, 0xE109, 0);
    EXPECT_EQ(previewText, "1 page");

    // A restart: the restart line, a fresh interpreter, no banner.
    Enter("kept = 5", "\n>>> ");
    shell->SendMessage(WM_COMMAND, scriptbench::kCmdShellRestart, 0);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return EndsWith(Text(editor), "===================RESTRAT===================\r\n>>> "); },
        30000, "the fresh prompt"));
    Enter("print('kept' in globals())", "\nFalse\n>>> ");
    EXPECT_EQ(Text(editor).find("'''Python", 5), std::string::npos) << "one banner only";

    // Closing while a statement runs ends the interpreter; the manager
    // forgets the frame, and the next request makes a new one.
    Enter("while True: pass");
    Enter("");
    testsupport::PumpEvents(50);
    QElapsedTimer clock;
    clock.start();
    shell->SendMessage(WM_CLOSE);
    EXPECT_LT(clock.elapsed(), 60000) << "the running statement was stopped";
    testsupport::PumpEvents(20);
    EXPECT_EQ(PESResultManager::Instance()->GetTempTaskResult("tempcli"), nullptr);
    CWnd* again = OpenShellFromTheStudioMenu();
    ASSERT_NE(again, nullptr);
    editor = again->GetWidget()->findChild<Sci*>();
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return EndsWith(Text(editor), ">>> "); }, 30000, "a new prompt"));
    // The program then closes with the shell open (the fixture's tear-down).
}

TEST_F(ShellRoadTest, TypingWithCompletionWhileAStatementRunsKeepsTheWindowTurning) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CConf("canvas.ini").SetValue("Python_Editor", "Intelligence", true);
    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* shell = OpenShellFromTheStudioMenu();
    ASSERT_NE(shell, nullptr);
    editor = shell->GetWidget()->findChild<Sci*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return EndsWith(Text(editor), ">>> "); }, 30000, "the prompt"));
    Enter("import time", "\n>>> ");
    Enter("x = 0", "\n>>> ");
    // Completion answers at the prompt: the list under the caret offers the
    // module's names.
    QTest::keyClicks(editor, "time.");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return CompletionNames(editor).count("sleep") == 1; }, 10000,
                                       "the completion list"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(editor, Qt::Key_Backspace);

    // Statements that keep the interpreter busy for a few seconds (the sum is
    // sized for about 12 s on this machine, far past the 3 s of typing, so that
    // a load that slowed the sizing cannot make it end early): a loop of
    // Python lines, and one call that never leaves C (no line of Python
    // runs meanwhile, so the interpreter never offers the lock to others).
    Enter("import itertools", "\n>>> ");
    Enter("t = time.perf_counter(); sum(itertools.repeat(1, 10**7)); "
          "n = int(12 * 10**7 / (time.perf_counter() - t))",
          "\n>>> ");
    struct Busy {
        const char* before;
        const char* statement;
        bool block; // ends with an empty line
    } const busy[] = {{"t_end = time.time() + 5", "while time.time() < t_end: x += 1", true},
                      {"x = 0", "x = sum(itertools.repeat(1, n))", false}};
    for (const Busy& b : busy) {
        Enter(b.before, "\n>>> ");
        Enter(b.statement);
        if (b.block)
            Enter("");
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longestGap = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        ticker.start(20);
        // The engineer types meanwhile; every key asks for names.
        while (clock.elapsed() < 3000) {
            QTest::keyClicks(editor, "time.ti");
            testsupport::PumpEvents(30);
            for (int i = 0; i < 7; ++i)
                QTest::keyClick(editor, Qt::Key_Backspace);
            testsupport::PumpEvents(30);
        }
        EXPECT_FALSE(EndsWith(Text(editor), "\n>>> ")) << b.statement << " was still running";
        EXPECT_LT(longestGap, 200) << "the window thread stopped turning during " << b.statement;
        ticker.stop();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return EndsWith(Text(editor), "\n>>> "); }, 60000,
                                           "the prompt after the statement"))
            << Text(editor);
        Enter("print(x > 0)", "\nTrue\n>>> ");
    }
}

// What the engineer types while a statement runs is the next statement: it
// stays after the prompt the statement's end brings, with no indentation the
// running line gave it, and Enter runs it.
TEST_F(ShellRoadTest, WhatIsTypedWhileAStatementRunsFollowsTheNextPrompt) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* shell = OpenShellFromTheStudioMenu();
    ASSERT_NE(shell, nullptr);
    editor = shell->GetWidget()->findChild<Sci*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return EndsWith(Text(editor), ">>> "); }, 30000, "the prompt"));
    Enter("import time", "\n>>> ");
    for (const char* statement : {"time.sleep(1.5)", "for i in range(3): time.sleep(0.5)"}) {
        SCOPED_TRACE(statement);
        Enter(statement);
        if (std::string(statement).rfind("for", 0) == 0)
            Enter("");
        QTest::keyClicks(editor, "x = 4");
        testsupport::PumpEvents(50);
        QTest::keyClicks(editor, "1");
        ASSERT_TRUE(testsupport::PumpUntil([&] { return EndsWith(Text(editor), "\n>>> x = 41"); }, 30000,
                                           "the typed statement after the new prompt"))
            << Text(editor);
        EXPECT_EQ(CaretLine(editor), ">>> x = 41");
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return EndsWith(Text(editor), "\n>>> "); }, 30000, "x set"))
            << Text(editor);
        Enter("print(x + 1)", "\n42\n>>> ");
    }
}
