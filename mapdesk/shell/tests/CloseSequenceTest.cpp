// The ordered close: every question comes before anything is closed, an
// abandoned close leaves nothing done (a pending restart goes only when the
// workspace held the close back), and a full close runs its steps and log
// lines in order.
#include "LogCapture.h"

#include "outside/CallLog.h"
#include "shell/CloseSequence.h"
#include "shell/ShellIds.h"

#include <gtest/gtest.h>

#include <map>

using namespace shell;

namespace {

// Records every step into the shared call record, so that the frame's steps
// and the outside centres' calls can be ordered together.
struct FakeHost : CloseHost {
    // Left as they are, these flags describe a frame with an open, unchanged workspace in which
    // every step succeeds. Each test changes just the flags its case is about.
    bool canRelease = true, updating = false, modifiedMaps = false, workspace = true, unsaved = false;
    bool shared = false, closeWorkspaceOk = true, saveMapsOk = true, studioMayClose = true;
    // Keyed by the full text of the question. A question without an entry is answered Yes by Ask,
    // so tests list the other answers alone.
    std::map<std::string, int> answers; // question -> answer
    std::vector<std::string> asked;

    // The prefix tells the frame's steps from the centres' calls in the shared record; HostSteps
    // uses it to pick them out and then cuts it off.
    void Step(const char* s) { outside::RecordCall(std::string("host:") + s); }

    bool CanReleaseWorkspaceData() override { return canRelease; }
    bool IsUpdateRunning() override { return updating; }
    bool HasModifiedMaps() override { return modifiedMaps; }
    bool HasWorkspace() override { return workspace; }
    bool WorkspaceHasUnsavedChanges() override { return unsaved; }
    bool IsSharedWorkspace() override { return shared; }
    // The wording goes into asked and a bare "Ask" into the shared record, so one shows which
    // questions came and the other when they came among the steps.
    int Ask(const std::string& text, UINT) override {
        asked.push_back(text);
        Step("Ask");
        auto it = answers.find(text);
        return it == answers.end() ? IDYES : it->second;
    }
    bool StudioMayClose() override {
        Step("StudioMayClose");
        return studioMayClose;
    }
    void CancelUpdate() override { Step("CancelUpdate"); }
    void DestroyProcedureEngine() override { Step("DestroyProcedureEngine"); }
    void SaveCommandBarsLayout() override { Step("SaveCommandBarsLayout"); }
    bool SaveAllMaps() override {
        Step("SaveAllMaps");
        return saveMapsOk;
    }
    void SaveWorkspace() override { Step("SaveWorkspace"); }
    bool CloseWorkspace() override {
        Step("CloseWorkspace");
        return closeWorkspaceOk;
    }
    void CloseCliWindows() override { Step("CloseCliWindows"); }
    void ReleaseScheduledUpdate() override { Step("ReleaseScheduledUpdate"); }
    void StopAllMapMonitors() override { Step("StopAllMapMonitors"); }
    void Logout() override { Step("Logout"); }
    void MarkMapLabelsClosing() override { Step("MarkMapLabelsClosing"); }
    void SaveDockingLayout() override { Step("SaveDockingLayout"); }
    void DestroyDesignNotePane() override { Step("DestroyDesignNotePane"); }
    void PublishApplicationClose() override { Step("PublishApplicationClose"); }
    void HideAndMarkClosing() override { Step("HideAndMarkClosing"); }
    void CloseEventViewer() override { Step("CloseEventViewer"); }
    void KillFrameTimers() override { Step("KillFrameTimers"); }
    void DestroyFrameWindow() override { Step("DestroyFrameWindow"); }
    void DestroyStudio() override { Step("DestroyStudio"); }
    bool StartInstaller() override {
        Step("StartInstaller");
        return true;
    }
    void ShutdownScriptLibrary() override { Step("ShutdownScriptLibrary"); }
};

// The call record and the restart request live outside the fixture and would carry over from one
// test to the next. Both are cleared before a test, and the request again after it, so that a test
// that leaves it set does not affect later ones.
class CloseSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        outside::ClearCalls();
        RestartRequest::Clear();
    }
    void TearDown() override { RestartRequest::Clear(); }
    static std::vector<std::string> HostSteps() {
        std::vector<std::string> steps;
        // rfind with position 0 matches at the very start only, so it serves as a test for the
        // prefix. "host:Logout" becomes "Logout"; questions are left out, as they are not steps of
        // the close.
        for (const auto& c : outside::Calls())
            if (c.rfind("host:", 0) == 0 && c != "host:Ask")
                steps.push_back(c.substr(5));
        return steps;
    }
};

} // namespace

