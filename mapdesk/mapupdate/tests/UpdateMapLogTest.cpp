// The log window of a map update: its rows and the status log they feed,
// the Stop/Finish rules, keys, the posted progress, view-only use and the
// window's end (it goes when closed, and with the program).
#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/UpdateMapLogState.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/help/HelpViewer.h"
#include "testsupport/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace mapupdate;
using Action = UpdateMapLogState::ButtonAction;

namespace {

// Rows show just the file name, while the written log holds the full path, so the tests expect
// both forms of these maps.
const std::vector<MapUpdateItem> kMaps = {{"/maps/HQ Campus.map", false}, {"/maps/Branch Access.map", true}};

// Load adds to what a log holds, so a new object is used for each reading and the result is the
// file's content alone. The result of Load is not looked at: a log that could not be loaded
// appears here as an empty list.
std::vector<UpdateMapLogEntry> ReadLog(const std::string& path) {
    CUpdateMapLog log(path);
    log.Load();
    std::vector<UpdateMapLogEntry> out;
    log.GetEntries(out);
    return out;
}

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

// Gives each test an application with a main window, scripted answers for modal dialogs and a log
// path in the test's home folder.
class UpdateMapLogWindowTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        app = std::make_unique<TestApp>();
        main = new CFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "main"));
        app->m_pMainWnd = main;
        logPath = (fs::path(HomeFolder()) / "UpdateMapLog.xml").string();
    }
    void TearDown() override {
        // Run windows go first, while the main window, the application and the log's folder are
        // still there, because a finished window writes its log as it is destroyed.
        CDlgUpdateMapLog::DestroyOpenRunWindows();
        main->DestroyWindow();
        // The main window is gone at this point, so the application must not keep a pointer to it
        // when it is destroyed.
        app->m_pMainWnd = nullptr;
        app.reset();
        answers.reset();
        GuiTest::TearDown();
    }
    // The id must belong to a control of the window, since the result of GetDlgItem is used at
    // once. A control that is not a button gives null.
    static QAbstractButton* Button(CDlgUpdateMapLog& w, UINT id) {
        return qobject_cast<QAbstractButton*>(w.GetDlgItem(static_cast<int>(id))->GetWidget());
    }
    static std::string Cell(CDlgUpdateMapLog& w, int row, int column) {
        auto* list = dynamic_cast<CListCtrl*>(w.GetDlgItem(logwnd::kList));
        // The marker text makes a comparison fail with a readable message when the list control is
        // missing.
        return list ? list->GetItemText(row, column).GetString() : std::string("<no list>");
    }
    static int RowCount(CDlgUpdateMapLog& w) {
        auto* list = dynamic_cast<CListCtrl*>(w.GetDlgItem(logwnd::kList));
        // Minus one keeps a missing list apart from an empty one, which is a valid result when the
        // log file does not exist.
        return list ? list->GetItemCount() : -1;
    }
    static std::string Title(CDlgUpdateMapLog& w) { return w.GetWindowText().GetString(); }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::unique_ptr<TestApp> app;
    CFrameWnd* main = nullptr;
    std::string logPath;
};

} // namespace

TEST(UpdateMapLogState, RowsStatusesAndTheWrittenLog) {
    UpdateMapLogState state;
    state.SetLogFilePath("/nowhere/log.xml");
    state.SetLogFilePath(""); // an empty path keeps the one set
    EXPECT_EQ(state.GetLogFilePath(), "/nowhere/log.xml");
    // Starting a run makes one row per map, named after the file and marked "Updating". That first
    // status belongs to the row and is not recorded in the log.
    state.StartRun(kMaps);
    EXPECT_EQ(state.Rows(), (std::vector<UpdateMapLogRow>{{"HQ Campus.map", "Updating"},
                                                          {"Branch Access.map", "Updating"}}));
    // With two maps the valid rows are 0 and 1, so -1 and 2 are the nearest values on either side
    // that must be refused.
    const struct {
        int row;
        const char* text;
        bool taken;
    } sets[] = {{-1, "x", false}, {2, "x", false}, {1, "Updating", true}, {1, "Finished(updated)", true}};
    for (const auto& s : sets)
        EXPECT_EQ(state.SetItemStatus(s.row, s.text), s.taken) << s.row;
    // One entry for the map set twice, with the later status; the map that
    // got no status is not in the log although its row says "Updating".
    EXPECT_EQ(state.LogEntries(),
              (std::vector<UpdateMapLogEntry>{{"/maps/Branch Access.map", "Finished(updated)"}}));
    EXPECT_EQ(state.Rows()[0].status, "Updating");
    EXPECT_EQ(state.Rows()[1].status, "Finished(updated)");
}

