// The map view's state commands on a page of a sample map: the map's lock
// toggled by command, the note pane left alone in a frame without one, and
// the restart of the instant monitor, which only a running monitor takes
// (none runs where the monitoring module is missing).
#include "MapViewFixture.h"

#include "canvas/CNetMap.h"
#include "modhub/CModhubBase.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include <string>
#include <vector>

using namespace maptest;

namespace {

// A monitoring module whose instant monitor of the page runs, and whose
// restarts come back as told.
class RunningMonitor : public WatchpaneCenter {
public:
    bool IsMonitorActive(void*) override { return active; }
    bool RestartInstantMonitor(void*, int mode) override {
        calls.push_back("restart " + std::to_string(mode));
        return comesBack;
    }
    void StopInstantMonitor(void*) override {
        calls.push_back("stop");
        active = false;
    }
    bool active = true;
    bool comesBack = false;
    std::vector<std::string> calls;
};

RunningMonitor* g_monitor = nullptr;

class CheckUI : public CCmdUI {
public:
    void SetCheck(int value) override { check = value; }
    int check = -1;
};

class MapStateTest : public MapViewTest {
protected:
    void TearDown() override {
        CModhubBase::SetFactoryFor(WatchpaneCenter::kModhubKey, ModhubFactory());
        MapViewTest::TearDown();
    }
    static void UseMonitor(RunningMonitor& monitor) {
        g_monitor = &monitor;
        CModhubBase::SetFactoryFor(WatchpaneCenter::kModhubKey,
                                   ModhubFactory([]() -> CModhubBase* { return g_monitor; }));
    }
};

} // namespace

TEST_F(MapStateTest, TheLockTogglesAndEachToggleIsAChange) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_NE(w.Map(), nullptr);
    canvas::CNetMap& map = *w.Map();
    map.SetModified(false);
    const bool before = map.IsLock();
    w.Page()->SendMessage(WM_COMMAND, CTopologyView::kCmdToggleMapLock, 0);
    EXPECT_NE(map.IsLock(), before);
    EXPECT_TRUE(map.IsModified());
    map.SetModified(false);
    w.Page()->SendMessage(WM_COMMAND, CTopologyView::kCmdToggleMapLock, 0);
    EXPECT_EQ(map.IsLock(), before);
    EXPECT_TRUE(map.IsModified()) << "toggled back is still a change";
}

TEST_F(MapStateTest, TheNotePaneCommandDoesNothingInAFrameWithoutThePane) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_NE(w.Page(), nullptr);
    w.Page()->SendMessage(WM_COMMAND, CTopologyView::kCmdToggleMapNotePane, 0);
    CheckUI ui;
    ui.m_nID = CTopologyView::kCmdToggleMapNotePane;
    EXPECT_TRUE(ui.DoUpdate(w.Page(), FALSE));
    EXPECT_EQ(ui.check, -1) << "no check mark for a frame of another kind";
}

TEST_F(MapStateTest, OnlyARunningInstantMonitorRestarts) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    CTopologyView& page = *w.Page();
    // Where monitoring is missing no monitor runs: the request is answered.
    EXPECT_EQ(page.SendMessage(CTopologyView::kMsgRestartMonitor, 0, 0), 1);

    struct Case {
        const char* what;
        bool active, comesBack, byMessage;
        std::vector<std::string> calls;
        bool stillActive, chartActive;
    };
    const Case cases[] = {
        {"stopped", false, false, true, {}, false, true},
        {"alarm settings changed", true, false, true, {"restart 2"}, true, true},
        {"map changed, monitor back", true, true, false, {"restart 1"}, true, true},
        {"map changed, monitor not back", true, false, false, {"restart 1", "stop"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningMonitor monitor;
        monitor.active = c.active;
        monitor.comesBack = c.comesBack;
        UseMonitor(monitor);
        page.SetMonitorChartActive(true);
        if (c.byMessage)
            EXPECT_EQ(page.SendMessage(CTopologyView::kMsgRestartMonitor, 0, 0), 1);
        else
            page.RestartInstantMonitor();
        EXPECT_EQ(monitor.calls, c.calls);
        EXPECT_EQ(monitor.active, c.stillActive);
        EXPECT_EQ(page.IsMonitorChartActive(), c.chartActive);
        CModhubBase::SetFactoryFor(WatchpaneCenter::kModhubKey, ModhubFactory());
    }
}
