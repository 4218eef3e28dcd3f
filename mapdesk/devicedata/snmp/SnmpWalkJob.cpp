// The SNMP walk tool's work: checks, the walk on a worker thread and the
// result file.
#include "devicedata/SnmpWalkJob.h"

#include "corelib/CGlobalSet.h"
#include "netprims/IpAddress.h"
#include "win32/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <thread>

namespace devicedata::snmpwalk {

WalkForm DefaultForm() {
    WalkForm form;
    form.community = iptools::DefaultCommunity();
    form.outputFile = QDir(QDir::homePath()).filePath(kDefaultFileName).toStdString();
    return form;
}

int SettingsPort() {
    const int port = CGlobalSet::GetConf().GetIntValue(iptools::kSettingsSection, kPortKey, kDefaultPort);
    return port >= 1 && port <= 65535 ? port : kDefaultPort;
}

std::string CheckForm(const WalkForm& form) {
    if (!IpAddress::isValidIpAddress(form.address))
        return kInvalidAddress;
    return {};
}

iptools::SnmpTarget MakeTarget(const WalkForm& form, int port) {
    iptools::SnmpTarget target;
    target.address = form.address;
    target.port = port;
    // The first button walks with SNMPv1, the second with SNMPv2c.
    target.version = form.versionIndex + 1;
    target.community = form.community;
    target.timeoutMs = kTimeoutMs;
    target.retries = kRetries;
    return target;
}

WalkOutcome RunWalk(const WalkForm& form, int port, const std::atomic<bool>* cancel) {
    WalkOutcome outcome;
    outcome.result = iptools::SnmpWalk(
        MakeTarget(form, port), form.mib,
        [&outcome](const iptools::SnmpVarbind& vb) { outcome.results[vb.oid] = vb.value; }, cancel,
        kMaxResults);
    return outcome;
}

bool WriteWalkFile(const std::string& path, const WalkResults& results, std::string& error) {
    if (path.empty()) {
        error = "no file name was given";
        return false;
    }
    // Written beside the old file and put in its place at the end, so that a
    // failed write leaves the old results whole.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString().toStdString();
        return false;
    }
    for (const auto& [oid, value] : results) {
        file.write(oid.data(), static_cast<qint64>(oid.size()));
        file.write("\n", 1);
        file.write(value.data(), static_cast<qint64>(value.size()));
        file.write("\n", 1);
    }
    if (!file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

SnmpWalkRun::~SnmpWalkRun() {
    Cancel();
}

bool SnmpWalkRun::Start(const WalkForm& form, int port, HWND window, UINT message) {
    if (IsRunning())
        return false;
    m_state = std::make_shared<State>();
    m_state->running = true;
    std::thread([state = m_state, form, port, window, message] {
        auto outcome = std::make_unique<WalkOutcome>(RunWalk(form, port, &state->cancel));
        {
            std::lock_guard guard(state->lock);
            state->outcome = std::move(outcome);
        }
        state->running = false;
        // A dialog that has gone drops the message; the state goes with the
        // last of its holders.
        if (!state->cancel)
            ::PostMessage(window, message, 0, 0);
    }).detach();
    return true;
}

bool SnmpWalkRun::IsRunning() const {
    return m_state && m_state->running;
}

void SnmpWalkRun::Cancel() {
    if (m_state)
        m_state->cancel = true;
}

std::unique_ptr<WalkOutcome> SnmpWalkRun::TakeOutcome() {
    if (!m_state)
        return nullptr;
    std::lock_guard guard(m_state->lock);
    return std::move(m_state->outcome);
}

} // namespace devicedata::snmpwalk
