// The message receiver: busy counting, the configuration compare, pane
// lookups, notes put on the map (also from a finished run's log) and payloads
// of the wrong kind.
#include "centres/CMessageReceiverImpl.h"

#include "centres/ConfigDiff.h"
#include "centres/MessageRecords.h"

#include "RecordingReceiverHost.h"

#include "canvas/CNetMap.h"
#include "corelib/AtomicFile.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "mfc/CWnd.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "taskcore/PESLogEntity.h"
#include "testsupport/GuiTest.h"

#include <filesystem>
#include <fstream>

using namespace centres;
namespace fs = std::filesystem;

namespace {

struct Note {
    std::string device, caption, text;
    int x = 0, y = 0;
};

// Plays the main frame and one open map page.
class FakeHost : public centres::testing::RecordingReceiverHost {
public:
    FakeHost() {
        auto device = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
        device->SetName("HQ-R1");
        device->SetRect(QRect(100, 200, 40, 40));
        map.AddComponent(std::move(device));
    }
    CWnd* GetFrame() override { return &frame; }
    void SetPaneTitle(int paneId, const std::string& title) override { titles[paneId] = title; }
    std::string GetLayer2PaneText(int paneId) override { return layer2Text; }
    std::map<int, std::string> titles;
    std::string layer2Text;
    void* GetPane(int paneId) override { return reinterpret_cast<void*>(static_cast<intptr_t>(paneId)); }
    CView* GetActiveMapView() override { return hasView ? view() : nullptr; }
    CView* PrepareWorkingMap() override {
        prepared = true;
        hasView = true;
        return view();
    }
    canvas::CNetMap* GetMapOfView(CView* v) override { return v == view() ? &map : nullptr; }
    int CountDeviceNotes(CView*, const std::string& device) override { return notesBefore; }
    void AddDeviceNote(CView*, const std::string& device, const std::string& caption, const std::string& text,
                       int x, int y, std::uint64_t) override {
        notes.push_back({device, caption, text, x, y});
    }
    bool CompareDeviceConfigFiles(const std::string& device, int subType, std::intptr_t,
                                  const std::string&) override {
        compared.push_back(device + "/" + std::to_string(subType));
        return true;
    }
    // The client area starts at (1000, 500) on the screen.
    bool MapToScreen(CView*, int& left, int& top, int& right, int& bottom) override {
        left += 1000, right += 1000, top += 500, bottom += 500;
        return true;
    }
    static CView* view() { return reinterpret_cast<CView*>(0x1000); }

    CWnd frame;
    canvas::CNetMap map;
    bool hasView = true;
    bool prepared = false;
    int notesBefore = 0;
    std::vector<Note> notes;
    std::vector<std::string> compared;
};

class MessageReceiverTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        host = std::make_shared<FakeHost>();
        receiver = std::make_unique<CMessageReceiverImpl>(host);
        ConfigDiff::SetLauncher([this](const std::string& program, const std::vector<std::string>& args) {
            launched.push_back(program);
            launchedArgs = args;
            return true;
        });
    }
    void TearDown() override {
        ConfigDiff::SetLauncher(nullptr);
        QVFileSystem::SetCurrBaselineFileSystem(nullptr);
        receiver.reset();
        GuiTest::TearDown();
    }
    bool Send(UINT message, WPARAM w, LPARAM l, LRESULT* result = nullptr) {
        return receiver->OnMessage(message, w, l, result);
    }

    std::shared_ptr<FakeHost> host;
    std::unique_ptr<CMessageReceiverImpl> receiver;
    std::vector<std::string> launched;
    std::vector<std::string> launchedArgs;
};

} // namespace

TEST_F(MessageReceiverTest, BusyStartAndEndKeepTheCountBalanced) {
    const char* status = "Calculating path";
    const char* done = "done";
    ASSERT_TRUE(Send(1074, reinterpret_cast<WPARAM>(status), 0));
    EXPECT_EQ(host->GetBusyCount(), 1);
    EXPECT_EQ(host->GetStatusText(), "Calculating path");
    ASSERT_TRUE(Send(1075, 0, reinterpret_cast<LPARAM>(done)));
    EXPECT_EQ(host->GetBusyCount(), 0);
    EXPECT_EQ(host->GetStatusText(), "Ready");
    // An end without its text does not lower the count; a start with a count does not raise it.
    Send(1075, 0, 0);
    EXPECT_EQ(host->GetBusyCount(), 0);
    Send(1074, reinterpret_cast<WPARAM>(status), 5);
    EXPECT_EQ(host->GetBusyCount(), 0);
}

