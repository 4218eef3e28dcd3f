// The call record is shared by every thread that may reach a stand-in
// (start-up runs on the GUI thread, the RPC server on its own).
#include "outside/CallLog.h"

#include <algorithm>
#include <mutex>

namespace outside {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
} // namespace

void RecordCall(const std::string& call) {
    std::lock_guard lock(Mutex());
    Log().push_back(call);
}

std::vector<std::string> Calls() {
    std::lock_guard lock(Mutex());
    return Log();
}

void ClearCalls() {
    std::lock_guard lock(Mutex());
    Log().clear();
}

bool WasCalled(const std::string& call) {
    return IndexOfCall(call) >= 0;
}

int IndexOfCall(const std::string& call) {
    std::lock_guard lock(Mutex());
    auto& log = Log();
    auto it = std::find(log.begin(), log.end(), call);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

} // namespace outside