TEST(UpdateMapLogState, StopFinishAndClosingRules) {
    const struct {
        const char* name;
        bool viewOnly;
        bool finished;
        Action action;
        // The same column gives the expected answer for help, which becomes available exactly when
        // the window may be closed.
        bool closable;
    } cases[] = {
        {"run under way", false, false, Action::AskStop, false},
        {"run finished", false, true, Action::SaveAndClose, true},
        {"view only", true, false, Action::Close, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateMapLogState state;
        state.SetViewOnly(c.viewOnly);
        if (c.finished)
            state.SetFinished();
        EXPECT_EQ(state.StopButtonAction(), c.action);
        EXPECT_EQ(state.IsClosable(), c.closable);
        EXPECT_EQ(state.IsHelpAvailable(), c.closable);
        // A confirmed Stop counts only while a run is under way.
        EXPECT_EQ(state.ConfirmCancel(), !c.viewOnly && !c.finished);
        EXPECT_EQ(state.IsCancelled(), !c.viewOnly && !c.finished);
        // A cancelled run window still cannot be closed before it is finished.
        EXPECT_EQ(state.IsClosable(), c.closable);
    }
}

TEST_F(UpdateMapLogWindowTest, ARunWindowShowsRowsProgressAndStopsOnlyWhenConfirmed) {
    CDlgUpdateMapLog* w = CreateUpdateMapLog(kMaps, logPath);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->WaitReady(3000));
    EXPECT_EQ(w->GetHwnd(), w->GetSafeHwnd());
    // A top-level window of its own: the run disables the main window.
    ASSERT_TRUE(w->GetWidget()->isWindow());
    EXPECT_TRUE(w->GetWidget()->isVisible());
    main->EnableWindow(FALSE);
    // Qt disables child widgets together with their parent but leaves separate windows alone. If
    // this were a child of the main window, Stop could not be pressed during a run.
    EXPECT_TRUE(w->GetWidget()->isEnabled());
    EXPECT_EQ(Title(*w), "Log of Map Update");
    ASSERT_EQ(RowCount(*w), 2);
    EXPECT_EQ(Cell(*w, 0, 0), "HQ Campus.map");
    EXPECT_EQ(Cell(*w, 1, 1), "Updating");
    EXPECT_FALSE(Button(*w, logwnd::kHelpButton)->isEnabled());
    EXPECT_EQ(Button(*w, logwnd::kStopButton)->text().toStdString(), "Stop");

    // What the run posts arrives when it asks whether it was cancelled.
    auto* bar = qobject_cast<QProgressBar*>(w->GetDlgItem(logwnd::kProgress)->GetWidget());
    w->SetRange(220);
    // The fraction shows two things: GetPos returns the exact 110.7 at once, before the bar has
    // been updated, and the bar later gets 110, cut off and not rounded.
    w->SetPos(110.7);
    w->SetText("Updating maps");
    EXPECT_EQ(w->GetPos(), 110.7);
    // This call has to come before the checks of bar and title, because it is what lets the posted
    // values through.
    EXPECT_FALSE(w->IsCancelled());
    EXPECT_EQ(bar->maximum(), 220);
    EXPECT_EQ(bar->value(), 110);
    EXPECT_EQ(Title(*w), "Updating maps");
    w->SetItemStatus(1, "Permission denied");
    // Row 5 does not exist with two maps; the call must pass without harm.
    w->SetItemStatus(5, "ignored");
    EXPECT_EQ(Cell(*w, 1, 1), "Permission denied");

    // Enter does nothing, F1 asks for no help, Escape and the close box do
    // not close a running window.
    outside::ClearCalls();
    // No answer to the stop question has been set up yet, so Enter on the button must not open it.
    QTest::keyClick(Button(*w, logwnd::kStopButton), Qt::Key_Return);
    QTest::keyClick(Button(*w, logwnd::kStopButton), Qt::Key_F1);
    EXPECT_FALSE(outside::WasCalled("HelpViewer::ShowTopic 140255"));
    QTest::keyClick(w->GetWidget(), Qt::Key_Escape);
    w->GetWidget()->close();
    // Closing may be posted rather than done at once, so pending events are handled before the
    // window is looked for.
    testsupport::PumpEvents(5);
    ASSERT_EQ(CDlgUpdateMapLog::OpenRunWindows().size(), 1u);
    EXPECT_TRUE(w->GetWidget()->isVisible());

    // Stop asks; No goes on, Yes cancels.
    answers->AnswerMessageBox(logwnd::kStopQuestion, IDNO);
    Button(*w, logwnd::kStopButton)->click();
    EXPECT_FALSE(w->IsCancelled());
    answers->AnswerMessageBox(logwnd::kStopQuestion, IDYES);
    Button(*w, logwnd::kStopButton)->click();
    EXPECT_TRUE(w->IsCancelled());
    EXPECT_EQ(Title(*w), "Cancelling...");
    EXPECT_FALSE(Button(*w, logwnd::kStopButton)->isEnabled());
    // Being cancelled does not make the window closable. The run may still be using it and has to
    // call Finish first.
    QTest::keyClick(w->GetWidget(), Qt::Key_Escape);
    testsupport::PumpEvents(5);
    ASSERT_EQ(CDlgUpdateMapLog::OpenRunWindows().size(), 1u) << "not closed before the run finishes it";

    // Finish is posted, so the button changes its text and is enabled again once the events have
    // been pumped.
    w->Finish();
    testsupport::PumpEvents(5);
    EXPECT_EQ(Button(*w, logwnd::kStopButton)->text().toStdString(), "Finish");
    EXPECT_TRUE(Button(*w, logwnd::kStopButton)->isEnabled());
    EXPECT_TRUE(Button(*w, logwnd::kHelpButton)->isEnabled());
    // Reaching the end of the run writes nothing yet; the log file appears when the Finish button
    // is pressed.
    EXPECT_FALSE(fs::exists(logPath));
    // The help call ends in a message box, so its answer has to be in place before the click.
    answers->AnswerMessageBox(outside::NotAvailableText(HelpViewer::kHelp), IDOK);
    Button(*w, logwnd::kHelpButton)->click();
    EXPECT_TRUE(outside::WasCalled("HelpViewer::ShowTopic 140255"));
    // This saves the log and closes the window, which then deletes itself; w must not be used
    // after the events are pumped.
    Button(*w, logwnd::kStopButton)->click();
    testsupport::PumpEvents(5);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty()) << "Finish closes and deletes the window";
    // The first map never got a status from the run, so it is missing here although its row still
    // says "Updating".
    EXPECT_EQ(ReadLog(logPath),
              (std::vector<UpdateMapLogEntry>{{"/maps/Branch Access.map", "Permission denied"}}));
}

