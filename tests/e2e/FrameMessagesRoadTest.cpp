// The main frame as the modules and the engineer reach it in the running
// program: the close question with a map that cannot be saved, a pending
// restart that outlives a close the engineer abandoned, and the private
// messages of the modules with what each one does (and frees).
#include <QTest>

#include "MapRoad.h"

#include "shell/CloseSequence.h"
#include "shell/FrameCommandIds.h"
#include "shell/FramePayloads.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include "benchbase/Baseline.h"
#include "devicedata/PropertyPaneIds.h"
#include "mapupdate/CDlgUpdateMapLog.h"
#include "mfc/AfxRes.h"
#include "outside/CallLog.h"
#include "outside/help/HelpViewer.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/IpSlaObject.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/SessionMessages.h"
#include "shell/FrameMapMessages.h"
#include "win32/PayloadRegistry.h"

using namespace maproad;

namespace {

int g_freed = 0;

struct CountedText : TextPayload {
    using TextPayload::TextPayload;
    ~CountedText() override { ++g_freed; }
};
struct CountedList : TextListPayload {
    using TextListPayload::TextListPayload;
    ~CountedList() override { ++g_freed; }
};
struct CountedObject : shell::CPostedObject {
    CountedObject() : shell::CPostedObject(true) {}
    ~CountedObject() override { ++g_freed; }
};
struct CountedSla : IpSla::IpSlaObject {
    ~CountedSla() override { ++g_freed; }
    bool GetLabelValue(std::string&, std::string&, std::string&, std::string&) const override {
        return false;
    }
    int GetIpSlaType() const override { return 0; }
    void GetLatestRTT(std::string&, std::string&) const override {}
};

template <class P, class... Args> LPARAM Payload(Args&&... args) {
    return static_cast<LPARAM>(MakeFramePayload<P>(std::forward<Args>(args)...));
}

} // namespace

class FrameMessagesRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        shell::RestartRequest::Clear();
        CMainFrame::SetFatalExit(nullptr);
        MapRoadTest::TearDown();
    }
    // Sends WM_CLOSE answering Yes to the map question and OK to every other
    // box, whose texts land in `texts`.
    void CloseSayingYes() {
        answers->AnswerMessageBox(shell::kSaveMaps, IDYES);
        answers->RecordMessageBoxes(texts);
        frame->SendMessage(WM_CLOSE);
        testsupport::PumpEvents(10);
    }
    // The texts of recorded message boxes; members, so that they outlive the
    // answerers, which the fixture's close still uses.
    std::vector<std::string> texts;
    std::vector<std::string> notices;
    void ExpectStillOpen(CDocument* doc) {
        ASSERT_EQ(app->m_pMainWnd, frame);
        EXPECT_TRUE(IsWindow(frame->m_hWnd));
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_TRUE(doc->IsModified()) << "the map keeps its changes";
        EXPECT_NE(QVRootImpl::Instance()->GetCurrentBaseline(), nullptr) << "the workspace stays open";
        EXPECT_FALSE(outside::WasCalled("WatchpaneCenter::Cleanup"));
    }
};

