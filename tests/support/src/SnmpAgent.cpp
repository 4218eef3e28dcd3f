// Starts and stops the loopback snmpd of the tests. The agent reads only the
// configuration written here (-C -c), keeps its persistent data in the
// fixture's folder and loads no MIB files (it needs none to answer).
#include "testsupport/SnmpAgent.h"

#include "iptools/Snmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace testsupport {

// Writes a private snmpd configuration into a temporary folder, runs snmpd on a loopback port and
// waits until it answers a request. Start clears what an earlier run left, then tries StartOnce up
// to three times with Stop after each failure. StartOnce leaves its folder and process in the
// members even when it fails, so Stop is where the output is collected and both are released. The
// options are kept in the object because each attempt writes its configuration anew.
SnmpAgent::SnmpAgent() = default;

SnmpAgent::~SnmpAgent() {
    Stop();
}

bool SnmpAgent::Available() {
    return QFileInfo(Program()).isExecutable();
}

// Binds a UDP socket to port 0, which makes the kernel pick a free port, and reads the choice back
// with getsockname. The result is 0 when a step fails. The port is held only until the close, so
// it can be taken again before snmpd binds it.
int SnmpAgent::FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool SnmpAgent::Start() {
    return Start(Options());
}

bool SnmpAgent::Start(const Options& options) {
    Stop();
    // Cleared here and not in Stop, so the log gathers the output of all attempts of one Start.
    m_log.clear();
    m_options = options;
    // Another process may take the free port between the probe and snmpd's
    // bind: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOnce())
            return true;
        Stop();
    }
    return false;
}

bool SnmpAgent::StartOnce() {
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = "cannot create the agent's folder";
        return false;
    }
    // Asked for anew on each attempt: a port lost to another process is not tried again on
    // purpose.
    m_port = FreeUdpPort();
    if (m_port == 0) {
        m_error = "no free loopback UDP port";
        return false;
    }
    const QString root = m_dir->path();
    QDir(root).mkpath("persist");
    QDir(root).mkpath("mibs");
    const QString confPath = root + "/snmpd.conf";
    QFile conf(confPath);
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = "cannot write " + confPath.toStdString();
        return false;
    }
    const std::string text = "rocommunity " + m_options.community + " 127.0.0.1\n" + "createUser " +
                             m_options.v3User + " SHA \"" + m_options.v3AuthPassword + "\" AES \"" +
                             m_options.v3PrivPassword + "\"\n" + "rouser " + m_options.v3User + " priv\n" +
                             "sysName " + m_options.sysName + "\n" + "sysLocation loopback\n" +
                             "sysContact tests\n" + "sysServices 72\n";
    conf.write(text.c_str());
    // Closing flushes the text to disk; snmpd, started below, must find the complete file.
    conf.close();

    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SNMP_PERSISTENT_DIR", root + "/persist");
    env.insert("SNMPCONFPATH", root + "/persist");
    env.insert("MIBS", "");
    env.insert("MIBDIRS", root + "/mibs");
    m_process->setProcessEnvironment(env);
    // Both output streams arrive in one channel, so readAll in Stop and log gets all of it.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The agent ends with the test program, even one that is killed.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(Program(), {"-f", "-Lo", "-C", "-c", confPath, QString("udp:127.0.0.1:%1").arg(m_port)});
    if (!m_process->waitForStarted(5000)) {
        m_error = "snmpd did not start: " + m_process->errorString().toStdString();
        return false;
    }

    iptools::SnmpTarget target;
    target.address = "127.0.0.1";
    target.port = m_port;
    target.version = 2;
    target.community = m_options.community;
    target.timeoutMs = 200;
    target.retries = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A started process is not yet a listening one, so the agent is polled with a real request.
    // One that goes unanswered costs about 250 ms (200 ms timeout, 50 ms pause), which makes some
    // 40 tries in the ten seconds. Any good answer counts; its value is not compared.
    while (std::chrono::steady_clock::now() < deadline) {
        if (m_process->state() != QProcess::Running) {
            m_error = "snmpd ended at once (port " + std::to_string(m_port) + ")";
            return false;
        }
        std::vector<iptools::SnmpVarbind> values;
        if (iptools::SnmpGet(target, {"1.3.6.1.2.1.1.5.0"}, values).ok())
            return true;
        QThread::msleep(50);
    }
    m_error = "snmpd did not answer on port " + std::to_string(m_port);
    return false;
}

// Asks the agent to end, waits up to three seconds, then kills it. Without a process or folder it
// does nothing, so it can be called repeatedly.
void SnmpAgent::Stop() {
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
        // Read before the reset, which discards whatever the process object still buffers.
        m_log += m_process->readAll().toStdString();
        m_process.reset();
    }
    // Removed last, since the agent keeps its persistent data there until it has ended.
    m_dir.reset();
}

// Reading drains the process's buffer, so the new output is appended to m_log and the whole is
// returned; a second call loses nothing.
std::string SnmpAgent::log() const {
    if (m_process)
        m_log += m_process->readAll().toStdString();
    return m_log;
}

} // namespace testsupport