// Covers a run that ends while the engineer is still looking at the stop question: the late Yes
// must not turn a finished run into a cancelled one.
TEST_F(UpdateMapLogWindowTest, YesAfterTheRunFinishedChangesNothingAndEscapeThenCloses) {
    CDlgUpdateMapLog* w = CreateUpdateMapLog(kMaps, logPath);
    ASSERT_NE(w, nullptr);
    // Hiding and showing the button is posted as well, hence the pump before the check.
    w->ShowStop(false);
    testsupport::PumpEvents(5);
    EXPECT_FALSE(Button(*w, logwnd::kStopButton)->isVisible());
    w->ShowStop(true);
    w->Finish(); // posted: it arrives while the question is open
    // Other modal windows are passed on by returning false. For the stop question the events are
    // pumped first, so that Finish arrives while the box is open, and Yes is given after that. The
    // other way round it would be an ordinary cancel.
    answers->Add([](win32::ModalContext& modal) {
        if (modal.Kind() != win32::ModalKind::MessageBox || modal.Text() != logwnd::kStopQuestion)
            return false;
        testsupport::PumpEvents(5);
        modal.End(IDYES);
        return true;
    });
    Button(*w, logwnd::kStopButton)->click();
    EXPECT_FALSE(w->IsCancelled());
    EXPECT_NE(Title(*w), "Cancelling...");
    EXPECT_TRUE(Button(*w, logwnd::kStopButton)->isVisible());
    // The run has finished, so Escape now closes the window that it left open in the test before.
    QTest::keyClick(w->GetWidget(), Qt::Key_Escape);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
}

