// The program's start-up, log-in hand-off, routing, messages and ordered
// close, driven in-process on real windows: the application object runs its
// InitInstance, modals are answered through the window layer's hook, and the
// close runs from WM_CLOSE as a user's click would.
#include "shell/AboutDlg.h"
#include "shell/AutoSaveTimer.h"
#include "shell/CloseSequence.h"
#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/RpcReceiver.h"
#include "shell/ShellIds.h"
#include "shell/ShellUtils.h"
#include "shell/StartupRules.h"

#include "testsupport/GuiTest.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/FrameMessages.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CFileException.h"
#include "mfc/CView.h"
#include "outside/CallLog.h"
#include "outside/modhub/GuiCenter.h"
#include "session/CDlgLogin.h"
#include "session/SessionMessages.h"
#include "win32/Kernel.h"

#include <QFile>
#include <QTabWidget>
#include <QWidget>

#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace shell;

namespace {

// A file that is missing or cannot be opened comes back as an empty string, not as an error. A
// check that some text is absent therefore passes on a missing file too, so pair it with a check
// for text that must be there.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Notes the number of each message offered to it and claims the message with result 1, so a
// SendMessage that returns 1 shows that the dispatcher's answer reached the sender. 7701 is the id
// it is unregistered by. The dispatcher is given a pointer to it, so unregister it before it goes
// out of scope.
struct Receiver : MessageReceiver {
    Receiver() : MessageReceiver(7701) {}
    std::vector<UINT> got;
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT* pResult) override {
        got.push_back(message);
        // The result pointer may be null, so it is tested before the write.
        if (pResult)
            *pResult = 1;
        return true;
    }
};

// Runs the real application object inside the test process. A test starts it through Start or one
// of its wrappers, with the answers to the expected modals set up beforehand, because a modal
// opened inside InitInstance or WM_CLOSE blocks until it is answered. TearDown closes what a test
// leaves running.
class StartupTest : public testsupport::GuiTest {
protected:
    // The call record, the restart request, the first-workspace flag and the hard-exit hook belong
    // to the process, not to the application object. They are set afresh here so that one test's
    // state does not reach the next.
    void SetUp() override {
        GuiTest::SetUp();
        answersHolder = std::make_unique<testsupport::ModalAnswerers>();
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        outside::ClearCalls();
        RestartRequest::Clear();
        CMainFrame::SetFirstWorkspace(true);
        // The hook stores the exit code and returns, so the test process lives on and can check
        // the code after ExitInstance.
        CGuiApp::SetHardExit([this](int code) { hardExit = code; });
    }
    // Handles the states a test can end in: a running frame is closed first, an application
    // without a frame (refused start, cancelled log-in, window already closed) just gets
    // ExitInstance, and a test that has reset app itself skips both.
    void TearDown() override {
        if (app) {
            if (CMainFrame* frame = Frame()) {
                // The answer must be in place before WM_CLOSE: SendMessage does not return until
                // the close has run, and a test may leave a modified map behind whose save
                // question comes up inside that call.
                Answers().AnswerMessageBox("", IDNO);
                frame->SendMessage(WM_CLOSE);
            }
            app->ExitInstance();
            app.reset();
        }
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        // Released after the application, because closing it can still open boxes that need an
        // answer.
        answersHolder.reset();
        GuiTest::TearDown();
    }
    // Gives null before a start, after a refused one and once the close has cleared m_pMainWnd, so
    // callers can use it to ask whether a main window exists.
    CMainFrame* Frame() const { return app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr; }
    std::string Log() const { return ReadFile(std::filesystem::path(HomeFolder()) / "log" / "mapdesk.log"); }

    // A copy of a bundled map under another name.
    std::string SampleMap(const std::string& name) const {
        const std::string to = HomeFolder() + "/" + name;
        // Without an overwrite option copy_file throws when the target exists, so a name can be
        // used once per home folder. Working on a copy keeps the bundled map unchanged.
        std::filesystem::copy_file(testsupport::SystemFolder() + "/samples/maps/HQ Campus.map", to);
        return to;
    }
    // A scripted local start on a copy of the sample workspace.
    BOOL StartOnSample(std::vector<std::string> args = {}) {
        // The workspace is copied into the test's home folder so that what the program writes does
        // not touch the bundled sample. The variable has to be set before Start, since
        // InitInstance runs inside it.
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        setenv("MAPDESK_AUTOLOGIN_LOCAL", sample.c_str(), 1);
        return Start(std::move(args));
    }
    // Returns InitInstance's result. After FALSE the application object still exists, and either
    // the test or TearDown must call ExitInstance on it.
    BOOL Start(std::vector<std::string> args = {}) {
        // The assignment builds the new object before it destroys an old one. A test that starts
        // twice must therefore reset app first, as CloseAndExit does, or two application objects
        // exist at once.
        app = std::make_unique<CGuiApp>();
        std::vector<char*> argv{const_cast<char*>("mapdesk")};
        for (auto& a : args)
            argv.push_back(a.data());
        // argv points into args, which is taken by value and lives until Start returns, so the
        // pointers stay good throughout InitInstance.
        app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
        return app->InitInstance();
    }

