// The process-wide state of the runs in progress; see RunProcessRecord.h.
// Only values some run changed are kept (the locale excepted, which has no
// hook and is read when the first run begins), so that a run that changes
// nothing costs next to nothing.
#include "RunProcessRecord.h"

#include "RunGuardedCalls.h"

#include <Python.h>
#include <log4cpp/Category.hh>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace taskcore {

namespace {

// An empty result means the folder could not be read, for instance because it was deleted; Restore
// then leaves the working folder as it is.
std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// With a null second argument setlocale only reports the locale. The text is copied because a
// later setlocale call may overwrite the C library's buffer.
std::string CurrentLocale() {
    const char* now = std::setlocale(LC_ALL, nullptr);
    return now ? now : "";
}

const char* LimitName(int resource) {
    switch (resource) {
// The # operator takes the argument as written, before macro expansion, so the text is the
// constant's name and not its number.
#define TASKCORE_LIMIT(name)                                                                                 \
    case name:                                                                                               \
        return #name;
        TASKCORE_LIMIT(RLIMIT_CPU)
        TASKCORE_LIMIT(RLIMIT_FSIZE)
        TASKCORE_LIMIT(RLIMIT_DATA)
        TASKCORE_LIMIT(RLIMIT_STACK)
        TASKCORE_LIMIT(RLIMIT_CORE)
        TASKCORE_LIMIT(RLIMIT_RSS)
        TASKCORE_LIMIT(RLIMIT_NPROC)
        TASKCORE_LIMIT(RLIMIT_NOFILE)
        TASKCORE_LIMIT(RLIMIT_MEMLOCK)
        TASKCORE_LIMIT(RLIMIT_AS)
        TASKCORE_LIMIT(RLIMIT_LOCKS)
        TASKCORE_LIMIT(RLIMIT_SIGPENDING)
        TASKCORE_LIMIT(RLIMIT_MSGQUEUE)
        TASKCORE_LIMIT(RLIMIT_NICE)
        TASKCORE_LIMIT(RLIMIT_RTPRIO)
        TASKCORE_LIMIT(RLIMIT_RTTIME)
#undef TASKCORE_LIMIT
    default:
        return "of an unknown resource";
    }
}

std::string LimitText(rlim_t value) {
    return value == RLIM_INFINITY ? "unlimited" : std::to_string(value);
}

// The text goes to the logger as an argument of "%s", so a percent sign in it is not read as a
// format. It is moved into the notes only after it was logged.
void Warn(std::vector<std::string>& notes, std::string text) {
    log4cpp::Category::getInstance("taskcore").warn("%s", text.c_str());
    notes.push_back(std::move(text));
}

} // namespace

ProcessRecord& ProcessRecord::Instance() {
    static auto* record = new ProcessRecord; // used by pool threads until the process ends
    return *record;
}

int ProcessRecord::RunsInProgress() const {
    std::lock_guard lock(m_mutex);
    return m_runs;
}

void ProcessRecord::RunBegins() {
    std::lock_guard lock(m_mutex);
    // The count is tested before it is raised: with runs A and B overlapping, A finds 0 and reads
    // the locale, B finds 1 and leaves A's value alone.
    if (m_runs++ == 0)
        m_locale = CurrentLocale();
}

void ProcessRecord::RunEnds(std::vector<std::string>& notes) {
    std::lock_guard lock(m_mutex);
    // The first test keeps the count from going below zero. Restore runs with m_mutex held, and as
    // that mutex is not recursive, nothing Restore calls may lock it again.
    if (m_runs > 0 && --m_runs == 0)
        Restore(notes);
}

// Only lowers the count. Even at zero nothing is put back here; values already kept stay until a
// later RunEnds brings the count to zero.
void ProcessRecord::RunAbandoned() {
    std::lock_guard lock(m_mutex);
    if (m_runs > 0)
        --m_runs;
}

void ProcessRecord::KeepEnvironment(const char* name) {
    std::lock_guard lock(m_mutex);
    // The first value wins: if a variable goes from 1 to 2 and then to 3, the second call returns
    // here and 1 is what gets put back.
    if (m_environment.count(name))
        return;
    const char* before = std::getenv(name);
    // An empty optional records that the variable was not set, which differs from set to empty
    // text: RestoreEnvironment removes the first and sets the second.
    m_environment[name] = before ? std::optional<std::string>(before) : std::nullopt;
}

