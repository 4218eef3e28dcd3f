// The floating bars as the engineer meets them: the bar that the selection
// calls up on the sample maps shows the buttons of what is selected, and
// the buttons that the bars now carry do what their commands do.
#include "MapRoad.h"

#include "shell/ToolBarRegistry.h"

#include "canvas/CompPath.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/PathCommands.h"
#include "outside/NotAvailable.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "topostore/Topostore.h"
#include "xtp/TidyToolBar.h"

#include <QToolBar>
#include <QToolButton>
#include <set>

using namespace maproad;
using mapcommands::CBarCmdTarget;

namespace {

class BarLayoutRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(texts);
        // Any other modal a command shows is seen and closed.
        answers->Add([](win32::ModalContext& modal) {
            modal.End(modal.Kind() == win32::ModalKind::PopupMenu ? 0 : IDCANCEL);
            return true;
        });
    }
    // The shown bar, updated as the idle loop would.
    CTidyToolBar* ShownBar() {
        frame->UpdateFloatingMapToolBar();
        frame->GetCommandBars()->UpdateCommandBars();
        testsupport::PumpEvents(2);
        return CToolBarRegistry::Instance()->GetShownBar();
    }
    // The shown bar's title and the captions of its visible buttons, in
    // bar order.
    std::string Buttons() {
        CTidyToolBar* bar = ShownBar();
        if (!bar || !bar->GetWidget())
            return "(no bar)";
        std::string out = bar->GetTitle().GetString() + std::string(":");
        for (QAction* a : bar->GetWidget()->actions())
            if (a->isVisible() && !a->isSeparator())
                out += " [" + a->text().toStdString() + "]";
        return out;
    }
    QToolButton* Button(UINT id) {
        CTidyToolBar* bar = ShownBar();
        return bar ? bar->GetButton(id) : nullptr;
    }
    void SelectOnly(CTopologyView& view, canvas::CCompBase* object) {
        view.GetMapEditCtrl()->SelectClear();
        if (object)
            view.GetMapEditCtrl()->SetObjectSelect(object, true);
    }
    // A LAN of the workspace drawn on the map.
    static canvas::CCompDevice* DrawLan(CNetMap& map) {
        auto lan = std::make_unique<canvas::CCompDevice>(canvas::kTypeLan);
        lan->SetName("10.1.253.0/29");
        lan->SetRect(QRect(300, 420, 40, 40));
        canvas::CCompDevice* symbol = lan.get();
        map.AddComponent(std::move(lan));
        map.InvalidateFinder();
        return symbol;
    }
    // The path between two devices drawn and its first branch.
    static canvas::CPathLinkBezier* DrawPath(CTopologyView& view, const std::string& a,
                                             const std::string& b) {
        CNetMap& map = *view.GetNetMap();
        view.GetMapEditCtrl()->SelectClear();
        view.GetMapEditCtrl()->SetObjectSelect(map.GetMapCompFinder().FindDevice(a), true);
        view.GetMapEditCtrl()->SetObjectSelect(map.GetMapCompFinder().FindDevice(b), true);
        view.SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_SELECTED, 0);
        testsupport::PumpEvents(5);
        if (map.GetPathlets().empty())
            return nullptr;
        const std::vector<canvas::CPathLinkBezier*> branches =
            map.GetPathLinks(map.GetPathlets().back()->GetId());
        return branches.empty() ? nullptr : branches.front();
    }
    OpenMap OpenLayer2Map() {
        const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
        return Open(l2);
    }
    std::vector<std::string> texts;
};

} // namespace

