// A layer-2 map's own commands as the engineer reaches them: the switch
// groups drawn onto the map from its blank area's menu, with the devices
// and links the workspace's kept MAC and CDP tables give; the layer-2
// commands of a selected device, enabled by what the workspace says the
// device is; and the device's kept tables shown when the data folder no
// longer holds their files.
#include "ContextMenuRoad.h"

#include "benchbase/Baseline.h"
#include "chartroom/MapAutoLink.h"
#include "dataport/QVDataFolderManager.h"
#include "devicepanel/CDlgChooseGroups.h"
#include "mapcommands/CDeviceTableDlg.h"
#include "mapcommands/L2MapCmdTarget.h"
#include "topostore/Topostore.h"

using namespace contextmenuroad;
using mapcommands::CL2MapCmdTarget;

namespace {

class Layer2MapRoadTest : public ContextMenuRoadTest {
protected:
    // The layer-2 sample map "Branch Access".
    OpenMap OpenLayer2Map() {
        const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
        return Open(l2);
    }
    // A switch group of the workspace, as the group tree makes one.
    static void AddGroup(const std::string& name, const std::vector<std::string>& devices) {
        CBaseline* ws = CBaseline::Instance();
        ASSERT_NE(ws, nullptr);
        NetmodelStore store(*ws->GetDB());
        std::vector<DeviceList> groups;
        ASSERT_TRUE(store.LoadDeviceLists(groups));
        DeviceList group(QVGuid2(static_cast<uint64_t>(0x0100000000000999ull + groups.size())), name);
        for (const std::string& d : devices)
            group.AddDeviceEntry({d, GetCurrentGlobalDevstock()->GetDeviceType(d)});
        groups.push_back(group);
        ASSERT_TRUE(store.SaveDeviceLists(groups));
        devicedata::ReloadWorkspaceGroups();
    }
    static bool Enabled(CTopologyView& view, UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        return ui.DoUpdate(&view, FALSE) && ui.m_bEnableChanged && ui.m_bEnabled;
    }
    // Whether the map shows a link between the two devices on those ports
    // (ports as the map writes them, short or full).
    static bool Linked(const CNetMap& map, const std::string& a, const std::string& portA,
                       const std::string& b, const std::string& portB) {
        return chartroom::IsLinkShown(map, a, portA, b, portB);
    }
};

} // namespace

// "Map" > "Switch Group..." on the blank map: the chooser offers the
// workspace's groups under "Map Switch Group"; the chosen group's switches
// come with the end systems their MAC tables learned on access ports, linked
// as the CDP and MAC tables say, as one undo step.
TEST_F(Layer2MapRoadTest, TheSwitchGroupCommandDrawsTheGroupFromItsMacAndCdpTables) {
    AddGroup("HQ Access", {"HQ-DIST1", "HQ-ACC1", "HQ-ACC2"});
    OpenMap m = OpenLayer2Map();
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_EQ(m.Map()->GetNetMapType(), canvas::kMapL2);
    CTopologyView& view = *m.Page();
    EXPECT_TRUE(Enabled(view, CL2MapCmdTarget::ID_L2_MAP_SWITCH_GROUPS));
    EXPECT_TRUE(Enabled(view, CL2MapCmdTarget::ID_L2_MAP_DEVICE_GROUPS));
    const std::size_t devicesBefore = m.Map()->GetRealDevices().size();
    const std::size_t steps = view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();

    std::string title;
    std::vector<std::string> offered;
    answers->AnswerDialog("CDlgChooseGroups", [&](win32::ModalContext& d) {
        title = d.Caption();
        auto* dialog = static_cast<devicepanel::CDlgChooseGroups*>(static_cast<CDialog*>(d.Object()));
        EXPECT_TRUE(dialog->Choose("HQ Access"));
        d.Press(IDOK);
    });
    ASSERT_TRUE(RightClick(m, EmptySpace(view), CL2MapCmdTarget::ID_L2_MAP_SWITCH_GROUPS));
    EXPECT_EQ(title, CL2MapCmdTarget::kSwitchGroupTitle);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    const CNetMap& map = *m.Map();
    for (const char* name : {"HQ-DIST1", "HQ-ACC1", "HQ-ACC2", "HQ-PC1", "HQ-PC2"})
        EXPECT_NE(map.GetMapCompFinder().FindDevice(name), nullptr) << name;
    // Switches of other groups, and what they learned, stay off the map.
    for (const char* name : {"HQ-ACC3", "HQ-ACC4", "HQ-SRV1", "HQ-DIST2"})
        EXPECT_EQ(map.GetMapCompFinder().FindDevice(name), nullptr) << name;
    EXPECT_EQ(map.GetRealDevices().size(), devicesBefore + 5);
    // CDP: the access switches' uplinks; MAC: the workstations on access ports.
    EXPECT_TRUE(Linked(map, "HQ-ACC1", "GigabitEthernet1/1/1", "HQ-DIST1", "GigabitEthernet1/0/10"));
    EXPECT_TRUE(Linked(map, "HQ-ACC2", "GigabitEthernet1/1/1", "HQ-DIST1", "GigabitEthernet1/0/11"));
    EXPECT_TRUE(Linked(map, "HQ-ACC1", "GigabitEthernet1/0/1", "HQ-PC1", "Ethernet0"));
    EXPECT_TRUE(Linked(map, "HQ-ACC2", "GigabitEthernet1/0/1", "HQ-PC2", "Ethernet0"));
    EXPECT_EQ(view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1) << "one undo step";

    Command(kUndo);
    EXPECT_EQ(m.Map()->GetRealDevices().size(), devicesBefore);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("HQ-PC1"), nullptr);

    // A cancelled chooser draws nothing.
    answers->AnswerDialog("CDlgChooseGroups", [](win32::ModalContext& d) { d.Press(IDCANCEL); });
    ASSERT_TRUE(RightClick(m, EmptySpace(view), CL2MapCmdTarget::ID_L2_MAP_SWITCH_GROUPS));
    EXPECT_EQ(m.Map()->GetRealDevices().size(), devicesBefore);

    // On the design map both group commands are off.
    OpenMap design = Open(package);
    ASSERT_NE(design.Page(), nullptr);
    EXPECT_FALSE(Enabled(*design.Page(), CL2MapCmdTarget::ID_L2_MAP_SWITCH_GROUPS));
    EXPECT_FALSE(Enabled(*design.Page(), CL2MapCmdTarget::ID_L2_MAP_DEVICE_GROUPS));
    answers->AnswerMessageBox("Save changes", IDNO);
}

