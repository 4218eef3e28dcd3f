// The workspace commands that the workspace, path and collaboration modules
// carry out, and the messages those modules send the frame, in the running
// program on the sample workspace: each command is on the system menu and
// enabled, does its work or says plainly once that its module is not on this
// platform; a shared segment is drawn as one LAN.
#include "MapRoad.h"

#include "shell/CDlgChooseDevices.h"
#include "shell/FrameWorkspaceCommandIds.h"
#include "shell/GuiApp.h"

#include "mfc/CDocTemplate.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

using namespace maproad;

namespace {
namespace mainframe_maps {
// The map documents open in the program.
size_t Count() {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    return app && app->GetMapTemplate() ? app->GetMapTemplate()->Documents().size() : 0;
}
} // namespace mainframe_maps

class WorkspaceModulesRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
        ASSERT_NE(CBaseline::Instance(), nullptr);
    }
    // The message boxes that running `send` showed, each answered with OK.
    std::vector<std::string> Told(const std::function<void()>& send) {
        std::vector<std::string> boxes;
        testsupport::ModalAnswerers record;
        record.RecordMessageBoxes(boxes);
        send();
        testsupport::PumpEvents(10);
        return boxes;
    }
    // The actions of the system button's menu and its submenus.
    std::vector<QAction*> SystemMenuActions() const {
        std::vector<QAction*> out;
        for (auto* button : frame->GetWidget()->findChildren<QToolButton*>("SystemButton"))
            if (QMenu* menu = button->menu())
                for (QMenu* m : menu->findChildren<QMenu*>())
                    for (QAction* a : m->actions())
                        out.push_back(a);
        return out;
    }
    static size_t Links() { return CBaseline::Instance()->GetGNI()->GetLinks().size(); }
};

struct Row {
    UINT id;
    const char* call; // the module's recorded call
    const char* told; // part of the one message
};

} // namespace

TEST_F(WorkspaceModulesRoadTest, SystemMenuCommandsAreEnabledAndSaySoOnceWhereTheirModuleIsMissing) {
    const std::vector<Row> table = {
        {shell::ID_WORKSPACE_MODULE_REQUEST, nullptr, "Answering the workspace module's requests"},
        {shell::ID_WORKSPACE_CHANGE_LOG, "BenchpanelCenter::ShowWorkspaceChangeLog", "change log"},
        {shell::ID_EXPORT_WORKSPACE_PACKAGE, "BenchpanelCenter::ExportWorkspacePackage",
         "workspace packages"},
        {shell::ID_IMPORT_WORKSPACE_PACKAGE, "BenchpanelCenter::ImportWorkspacePackage",
         "workspace packages"},
        {shell::ID_PROJECT_SCHEDULE, "BenchpanelCenter::ShowProjectSchedule", "schedule"},
        {shell::ID_PATH_BASELINES, "PathpanelCenter::ShowPathBaselines", "path baselines"},
        {shell::ID_COMPARE_PATH_BASELINES, "PathpanelCenter::ComparePathBaselines", "path baselines"},
        {33483, "GuiCollaborationCenter::RunFrameCommand 31", "Collaboration on a shared workspace"},
        {33459, "GuiCollaborationCenter::RunFrameCommand 9", "Collaboration on a shared workspace"},
        {33554, "GuiCollaborationCenter::RunFrameCommand 32", "Collaboration on a shared workspace"},
    };
    const std::vector<QAction*> menu = SystemMenuActions();
    frame->GetCommandBars()->UpdateCommandBars();
    for (const Row& r : table) {
        SCOPED_TRACE(r.id);
        QAction* action = frame->GetCommandBars()->GetAction(r.id);
        ASSERT_NE(std::find(menu.begin(), menu.end(), action), menu.end()) << "on the system menu";
        EXPECT_TRUE(action->isEnabled());
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
        auto boxes = Told([&] { action->trigger(); });
        if (r.call)
            EXPECT_TRUE(outside::WasCalled(r.call)) << r.call;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(r.told), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("is not available on this platform"), std::string::npos) << boxes[0];
        // Chosen again, it says so again.
        EXPECT_EQ(Told([&] { action->trigger(); }).size(), 1u);
    }
    // Every collaboration command is on the menu; the ones bound to a
    // workspace go grey when it closes.
    for (UINT id : shell::kCollaborationCommands)
        EXPECT_NE(std::find(menu.begin(), menu.end(), frame->GetCommandBars()->GetAction(id)), menu.end())
            << id;
    EXPECT_NE(CBaseline::Instance(), nullptr) << "the workspace stays open";
}