    // Answers the log-in dialog with the local workspace entry, as a user would.
    void AnswerLocalLogIn() {
        Answers().AnswerDialog("CDlgLogin", [](win32::ModalContext& m) {
            auto* dlg = static_cast<session::CDlgLogin*>(m.Object());
            auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(session::CDlgLogin::IDC_SERVER));
            combo->SetCurSel(combo->FindStringExact(-1, session::LoginSettings::kLocalEntry));
            // In MFC, selecting an entry with SetCurSel sends no selection notice, so the handler
            // that a user's click would trigger is called by hand.
            dlg->OnSelchangeServer();
            m.SetItemText(session::CDlgLogin::IDC_PASSWORD, "");
            m.Press(IDOK);
        });
    }
    // Ends a run in the middle of a test so that a second Start can follow in the same home
    // folder, with the settings and the log of the first run still there.
    void CloseAndExit() {
        if (CMainFrame* frame = Frame()) {
            Answers().AnswerMessageBox("", IDNO);
            frame->SendMessage(WM_CLOSE);
        }
        app->ExitInstance();
        app.reset();
    }

    std::unique_ptr<CGuiApp> app;
    std::unique_ptr<testsupport::ModalAnswerers> answersHolder;
    testsupport::ModalAnswerers& Answers() { return *answersHolder; }
    // Starts at 1, the code expected when the log-in did not fail. A check for 1 thus also holds
    // if the hook did not run, whereas -1 can only have come through the hook.
    int hardExit = 1;
};

} // namespace

