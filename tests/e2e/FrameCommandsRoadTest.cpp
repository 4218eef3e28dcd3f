// The main frame's commands as an engineer reaches them in the running
// program: every command the ribbon holds has a handler somewhere on the
// frame's routing (with the sample workspace open and a map on screen), and
// the frame's module, help, link, table and tool commands each do their work
// or say plainly why they cannot; the show-command buttons and the device
// commands the modules send back end in work or a word, never in silence.
#include "MapRoad.h"

#include "notepanel/ShowResultsWindow.h"
#include "shell/FrameCommandIds.h"
#include "shell/TechSupportLog.h"

#include "benchbase/Baseline.h"
#include "centres/ContextHelper.h"
#include "centres/MessageRecords.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "devstock/TopoDevice.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"
#include "xtp/CommandBars.h"

#include "mfc/CFrameWnd.h"

#include <algorithm>
#include <map>
#include <set>

using namespace maproad;

namespace {

// Every command id the ribbon holds: its tabs' controls with their popup
// entries, and the quick-access bar.
std::set<UINT> RibbonCommands(CMainFrame& frame) {
    std::set<UINT> ids;
    CXTPRibbonBar* ribbon = frame.GetCommandBars() ? frame.GetCommandBars()->GetRibbonBar() : nullptr;
    if (!ribbon)
        return ids;
    auto take = [&ids](const CXTPControl* c) {
        // A plain popup button only opens its menu: its entries are the
        // commands.
        if (c->GetType() != xtpControlPopup || c->GetPopupCommands().empty())
            ids.insert(c->GetID());
        for (UINT id : c->GetPopupCommands())
            ids.insert(id);
    };
    for (int t = 0; t < ribbon->GetTabCount(); ++t)
        for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
            for (int c = 0; c < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++c)
                take(ribbon->GetTab(t)->GetGroup(g)->GetAt(c));
    for (int q = 0; q < ribbon->GetQuickAccessCount(); ++q)
        take(ribbon->GetQuickAccessControl(q));
    for (int r = 0; r < ribbon->GetTabRowCount(); ++r)
        take(ribbon->GetTabRowControl(r));
    return ids;
}

class FrameCommandsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
    }
    void TearDown() override {
        QVEnvironment::Instance()->SetShareWorkspace(false);
        QVEnvironment::Instance()->SetOffline(false);
        QVFileSystem::SetShellOpenHook(nullptr);
        MapRoadTest::TearDown();
    }
    // A command handler, or a handler of the control's execute notification.
    bool Handles(UINT id) {
        AFX_CMDHANDLERINFO info{};
        if (frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info) && info.pTarget != nullptr)
            return true;
        AFX_CMDHANDLERINFO notify{};
        return frame->OnCmdMsg(id, static_cast<int>(MAKELONG(100, WM_NOTIFY)), nullptr, &notify) &&
               notify.pTarget != nullptr;
    }
};

TEST_F(FrameCommandsRoadTest, EveryRibbonCommandHasAHandlerWithAWorkspaceAndAMap) {
    ASSERT_NE(CBaseline::Instance(), nullptr) << "the sample workspace is open";
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_EQ(frame->GetActiveMapView(), m.Page());

    const std::set<UINT> ids = RibbonCommands(*frame);
    ASSERT_GT(ids.size(), 20u);
    std::vector<UINT> unhandled;
    for (UINT id : ids)
        if (!Handles(id))
            unhandled.push_back(id);
    std::string list;
    for (UINT id : unhandled)
        list += std::to_string(id) + " ";
    EXPECT_TRUE(unhandled.empty()) << "ribbon commands nothing handles: " << list;
}