void ProcessRecord::KeepFolder() {
    std::lock_guard lock(m_mutex);
    if (!m_folder)
        m_folder = CurrentFolder();
}

// The caller passes the old mask because umask() can report it only by setting a new one.
void ProcessRecord::KeepUmask(mode_t before) {
    std::lock_guard lock(m_mutex);
    if (!m_umask)
        m_umask = before;
}

void ProcessRecord::KeepLimit(int resource) {
    std::lock_guard lock(m_mutex);
    // Numbers outside the known resources are ignored here, before they reach getrlimit.
    if (resource < 0 || resource >= RLIM_NLIMITS || m_limits.count(resource))
        return;
    rlimit before{};
    if (::getrlimit(resource, &before) == 0)
        m_limits[resource] = before;
}

void ProcessRecord::KeepSwitchInterval() {
    std::lock_guard lock(m_mutex);
    if (!m_switchInterval)
        m_switchInterval = _PyEval_GetSwitchInterval();
}

void ProcessRecord::KeepSocketTimeout() {
    std::lock_guard lock(m_mutex);
    if (!m_socketTimeout)
        m_socketTimeout = guardedcalls::SocketTimeout();
}

void ProcessRecord::RestoreEnvironment() {
    // The C library reads TZ once: localtime_r keeps a zone the run set
    // until it is read again.
    const bool zone = m_environment.count("TZ") > 0;
    for (const auto& [name, value] : m_environment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // Emptied so that the next group of runs records its own first values; whether TZ was among
    // the names had to be looked up before this.
    m_environment.clear();
    if (zone)
        ::tzset();
}

void ProcessRecord::RestoreLimits(std::vector<std::string>& notes) {
    for (const auto& [resource, before] : m_limits) {
        rlimit now{};
        // A limit that cannot be read, or that is back at its old values, needs no call and no
        // note.
        if (::getrlimit(resource, &now) != 0 ||
            (now.rlim_cur == before.rlim_cur && now.rlim_max == before.rlim_max))
            continue;
        rlimit back = before;
        if (now.rlim_max < before.rlim_max) {
            // Only a privileged process may raise a hard limit again.
            back.rlim_max = now.rlim_max;
            // The soft limit may not exceed the hard one. With 1024 soft and 4096 hard before, and
            // the hard limit now 512, both become 512; a soft limit of 256 would come back whole.
            back.rlim_cur = std::min(before.rlim_cur, now.rlim_max);
            Warn(notes, std::string("The run lowered the hard limit ") + LimitName(resource) + " from " +
                            LimitText(before.rlim_max) + " to " + LimitText(now.rlim_max) +
                            ": it cannot be raised again and stays so for the program");
        }
        if (::setrlimit(resource, &back) != 0)
            Warn(notes, std::string("The limit ") + LimitName(resource) +
                            " that the run changed could not be put back: " + std::strerror(errno));
    }
    m_limits.clear();
}

// Called by RunEnds with the lock held. Each kept value is cleared once handled, since the Keep
// methods record only into an empty slot.
void ProcessRecord::Restore(std::vector<std::string>& notes) {
    RestoreEnvironment();
    if (m_folder) {
        if (!m_folder->empty() && ::chdir(m_folder->c_str()) != 0)
            log4cpp::Category::getInstance("taskcore")
                .warn("cannot go back to the folder %s", m_folder->c_str());
        m_folder.reset();
    }
    if (m_umask) {
        ::umask(*m_umask);
        m_umask.reset();
    }
    // No Keep method records a locale change, so it is found by comparing with the text read when
    // the first run began.
    if (CurrentLocale() != m_locale)
        std::setlocale(LC_ALL, m_locale.c_str());
    RestoreLimits(notes);
    if (m_switchInterval) {
        _PyEval_SetSwitchInterval(*m_switchInterval);
        m_switchInterval.reset();
    }
    if (m_socketTimeout) {
        guardedcalls::SetSocketTimeout(*m_socketTimeout);
        m_socketTimeout.reset();
    }
}

} // namespace taskcore