// A new map whose Save As is cancelled, and a map whose package cannot be
// written: Yes to "Do you want to save the map(s)?" stops the close, the map
// stays modified, and a pending restart waits for the next close.
TEST_F(FrameMessagesRoadTest, AMapThatCannotBeSavedStopsTheCloseAndKeepsTheRestart) {
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    Command(34113);
    QTest::mouseClick(view->GetPaintWidget(), Qt::LeftButton, {}, QPoint(120, 90));
    CDocument* fresh = view->GetDocument();
    ASSERT_TRUE(fresh->IsModified());

    shell::RestartRequest::Set();
    outside::ClearCalls();
    answers->AnswerMessageBox(shell::kSaveMaps, IDYES);
    answers->AnswerFileDialog(""); // Save As cancelled
    answers->RecordMessageBoxes(texts);
    frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    ExpectStillOpen(fresh);
    EXPECT_TRUE(shell::RestartRequest::IsSet()) << "the restart waits for a later close";
    for (const auto& t : texts)
        EXPECT_EQ(t.find(shell::kSaveWorkspace), std::string::npos) << "nothing past the map question";
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox("Save changes", IDNO);
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);

    // The sample map, with its package blocked by a folder in the way of its
    // temporary file.
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Drag(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"), QPoint(50, 0));
    const std::string bytes = ReadBytes(package);
    const fs::path blocker = package.string() + ".tmp" + std::to_string(::getpid());
    fs::create_directories(blocker / "in-the-way");
    outside::ClearCalls();
    texts.clear();
    CloseSayingYes();
    ExpectStillOpen(m.doc);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind(kSaveFailed, 0), 0u) << "the failed save says so: " << texts[0];
    EXPECT_EQ(ReadBytes(package), bytes);
    EXPECT_TRUE(shell::RestartRequest::IsSet());
    fs::remove_all(blocker);
    shell::RestartRequest::Clear();
}