// The show-command buttons of the ribbon, on the sample map: running show
// commands (on the selected device, or every device of the map) says that it
// is not available here; the stored results open in the results window with
// the map's devices.
TEST_F(FrameCommandsRoadTest, TheShowCommandButtonsNeverStaySilent) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    // End systems take no show commands.
    std::set<std::string> names;
    for (const CCompDevice* d : m.Map()->GetRealDevices())
        if (DeviceType::IsNetworkDevice(d->GetType()))
            names.insert(d->GetDevNmgrID());
    struct Case {
        UINT command;
        CCompDevice* selected; // null: nothing selected
        std::string text;      // empty: the results window, with listed devices
        size_t listed;
    };
    const Case cases[] = {
        {shell::ID_MAP_SHOW_COMMAND, nullptr,
         "Executing show commands on devices is not available on this platform.", 0},
        {shell::ID_MAP_SHOW_COMMAND, core,
         "Executing show commands on devices is not available on this platform.", 0},
        {shell::ID_MAP_SHOW_COMMAND_RESULTS, nullptr, "", names.size()},
        {shell::ID_MAP_SHOW_COMMAND_RESULTS, core, "", 1},
    };
    for (const Case& c : cases) {
        outside::ResetNotAvailableNotices();
        m.Page()->GetMapEditCtrl()->SelectClear();
        if (c.selected)
            Select(*m.Page(), *c.selected);
        boxes.clear();
        Command(c.command);
        SCOPED_TRACE(std::to_string(c.command) + (c.selected ? " on a device" : ""));
        if (!c.text.empty()) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.text});
            continue;
        }
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        notepanel::ShowResultsWindow* window = notepanel::ShowResultsWindow::Current();
        ASSERT_NE(window, nullptr);
        size_t listed = 0;
        for (const std::string& entry : window->Entries())
            listed += entry.find(':') == std::string::npos ? 1 : 0;
        EXPECT_EQ(listed, c.listed);
    }
    delete notepanel::ShowResultsWindow::Current();
}

// Device commands that the modules' device menus send back (message 1107)
// and the dispatcher carries out itself: each changes the workspace or the
// map, or says why it cannot.
TEST_F(FrameCommandsRoadTest, DeviceCommandsOfTheModulesMenusDoTheirWork) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    std::string router, offMap;
    for (const TopoDevice& d : topo->GetDevices()) {
        if (router.empty() && d.getSubType() == 1000)
            router = d.getName();
        if (offMap.empty() && DeviceType::IsRealDevice(d.getSubType()) &&
            !m.Map()->GetMapCompFinder().FindDevice(d.getName()))
            offMap = d.getName();
    }
    ASSERT_FALSE(router.empty());
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    const auto send = [](unsigned command, const std::string& device) {
        centres::DeviceMenuRequest request;
        request.commandId = command;
        request.deviceName = device;
        request.deviceType = 1000;
        MessageDispatcher::Instance()->CallReceiver(0, 1107, reinterpret_cast<WPARAM>(&request), 0);
        testsupport::PumpEvents(10);
    };

    send(centres::CContextHelper::kCmdMakeLayer3Switch, router);
    EXPECT_EQ(GetCurrentGlobalDevstock()->FindDevice(router).getSubType(), 1001) << router;
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    send(centres::CContextHelper::kCmdLiveConfigText, router);
    EXPECT_EQ(boxes, std::vector<std::string>{centres::CContextHelper::kNoDataSetText});

    if (!offMap.empty()) {
        boxes.clear();
        send(centres::CContextHelper::kCmdPutOnMap, offMap);
        EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice(offMap), nullptr) << offMap;
    }
    for (unsigned command :
         {centres::CContextHelper::kCmdMakeLayer3Switch, centres::CContextHelper::kCmdPutOnMap}) {
        boxes.clear();
        send(command, "NO-SUCH-DEVICE");
        EXPECT_EQ(boxes,
                  std::vector<std::string>{centres::CContextHelper::NotInWorkspaceText("NO-SUCH-DEVICE")})
            << command;
    }
}

