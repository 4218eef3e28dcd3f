// The module mediators in the running program: after start-up every module
// holds the registry's object, and the mediators open and title the real
// frame's panes, drive its busy count and status text, and find devices in
// its Workspace pane.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"

#include "canvas/CanvasCenter.h"
#include "centres/ContextHelper.h"
#include "centres/ModuleMediators.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/search/GuiSearchCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "topostore/Topostore.h"

#include <QTreeWidget>

namespace {

class MediatorRoadTest : public maproad::MapRoadTest {
protected:
    std::string SelectedInWorkspacePane() const {
        CWorkspacePane* pane = frame->GetWorkspacePane();
        return pane ? paneroad::SelectedDeviceText(*pane) : "";
    }
};

// One start-up for the whole road: the monitor mediator is made once per
// process, with the first main frame.
TEST_F(MediatorRoadTest, TheMediatorsReachTheRunningFrame) {
    ModuleMediatorRegistry* registry = ModuleMediatorRegistry::Instance();

    // Each module holds the registry's object from the frame's creation on.
    ASSERT_NE(RoutepanelCenter::Instance()->GetCallback(), nullptr);
    EXPECT_EQ(RoutepanelCenter::Instance()->GetCallback(), registry->GetRTCallBack());
    EXPECT_EQ(GuiSearchCenter::Instance()->GetMediator(), registry->GetSearchMediator());
    EXPECT_EQ(PathpanelCenter::Instance()->GetMediator(), registry->GetPathpanelMediator());
    EXPECT_EQ(WatchpaneCenter::Instance()->GetMonitorMediator(), registry->GetMonitorMediator());
    EXPECT_EQ(CanvasCenter::GetCanvasModuleMediator(), registry->GetCanvasMediator());
    EXPECT_EQ(ChartroomCenter::Instance()->GetMiniMapMediator(), registry->GetMiniMapMediator());
    EXPECT_EQ(GuiTermclientCenter::Instance()->GetCliCallback(), registry->GetCliCallFunction());
    EXPECT_EQ(QVContextHelper::Instance(), QVContextHelperImp::GetInstance());
    EXPECT_EQ(registry->GetMonitorMediator()->GetMainWnd(), frame) << "made with the frame being created";

    // The search module opens and selects its pane; the route-table module
    // selects one of its panes by type and gives it its title.
    ASSERT_NE(frame->FindPane(32950), nullptr);
    ASSERT_FALSE(frame->IsPaneOpen(32950));
    registry->GetSearchMediator()->ShowPane(32950);
    EXPECT_TRUE(frame->IsPaneOpen(32950));
    registry->GetSearchMediator()->SetPaneTitle(32950, "Search: HQ");
    EXPECT_EQ(std::string(frame->FindPane(32950)->GetTitle().GetString()), "Search: HQ");

    CRTCallBackEx* rt = registry->GetRTCallBack();
    EXPECT_EQ(rt->GetPane(2), frame->FindPane(3474));
    ASSERT_FALSE(frame->IsPaneOpen(3474));
    rt->ShowPane(2, "Route Table of HQ-CORE1");
    EXPECT_TRUE(frame->IsPaneOpen(3474));
    EXPECT_EQ(std::string(frame->FindPane(3474)->GetTitle().GetString()), "Route Table of HQ-CORE1");

    // Busy texts: two begin, one ends.
    const int busy = frame->GetBusyCount();
    rt->BeginBusy("Calculating the route tables");
    EXPECT_EQ(std::string(frame->GetPaneText(shell::kPaneStatusText).GetString()),
              "Calculating the route tables");
    rt->BeginBusy("Still calculating");
    rt->EndBusy();
    EXPECT_EQ(frame->GetBusyCount(), busy + 1);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), "Ready");
    int count = -1;
    rt->BusyCounter(0, count);
    EXPECT_EQ(count, busy + 1);
    rt->EndBusy();
    EXPECT_EQ(frame->GetBusyCount(), busy);

    // Locating a device selects it in the Workspace pane.
    EXPECT_EQ(rt->LocateDevice("HQ-CORE1", 0), 1);
    EXPECT_TRUE(frame->IsPaneOpen(165));
    EXPECT_EQ(SelectedInWorkspacePane(), "HQ-CORE1");
    CCliCallFunctionEx* cli = registry->GetCliCallFunction();
    EXPECT_EQ(cli->LocateDevice(0, "hq-dist1"), 1);
    EXPECT_EQ(SelectedInWorkspacePane(), "HQ-DIST1");
    EXPECT_EQ(rt->LocateDevice("NO-SUCH-DEVICE", 0), 0);
    const std::vector<TopoInterface> interfaces = GetCurrentGlobalDevstock()->GetInterfaces("HQ-CORE1");
    ASSERT_FALSE(interfaces.empty());
    EXPECT_EQ(cli->LocateDeviceChild(1001, "HQ-CORE1", interfaces.front().name), 1);
    // The interface's item: its name, then its address.
    EXPECT_EQ(SelectedInWorkspacePane().rfind(interfaces.front().name + "(", 0), 0u)
        << SelectedInWorkspacePane();

    // The monitor pane and the drawing library's labels.
    CMonitorAndGuiMediator* monitor = registry->GetMonitorMediator();
    EXPECT_FALSE(monitor->IsMonitorPaneOpen());
    frame->ShowDockingPane(CMonitorAndGuiMediator::kMonitorPaneId, true);
    EXPECT_TRUE(monitor->IsMonitorPaneOpen());
    EXPECT_EQ(monitor->GetInstantMonitor(this), nullptr) << "no map runs an instant monitor here";
    EXPECT_EQ(registry->GetCanvasMediator()->GetDeviceLabel("HQ-CORE1"), "C9500-24Y4CCisco");
}

} // namespace
