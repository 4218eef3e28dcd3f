// Runs on one pool thread share its interpreter and the process: one run
// that changes something must leave the next run a state a fresh interpreter
// would give it. Each row of the table is one adversarial procedure and one
// observer run right after it; then folders and files that change between
// runs, and runs that leave threads behind.
#include "RunFixture.h"

#include "taskcore/QVPESAnchor.h"

#include <sys/resource.h>
#include <sys/time.h>

#include <clocale>
#include <ctime>
#include <fstream>
#include <functional>

using namespace runtest;

namespace {

class Isolation : public Runs {
protected:
    // A procedure in a catalog of its own, so that its packages are imported
    // afresh by the first run that reaches them.
    QVPESLocation InCatalog(const std::string& catalog, const std::string& name, const std::string& script) {
        QVPESLocation location;
        location.SetAnchorId(2);
        location.SetCatalogName(QVPESCatalogName("\\" + catalog));
        location.SetName(QVPESName(name));
        location.SetType(enumQVPESTypeProcedure);
        WriteFile(location.GetFilePath(), script);
        return location;
    }
    static fs::path LibFolder() {
        return QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->GetAnchorById(2)->GetLibFullPath(false);
    }
    // A new engine, so that its pool threads make new interpreters.
    void NewEngine() {
        QVPyPGlobalSet::Destroy();
        manager = QVPyPGlobalSet::Instance()->GetQVPESRunManager();
        task = EngineTask();
        ASSERT_NE(task, nullptr);
        task->SetFirstDataFolder("/data/first", true);
        task->SetSecondDataFolder(false, "", false);
        task->SetTaskResult(result.get());
    }
    static int ProcessThreads() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Threads:", 0) == 0)
                return std::stoi(line.substr(8));
        return -1;
    }
};

struct Row {
    const char* name;
    std::string change;   // the adversarial procedure's body
    std::string observer; // true when the next run sees nothing of it
    // True when the program itself sees nothing of it either (none: nothing to check).
    std::function<bool()> program = nullptr;
};

int HourAtEpoch() {
    const time_t epoch = 0;
    tm local{};
    localtime_r(&epoch, &local);
    return local.tm_hour;
}

rlimit Limit(int resource) {
    rlimit limit{};
    getrlimit(resource, &limit);
    return limit;
}

std::string Number(rlim_t value) {
    return value == RLIM_INFINITY ? "__import__('resource').RLIM_INFINITY" : std::to_string(value);
}

std::string Indented(const std::string& body) {
    std::string out = "    ";
    for (char c : body) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out + "\n";
}

