// Runs through the run manager: fan-out over procedures, targets and passes,
// the events of a run, positional arguments, errors and the user's stop.
#include "RunFixture.h"

#include "corelib/QVLastError.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESRunner.h"

namespace fs = std::filesystem;
using namespace taskcore;

namespace {

using runtest::PythonQuote;
using runtest::Runs;
using runtest::SleeperAfterMarking;
using runtest::TestDevice;
using runtest::WaitUntilAsleep;

// A map target: its devices are what a device procedure runs on.
class TestMap : public QVPESRunParamTypeDataBase {
public:
    int GetType() const override { return 9003; }
    const char* GetTypeName() override { return "TestMap"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new TestMap; }
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeMap; }
    // Answers for devices alone and leaves subs untouched for other types. Each call replaces the
    // contents with two new objects, and deleting them is left to the caller.
    bool GetSubs(enumQVPESParamType type, std::vector<QVPESRunParamTypeDataBase*>& subs) override {
        if (type != enumQVPESParamTypeDevice)
            return false;
        subs = {new TestDevice("m1"), new TestDevice("m2")};
        return true;
    }
    // Hands over a new reference, so the interpreter lock must be held here and the receiver has
    // to release the object.
    bool GetPyObj(PyObject*& obj) override {
        obj = PyUnicode_FromString("map");
        return obj != nullptr;
    }
    // A map equals itself and nothing else. The 1 comes back whichever side asks, so the result
    // tells identity and gives no sort order.
    int Compare(const QVPESRunParamTypeDataBase* other) const override { return other == this ? 0 : 1; }
};

// Raising is how the script reports its arguments: the text reaches the saved log as an error, for
// example "ran on r1 with 5" when count keeps its default. CDevice is assigned first because
// Python evaluates the annotation when it meets the def.
const char* kDeviceScript = "CDevice = str\n"
                            "def QVMain(dev:CDevice, count:int=5):\n"
                            "    raise RuntimeError('ran on %s with %r' % (dev, count))\n";

} // namespace

TEST_F(Runs, TwoProceduresThreeDevicesTwoPassesGiveTwelveRunnersInOrder) {
    const QVPESLocation a = Procedure("Alpha", kDeviceScript);
    const QVPESLocation b = Procedure("Beta", kDeviceScript);
    ASSERT_NE(task->AddRunDecorator(a), nullptr);
    ASSERT_NE(task->AddRunDecorator(b), nullptr);
    QVPESLocation upper = a;
    upper.SetName(QVPESName("ALPHA"));
    EXPECT_EQ(task->GetRunDecorator(upper), task->GetRunDecorator(a)) << "names match ignoring case";
    Targets({"r1", "r2", "r3"});
    task->SetSecondDataFolder(true, "/data/second", false);
    RunToEnd();

    ASSERT_EQ(result->GetAllLogger().size(), 12u);
    // Ids start at 1 and follow the nesting procedure, target, pass, whatever order the pool
    // threads finish in. Beta on r2 in the second folder is 1 + 6 + 2 + 1 = 10.
    int id = 1;
    for (const char* proc : {"Alpha", "Beta"}) {
        for (const char* dev : {"r1", "r2", "r3"}) {
            for (const char* folder : {"first", "second"}) {
                PESLogger* log = result->GetAllLogger().at(id);
                EXPECT_EQ(log->GetLocation().GetName().GetName(), proc) << id;
                EXPECT_EQ(log->GetFirstParam().GetDataName(), dev) << id;
                EXPECT_EQ(log->GetDataFolderName(), folder) << id;
                EXPECT_NE(LogText(id).find(std::string("ran on ") + dev + " with 5"), std::string::npos)
                    << id;
                ++id;
            }
        }
    }
    // Events are appended under this mutex. It is held to the end of the test, so recorder.Count
    // and recorder.WaitFor, which take it too, must not be called below.
    std::lock_guard l(recorder.m);
    std::vector<std::pair<int, int>> runEvents;
    int begins = 0, ends = 0;
    for (auto& e : recorder.events) {
        if (e.first == kEventRunTask && (e.second == kCodeRunBegin || e.second == kCodeRunEnd))
            runEvents.push_back(e);
        // Any runner event that is not a begin counts as an end, so exactly 12 ends also means
        // that no other runner code was published.
        if (e.first == kEventRunner)
            (e.second == kCodeRunnerBegin ? begins : ends)++;
    }
    ASSERT_EQ(runEvents.size(), 2u);
    EXPECT_EQ(runEvents.front().second, kCodeRunBegin);
    EXPECT_EQ(runEvents.back().second, kCodeRunEnd);
    EXPECT_EQ(begins, 12);
    EXPECT_EQ(ends, 12);
    EXPECT_TRUE(task->GetRunners().empty()) << "runners go with the end of the run";
    EXPECT_TRUE(fs::exists(fs::path(result->GetResultPath()) / "index.xml"));
}