TEST_F(MessageReceiverTest, CompareRunsTheDiffProgramOnMendedCopies) {
    // Only a program the settings name is started.
    CGlobalSet::GetConf().SetValue("MapDesk", "DiffProgram", "QuorvaneDiff");
    struct Unset {
        ~Unset() { CGlobalSet::GetConf().SetValue("MapDesk", "DiffProgram", ""); }
    } unset;
    const fs::path workspace = fs::path(HomeFolder()) / "ws";
    auto fsys = std::make_shared<QVFileSystem>(workspace);
    QVFileSystem::SetCurrBaselineFileSystem(fsys);
    const fs::path configs = fsys->GetConfigFileFolder();
    fs::create_directories(configs);
    const fs::path first = configs / "R1.config";
    const fs::path second = fs::path(HomeFolder()) / "elsewhere" / "R1.config";
    fs::create_directories(second.parent_path());
    ASSERT_TRUE(WriteFileAtomic(first, "hostname R1\r\r\ninterface e0\r\r\n"));
    ASSERT_TRUE(WriteFileAtomic(second, "hostname R1\r\n"));

    // The workspace folder is recognised whatever the letter case of the path.
    std::string upper = first.string();
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(ConfigDiff::DescribeConfigFolder(upper), "Workspace");
    EXPECT_EQ(ConfigDiff::DescribeConfigFolder(second), "Outside DataFolder");

    const std::string a = first.string(), b = second.string();
    ASSERT_TRUE(Send(1090, reinterpret_cast<WPARAM>(a.c_str()), reinterpret_cast<LPARAM>(b.c_str())));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], "QuorvaneDiff");
    ASSERT_EQ(launchedArgs.size(), 6u);
    EXPECT_EQ(launchedArgs[1], "-dl");
    EXPECT_EQ(launchedArgs[2].rfind(" in Workspace        ", 0), 0u) << launchedArgs[2];
    EXPECT_EQ(launchedArgs[5].rfind(" in Outside DataFolder        ", 0), 0u) << launchedArgs[5];
    // The program sees mended copies; the user's file is left as it was.
    std::string copy, original;
    ASSERT_TRUE(ReadWholeFile(launchedArgs[0], copy));
    ASSERT_TRUE(ReadWholeFile(first, original));
    EXPECT_EQ(copy, "hostname R1\r\ninterface e0\r\n");
    EXPECT_EQ(original, "hostname R1\r\r\ninterface e0\r\r\n");

    // Arguments that carry their labels keep them unchanged.
    const std::string la = "\"" + a + "\" -dl \"Stored\"";
    const std::string lb = "\"" + b + "\" -dr \"Live\"";
    ASSERT_TRUE(Send(1090, reinterpret_cast<WPARAM>(la.c_str()), reinterpret_cast<LPARAM>(lb.c_str())));
    ASSERT_EQ(launchedArgs.size(), 6u);
    EXPECT_EQ(launchedArgs[2], "Stored");
    EXPECT_EQ(launchedArgs[4], "-dr");
    EXPECT_EQ(launchedArgs[5], "Live");
}

