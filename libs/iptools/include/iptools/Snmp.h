// Iptools' SNMP client: walk a subtree, get single objects, and read a
// device's system name and interface table, over SNMP v1, v2c and v3.
// Every call opens a session of its own and closes it before returning, so
// calls may run at the same time on different threads (never on the GUI
// thread: a call blocks for up to timeoutMs * (retries + 1) per request).
// Communities and passwords are secrets: no text this library returns or
// logs contains them.
#pragma once

#include "netprims/DeviceSetting.h" // KOMP_Snmpv3

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace iptools {

// Where and how to ask. version uses the codes of DeviceSetting and
// KOMP_SnmpRoInfo: 1 SNMPv1, 2 SNMPv2c, 3 SNMPv3 (then v3 is used and the
// community is not).
struct SnmpTarget {
    std::string address; // dotted IPv4 address
    int port = 161;
    int version = 2;
    std::string community; // secret
    KOMP_Snmpv3 v3;        // its passwords are secrets
    int timeoutMs = 1000;  // per request
    int retries = 1;       // requests sent again after a time-out
};

enum class SnmpStatus {
    Ok,
    InvalidTarget, // bad address, port, version, OID or v3 settings
    Timeout,       // no answer (closed port, wrong community: an agent stays silent)
    AuthError,     // v3: unknown user, wrong password or security level
    AgentError,    // the agent answered with an error status
    Cancelled,     // the cancel flag was set
    Failed,        // anything else (no socket, malformed answer, looping agent)
};

// status with a short English text that says why (empty when Ok). The text
// names the address and port but never a community or password.
struct SnmpResult {
    SnmpStatus status = SnmpStatus::Ok;
    std::string error;
    bool ok() const { return status == SnmpStatus::Ok; }
};

enum class SnmpValueType {
    Integer,
    OctetString,
    Oid,
    IpAddress,
    Counter32,
    Gauge32,
    TimeTicks,
    Opaque,
    Counter64,
    Null,
    Other,
};

// One answered object. oid is numeric dotted text ("1.3.6.1.2.1.1.5.0");
// value is its text: decimal for the numbers, dotted for addresses and
// OIDs, the octets themselves for a printable string and two-digit hex
// octets separated by spaces ("00 1A 2B") for any other string; octets
// keeps a string's raw bytes.
struct SnmpVarbind {
    std::string oid;
    SnmpValueType type = SnmpValueType::Null;
    std::string value;
    std::string octets;
};

// Walks the subtree under rootOid (numeric dotted text, a leading dot
// allowed) and calls sink once per object, in the agent's order, on the
// calling thread. Uses GETNEXT for v1 and GETBULK for v2c and v3. Ends at
// the end of the subtree, after maxResults objects (Ok then too), on an
// error, or when *cancel becomes true (checked before every request and
// every object; a request under way runs to its answer or time-out).
// A root that names one object (sysName.0) gives that object; an empty
// subtree is Ok with no calls.
SnmpResult SnmpWalk(const SnmpTarget& target, const std::string& rootOid,
                    const std::function<void(const SnmpVarbind&)>& sink,
                    const std::atomic<bool>* cancel = nullptr, std::size_t maxResults = 65535);

// Gets the given objects in one request. On Ok, values holds one entry per
// OID in the same order; an object the agent does not have comes back with
// type Null and an empty value (an SNMPv1 agent refuses the whole request
// instead: AgentError).
SnmpResult SnmpGet(const SnmpTarget& target, const std::vector<std::string>& oids,
                   std::vector<SnmpVarbind>& values, const std::atomic<bool>* cancel = nullptr);

// sysName.0, sysObjectID.0 (dotted text) and sysDescr.0.
struct SnmpSystemInfo {
    std::string sysName;
    std::string sysObjectID;
    std::string sysDescr;
};
SnmpResult GetSysName_SysObjectID(const SnmpTarget& target, SnmpSystemInfo& info,
                                  const std::atomic<bool>* cancel = nullptr);

// One row of the interface table with the IPv4 addresses the agent's
// address table gives it.
struct SnmpInterface {
    int index = 0;           // ifIndex
    std::string descr;       // ifDescr
    int type = 0;            // ifType (IANAifType number)
    std::string physAddress; // ifPhysAddress as "00:1a:2b:3c:4d:5e"; empty when none
    std::string speed;       // ifSpeed in bits per second, decimal; empty when absent
    struct Address {
        std::string address; // ipAdEntAddr
        std::string mask;    // ipAdEntNetMask
    };
    std::vector<Address> addresses; // in ascending address order
};

// Walks ifIndex, ifDescr, ifType, ifSpeed, ifPhysAddress and the address
// table (ipAdEntIfIndex, ipAdEntNetMask). Rows come in ifIndex order. An
// agent without an address table gives rows without addresses (Ok).
SnmpResult GetInterfaces(const SnmpTarget& target, std::vector<SnmpInterface>& interfaces,
                         const std::atomic<bool>* cancel = nullptr);

// The interface table as four text maps. The interface key is the ifIndex
// as ten-digit zero-padded decimal, so that the maps run in ifIndex order.
struct SnmpInterfaceMaps {
    std::map<std::string, std::string> names;     // key -> ifDescr
    std::map<std::string, std::string> addresses; // key -> first address
    std::map<std::string, std::string> masks;     // address -> mask (every address)
    std::map<std::string, std::string> speeds;    // key -> ifSpeed text
};
SnmpInterfaceMaps ToInterfaceMaps(const std::vector<SnmpInterface>& interfaces);

// The community an SNMP form starts with is a user setting, not a constant
// of the program: key "community" of section "snmp" of the user's global
// settings (CGlobalSet: canvas.ini over the installation's fix_Canvas.ini,
// which ships the default). Empty when neither file has one.
inline constexpr const char* kSettingsSection = "snmp";
inline constexpr const char* kCommunityKey = "community";
std::string DefaultCommunity();

} // namespace iptools