TEST_F(StartupTest, LocalStartShowsTheMainFrameWithItsPartsAndSavesAScreenshot) {
    ASSERT_TRUE(StartOnSample());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(frame->GetWindowText().GetString()), kProductTitle);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(CGuiApp::IsStartupInProgress());

    ASSERT_NE(QVRootImpl::Instance()->GetCurrentBaseline(), nullptr) << "the sample workspace is open";
    EXPECT_EQ(QVRootImpl::Instance()->GetCurrentBaseline()->GetName(), "Sample Network");
    EXPECT_TRUE(frame->IsPaneOpen(165)) << "the Workspace pane shows the open workspace";

    ASSERT_NE(frame->GetCommandBars()->GetRibbonBar(), nullptr);
    EXPECT_EQ(frame->GetCommandBars()->GetRibbonBar()->GetTabCount(), 3);
    EXPECT_TRUE(frame->GetTabClient().IsAttached());
    EXPECT_EQ(frame->GetStatusBar().GetCount(), 6);
    // CommandToIndex gives -1 for a pane that is not on the bar, so 0 or more means present.
    for (UINT pane : {kPaneStatusText, kPaneProgress, kPane158, kPaneUser, kPaneConnection, kPaneDate})
        EXPECT_GE(frame->GetStatusBar().CommandToIndex(pane), 0) << pane;
    EXPECT_EQ(std::string(frame->GetPaneText(kPaneConnection).GetString()), "Local Workspace");
    // Checked before the test pumps events, while the one-shot start-up timer still has to fire.
    // The wait below then sees it end.
    for (UINT_PTR t : {kTimerConnection, kTimerDate, kTimerCommandBars, kTimerStartup})
        EXPECT_TRUE(frame->IsTimerRunning(t)) << t;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !frame->IsTimerRunning(kTimerStartup); }, 3000,
                                       "the 300 ms start-up timer"));

    // The subscriber follows 1281, 266, 267 and 3585, registered in that order (266 twice).
    for (int id : {kEventLiveData, kEventWorkspace, kEvent267, kEventTextReference})
        EXPECT_TRUE(EventDispatcher::Instance()->IsRegistered(id, frame->GetSubscriber())) << id;
    // IsRegistered shows neither the order nor the repeated id, so the list itself is compared
    // element by element.
    EXPECT_EQ(CMainFrame::SubscribedEvents(), (std::vector<int>{kEventLiveData, kEventWorkspace, kEvent267,
                                                                kEventWorkspace, kEventTextReference}));

    // Hand-overs of the creation, in order.
    const char* order[] = {"RoutepanelCenter::SetMainFrame",
                           "GuiCollaborationCenter::SetMainFrame",
                           "RoutepanelCenter::SetCallback",
                           "GuiSearchCenter::SetMediator",
                           "RoutepanelCenter::SetEnabled",
                           "PathpanelCenter::SetMediator",
                           "WatchpaneCenter::SetMonitorMediator",
                           "GuiTermclientCenter::SetMainFrame",
                           "NotepanelCenter::Init",
                           "BenchpanelCenter::SetMainFrame",
                           "VersionhubCenterImpl::InitUI",
                           "VersionhubCenterImpl::StartAutoUpdate",
                           "EventViewer::Register",
                           "SlapanelCenter::SetMainFrame"};
    // Starting at -1 lets the first call sit at index 0. The strict comparison then requires each
    // index to be above the one before, so a swapped pair fails: indexes 4 then 3 break at the
    // second name.
    int last = -1;
    for (const char* call : order) {
        const int at = outside::IndexOfCall(call);
        EXPECT_GT(at, last) << call;
        last = at;
    }

    const std::string log = Log();
    for (const char* line : {"Init 0", "Init 1", "Init 2", "Init 3", "  Product ID: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("Init 101"), std::string::npos) << "a workspace is open, so no 1149";

    // Gives the window time to paint before it is grabbed.
    testsupport::PumpEvents(100);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    // Without the build folder variable the picture goes to the current folder, so the test also
    // runs outside the build's own test runner.
    const std::string shot = std::string(buildDir ? buildDir : ".") + "/mapdesk-shell-screenshot.png";
    ASSERT_NE(frame->GetWidget(), nullptr);
    EXPECT_TRUE(frame->GetWidget()->grab().save(QString::fromStdString(shot)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(shot)));
}

TEST_F(StartupTest, SecondInstanceIsRefusedWithItsMessage) {
    // The test plays the first instance by holding the mutex under the program's own name. The
    // handle must stay open across Start and be closed at the end, or later starts in this process
    // would be refused as well.
    HANDLE held = CreateMutex(nullptr, TRUE, CGlobalSet::GetMapdeskMutexName().c_str());
    ASSERT_NE(held, nullptr);
    Answers().AnswerMessageBox("already running", IDOK);
    EXPECT_FALSE(Start());
    ASSERT_EQ(Answers().Seen().size(), 1u);
    EXPECT_NE(Answers().Seen()[0].find(
                  "Quorvane Mapdesk is already running.\nPlease close all sessions and try again."),
              std::string::npos);
    EXPECT_EQ(Frame(), nullptr);
    // InitInstance returned FALSE, but the exit still has to run by hand; its code is what tells a
    // refused start from a failed log-in.
    app->ExitInstance();
    EXPECT_EQ(hardExit, 1) << "a refused second start is not a failed log-in";
    app.reset();
    CloseHandle(held);
}

TEST_F(StartupTest, CancelledLogInEndsStartUpWithTheFailedLogInExit) {
    Answers().AnswerDialog("CDlgLogin", [](win32::ModalContext& m) { m.End(IDCANCEL); });
    EXPECT_FALSE(Start());
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_FALSE(CGuiApp::LoginSucceeded());
    app->ExitInstance();
    // hardExit began at 1, so -1 proves that ExitInstance reached the hook.
    EXPECT_EQ(hardExit, -1);
    EXPECT_NE(ReadFile(std::filesystem::path(HomeFolder()) / "canvas.ini").find("ExitTime"),
              std::string::npos)
        << "the whole exit ran before the hard end";
    app.reset();
}

TEST_F(StartupTest, LocalLogInThroughTheDialogWithoutAWorkspace) {
    Answers().AnswerDialog("CDlgLogin", [](win32::ModalContext& m) {
        auto* dlg = static_cast<session::CDlgLogin*>(m.Object());
        auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(session::CDlgLogin::IDC_SERVER));
        combo->SetCurSel(combo->FindStringExact(-1, session::LoginSettings::kLocalEntry));
        dlg->OnSelchangeServer();
        m.SetItemText(session::CDlgLogin::IDC_PASSWORD, "");
        m.Press(IDOK);
    });
    CGlobalSet::SetServPort(1);
    // With no last local copy remembered and no bundled sample to fall back on, the log-in
    // succeeds but nothing opens.
    CGlobalSet::GetConf().SetValue("global", "LastLocalCopy", "");
    // Point the bundled sample away so that no workspace opens.
    const char* sys = std::getenv("MAPDESK_SYSTEM_DIR");
    const std::string savedSys = sys ? sys : "";
    const std::string emptySys = HomeFolder() + "/nosystem";
    std::filesystem::create_directories(emptySys + "/conf");
    // Only the configuration is carried over: the start still has its conf folder, while the
    // samples folder is absent.
    std::filesystem::copy(savedSys + "/conf", emptySys + "/conf",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    setenv("MAPDESK_SYSTEM_DIR", emptySys.c_str(), 1);
    // The result is kept and asserted after the variable is restored. Asserting on Start directly
    // would leave the test on failure with the process still pointing at the reduced system
    // folder.
    const BOOL started = Start();
    setenv("MAPDESK_SYSTEM_DIR", savedSys.c_str(), 1);
    ASSERT_TRUE(started);
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // Seen lists dialogs as well as message boxes, so a single entry naming CDlgLogin rules out a
    // further box.
    ASSERT_EQ(Answers().Seen().size(), 1u) << "no box at start-up, only the log-in dialog";
    EXPECT_NE(Answers().Seen().front().find("CDlgLogin"), std::string::npos) << Answers().Seen().front();
    EXPECT_EQ(QVRootImpl::Instance()->GetCurrentBaseline(), nullptr);
    EXPECT_NE(Log().find("Init 101"), std::string::npos) << "1149 reached the frame";

    // Workspace-bound View commands are disabled, 32792 is not; the invalid id is swallowed.
    CCmdUI bound;
    bound.m_nID = 32793;
    // True means the command was handled, and the handler's decision is read from m_bEnabled: with
    // no workspace open the command is recognised but greyed.
    EXPECT_TRUE(frame->OnCmdMsg(32793, CN_UPDATE_COMMAND_UI, &bound, nullptr));
    EXPECT_FALSE(bound.m_bEnabled);
    CCmdUI mapPane;
    mapPane.m_nID = 32792;
    frame->OnCmdMsg(32792, CN_UPDATE_COMMAND_UI, &mapPane, nullptr);
    EXPECT_TRUE(mapPane.m_bEnabled);
    // Swallowed means reported as handled, so routing stops here, and the failure shows up as a
    // line in the log instead.
    EXPECT_TRUE(frame->OnCmdMsg(kInvalidCommand, 0, nullptr, nullptr));
    EXPECT_NE(Log().find("The system failed to route and dispatch command messages., errorno:"),
              std::string::npos);
}

TEST_F(StartupTest, MapFileOnTheCommandLineOpensAfterStartUp) {
    // The space and the upper-case extension are deliberate test input: the argument must still be
    // taken as one map file.
    const std::string map = SampleMap("Site A.MAP");
    ASSERT_TRUE(StartOnSample({map}));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // No events have been pumped since Start, so the document was already open when InitInstance
    // returned.
    ASSERT_EQ(app->GetMapTemplate()->Documents().size(), 1u);
    EXPECT_EQ(std::string(app->GetMapTemplate()->Documents()[0]->GetPathName().GetString()), map);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return frame->IsTimerRunning(kTimer5207); }, 3000, "1164 started 5207"));
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return !frame->IsTimerRunning(kTimer5207); }, 3000, "5207 ran once"));
    EXPECT_FALSE(outside::WasCalled("DriverbaseCenter::UseUserDataFolder"));

    // The same map again, named in another case, is the open document.
    CDocument* open = app->GetMapTemplate()->Documents()[0];
    // On a case-sensitive file system no file has this lower-case name, so the result must come
    // from matching the open documents. Getting the same pointer back with the count still at 1
    // shows that no second document was made.
    EXPECT_EQ(app->OpenDocumentFile((HomeFolder() + "/site a.map").c_str()), open);
    EXPECT_EQ(app->GetMapTemplate()->Documents().size(), 1u);
    Answers().AnswerMessageBox("doesn't exist.", IDOK);
    // A missing file gives a message box and then null, not an exception. The answer is set up
    // first because the box is modal.
    EXPECT_EQ(app->OpenMapFile(HomeFolder() + "/missing.map"), nullptr);
    ASSERT_FALSE(Answers().Seen().empty());
    EXPECT_NE(Answers().Seen().back().find("missing.map' doesn't exist."), std::string::npos);
}

