// What runs change of the process as a whole (environment, time zone,
// folder, file mode mask, locale, limits, switch interval, sockets' default
// timeout) when several pool threads run at once, and the priorities of
// threads that are not a run's own.
#include "RunFixture.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace runtest;

namespace {

class ProcessState : public Runs {};

mode_t Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string Folder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

int HourAtEpoch() {
    const time_t epoch = 0;
    tm local{};
    localtime_r(&epoch, &local);
    return local.tm_hour;
}

// What one device's run sets of the process before it sleeps.
std::string Changes(const std::string& value, const std::string& folder, const char* mask,
                    const std::string& zone, const char* timeout, int files, const char* interval) {
    return "        os.environ['TASKCORE_OVERLAP'] = '" + value + "'\n" + "        os.environ['TZ'] = '" +
           zone + "'\n        time.tzset()\n" + "        os.chdir('" + folder + "')\n        os.umask(" +
           mask + ")\n" + "        socket.setdefaulttimeout(" + timeout + ")\n" +
           "        resource.setrlimit(resource.RLIMIT_NOFILE, (" + std::to_string(files) +
           ", resource.getrlimit(resource.RLIMIT_NOFILE)[1]))\n" + "        sys.setswitchinterval(" +
           interval + ")\n";
}

} // namespace

// The first run changes the process and sleeps; the third begins on the
// other pool thread while those changes are in effect (the second waits for
// them), changes the same values and ends last. Neither run may leave its values to the program.
TEST_F(ProcessState, OverlappingRunsLeaveTheProgramAsItWas) {
    const std::string collate = std::setlocale(LC_COLLATE, nullptr);
    const std::string other = collate == "C" ? "C.UTF-8" : "C";
    const std::string folder = Folder();
    const mode_t mask = Umask();
    const int hour = HourAtEpoch();
    const rlim_t files = [] {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return limit.rlim_cur;
    }();
    ASSERT_GT(files, 100u);
    const double interval = _PyEval_GetSwitchInterval();
    ASSERT_EQ(std::getenv("TASKCORE_OVERLAP"), nullptr);

    const std::string zones[2] = {hour == 9 ? "America/New_York" : "Asia/Tokyo",
                                  hour == 1 ? "Europe/Paris" : "Asia/Shanghai"};
    // The runs take their parts in the order they begin.
    const std::string folderOfRoles = PythonQuote(result->GetResultPath());
    task->AddRunDecorator(Procedure(
        "Overlapper", "import locale, os, resource, socket, sys, time\nCDevice = str\n"
                      "def QVMain(dev:CDevice):\n"
                      "    for part in range(3):\n"
                      "        try:\n"
                      "            os.close(os.open(os.path.join(" +
                          folderOfRoles +
                          ", 'part%d' % part), os.O_CREAT | os.O_EXCL))\n"
                          "            break\n"
                          "        except FileExistsError:\n            pass\n"
                          "    if part == 0:\n        locale.setlocale(locale.LC_COLLATE, '" +
                          other + "')\n" + Changes("A", "/", "0o077", zones[0], "0.5", 100, "0.02") +
                          "        time.sleep(0.5)\n"
                          "        return\n"
                          // The second ends, and the third begins, once the first's changes are made.
                          "    for i in range(500):\n"
                          "        if sys.getswitchinterval() == 0.02:\n            break\n"
                          "        time.sleep(0.01)\n"
                          "    if part == 2:\n" +
                          Changes("B", "/tmp", "0o027", zones[1], "0.7", 90, "0.03") +
                          "        time.sleep(1)\n"));
    Targets({"d1", "d2", "d3"});
    task->SetThreadCount(2);
    RunToEnd();
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(LogText(id), "") << id;

    EXPECT_EQ(std::getenv("TASKCORE_OVERLAP"), nullptr);
    EXPECT_EQ(Folder(), folder);
    EXPECT_EQ(Umask(), mask);
    EXPECT_EQ(std::setlocale(LC_COLLATE, nullptr), collate);
    EXPECT_EQ(HourAtEpoch(), hour) << "the time zone";
    rlimit now{};
    getrlimit(RLIMIT_NOFILE, &now);
    EXPECT_EQ(now.rlim_cur, files);
    EXPECT_EQ(_PyEval_GetSwitchInterval(), interval);

    // The sockets' default timeout is seen from Python only.
    task->RemoveAllTargetData();
    task->RemoveAllRunDecorator();
    task->AddRunDecorator(
        Procedure("TimeoutLook", "import socket\ndef QVMain():\n"
                                 "    raise RuntimeError('timeout: %r' % (socket.getdefaulttimeout(),))\n"));
    task->SetThreadCount(1);
    RunToEnd();
    EXPECT_NE(LogText(4).find("timeout: None"), std::string::npos) << LogText(4);
}

// Niceness is the thread's own: a run may change its own thread's, which is
// put back at its end, but not another thread's (the window thread's is the
// process id's) nor its process group's.
TEST_F(ProcessState, APriorityOfAnotherThreadIsRefused) {
    const int nice = getpriority(PRIO_PROCESS, 0);
    const std::string calls[] = {"os.setpriority(os.PRIO_PROCESS, os.getpid(), 7)",
                                 "os.setpriority(os.PRIO_PGRP, 0, 7)",
                                 "os.setpriority(os.PRIO_PGRP, os.getpgrp(), 7)",
                                 "os.setpriority(which=os.PRIO_PROCESS, who=os.getpid(), priority=7)"};
    std::string body = "import os\ndef QVMain():\n";
    for (const std::string& call : calls)
        body += "    try:\n        " + call + "\n        print('not refused: " + call +
                "')\n    except PermissionError:\n        print('refused')\n";
    body += "    os.setpriority(os.PRIO_PROCESS, 0, os.getpriority(os.PRIO_PROCESS, 0) + 1)\n"
            "    os.setpriority(os.PRIO_PROCESS, __import__('threading').get_native_id(), 9)\n";
    task->AddRunDecorator(Procedure("Renicer", body));
    task->AddRunDecorator(Procedure("NiceLook", "import os\ndef QVMain():\n"
                                                "    raise RuntimeError('nice: %d' % os.nice(0))\n"));
    task->SetThreadCount(1);
    RunToEnd();
    EXPECT_EQ(getpriority(PRIO_PROCESS, getpid()), nice);
    const std::string log = LogText(1);
    EXPECT_EQ(log.find("not refused"), std::string::npos) << log;
    size_t lines = 0;
    for (size_t at = log.find("may not change the priority of a thread other than its own");
         at != std::string::npos; at = log.find("may not change the priority", at + 1))
        ++lines;
    EXPECT_EQ(lines, std::size(calls)) << "each told in the run's log:\n" << log;
    EXPECT_NE(LogText(2).find("nice: " + std::to_string(nice)), std::string::npos) << LogText(2);
}
