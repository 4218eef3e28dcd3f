// log4cpp set-up from the property file, with the user's log folder put into
// it, and a console appender when the file cannot be used.
#include "corelib/CoreLog.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"

#include <log4cpp/BasicLayout.hh>
#include <log4cpp/Category.hh>
#include <log4cpp/OstreamAppender.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/PropertyConfigurator.hh>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Taken by Configure and Shutdown, so appenders are not torn down while they are being set up. Get
// and ThreadLogScope do not take it.
std::mutex g_logMutex;

// Called with g_logMutex held. It first drops the root's appenders, so whatever a failed property
// file left behind does not log alongside the console.
void ConfigureConsole() {
    log4cpp::Category& root = log4cpp::Category::getRoot();
    root.removeAllAppenders();
    auto* appender = new log4cpp::OstreamAppender("console", &std::cerr);
    auto* layout = new log4cpp::PatternLayout();
    layout->setConversionPattern("%d{%Y-%m-%d %H:%M:%S.%l} %-5p [%c] %m%n");
    appender->setLayout(layout);
    // log4cpp takes ownership: the category deletes the appender and the appender its layout, so
    // neither is deleted here.
    root.addAppender(appender);
    root.setPriority(log4cpp::Priority::INFO);
}
// The log names servers, users and devices: only its owner reads it. The
// property file's appenders would create their files 0644, so each file they
// name is created 0600 first (they append to it); files an earlier version
// left readable are brought in line.
void KeepLogsPrivate(const std::string& properties, const fs::path& logDir) {
    std::istringstream lines(properties);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.rfind("log4cpp.appender.", 0) != 0)
            continue;
        const std::string key = line.substr(0, eq);
        // Only file names matter: "log4cpp.appender.A.fileName=/x/a.log" passes, with ".fileName"
        // as its last 9 characters, and yields "/x/a.log".
        if (key.size() < 9 || key.compare(key.size() - 9, 9, ".fileName") != 0)
            continue;
        std::string file = line.substr(eq + 1);
        // getline strips only the '\n', so a file with CRLF line ends would otherwise put a '\r'
        // into the name.
        while (!file.empty() && (file.back() == '\r' || file.back() == ' '))
            file.pop_back();
        // The mode counts only when open creates the file, so existing ones are left to the loop
        // below. O_NOFOLLOW makes the open fail on a symbolic link, and a failure just skips the
        // entry.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(logDir, ec)) {
        // Links are skipped because changing permissions through one would change its target.
        if (e.is_symlink(ec) || !e.is_regular_file(ec))
            continue;
        const fs::perms p = e.status(ec).permissions();
        if ((p & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
            fs::permissions(e.path(), fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove,
                            ec);
    }
}
} // namespace

// Returns true only when the property file was loaded; on a false return the root category logs to
// stderr.
bool CoreLog::Configure(const fs::path& path) {
    std::lock_guard lock(g_logMutex);
    std::string text;
    if (path.empty() || !fs::exists(path) || !ReadWholeFile(path, text)) {
        ConfigureConsole();
        return false;
    }
    const fs::path logDir = QVFileSystem::GetLogFolder();
    std::error_code ec;
    fs::create_directories(logDir, ec);
    // Must come before KeepLogsPrivate, which opens the names exactly as they stand in the text.
    text = StlHelper::replaceString(text, "${MAPDESK_LOG_DIR}", logDir.string());
    KeepLogsPrivate(text, logDir);
    // log4cpp reads only files: hand it the completed copy.
    fs::path tmp = QVFileSystem::GetTempFolder() / ("log-" + std::to_string(::getpid()) + ".property");
    // The process id in the name keeps two running programs from overwriting each other's copy.
    if (!WriteFileAtomic(tmp, text, 0600)) {
        ConfigureConsole();
        return false;
    }
    bool ok = true;
    try {
        log4cpp::PropertyConfigurator::configure(tmp.string());
    } catch (const std::exception& e) {
        std::cerr << "Logging: " << path << ": " << e.what() << "; logging to the console\n";
        ok = false;
    }
    // The copy is removed whether or not log4cpp accepted it, which is why the exception is caught
    // above instead of passed on.
    fs::remove(tmp, ec);
    if (!ok)
        ConfigureConsole();
    return ok;
}

bool CoreLog::ConfigureDefault() {
    return Configure(QVFileSystem::GetSystemConfFolder() / "fix_log.property");
}

void CoreLog::Shutdown() {
    std::lock_guard lock(g_logMutex);
    log4cpp::Category::shutdown();
}

log4cpp::Category& CoreLog::Get(const std::string& category) {
    return log4cpp::Category::getInstance(category);
}

// The kernel's thread id, the one system tools list, not the pthread handle.
unsigned long CurrentThreadIdForLog() {
    return static_cast<unsigned long>(::syscall(SYS_gettid));
}

ThreadLogScope::ThreadLogScope(const std::string& category, const std::string& name)
    : m_category(category), m_name(name) {
    log4cpp::Category::getInstance(m_category)
        .info(m_name + ", thread id is:" + std::to_string(CurrentThreadIdForLog()));
}

// The id is read again here, so the two messages agree only if the scope ends on the thread that
// began it.
ThreadLogScope::~ThreadLogScope() {
    log4cpp::Category::getInstance(m_category)
        .info(m_name + " exit, thread id is:" + std::to_string(CurrentThreadIdForLog()));
}
