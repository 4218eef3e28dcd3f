// Calls of a procedure that act on the whole program at once (its timers,
// signals sent to it, its standard streams, another thread's scheduling) are
// refused with a line in the run's log, since the run's end would come too
// late to put them back; the same calls aimed at the run's own thread or at
// another process still work.
#include "RunFixture.h"

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>

using namespace runtest;

namespace {

class IsolationProgram : public Runs {};

std::atomic<int> g_signals{0};

void Count(int) {
    ++g_signals;
}

struct Call {
    const char* python;
    const char* line; // told in the run's log; none where the call goes through
};

// Each call's answer, raised at the end so that the run's log holds them:
// "call 3 refused", or "call 3 done" when it went through.
std::string Script(const std::vector<Call>& calls) {
    std::string body = "import os, signal, threading\ndef QVMain():\n    answers = []\n";
    for (size_t i = 0; i < calls.size(); ++i)
        body += std::string("    try:\n        ") + calls[i].python + "\n        answers.append('call " +
                std::to_string(i) + " done')\n    except PermissionError:\n        answers.append('call " +
                std::to_string(i) + " refused')\n";
    return body + "    raise RuntimeError(', '.join(answers) + ',')\n";
}

void ExpectAnswers(const std::vector<Call>& calls, const std::string& log) {
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_NE(log.find("call " + std::to_string(i) + (calls[i].line ? " refused," : " done,")),
                  std::string::npos)
            << calls[i].python << ":\n"
            << log;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

ino_t Inode(int fd) {
    struct stat s {};
    return ::fstat(fd, &s) == 0 ? s.st_ino : 0;
}

} // namespace

TEST_F(IsolationProgram, TimersSignalsAndStandardStreamsAreRefused) {
    const char* timers = "may not set the program's interval timers";
    const char* signals = "may not send a signal to the program itself";
    const char* streams = "may not replace or close the program's standard input, output or error";
    const std::vector<Call> calls = {
        {"signal.alarm(1000)", "may not set the program's alarm"},
        {"signal.setitimer(signal.ITIMER_REAL, 900)", timers},
        {"signal.setitimer(signal.ITIMER_PROF, 900)", timers},
        {"signal.setitimer(signal.ITIMER_VIRTUAL, 900, 900)", timers},
        {"os.kill(os.getpid(), signal.SIGUSR1)", signals},
        {"os.kill(threading.get_native_id(), signal.SIGUSR1)", signals},
        {"signal.pthread_kill(threading.get_ident(), signal.SIGUSR1)", signals},
        {"signal.raise_signal(signal.SIGUSR1)", signals},
        {"signal.pidfd_send_signal(os.pidfd_open(os.getpid()), signal.SIGUSR1)", signals},
        {"os.abort()", "may not abort the program"},
        {"os.dup2(os.open('/dev/null', os.O_WRONLY), 2)", streams},
        {"os.dup2(os.open('/dev/null', os.O_WRONLY), fd2=1, inheritable=False)", streams},
        {"os.close(0)", streams},
        {"os.closerange(0, 1)", streams},
        // Asking whether the program is there sends nothing; other
        // descriptors are the procedure's own.
        {"os.kill(os.getpid(), 0)", nullptr},
        {"os.close(os.dup(2))", nullptr},
    };
    struct sigaction counter {
    }, before{};
    counter.sa_handler = Count;
    ASSERT_EQ(::sigaction(SIGUSR1, &counter, &before), 0);
    g_signals = 0;
    const ino_t input = Inode(0), output = Inode(1), error = Inode(2);
    task->AddRunDecorator(Procedure("Wrecker", Script(calls)));
    task->SetThreadCount(1);
    RunToEnd();
    // A timer the run set would end this test later: cleared before anything is checked.
    itimerval timer[3]{}, none{};
    const int which[] = {ITIMER_REAL, ITIMER_PROF, ITIMER_VIRTUAL};
    for (int i = 0; i < 3; ++i)
        ::setitimer(which[i], &none, &timer[i]);
    ::sigaction(SIGUSR1, &before, nullptr);

    const std::string log = LogText(1);
    ExpectAnswers(calls, log);
    for (const char* line : {timers, signals, streams})
        EXPECT_GE(Occurrences(log, line), 2u) << "each refusal is told in the run's log:\n" << log;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(timer[i].it_value.tv_sec, 0) << "timer " << which[i];
    EXPECT_EQ(g_signals.load(), 0) << "signals reached the program";
    EXPECT_EQ(Inode(0), input);
    EXPECT_EQ(Inode(1), output);
    EXPECT_EQ(Inode(2), error);
}

// Scheduling is each thread's own: a run may change its own thread's, which
// is put back at its end (the next run's table rows look), but not the
// window thread's, named by the process id.
TEST_F(IsolationProgram, SchedulingOfAnotherThreadIsRefused) {
    cpu_set_t cpus;
    ASSERT_EQ(::sched_getaffinity(0, sizeof cpus, &cpus), 0);
    const int policy = ::sched_getscheduler(0);
    const char* line = "may not change the scheduling of a thread other than its own";
    const std::vector<Call> calls = {
        {"os.sched_setaffinity(os.getpid(), {0})", line},
        {"os.sched_setscheduler(os.getpid(), os.SCHED_BATCH, os.sched_param(0))", line},
        {"os.sched_setparam(os.getpid(), os.sched_param(0))", line},
        {"os.sched_setaffinity(0, {0})", nullptr},
        {"os.sched_setaffinity(threading.get_native_id(), {0})", nullptr},
        {"os.sched_setscheduler(0, os.SCHED_BATCH, os.sched_param(0))", nullptr},
    };
    task->AddRunDecorator(Procedure("Pinner", Script(calls)));
    task->SetThreadCount(1);
    RunToEnd();
    const std::string log = LogText(1);
    ExpectAnswers(calls, log);
    EXPECT_EQ(Occurrences(log, line), 3u) << "each refusal is told in the run's log:\n" << log;
    cpu_set_t now;
    ASSERT_EQ(::sched_getaffinity(0, sizeof now, &now), 0);
    EXPECT_TRUE(CPU_EQUAL(&now, &cpus)) << "the window thread's CPUs";
    EXPECT_EQ(::sched_getscheduler(0), policy);
}