TEST_F(WorkspaceModulesRoadTest, ModuleMessagesRebuildImportAndRelay) {
    // A synchronisation that asks for a rebuild derives the links again.
    const size_t links = Links();
    ASSERT_GT(links, 0u);
    frame->SendMessage(shell::WM_QV_WORKSPACE_SYNCHRONIZED, 1, 0);
    EXPECT_EQ(Links(), links);
    EXPECT_TRUE(outside::WasCalled("RoutepanelCenter::RefreshRouteTables"));
    EXPECT_EQ(frame->SendMessage(shell::WM_QV_QUERY_SYNCHRONIZE, 1, 0), 0)
        << "a local workspace may synchronise";

    // An import of a folder of configurations adds its devices and says so.
    const std::string folder = testsupport::CopySample("import", HomeFolder());
    const size_t before = CBaseline::Instance()->GetGNI()->DeviceCount();
    const auto boxes = Told([&] {
        LentFramePayload<shell::ImportDataPath> path(folder);
        EXPECT_EQ(frame->SendMessage(shell::WM_QV_IMPORT_DATA, static_cast<WPARAM>(path.Handle()), 0), 1);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], shell::kImportDataDone);
    EXPECT_GT(CBaseline::Instance()->GetGNI()->DeviceCount(), before);
    EXPECT_TRUE(CBaseline::Instance()->GetGNI()->HasDevice("EDGE-XE1"));

    // 10061 goes on as 2692, which no module of this platform takes.
    const auto relayed = Told([&] { frame->SendMessage(shell::WM_QV_WORKSPACE_MODULE_RELAY, 0, 0); });
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_NE(relayed[0].find("not available"), std::string::npos);
    frame->SendMessage(shell::WM_QV_UPDATE_DATA_RELOAD, 0, 0);
    EXPECT_TRUE(outside::WasCalled("VersionhubCenterImpl::ExeReloadData"));
}

// The HQ cores and the firewall share the firewall's inside subnet: a map of
// the three shows the LAN with one link from each, not a triangle.
TEST_F(WorkspaceModulesRoadTest, ASharedSegmentIsDrawnAsOneLan) {
    ASSERT_TRUE(frame->MapDevicesOnNewMap({"HQ-CORE1", "HQ-CORE2", "HQ-FW1"}));
    testsupport::PumpEvents(20);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    CNetMap* map = view->GetNetMap();
    CCompDevice* lan = map->GetMapCompFinder().FindDevice("10.1.253.0/29");
    ASSERT_NE(lan, nullptr);
    EXPECT_EQ(lan->GetType(), canvas::kTypeLan);
    EXPECT_EQ(map->GetLinksOf("10.1.253.0/29").size(), 3u);
    // The firewall meets the cores only on that segment.
    for (const canvas::CCompLink* link : map->GetLinksOf("HQ-FW1"))
        for (int end = 0; end < 2; ++end)
            EXPECT_EQ(link->GetDevName(end).rfind("HQ-CORE", 0), std::string::npos) << "drawn directly";
}

namespace {
// Answers the chooser with these names (none: Cancel).
void AnswerChooser(testsupport::ModalAnswerers& answers, std::vector<std::string> names) {
    answers.AnswerDialog("CDlgChooseDevices", [names](win32::ModalContext& d) {
        auto* dialog = static_cast<CDlgChooseDevices*>(static_cast<CDialog*>(d.Object()));
        for (const std::string& name : names)
            dialog->Choose(name);
        d.Press(names.empty() ? IDCANCEL : IDOK);
    });
}
} // namespace

