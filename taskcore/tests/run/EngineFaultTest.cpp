// Faults of the run engine that must not come back: a stop that wedges the
// import machinery, closing the engine during a run, threads left behind by a
// script, runners that outlive their result, failures before the call that
// leave no trace in the log, groups that do not run, and state that leaks from
// one run into the next.
#include "RunFixture.h"

#include "corelib/QVLastError.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESComponent.h"

#include <fstream>
#include <future>

using namespace runtest;

namespace {

class EngineFaults : public Runs {
protected:
    static fs::path LibFolder() {
        return QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAnchorById(2)->GetLibFullPath(false);
    }
    void TargetsNamed(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(task->AddTargetData(new TestDevice(prefix + std::to_string(i)), true));
    }
    // After a stop the engine must still run: a quick procedure ends cleanly.
    void ExpectEngineStillRuns() {
        task->RemoveAllRunDecorator();
        ASSERT_NE(task->AddRunDecorator(Procedure("Quick", "def QVMain():\n    return 1\n")), nullptr);
        ASSERT_FALSE(manager->IsRunning());
        RunToEnd();
    }
};

const char* kLoop = "CDevice = str\ndef QVMain(dev:CDevice):\n    while True:\n        pass\n";

} // namespace

// The stop lands at random points of a script that spends most of its time
// in the import machinery: inside the import of the procedure (whose top
// level imports a helper again and again) and inside a call that keeps
// importing. The call writes down the file of the frame the stop was raised
// in: never the import machinery's (a raise there can leave the interpreter's
// import lock taken), and the engine is never wedged.
TEST_F(EngineFaults, StopDuringImportOrCallNeverWedgesTheEngine) {
    WriteFile(LibFolder() / "stophelper.py", "VALUE = sum(range(500))\n");
    const fs::path raisedIn = fs::path(result->GetResultPath()) / "raised-in";
    const fs::path calling = fs::path(result->GetResultPath()) / "calling";
    const std::string reimport = "    sys.modules.pop('stophelper', None)\n"
                                 "    importlib.import_module('stophelper')\n";
    task->AddRunDecorator(
        Procedure("Importer", "import sys, importlib\nCDevice = str\n"
                              "for _ in range(150):\n" +
                                  reimport +
                                  "def QVMain(dev:CDevice):\n"
                                  "  open(" +
                                  PythonQuote(calling.string()) +
                                  ", 'wb').close()\n"
                                  "  try:\n"
                                  "   while True:\n" +
                                  reimport +
                                  "  except KeyboardInterrupt as e:\n"
                                  "    tb = e.__traceback__\n"
                                  "    while tb.tb_next: tb = tb.tb_next\n"
                                  "    with open(" +
                                  PythonQuote(raisedIn.string()) +
                                  ", 'a') as f: f.write(tb.tb_frame.f_code.co_filename + '\\n')\n"
                                  "    raise\n"));
    TargetsNamed("r", 8);
    manager->SetStopTimeout(3000);
    for (int round = 0; round < 16; ++round) {
        const int begun = recorder.Count(kEventRunner, kCodeRunnerBegin);
        ASSERT_FALSE(manager->IsRunning()) << round;
        ASSERT_FALSE(task->IsRunning()) << round;
        ASSERT_TRUE(manager->Run(task->GetId()))
            << round << " " << QVLastError::Instance()->GetLastErrorText();
        ASSERT_TRUE(recorder.WaitFor(kEventRunner, kCodeRunnerBegin, begun + 1)) << round;
        // Every other round the stop comes while the first procedure is still
        // being imported.
        for (int i = 0; round % 2 == 0 && i < 2500 && !fs::exists(calling); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 8 * 3));
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(manager->Stop());
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500)) << round;
        ASSERT_EQ(task->GetStrandedRunnerCount(), 0u) << "round " << round << ": a runner hangs";
        fs::remove(calling);
    }
    manager->SetStopTimeout(60000);
    // (A stop raised at the script's next step out of an import is raised
    // again in the handler too, before it writes.)
    std::ifstream in(raisedIn);
    for (std::string file; std::getline(in, file);)
        EXPECT_EQ(file.rfind("<frozen importlib", 0), std::string::npos) << "raised inside " << file;
    ExpectEngineStillRuns();
}