// Each private message of the modules, sent to the real frame, with what it
// does; heap payloads given to the frame are freed exactly once.
TEST_F(FrameMessagesRoadTest, PrivateMessagesOfTheModulesAndWhatTheyFree) {
    answers->RecordMessageBoxes(notices);
    outside::ResetNotAvailableNotices();
    auto noticeAbout = [&](const std::string& feature) {
        const std::string text = outside::NotAvailableText(feature);
        return std::find(notices.begin(), notices.end(), text) != notices.end();
    };

    struct Case {
        const char* name;
        UINT message;
        std::function<WPARAM()> wParam;
        std::function<LPARAM()> lParam;
        LRESULT result;
        int freed;                    // payloads the frame must have freed
        const char* call;             // an outside call it makes, or null
        const char* notice;           // the not-available notice it gives, or null
        std::function<bool()> effect; // more that must hold, or null
    };
    auto none = [] { return 0; };
    const std::string longText(600, 'x');
    COPYDATASTRUCT copy{0, static_cast<DWORD>(longText.size()), const_cast<char*>(longText.data())};
    LentFramePayload<shell::LiveDataResult> lent;
    shell::LiveDataResult& live = lent.Payload();
    live.type = 2;
    live.name = "Live";
    live.host = "HQ-CORE1";
    LentFramePayload<shell::IntPayload> forwarded(7);

    const Case cases[] = {
        {"0x48B starts timer 5206", shell::WM_QV_START_TIMER_5206, none, none, 0, 0, nullptr, nullptr,
         [&] { return frame->IsTimerRunning(shell::kTimer5206); }},
        {"0x48D shows a show-command result", shell::WM_QV_LIVE_DATA_RESULT,
         [&] { return static_cast<WPARAM>(lent.Handle()); }, none, 0, 0, "ShowcmdpanelCenter::ShowResult",
         ShowcmdpanelCenter::kShowCommandResults, nullptr},
        {"0x490 without a cache window", shell::WM_QV_L2_START_PRECOMPUTE, none, none, 0, 0, nullptr, nullptr,
         nullptr},
        {"0x491 without a cache window", shell::WM_QV_L2_GET_DATA, none, none, 0, 0, nullptr, nullptr,
         nullptr},
        {"0x49B 0 frees the array", shell::WM_QV_SYNC_NOTICE, none,
         [] {
             return Payload<CountedList>(std::vector<std::string>{"a", "b"});
         },
         0, 1, nullptr, nullptr, [&] { return frame->GetSyncState() == -1; }},
        // A local workspace shows no synchronisation state and keeps none.
        {"0x49B 5 is sync state 4", shell::WM_QV_SYNC_NOTICE, [] { return 5; }, none, 0, 0, nullptr, nullptr,
         [&] { return frame->GetSyncState() == -1; }},
        {"0x49B 7 changes nothing", shell::WM_QV_SYNC_NOTICE, [] { return 7; }, none, 0, 0, nullptr, nullptr,
         [&] { return frame->GetSyncState() == -1; }},
        {"0x49B 4 synchronises the workspace pane", shell::WM_QV_SYNC_NOTICE, [] { return 4; }, none, 0, 0,
         "BenchpanelCenter::Synchronise", nullptr, [&] { return frame->GetSyncState() == -1; }},
        {"0x49B 8 tells the sync manager", shell::WM_QV_SYNC_NOTICE, [] { return 8; }, none, 0, 0,
         "QVSyncManager::OnSyncNotice 1", nullptr, nullptr},
        {"0x4A0 shows the labels and deletes the object", shell::WM_QV_SHOW_IPSLA_LABELS, none,
         [] { return Payload<shell::IpSlaPayload>(std::make_unique<CountedSla>()); }, 1, 1, nullptr, nullptr,
         nullptr},
        {"0x4A0 without an object", shell::WM_QV_SHOW_IPSLA_LABELS, none, none, 1, 0, nullptr, nullptr,
         nullptr},
        {"0x4A1 runs the saved map update: none is saved, so no log window", shell::WM_QV_RUN_MAP_UPDATE,
         none, [] { return 1; }, 1, 0, nullptr, nullptr,
         [&] { return mapupdate::CDlgUpdateMapLog::OpenRunWindows().empty() && frame->IsWindowEnabled(); }},
        {"0x4A4 device types changed", shell::WM_QV_DEVICE_TYPES_CHANGED, none, none, 1, 0, nullptr, nullptr,
         nullptr},
        {"0x4A9 device symbols reloaded", shell::WM_QV_DEVICE_SYMBOLS_RELOADED, none, none, 1, 0,
         "PathpanelCenter::DeviceSymbolsReloaded", nullptr,
         [] {
             return outside::WasCalled("BridgeviewCenter::DeviceSymbolsReloaded") &&
                    outside::WasCalled("SlapanelCenter::DeviceSymbolsReloaded");
         }},
        {"0x4AD hands the text to the map centre and frees it", shell::WM_QV_MAP_CENTER_TEXT,
         [] { return static_cast<WPARAM>(Payload<CountedText>(std::string("HQ-CORE1"))); }, none, 1, 1,
         nullptr, nullptr, [] { return ChartroomCenter::Instance()->GetReceivedText() == "HQ-CORE1"; }},
        {"0x4AE a command-line window stays where it opened", shell::WM_QV_DOCK_NEW_WINDOW, none, none, 0, 0,
         nullptr, nullptr, nullptr},
        {"0x4AF opens the map browser", shell::WM_QV_MAP_BROWSER_ITEM, none, none, 0, 0, nullptr, nullptr,
         [&] { return frame->GetThumbnailWnd() != nullptr; }},
        {"0x4B0 does nothing", shell::WM_QV_SEARCH_INDEX_CHANGED, none, none, 0, 0, nullptr, nullptr,
         nullptr},
        {"0x981 the search pane's flag", shell::WM_QV_SEARCH_PANE_STATE, none, none, 0, 0,
         "GuiSearchCenter::SetPaneState 0", nullptr, nullptr},
        {"0x285A forwards the value, never to the frame itself", shell::WM_QV_FORWARD_TO_FOCUS,
         [&] { return static_cast<WPARAM>(forwarded.Handle()); }, none, 0, 0, nullptr, nullptr, nullptr},
        {"WM_COPYDATA passes the first 511 characters", WM_COPYDATA, none,
         [&] { return reinterpret_cast<LPARAM>(&copy); }, 1, 0, nullptr, nullptr,
         [&] { return ChartroomCenter::Instance()->GetReceivedText() == longText.substr(0, 511); }},
        // The sample's schedule lists no maps: no run, no log window.
        {"1187 runs the scheduled update", shell::WM_QV_SCHEDULED_UPDATE, none, none, 0, 0, nullptr, nullptr,
         [] { return mapupdate::CDlgUpdateMapLog::OpenRunWindows().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outside::ClearCalls();
        g_freed = 0;
        const WPARAM w = c.wParam();
        const LPARAM l = c.lParam();
        EXPECT_EQ(frame->SendMessage(c.message, w, l), c.result);
        testsupport::PumpEvents(5);
        EXPECT_EQ(g_freed, c.freed);
        if (c.call) {
            EXPECT_TRUE(outside::WasCalled(c.call)) << c.call;
        }
        if (c.notice) {
            EXPECT_TRUE(noticeAbout(c.notice)) << c.notice;
        }
        if (c.effect) {
            EXPECT_TRUE(c.effect());
        }
    }
    EXPECT_EQ(live.host, "HQ-CORE1") << "the record of 0x48D stays the sender's";

    // 0x49C: the session's text in an error box, then the process ends.
    int exitCode = -1;
    CMainFrame::SetFatalExit([&](int code) { exitCode = code; });
    notices.clear();
    frame->SendMessage(session::WM_QV_DISCONNECTED_TOO_LONG, 0,
                       session::MakeSessionText(session::kDisconnectedTooLongText));
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), session::kDisconnectedTooLongText);
}