TEST_F(StartupTest, UpdateRestartMarkerAndPlainStartUpOpenNoMap) {
    ASSERT_TRUE(StartOnSample({"FROM_AUTO_CHECK_UPDATE"}));
    // The marker is recognised as an update restart and not treated as a map path, which is why
    // the document list stays empty.
    EXPECT_TRUE(app->IsUpdateRestart());
    EXPECT_TRUE(app->GetMapTemplate()->Documents().empty());
    EXPECT_TRUE(outside::WasCalled("DriverbaseCenter::UseUserDataFolder"));
}

TEST_F(StartupTest, WindowMessagesGoToTheDispatcherFirstAndToTheFrame) {
    ASSERT_TRUE(StartOnSample());
    CMainFrame* frame = Frame();
    Receiver receiver;
    MessageDispatcher::Instance()->Register(&receiver);

    // The 1 is the receiver's own result, passed back through the frame.
    EXPECT_EQ(frame->SendMessage(WM_QV_MAP_BROWSER_ITEM, 0, 0), 1);
    EXPECT_EQ(receiver.got, std::vector<UINT>{WM_QV_MAP_BROWSER_ITEM});
    frame->SendMessage(WM_USER, 0, 0);
    frame->SendMessage(WM_QV_SCHEDULED_UPDATE, 0, 0);
    EXPECT_EQ(receiver.got.size(), 1u) << "1024 and 1187 are not offered to the dispatcher";
    // The payload is made on the heap and its address travels in the WPARAM. The test does not
    // release it after sending.
    const uintptr_t request = MakeFramePayload<RemoteRequest>("HQ-CORE1", "", "");
    EXPECT_EQ(frame->SendMessage(WM_QV_REMOTE_REQUEST, static_cast<WPARAM>(request), 0), 1);
    // The request opens its map, whose own messages may pass the dispatcher.
    EXPECT_EQ(std::count(receiver.got.begin(), receiver.got.end(), WM_QV_REMOTE_REQUEST), 0)
        << "2693 is the frame's own";
    // The receiver is a local object, so it must leave the dispatcher before the test returns.
    MessageDispatcher::Instance()->UnRegister(receiver.GetID());

    frame->SendMessage(session::WM_QV_RELOGIN_DONE, 0, 4);
    EXPECT_EQ(std::string(frame->GetPaneText(kPaneConnection).GetString()), "Local Workspace");
    // State 1 writes the appliance text and shows the appliance; state 3 below hides it again but
    // leaves the text in the pane.
    frame->SendMessage(WM_QV_CONNECTION_PANE, 0, 1);
    EXPECT_TRUE(frame->IsApplianceShown());
    frame->SendMessage(WM_QV_CONNECTION_PANE, 0, 3);
    EXPECT_NE(std::string(frame->GetPaneText(kPaneConnection).GetString()).find("Appliance IP:"),
              std::string::npos)
        << "state 3 keeps the text";
    EXPECT_FALSE(frame->IsApplianceShown());

    // Progress: 3 of 4 is position 10, a total of 0 does not divide, ends never go below zero.
    frame->SendMessage(WM_QV_STATUS_PROGRESS, static_cast<WPARAM>(-1), 4);
    EXPECT_TRUE(frame->IsTimerRunning(kTimerAnimation));
    frame->SendMessage(WM_QV_STATUS_PROGRESS, 3, 4);
    EXPECT_EQ(frame->GetProgressPos(), 10);
    frame->ShowProgress(1, 0);
    frame->SendMessage(WM_QV_STATUS_PROGRESS, 5, 5);
    // The end is sent a second time with nothing left to finish. The busy count must stop at 0 and
    // the animation timer stay off.
    frame->SendMessage(WM_QV_STATUS_PROGRESS, 5, 5);
    EXPECT_EQ(frame->GetBusyCount(), 0);
    EXPECT_FALSE(frame->IsTimerRunning(kTimerAnimation));

    // A network-server notice frees its string on every path; code 2 logs the disconnect.
    frame->SendMessage(WM_QV_SERVER_NOTICE,
                       static_cast<WPARAM>(MakeFramePayload<TextPayload>(std::string("ap1"))), 1);
    EXPECT_TRUE(frame->ConnectionLog().empty());
    frame->SendMessage(WM_QV_SERVER_NOTICE,
                       static_cast<WPARAM>(MakeFramePayload<TextPayload>(std::string("ap1"))), 2);
    ASSERT_EQ(frame->ConnectionLog().size(), 1u);
    // rfind with position 0 tests for a prefix. What follows the bracket is not compared.
    EXPECT_EQ(frame->ConnectionLog()[0].rfind("disconnected to ap1(", 0), 0u);

    // The length is 3, so the terminating zero is not part of the data and a reader has to go by
    // cbData.
    COPYDATASTRUCT cds{0, 3, const_cast<char*>("abc")};
    EXPECT_EQ(frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 1);

    // -5 is a value the close would not pass, so the 0 below shows that the hook ran. The hook
    // captures this local by reference and is therefore removed before the test ends.
    int exitCode = -5;
    CMainFrame::SetFatalExit([&](int code) { exitCode = code; });
    // The text is the session's heap string, as the disconnect timer posts it.
    frame->SendMessage(session::WM_QV_DISCONNECTED_TOO_LONG, 0, session::MakeSessionText(""));
    EXPECT_EQ(exitCode, 0) << "an empty fatal text ends at once without a box";
    CMainFrame::SetFatalExit(nullptr);
}