// Both group commands put what they draw where the engineer right-clicked,
// leave everything the map showed where it was, and are one undo step; the
// device groups, with "Apply device group colors" ticked, come out in the
// group's colour.
TEST_F(Layer2MapRoadTest, TheGroupCommandsDrawAtTheClickAndMoveNothingElse) {
    AddGroup("HQ Access", {"HQ-DIST1", "HQ-ACC1", "HQ-ACC2"});
    AddGroup("HQ Spares", {"HQ-ACC3", "HQ-ACC4"});
    const_cast<DeviceList*>(devicedata::FindWorkspaceDeviceGroup("HQ Spares"))->SetColor(0x00C08040u);
    const QColor colour(0x40, 0x80, 0xC0);
    OpenMap m = OpenLayer2Map();
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    CNetMap& map = *m.Map();
    // Room below what the map shows, where the engineer clicks.
    const QRect shown = map.GetExtent();
    map.SetNetMapSize(map.GetNetMapSize().expandedTo(QSize(shown.right() + 800, shown.bottom() + 900)));

    struct Case {
        UINT command;
        const char* group;
        const char* title;
        std::vector<const char*> drawn;
    };
    const Case cases[] = {
        {CL2MapCmdTarget::ID_L2_MAP_SWITCH_GROUPS,
         "HQ Access",
         CL2MapCmdTarget::kSwitchGroupTitle,
         {"HQ-DIST1", "HQ-ACC1", "HQ-ACC2", "HQ-PC1"}},
        {CL2MapCmdTarget::ID_L2_MAP_DEVICE_GROUPS,
         "HQ Spares",
         CL2MapCmdTarget::kDeviceGroupTitle,
         {"HQ-ACC3", "HQ-ACC4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::map<const canvas::CCompBase*, QRect> before;
        for (const auto& comp : map.GetComponentList())
            if (!comp->IsDeleted() && comp->GetType() != canvas::kTypeLink)
                before.emplace(comp.get(), comp->GetRect());
        const QPoint click(map.GetExtent().left() + 150, map.GetExtent().bottom() + 200);
        const std::size_t steps = view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
        std::string title;
        answers->AnswerDialog("CDlgChooseGroups", [&](win32::ModalContext& d) {
            title = d.Caption();
            auto* dialog = static_cast<devicepanel::CDlgChooseGroups*>(static_cast<CDialog*>(d.Object()));
            EXPECT_TRUE(dialog->Choose(c.group));
            dialog->SetColours(true);
            d.Press(IDOK);
        });
        ASSERT_TRUE(RightClick(m, click, c.command));
        EXPECT_EQ(title, c.title);

        for (const auto& [comp, rect] : before)
            EXPECT_EQ(comp->GetRect(), rect) << "a component the map showed moved";
        QRect drawn;
        for (const char* name : c.drawn) {
            const CCompDevice* d = map.GetMapCompFinder().FindDevice(name);
            ASSERT_NE(d, nullptr) << name;
            drawn |= d->GetRect();
            if (c.command == CL2MapCmdTarget::ID_L2_MAP_DEVICE_GROUPS) {
                EXPECT_EQ(d->GetBackColor(), colour) << name;
            }
        }
        EXPECT_LE((drawn.topLeft() - click).manhattanLength(), 80)
            << "drawn from " << drawn.x() << "," << drawn.y() << ", clicked " << click.x() << ","
            << click.y();
        EXPECT_EQ(view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1) << "one undo step";
    }
    answers->AnswerMessageBox("Save changes", IDNO);
}

// The layer-2 commands of a selected device follow what the workspace says
// it is: a switch has its MAC commands, a workstation none, and a symbol
// the workspace does not know has none either.
TEST_F(Layer2MapRoadTest, TheDeviceCommandsFollowTheWorkspacesDeviceType) {
    OpenMap m = OpenLayer2Map();
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    // An unknown symbol named like no workspace device.
    auto stranger = std::make_unique<CCompDevice>(canvas::kTypeSwitch);
    stranger->SetName("NOT-IN-WORKSPACE");
    CCompDevice* unknown = stranger.get();
    m.Map()->AddComponent(std::move(stranger));

    struct Case {
        const char* device;
        UINT command;
        bool enabled;
    };
    const Case cases[] = {
        {"BR-ACC1", 33534, true},                                     // MAC (action 28)
        {"BR-ACC1", 33445, true},                                     // compare MAC tables
        {"BR-DIST1", 33533, true},                                    // ARP (action 26)
        {"BR-PC1", 33534, false},           {"BR-PC1", 34055, false}, // CDP (action 30)
        {"NOT-IN-WORKSPACE", 33534, false}, {"NOT-IN-WORKSPACE", 33533, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.command));
        CCompDevice* dev = std::string(c.device) == "NOT-IN-WORKSPACE"
                               ? unknown
                               : m.Map()->GetMapCompFinder().FindDevice(c.device);
        ASSERT_NE(dev, nullptr);
        Select(view, *dev);
        CCmdUI ui;
        ui.m_nID = c.command;
        ASSERT_TRUE(ui.DoUpdate(&view, FALSE) && ui.m_bEnableChanged) << "the layer-2 target decides";
        EXPECT_EQ(static_cast<bool>(ui.m_bEnabled), c.enabled);
    }
    // With nothing selected the switch's commands are off too.
    view.GetMapEditCtrl()->SelectClear();
    EXPECT_FALSE(Enabled(view, 33534));

    // A switch's layer-2 operation on the stored tables goes to the layer-2
    // map's own work, still to come: the engineer is told once.
    Select(view, *m.Map()->GetMapCompFinder().FindDevice("BR-ACC1"));
    view.SendMessage(WM_COMMAND, 33534, 0);
    testsupport::PumpEvents(5);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find("not in this version of Mapdesk yet"), std::string::npos) << boxes.front();
    answers->AnswerMessageBox("Save changes", IDNO);
}

