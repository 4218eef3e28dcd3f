// The stop road: a procedure that loops on one line runs on every device of
// the sample map from the Run Procedure dialog, the dialog's Stop button
// ends it within a second, the button reads "Run" again, and a second Run at
// once runs a normal procedure whose results reach the output pane. The
// program closed while scripts sleep in a call closes and exits at once.
#include "ProcedureRoadFixture.h"

#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESRunManager.h"

#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>

using namespace procedureroad;

namespace {

std::string PythonQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

QPushButton* RunButton(CWnd* dialog) {
    for (QPushButton* b : dialog->GetWidget()->findChildren<QPushButton*>())
        if (b->text() == "Run" || b->text() == "Stop")
            return b;
    return nullptr;
}

// The sample anchor's ConfigNote (on the copy): its whole text, and its text
// up to its body, the head of each procedure these roads write beside it as
// `name`; with a folder of the baseline for the marks that procedure leaves.
struct BesideConfigNote {
    QVPESLocation location; // of the procedure written beside it
    std::string normal;     // ConfigNote's own text
    std::string header;     // ConfigNote up to its body
    fs::path marks;
    // The procedure is the only one the Run dialog lists for devices.
    void ListAlone() const {
        std::ofstream(fs::path(QVFileSystem::GetCurrentBaselineFolder()) / "RecentProcedures.xml")
            << "<Procedures Name=\"\"><CDevice Name=\"CDevice\"><Catalog Name=\"Samples\" Procedure=\""
            << location.GetFileName() << "\" Anchor=\"3\" IsCheck=\"1\"/></CDevice></Procedures>";
    }
};
BesideConfigNote WriteBesideConfigNote(const char* name, const char* marks) {
    BesideConfigNote beside;
    beside.location = procedureroad::SampleLocation("ConfigNote");
    beside.normal = ReadFile(beside.location.GetFilePath());
    beside.location.SetName(QVPESName(name));
    beside.header = beside.normal.substr(0, beside.normal.find("    config = "));
    beside.marks = fs::path(QVFileSystem::GetCurrentBaselineFolder()) / marks;
    fs::create_directories(beside.marks);
    return beside;
}

} // namespace