TEST_F(StartupTest, SubscriberRefusesLiveDataWhileBusyAndRepostsTexts) {
    ASSERT_TRUE(StartOnSample());
    CMainFrame* frame = Frame();
    EventDispatcher* events = EventDispatcher::Instance();
    // IsDoable answers nonzero for allowed and 0 for refused.
    EXPECT_NE(events->IsDoable(kEventLiveData, kCodeLiveDataUse, nullptr), 0);

    // A count above zero marks live data as being retrieved. The refusals below depend on it until
    // it is set back.
    frame->SetLiveDataCount(1);
    // Passing a pointer to this zero byte makes the refusal silent. The same call without the
    // pointer, further down, shows the box.
    unsigned char quiet = 0;
    EXPECT_EQ(events->IsDoable(kEventLiveData, kCodeLiveDataUse, nullptr, &quiet), 0)
        << "refused without a box";
    Answers().AnswerMessageBox("please try later", IDOK);
    EXPECT_EQ(events->IsDoable(kEventLiveData, kCodeLiveDataUse, nullptr), 0);
    EXPECT_NE(events->IsDoable(kEventLiveData, 170, nullptr), 0) << "other codes are allowed";

    // A workspace close while live data is retrieved only warns.
    outside::ClearCalls();
    Answers().AnswerMessageBox("The system is retrieving the live data, please wait.", IDOK);
    events->DoBefore(kEventWorkspace, kCodeClosing, nullptr);
    EXPECT_FALSE(outside::WasCalled("GuiSearchCenter::Reset")) << "the workspace windows stay";
    // Set back before TearDown, whose close would otherwise run as if a retrieval were still going
    // on.
    frame->SetLiveDataCount(0);
    // Two boxes in total: one for the loud refusal and one for the workspace close. The quiet
    // refusal and the allowed code added none.
    EXPECT_EQ(Answers().Seen().size(), 2u);

    // The subscriber posts the text on as a message, so it reaches the log only after events are
    // pumped, hence the wait.
    events->DoAfter(kEventTextReference, 0, nullptr, const_cast<char*>("show ip route"));
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return Log().find("Command reference: show ip route") != std::string::npos; }, 3000,
        "message 1111 with the text"));
}

