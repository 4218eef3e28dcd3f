// The generic device page's SNMP query on a worker thread.
#include "devicedata/GenericDeviceSnmp.h"

#include <thread>

namespace devicedata::generic {

// Runs one SNMP query on a detached worker thread and hands the answer back through a state block
// shared by the object and the worker. Start launches the worker, which calls Read, stores the
// answer and posts the caller's message; TakeAnswer then collects it. Destruction only raises the
// cancel flag without waiting, because the worker's own shared pointer keeps the state alive.
SnmpQuery::~SnmpQuery() {
    if (m_state)
        m_state->cancel = true;
}

bool SnmpQuery::Start(const iptools::SnmpTarget& target, bool withSysName, HWND window, UINT message) {
    if (IsRunning())
        return false;
    m_state = std::make_shared<State>();
    m_state->running = true;
    std::thread([state = m_state, target, withSysName, window, message] {
        auto answer = std::make_unique<SnmpQueryAnswer>(Read(target, withSysName, &state->cancel));
        {
            std::lock_guard guard(state->lock);
            state->answer = std::move(answer);
        }
        // Cleared after the answer is stored and before the message is posted, so its handler
        // finds the answer and can call Start again at once.
        state->running = false;
        // A window that has gone drops the message; the state goes with the
        // last of its holders.
        if (!state->cancel)
            ::PostMessage(window, message, 0, 0);
    }).detach();
    return true;
}

bool SnmpQuery::IsRunning() const {
    return m_state && m_state->running;
}

std::unique_ptr<SnmpQueryAnswer> SnmpQuery::TakeAnswer() {
    if (!m_state)
        return nullptr;
    std::lock_guard guard(m_state->lock);
    // The move leaves null behind, so a second call for the same run returns null.
    return std::move(m_state->answer);
}

SnmpQueryAnswer SnmpQuery::Read(const iptools::SnmpTarget& target, bool withSysName,
                                const std::atomic<bool>* cancel) {
    SnmpQueryAnswer answer;
    if (withSysName) {
        iptools::SnmpSystemInfo info;
        const iptools::SnmpResult r = iptools::GetSysName_SysObjectID(target, info, cancel);
        // Any failure other than a timeout or cancel falls through: the interfaces are still read,
        // and sysNameRead is not set.
        if (r.ok()) {
            answer.sysNameRead = true;
            answer.sysName = info.sysName;
        } else if (r.status == iptools::SnmpStatus::Timeout || r.status == iptools::SnmpStatus::Cancelled) {
            // A device that does not answer is not asked a second time.
            answer.error = r.error;
            return answer;
        }
    }
    std::vector<iptools::SnmpInterface> interfaces;
    const iptools::SnmpResult r = iptools::GetInterfaces(target, interfaces, cancel);
    if (!r.ok()) {
        answer.error = r.error;
        return answer;
    }
    const iptools::SnmpInterfaceMaps maps = iptools::ToInterfaceMaps(interfaces);
    answer.maps = SnmpMaps{maps.names, maps.addresses, maps.masks, maps.speeds};
    answer.ok = true;
    return answer;
}

} // namespace devicedata::generic