// A stop that comes while the procedure's module is being imported lets the
// import finish (nothing is raised inside the import machinery) and then skips
// the call.
TEST_F(EngineFaults, StopDuringTheImportLetsTheImportFinish) {
    const fs::path folder = fs::path(result->GetResultPath());
    const std::string started = PythonQuote((folder / "importing").string());
    const std::string done = PythonQuote((folder / "imported").string());
    task->AddRunDecorator(Procedure("SlowImport", "import time\nopen(" + started +
                                                      ", 'wb').close()\n"
                                                      "end = time.monotonic() + 0.3\n"
                                                      "while time.monotonic() < end:\n    pass\n"
                                                      "open(" +
                                                      done +
                                                      ", 'wb').close()\ndef QVMain():\n    return 1\n"));
    ASSERT_TRUE(manager->Run(task->GetId()));
    for (int i = 0; i < 2000 && !fs::exists(folder / "importing"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(fs::exists(folder / "importing"));
    EXPECT_TRUE(manager->Stop());
    EXPECT_TRUE(fs::exists(folder / "imported")) << "the import ran to its end";
    EXPECT_NE(LogText(1).find("1:The user cancel"), std::string::npos) << LogText(1);
    ExpectEngineStillRuns();
}

TEST_F(EngineFaults, ClosingTheEngineDuringARunEndsTheRun) {
    task->AddRunDecorator(Procedure("Loop", kLoop));
    TargetsNamed("r", 4);
    task->SetThreadCount(2);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(recorder.WaitFor(kEventRunner, kCodeRunnerBegin, 2));
    QVPyPGlobalSet::Destroy(); // what the main frame's close does
    EXPECT_TRUE(recorder.WaitFor(kEventRunTask, kCodeRunEnd));
    for (int id = 1; id <= 4; ++id)
        EXPECT_NE(LogText(id).find("1:The user cancel"), std::string::npos) << id;

    // The new engine's one task has the next id of the process-wide series.
    manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
    task = EngineTask();
    ASSERT_NE(task, nullptr);
    task->SetFirstDataFolder("/data/first", true);
    task->SetSecondDataFolder(false, "", false);
    task->SetTaskResult(result.get());
    ExpectEngineStillRuns();
}

TEST_F(EngineFaults, ThreadsLeftBehindByAScriptNeitherAbortNorBlock) {
    task->AddRunDecorator(Procedure("Daemon", "import threading, time\n"
                                              "def QVMain():\n"
                                              "    threading.Thread(target=time.sleep, args=(30,), "
                                              "daemon=True).start()\n"));
    task->AddRunDecorator(Procedure("Joined",
                                    "import threading, time\n"
                                    "def QVMain():\n"
                                    "    threading.Thread(target=time.sleep, args=(0.1,)).start()\n"));
    task->SetThreadCount(1);
    RunToEnd();
    EXPECT_EQ(LogText(1), "");
    EXPECT_EQ(LogText(2), "");
    ExpectEngineStillRuns();
}

// A runner that did not stop in time still writes its log when it ends: the
// result it writes into may not be freed before.
TEST_F(EngineFaults, ClosingAResultWaitsForARunnerThatDidNotStop) {
    PESTaskResult* temp = PESResultManager::Instance()->CreateTempTaskResult("stranded");
    ASSERT_NE(temp, nullptr);
    task->SetTaskResult(temp);
    const fs::path marker = fs::path(temp->GetResultPath()) / "asleep";
    task->AddRunDecorator(Procedure("Sleeper", SleeperAfterMarking(marker.string(), "0.5")));
    manager->SetStopTimeout(20);
    ASSERT_TRUE(manager->Run(task->GetId()));
    ASSERT_TRUE(WaitUntilAsleep(marker.string()));
    EXPECT_TRUE(manager->Stop());
    manager->SetStopTimeout(60000);
    EXPECT_EQ(recorder.Count(kEventRunner, kCodeRunnerEnd), 0) << "the script is still asleep";
    EXPECT_TRUE(PESResultManager::Instance()->CloseTempTaskResult("stranded"));
    EXPECT_EQ(recorder.Count(kEventRunner, kCodeRunnerEnd), 1) << "closing waited for the runner";
    task->SetTaskResult(result.get());
}

// What fails before QVMain is called says so in the log, as an error.
TEST_F(EngineFaults, FailuresBeforeTheCallAreErrorsInTheLog) {
    struct Case {
        const char* name;
        std::string script;
        const char* expected;
    };
    const Case cases[] = {
        {"NoEntry", "def Other():\n    pass\n", "0:Failed to find the QVMain"},
        {"NotAFunction", "QVMain = 5\n", "0:Failed to get code of the QVMain"},
        {"Broken", "def QVMain(:\n", "0:Failed to import the procedure module"},
        {"Gone", "def QVMain():\n    pass\n", "0:The procedure location is error"},
    };
    std::string goneFile;
    for (const Case& c : cases) {
        const QVPESLocation location = Procedure(c.name, c.script);
        ASSERT_NE(task->AddRunDecorator(location), nullptr) << c.name;
        if (std::string(c.name) == "Gone")
            goneFile = location.GetFilePath();
    }
    // The first runner removes the last procedure's file while it waits in the queue.
    task->RemoveAllRunDecorator();
    task->AddRunDecorator(
        Procedure("Remover", "import os\ndef QVMain():\n    os.remove(" + PythonQuote(goneFile) + ")\n"));
    for (const Case& c : cases)
        task->AddRunDecorator(Procedure(c.name, c.script));
    task->SetThreadCount(1);
    RunToEnd();
    ASSERT_EQ(result->GetAllLogger().size(), 5u);
    for (int i = 0; i < 4; ++i) {
        const std::string text = LogText(i + 2);
        EXPECT_NE(text.find(cases[i].expected), std::string::npos) << cases[i].name << ":\n" << text;
        EXPECT_GE(result->GetAllLogger().at(i + 2)->GetErrorCount(), 1) << cases[i].name;
    }
    EXPECT_NE(LogText(4).find("SyntaxError"), std::string::npos) << "the parser's message is kept";
}

// One run changes what a script can reach; the next run on the same engine
// must see none of it.
TEST_F(EngineFaults, NothingOfOneRunIsSeenByTheNext) {
    struct Case {
        const char* change;
        const char* clean; // true when nothing of the change is visible
    };
    const Case cases[] = {
        {"STATE.append(1)", "STATE == []"},
        {"import json; json.leaked = 1", "not hasattr(__import__('json'), 'leaked')"},
        {"import csv", "'csv' not in sys.modules"},
        {"builtins.leaked = 1", "not hasattr(builtins, 'leaked')"},
        {"builtins.len = lambda x: 42", "len([]) == 0"},
        {"sys.path.append('/leaked')", "'/leaked' not in sys.path"},
        {"sys.path[:] = ['/only']", "'/only' not in sys.path and len(sys.path) > 2"},
        {"sys.meta_path.append(Finder())", "not any(type(f).__name__ == 'Finder' for f in sys.meta_path)"},
        {"sys.setrecursionlimit(345)", "sys.getrecursionlimit() != 345"},
        {"sys.leaked = 1", "not hasattr(sys, 'leaked')"},
        {"sys.stdout = None", "sys.stdout is not None"},
        {"sys.dont_write_bytecode = False", "sys.dont_write_bytecode"},
        {"os.leaked = 1", "not hasattr(os, 'leaked')"},
        {"os.path.join = None", "os.path.join is not None"},
        {"del os.getcwd", "hasattr(os, 'getcwd')"},
        {"sys.modules['leakedmod'] = types.ModuleType('leakedmod')", "'leakedmod' not in sys.modules"},
        {"sys.settrace(lambda *a: None)", "getattr(sys.gettrace(), '__name__', '') != '<lambda>'"},
        {"sys.setprofile(lambda *a: None)", "sys.getprofile() is None"},
    };
    std::string script = "import sys, os, builtins, types\nCDevice = str\nSTATE = []\n"
                         "class Finder:\n    def find_spec(self, *args):\n        return None\n"
                         "CASES = [\n";
    for (const Case& c : cases)
        script += "    (" + PythonQuote(c.change) + ", " + PythonQuote(c.clean) + "),\n";
    script += "]\n"
              "def QVMain(dev:CDevice):\n"
              "    seen = [change for change, clean in CASES if not eval(clean)]\n"
              "    for change, clean in CASES:\n"
              "        exec(change)\n"

              "    raise RuntimeError('%s saw %r' % (dev, seen))\n";
    task->AddRunDecorator(Procedure("Isolation", script));
    TargetsNamed("d", 3);
    task->SetThreadCount(1);
    RunToEnd();
    RunToEnd();
    ASSERT_EQ(result->GetAllLogger().size(), 6u);
    for (int id = 1; id <= 6; ++id)
        EXPECT_NE(LogText(id).find("saw []"), std::string::npos) << id << ":\n" << LogText(id);
}

TEST_F(EngineFaults, AnEditBetweenRunsIsSeen) {
    const QVPESLocation location = Procedure("Edited", "def QVMain():\n    raise ValueError('one')\n");
    task->AddRunDecorator(location);
    RunToEnd();
    WriteFile(location.GetFilePath(), "def QVMain():\n    raise ValueError('two')\n");
    fs::last_write_time(location.GetFilePath(),
                        fs::last_write_time(location.GetFilePath()) + std::chrono::seconds(2));
    RunToEnd();
    EXPECT_NE(LogText(1).find("ValueError: one"), std::string::npos) << LogText(1);
    EXPECT_NE(LogText(2).find("ValueError: two"), std::string::npos) << LogText(2);
}

// An edit right after a run that keeps the file's length and modification
// time is seen all the same.
TEST_F(EngineFaults, AnEditThatKeepsLengthAndTimeIsSeen) {
    const QVPESLocation location = Procedure("Quick", "def QVMain():\n    raise ValueError('one')\n");
    task->AddRunDecorator(location);
    RunToEnd();
    const auto modified = fs::last_write_time(location.GetFilePath());
    WriteFile(location.GetFilePath(), "def QVMain():\n    raise ValueError('two')\n");
    fs::last_write_time(location.GetFilePath(), modified);
    RunToEnd();
    EXPECT_NE(LogText(1).find("ValueError: one"), std::string::npos) << LogText(1);
    EXPECT_NE(LogText(2).find("ValueError: two"), std::string::npos) << LogText(2);
}

// The end of a run comes on a pool thread while the window thread keeps asking.
TEST_F(EngineFaults, RunEndOnAPoolThreadWhileTheWindowAsks) {
    const QVPESLocation quick = Procedure("Short", "CDevice = str\ndef QVMain(dev:CDevice):\n    pass\n");
    task->AddRunDecorator(quick);
    TargetsNamed("r", 60);
    for (int round = 0; round < 5; ++round) {
        const int ends = recorder.Count(kEventRunTask, kCodeRunEnd);
        ASSERT_TRUE(manager->Run(task->GetId()));
        size_t seen = 0;
        while (recorder.Count(kEventRunTask, kCodeRunEnd) == ends) {
            seen += task->IsRunning(quick) ? 1 : 0;
            seen += task->GetRunners().size();
        }
        for (int i = 0; i < 2000 && manager->IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(task->IsRunning());
        EXPECT_TRUE(task->GetRunners().empty());
    }
}

#if defined(TASKRUN_HAVE_SCRIPTOBJECTS)
namespace {
QVPESComponentNode GroupNode(int id, int prev, std::set<int> next, enumQVPESComponentNodeType type,
                             const QVPESLocation& location, const std::string& param,
                             const std::string& value) {
    QVPESComponentNode node(id);
    node.SetPrevID(prev);
    node.SetNextIDs(next);
    node.SetType(type);
    node.SetLocation(location);
    node.UpsertParam(QVPESComponentNodeParam(param, value));
    return node;
}
} // namespace

// A group with a condition node (a judge) and a diamond: both branches meet
// in one node, which runs on either path.
TEST_F(EngineFaults, GroupWithJudgeAndDiamondRunsEitherPath) {
    const QVPESLocation mark =
        Procedure("Mark", "import pylib_init\ndef QVMain(text:str):\n    WriteLog(text)\n");
    const QVPESLocation judge =
        Procedure("Judge", "import pylib_init\nCDevice = str\ndef QVMain(dev:CDevice):\n"
                           "    return 1 if dev.startswith('core') else 0\n");
    QVPESComponent group;
    group.SetInputs({QVPESRunParam("dev", enumQVPESParamTypeDevice, "", "")});
    group.UpsertNode(GroupNode(1, -1, {2}, enumQVPESComponentNodeStep, mark, "text", "'start'"));
    QVPESComponentNode decide = GroupNode(2, 1, {3, 4}, enumQVPESComponentNodeCondition, judge, "dev", "dev");
    decide.SetExpression("Result > 0");
    group.UpsertNode(decide);
    group.UpsertNode(GroupNode(3, 2, {5}, enumQVPESComponentNodeStep, mark, "text", "'yes: ' + dev"));
    group.UpsertNode(GroupNode(4, 2, {5}, enumQVPESComponentNodeStep, mark, "text", "'no: ' + dev"));
    group.UpsertNode(GroupNode(5, 3, {}, enumQVPESComponentNodeStep, mark, "text", "'joined'"));
    QVPESLocation location;
    location.SetAnchorId(2);
    location.SetCatalogName(QVPESCatalogName("\\Lab"));
    location.SetName(QVPESName("Chain"));
    location.SetType(enumQVPESTypeComponent);
    ASSERT_TRUE(group.Save(location));

    ASSERT_NE(task->AddRunDecorator(location), nullptr);
    Targets({"core-1", "edge-2"});
    RunToEnd();
    ASSERT_EQ(result->GetAllLogger().size(), 2u);
    EXPECT_EQ(LogText(1), "2:start\n2:yes: core-1\n2:joined\n");
    EXPECT_EQ(LogText(2), "2:start\n2:no: edge-2\n2:joined\n");

    QVPESComponent cycle = group;
    cycle.DelNode(5);
    cycle.UpsertNode(GroupNode(5, 3, {2}, enumQVPESComponentNodeStep, mark, "text", "'again'"));
    std::string text;
    EXPECT_FALSE(cycle.BuildScriptText(text)) << "a cycle is refused";
}
#endif
