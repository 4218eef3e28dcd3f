// Runners' holds on their task results (see RunResultHolds.h). The read
// lock is taken and given back under the same mutex that counts it, so that
// "no hold" means that no runner's lock is left.
#include "RunResultHolds.h"

#include "taskcore/PESTaskResult.h"

namespace taskcore {

RunResultHolds& RunResultHolds::Instance() {
    static auto* holds = new RunResultHolds; // runners may outlive static destruction
    return *holds;
}

void RunResultHolds::Take(PESTaskResult* result) {
    if (!result)
        return;
    result->GetReadWriteSync().LockRead();
    std::lock_guard lock(m_mutex);
    ++m_holds[result].count;
}

void RunResultHolds::Let(PESTaskResult* result, const std::function<void()>& tellEnd) {
    if (!result)
        return;
    std::lock_guard lock(m_mutex);
    auto it = m_holds.find(result);
    if (it != m_holds.end() && --it->second.count <= 0) {
        if (it->second.endWaits && tellEnd)
            tellEnd();
        m_holds.erase(it);
    }
    result->GetReadWriteSync().UnloadRead();
}

bool RunResultHolds::EndWhenLet(PESTaskResult* result) {
    std::lock_guard lock(m_mutex);
    auto it = m_holds.find(result);
    if (it == m_holds.end() || it->second.count <= 0)
        return false;
    it->second.endWaits = true;
    return true;
}

bool RunResultHolds::AnyHeld() const {
    std::lock_guard lock(m_mutex);
    return !m_holds.empty();
}

std::function<bool()>& EndingRunStopped() {
    thread_local std::function<bool()> stopped;
    return stopped;
}

} // namespace taskcore
