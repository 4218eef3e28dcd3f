// Numbered messages of the outside modules in the running program: sent to
// the main window, which relays them to the message receiver, each one does
// its work where the engineer sees it (a file window, a pane, a note on the
// map, a device's place on the screen) or, where its module does not exist
// on this platform, says so once.
#include "MapRoad.h"

#include "centres/MessageRecords.h"
#include "notepanel/ConfigViewerWindow.h"

#include "benchbase/Baseline.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <QDockWidget>

#include <algorithm>

using namespace maproad;

namespace {

class ReceiverRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(boxes);
        outside::ResetNotAvailableNotices();
    }
    // The message as an outside module sends it to the main window.
    LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) {
        const LRESULT result = frame->SendMessage(message, w, l);
        testsupport::PumpEvents(5);
        return result;
    }
    // The message called on the receiver directly, for its answer.
    static LRESULT Call(UINT message, WPARAM w = 0, LPARAM l = 0) {
        return MessageDispatcher::Instance()->CallReceiver(0, message, w, l);
    }
    std::size_t Seen(const std::string& text) const {
        return static_cast<std::size_t>(std::count(boxes.begin(), boxes.end(), text));
    }
    fs::path StoredFile(const std::string& host) const {
        return fs::path(CBaseline::Instance()->GetFolder()) / "Config" / "Current" / (host + ".config");
    }
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(ReceiverRoadTest, MessagesOfMissingModulesSayOnceThatTheyAreNotAvailable) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr) << "the map rows work on the open map";
    const char* device = "HQ-WAN-R1";
    const char* mapFile = "/maps/WAN.map";
    centres::MonitorIdRecord monitor;
    monitor.id = 9;
    const auto text = reinterpret_cast<WPARAM>(device);
    struct Case {
        UINT message;
        WPARAM w;
        LPARAM l;
        const char* feature;
    } cases[] = {
        {1097, 0, 0, RoutepanelCenter::kNextHopLabels},
        {1108, text, 0, SlapanelCenter::kLiveAccess},
        {1110, text, reinterpret_cast<LPARAM>("show version"), GuiTermclientCenter::kCliSessions},
        {1155, text, 0, BridgeviewCenter::kVerifySwitch},
        {1160, 257, reinterpret_cast<LPARAM>(mapFile), ChatpanelCenter::kReceivedFiles},
        {2565, reinterpret_cast<WPARAM>(&monitor), 0, WatchpaneCenter::kMonitoring},
    };
    for (const Case& c : cases) {
        const std::string notice = outside::NotAvailableText(c.feature);
        Send(c.message, c.w, c.l);
        Send(c.message, c.w, c.l);
        EXPECT_EQ(Seen(notice), 1u) << c.message << ": " << notice;
    }
}

TEST_F(ReceiverRoadTest, FileMessagesOpenTheFileViewer) {
    // 1089: a file of a module's data set, shown read-only.
    centres::DatasetRequestParam request;
    request.filePath = StoredFile("BR-ACC1").string();
    Send(1089, 0, reinterpret_cast<LPARAM>(&request));
    notepanel::ConfigViewerWindow* viewer = notepanel::ConfigViewerWindow::Find(request.filePath);
    ASSERT_NE(viewer, nullptr);
    EXPECT_NE(viewer->Text().find("BR-ACC1"), std::string::npos);

    // 1128: the device's stored configuration file.
    const char* device = "HQ-WAN-R1";
    Send(1128, reinterpret_cast<WPARAM>(device), 0);
    EXPECT_NE(notepanel::ConfigViewerWindow::Find(StoredFile(device).string()), nullptr);

    // No file named: nothing opens and nothing is said.
    const std::size_t windows = notepanel::ConfigViewerWindow::OpenWindows().size();
    Send(1128, 0, 0);
    centres::DatasetRequestParam empty;
    Send(1089, 0, reinterpret_cast<LPARAM>(&empty));
    EXPECT_EQ(notepanel::ConfigViewerWindow::OpenWindows().size(), windows);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReceiverRoadTest, PaneMessagesShowAndCloseTheFramesPanes) {
    Send(1105, 1523, 1);
    EXPECT_TRUE(frame->IsPaneOpen(1523));
    Send(1105, 1523, 0);
    EXPECT_FALSE(frame->IsPaneOpen(1523));

    Send(1099, 1, 0);
    EXPECT_TRUE(frame->IsPaneOpen(1523));
    Send(1099, 0, 0);
    EXPECT_FALSE(frame->IsPaneOpen(1523));

    // The monitor pane is the frame's own, even without the monitor module.
    Send(2568);
    EXPECT_TRUE(frame->IsPaneOpen(32850));

    // Pane 228 can be kept out of the dock areas and let in again.
    QDockWidget* dock = frame->FindPane(228)->GetDockWidget();
    Send(1102, 0, 1);
    EXPECT_EQ(dock->allowedAreas(), Qt::NoDockWidgetArea);
    Send(1102, 0, 0);
    EXPECT_EQ(dock->allowedAreas(), Qt::AllDockWidgetAreas);

    // A pane request answers whether the pane is open.
    Call(1170, 0, 0);
    EXPECT_EQ(Call(1170, 4, 0), 1);
    Call(1170, 1, 0);
    EXPECT_EQ(Call(1170, 4, 0), 0);
}