TEST_F(Runs, DeviceProcedureOnAMapRunsOnEachDeviceOfTheMap) {
    task->AddRunDecorator(Procedure("OnMap", kDeviceScript));
    ASSERT_TRUE(task->AddTargetData(new TestMap, true));
    RunToEnd();
    ASSERT_EQ(result->GetAllLogger().size(), 2u);
    EXPECT_EQ(result->GetAllLogger().at(1)->GetFirstParam().GetDataName(), "m1");
    EXPECT_EQ(result->GetAllLogger().at(2)->GetFirstParam().GetDataName(), "m2");
    EXPECT_NE(LogText(2).find("ran on m2 with 5"), std::string::npos);
}

TEST_F(Runs, ProcedureWithoutInputsRunsOncePerPass) {
    task->AddRunDecorator(Procedure("NoInputs", "def QVMain():\n    return 1\n"));
    Targets({"r1", "r2"});
    task->SetSecondDataFolder(true, "/data/second", false);
    RunToEnd();
    // Two passes and not four runs: without a device input the two targets do not multiply the
    // procedure.
    EXPECT_EQ(result->GetAllLogger().size(), 2u);
    EXPECT_EQ(LogText(1), "") << "a clean run leaves an empty body";
    CMarkup xml = Log(1);
    ASSERT_TRUE(xml.FindElem("logger"));
    xml.IntoElem();
    EXPECT_TRUE(xml.FindElem("head"));
    EXPECT_TRUE(xml.FindElem("body"));
}

TEST_F(Runs, ArgumentsArePositionalAndStopAtTheFirstMissingValue) {
    QVPESRunDecorator* d =
        task->AddRunDecorator(Procedure("Args", "def QVMain(a:int, b:int=2, c:int=7, flag:bool=False):\n    "
                                                "raise ValueError('got %r' % ((a, b, c),))\n"));
    ASSERT_NE(d, nullptr);
    // b is left without a value on purpose. The positional list ends there, so the call is
    // QVMain(1) and Python's defaults fill in b=2 and c=7; the 3 set for c is not used.
    for (auto [name, value] : {std::pair{"a", 1}, std::pair{"c", 3}}) {
        auto* p = new QVPESRunParamData(name, false);
        auto* v = new QVPESRunParamTypeDataInt;
        v->SetValue(value);
        p->SetData(v, true);
        EXPECT_TRUE(d->SetRunParam(p));
    }
    // A refused parameter stays with the caller, hence the delete below; the accepted ones above
    // are left to the decorator.
    auto* unnamed = new QVPESRunParamData("", false);
    EXPECT_FALSE(d->SetRunParam(unnamed));
    delete unnamed;
    RunToEnd();
    const std::string text = LogText(1);
    // The digit before the colon is the entry's level, put there by AllText.
    EXPECT_NE(text.find("0:Traceback"), std::string::npos) << text;
    EXPECT_NE(text.find("ValueError: got (1, 2, 7)"), std::string::npos)
        << "c is not passed once b has no value\n"
        << text;
    PESLogger head(1, nullptr);
    head.LoadFromFile(result->GetResultPath(), false);
    EXPECT_EQ(head.GetErrorCount(), 1);
}

TEST_F(Runs, MissingEntryArgumentIsAnErrorAndSysExitIsNot) {
    task->AddRunDecorator(Procedure("NeedsDev", "CDevice = str\ndef QVMain(dev:CDevice):\n    return dev\n"));
    task->AddRunDecorator(Procedure("Exits", "import sys\ndef QVMain():\n    sys.exit(3)\n"));
    // No targets were added, so dev has no value and Python itself raises the TypeError. The exit
    // code 3 of the second procedure leaves its log empty.
    RunToEnd();
    EXPECT_NE(LogText(1).find("0:TypeError"), std::string::npos) << LogText(1);
    EXPECT_NE(LogText(1).find("missing 1 required positional argument"), std::string::npos) << LogText(1);
    EXPECT_EQ(LogText(2), "");
}

