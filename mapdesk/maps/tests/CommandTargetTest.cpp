// The map view's seven command targets: their slots, the read-only refusal
// and one undo step per command, on the page view of an opened map.
#include "MapViewFixture.h"

#include "canvas/CMapEditCtrl.h"
#include "mapcommands/MapCmdTargets.h"

using namespace maptest;
using namespace mapcommands;

// Checks how a map view routes commands to its targets. GetCmdByType hands out the targets by
// slot, while OnCmdMsg both runs a command and, with CN_UPDATE_COMMAND_UI, asks whether it is
// enabled. The slot test needs only a bare view; the others open the sample package and act on the
// selection in its edit control. Undo counts, the modified flag and recorded message boxes show
// what a command did.
TEST(CommandTargets, SevenTargetsSitInTheirSlotsAndNoEighth) {
    CTopologyView view;
    EXPECT_NE(dynamic_cast<CMonitorCmdTarget*>(view.GetCmdByType(1)), nullptr);
    EXPECT_NE(dynamic_cast<CCollaborationCmdTarget*>(view.GetCmdByType(2)), nullptr);
    EXPECT_NE(dynamic_cast<CL2MapCmdTarget*>(view.GetCmdByType(3)), nullptr);
    EXPECT_NE(dynamic_cast<CPathCmdTarget*>(view.GetCmdByType(4)), nullptr);
    auto* map = dynamic_cast<CMapCmdTarget*>(view.GetCmdByType(5));
    // Fatal, since the next line dereferences the pointer.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCurrentSymbol(), 1);
    EXPECT_NE(dynamic_cast<CAnalysisCmdTarget*>(view.GetCmdByType(6)), nullptr);
    EXPECT_NE(dynamic_cast<CBarCmdTarget*>(view.GetCmdByType(7)), nullptr);
    EXPECT_EQ(view.GetCmdByType(8), nullptr);
    EXPECT_EQ(view.GetCmdByType(0), nullptr);
    // Each target must point back to the view that owns it, or its commands would act on another
    // page.
    for (int type = 1; type <= 7; ++type)
        EXPECT_EQ(static_cast<MapCmdTargetBase*>(view.GetCmdByType(type))->GetView(), &view) << type;
}

TEST_F(MapViewTest, ReadOnlyMapRefusesChangesAndACommandIsOneUndoStep) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
    canvas::CNetMap& map = *w.Map();
    const auto devices = map.GetRealDevices();
    // Two devices are needed to show that one command on several objects makes one step.
    ASSERT_GE(devices.size(), 2u);

    // Icon size: every selected device changes, and one undo reverts all.
    edit.SetObjectSelect(devices[0]);
    edit.SetObjectSelect(devices[1]);
    // Copies taken before the command, as the devices' own rectangles change with it.
    const QRect r0 = devices[0]->GetRect(), r1 = devices[1]->GetRect();
    ASSERT_TRUE(view.OnCmdMsg(ID_MAP_ICON_LARGE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(devices[0]->GetRect().size(), QSize(56, 56));
    EXPECT_EQ(devices[1]->GetRect().size(), QSize(56, 56));
    // The symbol is resized about its centre, so its place on the map stays put.
    EXPECT_EQ(devices[0]->GetRect().center(), r0.center());
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), 1u);
    EXPECT_TRUE(map.IsModified());
    view.OnFileUndo();
    EXPECT_EQ(devices[0]->GetRect(), r0);
    EXPECT_EQ(devices[1]->GetRect(), r1);
    // A command that changes nothing leaves no undo step.
    edit.SelectClear();
    ASSERT_TRUE(view.OnCmdMsg(ID_MAP_ICON_SMALL, CN_COMMAND, nullptr, nullptr));
    // The undo above already brought the count back to 0, so a step recorded for the empty
    // selection would show as 1.
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), 0u);

    // Read-only: the background command is refused with the message.
    testsupport::ModalAnswerers answers;
    std::vector<std::string> texts;
    answers.RecordMessageBoxes(texts);
    const QColor back = map.GetBackColor();
    // Chosen before the page becomes read-only and different from the present colour, so a command
    // that slipped through would change the map.
    edit.SetCurrentBackColor(QColor(10, 20, 30));
    edit.SetType(canvas::kEditReadOnly);
    // A refused command still counts as handled: OnCmdMsg returns true and only the message tells
    // the difference.
    ASSERT_TRUE(view.OnCmdMsg(ID_MAP_BACKGROUND, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(map.GetBackColor(), back);
    ASSERT_EQ(texts, std::vector<std::string>{"The current D-graph is read only."});
    // RefuseReadOnly shows the message itself, which makes this the second text.
    EXPECT_TRUE(view.RefuseReadOnly());
    EXPECT_EQ(texts.size(), 2u);

    edit.SetType(canvas::kEditSelect);
    // The same command now goes through with the colour set earlier, and the count of texts stays
    // at 2.
    ASSERT_TRUE(view.OnCmdMsg(ID_MAP_BACKGROUND, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(map.GetBackColor(), QColor(10, 20, 30));
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_FALSE(view.RefuseReadOnly());
}

namespace {
class UpdateState : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    // Neither TRUE nor FALSE. If no handler calls Enable, the -1 reads as true and the
    // EXPECT_FALSE checks fail instead of passing by accident.
    BOOL enabled = -1;
};
// Asks for the state as a menu would. The inner check fails if no target answers for the id, and
// the streamed id names the command.
BOOL EnabledIn(CTopologyView& view, UINT id) {
    UpdateState ui;
    ui.m_nID = id;
    EXPECT_TRUE(view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.enabled;
}
} // namespace

TEST_F(MapViewTest, AnalysisCommandsEndInTheMapViewAndTheDataSetOnesWaitForADataSet) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    const auto devices = w.Map()->GetRealDevices();
    ASSERT_FALSE(devices.empty());
    view.GetMapEditCtrl()->SetObjectSelect(devices[0]);
    // Consumed here, changing nothing.
    EXPECT_TRUE(view.OnCmdMsg(CAnalysisCmdTarget::ID_ANALYSIS_DEVICE_CHECK, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(view.OnCmdMsg(CAnalysisCmdTarget::ID_ANALYSIS_PROPAGATION, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(w.Map()->IsModified());
    // Without a workspace the device is not one of its devices.
    EXPECT_FALSE(EnabledIn(view, CAnalysisCmdTarget::ID_ANALYSIS_DEVICE_CHECK));
    // No show-command data set here: both data-set commands are grey.
    EXPECT_FALSE(EnabledIn(view, CAnalysisCmdTarget::ID_ANALYSIS_LIVE_CONFIG_TEXT));
    EXPECT_FALSE(EnabledIn(view, CAnalysisCmdTarget::ID_ANALYSIS_DATASET_ROUTE_TABLE));
    // With nothing selected the command must still be consumed here, not passed on.
    view.GetMapEditCtrl()->SelectClear();
    EXPECT_TRUE(
        view.OnCmdMsg(CAnalysisCmdTarget::ID_ANALYSIS_LIVE_CONFIG_TEXT, CN_COMMAND, nullptr, nullptr));
}