TEST_F(ProcedureRoadTest, StopEndsAOneLineLoopAndTheNextRunGoesThrough) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(page, nullptr);
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(output, nullptr);

    // A procedure of the sample anchor (on the copy) whose loop is one line.
    // Each pool thread leaves a mark named after itself when its loop begins.
    const BesideConfigNote beside = WriteBesideConfigNote("Spin", "spinning");
    const QVPESLocation& spin = beside.location;
    const std::string& normal = beside.normal;
    const std::string& header = beside.header;
    const fs::path& marks = beside.marks;
    ASSERT_NE(header.size(), normal.size());
    std::ofstream(spin.GetFilePath(), std::ios::binary)
        << header << "    open(" << PythonQuoted(marks.string())
        << " + '/' + str(__import__('threading').get_ident()), 'wb').close()\n"
        << "    while True: pass\n";

    beside.ListAlone();
    // Every device of the sample map: more runs than the pool has threads, so
    // the stop meets running and queued ones.
    page->GetMapEditCtrl()->SelectAll();
    page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr);
    QPushButton* button = RunButton(dialog);
    ASSERT_NE(button, nullptr);
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    size_t seenFrom = 0;

    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    testsupport::PumpEvents(20);
    EXPECT_EQ(button->text().toStdString(), "Stop");
    EXPECT_TRUE(ScriptbenchCenter::Instance()->IsRunning());
    const size_t runs = QVPyPGlobalSet::Instance()->GetQVPESRunManager()->GetRunTask(0)->GetRunners().size();
    EXPECT_GE(runs, 10u);
    const size_t threads = std::min<size_t>(
        runs, static_cast<size_t>(
                  QVPyPGlobalSet::Instance()->GetQVPESRunManager()->GetRunTask(0)->GetThreadCount()));
    const auto spinning = [&] {
        return static_cast<size_t>(std::distance(fs::directory_iterator(marks), fs::directory_iterator{}));
    };
    // The stop must meet loops that run (and runs still queued): every pool
    // thread begins its run beside the loops that began first. How soon they
    // all begin is the engine's own test and bench; on a loaded machine the
    // stop is pressed after a bound all the same, so that it is always walked
    // (and the loops never outlive the test).
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return spinning() >= 1; }, 10000, "a loop to begin"));
    const bool all = testsupport::PumpUntil([&] { return spinning() >= threads; }, 10000,
                                            "every pool thread's loop to begin");
    std::printf("[ stop ] %zu of %zu pool threads were looping after %.0f ms, when Stop was pressed\n",
                spinning(), threads,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());

    const auto t0 = std::chrono::steady_clock::now();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return SeenSince(*answers, "Finished running procedure.", seenFrom); },
                               5000, "the stopped run to end"));
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0);
    // Within a second as the engineer sees it; a generous bound here.
    std::printf("[ stop ] the looping runs ended %.1f ms after Stop was pressed (bound 1500 ms)\n",
                took.count());
    EXPECT_LT(took.count(), 1500.0);
    EXPECT_TRUE(all) << "every pool thread's loop began before the stop";
    testsupport::PumpEvents(20);
    EXPECT_EQ(button->text().toStdString(), "Run");
    EXPECT_FALSE(ScriptbenchCenter::Instance()->IsRunning());
    // The stopped runs show: a row per device, each telling of the stop.
    const auto stopped = PaneRows(output);
    EXPECT_GE(stopped.size(), 10u);

    // At once a second Run, of a procedure that ends: its rows reach the pane.
    std::ofstream(spin.GetFilePath(), std::ios::binary) << normal;
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return SeenSince(*answers, "Finished running procedure.", seenFrom); },
                               60000, "the second run to finish"));
    testsupport::PumpEvents(50);
    EXPECT_EQ(button->text().toStdString(), "Run");
    for (const auto& s : answers->Seen())
        EXPECT_EQ(s.find("please try later"), std::string::npos) << s;
    const auto rows = PaneRows(output);
    ASSERT_GE(rows.size(), 10u); // a row per device; each device ran in both data folders
    for (const auto& r : rows)
        EXPECT_EQ(r.second.rfind("0 Error", 0), 0u) << r.first << ": " << r.second;
    const std::string html = ReadFile(fs::path(QVFileSystem::GetCurrentBaselineFolder()) / "TempPREResult" /
                                      "temptask" / "html" / "Loc_Sum_1.html");
    for (const std::string& name : kDevices)
        EXPECT_NE(html.find(name + ": "), std::string::npos) << name << "\n" << html;
}

