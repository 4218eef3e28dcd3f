// The monitoring road through the real start-up: monitor components on the
// sample map (drawn, opened with a double-click, removed when their monitor
// goes, with undo), the commands that need the monitor module saying once
// that it is missing, and value labels and alarms drawn from the values a
// monitor delivers to the map's subscriber.
#include "MapRoad.h"

#include "mapcommands/MonitorCmdTarget.h"

#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CompMonitor.h"
#include "canvas/MapRenderer.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVDeviceFactory.h"
#include "modhub/CModhubBase.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "shell/FrameCommandIds.h"

#include <QImage>

#include <atomic>
#include <set>
#include <thread>

namespace maproad {
namespace {

constexpr std::uint64_t kMonitorId = 0x51A7E0001ull;
const char* const kNotAvailable = "Monitoring of devices is not available on this platform.";

// A monitor module that runs, for the roads the missing one cannot take:
// each map view's instant monitor starts and stops as asked, and what it
// watches is given by the test.
class RunningModule : public WatchpaneCenter {
public:
    static constexpr std::uint64_t kInstantId = 0x1457A47ull;
    bool IsAvailable() override { return true; }
    bool StartInstantMonitor(void* view) override { return active.insert(view).second; }
    bool IsMonitorActive(void* view) override { return active.count(view) != 0; }
    bool IsAnyMonitorRunning() override { return !active.empty(); }
    void StopInstantMonitor(void* view) override { active.erase(view); }
    std::uint64_t GetInstantMonitorId(void*) override { return kInstantId; }
    void OnInstantMonitorStopped(void*) override { ++stopNotices; }
    bool ShowChart() override { return true; }
    void SetInstantMonitorTargets(void*, const InstantMonitorTargets& given) override { targets = given; }
    std::vector<MonitoredDeviceInfo> GetMonitoredDevices(std::uint64_t id) override {
        return id == kInstantId ? watched : std::vector<MonitoredDeviceInfo>{};
    }
    std::set<void*> active;
    std::vector<MonitoredDeviceInfo> watched;
    InstantMonitorTargets targets;
    int stopNotices = 0;
};
RunningModule* g_module = nullptr;

class MonitorRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        CModhubBase::SetFactoryFor(WatchpaneCenter::kModhubKey, ModhubFactory());
        MapRoadTest::TearDown();
    }
    void UseRunningModule() {
        g_module = &module;
        CModhubBase::SetFactoryFor(WatchpaneCenter::kModhubKey,
                                   ModhubFactory([]() -> CModhubBase* { return g_module; }));
    }
    RunningModule module;
    void SetUp() override {
        MapRoadTest::SetUp();
        map = Open(package);
        ASSERT_NE(map.Map(), nullptr);
        view = map.Page();
        target = dynamic_cast<mapcommands::CMonitorCmdTarget*>(view->GetCmdByType(mapcommands::kCmdMonitor));
        ASSERT_NE(target, nullptr);
        answers->RecordMessageBoxes(boxes);
    }
    canvas::CMapEditCtrl& Edit() { return *view->GetMapEditCtrl(); }
    // A monitor component of the workspace's monitor, as a page saved with
    // one brings it.
    canvas::CCompProbe* PutProbe(QPoint at) {
        canvas::CCompProbe* probe =
            canvas::AddProbeComponent(*map.Map(), QRect(at.x() - 40, at.y() - 40, 80, 80));
        probe->SetObjectGuid(kMonitorId);
        probe->SetObjectName("Core Monitor");
        probe->SetName("Core Monitor");
        map.Map()->SetModified(false);
        return probe;
    }
    // A spot of the page with nothing near it.
    QPoint FreeSpot() const {
        const QSize page = map.Map()->GetNetMapSize();
        for (int y = 100; y < page.height() - 100; y += 50)
            for (int x = 100; x < page.width() - 100; x += 50) {
                const QRect around(x - 70, y - 70, 140, 140);
                if (std::none_of(
                        map.Map()->GetComponentList().begin(), map.Map()->GetComponentList().end(),
                        [&](const auto& c) { return !c->IsDeleted() && c->GetRect().intersects(around); }))
                    return QPoint(x, y);
            }
        return QPoint(page.width() / 2, page.height() / 2);
    }
    int Told(const std::string& text) const {
        return static_cast<int>(std::count(boxes.begin(), boxes.end(), text));
    }
    // Runs work on a thread of its own, as the monitor module calls the
    // map's subscriber, while the GUI thread goes on with its events.
    void OnModuleThread(const std::function<void()>& work, const std::function<void()>& onGui = {}) {
        std::atomic<bool> done{false};
        std::thread module([&] {
            work();
            done = true;
        });
        while (!done) {
            if (onGui)
                onGui();
            testsupport::PumpEvents(1);
        }
        module.join();
        testsupport::PumpEvents(5);
    }
    canvas::CCompDevice* Router() const {
        for (canvas::CCompDevice* d : map.Map()->GetRealDevices())
            if (d->GetType() == canvas::kTypeRouter)
                return d;
        return nullptr;
    }

