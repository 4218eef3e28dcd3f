// A real SNMP agent on the loopback for tests: Debian's snmpd started with a
// configuration of its own (a read-only community, one SNMPv3 user with
// authentication and privacy, a fixed sysName) on udp:127.0.0.1:<free port>,
// with its own persistent folder, never the system's. It answers until the
// object goes away. Tests skip with a message where snmpd is not installed.
#pragma once

#include <memory>
#include <string>

class QProcess;
class QTemporaryDir;

namespace testsupport {

class SnmpAgent {
public:
    struct Options {
        std::string community = "mdWalkRo7";
        std::string sysName = "mapdesk-snmp-agent";
        std::string v3User = "mdv3user";
        std::string v3AuthPassword = "mdAuthPass1"; // SHA
        std::string v3PrivPassword = "mdPrivPass1"; // AES
    };

    SnmpAgent();
    ~SnmpAgent(); // stops the agent
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    static const char* Program() { return "/usr/sbin/snmpd"; }
    static bool Available();

    // Writes the configuration, starts snmpd and waits until it answers a
    // get of sysName.0 (at most about ten seconds). False, with error()
    // saying why, when it does not.
    bool Start(const Options& options);
    bool Start();
    void Stop();

    int port() const { return m_port; }
    const Options& options() const { return m_options; }
    const std::string& error() const { return m_error; }
    // What the agent wrote (it logs to its standard output).
    std::string log() const;

    // A loopback UDP port no one listens on at the moment of the call.
    static int FreeUdpPort();

private:
    bool StartOnce();

    Options m_options;
    int m_port = 0;
    std::string m_error;
    mutable std::string m_log;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
};

} // namespace testsupport

// Skips the current test when snmpd is missing; fails it when snmpd is there
// but does not come up.
#define MAPDESK_START_SNMP_AGENT(agent, ...)                                                                 \
    do {                                                                                                     \
        if (!testsupport::SnmpAgent::Available())                                                            \
            GTEST_SKIP() << "snmpd is not installed (" << testsupport::SnmpAgent::Program()                  \
                         << "); install it with scripts/install-deps.sh";                                    \
        ASSERT_TRUE((agent).Start(__VA_ARGS__)) << (agent).error() << "\n" << (agent).log();                 \
    } while (0)
