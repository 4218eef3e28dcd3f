// The process-wide state that runs may change (the environment and the time
// zone read from it, the working folder, the file mode mask, the locale, the
// resource limits, the switch interval, the sockets' default timeout), kept
// once for all the runs in progress: a run that began while another run's
// change was in effect must not put that change back at its own end, so the
// values are those from before the first of the overlapping runs, and they
// are put back when the last of them ends.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace taskcore {

class ProcessRecord {
public:
    static ProcessRecord& Instance();

    // Interpreter lock held, as for everything below.
    void RunBegins();
    // When the run that ends is the last in progress, what the runs changed
    // is put back; what cannot be is told in `notes`.
    void RunEnds(std::vector<std::string>& notes);
    // A run is gone without its end (its interpreter was ended under it):
    // it no longer holds the others' changes.
    void RunAbandoned();
    int RunsInProgress() const;

    // Each keeps the value as it is now, at the first change since the
    // first run in progress began.
    void KeepEnvironment(const char* name);
    void KeepFolder();
    void KeepUmask(mode_t before);
    void KeepLimit(int resource);
    void KeepSwitchInterval();
    void KeepSocketTimeout(); // _socket's own getter reads it

private:
    ProcessRecord() = default;
    void Restore(std::vector<std::string>& notes);
    void RestoreEnvironment();
    void RestoreLimits(std::vector<std::string>& notes);

    mutable std::mutex m_mutex;
    int m_runs = 0;
    std::string m_locale;
    std::map<std::string, std::optional<std::string>> m_environment;
    std::optional<std::string> m_folder;
    std::optional<mode_t> m_umask;
    std::map<int, rlimit> m_limits;
    std::optional<unsigned long> m_switchInterval; // microseconds
    std::optional<double> m_socketTimeout;         // seconds; negative for none
};

} // namespace taskcore