// Without a diff program in the settings the program's own compare window
// shows the two files (the stand-in says it is not there), labels taken off.
TEST_F(MessageReceiverTest, WithoutADiffProgramTheCompareWindowIsAsked) {
    CGlobalSet::GetConf().SetValue("MapDesk", "DiffProgram", "");
    testsupport::ModalAnswerers answers;
    std::vector<std::string> boxes;
    answers.RecordMessageBoxes(boxes);
    outside::ResetNotAvailableNotices();
    outside::ClearCalls();
    const std::string a = "/ws/Config/Current/R1.config", b = "/ws/DataSet/Live/Data/R1.config";
    const std::string la = "\"" + a + "\" -dl \"Stored\"", lb = "\"" + b + "\" -dr \"Live\"";
    ASSERT_TRUE(Send(1090, reinterpret_cast<WPARAM>(la.c_str()), reinterpret_cast<LPARAM>(lb.c_str())));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(outside::WasCalled("NotepanelCenter::ShowConfigCompare " + a + " " + b));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], outside::NotYetText(NotepanelCenter::kCompareConfig));
    // A missing path asks for nothing.
    ASSERT_TRUE(Send(1090, reinterpret_cast<WPARAM>(a.c_str()), 0));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MessageReceiverTest, DeviceNamesOfConfigurationFiles) {
    EXPECT_EQ(CMessageReceiverImpl::DeviceNameFromConfigPath("/ws/Config/Current/HQ-R1.config"), "HQ-R1");
    EXPECT_EQ(CMessageReceiverImpl::DeviceNameFromConfigPath("C:\\cfg\\BR-SW2.txt"), "BR-SW2");
    const std::string longName(140, 'x');
    EXPECT_EQ(CMessageReceiverImpl::DeviceNameFromConfigPath("/cfg/" + longName + ".config"),
              std::string(127, 'x'));
    // Without a device type the compare goes ahead as an unknown device.
    const std::string path = "/cfg/EDGE1.config";
    ASSERT_TRUE(Send(1091, reinterpret_cast<WPARAM>(path.c_str()), 0));
    ASSERT_EQ(host->compared.size(), 1u);
    EXPECT_EQ(host->compared[0], "EDGE1/1021");
}

TEST_F(MessageReceiverTest, TableAnswersAndUnknownMessages) {
    struct Case {
        int type, kind;
        intptr_t pane;
    } cases[] = {{2, 0, 277}, {2, 3, 281}, {2, 4, 280}, {2, 5, 0}, {3, 0, 1429}, {5, 9, 1436}, {7, 0, 0}};
    for (const Case& c : cases) {
        LRESULT result = -1;
        ASSERT_TRUE(Send(1095, c.type, c.kind, &result));
        EXPECT_EQ(result, c.pane) << c.type << "/" << c.kind;
    }
    EXPECT_TRUE(Send(1115, 0, 0));
    EXPECT_TRUE(host->Called("ExecuteDeviceCommand 33041 "));
    EXPECT_FALSE(Send(1122, 0, 0));
    EXPECT_TRUE(host->Called("ActivateLiveAccess"));
    EXPECT_TRUE(Send(2960, 100, 0));
    // The layer-2 module's text titles pane 915; without it the title stays.
    EXPECT_TRUE(Send(2960, 915, 0));
    EXPECT_EQ(host->titles.count(915), 0u);
    host->layer2Text = "MAC Table: SW1";
    EXPECT_TRUE(Send(2960, 915, 0));
    EXPECT_EQ(host->titles[915], "MAC Table: SW1");
    EXPECT_FALSE(Send(2961, 0, 0));
    EXPECT_FALSE(Send(1067, 0, 0));
    EXPECT_TRUE(Send(1101, 0, 0));
    // A pane request answers through the result, which may be absent.
    EXPECT_TRUE(Send(1170, 2, 0, nullptr));
}

