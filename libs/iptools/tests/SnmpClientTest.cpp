// The SNMP client against a loopback snmpd: walks and gets in every version,
// the device queries, and how each failure is told (quickly, and without a
// secret in the text).
#include "iptools/Snmp.h"
#include "testsupport/SnmpAgent.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using iptools::SnmpStatus;
using iptools::SnmpTarget;
using iptools::SnmpVarbind;

const char* const kSystem = "1.3.6.1.2.1.1";
const char* const kSysName = "1.3.6.1.2.1.1.5.0";

// GoogleTest builds a new fixture for each test, so no test shares an agent object with another.
// Start the agent before calling Target, which reads the port from it.
class SnmpClientTest : public ::testing::Test {
protected:
    // Fills in the community and the v3 credentials whatever the version, so a test can switch to
    // version 3 by changing that one field.
    SnmpTarget Target(int version) const {
        SnmpTarget target;
        target.address = "127.0.0.1";
        target.port = m_agent.port();
        target.version = version;
        target.community = m_agent.options().community;
        target.v3.user = m_agent.options().v3User;
        target.v3.securityLevel = 2;
        target.v3.authProtocol = 1; // SHA
        target.v3.authPassword = m_agent.options().v3AuthPassword;
        target.v3.privProtocol = 1; // AES
        target.v3.privPassword = m_agent.options().v3PrivPassword;
        return target;
    }

    // Returns whatever reached the sink, even when the walk failed, so callers must look at result
    // as well. It passes no cancel flag; the cancel test calls SnmpWalk itself.
    static std::vector<SnmpVarbind> Walk(const SnmpTarget& target, const std::string& root,
                                         iptools::SnmpResult& result, std::size_t maxResults = 65535) {
        std::vector<SnmpVarbind> out;
        result = iptools::SnmpWalk(
            target, root, [&](const SnmpVarbind& vb) { out.push_back(vb); }, nullptr, maxResults);
        return out;
    }

    testsupport::SnmpAgent m_agent;
};

TEST_F(SnmpClientTest, WalksTheSystemGroupInEveryVersion) {
    MAPDESK_START_SNMP_AGENT(m_agent);
    // Version 1 walks with GETNEXT and the others with GETBULK, so the same expectations cover
    // both request loops.
    for (int version : {1, 2, 3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        iptools::SnmpResult result;
        auto objects = Walk(Target(version), kSystem, result);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_GE(objects.size(), 7u);
        bool sawName = false;
        for (size_t i = 0; i < objects.size(); ++i) {
            // rfind with position 0 is a prefix test. The closing dot matters: without it
            // 1.3.6.1.2.1.10 would pass as part of the system group.
            EXPECT_EQ(objects[i].oid.rfind("1.3.6.1.2.1.1.", 0), 0u) << objects[i].oid;
            if (objects[i].oid == kSysName) {
                sawName = true;
                EXPECT_EQ(objects[i].type, iptools::SnmpValueType::OctetString);
                EXPECT_EQ(objects[i].value, m_agent.options().sysName);
            }
            if (objects[i].oid == "1.3.6.1.2.1.1.2.0") {
                EXPECT_EQ(objects[i].type, iptools::SnmpValueType::Oid);
            }
        }
        EXPECT_TRUE(sawName);
    }
}

TEST_F(SnmpClientTest, WalkLimitsLeafRootsAndCancel) {
    MAPDESK_START_SNMP_AGENT(m_agent);
    iptools::SnmpResult result;
    // The limit is below the bulk size of 20, so this checks that a walk stops at exactly the
    // number asked for.
    EXPECT_EQ(Walk(Target(2), "1.3.6.1.2.1", result, 3).size(), 3u);
    EXPECT_TRUE(result.ok());

    // A root that is one object gives that object.
    auto leaf = Walk(Target(2), "." + std::string(kSysName), result);
    // The leading dot also exercises ParseOid. Nothing lies under sysName.0, so the object comes
    // from the GET that SnmpWalk sends after an empty walk.
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(leaf.size(), 1u);
    EXPECT_EQ(leaf[0].value, m_agent.options().sysName);

    // Nothing under the root (a private arc snmpd does not serve).
    EXPECT_TRUE(Walk(Target(2), "1.3.6.1.4.1.99999.7", result).empty());
    // An empty subtree is a success, even though the GET that follows finds no object either.
    EXPECT_TRUE(result.ok()) << result.error;

    // Cancel stops at once, inside an answer too.
    std::atomic<bool> cancel{false};
    int seen = 0;
    result = iptools::SnmpWalk(
        Target(2), "1.3.6.1.2.1",
        [&](const SnmpVarbind&) {
            // Sets the flag from inside the sink. The walk reads it before handling the next
            // object, so the count must stay at 5 even if the answer in hand holds 20 objects.
            if (++seen == 5)
                cancel = true;
        },
        &cancel);
    EXPECT_EQ(result.status, SnmpStatus::Cancelled);
    EXPECT_EQ(seen, 5);
}

TEST_F(SnmpClientTest, ReadsSystemNameAndInterfaces) {
    MAPDESK_START_SNMP_AGENT(m_agent);
    for (int version : {2, 3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        iptools::SnmpSystemInfo info;
        auto result = iptools::GetSysName_SysObjectID(Target(version), info);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(info.sysName, m_agent.options().sysName);
        // Everything under 1.3.6.1.4.1 is the enterprises arc, where vendors' own object
        // identifiers live.
        EXPECT_EQ(info.sysObjectID.rfind("1.3.6.1.4.1.", 0), 0u) << info.sysObjectID;
        EXPECT_FALSE(info.sysDescr.empty());

        std::vector<iptools::SnmpInterface> rows;
        result = iptools::GetInterfaces(Target(version), rows);
        ASSERT_TRUE(result.ok()) << result.error;
        // Points into rows, so rows must not change while it is in use.
        const iptools::SnmpInterface* loopback = nullptr;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                // Strictly less, so this rules out duplicate interface indexes as well as wrong
                // order.
                EXPECT_LT(rows[i - 1].index, rows[i].index);
            }
            if (rows[i].descr == "lo")
                loopback = &rows[i];
        }
        ASSERT_NE(loopback, nullptr);
        EXPECT_EQ(loopback->type, 24); // softwareLoopback
        EXPECT_FALSE(loopback->speed.empty());
        ASSERT_FALSE(loopback->addresses.empty());
        EXPECT_EQ(loopback->addresses[0].address, "127.0.0.1");
        EXPECT_EQ(loopback->addresses[0].mask, "255.0.0.0");

        auto maps = iptools::ToInterfaceMaps(rows);
        char key[16];
        // The maps are keyed by the index padded with zeros to ten digits: index 1 becomes
        // "0000000001". Ten digits hold the largest 32-bit int, 2147483647. The masks are keyed by
        // address instead.
        std::snprintf(key, sizeof key, "%010d", loopback->index);
        EXPECT_EQ(maps.names[key], "lo");
        EXPECT_EQ(maps.addresses[key], "127.0.0.1");
        EXPECT_EQ(maps.masks["127.0.0.1"], "255.0.0.0");
        EXPECT_EQ(maps.speeds[key], loopback->speed);
    }
}

