// A route propagation on the sample map, started by the LAN bar's route
// propagation button: the settings confirmed in the dialog, the curves drawn
// from each device to its next hop towards the destination as one undo
// step, the propagation kept in the workspace under its name (and that name
// then refused), and a data folder without route tables refused with a
// message and nothing drawn.
#include "MapRoad.h"

#include "mapcommands/CCalDestIPDlg.h"

#include "benchbase/Baseline.h"
#include "benchbase/PropagationStore.h"
#include "canvas/CompPath.h"

#include <set>

using namespace maproad;
using mapcommands::CBarCmdTarget;
using mapcommands::CCalDestIPDlg;

namespace {

class RoutePropagationRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(texts);
    }
    // "from>to" for each route curve of the colour on the map, with its label.
    static std::set<std::string> Curves(const CNetMap& map, QColor colour, const std::string& label) {
        std::set<std::string> out;
        for (const auto& c : map.GetComponentList())
            if (const auto* curve = dynamic_cast<const canvas::CPathLinkBezier*>(c.get());
                curve && !curve->IsDeleted() && curve->GetColor() == colour &&
                curve->GetPathType() == canvas::CPathLinkBezier::kIllustrativeLink) {
                EXPECT_EQ(curve->GetName(), label);
                out.insert(curve->GetHops().front().device + ">" + curve->GetHops().back().device);
            }
        return out;
    }
    // Runs the propagation from the bar with the settings fill puts in the
    // dialog; whether the dialog was left open by OK.
    bool Run(CTopologyView& view, std::function<void(win32::ModalContext&)> fill) {
        auto open = std::make_shared<bool>(false);
        answers->AnswerDialog("CCalDestIPDlg", [fill, open](win32::ModalContext& m) {
            m.SetItemText(CCalDestIPDlg::IDC_DESTINATION, "10.2.10.0");
            m.SetItemText(CCalDestIPDlg::IDC_MASK, "24");
            fill(m);
            m.Press(IDOK);
            *open = !m.Ended();
            if (*open)
                m.End(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_ROUTE_PROPAGATION, 0);
        testsupport::PumpEvents(5);
        return *open;
    }
    static void SaveAs(win32::ModalContext& m, const char* name) {
        m.Press(CCalDestIPDlg::IDC_SAVE);
        m.SetItemText(CCalDestIPDlg::IDC_NAME, name);
    }
    std::vector<std::string> texts;
};

} // namespace

TEST_F(RoutePropagationRoadTest, DrawsTheNextHopsTowardsTheDestinationAndKeepsThePropagationByName) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    std::vector<std::string> names;
    m.Page()->GetMapDeviceNames(names);
    for (const char* device : {"BR-CORE1", "BR-CORE2", "BR-DIST1", "HQ-CORE1", "HQ-WAN-R1"})
        ASSERT_NE(std::find(names.begin(), names.end(), device), names.end()) << device;

    EXPECT_FALSE(Run(*m.Page(), [](win32::ModalContext& ctx) { SaveAs(ctx, "To the branch"); }));
    EXPECT_TRUE(texts.empty()) << texts.front();
    // BR-DIST1 has the network connected: no curve leaves it. The others
    // go to the device that owns their route's next hop.
    const std::set<std::string> drawn = Curves(*m.Map(), QColor(255, 0, 0), "10.2.10.0/24");
    for (const char* hop : {"BR-CORE1>BR-DIST1", "BR-CORE2>BR-CORE1", "HQ-CORE1>HQ-WAN-R1"})
        EXPECT_TRUE(drawn.count(hop)) << hop;
    for (const std::string& curve : drawn)
        EXPECT_NE(curve.rfind("BR-DIST1>", 0), 0u) << curve;

    std::filesystem::path folder;
    ASSERT_TRUE(PropagationStore::ForCurrentWorkspace(folder));
    const PropagationStore store(folder);
    const SavedPropagation* saved = store.GetByName("To the branch", true);
    ASSERT_NE(saved, nullptr) << store.LoadError();
    EXPECT_EQ(saved->destination, "10.2.10.0/24");
    EXPECT_EQ(saved->deviceNumbers.at("BR-DIST1"), 0);
    EXPECT_EQ(saved->deviceNumbers.at("BR-CORE1"), 1);
    EXPECT_NE(std::find(saved->hops.begin(), saved->hops.end(),
                        SavedPropagationHop{"BR-CORE1", "BR-DIST1", "10.2.254.6", 0}),
              saved->hops.end());

    // The drawing is one undo step.
    Command(kUndo);
    EXPECT_TRUE(Curves(*m.Map(), QColor(255, 0, 0), "10.2.10.0/24").empty());
    Command(kRedo);
    EXPECT_EQ(Curves(*m.Map(), QColor(255, 0, 0), "10.2.10.0/24"), drawn);

    // The name is taken now: the dialog stays open and says so.
    EXPECT_TRUE(Run(*m.Page(), [](win32::ModalContext& ctx) { SaveAs(ctx, "to the branch"); }));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front(), CCalDestIPDlg::kSameNameText);
    EXPECT_EQ(PropagationStore(folder).GetAll().size(), 1u);
}