// A script in a call outside Python (a sleep) cannot be ended: Stop gives the
// window back within its short wait, the end message names the scripts still
// running, and a new Run is refused until they end. Once they end, what they
// wrote before the stop shows in the output pane, and Run at once goes through.
TEST_F(ProcedureRoadTest, StopOfScriptsInACallGivesTheWindowBackAndSaysWhoStillRuns) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(page, nullptr);
    const BesideConfigNote beside = WriteBesideConfigNote("Sleeper", "asleep");
    const QVPESLocation& sleeper = beside.location;
    const std::string& normal = beside.normal;
    const std::string& header = beside.header;
    const fs::path& marks = beside.marks;
    ASSERT_NE(header.size(), normal.size());
    std::ofstream(sleeper.GetFilePath(), std::ios::binary)
        << header << "    open(" << PythonQuoted(marks.string())
        << " + '/' + str(__import__('threading').get_ident()), 'wb').close()\n"
        << "    WriteSumLog('EARLY %s' % dev.GetName())\n"
        << "    __import__('time').sleep(5)\n"
        << "    WriteSumLog('LATE %s' % dev.GetName())\n";
    beside.ListAlone();
    page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr);
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    answers->AnswerMessageBox("The procedure is running, please try later.", IDOK);
    size_t seenFrom = 0;
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    // A script asleep on every pool thread, so that the stop meets none still
    // on its way to the call.
    QVPESRunTask* task = QVPyPGlobalSet::Instance()->GetQVPESRunManager()->GetRunTask(0);
    const auto threads = static_cast<std::ptrdiff_t>(
        std::min<size_t>(task->GetRunners().size(), static_cast<size_t>(task->GetThreadCount())));
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return std::distance(fs::directory_iterator(marks), fs::directory_iterator{}) >= threads; },
        10000, "the scripts to fall asleep"));
    testsupport::PumpEvents(50);

    const auto t0 = std::chrono::steady_clock::now();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    const double held =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("[ stop ] the window thread was held %.0f ms by Stop\n", held);
    EXPECT_LT(held, 3500.0);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return SeenSince(*answers, "Finished running procedure.", seenFrom); },
                               5000, "the stopped run's end"));
    const std::string end = answers->Seen()[seenFrom - 1];
    EXPECT_NE(end.find("\\Samples\\Sleeper on "), std::string::npos) << end;
    EXPECT_NE(end.find("did not stop and is still running: it is blocked in a call outside Python or catches "
                       "the stop"),
              std::string::npos)
        << end;

    // At once, Run again: refused while the sleepers hold the engine.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    EXPECT_TRUE(SeenSince(*answers, "The procedure is running, please try later.", seenFrom));
    // They end when their call returns; the engine is free again.
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !manager->IsRunning(); }, 15000, "the sleepers to end"));

    // What the sleepers wrote before the stop shows: a row per device and
    // its findings in the summary page, the stop in place of what came after.
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return PaneRows(output).size() >= kDevices.size(); }, 5000,
                                       "the sleepers' rows"));
    PESTaskResult* stopped = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(stopped, nullptr);
    stopped->FlushHtml();
    const std::string shown = ReadFile(fs::path(stopped->GetHtmlFolder()) / "Loc_Sum_1.html");
    for (const std::string& name : kDevices)
        EXPECT_NE(shown.find("EARLY " + name), std::string::npos) << name << "\n" << shown;
    EXPECT_EQ(shown.find("LATE "), std::string::npos) << shown;

    // At once Run again, of a procedure that ends: accepted, and its rows show.
    std::ofstream(sleeper.GetFilePath(), std::ios::binary)
        << header << "    WriteSumLog('SECOND %s' % dev.GetName())\n";
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    const size_t refusedBefore = seenFrom;
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return SeenSince(*answers, "Finished running procedure.", seenFrom); },
                               10000, "the second run to finish"));
    size_t from = refusedBefore;
    EXPECT_FALSE(SeenSince(*answers, "please try later", from));
    testsupport::PumpEvents(50);
    PESTaskResult* second = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(second, nullptr);
    second->FlushHtml();
    const std::string again = ReadFile(fs::path(second->GetHtmlFolder()) / "Loc_Sum_1.html");
    for (const std::string& name : kDevices)
        EXPECT_NE(again.find("SECOND " + name), std::string::npos) << name << "\n" << again;
}

// A procedure that leaves a thread which never ends (not a daemon) keeps its
// run going, as any Python program would wait for it; Stop ends that thread
// too, and the engine is free again at once.
TEST_F(ProcedureRoadTest, StopEndsTheThreadsARunLeftBehind) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(page, nullptr);
    const BesideConfigNote beside = WriteBesideConfigNote("Leaver", "left");
    const QVPESLocation& leaver = beside.location;
    const std::string& normal = beside.normal;
    const std::string& header = beside.header;
    const fs::path& marks = beside.marks;
    ASSERT_NE(header.size(), normal.size());
    std::ofstream(leaver.GetFilePath(), std::ios::binary)
        << header << "    def spin(mark):\n"
        << "        open(mark + str(__import__('threading').get_ident()), 'wb').close()\n"
        << "        while True: pass\n"
        << "    __import__('threading').Thread(target=spin, args=(" << PythonQuoted(marks.string())
        << " + '/' + dev.GetName() + '-',)).start()\n";
    beside.ListAlone();
    page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr);
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    size_t seenFrom = 0;
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    const auto runs = static_cast<std::ptrdiff_t>(manager->GetRunTask(0)->GetRunners().size());
    // Each thread begins beside those that began first and compute (how soon
    // is the engine's own test and bench): the bound is for a loaded machine.
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return std::distance(fs::directory_iterator(marks), fs::directory_iterator{}) >= runs; }, 30000,
        "every run's thread to begin"));
    std::printf("[ stop ] %td runs' threads were computing after %.0f ms\n", runs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    // The runs wait for their threads: the run does not end by itself.
    testsupport::PumpEvents(300);
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_FALSE(SeenSince(*answers, "Finished running procedure.", seenFrom));

    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return SeenSince(*answers, "Finished running procedure.", seenFrom); },
                               5000, "the stopped run's end"));
    const std::string end = answers->Seen()[seenFrom - 1];
    EXPECT_EQ(end.find("did not stop"), std::string::npos) << end;
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !manager->IsRunning(); }, 3000, "the engine to be free"));
    // Each run's log tells that its thread was stopped.
    PESTaskResult* stopped = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(stopped, nullptr);
    const std::string log = ReadFile(fs::path(stopped->GetResultPath()) / "1.xml");
    EXPECT_NE(log.find("that the procedure left running were stopped"), std::string::npos) << log;
}

