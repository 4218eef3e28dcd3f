// A procedure run through the run manager on three workspace devices, using
// the script objects: logs, index, notes and result pages end up on disk.
#if defined(TASKRUN_HAVE_SCRIPTOBJECTS)
#include "RunFixture.h"

#include <Python.h>

#include "corelib/EventDispatcher.h"
#include "devstock/GlobalDevstock.h"
#include "scriptobjects/ScriptObjects.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/TaskcoreEvents.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using namespace taskcore;

namespace {

// The map side's device value: its Python form is the script object.
class WorkspaceDevice : public QVPESRunParamTypeDataBase {
public:
    // The empty default name serves CreateObj, which makes a blank object that CopyTo can fill
    // later.
    explicit WorkspaceDevice(std::string name = "") : m_name(std::move(name)) {}
    int GetType() const override { return 9002; }
    const char* GetTypeName() override { return "WorkspaceDevice"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new WorkspaceDevice; }
    // Copies from this object into `other`. The cast gives null for a null pointer or another
    // type; the result is then false and nothing is written. Otherwise the comma expression
    // assigns the name and yields true.
    bool CopyTo(QVPESRunParamTypeDataBase* other) override {
        auto* o = dynamic_cast<WorkspaceDevice*>(other);
        return o ? (o->m_name = m_name, true) : false;
    }
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeDevice; }
    // Success is judged by the pointer alone: when NewDevice gives null, `obj` is left null and
    // the result is false.
    bool GetPyObj(PyObject*& obj) override {
        obj = scriptobjects::NewDevice(m_name);
        return obj != nullptr;
    }
    // Orders by name, so "core-1" against "dist<2>" gives a negative value. A null or an object of
    // another type gives 1, never 0, so it cannot pass for an equal device.
    int Compare(const QVPESRunParamTypeDataBase* other) const override {
        auto* o = dynamic_cast<const WorkspaceDevice*>(other);
        return o ? m_name.compare(o->m_name) : 1;
    }
    std::string GetShowName() const override { return m_name; }

private:
    std::string m_name;
};

std::shared_ptr<GlobalDevstock> ThreeDevices() {
    auto topo = std::make_shared<GlobalDevstock>();
    int n = 1;
    for (const char* name : {"core-1", "dist<2>", "edge-3"}) {
        TopoDevice d;
        d.name = name;
        d.mainType = 1;
        d.subType = 2;
        d.vendor = "Acme";
        d.manageIp = IpAddress("10.0.0." + std::to_string(n));
        topo->AddDevice(d);
        TopoInterface i;
        i.deviceName = name;
        i.name = "Ethernet0/0";
        i.ip = *IpLocation::parse("10.1." + std::to_string(n) + ".1/24");
        topo->AddInterface(i);
        ++n;
    }
    return topo;
}

// For a device with one interface this leaves four log entries in a fixed order: summary line,
// interface line, note, link. The test picks the note and the link by position, so a call added or
// moved here shifts those indexes.
const char* kScript = "import pylib_init\n"
                      "def QVMain(dev:CDevice):\n"
                      "    WriteSumLog('checked %s at %s' % (dev.GetName(), dev.GetManageIP()))\n"
                      "    for i in dev.GetInterfaces():\n"
                      "        WriteLog('%s %s' % (i.GetName(), i.GetIP()))\n"
                      "    dev.WriteNote('seen by the check')\n"
                      "    dev.WriteLink('Ethernet0/0', 'edge-3', 'Ethernet0/0')\n";

// Registered for as long as it lives, so it must be made before Run or a quick end could be
// missed. `ended` is atomic because the event may be published on another thread than the polling
// one, and it is never reset, so each run needs a new watcher.
struct EndWatcher : EventSubscriber {
    std::atomic<bool> ended{false};
    EndWatcher() { EventDispatcher::Instance()->Register(kEventRunTask, this); }
    ~EndWatcher() override { EventDispatcher::Instance()->UnRegister(this); }
    void OnPublishAfter(PublishData d) override {
        if (d.nCode == kCodeRunEnd)
            ended = true;
    }
};

} // namespace