// The frame's close takes a window the engineer left open; it writes its
// status log as it goes.
TEST_F(UpdateMapLogWindowTest, AWindowLeftOpenGoesWithTheProgram) {
    CDlgUpdateMapLog* w = CreateUpdateMapLog(kMaps, logPath);
    ASSERT_NE(w, nullptr);
    // A QPointer turns null when its widget is deleted, which a plain pointer could not show.
    QPointer<QWidget> widget = w->GetWidget();
    w->SetItemStatus(0, "Finished(no change)");
    w->Finish();
    testsupport::PumpEvents(5);
    // Stands for the program's end: the window is taken down without anyone pressing Finish.
    CDlgUpdateMapLog::DestroyOpenRunWindows();
    testsupport::PumpEvents(5);
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(ReadLog(logPath),
              (std::vector<UpdateMapLogEntry>{{"/maps/HQ Campus.map", "Finished(no change)"}}));
}

TEST_F(UpdateMapLogWindowTest, ViewOnlyShowsTheStoredLogAndWritesNothing) {
    {
        CUpdateMapLog stored(logPath);
        stored.SetStatus("/maps/HQ Campus.map", "Finished(updated)");
        stored.SetStatus("/maps/Gone.map", "No such file");
        ASSERT_TRUE(stored.Save());
    }
    // The time of the last write is kept to show at the end that no case wrote the stored log, not
    // even the one closed with "Ok".
    const auto before = fs::last_write_time(logPath);
    const struct {
        const char* name;
        std::string path;
        int rows;
        bool escape; // closed with Escape rather than "Ok"
    } cases[] = {{"stored log", logPath, 2, false},
                 {"missing log", logPath + ".missing", 0, false},
                 {"closed with Escape", logPath, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks sit in a callback; without this flag the test would pass if the dialog never
        // opened and none of them ran.
        bool seen = false;
        // The callback runs while DoModal below is waiting, and each branch at its end must close
        // the dialog so that DoModal can return.
        answers->AnswerDialog("CDlgUpdateMapLog", [&](win32::ModalContext& modal) {
            seen = true;
            auto* w = static_cast<CDlgUpdateMapLog*>(modal.Object());
            EXPECT_EQ(modal.Caption(), "Log of Map Update");
            EXPECT_EQ(modal.ItemText(logwnd::kStopButton), "Ok");
            // There is no run to follow, so the progress bar is hidden and help is available from
            // the start.
            EXPECT_FALSE(w->GetDlgItem(logwnd::kProgress)->IsWindowVisible());
            EXPECT_TRUE(Button(*w, logwnd::kHelpButton)->isEnabled());
            ASSERT_EQ(RowCount(*w), c.rows);
            if (c.rows == 2) {
                EXPECT_EQ(Cell(*w, 0, 0), "HQ Campus.map");
                EXPECT_EQ(Cell(*w, 0, 1), "Finished(updated)");
                EXPECT_EQ(Cell(*w, 1, 1), "No such file");
            }
            if (c.escape)
                QTest::keyClick(w->GetWidget(), Qt::Key_Escape);
            else
                EXPECT_TRUE(modal.Press(logwnd::kStopButton));
        });
        // This dialog lives on the stack and is run modally. It does not join the open run
        // windows, as the last check confirms.
        CDlgUpdateMapLog dlg(main);
        // Path and view-only mode are set before DoModal, so the dialog opens with the stored rows
        // and with "Ok" in place of "Stop".
        dlg.SetLogFilePath(c.path);
        dlg.SetViewOnly(true);
        EXPECT_EQ(dlg.DoModal(), c.escape ? IDCANCEL : IDOK);
        EXPECT_TRUE(seen);
    }
    EXPECT_EQ(fs::last_write_time(logPath), before);
    EXPECT_EQ(ReadLog(logPath).size(), 2u);
    // Viewing a log that does not exist shows no rows and must not create the file.
    EXPECT_FALSE(fs::exists(logPath + ".missing"));
    EXPECT_TRUE(CDlgUpdateMapLog::OpenRunWindows().empty());
}