// Sites and link groups chosen by the engineer go onto a new design map; a
// cancelled chooser draws nothing.
TEST_F(WorkspaceModulesRoadTest, ChosenSitesAndLinkGroupsAreMappedOntoANewMap) {
    CTopologyView* before = frame->GetActiveMapView();
    AnswerChooser(*answers, {});
    frame->SendMessage(shell::WM_QV_MAP_SITES, 0, 0);
    EXPECT_EQ(frame->GetActiveMapView(), before) << "cancelled: no map";

    // HQ and WAN share no device; each device of the two is drawn once.
    AnswerChooser(*answers, {"HQ", "WAN"});
    frame->SendMessage(shell::WM_QV_MAP_SITES, 0, 0);
    testsupport::PumpEvents(20);
    CTopologyView* sites = frame->GetActiveMapView();
    ASSERT_NE(sites, nullptr);
    ASSERT_NE(sites, before);
    const CNetMap* map = sites->GetNetMap();
    EXPECT_NE(map->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_NE(map->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr);
    EXPECT_EQ(map->GetMapCompFinder().FindDevice("BR-CORE1"), nullptr) << "Branch was not chosen";

    AnswerChooser(*answers, {"WAN Links"});
    frame->SendMessage(shell::WM_QV_MAP_LINK_GROUPS, 0, 0);
    testsupport::PumpEvents(20);
    CTopologyView* links = frame->GetActiveMapView();
    ASSERT_NE(links, sites);
    EXPECT_NE(links->GetNetMap()->GetMapCompFinder().FindDevice("HQ-WAN-R1"), nullptr);
    EXPECT_FALSE(links->GetNetMap()->GetLinksOf("HQ-WAN-R1").empty());

    // A device group given with the message goes onto a design map it names.
    LentFramePayload<shell::MappedDeviceGroups> groups(
        std::vector<DeviceList>(1, DeviceList(QVGuid2(static_cast<std::int64_t>(77)), "Edge")));
    groups.Payload().value[0].AddDeviceEntry({"HQ-INET-R1", 1000});
    frame->SendMessage(shell::WM_QV_MAP_DEVICE_GROUPS, static_cast<WPARAM>(groups.Handle()), 0);
    testsupport::PumpEvents(20);
    ASSERT_NE(frame->GetActiveMapView(), links);
    EXPECT_NE(frame->GetActiveMapView()->GetNetMap()->GetMapCompFinder().FindDevice("HQ-INET-R1"), nullptr);
}

TEST_F(WorkspaceModulesRoadTest, AnEmptyWorkspaceHasNothingToMap) {
    ASSERT_TRUE(CBaseline::Instance()->ApplyTopology(GlobalDevstock()));
    for (UINT message : {UINT(shell::WM_QV_MAP_DEVICE_GROUPS), UINT(shell::WM_QV_MAP_SWITCH_GROUPS),
                         UINT(shell::WM_QV_MAP_SITES), UINT(shell::WM_QV_MAP_LINK_GROUPS)}) {
        SCOPED_TRACE(message);
        const auto boxes = Told([&] { frame->SendMessage(message, 0, 0); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], CMainFrame::kNoDeviceInWorkspace);
    }
}

// A device group without a map of its own is documented through a map made
// for the occasion, which is closed and removed afterwards.
TEST_F(WorkspaceModulesRoadTest, DocumentingADeviceGroupHandsOverATemporaryMap) {
    const size_t mapsBefore = mainframe_maps::Count();
    DeviceList group(QVGuid2(static_cast<std::int64_t>(78)), "Edge");
    group.AddDeviceEntry({"HQ-INET-R1", 1000});
    LRESULT handed = 0;
    // The generator asks for the blocks first; cancelled, it writes nothing.
    bool asked = false;
    answers->AnswerDialog("CDocBlocksDlg", [&asked](win32::ModalContext& d) {
        asked = true;
        d.Press(IDCANCEL);
    });
    const auto boxes = Told([&] {
        LentFramePayload<shell::DocumentedGroup> lent(&group);
        handed =
            frame->SendMessage(shell::WM_QV_DOCUMENT_DEVICE_GROUP, static_cast<WPARAM>(lent.Handle()), 1);
    });
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(outside::WasCalled("DocpanelCenter::DocumentMaps"));
    EXPECT_TRUE(asked) << "the blocks of the document are asked for";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(mainframe_maps::Count(), mapsBefore) << "the temporary map is closed";
    const fs::path temp = fs::temp_directory_path() / ("mapdesk-" + std::to_string(::getpid()) + "-78.map");
    EXPECT_FALSE(fs::exists(temp)) << "and removed";
    EXPECT_EQ(frame->SendMessage(shell::WM_QV_DOCUMENT_DEVICE_GROUP, 0, 1), 0);
}