TEST(WorkspaceRun, ProcedureOnThreeDevicesLeavesLogsIndexAndPages) {
    SetCurrentGlobalDevstock(ThreeDevices());
    QVPESLocation location;
    location.SetAnchorId(2);
    location.SetCatalogName(QVPESCatalogName("\\Checks"));
    location.SetName(QVPESName("Inventory"));
    runtest::WriteFile(location.GetFilePath(), kScript);

    QVPESRunTask* task = runtest::EngineTask();
    // The log count checked below holds only if the task carries nothing but this procedure and
    // these three devices.
    task->ClearAll();
    PESTaskResult result;
    ASSERT_TRUE(result.SetResultPath(runtest::FreshDir("workspace-run").string()));
    task->SetTaskResult(&result);
    task->SetFirstDataFolder("/ws/config", false);
    task->SetSecondDataFolder(false, "", false);
    ASSERT_NE(task->AddRunDecorator(location), nullptr);
    // These names must match the stock's, since the addresses the script logs come from there.
    for (const char* name : {"core-1", "dist<2>", "edge-3"})
        task->AddTargetData(new WorkspaceDevice(name), true);

    EndWatcher watcher;
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    ASSERT_TRUE(manager->Run(task->GetId()));
    // Waits for the end event and for the manager to be idle, as one may come before the other.
    // 6000 steps of 5 ms bound it to about 30 s or a little more.
    for (int i = 0; i < 6000 && (!watcher.ended || manager->IsRunning()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(watcher.ended);

    const fs::path root = result.GetResultPath();
    EXPECT_TRUE(fs::exists(root / "index.xml"));
    ASSERT_EQ(result.GetAllLogger().size(), 3u);
    for (auto& [id, log] : result.GetAllLogger()) {
        ASSERT_TRUE(fs::exists(root / (std::to_string(id) + ".xml"))) << id;
        EXPECT_EQ(log->GetErrorCount(), 0) << id;
    }
    for (const auto& [pair, logs] : result.GetAllOrderLogger())
        result.AddLogItemToHtml(logs);
    result.FlushHtml();

    // The note text and the link's target are the same for every device, so the checks hold
    // whichever device got log 1.
    PESLogger* first = result.GetAllLogger().at(1);
    ASSERT_EQ(first->GetAllEntities().size(), 4u);
    auto* note = dynamic_cast<PESLogEntityDeviceNote*>(first->GetAllEntities()[2]);
    ASSERT_NE(note, nullptr);
    // The log entry holds only a file name relative to the result folder; the note's text is in
    // that file.
    EXPECT_EQ(runtest::ReadFile(root / note->getNoteFile()), "seen by the check");
    auto* link = dynamic_cast<PESLogEntityDeviceLink*>(first->GetAllEntities()[3]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetRightDevice(), "edge-3");

    const std::string summary = runtest::ReadFile(result.GetHtmlNameByLocation(location, false));
    const std::string detail = runtest::ReadFile(result.GetHtmlNameByLocation(location, true));
    EXPECT_NE(summary.find("checked core-1 at 10.0.0.1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("checked dist&lt;2&gt; at 10.0.0.2"), std::string::npos) << "names are escaped";
    // Finding the escaped form is not enough: one raw copy elsewhere on the page, such as in a
    // heading, would still break it.
    EXPECT_EQ(summary.find("dist<2>"), std::string::npos);
    EXPECT_EQ(summary.find("Ethernet0/0 10.1.1.1/24"), std::string::npos)
        << "detail lines stay off the summary";
    EXPECT_NE(detail.find("Ethernet0/0 10.1.1.1/24"), std::string::npos);
    // One WriteSumLog call on each of three devices gives three items.
    EXPECT_EQ(runtest::Count(summary, "class=\"item\""), 3u);

    task->ClearAll();
    // `result` is a local, so the task must let go of it before the test returns.
    task->SetTaskResult(nullptr);
    SetCurrentGlobalDevstock(nullptr);
}
// The bundled group runs: its generated calls reach the three sample
// procedures, and its condition picks one of the two notes.
TEST(WorkspaceRun, SampleGroupRunsItsProcedures) {
    SetCurrentGlobalDevstock(ThreeDevices());
    const fs::path root = runtest::FreshDir("sample-group");
    // The run works on a copy, so whatever it writes beside the procedures stays out of the source
    // tree.
    fs::copy(fs::path(TASKRUN_SOURCE_DIR) / "samples" / "procedures", root, fs::copy_options::recursive);
    // Ties id 3 to the copied folder, which the location below refers to by that id.
    ASSERT_NE(QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->SetAnchor(
                  QVPESAnchor(3, root.string(), "workspace", "Workspace", false)),
              nullptr);
    QVPESLocation location;
    location.SetAnchorId(3);
    location.SetCatalogName(QVPESCatalogName("\\Samples"));
    location.SetName(QVPESName("SummaryAndAudit"));
    location.SetType(enumQVPESTypeComponent);

    QVPESRunTask* task = runtest::EngineTask();
    task->ClearAll();
    PESTaskResult result;
    ASSERT_TRUE(result.SetResultPath(runtest::FreshDir("sample-group-result").string()));
    task->SetTaskResult(&result);
    task->SetFirstDataFolder("/ws/config", false);
    task->SetSecondDataFolder(false, "", false);
    ASSERT_NE(task->AddRunDecorator(location), nullptr);
    task->AddTargetData(new WorkspaceDevice("core-1"), true);
    EndWatcher watcher;
    QVPESRunManager* manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    ASSERT_TRUE(manager->Run(task->GetId()));
    for (int i = 0; i < 6000 && (!watcher.ended || manager->IsRunning()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // One target gives one log, although the group calls several procedures: they all write into
    // it.
    ASSERT_EQ(result.GetAllLogger().size(), 1u);
    std::string text;
    // Joins the text entries only; the line break keeps a search from matching across two of them.
    for (auto* e : result.GetAllLogger().at(1)->GetAllEntities())
        if (auto* t = dynamic_cast<PESLogEntityText*>(e))
            text += t->GetText() + "\n";
    EXPECT_NE(text.find("core-1: Acme"), std::string::npos) << text;
    EXPECT_NE(text.find("core-1: 1 interface(s) up"), std::string::npos) << text;
    EXPECT_NE(text.find("interfaces are up"), std::string::npos) << text;
    // Together with the check before it, this shows that the condition took one branch and not
    // both.
    EXPECT_EQ(text.find("no interface is up"), std::string::npos) << text;
    EXPECT_EQ(result.GetAllLogger().at(1)->GetErrorCount(), 0) << text;

    task->ClearAll();
    task->SetTaskResult(nullptr);
    SetCurrentGlobalDevstock(nullptr);
}
#endif