TEST_F(RoutePropagationRoadTest, AFolderWithoutRouteTablesIsRefusedAndNothingIsDrawn) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // The live data folder of the sample holds no route table.
    EXPECT_FALSE(Run(*m.Page(), [](win32::ModalContext& ctx) {
        ctx.Press(CCalDestIPDlg::IDC_USE_SECOND);
        SaveAs(ctx, "Never kept");
    }));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts.front().find("data folder"), std::string::npos) << texts.front();
    EXPECT_TRUE(Curves(*m.Map(), QColor(255, 0, 0), "10.2.10.0/24").empty());
    std::filesystem::path folder;
    ASSERT_TRUE(PropagationStore::ForCurrentWorkspace(folder));
    EXPECT_EQ(PropagationStore(folder).GetByName("Never kept", true), nullptr);
}

// Clearing old propagations is no undo step: after a run that cleared the
// curves of the one before, Undo takes the new curves and brings back none.
// With the details asked for, the devices without a route are listed.
TEST_F(RoutePropagationRoadTest, ClearingOldCurvesIsNotUndoneAndTheDevicesWithoutARouteAreListed) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const QColor red(255, 0, 0);
    EXPECT_FALSE(Run(*m.Page(), [](win32::ModalContext&) {}));
    const std::set<std::string> first = Curves(*m.Map(), red, "10.2.10.0/24");
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(Run(*m.Page(), [](win32::ModalContext& ctx) {
        ctx.SetCheck(CCalDestIPDlg::IDC_CLEAR_OLD, 1);
        ctx.SetCheck(CCalDestIPDlg::IDC_DETAILS, 1);
    }));
    EXPECT_EQ(Curves(*m.Map(), red, "10.2.10.0/24"), first);
    Command(kUndo);
    EXPECT_TRUE(Curves(*m.Map(), red, "10.2.10.0/24").empty());

    ASSERT_EQ(texts.size(), 1u);
    const std::string& listed = texts.front();
    EXPECT_EQ(listed.rfind("These devices have no route to 10.2.10.0/24:", 0), 0u) << listed;
    EXPECT_NE(listed.find("\nBR-ACC1"), std::string::npos) << "an access switch has no route table";
    EXPECT_EQ(listed.find("\nBR-CORE1"), std::string::npos) << listed;
}

// A second data folder draws its own analysis in the second colour, from the
// devices that have a table there ("Last Week" keeps two of them).
TEST_F(RoutePropagationRoadTest, ASecondFolderDrawsItsNextHopsInTheSecondColour) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    EXPECT_FALSE(Run(*m.Page(), [](win32::ModalContext& ctx) {
        ctx.Press(CCalDestIPDlg::IDC_USE_SECOND);
        auto* second = dynamic_cast<CComboBoxDataFolder*>(
            static_cast<CDialog*>(ctx.Object())->GetDlgItem(CCalDestIPDlg::IDC_SECOND_FOLDER));
        ASSERT_NE(second, nullptr);
        for (int i = 0; i < second->GetCount(); ++i)
            if (second->Folders()[second->GetItemData(i)]->GetDisplayName() == "Last Week")
                second->SetCurSel(i);
    }));
    EXPECT_TRUE(texts.empty()) << texts.front();
    const std::set<std::string> blue = Curves(*m.Map(), QColor(0, 0, 255), "10.2.10.0/24");
    EXPECT_TRUE(blue.count("HQ-CORE1>HQ-WAN-R1"));
    for (const std::string& curve : blue)
        EXPECT_TRUE(curve.rfind("HQ-CORE1>", 0) == 0 || curve.rfind("HQ-WAN-R1>", 0) == 0) << curve;
    EXPECT_GT(Curves(*m.Map(), QColor(255, 0, 0), "10.2.10.0/24").size(), blue.size());
}