// Each failure comes back with its status, in about the time-out, and with
// a text that names the peer but no secret.
TEST_F(SnmpClientTest, FailuresAreToldQuicklyWithoutSecrets) {
    MAPDESK_START_SNMP_AGENT(m_agent);
    // One way to spoil a good version 2 target, and the status that must come back. Cases about v3
    // set the version themselves.
    struct Case {
        const char* what;
        std::function<void(SnmpTarget&)> change;
        SnmpStatus status;
    };
    const int closedPort = testsupport::SnmpAgent::FreeUdpPort();
    // A wrong community is expected as a time-out, since the walk gets no answer to tell it from a
    // closed port, while v3 failures can be named as AuthError. "wrongAuth9" is long enough to be
    // tried against the agent; "short" is refused as an invalid target.
    const std::vector<Case> cases = {
        {"closed port", [&](SnmpTarget& t) { t.port = closedPort; }, SnmpStatus::Timeout},
        {"closed port v3", [&](SnmpTarget& t) { t.port = closedPort, t.version = 3; }, SnmpStatus::Timeout},
        {"wrong community", [](SnmpTarget& t) { t.community = "notTheOne9"; }, SnmpStatus::Timeout},
        {"wrong auth password", [](SnmpTarget& t) { t.version = 3, t.v3.authPassword = "wrongAuth9"; },
         SnmpStatus::AuthError},
        {"unknown user", [](SnmpTarget& t) { t.version = 3, t.v3.user = "nobodyHere"; },
         SnmpStatus::AuthError},
        {"short auth password", [](SnmpTarget& t) { t.version = 3, t.v3.authPassword = "short"; },
         SnmpStatus::InvalidTarget},
        {"no community", [](SnmpTarget& t) { t.community.clear(); }, SnmpStatus::InvalidTarget},
        {"bad address", [](SnmpTarget& t) { t.address = "127.0.0"; }, SnmpStatus::InvalidTarget},
        {"bad port", [](SnmpTarget& t) { t.port = 70000; }, SnmpStatus::InvalidTarget},
        {"bad version", [](SnmpTarget& t) { t.version = 4; }, SnmpStatus::InvalidTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnmpTarget target = Target(2);
        // Short waits keep the time-out cases well under the 3000 ms bound checked below. They are
        // set before change runs, so a case could override them.
        target.timeoutMs = 300;
        target.retries = 1;
        c.change(target);
        // The steady clock cannot jump when the system time is adjusted.
        const auto start = std::chrono::steady_clock::now();
        iptools::SnmpResult result;
        auto objects = Walk(target, kSystem, result);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        EXPECT_EQ(result.status, c.status) << result.error;
        EXPECT_TRUE(objects.empty());
        EXPECT_LT(ms, 3000);
        EXPECT_FALSE(result.error.empty());
        // Reads the target after the change, so the wrong passwords are looked for too, not just
        // the agent's real ones.
        for (const std::string& secret : {target.community, target.v3.authPassword, target.v3.privPassword}) {
            // Searching for an empty string succeeds at position 0, so the "no community" case
            // would fail without this check.
            if (!secret.empty()) {
                EXPECT_EQ(result.error.find(secret), std::string::npos) << result.error;
            }
        }
        if (c.status == SnmpStatus::Timeout) {
            EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
        }
    }
    iptools::SnmpResult result;
    // Names are not looked up in MIB files: ParseOid refuses the first letter, before a session is
    // opened.
    Walk(Target(2), "iso.org.dod", result);
    EXPECT_EQ(result.status, SnmpStatus::InvalidTarget);
}

} // namespace