std::vector<Row> Rows() {
    const std::string collate = std::setlocale(LC_COLLATE, nullptr);
    const std::string other = collate == "C" ? "C.UTF-8" : "C";
    const char* getenv = "__import__('ctypes').CDLL(None).getenv";
    const int hour = HourAtEpoch();
    const std::string zone = hour == 9 ? "America/New_York" : "Asia/Tokyo";
    const rlimit files = Limit(RLIMIT_NOFILE);
    const rlimit core = Limit(RLIMIT_CORE);
    const std::string limits = "(lambda r: r.getrlimit(r.RLIMIT_NOFILE)[0] == " + Number(files.rlim_cur) +
                               " and r.getrlimit(r.RLIMIT_CORE)[0] == " + Number(core.rlim_cur) +
                               ")(__import__('resource'))";
    const std::string nice = std::to_string(getpriority(PRIO_PROCESS, 0));
    return {
        {"GcThreshold", "import gc\ngc.set_threshold(5, 6, 7)",
         "__import__('gc').get_threshold() != (5, 6, 7)"},
        {"GcDebug", "import gc\ngc.set_debug(gc.DEBUG_SAVEALL)", "__import__('gc').get_debug() == 0"},
        {"GcFreeze", "import gc\ngc.freeze()", "__import__('gc').get_freeze_count() == 0"},
        {"ThreadStackSize", "import threading\nthreading.stack_size(1 << 20)",
         "__import__('threading').stack_size() == 0"},
        {"CoroutineTracking", "sys.set_coroutine_origin_tracking_depth(5)",
         "sys.get_coroutine_origin_tracking_depth() == 0"},
        {"AsyncgenHooks", "sys.set_asyncgen_hooks(firstiter=print)",
         "sys.get_asyncgen_hooks().firstiter is None"},
        {"ClassAttribute", "os._Environ.leaked = 1", "not hasattr(os._Environ, 'leaked')"},
        {"ModuleSet", "os.supports_fd.clear()", "len(os.supports_fd) > 0"},
        {"FunctionCode", "os.path.basename.__code__ = (lambda p: 'leaked').__code__",
         "os.path.basename('/a/b') == 'b'"},
        {"FunctionDefaults", "os.makedirs.__defaults__ = (0, True)",
         "os.makedirs.__defaults__ == (0o777, False)"},
        {"AbcRegister", "import collections.abc\ncollections.abc.Mapping.register(int)",
         "not isinstance(1, __import__('collections.abc').abc.Mapping)"},
        {"CodecRegister",
         "import codecs\ncodecs.register(lambda name: codecs.lookup('utf-8') if name == 'leaked' else None)",
         "__import__('codecs').lookup('utf-8') and not __import__('_taskcore_probe').finds_codec('leaked')"},
        {"SysImplementation", "sys.implementation.leaked = 1", "not hasattr(sys.implementation, 'leaked')"},
        {"SysStdout", "sys.stdout.leaked = 1", "not hasattr(sys.stdout, 'leaked')"},
        {"CatalogPackage", "sys.modules[__name__.rpartition('.')[0]].leaked = 1",
         "not hasattr(sys.modules[__name__.rpartition('.')[0]], 'leaked')"},
        {"ImporterCache",
         "class Nothing:\n    def find_spec(self, *a):\n        return None\n"
         "    def invalidate_caches(self):\n        pass\n"
         "for key in list(sys.path_importer_cache):\n    sys.path_importer_cache[key] = Nothing()",
         "__import__('wave') is not None"},
        {"FinderPath",
         "for finder in sys.path_importer_cache.values():\n    if finder is not None:\n"
         "        finder.path = '/nowhere'\n        finder.invalidate_caches()",
         "__import__('wave') is not None"},
        {"CompileHelper",
         "from _frozen_importlib_external import SourceLoader\n"
         "SourceLoader.source_to_code.__globals__['_compile'] = "
         "lambda *a, **k: compile('raise RuntimeError(\"patched\")', 'x', 'exec')",
         "True"},
        {"SourceToCode",
         "from _frozen_importlib_external import SourceLoader\n"
         "SourceLoader.source_to_code = lambda self, data, path, **k: compile('VALUE = 1', path, 'exec')",
         "__import__('isolib').VALUE == 'real'"},
        {"PackageCall", "type(quorvane).__call__ = lambda self, *a, **k: 'hijacked'",
         "type(quorvane).__dict__['__call__'].__qualname__ == '_ProcedureName.__call__'"},
        {"Putenv", "os.putenv('TASKCORE_LEAK_PUT', '1')",
         std::string(getenv) + "(b'TASKCORE_LEAK_PUT') == 0"},
        {"Environ", "os.environ['TASKCORE_LEAK_ENV'] = '1'",
         "'TASKCORE_LEAK_ENV' not in os.environ and " + std::string(getenv) + "(b'TASKCORE_LEAK_ENV') == 0"},
        {"Chdir", "os.chdir('/')", "os.getcwd() != '/'"},
        {"Umask", "os.umask(0o077)", "(lambda m: (os.umask(m), m)[1] != 0o077)(os.umask(0o022))"},
        {"Locale", "import locale\nlocale.setlocale(locale.LC_COLLATE, '" + other + "')",
         "__import__('locale').setlocale(__import__('locale').LC_COLLATE) == '" + collate + "'"},
        {"SignalMask", "import signal\nsignal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR2])",
         "__import__('signal').SIGUSR2 not in "
         "__import__('signal').pthread_sigmask(__import__('signal').SIG_BLOCK, [])"},
        {"DaemonWritesEnvironment",
         "import threading, time\n"
         "def write():\n    for i in range(400):\n        os.environ['TASKCORE_LEAK_DAEMON'] = str(i)\n"
         "        time.sleep(0.005)\n"
         "threading.Thread(target=write, daemon=True).start()",
         "__import__('time').sleep(0.1) or " + std::string(getenv) + "(b'TASKCORE_LEAK_DAEMON') == 0"},
        {"TimeZone", "import time\nos.environ['TZ'] = '" + zone + "'\ntime.tzset()",
         "__import__('time').localtime(0).tm_hour == " + std::to_string(hour),
         [hour] { return HourAtEpoch() == hour; }},
        {"SocketTimeout", "import socket\nsocket.setdefaulttimeout(0.001)",
         "__import__('socket').getdefaulttimeout() is None"},
        // The guards of calls that raise no audit event, reached another way.
        {"SocketTimeoutThroughSelf",
         "import socket\n(lambda f: f if callable(f) else f.setdefaulttimeout)"
         "(socket.setdefaulttimeout.__self__)(0.001)",
         "__import__('socket').getdefaulttimeout() is None"},
        {"SocketTimeoutOfAFreshModule",
         "import socket\ndel sys.modules['_socket']\nimport _socket\n_socket.setdefaulttimeout(0.001)",
         "__import__('socket').getdefaulttimeout() is None"},
        {"UmaskOfAFreshModule",
         "import _imp, importlib.machinery\n"
         "_imp.create_builtin(importlib.machinery.ModuleSpec('posix', None)).umask(0o077)",
         "(lambda m: (os.umask(m), m)[1] != 0o077)(os.umask(0o022))"},
        {"SoftLimits",
         "import resource as r\n"
         "r.setrlimit(r.RLIMIT_NOFILE, (64, r.getrlimit(r.RLIMIT_NOFILE)[1]))\n"
         "r.setrlimit(r.RLIMIT_CORE, (r.getrlimit(r.RLIMIT_CORE)[1],) * 2)",
         limits,
         [files, core] {
             return Limit(RLIMIT_NOFILE).rlim_cur == files.rlim_cur &&
                    Limit(RLIMIT_CORE).rlim_cur == core.rlim_cur;
         }},
        {"Nice", "os.nice(5)", "os.nice(0) == " + nice},
        {"Affinity", "os.sched_setaffinity(0, {0})",
         "os.sched_getaffinity(0) == os.sched_getaffinity(os.getpid())"},
        {"Scheduler", "os.sched_setscheduler(0, os.SCHED_BATCH, os.sched_param(0))",
         "os.sched_getscheduler(0) == os.sched_getscheduler(os.getpid())"},
        {"SwitchInterval", "sys.setswitchinterval(2.0)", "sys.getswitchinterval() != 2.0"},
        {"SwitchIntervalAfterTheRun",
         "import threading, time\n"
         "def later():\n    time.sleep(0.05)\n    sys.setswitchinterval(2.0)\n"
         "threading.Thread(target=later, daemon=True).start()",
         "__import__('time').sleep(0.2) or sys.getswitchinterval() != 2.0"},
    };
}

} // namespace