TEST_F(Runs, StopEndsEndlessLoopsAndSavingIsVetoedMeanwhile) {
    const QVPESLocation loop =
        Procedure("Loop", "CDevice = str\ndef QVMain(dev:CDevice):\n    while True:\n        pass\n");
    task->AddRunDecorator(loop);
    Targets({"r1", "r2", "r3"});
    // Two threads for three endless scripts keep the third runner queued until the stop, so both
    // running and waiting runners are covered.
    task->SetThreadCount(2);
    ASSERT_TRUE(manager->Run(task->GetId()));
    // Both pool threads must be occupied before the checks below, or the stop could come before
    // any script has begun.
    ASSERT_TRUE(recorder.WaitFor(kEventRunner, kCodeRunnerBegin, 2));
    EXPECT_TRUE(task->IsRunning());
    EXPECT_TRUE(task->IsRunning(loop));
    // While the run lasts the task refuses changes: the thread count gives false and a new
    // decorator gives null.
    EXPECT_FALSE(task->SetThreadCount(3));
    EXPECT_EQ(task->AddRunDecorator(Procedure("Other", "def QVMain():\n    pass\n")), nullptr);

    QVPESLocation target = loop;
    const std::string script = "def QVMain():\n    pass\n";
    EXPECT_FALSE(target.SaveFile(script.data(), script.size()));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), "The Procedure is running, Please try later!");

    EXPECT_TRUE(manager->Stop());
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(task->IsRunning());
    ASSERT_EQ(result->GetAllLogger().size(), 3u);
    // The runner that never got a thread has a saved log with the cancel line too.
    for (int id = 1; id <= 3; ++id)
        EXPECT_NE(LogText(id).find("1:The user cancel"), std::string::npos) << id << ": " << LogText(id);
    EXPECT_TRUE(target.SaveFile(script.data(), script.size())) << "saving is allowed again";
    EXPECT_TRUE(manager->Stop()) << "stop without a run";
}

TEST_F(Runs, RunReportsWhenNothingRan) {
    EXPECT_FALSE(manager->Run(task->GetId())) << "no decorators";
    EXPECT_FALSE(manager->Run(7)) << "no such task";
    task->AddRunDecorator(Procedure("Plain", "def QVMain():\n    pass\n"));
    task->SetTaskResult(nullptr);
    EXPECT_FALSE(manager->Run(task->GetId())) << "no task result: nothing was queued";
    // Whoever waits for the end event would hang if a run that queued nothing did not publish it.
    EXPECT_TRUE(recorder.WaitFor(kEventRunTask, kCodeRunEnd)) << "the run still ends";
    // The accepted range reaches up to 100; 0 and 101 lie just outside it.
    EXPECT_FALSE(task->SetThreadCount(0));
    EXPECT_FALSE(task->SetThreadCount(101));
    EXPECT_TRUE(task->SetThreadCount(100));
    EXPECT_FALSE(task->AddTargetData(nullptr, false));
    // This one lives on the stack, so it is passed with false, whereas the targets made with new
    // elsewhere are passed with true.
    QVPESRunParamTypeDataString text;
    EXPECT_FALSE(task->SetTargetDatas({&text}, false)) << "a text is not a target";
}

TEST_F(Runs, ScriptBlockedInCIsReportedAndNotFreedUnderIt) {
    const fs::path marker = fs::path(result->GetResultPath()) / "asleep";
    task->AddRunDecorator(Procedure("Sleeper", SleeperAfterMarking(marker.string(), "1")));
    // Far shorter than the script's one second sleep, so the stop gives up while the call is still
    // blocking.
    manager->SetStopTimeout(50);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitUntilAsleep(marker.string())) << "the script is inside its blocking call";
    // Stop succeeds even though a script was left behind; that is told through the last error text
    // and the stranded count.
    EXPECT_TRUE(manager->Stop());
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("did not stop and is still running"),
              std::string::npos)
        << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(task->GetStrandedRunnerCount(), 1u);
    EXPECT_FALSE(task->IsRunning()) << "the run itself has ended";
    ASSERT_TRUE(recorder.WaitFor(kEventRunner, kCodeRunnerEnd)) << "the script ends on its own later";
    // The end event can arrive slightly before the manager reports idle, so this polls for up to
    // 2000 times 5 ms, about ten seconds.
    for (int i = 0; i < 2000 && manager->IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_NE(LogText(1).find("1:The user cancel"), std::string::npos) << LogText(1);
    // The manager is shared with the other tests and the fixture does not reset this value, so a
    // leftover 50 would cut their stops short.
    manager->SetStopTimeout(60000);
    // Clearing comes after the script has ended, because until then its thread still uses the
    // runner.
    task->ClearAll();
    EXPECT_EQ(task->GetStrandedRunnerCount(), 0u) << "freed once it has finished";
}