TEST_F(StartupTest, CancelOnTheMapQuestionLeavesEverythingOpen) {
    const std::string map = SampleMap("a.map");
    ASSERT_TRUE(StartOnSample({map}));
    CMainFrame* frame = Frame();
    // The modified flag is what brings up the save question; a clean map would close without
    // asking. The map is still modified when TearDown closes, which then answers No.
    app->GetMapTemplate()->Documents()[0]->SetModifiedFlag(TRUE);
    RestartRequest::Set();
    Answers().AnswerMessageBox("Do you want to save the map(s)?", IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(Frame(), frame);
    EXPECT_TRUE(IsWindow(frame->m_hWnd));
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_NE(QVRootImpl::Instance()->GetCurrentBaseline(), nullptr);
    EXPECT_EQ(app->GetMapTemplate()->Documents().size(), 1u);
    EXPECT_TRUE(RestartRequest::IsSet()) << "Cancel leaves the pending restart for a later close";
    // The request is process-wide, so it is taken back before TearDown really closes the window.
    RestartRequest::Clear();
    EXPECT_FALSE(outside::WasCalled("WatchpaneCenter::Cleanup"));
}

TEST_F(StartupTest, OrderedCloseAndExitWriteTheirLinesAndTheExitTime) {
    ASSERT_TRUE(StartOnSample());
    CMainFrame* frame = Frame();
    // The handle is saved beforehand because the frame pointer must not be used once WM_CLOSE has
    // destroyed the window.
    HWND hwnd = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(QVRootImpl::Instance()->GetCurrentBaseline(), nullptr);
    const std::string log = Log();
    const char* lines[] = {"CMainFrame::OnClose, CGlobalSet::OnClose finished!", "Enter CMainFrame::OnClose",
                           "CMainFrame::OnClose, Dispatch Close Event finished!",
                           "CMainFrame::OnClose, BenchpanelCenter::Instance()->OnClose finished!",
                           "CMainFrame::OnClose, KillTimer finished!"};
    // Each search starts where the previous line was found, so the lines must appear in this
    // order. A missing line leaves the position alone, and the later lines are still checked.
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line;
        if (found != std::string::npos)
            at = found;
    }
    // The exit time is written by ExitInstance, after the window is gone, so the settings file is
    // read after this call.
    app->ExitInstance();
    const std::string ini = ReadFile(std::filesystem::path(HomeFolder()) / "canvas.ini");
    EXPECT_NE(ini.find("ExitTime="), std::string::npos) << ini;
    EXPECT_EQ(hardExit, 1);
    app.reset();
}