TEST_F(Isolation, NothingOneRunChangesIsSeenByTheNextOnItsThread) {
    WriteFile(LibFolder() / "isolib.py", "VALUE = 'real'\n");
    WriteFile(LibFolder() / "_taskcore_probe.py",
              "import codecs\n"
              "def finds_codec(name):\n"
              "    try:\n        codecs.lookup(name)\n        return True\n"
              "    except LookupError:\n        return False\n");
    task->SetThreadCount(1);
    int logs = 0;
    for (const Row& row : Rows()) {
        const std::string catalog = std::string("Iso") + row.name;
        task->RemoveAllRunDecorator();
        const std::string head = "import sys, os\n";
        ASSERT_NE(task->AddRunDecorator(
                      InCatalog(catalog, "Change", head + "def QVMain():\n" + Indented(row.change))),
                  nullptr);
        ASSERT_NE(
            task->AddRunDecorator(InCatalog(catalog, "Look",
                                            head + "def QVMain():\n    raise RuntimeError('clean: %s' % (" +
                                                row.observer + ",))\n")),
            nullptr);
        RunToEnd();
        logs += 2;
        EXPECT_EQ(LogText(logs - 1), "") << row.name << ": the change itself failed";
        EXPECT_NE(LogText(logs).find("clean: True"), std::string::npos) << row.name << ":\n" << LogText(logs);
        if (row.program) {
            EXPECT_TRUE(row.program()) << row.name << ": the program still sees it";
        }
    }
}

