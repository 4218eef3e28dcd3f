// SNMP walk and get: the request loops over one open session.
#include "SnmpSession.h"

#include <algorithm>
#include <memory>

namespace iptools {
namespace detail {
namespace {

// Objects asked for per GETBULK request.
constexpr long kBulkRepetitions = 20;

// A null flag means the caller cannot cancel. The flag is read between requests and between
// objects; Request is not given it, so a wait in progress runs to its end.
bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load();
}

SnmpResult CancelledResult() {
    return {SnmpStatus::Cancelled, "The SNMP request was cancelled."};
}

// Lets PduPtr free a response on every way out of the loops below, including the early returns.
struct PduFree {
    void operator()(netsnmp_pdu* pdu) const { snmp_free_pdu(pdu); }
};
using PduPtr = std::unique_ptr<netsnmp_pdu, PduFree>;

} // namespace

SnmpResult WalkSubtree(SnmpSession& session, const OidVector& root,
                       const std::function<void(const SnmpVarbind&)>& sink, const std::atomic<bool>* cancel,
                       std::size_t maxResults) {
    // The last OID delivered, and so the point from which the next request continues. It starts at
    // the root, which itself is never delivered by the walk.
    OidVector current = root;
    std::size_t count = 0;
    while (count < maxResults) {
        if (Cancelled(cancel))
            return CancelledResult();
        netsnmp_pdu* pdu = snmp_pdu_create(session.version() == 1 ? SNMP_MSG_GETNEXT : SNMP_MSG_GETBULK);
        if (session.version() != 1) {
            pdu->non_repeaters = 0;
            // Asks for no more than is still wanted: a limit of 50 gives requests for 20, 20 and
            // 10 objects. Version 1 has no GETBULK and fetches one object per round trip.
            pdu->max_repetitions =
                static_cast<long>(std::min<std::size_t>(kBulkRepetitions, maxResults - count));
        }
        snmp_add_null_var(pdu, current.data(), current.size());
        netsnmp_pdu* raw = nullptr;
        SnmpResult result = session.Request(pdu, &raw);
        if (!result.ok())
            return result;
        // Takes ownership only after Request succeeded, as only then does raw hold an answer.
        PduPtr response(raw);
        if (response->errstat != SNMP_ERR_NOERROR) {
            // SNMPv1 agents end a walk past their last object this way.
            if (session.version() == 1 && response->errstat == SNMP_ERR_NOSUCHNAME)
                return {};
            return session.AgentError(response->errstat);
        }
        if (!response->variables)
            return {};
        for (netsnmp_variable_list* vb = response->variables; vb; vb = vb->next_variable) {
            if (Cancelled(cancel))
                return CancelledResult();
            // The end of the subtree is a normal end, not an error. This test must come before the
            // order check: endOfMibView repeats the name that was asked for, which would otherwise
            // count as an agent going backwards.
            if (IsException(*vb) ||
                snmp_oidtree_compare(root.data(), root.size(), vb->name, vb->name_length) != 0)
                return {};
            // An agent that does not move forward would walk for ever.
            if (snmp_oid_compare(vb->name, vb->name_length, current.data(), current.size()) <= 0)
                return {SnmpStatus::Failed,
                        "The agent at " + session.peerText() + " returned objects out of order."};
            sink(MakeVarbind(*vb));
            // Copies the name, because the response that holds it is freed before the next
            // request. Updating it per object also makes the order check cover neighbours within
            // one answer.
            current.assign(vb->name, vb->name + vb->name_length);
            if (++count >= maxResults)
                return {};
        }
    }
    return {};
}

} // namespace detail

// Checks the OID before opening a session, so a bad root costs no network traffic. Objects reach
// sink one at a time, so a walk that fails or is cancelled midway has already delivered its first
// ones.
SnmpResult SnmpWalk(const SnmpTarget& target, const std::string& rootOid,
                    const std::function<void(const SnmpVarbind&)>& sink, const std::atomic<bool>* cancel,
                    std::size_t maxResults) {
    auto root = detail::ParseOid(rootOid);
    if (!root)
        return {SnmpStatus::InvalidTarget, "\"" + rootOid + "\" is not a numeric OID such as 1.3.6.1.2.1."};
    if (detail::Cancelled(cancel))
        return detail::CancelledResult();
    detail::SnmpSession session;
    SnmpResult result = session.Open(target);
    if (!result.ok())
        return result;
    // WalkSubtree does not report how many objects it found, so the wrapper around sink counts
    // them to decide whether the single GET below is needed.
    std::size_t count = 0;
    result = detail::WalkSubtree(
        session, *root,
        [&](const SnmpVarbind& vb) {
            ++count;
            sink(vb);
        },
        cancel, maxResults);
    // A limit of 0 must return here, or the GET below could still deliver one object.
    if (!result.ok() || count > 0 || maxResults == 0)
        return result;

    // A root that names one object (sysName.0) has nothing under it: the
    // walk then gives that object itself when the agent has it.
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    snmp_add_null_var(pdu, root->data(), root->size());
    netsnmp_pdu* raw = nullptr;
    result = session.Request(pdu, &raw);
    if (!result.ok())
        return result;
    detail::PduPtr response(raw);
    // An agent error or a missing object is not a failure here: the walk ends Ok with nothing
    // delivered.
    if (response->errstat == SNMP_ERR_NOERROR && response->variables &&
        !detail::IsException(*response->variables) && response->variables->type != ASN_NULL)
        sink(detail::MakeVarbind(*response->variables));
    return {};
}

// Fetches all OIDs with one GET, so they succeed or fail together. On Ok, values[i] answers
// oids[i]; on failure values is empty. An object answered with an exception still takes its place,
// with type Null.
SnmpResult SnmpGet(const SnmpTarget& target, const std::vector<std::string>& oids,
                   std::vector<SnmpVarbind>& values, const std::atomic<bool>* cancel) {
    values.clear();
    if (oids.empty())
        return {SnmpStatus::InvalidTarget, "No OID was given."};
    std::vector<detail::OidVector> parsed;
    for (const std::string& text : oids) {
        auto name = detail::ParseOid(text);
        if (!name)
            return {SnmpStatus::InvalidTarget,
                    "\"" + text + "\" is not a numeric OID such as 1.3.6.1.2.1.1.5.0."};
        parsed.push_back(*name);
    }
    if (detail::Cancelled(cancel))
        return detail::CancelledResult();
    detail::SnmpSession session;
    SnmpResult result = session.Open(target);
    if (!result.ok())
        return result;
    // Opening may have waited on the agent, so the flag is read again before the GET is sent.
    if (detail::Cancelled(cancel))
        return detail::CancelledResult();
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    for (const auto& name : parsed)
        snmp_add_null_var(pdu, name.data(), name.size());
    netsnmp_pdu* raw = nullptr;
    result = session.Request(pdu, &raw);
    if (!result.ok())
        return result;
    detail::PduPtr response(raw);
    if (response->errstat != SNMP_ERR_NOERROR)
        return session.AgentError(response->errstat);
    std::size_t i = 0;
    // Matches answers to requests by position and ignores objects beyond the number asked for.
    for (netsnmp_variable_list* vb = response->variables; vb && i < oids.size(); vb = vb->next_variable, ++i)
        values.push_back(detail::MakeVarbind(*vb));
    if (values.size() != oids.size()) {
        values.clear();
        return {SnmpStatus::Failed, "The agent at " + session.peerText() + " answered with too few objects."};
    }
    return {};
}

} // namespace iptools