TEST_F(StartupTest, StartUpTakesTheProductIdTablesAutoSaveAndDropsAndTheAboutBoxShowsTheId) {
    // The id and the auto-save period are stored before the start, because start-up is what picks
    // them up.
    CConf("updateParams.ini").SetValue("versionManager", "CurProductID", "7");
    CGlobalSet::Load(); // this test's user folder
    // The setting is in minutes and the timer in milliseconds: 5 * 60 * 1000 = 300000, the period
    // checked below.
    CGlobalSet::GetConf().SetValue("global", "AutoSave", "5");
    ASSERT_TRUE(StartOnSample());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const std::string id = ProductIdText(QVEnvironment::Instance()->GetCurrentVersion().ToString(), 7);
    EXPECT_EQ(CGuiApp::ProductIdText(), id);
    EXPECT_NE(Log().find("  Product ID: " + id + "\n"), std::string::npos) << id;

    // The table windows have their templates: the vendor-model table opens without a failure box.
    std::vector<std::string> boxes;
    Answers().RecordMessageBoxes(boxes);
    EXPECT_NE(GuiCenter::Instance()->ShowVendorModelTable(), nullptr);
    EXPECT_NE(GuiCenter::Instance()->ShowInternetBoundaryTable(), nullptr);
    // The message is evaluated only when the check fails, and then boxes is not empty, so front is
    // valid.
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    EXPECT_EQ(AutoSaveTimer::Instance()->GetPeriod(), 300000u) << "5 minutes";
    EXPECT_TRUE(frame->GetWidget()->acceptDrops()) << "the main window takes dropped files";
    EXPECT_TRUE(outside::WasCalled("CHookAPI::InitHook"));

    std::string productField, edition;
    Answers().AnswerDialog("CAboutDlg", [&](win32::ModalContext& m) {
        productField = m.ItemText(CAboutDlg::IDC_PRODUCT_ID);
        edition = m.ItemText(CAboutDlg::IDC_EDITION);
        m.End(IDCANCEL);
    });
    // SendMessage returns after the modal About box has closed, so both strings are filled by the
    // time they are compared.
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    std::erase(productField, '\r'); // the edit field shows the line break as its own
    EXPECT_EQ(productField, "  Product ID: " + id + "\n");
    EXPECT_EQ(edition, QVEnvironment::Instance()->GetCurrentVersionShow().GetRunModelFullStr());
}