// Every command of the frame's module, help, link, table and tool families
// has a handler on the frame.
TEST_F(FrameCommandsRoadTest, TheModuleAndHelpCommandsAreAllHandled) {
    const UINT ids[] = {3630,  32823, 32979, 33358, 33397, 34000, 33666, 33370, 1666,  32948, 6685,  32943,
                        33107, 33119, 33132, 1664,  1665,  33019, 33020, 33011, 34431, 34089, 33012, 33014,
                        33018, 33023, 33606, 33607, 33072, 57713, 4039,  4037,  4030,  33093, 33096, 33156,
                        33157, 33589, 34159, 34162, 33124, 116,   6697,  33598, 33742, 33743, 33095, 33094,
                        34398, 33126, 33137, 33355, 33356, 33357, 33104, 32949, 33009, 33038, 33087, 33105,
                        33114, 33505, 33117, 33118, 33590, 34160, 34161, 34163, 34164, 33123, 33899, 33003,
                        33021, 33022, 34270, 33030, 112,   34366, 34340, 34756, 34745, 104,   105,   33151,
                        33922, 33992, 3990,  3988,  33543, 57714, 4001,  34334, 34335, 33923, 33784, 33836,
                        34107, 34108, 33840, 34037, 34022, 33552, 6696,  33656, 33657, 33474, 33429, 33426,
                        33455, 33616, 33751, 33806, 4165,  3975,  33951, 33952, 33130, 33033};
    std::string missing;
    for (UINT id : ids)
        if (!Handles(id))
            missing += std::to_string(id) + " ";
    EXPECT_EQ(missing, "");
}

// One command and what the engineer sees of it.
TEST_F(FrameCommandsRoadTest, CommandsDoTheirWorkOrSayWhyNot) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);

    // A table window of the GUI centre opens, and opens once.
    const int before = static_cast<int>(frame->GetTabClient().GetItemCount());
    Command(shell::ID_VENDOR_MODEL_TABLE);
    Command(shell::ID_VENDOR_MODEL_TABLE);
    EXPECT_NE(GuiCenter::Instance()->GetVendorModelView(false), nullptr);
    EXPECT_EQ(static_cast<int>(frame->GetTabClient().GetItemCount()), before + 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // A module this platform lacks says so each time it is asked.
    struct Missing {
        UINT command;
        std::string text;
    };
    const Missing missing[] = {
        {shell::ID_L2_MAP, "The layer-2 map module is not in this version of Mapdesk yet."},
        {shell::ID_SEARCH, "Searching the workspace is not in this version of Mapdesk yet."},
        {shell::ID_START_ALL_MONITORS, "Monitoring of devices is not available on this platform."},
        {shell::ID_SHOW_COMMAND_RESULTS, "Live access to devices is not available on this platform."},
        {shell::ID_START_IM, "Instant messaging is not available on this platform."},
        {shell::ID_MANUAL_UPDATE,
         "Updating the program from the update server is not available on this platform."},
    };
    for (const Missing& m : missing) {
        boxes.clear();
        Command(m.command);
        Command(m.command);
        EXPECT_EQ(boxes, (std::vector<std::string>{m.text, m.text})) << "command " << m.command;
    }

    // The update check of a program not restarted by the update checker.
    boxes.clear();
    Command(shell::ID_CHECK_UPDATE);
    EXPECT_EQ(boxes, std::vector<std::string>{shell::kNoUpdate});
}