TEST_F(MessageReceiverTest, NotesCascadeAtTheirDevice) {
    NoteRequest request;
    request.noteText = "check the uplink";
    request.deviceName = "hq-r1";
    request.caption = "Audit";
    host->notesBefore = 2;
    ASSERT_TRUE(Send(1145, 0, reinterpret_cast<LPARAM>(&request)));
    ASSERT_EQ(host->notes.size(), 1u);
    // The device's rectangle (100,200)-(139,239) moved by (38,-38), then 8 per earlier note.
    EXPECT_EQ(host->notes[0].x, 139 + 38 + 16);
    EXPECT_EQ(host->notes[0].y, 239 - 38 + 16);
    EXPECT_EQ(host->notes[0].caption, "Audit");

    // A device that is not on the map is dropped only when asked.
    request.deviceName = "nowhere";
    Send(1145, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(host->notes.size(), 1u);

    // A payload of another kind is refused, not read as a note.
    DeviceFileRequest wrong;
    wrong.deviceName = "HQ-R1";
    Send(1145, 1, reinterpret_cast<LPARAM>(&wrong));
    EXPECT_EQ(host->notes.size(), 1u);
}

TEST_F(MessageReceiverTest, DeviceNoteOfAFinishedRunReachesTheMap) {
    host->hasView = false; // the frame prepares its working map
    PESLogEntityDeviceNote entity;
    entity.Init("HQ-R1", 1000, "CPU above 90%", true);
    RunLogEntityMessage message;
    message.entity = &entity;
    ASSERT_TRUE(Send(1196, 0, reinterpret_cast<LPARAM>(&message)));
    EXPECT_TRUE(host->prepared);
    ASSERT_EQ(host->notes.size(), 1u);
    EXPECT_EQ(host->notes[0].device, "HQ-R1");
    EXPECT_EQ(host->notes[0].text, "CPU above 90%");
    EXPECT_EQ(host->notes[0].caption, "");

    // The entity itself, without its record, is refused.
    ASSERT_TRUE(Send(1196, 0, reinterpret_cast<LPARAM>(&entity)));
    EXPECT_EQ(host->notes.size(), 1u);
}

// Each message reaches the one host operation its row names, with the texts
// the message carries; a text that is missing where the work needs one is
// refused before any work is asked for.
TEST_F(MessageReceiverTest, MessagesReachTheirHostOperations) {
    const char* name = "HQ-R1";
    const char* text = "show ip route";
    const auto w = reinterpret_cast<WPARAM>(name);
    const auto l = reinterpret_cast<LPARAM>(text);
    DatasetRequestParam file;
    file.filePath = "/ws/Config/HQ-R1.config";
    file.flag1 = true;
    DeviceListRecord devices;
    devices.devices = {{"HQ-R1", 1000}, {"BR-SW2", 1009}};
    MonitorIdRecord monitor;
    monitor.id = 77;
    DeviceMenuRequest menuRequest;
    menuRequest.deviceName = "HQ-R1";
    menuRequest.deviceType = 1000;
    menuRequest.commandId = 33052;
    const char* pointed = "10.0.0.1";
    struct Case {
        UINT message;
        WPARAM w;
        LPARAM l;
        const char* call; // null: no host operation at all
    } cases[] = {
        {1089, 0, reinterpret_cast<LPARAM>(&file), "ShowFileContent /ws/Config/HQ-R1.config"},
        {1092, w, 0, "CheckUnknownDevicesByText HQ-R1"},
        {1092, 0, 0, nullptr},
        {1093, 1, l, "ShowPathOnMap"},
        {1093, 1, 0, nullptr},
        {1100, 0, 0, "ShowAccessSettingsGrid"},
        {1107, reinterpret_cast<WPARAM>(&menuRequest), 0, "ExecuteDeviceCommand 33052 HQ-R1"},
        {1108, w, 0, "SendDeviceToLiveAccess HQ-R1"},
        {1108, 0, 0, "SendDeviceToLiveAccess "},
        {1109, w, 0, "SendMapDevicesToLiveAccess HQ-R1"},
        {1109, 0, 0, nullptr},
        {1110, w, l, "OpenCliSession HQ-R1 show ip route"},
        {1110, w, 0, "OpenCliSession HQ-R1 "},
        {1110, 0, l, nullptr},
        {1112, 0, reinterpret_cast<LPARAM>(&pointed), "CheckUnknownDevicesByText 10.0.0.1"},
        {1112, 0, 0, nullptr},
        {1116, w, 1000, "PingDevice HQ-R1"},
        {1117, w, 0, "PingAddress HQ-R1"},
        {1118, w, 1000, "TraceRouteDevice HQ-R1"},
        {1119, w, l, "RunLiveAccessTask show ip route HQ-R1"},
        {1120, w, 1000, "OpenCliWindow HQ-R1"},
        {1121, w, 1, "PassTextToCli HQ-R1"},
        {1121, w, 0, "OpenCliToAddress HQ-R1"},
        {1121, 0, 1, nullptr},
        {1123, reinterpret_cast<WPARAM>(&devices), reinterpret_cast<LPARAM>("/tmp/configs"),
         "ImportConfigFilesFromFolder 2 /tmp/configs"},
        {1123, reinterpret_cast<WPARAM>(&devices), 0, nullptr},
        {1128, w, 1000, "ViewDeviceConfigFile HQ-R1"},
        {1128, 0, 1000, nullptr},
        {1129, 5, 0, "CheckUnknownDevicesById 5"},
        {1150, 0, reinterpret_cast<LPARAM>("/maps/WAN.map"), "ShowPreviewMap /maps/WAN.map"},
        {1150, 0, 0, nullptr},
        {1154, 0, 0, "ClearDesignReaderObject"},
        {1160, 257, reinterpret_cast<LPARAM>("/in/WAN.zip"), "OpenReceivedFile /in/WAN.zip"},
        {1160, 257, 0, nullptr},
        {2564, reinterpret_cast<WPARAM>(&monitor), 3, "UpdateMonitorOnMap 77"},
        {2565, reinterpret_cast<WPARAM>(&monitor), 0, "AddMonitorToMap 77"},
        {2566, reinterpret_cast<WPARAM>(&monitor), 0, "DragMonitorItem 77"},
        {2567, reinterpret_cast<WPARAM>(&monitor), 0, "RemoveMonitorFromMap 77"},
        {2567, 0, 0, nullptr},
        {2568, 0, 0, "ShowMonitorPane"},
        {2569, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        host->calls.clear();
        EXPECT_TRUE(Send(c.message, c.w, c.l)) << c.message;
        if (c.call == nullptr) {
            EXPECT_TRUE(host->calls.empty()) << c.message << ": " << host->calls.front();
        } else {
            ASSERT_EQ(host->calls.size(), 1u) << c.message;
            EXPECT_EQ(host->calls[0], c.call) << c.message;
        }
    }
    // The viewer opens the file as it is; the request's first flag is cleared.
    EXPECT_FALSE(file.flag1);
}

// The map rows need an active map view; without one they are not handled
// and nothing is asked for.
TEST_F(MessageReceiverTest, MapRowsWorkOnTheActiveView) {
    const auto text = reinterpret_cast<WPARAM>("SW1");
    struct Case {
        UINT message;
        WPARAM w;
        LPARAM l;
        const char* call;
    } cases[] = {{1096, 0, 1, "ApplyRouteChangeColors"},
                 {1097, 0, 0, "RefreshRouteNextLabels"},
                 {1098, 0, 0, "ClearDeviceBackColors"},
                 {1155, text, 2, "VerifySwitch SW1"}};
    for (const Case& c : cases) {
        host->hasView = true;
        host->calls.clear();
        EXPECT_TRUE(Send(c.message, c.w, c.l)) << c.message;
        EXPECT_EQ(host->calls, std::vector<std::string>{c.call}) << c.message;
        host->hasView = false;
        host->calls.clear();
        EXPECT_FALSE(Send(c.message, c.w, c.l)) << c.message;
        EXPECT_TRUE(host->calls.empty()) << c.message;
    }
    // Without the route-change list there is nothing to colour.
    host->hasView = true;
    host->calls.clear();
    EXPECT_TRUE(Send(1096, 0, 0));
    EXPECT_TRUE(host->calls.empty());
}

TEST(MessageReceiver, WithoutAHostNothingIsHandled) {
    CMessageReceiverImpl receiver(nullptr);
    EXPECT_FALSE(receiver.OnMessage(1074, 0, 0, nullptr));
    EXPECT_FALSE(receiver.OnMessage(1092, 0, 0, nullptr));
}

// The rectangle is written into the request: the dispatcher's result word
// has no room for one.
TEST_F(MessageReceiverTest, ADevicesScreenRectangleIsWrittenIntoItsRequest) {
    DeviceRectRequest request;
    request.deviceName = "HQ-R1";
    LRESULT result = 0;
    ASSERT_TRUE(
        Send(1146, reinterpret_cast<WPARAM>(&request), reinterpret_cast<LPARAM>(FakeHost::view()), &result));
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(request.found);
    EXPECT_EQ(request.left, 1100);
    EXPECT_EQ(request.top, 700);
    EXPECT_EQ(request.right, 1140);
    EXPECT_EQ(request.bottom, 740);
    // A bare name, or a device the map lacks, answers nothing.
    const char* name = "HQ-R1";
    ASSERT_TRUE(
        Send(1146, reinterpret_cast<WPARAM>(name), reinterpret_cast<LPARAM>(FakeHost::view()), &result));
    EXPECT_EQ(result, 0);
    DeviceRectRequest missing;
    missing.deviceName = "nowhere";
    Send(1146, reinterpret_cast<WPARAM>(&missing), reinterpret_cast<LPARAM>(FakeHost::view()), &result);
    EXPECT_FALSE(missing.found);
}