// Each bar kind with the buttons it shows, for the selection that calls it
// up: the map as a whole, a router, a switch, a LAN, a drawn path, and on
// the layer-2 map the map and a switch.
TEST_F(BarLayoutRoadTest, EachBarShowsTheButtonsOfWhatIsSelected) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    CNetMap& map = *m.Map();
    canvas::CCompDevice* lan = DrawLan(map);
    canvas::CPathLinkBezier* path = DrawPath(view, "HQ-CORE2", "HQ-PC1");
    ASSERT_NE(path, nullptr);
    struct Row {
        const char* what;
        canvas::CCompBase* selected;
        const char* buttons;
    };
    const Row rows[] = {
        {"nothing", nullptr,
         "Map bar: [Analyse Map] [Clear All Highlight] [Show Link Info] [Validate Map] [Close Validation] "
         "[Map "
         "Note] "
         "[Lock Config Files in Map] [Regenerate Map Based on Workspace...] [Copy Config Files to "
         "Workspace...] "
         "[Clear Config Files in Map...] [Paste Configuration] [Live Access] [Compare Route Tables...] "
         "[Auto Link] [Auto Layout] [Requirement] [Collapse Bar]"},
        {"a router", map.GetMapCompFinder().FindDevice("HQ-WAN-R1"),
         "Device2 bar: [Extend Neighbors] [Extend All Neighbors] [Extend IP Neighbors] [Extend L2 Neighbors] "
         "[Device Configuration...] [Route Table...] [Live Route Tables...] "
         "[Route Table Centre...] [Traceroute to...] [Ping to...] [Telnet/SSH CLI...] [Device Settings...] "
         "[Retrieve Live Data...] [Monitor Devices] [Device Group...] [Collapse Bar]"},
        {"a switch", map.GetMapCompFinder().FindDevice("HQ-ACC1"),
         "Device bar: [Extend Neighbors] [Extend All Neighbors] [Extend L2 Neighbors] [Extend Switch "
         "Neighbors] "
         "[Device Configuration...] [MAC Table...] [Compare MAC Table...] [Layer-2 MAC Data...] "
         "[Traceroute to...] [Ping to...] [Telnet/SSH CLI...] [Device Settings...] [Retrieve Live Data...] "
         "[Monitor Devices] [Device Group...] [Collapse Bar]"},
        {"a LAN", lan,
         "Lan bar: [Extend Neighbors] [Extend All Neighbors] [Clear All Highlight] [Route Propagation] "
         "[Retrieve Live Data...] [Trace Route] [Layer-2 Data...] [Collapse Bar]"},
        {"a drawn path", path,
         "Path bar: [Extend Neighbors] [Shortest Path] [Live Route Table Path] [Simulation Path] "
         "[Path Discovery] [Monitor Path] [Clear All Highlight] [Collapse Bar]"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SelectOnly(view, r.selected);
        EXPECT_EQ(Buttons(), r.buttons);
    }

    OpenMap l2 = OpenLayer2Map();
    ASSERT_NE(l2.Map(), nullptr);
    ASSERT_EQ(l2.Map()->GetNetMapType(), canvas::kMapL2);
    SelectOnly(*l2.Page(), nullptr);
    EXPECT_EQ(Buttons(), "L2Map bar: [Analyse Map] [Clear All Highlight] [Highlight Voice VLAN] "
                         "[Highlight STP Blocked Ports] [Map Note] [Paste Configuration] [Collapse Bar]");
    SelectOnly(*l2.Page(), l2.Map()->GetMapCompFinder().FindDevice("BR-ACC1"));
    const std::string l2Switch = Buttons();
    EXPECT_EQ(l2Switch.rfind("Device bar:", 0), 0u) << l2Switch;
    EXPECT_NE(l2Switch.find("[Compare MAC Table...] [Layer-2 MAC Data...]"), std::string::npos) << l2Switch;
    // The neighbour buttons stay out of sight on a layer-2 map, and come
    // back on a design map.
    EXPECT_EQ(l2Switch.find("[Extend Neighbors]"), std::string::npos) << l2Switch;
    m.Page()->GetParentFrame()->ActivateFrame();
    testsupport::PumpEvents(2);
    SelectOnly(view, map.GetMapCompFinder().FindDevice("HQ-WAN-R1"));
    const std::string router = Buttons();
    EXPECT_NE(router.find("[Extend Neighbors]"), std::string::npos) << router;
}

