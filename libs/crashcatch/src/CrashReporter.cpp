// The fatal-signal handler and its preparation. Everything the handler
// touches is prepared by Install in static buffers; the handler itself only
// calls functions that are safe in a signal handler (open, read, write,
// lseek, close, getpid, backtrace once preloaded, sigaction, raise).
#include "crashcatch/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace crashcatch {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Added behind the report's full name, as in crash-....txt.pending. It has to stay a single
// extension with its dot, since TakePendingReports compares it with extension() and strips it
// again.
constexpr const char* kPendingSuffix = ".pending";
constexpr int kLogLines = 40;
constexpr int kMaxFrames = 64;

char g_reportPath[4096];
char g_pendingPath[4096];
char g_logPath[4096];
char g_header[2048];
// Static because 16 KB would take a quarter of the handler's 64 KB stack.
char g_logTail[16384];
// The handler's own stack, so that a stack overflow can still be reported.
char g_altStack[64 * 1024];
// The address of the handle, not the handle: the handler looks through it at the time of death, so
// the variable it points to must live as long as the process.
void* volatile g_singleMutex = nullptr;
volatile sig_atomic_t g_inHandler = 0;

// Refuses a text that does not fit with its NUL instead of cutting it: a buffer of 4096 takes at
// most 4095 characters.
bool CopyInto(char* buffer, std::size_t size, const std::string& text) {
    if (text.size() + 1 > size)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// write may take only part of the data, so the loop goes on from where it stopped. An interrupted
// call is repeated; any other error drops the rest, as the handler has nowhere to report it.
void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

// Fills the buffer from its end, because the lowest digit comes first. For 11 the digits land at
// 23 and 22, and the two bytes from 22 on are written. The do loop gives "0" for zero, and
// stopping at index 1 keeps a place for the sign.
void WriteNumber(int fd, long value) {
    char digits[24];
    int at = sizeof digits;
    const bool negative = value < 0;
    unsigned long rest = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && at > 1);
    if (negative)
        digits[--at] = '-';
    WriteAll(fd, digits + at, sizeof digits - static_cast<std::size_t>(at));
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV, invalid memory access";
    case SIGABRT:
        return "SIGABRT, aborted";
    case SIGBUS:
        return "SIGBUS, bus error";
    case SIGFPE:
        return "SIGFPE, arithmetic error";
    case SIGILL:
        return "SIGILL, illegal instruction";
    default:
        return "unexpected signal";
    }
}

// The last lines of the log, each line that may hold a secret replaced by
// a note that it was left out.
void WriteLogTail(int out) {
    if (g_logPath[0] == '\0') {
        WriteText(out, "(no log)\n");
        return;
    }
    const int fd = ::open(g_logPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        WriteText(out, "(the log could not be read)\n");
        return;
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    // Only the end of a long log is read: of 20000 bytes the window starts at 3616 and covers the
    // last 16384.
    const off_t from =
        end > static_cast<off_t>(sizeof g_logTail) ? end - static_cast<off_t>(sizeof g_logTail) : 0;
    std::size_t length = 0;
    if (end > 0 && ::lseek(fd, from, SEEK_SET) == from) {
        // read may return less than asked for. At the end of the file or on an error the loop
        // stops, and what has arrived so far is quoted.
        while (length < sizeof g_logTail) {
            const ssize_t n = ::read(fd, g_logTail + length, sizeof g_logTail - length);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            length += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    std::size_t begin = 0;
    // A line cut by the window's start is not quoted.
    if (from > 0) {
        // The word that marks a line as secret may lie before the window, where LineMayHoldSecret
        // cannot see it. With no newline in the whole window, begin reaches length and nothing is
        // quoted.
        while (begin < length && g_logTail[begin] != '\n')
            ++begin;
        if (begin < length)
            ++begin;
    }
    // The start of the last kLogLines lines.
    std::size_t start = length;
    int lines = 0;
    // The last newline closes the last line; counted as a separator, it would use up one of the 40
    // lines.
    if (start > begin && g_logTail[start - 1] == '\n')
        --start;
    // Walks backwards and counts the newlines in front of lines. At the fortieth, start moves one
    // on, to the first character of the line behind it; a shorter log ends the walk at begin.
    while (start > begin && lines < kLogLines) {
        --start;
        if (g_logTail[start] == '\n' && ++lines == kLogLines) {
            ++start;
            break;
        }
    }
    // Each turn takes one line without its newline, so the secret check judges a line as a whole.
    // A last line without a newline is quoted too and gets one.
    for (std::size_t at = start; at < length;) {
        std::size_t stop = at;
        while (stop < length && g_logTail[stop] != '\n')
            ++stop;
        if (LineMayHoldSecret(g_logTail + at, stop - at))
            WriteText(out, "[a line that may hold a secret is left out]\n");
        else {
            WriteAll(out, g_logTail + at, stop - at);
            WriteText(out, "\n");
        }
        at = stop + 1;
    }
}

// The default action must be set before the raise, or the handler would be entered again. The
// signal is blocked while its own handler runs, so the raised one stays pending and ends the
// process when the handler returns.
void LetSignalGoOn(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void OnFatalSignal(int sig) {
    // A different fatal signal raised while the report is being written comes in here; it ends the
    // process at once instead of starting the report over.
    if (g_inHandler) {
        LetSignalGoOn(sig);
        return;
    }
    g_inHandler = 1;
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        WriteText(fd, g_header);
        WriteText(fd, "Signal: ");
        WriteNumber(fd, sig);
        WriteText(fd, " (");
        WriteText(fd, SignalName(sig));
        WriteText(fd, ")\nProcess: ");
        WriteNumber(fd, static_cast<long>(::getpid()));
        WriteText(fd, "\nInstance lock: ");
        // Two things can be null: the address, when SetSingleMutex was never called, and the
        // handle stored there. Both read as not held.
        void* const* lock = static_cast<void* const*>(g_singleMutex);
        WriteText(fd, lock != nullptr && *lock != nullptr ? "held" : "not held");
        WriteText(fd, "\n\nStack:\n");
        void* frames[kMaxFrames];
        // The frames are written straight to the file by backtrace_symbols_fd, since
        // backtrace_symbols would allocate memory, which may hang or fail after a crash in the
        // heap.
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        WriteText(fd, "\nLast lines of the log:\n");
        WriteLogTail(fd);
        ::fsync(fd);
        ::close(fd);
        // The marker comes last, after the report is flushed and closed, so a report that was
        // broken off halfway is not announced.
        const int marker = ::open(g_pendingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (marker >= 0)
            ::close(marker);
    }
    LetSignalGoOn(sig);
}

// For Install only: the time zone work of localtime_r has no place in a signal handler. A result
// that does not fit into 64 bytes gives an empty text.
std::string Stamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, format, &tm));
}

} // namespace