// A folder of the module search path made after the thread's interpreter.
TEST_F(Isolation, ALibraryFolderMadeLaterIsSearched) {
    fs::remove_all(LibFolder());
    NewEngine();
    const QVPESLocation user =
        Procedure("LateUser", "def QVMain():\n    raise RuntimeError(__import__('latelib').VALUE)\n");
    task->AddRunDecorator(user);
    task->SetThreadCount(1);
    RunToEnd();
    EXPECT_NE(LogText(1).find("No module named 'latelib'"), std::string::npos) << LogText(1);
    WriteFile(LibFolder() / "latelib.py", "VALUE = 'found'\n");
    RunToEnd();
    EXPECT_NE(LogText(2).find("RuntimeError: found"), std::string::npos) << LogText(2);
}

// An anchor whose procedure folders are made after the thread's interpreter
// imported the procedures' package from another anchor: a new user's first
// procedure, saved after the first run of a sample.
TEST_F(Isolation, AnAnchorsFoldersMadeLaterAreImported) {
    NewEngine();
    const fs::path root = FreshDir("late-anchor");
    ASSERT_NE(QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->SetAnchor(
                  QVPESAnchor(4, root.string(), "later", "Later", false)),
              nullptr);
    task->SetThreadCount(1);
    task->AddRunDecorator(Procedure("First", "def QVMain():\n    raise RuntimeError('first')\n"));
    RunToEnd();
    EXPECT_NE(LogText(1).find("RuntimeError: first"), std::string::npos) << LogText(1);
    QVPESLocation later;
    later.SetAnchorId(4);
    later.SetCatalogName(QVPESCatalogName("\\Mine"));
    later.SetName(QVPESName("Spin"));
    later.SetType(enumQVPESTypeProcedure);
    WriteFile(later.GetFilePath(), "def QVMain():\n    raise RuntimeError('found')\n");
    task->ClearAll();
    task->AddRunDecorator(later);
    RunToEnd();
    EXPECT_NE(LogText(2).find("RuntimeError: found"), std::string::npos) << LogText(2);
}

// A catalog's __init__.py rewritten with the same length and modification time.
TEST_F(Isolation, ACatalogInitEditedKeepingSizeAndTimeIsSeen) {
    const QVPESLocation location =
        InCatalog("IsoInit", "Reader",
                  "import sys\ndef QVMain():\n"
                  "    raise RuntimeError(sys.modules[__name__.rpartition('.')[0]].VALUE)\n");
    const fs::path init = fs::path(location.GetFilePath()).parent_path() / "__init__.py";
    WriteFile(init, "VALUE = 'one'\n");
    task->AddRunDecorator(location);
    task->SetThreadCount(1);
    RunToEnd();
    const auto modified = fs::last_write_time(init);
    WriteFile(init, "VALUE = 'two'\n");
    fs::last_write_time(init, modified);
    RunToEnd();
    EXPECT_NE(LogText(1).find("RuntimeError: one"), std::string::npos) << LogText(1);
    EXPECT_NE(LogText(2).find("RuntimeError: two"), std::string::npos) << LogText(2);
}