TEST_F(StartupTest, StatusTextsAreDroppedWhileTheProgramCloses) {
    ASSERT_TRUE(StartOnSample());
    CMainFrame* frame = Frame();
    // The thread is joined before this one pumps events, so PostStatusText must hand the notice
    // over without waiting for the window's thread, or the join would not return.
    std::thread([] { shell::PostStatusText("ap1", 2); }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame->ConnectionLog().size() == 1; }, 3000,
                                       "a notice from another thread"));
    app->SetClosing(true);
    shell::PostStatusText("ap2", 2);
    // Leaves time for a notice to arrive that was wrongly posted; checking at once would pass even
    // if it were still in the queue.
    testsupport::PumpEvents(50);
    EXPECT_EQ(frame->ConnectionLog().size(), 1u) << "dropped while closing";
    // Cleared so that TearDown's close starts from the normal state.
    app->SetClosing(false);
}

TEST_F(StartupTest, RecentFilesRefuseBadPathsAndTemporaryMaps) {
    ASSERT_TRUE(StartOnSample());
    EXPECT_THROW(app->RemoveFromRecentFileList(""), CFileException);
    // 1 + 300 + 4 makes 305 characters, more than the 260 of Windows' MAX_PATH.
    EXPECT_THROW(app->RemoveFromRecentFileList("/" + std::string(300, 'a') + ".map"), CFileException);
    const int before = app->m_pRecentFileList->GetCount();
    app->AddToRecentFileList((QVFileSystem::GetTempFolder() / "maps" / "Map1.map").string().c_str());
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), before) << "a new map's temporary file is not listed";
    // This file is not created on disk, so the list takes a path without the file having to exist.
    const std::string kept = HomeFolder() + "/Kept.map";
    app->AddToRecentFileList(kept.c_str());
    ASSERT_EQ(app->m_pRecentFileList->GetCount(), before + 1);
    app->RemoveFromRecentFileList(HomeFolder() + "/KEPT.map");
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), before) << "compared without regard to case";
}

// A crash in a child that installed the reporter as start-up does: the next
// start says where the report is, once.
TEST_F(StartupTest, TheNextStartTellsOnceWhereTheCrashReportIs) {
    CGlobalSet::SetServPort(1);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    ASSERT_NE(buildDir, nullptr);
    const std::string crasher = std::string(buildDir) + "/bin/crashcatch_crasher";
    const std::filesystem::path log = QVFileSystem::GetLogFolder() / "mapdesk.log";
    // An output stream does not create folders, and the program has not yet run in this home
    // folder.
    std::filesystem::create_directories(log.parent_path());
    // One line carries a password and the other is harmless. Finding the second in the report but
    // not the first shows that log lines were copied and the secret was left out.
    std::ofstream(log, std::ios::app) << "2026-12-17 07:00:00 INFO gui : user admin password hunter2\n"
                                      << "2026-12-17 07:00:01 INFO gui : Init 3\n";
    QProcess child;
    // The child gets the report folder, the log to quote from and the version text that the report
    // must repeat.
    child.start(QString::fromStdString(crasher),
                {QString::fromStdString(CGuiApp::CrashReportFolder().string()),
                 QString::fromStdString(log.string()), "4.1 test"});
    ASSERT_TRUE(child.waitForFinished(10000));
    // The child has to die from a signal, not exit by itself, or there would be no crash to
    // report.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    AnswerLocalLogIn();
    std::string told;
    // Returning false leaves other modals, such as the log-in dialog, to their own answers. Just
    // the box that mentions a crash report is taken, and its text is kept for the path.
    Answers().Add([&](win32::ModalContext& box) {
        if (box.Kind() != win32::ModalKind::MessageBox ||
            box.Text().find("crash report") == std::string::npos)
            return false;
        told = box.Text();
        box.Press(IDOK);
        return true;
    });
    ASSERT_TRUE(Start());
    const std::string prefix = "A crash report was saved in ";
    const size_t at = told.find(prefix);
    // Fatal on failure, because the substr below would compute a wrong position from npos.
    ASSERT_NE(at, std::string::npos) << told;
    std::string path = told.substr(at + prefix.size());
    path.pop_back(); // the closing full stop
    const std::string report = ReadFile(path);
    EXPECT_NE(report.find("Program version: 4.1 test"), std::string::npos) << report;
    EXPECT_NE(report.find("Signal: 11"), std::string::npos);
    EXPECT_NE(report.find("Init 3"), std::string::npos);
    EXPECT_EQ(report.find("hunter2"), std::string::npos) << "the log's secret stays out of the report";
    // Closes and destroys the first run completely, so the next Start is a true second start on
    // the same folder, with the report still on disk but already told.
    CloseAndExit();

    told.clear();
    AnswerLocalLogIn();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(told.empty()) << "told once: " << told;
}