// Runs the close once for each way of giving it up, each time with a restart pending. The result
// has to be Abandoned, with nothing closed or cancelled on the way. The restart request survives
// in each case but the first, where the workspace data is in use.
TEST_F(CloseSequenceTest, AbandonedCloseDoesNothingAndKeepsTheRestartUnlessTheWorkspaceHeldItBack) {
    struct Case {
        const char* name;
        std::function<void(FakeHost&)> setup;
        // What RestartRequest::IsSet has to give once the close has been abandoned.
        bool restartAfter;
    } cases[] = {
        {"workspace data in use", [](FakeHost& h) { h.canRelease = false; }, false},
        {"No to the update question",
         [](FakeHost& h) {
             h.updating = true;
             h.answers[kUpdatingQuit] = IDNO;
         },
         true},
        {"Cancel to the map question",
         [](FakeHost& h) {
             h.modifiedMaps = true;
             h.answers[kSaveMaps] = IDCANCEL;
         },
         true},
        {"Cancel to the map question after Yes to the update",
         [](FakeHost& h) {
             // The update question gets Yes by default, yet CancelUpdate must not have run when
             // the map question is then cancelled: the agreement takes effect after the last
             // question, not at once.
             h.updating = true;
             h.modifiedMaps = true;
             h.answers[kSaveMaps] = IDCANCEL;
         },
         true},
        {"a map that could not be saved",
         [](FakeHost& h) {
             h.modifiedMaps = true;
             h.saveMapsOk = false;
         },
         true},
        {"a studio document cancelled or not saved", [](FakeHost& h) { h.studioMayClose = false; }, true},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole table, so the record is emptied here; otherwise the steps
        // of one case would be counted in the next.
        outside::ClearCalls();
        FakeHost host;
        c.setup(host);
        RestartRequest::Set();
        EXPECT_EQ(CloseSequence::Run(host), CloseResult::Abandoned) << c.name;
        const auto steps = HostSteps();
        // Saving the maps and the studio's questions are the only steps
        // allowed before the close is decided.
        EXPECT_TRUE(std::all_of(steps.begin(), steps.end(),
                                [](const auto& s) { return s == "SaveAllMaps" || s == "StudioMayClose"; }))
            << c.name << ": nothing may be closed or cancelled";
        EXPECT_FALSE(outside::WasCalled("SlapanelCenter::OnClosing")) << c.name;
        EXPECT_EQ(RestartRequest::IsSet(), c.restartAfter) << c.name;
    }
}