// Buttons the bars now carry, clicked on the bar: each does what its
// command does, or says which feature is still to come.
TEST_F(BarLayoutRoadTest, NewlyPlacedButtonsDoWhatTheirCommandsDo) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    CNetMap& map = *m.Map();

    // The map bar's Requirement button.
    SelectOnly(view, nullptr);
    QToolButton* requirement = Button(34190);
    ASSERT_NE(requirement, nullptr);
    texts.clear();
    requirement->click();
    testsupport::PumpEvents(5);
    EXPECT_EQ(texts, std::vector<std::string>{CBarCmdTarget::kNoRequirementText});

    // The map bar's link information is still to come.
    QToolButton* links = Button(CBarCmdTarget::ID_BAR_SHOW_LINK_INFOS);
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(links->isEnabled());
    texts.clear();
    outside::ResetNotAvailableNotices();
    links->click();
    testsupport::PumpEvents(5);
    EXPECT_EQ(texts, std::vector<std::string>{outside::NotYetText(CBarCmdTarget::kLinkInfosFeature)});

    // The map bar's Map Note button shows and hides the map's note pane and
    // is checked while the pane shows.
    QToolButton* note = Button(mapcommands::ID_BAR_SHOW_MAP_NOTE);
    ASSERT_NE(note, nullptr);
    const bool shownAtFirst = m.frame->IsMapNotePaneShown();
    EXPECT_EQ(note->defaultAction()->isChecked(), shownAtFirst);
    for (bool shown : {!shownAtFirst, shownAtFirst}) {
        note->click();
        testsupport::PumpEvents(3);
        ASSERT_EQ(m.frame->IsMapNotePaneShown(), shown);
        EXPECT_EQ(Button(mapcommands::ID_BAR_SHOW_MAP_NOTE)->defaultAction()->isChecked(), shown);
    }

    // The LAN bar's layer-2 data of a LAN is the layer-2 map's, still to come.
    canvas::CCompDevice* lan = DrawLan(map);
    SelectOnly(view, lan);
    QToolButton* layer2 = Button(34033);
    ASSERT_NE(layer2, nullptr);
    ASSERT_TRUE(layer2->isEnabled());
    texts.clear();
    outside::ResetNotAvailableNotices();
    layer2->click();
    testsupport::PumpEvents(5);
    EXPECT_EQ(texts, std::vector<std::string>{outside::NotYetText("The layer-2 map's device tools")});

    // The switch bar's MAC table comparison shows what the map's own
    // comparison of the switch shows.
    SelectOnly(view, map.GetMapCompFinder().FindDevice("HQ-ACC1"));
    QToolButton* compare = Button(33973);
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(compare->isEnabled());
    auto shown = [&](auto run) {
        const std::size_t before = answers->Seen().size();
        run();
        testsupport::PumpEvents(5);
        return std::vector<std::string>(answers->Seen().begin() + static_cast<std::ptrdiff_t>(before),
                                        answers->Seen().end());
    };
    outside::ResetNotAvailableNotices();
    const std::vector<std::string> direct = shown([&] { view.SendMessage(WM_COMMAND, 33981, 0); });
    EXPECT_FALSE(direct.empty());
    outside::ResetNotAvailableNotices();
    EXPECT_EQ(shown([&] { compare->click(); }), direct);
}

// What the layer-2 commands of a device say on this platform: each names
// its own feature; the layer-2 map's work on the workspace's tables is
// still to come, reading tables from a live device is not on this platform.
TEST_F(BarLayoutRoadTest, Layer2CommandsNameTheirFeature) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    SelectOnly(view, m.Map()->GetMapCompFinder().FindDevice("HQ-ACC1"));
    struct Row {
        UINT id;
        std::string text;
    };
    const Row rows[] = {
        {33534, outside::NotYetText("The layer-2 map's work on stored MAC tables")},
        {33443, outside::NotYetText("The layer-2 map's work on stored ARP tables")},
        {34055, outside::NotYetText("The layer-2 map's work on stored CDP tables")},
        {33498, outside::NotYetText("Modifying a switch of the layer-2 map")},
        {33620, outside::NotYetText("The layer-2 map's device tools")},
        {34051, outside::NotAvailableText("Reading CDP tables from devices")},
        {33398, outside::NotYetText(BridgeviewCenter::kMapToLayer2)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        texts.clear();
        outside::ResetNotAvailableNotices();
        view.SendMessage(WM_COMMAND, r.id, 0);
        testsupport::PumpEvents(3);
        EXPECT_EQ(texts, std::vector<std::string>{r.text});
    }
}