TEST_F(FrameCommandsRoadTest, ServerCommandsAndDeviceImportsRefuseAnOfflineSharedWorkspace) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    QVEnvironment::Instance()->SetShareWorkspace(true);
    QVEnvironment::Instance()->SetOffline(true);
    for (UINT id : std::vector<UINT>{shell::ID_CHANGE_PASSWORD, shell::ID_SERVER_BENCHMARK_PAGE,
                                     shell::ID_ADD_CALL_MANAGER, shell::ID_ADD_IP_PHONE,
                                     shell::ID_ADD_END_SYSTEM, shell::ID_ADD_MPLS_CLOUD}) {
        boxes.clear();
        Command(id);
        EXPECT_EQ(boxes, std::vector<std::string>{shell::kOfflineRefusal}) << "command " << id;
    }
    EXPECT_FALSE(outside::WasCalled("NotAvailable:" + std::string(DevicepanelCenter::kCallManagers)));

    // Offline alone refuses nothing: the sample's local user holds level 5,
    // so the command reaches the device manager, which is not here.
    QVEnvironment::Instance()->SetShareWorkspace(false);
    boxes.clear();
    Command(shell::ID_ADD_CALL_MANAGER);
    EXPECT_EQ(boxes, std::vector<std::string>{"Adding call managers is not in this version of Mapdesk yet."});
}

TEST_F(FrameCommandsRoadTest, LinksOfTheSettingsOpenOnTheDesktopOnlyWhenSafe) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    std::vector<std::string> opened;
    QVFileSystem::SetShellOpenHook([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    CConf& conf = CGlobalSet::GetConf();
    const CVersion& shown = QVEnvironment::Instance()->GetCurrentVersionShow();
    const std::string version = std::to_string(shown.GetMajor()) + "." + std::to_string(shown.GetMinor());

    conf.SetValue("Help", "Feedback", "https://fb.x.test/?v={ver}&w={ver}");
    Command(shell::ID_HELP_FEEDBACK);
    conf.SetValue("Help", "Forum", "https://forum.x.test/");
    Command(shell::ID_HELP_FORUM);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://fb.x.test/?v=" + version + "&w=" + version,
                                                "https://forum.x.test/"}));
    EXPECT_TRUE(boxes.empty());

    // A link that is no address and no file of the installation never
    // reaches the desktop; a missing one says so.
    opened.clear();
    conf.SetValue("Help", "OnlineUrl", "--help");
    Command(shell::ID_HELP_ONLINE);
    conf.SetValue("Help", "Manual", "../../../etc/passwd");
    Command(shell::ID_HELP_MANUAL);
    conf.SetValue("Help", "Tutorial", "");
    Command(shell::ID_HELP_TUTORIAL);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("online help"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("manual"), std::string::npos) << boxes[1];
    EXPECT_EQ(boxes[2], "No address of the tutorial is set in the settings.");
}

TEST_F(FrameCommandsRoadTest, DeviceNamesOfTheWorkspaceAreExportedOneALine) {
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    const fs::path out = fs::path(HomeFolder()) / "names.txt";
    answers->AnswerFileDialog(out.string());
    Command(shell::ID_EXPORT_DEVICE_NAMES);
    const std::string text = ReadBytes(out);
    size_t real = 0;
    for (const TopoDevice& d : topo->GetDevices())
        if (DeviceType::IsRealDevice(d.getSubType())) {
            ++real;
            EXPECT_NE(text.find(d.getName() + "\r\n"), std::string::npos) << d.getName();
        }
    EXPECT_GT(real, 0u);
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), real);
}

TEST_F(FrameCommandsRoadTest, TheTechSupportLogPacksTheLogsOrSaysWhyNot) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    const fs::path wrong = fs::path(HomeFolder()) / "report.txt";
    answers->AnswerFileDialog(wrong.string());
    Command(shell::ID_TECH_SUPPORT_LOG);
    EXPECT_EQ(boxes, std::vector<std::string>{shell::TechSupportLog::kNotZip});
    EXPECT_FALSE(fs::exists(wrong));

    boxes.clear();
    const fs::path archive = fs::path(HomeFolder()) / "Report.zip";
    answers->AnswerFileDialog(archive.string());
    Command(shell::ID_TECH_SUPPORT_LOG);
    EXPECT_EQ(boxes, std::vector<std::string>{shell::TechSupportLog::kCreated});
    EXPECT_GT(fs::file_size(archive), 0u);
}

} // namespace