// Values that name no live payload of the message's kind, sent and posted to
// the real frame as a faulty or hostile module would: plain numbers for every
// message that carries a record, a payload delivered twice and one of another
// kind. Each is dropped untouched; the frame goes on, and well-formed
// payloads afterwards still do their work.
TEST_F(FrameMessagesRoadTest, MessagesWithBadValuesAreDroppedAndTheFrameGoesOn) {
    answers->RecordMessageBoxes(notices);
    const std::size_t livePayloads = win32::LivePayloadCount();
    const std::string before = ChartroomCenter::Instance()->GetReceivedText();
    const std::size_t connectionLines = frame->ConnectionLog().size();
    struct Bad {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Bad plainNumbers[] = {
        {"0x4AD map-centre text", shell::WM_QV_MAP_CENTER_TEXT, 0x10, 0},
        {"2693 remote request", shell::WM_QV_REMOTE_REQUEST, 0x20, 0},
        {"0x813E server notice", shell::WM_QV_SERVER_NOTICE, 0x30, 2},
        {"0x457 command reference", shell::WM_QV_COMMAND_REFERENCE, 0x40, 0},
        {"0x684 pane title", 0x684, 11, 0x50},
        {"0xC81 status text", 0xC81, 0x60, 0},
        {"0xC82 status text", 0xC82, 0x61, 0},
        {"0xC85 status text", 0xC85, 0x62, 0},
        {"0x4AB run target", scriptbench::kMsgShowTarget, 0x70, 0},
        {"0x434 status text", shell::WM_QV_STATUS_SET, static_cast<WPARAM>(-1), 0x80},
        {"0x43D device property", shell::WM_QV_SHOW_DEVICE_PROPERTY, 0x90, 0},
        {"0x476 discovery question", shell::WM_QV_ASK_DISCOVERY, 0, 0xA0},
        {"0x285A forward to focus", shell::WM_QV_FORWARD_TO_FOCUS, 0xB0, 0},
        {"0x471 warning box", shell::WM_QV_WARNING_BOX, 0, 0xC0},
        {"0x49B array to free", shell::WM_QV_SYNC_NOTICE, 0, 0xD0},
        {"0x4A0 IP SLA object", shell::WM_QV_SHOW_IPSLA_LABELS, 0, 0xE0},
        {"0x48D live-data result", shell::WM_QV_LIVE_DATA_RESULT, 0xF0, 0},
        {"0x480 posted object", shell::WM_QV_POSTED_OBJECT, 0x100, 0},
        {"0x424 map-view request", shell::WM_QV_MAP_VIEW_REQUEST, 0x110, 0},
        {"0x424 map-view answer", shell::WM_QV_MAP_VIEW_REQUEST, 0, 0x111},
        {"0x425 map-view request of kind", shell::WM_QV_MAP_VIEW_REQUEST_OF_KIND, 0x120, 0},
        {"0x425 map-view answer", shell::WM_QV_MAP_VIEW_REQUEST_OF_KIND, 0, 0x121},
        {"0x48A device name", shell::WM_QV_CHANGE_DEVICE_NAME, 0x130, 0x131},
        {"0x427 property pane title", propertypane::kMsgSetPaneTitle, 0x140, 0},
        {"0x474 import data", shell::WM_QV_IMPORT_DATA, 0x150, 0},
        {"0x473 configuration file to show", shell::WM_QV_COMPARE_CONFIG_FILES, 0, 0x158},
        {"34755 device command", CMainFrame::kMsgRunDeviceCommand, 33138, 0x160},
        {"1151 path drawing", CMainFrame::kMsgRemovePathDrawing, 0x170, 0},
        {"34067 device groups", shell::WM_QV_MAP_DEVICE_GROUPS, 0x180, 0},
        {"34067 target view", shell::WM_QV_MAP_DEVICE_GROUPS, 0, 0x181},
        {"0x8649 switch groups", shell::WM_QV_MAP_SWITCH_GROUPS, 0x190, 0},
        {"0x8649 target view", shell::WM_QV_MAP_SWITCH_GROUPS, 0, 0x191},
        {"0x688 sites target view", shell::WM_QV_MAP_SITES, 0, 0x1A0},
        {"0x689 link groups target view", shell::WM_QV_MAP_LINK_GROUPS, 0, 0x1B0},
        {"0x686 link group file", shell::WM_QV_MAP_LINK_GROUP_FILE, 0x1C0, 0x10000},
        {"0x8692 documented device group", shell::WM_QV_DOCUMENT_DEVICE_GROUP, 0x1D0, 1},
        {"0x685 site file", CMainFrame::kMsgMapSiteFile, 0x1E0, 0x10000},
        {"0x680 device group file", CMainFrame::kMsgMapDeviceGroupFile, 0x1F0, 0x10001},
    };
    // A map is open, so that the map messages reach what they would read.
    Command(shell::ID_FILE_NEW_MAP);
    ASSERT_NE(frame->GetActiveMapView(), nullptr);
    const std::size_t mapWindows = frame->GetChildFrames().size();
    const std::size_t devices = CBaseline::Instance()->GetGNI()->DeviceCount();
    for (const Bad& b : plainNumbers) {
        SCOPED_TRACE(b.name);
        frame->SendMessage(b.message, b.wParam, b.lParam);
        ASSERT_TRUE(frame->PostMessage(b.message, b.wParam, b.lParam));
        testsupport::PumpEvents(5);
        ASSERT_TRUE(IsWindow(frame->m_hWnd));
    }
    EXPECT_EQ(ChartroomCenter::Instance()->GetReceivedText(), before);
    EXPECT_EQ(frame->ConnectionLog().size(), connectionLines);
    EXPECT_EQ(frame->GetChildFrames().size(), mapWindows) << "no map was made for a value never given";
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->DeviceCount(), devices) << "nothing was imported";
    EXPECT_TRUE(notices.empty()) << "no box shows a text that was never given: " << notices.front();

    // One payload posted twice: it does its work once and is freed once.
    g_freed = 0;
    const WPARAM twice = static_cast<WPARAM>(MakeFramePayload<CountedText>(std::string("HQ-CORE2")));
    ASSERT_TRUE(frame->PostMessage(shell::WM_QV_MAP_CENTER_TEXT, twice, 0));
    ASSERT_TRUE(frame->PostMessage(shell::WM_QV_MAP_CENTER_TEXT, twice, 0));
    testsupport::PumpEvents(10);
    EXPECT_EQ(ChartroomCenter::Instance()->GetReceivedText(), "HQ-CORE2");
    EXPECT_EQ(g_freed, 1);
    g_freed = 0;
    const WPARAM object = static_cast<WPARAM>(shell::PostedObjectHandle(new CountedObject));
    ASSERT_TRUE(frame->PostMessage(shell::WM_QV_POSTED_OBJECT, object, 0));
    ASSERT_TRUE(frame->PostMessage(shell::WM_QV_POSTED_OBJECT, object, 0));
    testsupport::PumpEvents(10);
    EXPECT_EQ(g_freed, 1) << "a posted object is deleted once";
    g_freed = 1;

    // A payload of another kind is neither read nor freed; its own message
    // still takes it afterwards.
    const LPARAM list = Payload<CountedList>(std::vector<std::string>{"a"});
    frame->SendMessage(shell::WM_QV_MAP_CENTER_TEXT, static_cast<WPARAM>(list), 0);
    frame->SendMessage(shell::WM_QV_SERVER_NOTICE, static_cast<WPARAM>(list), 2);
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(ChartroomCenter::Instance()->GetReceivedText(), "HQ-CORE2");
    frame->SendMessage(shell::WM_QV_SYNC_NOTICE, 0, list);
    EXPECT_EQ(g_freed, 2);

    // Well-formed payloads still do their work.
    frame->SendMessage(shell::WM_QV_SERVER_NOTICE,
                       static_cast<WPARAM>(MakeFramePayload<TextPayload>(std::string("ap7"))), 2);
    ASSERT_EQ(frame->ConnectionLog().size(), connectionLines + 1);
    EXPECT_EQ(frame->ConnectionLog().back().rfind("disconnected to ap7(", 0), 0u);
    frame->SendMessage(shell::WM_QV_MAP_CENTER_TEXT,
                       static_cast<WPARAM>(MakeFramePayload<TextPayload>(std::string("HQ-CORE1"))), 0);
    EXPECT_EQ(ChartroomCenter::Instance()->GetReceivedText(), "HQ-CORE1");

    // A lent record of another kind is never written into; a map-view
    // request with its own records still finds the active view.
    {
        LentFramePayload<TextPayload> wrong(std::string("not a view"));
        frame->SendMessage(shell::WM_QV_MAP_VIEW_REQUEST, 0, static_cast<LPARAM>(wrong.Handle()));
        EXPECT_EQ(wrong.Payload().value, "not a view");
        LentFramePayload<shell::MapViewRequest> request;
        request.Payload().activeView = true;
        LentFramePayload<shell::MapViewAnswer> answer(nullptr);
        frame->SendMessage(shell::WM_QV_MAP_VIEW_REQUEST, static_cast<WPARAM>(request.Handle()),
                           static_cast<LPARAM>(answer.Handle()));
        EXPECT_EQ(answer.Payload().value, frame->GetActiveMapView());
        EXPECT_EQ(request.Payload().found.GetValue(), frame->GetActiveMapView()->GetNetMap()->GetId());
    }
    EXPECT_EQ(win32::LivePayloadCount(), livePayloads) << "every payload given was taken";
}