// The path bar's Monitor Path hands the monitor the hops of the selected
// drawn path; a branch without hops has nothing to watch and asks nothing.
TEST_F(BarLayoutRoadTest, MonitorPathHandsOverTheDrawnPathsHops) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    canvas::CPathLinkBezier* path = DrawPath(view, "HQ-CORE2", "HQ-PC1");
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->GetHops().empty());
    struct Row {
        bool hops;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {true, {outside::NotAvailableText(WatchpaneCenter::kMonitoring)}},
        {false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hops ? "with hops" : "without hops");
        if (!r.hops)
            path->SetHops({});
        SelectOnly(view, path);
        QToolButton* monitor = Button(33864);
        ASSERT_NE(monitor, nullptr);
        ASSERT_TRUE(monitor->isEnabled());
        texts.clear();
        outside::ResetNotAvailableNotices();
        monitor->click();
        testsupport::PumpEvents(3);
        EXPECT_EQ(texts, r.texts);
    }
}

// The layer-2 map bar's STP button lights the links at the ports that the
// workspace's spanning trees block, and their devices; a forwarding port
// and a blocked port no link of the map ends at light nothing.
TEST_F(BarLayoutRoadTest, TheStpButtonLightsTheBlockedPortsLinks) {
    OpenMap m = OpenLayer2Map();
    ASSERT_NE(m.Map(), nullptr);
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    // BR-ACC3's uplink to BR-DIST2 is blocked in VLAN 20, and a port no
    // link of the map ends at; BR-ACC4's uplink forwards.
    StpVlan vlan;
    vlan.vlan = 20;
    vlan.ports = {{"Gi1/1/1", "Altn", "BLK", 4, "128.1", "P2p"},
                  {"Gi1/0/48", "Altn", "BLK", 4, "128.48", "P2p"}};
    topo->GetLayer2Tables().Of("BR-ACC3").stp = {vlan};
    StpVlan forwarding = vlan;
    forwarding.ports = {{"Gi1/1/1", "Root", "FWD", 4, "128.1", "P2p"}};
    topo->GetLayer2Tables().Of("BR-ACC4").stp = {forwarding};

    auto lit = [&] {
        std::set<std::string> out;
        for (const auto& c : m.Map()->GetComponentList())
            if (c->IsHighlighted()) {
                const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get());
                out.insert(link ? link->GetDevName(0) + ":" + link->GetPortName(0) + "-" +
                                      link->GetDevName(1) + ":" + link->GetPortName(1)
                                : c->GetName());
            }
        return out;
    };
    SelectOnly(*m.Page(), nullptr);
    QToolButton* stp = Button(CBarCmdTarget::ID_BAR_HIGHLIGHT_STP_BLOCKED);
    ASSERT_NE(stp, nullptr);
    texts.clear();
    stp->click();
    testsupport::PumpEvents(3);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(lit(), (std::set<std::string>{"BR-ACC3", "BR-ACC3:Gi1/1/1-BR-DIST2:Gi1/0/10"}));
    Button(mapcommands::ID_MAP_CLEAR_HIGHLIGHT)->click();
    testsupport::PumpEvents(3);
    EXPECT_TRUE(lit().empty());
    // With no blocked port at a link of the map the engineer is told so.
    topo->GetLayer2Tables().Of("BR-ACC3").stp = {forwarding};
    Button(CBarCmdTarget::ID_BAR_HIGHLIGHT_STP_BLOCKED)->click();
    testsupport::PumpEvents(3);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(texts, std::vector<std::string>{CBarCmdTarget::kNoBlockedPorts});
    answers->AnswerMessageBox("Save changes", IDNO);
}
