// One Net-SNMP single session to one target, and the helpers the walk, get
// and device queries share: numeric OID text both ways and the value text
// of an answered object. Only the library's own sources include this (it
// brings in Net-SNMP's headers and their macros).
#pragma once

#include "iptools/Snmp.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <optional>
#include <vector>

namespace iptools::detail {

using OidVector = std::vector<oid>;

// Numeric dotted text ("1.3.6.1", ".1.3.6.1") to sub-identifiers; nullopt
// for anything else (names, empty parts, values beyond 32 bits, fewer than
// two or more than MAX_OID_LEN parts).
std::optional<OidVector> ParseOid(const std::string& text);
std::string OidText(const oid* name, size_t length);

// The varbind as the library hands it out (see SnmpVarbind).
SnmpVarbind MakeVarbind(const netsnmp_variable_list& vb);
// noSuchObject, noSuchInstance, endOfMibView.
bool IsException(const netsnmp_variable_list& vb);

class SnmpSession {
public:
    SnmpSession() = default;
    ~SnmpSession();
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;

    // Checks the target and opens the session (for v3 this already asks the
    // agent for its engine id, so it may time out).
    SnmpResult Open(const SnmpTarget& target);
    // Sends pdu (always consumed) and waits for the answer. On Ok, *response
    // holds it (the caller frees it with snmp_free_pdu); its error status is
    // the caller's to read.
    SnmpResult Request(netsnmp_pdu* pdu, netsnmp_pdu** response);

    int version() const { return m_version; }
    // "127.0.0.1 port 161", for error texts.
    const std::string& peerText() const { return m_peerText; }
    SnmpResult AgentError(long errstat) const;

private:
    SnmpResult LibraryError(int libErrno, const std::string& what) const;

    void* m_handle = nullptr;
    int m_version = 2;
    std::string m_peerText;
};

// Walks one subtree on an open session (see SnmpWalk).
SnmpResult WalkSubtree(SnmpSession& session, const OidVector& root,
                       const std::function<void(const SnmpVarbind&)>& sink, const std::atomic<bool>* cancel,
                       std::size_t maxResults);

} // namespace iptools::detail