namespace {

constexpr const char* kCloseChild = "MAPDESK_CLOSE_ROAD_CHILD";

// The close road in a process of its own: its end is the program's exit,
// with the scripts still asleep.
class ProcedureCloseAlone : public ProcedureRoadTest {
protected:
    void SetUp() override {
        if (!std::getenv(kCloseChild))
            GTEST_SKIP() << "run in a process of its own by ProcedureRoadTest.CloseDuringBlockedRuns...";
        ProcedureRoadTest::SetUp();
    }
    void TearDown() override {
        if (std::getenv(kCloseChild))
            ProcedureRoadTest::TearDown();
    }
};

} // namespace

// The program is closed while a procedure sleeps in a call on every device:
// the close waits for the runs about as long as the dialog's Stop, and the
// program then exits at once and cleanly, the scripts still asleep.
TEST_F(ProcedureCloseAlone, CloseWhileScriptsSleep) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(page, nullptr);
    const BesideConfigNote beside = WriteBesideConfigNote("Sleeper", "asleep");
    const QVPESLocation& sleeper = beside.location;
    const std::string& header = beside.header;
    const fs::path& marks = beside.marks;
    std::ofstream(sleeper.GetFilePath(), std::ios::binary)
        << header << "    open(" << PythonQuoted(marks.string()) << " + '/' + dev.GetName(), 'wb').close()\n"
        << "    __import__('time').sleep(60)\n";
    beside.ListAlone();
    page->GetMapEditCtrl()->SelectAll();
    page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr);
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1377, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return std::distance(fs::directory_iterator(marks), fs::directory_iterator{}) >= 2; }, 10000,
        "the scripts to fall asleep"));
    testsupport::PumpEvents(1000); // more of them begin meanwhile
    const auto threads = std::distance(fs::directory_iterator(marks), fs::directory_iterator{});

    const auto t0 = std::chrono::steady_clock::now();
    answers->AnswerMessageBox("", IDNO);
    frame->SendMessage(WM_CLOSE);
    app->ExitInstance();
    app.reset();
    const double closed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("[ close ] closed in %.0f ms with %td scripts asleep\n", closed, threads);
    // Generous: the close used to wait out the whole stop limit (a minute).
    EXPECT_LT(closed, 15000.0);
}

TEST_F(ProcedureRoadTest, CloseDuringBlockedRunsNeitherWaitsForThemNorCrashesAtExit) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCloseChild, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const auto t0 = std::chrono::steady_clock::now();
    child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                {"--gtest_filter=ProcedureCloseAlone.CloseWhileScriptsSleep"});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    // The scripts sleep a minute: a child that ends well before has exited
    // with them still asleep.
    const bool finished = child.waitForFinished(40000);
    if (!finished)
        child.kill(), child.waitForFinished(5000);
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    std::printf("[ close ] the program's process ended after %.0f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ASSERT_TRUE(finished) << "the close or the exit waited for the scripts\n" << output;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_NE(output.find("closed in"), std::string::npos) << output;
}
