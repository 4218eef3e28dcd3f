// The crash reporter in a child process that really dies: the report it
// leaves, what it quotes of the log, and that the next start finds it once.
#include "crashcatch/CrashReporter.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty text, which then fails the searches in it.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be an array of its own
        // and not a pointer to a literal.
        char pattern[] = "/tmp/crashcatch-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        // Neither the report folder nor the log is created here: Install has to make the folder,
        // and a test that wants a log writes it before the child starts.
        folder = root / "crash";
        log = root / "mapdesk.log";
    }
    void TearDown() override { fs::remove_all(root); }

    // Forks a child that installs the reporter and dies of the signal;
    // returns the signal the child ended with (0 when it did not die of one).
    int CrashChild(int sig, bool realFault) {
        // Only the child installs handlers and dies; the test process keeps its own and reads what
        // is left behind.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore); // the child dies on purpose; no core file
            crashcatch::ReporterSettings settings{folder, "4.1.2 test", log};
            if (!crashcatch::Install(settings))
                ::_exit(3);
            // The value is only compared with null, never followed, so any non-null one makes the
            // report say "held". It is static so that its address stays good in the handler.
            static void* lock = reinterpret_cast<void*>(0x1);
            crashcatch::SetSingleMutex(&lock);
            if (realFault) {
                // volatile keeps the compiler from dropping the write, so the fault comes from the
                // memory access itself and not from raise.
                volatile int* nowhere = nullptr;
                *nowhere = 1;
            }
            ::raise(sig);
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child's own exits, 3 for a failed Install and 4 for surviving the signal, both give
        // 0 here and so fail the caller's comparison.
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    fs::path root, folder, log;
};

} // namespace

TEST_F(CrashReporterTest, AFaultInAChildLeavesAReportWithoutTheLogsSecrets) {
    {
        std::ofstream out(log);
        for (int i = 0; i < 100; ++i)
            out << "2026-12-17 07:00:00 INFO gui : filler line " << i << "\n";
        out << "2026-12-17 07:00:01 INFO gui : log-in of admin with password hunter2\n";
        // "Community" here and "Key" in the next line are capitalised, so the handler has to find
        // them without regard to case.
        out << "2026-12-17 07:00:02 INFO gui : snmp-server Community public123 RO\n";
        out << "2026-12-17 07:00:03 INFO gui : ssh Key AAAAB3Nza\n";
        out << "2026-12-17 07:00:04 INFO gui : Init 3\n";
    }
    ASSERT_EQ(CrashChild(SIGSEGV, true), SIGSEGV) << "the signal still ends the process";

    const std::vector<fs::path> reports = crashcatch::TakePendingReports(folder);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(reports[0]);
    for (const char* part : {"Mapdesk crash report", "Program version: 4.1.2 test", "Signal: 11 (SIGSEGV",
                             "Instance lock: held", "Stack:\n", "Last lines of the log:", "Init 3",
                             "filler line 99", "[a line that may hold a secret is left out]"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    for (const char* secret : {"hunter2", "public123", "AAAAB3Nza"})
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    EXPECT_EQ(report.find("filler line 50\n"), std::string::npos) << "only the last lines are quoted";
    const size_t stack = report.find("Stack:\n");
    ASSERT_NE(stack, std::string::npos);
    // "[0x" opens the address in each frame that backtrace_symbols_fd writes; the search starts at
    // the heading so that only text behind it counts.
    EXPECT_NE(report.find("[0x", stack), std::string::npos) << "the stack lists its frames";

    EXPECT_TRUE(crashcatch::TakePendingReports(folder).empty()) << "a report is announced once";
    EXPECT_TRUE(fs::exists(reports[0])) << "the report itself stays";
}

TEST_F(CrashReporterTest, EveryFatalSignalIsReportedAlsoWithoutALog) {
    // SIGSEGV is left to the test above. These are raised, not caused by a real fault, and must
    // still end the child with the same signal.
    for (int sig : {SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        ASSERT_EQ(CrashChild(sig, false), sig);
        const std::vector<fs::path> reports = crashcatch::TakePendingReports(folder);
        ASSERT_EQ(reports.size(), 1u) << sig;
        const std::string report = ReadAll(reports[0]);
        EXPECT_NE(report.find("Signal: " + std::to_string(sig) + " "), std::string::npos) << report;
        // The settings name a log that does not exist, so the open fails; "(no log)" is for an
        // empty path.
        EXPECT_NE(report.find("(the log could not be read)"), std::string::npos);
        fs::remove(reports[0]);
    }
}

TEST(CrashReporterLines, LinesThatMayHoldSecretsAreRecognisedWithoutRegardToCase) {
    // Besides plain hits, the cases cover words inside longer ones ("api_key", "Authorization",
    // "credentials") and an empty line, which is shorter than every word.
    const struct {
        const char* line;
        bool secret;
    } cases[] = {
        {"enable PASSWORD cisco", true},
        {"passwd changed", true},
        {"pwd=abc", true},
        {"snmp community private", true},
        {"enable secret 5 $1$", true},
        {"api_key=1", true},
        {"session Token abc", true},
        {"Authorization: Basic", true},
        {"credentials saved", true},
        {"Init 3", false},
        {"opened map Site A.map", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crashcatch::LineMayHoldSecret(c.line, std::strlen(c.line)), c.secret) << c.line;
}