// Looks for the words anywhere in the line, also inside longer ones: "auth" finds "Authorization",
// and "key" also hits "keyboard", so a harmless line may be left out. It works on the bytes alone,
// without a NUL, a locale or an allocation, because the handler calls it.
bool LineMayHoldSecret(const char* line, std::size_t length) {
    static const char* const kWords[] = {"password", "passwd", "pwd",  "community", "secret",
                                         "key",      "token",  "auth", "credential"};
    for (const char* word : kWords) {
        const std::size_t n = std::strlen(word);
        // Adding on the left keeps the unsigned arithmetic from wrapping when the line is shorter
        // than the word.
        for (std::size_t at = 0; at + n <= length; ++at) {
            std::size_t i = 0;
            while (i < n) {
                char c = line[at + i];
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
                if (c != word[i])
                    break;
                ++i;
            }
            if (i == n)
                return true;
        }
    }
    return false;
}

bool Install(const ReporterSettings& settings) {
    std::error_code ec;
    std::filesystem::create_directories(settings.reportFolder, ec);
    // create_directories also answers false for a folder that is there already, so the folder
    // itself is checked.
    if (!std::filesystem::is_directory(settings.reportFolder, ec))
        return false;
    // The time comes first so that names sort by start; the process id separates programs started
    // in the same second.
    const std::string name = "crash-" + Stamp("%Y%m%d-%H%M%S") + "-" + std::to_string(::getpid()) + ".txt";
    const std::string report = (settings.reportFolder / name).string();
    const std::string header = "Mapdesk crash report\nProgram version: " + settings.programVersion +
                               "\nStarted: " + Stamp("%Y-%m-%d %H:%M:%S") + "\n";
    // All texts are in place before this call sets a handler, so a signal finds complete buffers.
    if (!CopyInto(g_reportPath, sizeof g_reportPath, report) ||
        !CopyInto(g_pendingPath, sizeof g_pendingPath, report + kPendingSuffix) ||
        !CopyInto(g_logPath, sizeof g_logPath, settings.logFile.string()) ||
        !CopyInto(g_header, sizeof g_header, header))
        return false;
    // The first backtrace loads what it needs; done here, the handler's call allocates nothing.
    void* frame[1];
    ::backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    // Without this flag the handler would run on the stack that has just overflowed and fault at
    // once. sigaltstack registers the other stack for the calling thread.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals)
        if (::sigaction(sig, &action, nullptr) != 0)
            return false;
    g_inHandler = 0;
    return true;
}

std::filesystem::path ReportPath() {
    return g_reportPath;
}

void SetSingleMutex(void* handleAddress) {
    g_singleMutex = handleAddress;
}

std::vector<std::filesystem::path> TakePendingReports(const std::filesystem::path& reportFolder) {
    std::vector<std::filesystem::path> reports;
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec and gives an empty list, not an
    // exception.
    for (auto it = std::filesystem::directory_iterator(reportFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path marker = it->path();
        if (marker.extension() != kPendingSuffix)
            continue;
        std::filesystem::path report = marker;
        // Without an argument this removes the last extension: crash-....txt.pending becomes
        // crash-....txt.
        report.replace_extension();
        std::error_code removed;
        // The marker goes before the report is looked at, so one whose report was deleted is
        // cleared away as well.
        std::filesystem::remove(marker, removed);
        if (std::filesystem::is_regular_file(report, removed))
            reports.push_back(report);
    }
    // A directory lists its entries in no fixed order. The names carry the time of Install, so
    // oldest means the earliest start, not the earliest crash.
    std::sort(reports.begin(), reports.end());
    return reports;
}

} // namespace crashcatch