// F1 and the Help command open the bundled help; without one the engineer is
// told plainly that there is none here, each time the engineer asks.
TEST_F(FrameMessagesRoadTest, HelpSaysPlainlyWhenThereIsNone) {
    const fs::path bundled = fs::path(testsupport::SystemFolder()) / shell::kHelpFolder / "index.html";
    ASSERT_FALSE(fs::exists(bundled)) << "this build bundles no help";
    outside::ResetNotAvailableNotices();
    answers->RecordMessageBoxes(notices);
    frame->SendMessage(WM_COMMAND, ID_HELP, 0);
    ASSERT_EQ(notices.size(), 1u) << "the command is told";
    // F1 pressed as the engineer presses it: the frame's, and told again.
    QTest::keyClick(frame->GetWidget(), Qt::Key_F1);
    ASSERT_EQ(notices.size(), 2u) << "the key pressed is told";
    MSG f1;
    f1.hwnd = frame->m_hWnd;
    f1.message = WM_KEYDOWN;
    f1.wParam = VK_F1;
    EXPECT_TRUE(frame->PreTranslateMessage(&f1)) << "F1 is the frame's";
    // The same command again is the engineer's next act: told again.
    frame->SendMessage(WM_COMMAND, ID_HELP, 0);
    ASSERT_EQ(notices.size(), 3u) << "the same command again is told again";
    for (const std::string& n : notices)
        EXPECT_EQ(n, outside::NotAvailableText(HelpViewer::kHelp));
}