    OpenMap map;
    CTopologyView* view = nullptr;
    mapcommands::CMonitorCmdTarget* target = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(MonitorRoadTest, MonitorComponentIsDrawnAndItsMissingMonitorMarkedOnDoubleClick) {
    canvas::CCompProbe* probe = PutProbe(FreeSpot());
    // Drawn: the page's picture is no longer plain background where it stands.
    const QImage picture = canvas::MapRenderer::PagePicture(*map.Map());
    const QPoint inPicture = probe->Center();
    int marked = 0;
    for (int dx = -30; dx <= 30; dx += 2)
        if (picture.valid(inPicture + QPoint(dx, -5)) &&
            picture.pixelColor(inPicture + QPoint(dx, -5)) != Qt::white)
            ++marked;
    EXPECT_GT(marked, 5);

    // Opened with a double-click: the module that holds its monitor is
    // missing, so the component is marked as missing its monitor, once told.
    view->OnSetZoom(1.0);
    view->ScrollToPosition(
        CPoint(std::max(0, probe->Center().x() - 300), std::max(0, probe->Center().y() - 200)));
    const QPoint at = view->GetViewport().MapToWindow(probe->Center());
    QTest::mouseClick(view->GetPaintWidget(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->GetPaintWidget(), Qt::LeftButton, {}, at);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(probe->IsMonitorMissing());
    EXPECT_FALSE(probe->IsDeleted());
    EXPECT_EQ(Told(kNotAvailable), 1);
}

TEST_F(MonitorRoadTest, DeletedMonitorTakesOnlyItsComponentAsOneUndoStep) {
    canvas::CCompProbe* probe = PutProbe(FreeSpot());
    canvas::CCompDevice* router = Router();
    ASSERT_NE(router, nullptr);
    // The engineer has a device and the component selected when the monitor
    // is deleted elsewhere.
    Edit().SelectClear();
    Edit().SetObjectSelect(router);
    Edit().SetObjectSelect(probe);
    PathRemovedRecord record;
    record.idLow = static_cast<std::uint32_t>(kMonitorId);
    record.idHigh = static_cast<std::uint32_t>(kMonitorId >> 32);
    EventDispatcher::Instance()->DoAfter(maps::kEventMonitorRemoved, maps::kCodeRemoved, nullptr, nullptr,
                                         &record);
    testsupport::PumpEvents(5);
    EXPECT_TRUE(probe->IsDeleted());
    EXPECT_FALSE(router->IsDeleted());
    EXPECT_EQ(Edit().GetSelectObjectList(), std::list<canvas::CCompBase*>{router});
    EXPECT_TRUE(map.Map()->IsModified());
    // A second report finds nothing to remove.
    EXPECT_EQ(target->RemoveMonitorComponent(map.Map()->GetId(), kMonitorId), 0);

    Command(kUndo);
    EXPECT_FALSE(probe->IsDeleted());
    EXPECT_FALSE(router->IsDeleted());
}

// A right click on a monitor component offers its monitor's commands; the
// chosen one reaches the monitor target.
TEST_F(MonitorRoadTest, RightClickOnAMonitorComponentOffersItsMonitorsCommands) {
    canvas::CCompProbe* probe = PutProbe(FreeSpot());
    int choose = mapcommands::ID_MONITOR_START_SELECTED_ON_MAP;
    std::set<int> offered;
    AnswerMenusWith(choose, [&](win32::ModalContext& modal) {
        for (int id : modal.ControlIds())
            offered.insert(id);
    });
    view->OnSetZoom(1.0);
    view->ScrollToPosition(
        CPoint(std::max(0, probe->Center().x() - 300), std::max(0, probe->Center().y() - 200)));
    const QPoint at = view->GetViewport().MapToWindow(probe->Center());
    QTest::mousePress(view->GetPaintWidget(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->GetPaintWidget(), Qt::RightButton, {}, at);
    testsupport::PumpEvents(10);
    for (int id : {mapcommands::ID_MONITOR_START_SELECTED_ON_MAP, mapcommands::ID_MONITOR_OPEN_SELECTED,
                   mapcommands::ID_MONITOR_START_SELECTED, mapcommands::ID_MONITOR_STOP_SELECTED,
                   mapcommands::ID_MONITOR_SHOW_NAMES})
        EXPECT_EQ(offered.count(id), 1u) << id;
    EXPECT_TRUE(probe->IsMonitorMissing());
    EXPECT_EQ(Told(kNotAvailable), 1);
}

// The blank map's "Monitor" menu reaches the map's monitoring: each choice
// says once that the module is missing and leaves the map as it was.
TEST_F(MonitorRoadTest, TheBlankMapsMonitorMenuReachesTheMapsMonitoring) {
    const QPoint spot = FreeSpot();
    view->OnSetZoom(1.0);
    view->ScrollToPosition(CPoint(std::max(0, spot.x() - 300), std::max(0, spot.y() - 200)));
    const QPoint at = view->GetViewport().MapToWindow(spot);
    const size_t count = map.Map()->GetComponentList().size();
    const std::pair<int, const char*> choices[] = {
        {mapcommands::ID_MONITOR_START_INSTANT, "Instant monitoring is not available on this platform."},
        {mapcommands::ID_MONITOR_ADD_COMPONENTS, kNotAvailable},
    };
    int choose = 0;
    std::set<int> offered;
    AnswerMenusWith(choose, [&](win32::ModalContext& modal) {
        for (int id : modal.ControlIds())
            offered.insert(id);
    });
    for (const auto& [id, text] : choices) {
        SCOPED_TRACE(id);
        Edit().SelectClear();
        choose = id;
        offered.clear();
        boxes.clear();
        QTest::mousePress(view->GetPaintWidget(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->GetPaintWidget(), Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
        EXPECT_EQ(offered.count(id), 1u);
        EXPECT_EQ(boxes, (std::vector<std::string>{text}));
        EXPECT_FALSE(map.Map()->IsMonitoring());
        EXPECT_FALSE(map.Map()->IsModified());
        EXPECT_EQ(map.Map()->GetComponentList().size(), count);
    }
}

// Every command that needs the monitor module says once that it is missing
// and leaves the map as it was.
TEST_F(MonitorRoadTest, CommandsThatNeedTheModuleSayItOnceAndChangeNothing) {
    canvas::CCompProbe* probe = PutProbe(FreeSpot());
    const char* const instant = "Instant monitoring is not available on this platform.";
    const std::pair<UINT, const char*> commands[] = {
        {mapcommands::ID_MONITOR_START_INSTANT, instant},
        {mapcommands::ID_MONITOR_START_ALL, kNotAvailable},
        {mapcommands::ID_MONITOR_SELECTED_DEVICES, kNotAvailable},
        {mapcommands::ID_MONITOR_ADD_COMPONENTS, kNotAvailable},
        {mapcommands::ID_MONITOR_CENTER, kNotAvailable},
        {mapcommands::ID_MONITOR_START_SELECTED, kNotAvailable},
        {mapcommands::ID_MONITOR_STOP_SELECTED, kNotAvailable},
        {mapcommands::ID_MONITOR_RESTART_SELECTED, kNotAvailable},
        {mapcommands::ID_MONITOR_DELETE_SELECTED, kNotAvailable},
        {mapcommands::ID_MONITOR_OPEN_SELECTED, kNotAvailable},
        {mapcommands::ID_MONITOR_INSTANT_SETTINGS, kNotAvailable},
    };
    const size_t count = map.Map()->GetComponentList().size();
    for (const auto& [id, text] : commands) {
        SCOPED_TRACE(id);
        Edit().SelectClear();
        Edit().SetObjectSelect(probe);
        boxes.clear();
        Command(id);
        EXPECT_EQ(Told(text), 1);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_FALSE(probe->IsDeleted());
        EXPECT_FALSE(map.Map()->IsMonitoring());
        EXPECT_FALSE(map.Map()->IsModified());
        EXPECT_EQ(map.Map()->GetComponentList().size(), count);
    }
    // The device command takes the selected devices and leaves none selected.
    Edit().SelectClear();
    Edit().SetObjectSelect(Router());
    boxes.clear();
    Command(mapcommands::ID_MONITOR_DEVICE_COMMAND);
    EXPECT_EQ(Told(kNotAvailable), 1);
    EXPECT_EQ(Edit().GetSelectCount(), 0);
}

// What a new monitor of the map's devices is asked to watch: every device
// the monitor can watch when nothing is selected, else the selected ones.
TEST_F(MonitorRoadTest, DevicesToMonitorAreTheMonitorableOnesOfTheMapOrOfTheSelection) {
    const GlobalDevstock* topo = view->GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    const canvas::CCompDevice* endSystem = nullptr;
    size_t monitorable = 0;
    for (canvas::CCompDevice* d : map.Map()->GetRealDevices()) {
        const int sub = topo->GetDeviceType(d->GetDevNmgrID());
        if (sub == canvas::kTypeEndSystem)
            endSystem = d;
        if (topo->GetDeviceMainType(d->GetDevNmgrID()) != 0 &&
            QVDeviceFactory::Instance()->IsValidAction(sub, 44))
            ++monitorable;
    }
    ASSERT_NE(endSystem, nullptr);
    Edit().SelectClear();
    const auto all = target->CollectMonitoredDevices();
    EXPECT_EQ(all.size(), monitorable);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](const auto& d) {
        return d.first == endSystem->GetDevNmgrID();
    })) << "an end system cannot be monitored";

    canvas::CCompDevice* router = Router();
    Edit().SetObjectSelect(router);
    Edit().SetObjectSelect(const_cast<canvas::CCompDevice*>(endSystem));
    Edit().SetObjectSelect(PutProbe(FreeSpot()));
    const auto selected = target->CollectMonitoredDevices();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front().first, router->GetDevNmgrID());
    EXPECT_EQ(selected.front().second, canvas::kTypeRouter);
}

TEST_F(MonitorRoadTest, ValueLabelsAndAlarmsFollowTheDeliveredValues) {
    canvas::CCompDevice* router = Router();
    ASSERT_NE(router, nullptr);
    const std::string device = router->GetDevNmgrID();
    // A monitor starts on the map, as the module reports it.
    target->StartMonitorOnMap(kMonitorId, false);
    ASSERT_TRUE(map.Map()->IsMonitoring());
    const auto subscribers = WatchpaneCenter::Instance()->GetSubscribers(kMonitorId);
    ASSERT_EQ(subscribers.size(), 1u);
    APerfStatusSubscriber* subs = subscribers.front();

    PerfComponentList label, status;
    OnModuleThread([&] {
        label = subs->PrepareStatusDisplay(kPerfDeviceLabel7, device, "ignored", 0);
        status = subs->PrepareStatusDisplay(kPerfDeviceStatus, device, "", 0);
    });
    ASSERT_EQ(label.components.size(), 1u);
    auto* perf = dynamic_cast<canvas::CCompPerfLabel*>(label.components.front().first);
    ASSERT_NE(perf, nullptr);
    EXPECT_EQ(perf->GetOwnerName(), device);
    EXPECT_EQ(perf->GetInterfaceName(), ""); // a device's label names no interface
    ASSERT_EQ(status.components.size(), 1u);
    EXPECT_EQ(status.components.front().first, router);

    // Values delivered from the module's thread while the map changes on
    // the GUI thread; the last one is shown.
    int added = 0;
    OnModuleThread(
        [&] {
            for (int i = 0; i <= 50; ++i)
                subs->UpdateStatusDisplay({kPerfDeviceLabel7, label, device, "", std::to_string(i) + "%"});
        },
        [&] {
            auto note = std::make_unique<canvas::CCompText>();
            note->SetRect(QRect(FreeSpot(), QSize(40, 14)));
            map.Map()->AddComponent(std::move(note));
            ++added;
        });
    EXPECT_GT(added, 0);
    EXPECT_EQ(perf->GetTexts(), std::vector<std::string>{"50%"});
    // The same value again changes nothing, not even the label's size.
    const QRect sized = perf->GetRect();
    perf->SetRect(sized.adjusted(0, 0, 30, 0));
    subs->UpdateStatusDisplay({kPerfDeviceLabel7, label, device, "", std::string("50%")});
    EXPECT_EQ(perf->GetRect(), sized.adjusted(0, 0, 30, 0));

    // Two alarm keys: the device stays in alarm until both are off.
    struct Step {
        int key;
        bool flag;
        bool alarm;
    };
    for (const Step& step :
         {Step{1, true, true}, Step{2, true, true}, Step{1, false, true}, Step{2, false, false}}) {
        SCOPED_TRACE(step.key);
        PerfComponentList keyed = status;
        keyed.alarmKey = step.key;
        keyed.alarmFlag = step.flag;
        subs->UpdateStatusDisplay({kPerfDeviceStatus, keyed, device, "", 1L});
        EXPECT_EQ((router->GetState() & canvas::kStateAlarm) != 0, step.alarm);
        EXPECT_EQ(target->HasAlarm(device), step.alarm);
        // A device in alarm is drawn ringed in red.
        const QColor ring = canvas::MapRenderer::PagePicture(*map.Map())
                                .pixelColor(router->Center().x(), router->GetRect().top() - 6);
        EXPECT_EQ(ring.red() > 180 && ring.green() < 60, step.alarm) << ring.name().toStdString();
    }
    EXPECT_EQ(target->GetMonitoringState(router).status, 1);

    // The module reports that monitoring of the device ended: its labels go,
    // and a report for another map changes nothing.
    // The workspace's own port label of the device has a monitor label's
    // value type too, and stays.
    auto own = std::make_unique<canvas::CCompLabel>();
    own->SetOwnerName(device);
    own->SetValueType(canvas::CCompLabel::kPortLabel);
    own->SetTexts({"Gi0/0"});
    own->SetRect(QRect(router->GetRect().left(), router->GetRect().bottom() + 40, 40, 14));
    canvas::CCompBase* portLabel = map.Map()->AddComponent(std::move(own));
    maps::MonitorValueRecord record;
    record.text = device.c_str();
    std::uint64_t otherMap = map.Map()->GetId() + 1, thisMap = map.Map()->GetId();
    MessageDispatcher::Instance()->DispatchMessage(maps::kMsgRemoveDeviceMonitorLabels,
                                                   reinterpret_cast<WPARAM>(&record),
                                                   reinterpret_cast<LPARAM>(&otherMap), nullptr);
    EXPECT_FALSE(perf->IsDeleted());
    MessageDispatcher::Instance()->DispatchMessage(maps::kMsgRemoveDeviceMonitorLabels,
                                                   reinterpret_cast<WPARAM>(&record),
                                                   reinterpret_cast<LPARAM>(&thisMap), nullptr);
    EXPECT_TRUE(perf->IsDeleted());
    EXPECT_FALSE(portLabel->IsDeleted());
    EXPECT_FALSE(target->GetMonitoringState(router).monitoring);

    // Once the map left monitoring mode, values are dropped.
    target->OnMonitorStopped(kMonitorId);
    EXPECT_FALSE(map.Map()->IsMonitoring());
    EXPECT_TRUE(WatchpaneCenter::Instance()->GetSubscribers(kMonitorId).empty());
}

// What an interface's error label shows for values of "number|alias".
TEST_F(MonitorRoadTest, LinkErrorLabelShowsValueOrAliasAsDelivered) {
    target->StartMonitorOnMap(kMonitorId, false);
    const canvas::CCompLink* link = nullptr;
    for (const auto& c : map.Map()->GetComponentList())
        if (const auto* l = dynamic_cast<const canvas::CCompLink*>(c.get());
            l && !l->IsDeleted() && !l->GetPortName(0).empty())
            if (const auto* end = map.Map()->GetMapCompFinder().FindDevice(l->GetDevName(0));
                end && end->GetType() == canvas::kTypeRouter)
                link = l;
    ASSERT_NE(link, nullptr);
    APerfStatusSubscriber* subs = target->GetSubscriber();
    const std::string device = link->GetDevName(0), port = link->GetPortName(0);
    const PerfComponentList prepared = subs->PrepareStatusDisplay(kPerfInterfaceLabel28, device, port, 0);
    ASSERT_EQ(prepared.components.size(), 1u);
    auto* label = dynamic_cast<canvas::CCompPerfLabel*>(prepared.components.front().first);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetInterfaceName(), port);
    struct Case {
        const char* value;
        bool showAliasBefore;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"12 | [In]", true, {"12"}},     // the alias "[In]" gives way to the number
        {"|[In]", true, {}},             // nothing but "[In]": hidden
        {"3|errors", true, {"errors"}},  // a real alias is shown
        {" |errors", false, {"errors"}}, // no number: the alias is shown
        {"7", false, {"7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        label->SetVisible(true);
        label->SetShowAlias(c.showAliasBefore);
        subs->UpdateStatusDisplay({kPerfInterfaceLabel28, prepared, device, port, std::string(c.value)});
        EXPECT_EQ(label->GetTexts(), c.shown);
    }
    // The interface's labels go when its monitoring ends.
    EXPECT_EQ(target->RemoveObjectMonitorLabels(map.Map()->GetId(), device, port), 1);
    EXPECT_TRUE(label->IsDeleted());
}

// Alarms follow the page's alarm-icon switch; an interface listed with its
// device gives the device only its alarm, not the interface's status.
TEST_F(MonitorRoadTest, InterfaceValuesGiveADeviceOnlyItsAlarmWhileThePageShowsAlarms) {
    canvas::CCompDevice* router = Router();
    ASSERT_NE(router, nullptr);
    const std::string device = router->GetDevNmgrID();
    target->StartMonitorOnMap(kMonitorId, false);
    APerfStatusSubscriber* subs = target->GetSubscriber();
    // An interface with neither a switch port nor a link on the page is
    // shown on its device.
    PerfComponentList prepared = subs->PrepareStatusDisplay(kPerfInterfaceStatus, device, "Gi9/9", 0);
    ASSERT_EQ(prepared.components.size(), 1u);
    ASSERT_EQ(prepared.components.front().first, router);
    prepared.alarmKey = 1;
    prepared.alarmFlag = true;
    subs->UpdateStatusDisplay({kPerfInterfaceStatus, prepared, device, "Gi9/9", 3L});
    EXPECT_NE(router->GetState() & canvas::kStateAlarm, 0u);
    EXPECT_EQ(target->GetMonitoringState(router).status, -1) << "an interface's status is not the device's";

    // With alarm marks switched off the alarms are dropped and the device's
    // mark stays as it was.
    map.Map()->SetShowAlarmIcon(false);
    prepared.alarmFlag = false;
    subs->UpdateStatusDisplay({kPerfInterfaceStatus, prepared, device, "Gi9/9", 3L});
    EXPECT_NE(router->GetState() & canvas::kStateAlarm, 0u);
    target->SetAlarm(device, 2, true);
    subs->UpdateStatusDisplay({kPerfInterfaceStatus, prepared, device, "Gi9/9", 3L});
    EXPECT_FALSE(target->HasAlarm(device));
    // The switch is kept with the page.
    ASSERT_TRUE(map.Map()->Save());
    canvas::CNetMap reread;
    reread.SetFullName(map.Map()->GetFullName());
    ASSERT_TRUE(reread.Load());
    EXPECT_FALSE(reread.IsShowAlarmIcon());
}

// Starting the instant monitor puts the page into monitoring mode; stopping
// it takes the labels of what it watched and leaves monitoring mode and the
// chart.
TEST_F(MonitorRoadTest, InstantMonitorEntersMonitoringAndItsStopTakesItsLabels) {
    UseRunningModule();
    canvas::CCompDevice* router = Router();
    ASSERT_NE(router, nullptr);
    module.watched = {{router->GetDevNmgrID(), {}}};
    Command(mapcommands::ID_MONITOR_START_INSTANT);
    ASSERT_EQ(module.active, std::set<void*>{view});
    // It watches the router and the router's ends of the page's links.
    EXPECT_NE(std::find(module.targets.devices.begin(), module.targets.devices.end(), router->GetDevNmgrID()),
              module.targets.devices.end());
    std::vector<std::pair<std::string, std::string>> routerEnds;
    for (const auto& c : map.Map()->GetComponentList())
        if (const auto* link = dynamic_cast<const canvas::CCompLink*>(c.get()); link && !link->IsDeleted())
            for (int end : {0, 1})
                if (link->GetDevName(end) == router->GetDevNmgrID() && !link->GetPortName(end).empty())
                    routerEnds.emplace_back(link->GetDevName(end), link->GetPortName(end));
    ASSERT_FALSE(routerEnds.empty());
    for (const auto& end : routerEnds)
        EXPECT_NE(std::find(module.targets.interfaces.begin(), module.targets.interfaces.end(), end),
                  module.targets.interfaces.end())
            << end.first << " " << end.second;
    EXPECT_TRUE(map.Map()->IsMonitoring());
    EXPECT_EQ(WatchpaneCenter::Instance()->GetSubscribers(RunningModule::kInstantId).size(), 1u);
    const PerfComponentList label =
        target->GetSubscriber()->PrepareStatusDisplay(kPerfDeviceLabel7, router->GetDevNmgrID(), "", 0);
    ASSERT_EQ(label.components.size(), 1u);
    Command(mapcommands::ID_MONITOR_SHOW_CHART);
    ASSERT_TRUE(view->IsMonitorChartActive());

    Command(mapcommands::ID_MONITOR_STOP_INSTANT);
    EXPECT_TRUE(module.active.empty());
    EXPECT_TRUE(label.components.front().first->IsDeleted());
    EXPECT_FALSE(map.Map()->IsMonitoring());
    EXPECT_FALSE(view->IsMonitorChartActive());
    EXPECT_EQ(module.stopNotices, 1);
}

// The main window's start all and stop all reach every open map.
TEST_F(MonitorRoadTest, StartAllAndStopAllReachEveryOpenMap) {
    UseRunningModule();
    const fs::path second = fs::path(HomeFolder()) / "HQ Campus.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus.map", second);
    OpenMap other = Open(second);
    ASSERT_NE(other.Page(), nullptr);
    ASSERT_NE(other.Page(), view);

    // Every page of every open map.
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    Command(shell::ID_START_ALL_MONITORS);
    EXPECT_EQ(module.active, std::set<void*>(views.begin(), views.end()));
    EXPECT_EQ(module.active.count(view) + module.active.count(other.Page()), 2u);
    Command(shell::ID_STOP_ALL_MONITORS);
    EXPECT_TRUE(module.active.empty());
}

// A map whose monitors run asks before it closes, and stops them when the
// engineer agrees.
TEST_F(MonitorRoadTest, ClosingAMonitoredMapAsksAndStopsItsMonitors) {
    target->StartMonitorOnMap(kMonitorId, false);
    const char* const question = "Monitor is running. Please stop the monitor first.";
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox(question, IDCANCEL);
    map.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    ASSERT_EQ(WatchpaneCenter::Instance()->GetSubscribers(kMonitorId).size(), 1u) << "kept open";

    answers->AnswerMessageBox(question, IDOK);
    map.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(WatchpaneCenter::Instance()->GetSubscribers(kMonitorId).empty());
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    EXPECT_TRUE(std::find(views.begin(), views.end(), view) == views.end()) << "closed";
    ASSERT_EQ(answers->Seen().size(), 2u);
}

} // namespace
} // namespace maproad