// With an update running, changed maps and an unsaved workspace, all three questions come up, and
// the default Yes to each lets the close run to its end. The test then checks the order of the
// questions, of the steps and of the log lines.
TEST_F(CloseSequenceTest, QuestionsComeFirstAndTheWorkspaceIsSavedBeforeItCloses) {
    FakeHost host;
    host.updating = true;
    host.modifiedMaps = true;
    host.unsaved = true;
    LogCapture log;
    ASSERT_EQ(CloseSequence::Run(host), CloseResult::Closed);

    EXPECT_EQ(host.asked, (std::vector<std::string>{kUpdatingQuit, kSaveMaps, kSaveWorkspace}));
    const auto calls = outside::Calls();
    const auto lastAsk = std::find(calls.rbegin(), calls.rend(), "host:Ask");
    // Saving the maps and asking the studio may come between the questions, so they do not count
    // as the first real step.
    const auto firstStep = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c != "host:Ask" && c != "host:SaveAllMaps" && c != "host:StudioMayClose";
    });
    // Turns the reverse iterator into an index from the front. With 10 calls and the last question
    // at index 4, rend() - lastAsk is 5 + 1 - 1 + 0 steps short of nothing: it is 5, and taking 1
    // off gives 4.
    EXPECT_LT(calls.rend() - lastAsk - 1, firstStep - calls.begin()) << "a step ran before the last question";

    const auto steps = HostSteps();
    // Gives the index of a step's first appearance, or the size of the list when the step did not
    // run.
    auto pos = [&](const char* s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
    EXPECT_LT(pos("CancelUpdate"), pos("DestroyProcedureEngine"));
    EXPECT_LT(pos("SaveAllMaps"), pos("CloseWorkspace"));
    EXPECT_LT(pos("StudioMayClose"), pos("DestroyProcedureEngine"))
        << "the studio is asked before anything goes";
    EXPECT_LT(pos("SaveWorkspace"), pos("CloseWorkspace"));
    EXPECT_LT(pos("PublishApplicationClose"), pos("HideAndMarkClosing"));
    EXPECT_LT(pos("KillFrameTimers"), pos("DestroyFrameWindow"));
    EXPECT_EQ(steps.back(), "ShutdownScriptLibrary");
    // No restart was asked for in this test, so the installer must stay out of the steps.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "StartInstaller"), 0);

    const char* expected[] = {
        "CMainFrame::OnClose, CProject Save finished!",
        "CMainFrame::OnClose, CGlobalSet::OnClose finished!",
        "Enter CMainFrame::OnClose",
        "CMainFrame::OnClose, KomCanBeClean finished!",
        "CMainFrame::OnClose, NotepanelCenter::OnClose finished!",
        "CMainFrame::OnClose, Dispatch Close Event finished!",
        "CMainFrame::OnClose, Logout finished!",
        "CMainFrame::OnClose, theApp.m_pEventViewer::OnClose finished!",
        "CMainFrame::OnClose, WatchpaneCenter::Destroy finished!",
        "CMainFrame::OnClose, SMService OnClose finished!",
        "CMainFrame::OnClose, InterfaceTypeCfg::OnClose finished!",
        "CMainFrame::OnClose, RoutepanelCenter::OnClose finished!",
        "CMainFrame::OnClose, ShowcmdpanelCenter::OnClose finished!",
        "CMainFrame::OnClose, DevicepanelCenter::OnClose finished!",
        "CMainFrame::OnClose, GlobalDevstock::OnClose finished!",
        "CMainFrame::OnClose, CSymbolManager::OnClose finished!",
        "CMainFrame::OnClose, KOMPlus::OnClose finished!",
        "CMainFrame::OnClose, BenchpanelCenter::Instance()->OnClose finished!",
        "CMainFrame::OnClose, KillTimer finished!",
    };
    // Starting at -1 lets the first expected line stand at index 0. Each line has to come strictly
    // after the one before it, while other log lines may lie between them.
    int last = -1;
    for (const char* line : expected) {
        const int at = log.IndexOf(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    // These two look at the shared record rather than the log, since they order the centres'
    // cleanups among themselves and against a step of the frame.
    EXPECT_LT(outside::IndexOfCall("WatchpaneCenter::Cleanup"),
              outside::IndexOfCall("RoutepanelCenter::Cleanup"));
    EXPECT_LT(outside::IndexOfCall("BenchpanelCenter::Cleanup"),
              outside::IndexOfCall("host:KillFrameTimers"));
}

TEST_F(CloseSequenceTest, NoWorkspaceMeansNoWorkspaceQuestionSaveOrLayout) {
    FakeHost host;
    host.workspace = false;
    // Set on purpose although there is no workspace: the flag by itself must not raise the
    // question about saving.
    host.unsaved = true;
    LogCapture log;
    ASSERT_EQ(CloseSequence::Run(host), CloseResult::Closed);
    EXPECT_TRUE(host.asked.empty());
    const auto steps = HostSteps();
    for (const char* s : {"SaveWorkspace", "CloseWorkspace", "SaveDockingLayout"})
        EXPECT_EQ(std::count(steps.begin(), steps.end(), s), 0) << s;
    // The full close with a workspace expects this very line, so its absence shows that the part
    // belonging to the workspace was passed over.
    EXPECT_FALSE(log.Has("CMainFrame::OnClose, CGlobalSet::OnClose finished!"));
}

// Runs two closes, each with a restart pending. In the first the workspace does not close: the
// close is abandoned, the request is dropped and the window is not hidden. The second goes
// through, and the installer starts after the studio has been destroyed.
TEST_F(CloseSequenceTest, RestartStartsTheInstallerOnlyAfterAFullClose) {
    FakeHost failing;
    failing.closeWorkspaceOk = false;
    RestartRequest::Set();
    EXPECT_EQ(CloseSequence::Run(failing), CloseResult::Abandoned);
    EXPECT_FALSE(RestartRequest::IsSet());
    EXPECT_FALSE(outside::WasCalled("host:HideAndMarkClosing"));

    // Without this the steps of the failed close would still be in the record and mix with those
    // checked below.
    outside::ClearCalls();
    FakeHost host;
    // No to saving is not a cancel: the close goes on to its end and merely leaves SaveWorkspace
    // out.
    host.answers[kSaveWorkspace] = IDNO;
    host.unsaved = true;
    // Set anew, because the abandoned close above has cleared the request.
    RestartRequest::Set();
    EXPECT_EQ(CloseSequence::Run(host), CloseResult::Closed);
    const auto steps = HostSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "SaveWorkspace"), 0);
    EXPECT_LT(outside::IndexOfCall("host:DestroyStudio"), outside::IndexOfCall("host:StartInstaller"));
}