// "MAC Table..." of a switch shows the table the workspace keeps, even with
// the data folder's file gone.
TEST_F(Layer2MapRoadTest, TheMacTableCommandReadsTheTableTheWorkspaceKeeps) {
    QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    ASSERT_NE(folder, nullptr);
    const std::string file = folder->FindTableFile("BR-ACC1", DeviceTable::Mac, true);
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(file.rfind(HomeFolder(), 0), 0u) << "the road changes a copy: " << file;
    fs::remove(file);

    OpenMap m = OpenLayer2Map();
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_TRUE(RightClickDevice(m, "BR-ACC1", mapcommands::ID_DEVICE_MAC_TABLE));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const mapcommands::CDeviceTableDlg* dlg = mapcommands::CDeviceTableDlg::Find(DeviceTable::Mac, "BR-ACC1");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ShownRows(),
              (std::vector<std::vector<std::string>>{{"All", "0100.0ccc.cccc", "STATIC", "CPU"},
                                                     {"All", "0180.c200.0000", "STATIC", "CPU"},
                                                     {"10", "00a0.c900.5b01", "DYNAMIC", "Gi1/1/1"},
                                                     {"10", "00a0.c900.5f01", "DYNAMIC", "Gi1/0/1"}}));
    const_cast<mapcommands::CDeviceTableDlg*>(dlg)->EndDialog(IDOK);
    answers->AnswerMessageBox("Save changes", IDNO);
}