TEST_F(ReceiverRoadTest, MapMessagesReachTheOpenMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    auto notes = [&] {
        int n = 0;
        for (const auto& comp : m.Map()->GetComponentList())
            if (comp->GetType() == canvas::kTypeMapNote)
                ++n;
        return n;
    };
    const int before = notes();
    centres::NoteRequest note;
    note.deviceName = "HQ-WAN-R1";
    note.noteText = "uplink flaps";
    Send(1145, 0, reinterpret_cast<LPARAM>(&note));
    EXPECT_EQ(notes(), before + 1);

    // A note for a workspace device that the page does not show is put
    // there only when the message asks for the device to be drawn.
    for (int page = 0; page < 4 && m.Map()->GetMapCompFinder().FindDevice("BR-PC1"); ++page) {
        m.tabs->ActivatePage(page);
        testsupport::PumpEvents(5);
    }
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("BR-PC1"), nullptr) << "a page without BR-PC1";
    const int onPage = notes();
    note.deviceName = "BR-PC1";
    Send(1145, 0, reinterpret_cast<LPARAM>(&note));
    EXPECT_EQ(notes(), onPage);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("BR-PC1"), nullptr);
    Send(1145, 1, reinterpret_cast<LPARAM>(&note));
    EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice("BR-PC1"), nullptr);
    EXPECT_EQ(notes(), onPage + 1);

    // The device's place on the screen, asked of the map's view.
    centres::DeviceRectRequest place;
    place.deviceName = "HQ-WAN-R1";
    EXPECT_EQ(Call(1146, reinterpret_cast<WPARAM>(&place), reinterpret_cast<LPARAM>(m.Page())), 1);
    ASSERT_TRUE(place.found);
    EXPECT_LT(place.left, place.right);
    EXPECT_LT(place.top, place.bottom);

    // The device background colours are cleared; the map keeps its devices.
    const auto count = m.Map()->GetComponentList().size();
    EXPECT_EQ(Send(1098), 1);
    EXPECT_EQ(m.Map()->GetComponentList().size(), count);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReceiverRoadTest, LiveAccessWithoutADeviceSaysNoneIsSelected) {
    Send(1108, 0, 0);
    EXPECT_EQ(Seen(shell::kNoDeviceSelected), 1u);
    EXPECT_EQ(Seen(outside::NotAvailableText(SlapanelCenter::kLiveAccess)), 0u);
}

// The modules' messages that carry tagged records take only the address of a
// live record of their kind: a plain number, a record gone or one of another
// kind is dropped, and the program goes on with its map as it was.
TEST_F(ReceiverRoadTest, RecordMessagesWithBadValuesAreDropped) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    for (int page = 0; page < 4 && m.Map()->GetMapCompFinder().FindDevice("BR-PC1"); ++page) {
        m.tabs->ActivatePage(page);
        testsupport::PumpEvents(5);
    }
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("BR-PC1"), nullptr) << "a page without BR-PC1";
    const auto count = m.Map()->GetComponentList().size();
    struct Bad {
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    const Bad plainNumbers[] = {{1064, 0x10, 0x20}, {1089, 0, 0x30}, {1094, 0, 0x40}, {1106, 0x50, 0},
                                {1107, 0x60, 0},    {1123, 0x70, 0}, {1145, 1, 0x80}, {1146, 0x90, 0},
                                {1196, 0, 0xA0},    {2564, 0xB0, 0}};
    for (const Bad& b : plainNumbers) {
        SCOPED_TRACE(b.message);
        Call(b.message, b.w, b.l);
        ASSERT_TRUE(IsWindow(frame->m_hWnd));
    }
    // A record of another kind, and one whose life has ended.
    centres::DeviceRectRequest place;
    place.deviceName = "HQ-WAN-R1";
    Call(1145, 1, reinterpret_cast<LPARAM>(&place));
    LPARAM gone = 0;
    {
        centres::NoteRequest note;
        note.deviceName = "BR-PC1";
        gone = reinterpret_cast<LPARAM>(&note);
    }
    Call(1145, 1, gone);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("BR-PC1"), nullptr);
    EXPECT_EQ(m.Map()->GetComponentList().size(), count);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // A live record of its kind still does its work.
    EXPECT_EQ(Call(1146, reinterpret_cast<WPARAM>(&place), reinterpret_cast<LPARAM>(m.Page())), 1);
    EXPECT_TRUE(place.found);
}
