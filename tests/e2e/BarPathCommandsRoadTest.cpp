// The path bar's commands on a drawn path of the sample map: each discovers
// the path between the drawn path's two ends again from its own tables and
// draws it as a new path object in one undo step, or, when its tables give
// no path, says so and leaves the map as it was.
#include "MapRoad.h"

#include "shell/ToolBarRegistry.h"

#include "mapcommands/PathCommands.h"

#include "canvas/CompPath.h"
#include "corelib/QVFileSystem.h"
#include "outside/NotAvailable.h"
#include "xtp/TidyToolBar.h"

#include <QToolButton>

using namespace maproad;
using canvas::CPathLinkBezier;
using mapcommands::CBarCmdTarget;

namespace {

class BarPathCommandsRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(texts);
    }
    // The shown bar's button of the command, updated as the idle loop would.
    QToolButton* BarButton(UINT id) {
        frame->UpdateFloatingMapToolBar();
        frame->GetCommandBars()->UpdateCommandBars();
        CTidyToolBar* bar = CToolBarRegistry::Instance()->GetShownBar();
        return bar ? bar->GetButton(id) : nullptr;
    }
    static std::size_t UndoCount(CTopologyView& view) {
        return view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    static std::string Content(CNetMap& map) {
        std::string out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted())
                out += std::to_string(c->GetType()) + ":" + c->GetName() + ";";
        return out;
    }
    // Draws the path between two devices and selects its first branch.
    CPathLinkBezier* DrawAndSelectPath(CTopologyView& view, const std::string& a, const std::string& b) {
        CNetMap& map = *view.GetNetMap();
        view.GetMapEditCtrl()->SelectClear();
        view.GetMapEditCtrl()->SetObjectSelect(map.GetMapCompFinder().FindDevice(a), true);
        view.GetMapEditCtrl()->SetObjectSelect(map.GetMapCompFinder().FindDevice(b), true);
        view.SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_SELECTED, 0);
        testsupport::PumpEvents(5);
        if (map.GetPathlets().empty())
            return nullptr;
        const std::vector<CPathLinkBezier*> branches = map.GetPathLinks(map.GetPathlets().back()->GetId());
        if (branches.empty())
            return nullptr;
        view.GetMapEditCtrl()->SelectClear();
        view.GetMapEditCtrl()->SetObjectSelect(branches.front(), true);
        return branches.front();
    }
    // The simulated tables of the workspace: the stored route tables of the
    // sample, as a simulation that reproduces them would leave them.
    void WriteSimulatedTables() {
        const fs::path config = GetCurrBaselineFileSystem()->GetConfigFileFolder();
        const fs::path simulated = config / "SimulatedRT";
        fs::create_directories(simulated);
        for (const auto& entry : fs::directory_iterator(config)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".route.txt"))
                fs::copy_file(entry.path(), simulated / name);
        }
    }
    std::vector<std::string> texts;
};

} // namespace

// Each command on a drawn path between HQ-CORE2 and HQ-PC1: where its
// tables hold the path, a new path object between the same two ends, one
// undo step; where they do not, its own failure text and nothing changed.
TEST_F(BarPathCommandsRoadTest, EachPathCommandDrawsThePathOrSaysWhyNotAndChangesNothing) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    struct Row {
        UINT id;
        bool simulated;      // the workspace holds simulated tables
        const char* failure; // null: the path is drawn
    };
    const Row rows[] = {
        {CBarCmdTarget::ID_BAR_SHORTEST_PATH, false, nullptr},
        // No data set is the workspace's current one on this platform.
        {CBarCmdTarget::ID_BAR_LIVE_TABLE_PATH, false, CBarCmdTarget::kNoLiveTablePathText},
        {CBarCmdTarget::ID_BAR_SIMULATION_PATH, false, CBarCmdTarget::kNoSimulationPathText},
        {CBarCmdTarget::ID_BAR_SIMULATION_PATH, true, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.id << (r.simulated ? " with simulated tables" : ""));
        if (r.simulated)
            WriteSimulatedTables();
        CPathLinkBezier* drawn = DrawAndSelectPath(view, "HQ-CORE2", "HQ-PC1");
        ASSERT_NE(drawn, nullptr);
        const std::string source = drawn->GetSource(), destination = drawn->GetDestination();
        QToolButton* button = BarButton(r.id);
        ASSERT_NE(button, nullptr) << "the path bar carries the command";
        ASSERT_TRUE(button->isEnabled());
        const std::size_t paths = m.Map()->GetPathlets().size(), steps = UndoCount(view);
        const std::string before = Content(*m.Map());
        texts.clear();
        button->click();
        testsupport::PumpEvents(5);
        if (r.failure) {
            EXPECT_EQ(texts, std::vector<std::string>{r.failure});
            EXPECT_EQ(Content(*m.Map()), before) << "the map is left as it was";
            EXPECT_EQ(UndoCount(view), steps);
        } else {
            EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts.front());
            ASSERT_EQ(m.Map()->GetPathlets().size(), paths + 1) << "a new path object";
            const std::vector<CPathLinkBezier*> branches =
                m.Map()->GetPathLinks(m.Map()->GetPathlets().back()->GetId());
            ASSERT_FALSE(branches.empty());
            EXPECT_EQ(branches.front()->GetSource(), source);
            EXPECT_EQ(branches.front()->GetDestination(), destination);
            EXPECT_TRUE(branches.front()->IsReached());
            EXPECT_EQ(branches.front()->GetHops().front().device, "HQ-CORE2");
            EXPECT_EQ(UndoCount(view), steps + 1);
            Command(kUndo);
            EXPECT_EQ(Content(*m.Map()), before) << "one undo takes the new path back";
        }
    }
}

// Without exactly one drawn path selected the commands do nothing; the path
// module's discovery of a drawn path is still to come and says so.
TEST_F(BarPathCommandsRoadTest, PathCommandsNeedOneDrawnPathAndThePathModuleSaysItIsMissing) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    ASSERT_NE(DrawAndSelectPath(view, "HQ-CORE2", "HQ-PC1"), nullptr);
    const std::string before = Content(*m.Map());
    texts.clear();
    view.SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_PATH_MODULE, 0);
    testsupport::PumpEvents(5);
    EXPECT_EQ(texts, std::vector<std::string>{outside::NotYetText(CBarCmdTarget::kPathModuleFeature)});
    EXPECT_EQ(Content(*m.Map()), before);

    Select(view, *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE2"));
    texts.clear();
    for (UINT id : {CBarCmdTarget::ID_BAR_SHORTEST_PATH, CBarCmdTarget::ID_BAR_LIVE_TABLE_PATH,
                    CBarCmdTarget::ID_BAR_SIMULATION_PATH, CBarCmdTarget::ID_BAR_PATH_MODULE})
        view.SendMessage(WM_COMMAND, id, 0);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(Content(*m.Map()), before);
}