// Runs that leave a daemon thread: few interpreters are kept for such threads,
// the runs beyond are told so in their log, and an interpreter whose threads
// have ended is ended (its exit handlers run).
TEST_F(Isolation, ThreadsLeftBehindKeepFewInterpretersAndEndWithThem) {
    const fs::path folder = fs::path(result->GetResultPath());
    const std::string stop = PythonQuote((folder / "stop").string());
    const std::string ended = PythonQuote((folder / "ended").string());
    // Each run starts its thread another way; every way meets the refusal.
    const std::string starts =
        "    starts = [lambda: threading.Thread(target=wait, daemon=True).start(),\n"
        "              lambda: threading._start_new_thread(wait, ()),\n"
        "              lambda: (lambda f: f if callable(f) else f.start_new_thread)"
        "(_thread.start_new_thread.__self__)(wait, ()),\n"
        "              lambda: sys.modules['_thread'].start_new(wait, ()),\n"
        "              lambda: importlib.import_module('_thread').start_new_thread(wait, ()),\n"
        "              lambda: _imp.create_builtin(importlib.machinery.ModuleSpec('_thread', None))"
        ".start_new_thread(wait, ())]\n"
        "    starts[int(dev[1:]) % len(starts)]()\n";
    // The engine's own threads (pool, watch, tail) are made by its first run.
    task->AddRunDecorator(Procedure("Warm", "def QVMain():\n    return 1\n"));
    task->SetThreadCount(1);
    RunToEnd();
    task->RemoveAllRunDecorator();
    const int before = ProcessThreads() + 1; // and the engine's sweeper, which ends them
    task->AddRunDecorator(Procedure("Lingerer", "import _imp, _thread, atexit, importlib.machinery, os, sys\n"
                                                "import threading, time\nCDevice = str\n"
                                                "def QVMain(dev:CDevice):\n"
                                                "    def wait():\n"
                                                "        while not os.path.exists(" +
                                                    stop + "):\n            time.sleep(0.01)\n" + starts +
                                                    "    atexit.register(lambda: open(" + ended +
                                                    ", 'wb').close())\n"));
    const int runs = 12;
    for (int i = 0; i < runs; ++i)
        ASSERT_TRUE(task->AddTargetData(new TestDevice("d" + std::to_string(i)), true));
    RunToEnd();
    EXPECT_LE(ProcessThreads() - before, 6) << "at most six interpreters are kept for threads left behind";
    int refused = 0;
    for (int id = 2; id <= runs + 1; ++id)
        refused += LogText(id).find("Too many runs have left threads running") != std::string::npos ? 1 : 0;
    EXPECT_GE(refused, runs - 6);

    WriteFile(folder / "stop", "");
    for (int i = 0; i < 500 && ProcessThreads() > before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    task->RemoveAllTargetData();
    task->RemoveAllRunDecorator();
    task->AddRunDecorator(Procedure("Quick", "def QVMain():\n    return 1\n"));
    RunToEnd();
    for (int i = 0; i < 500 && !fs::exists(folder / "ended"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(folder / "ended")) << "the interpreters of ended threads were ended";
}

// A hard limit lowered cannot be raised again: the run's log says it stays.
TEST_F(Isolation, AHardLimitLoweredIsToldInTheRunsLog) {
    if (Limit(RLIMIT_CORE).rlim_max == 0)
        GTEST_SKIP() << "the hard limit of core files is 0 already";
    task->AddRunDecorator(Procedure("Lowerer", "import resource as r\ndef QVMain():\n"
                                               "    r.setrlimit(r.RLIMIT_CORE, (0, 0))\n"));
    task->SetThreadCount(1);
    RunToEnd();
    EXPECT_EQ(Limit(RLIMIT_CORE).rlim_max, 0u);
    EXPECT_NE(LogText(1).find("The run lowered the hard limit RLIMIT_CORE"), std::string::npos) << LogText(1);
}

// Limits that act on the whole program at once are refused, and the run's log
// says so; the program's own limits stay as they were.
TEST_F(Isolation, LimitsThatActOnTheWholeProgramAreRefused) {
    const rlimit cpu = Limit(RLIMIT_CPU), space = Limit(RLIMIT_AS);
    task->AddRunDecorator(Procedure("Starver", "import resource as r\ndef QVMain():\n"
                                               "    for k in (r.RLIMIT_CPU, r.RLIMIT_AS):\n"
                                               "        try:\n"
                                               "            r.setrlimit(k, (1, r.getrlimit(k)[1]))\n"
                                               "        except PermissionError as e:\n"
                                               "            print(e)\n"));
    task->SetThreadCount(1);
    RunToEnd();
    EXPECT_EQ(Limit(RLIMIT_CPU).rlim_cur, cpu.rlim_cur);
    EXPECT_EQ(Limit(RLIMIT_AS).rlim_cur, space.rlim_cur);
    EXPECT_NE(LogText(1).find("may not change the program's CPU time limit"), std::string::npos)
        << LogText(1);
    EXPECT_NE(LogText(1).find("may not change the program's address space limit"), std::string::npos)
        << LogText(1);
}
