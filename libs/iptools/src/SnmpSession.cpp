// Opening, using and closing one Net-SNMP single session, and turning the
// library's error codes into SnmpResult texts that never carry a secret.
#include "SnmpSession.h"

#include "netprims/IpAddress.h"

#include <mutex>

namespace iptools::detail {
namespace {

// Net-SNMP starts once per process. It reads no configuration or persistent
// files of the user's or the system's (they could change communities,
// versions or time-outs behind the caller's back) and writes none. OIDs are
// numeric here, so it loads no MIB files either; and it prints nothing: what
// went wrong comes back in the SnmpResult of the call.
void StartLibraryOnce() {
    static std::once_flag once;
    // Threads that arrive while the first one is still starting the library wait here, so none
    // goes on with a half-started one.
    std::call_once(once, [] {
        netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
        netsnmp_set_mib_directory("");
        // These options have to be set before init_snmp, which reads the configuration and obeys
        // them while doing so.
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        init_snmp("mapdesk");
    });
}

// The USM user list behind SNMPv3 is process-wide and unlocked; opening and
// closing sessions (which add users and engine ids to it) take turns.
std::mutex& SessionListMutex() {
    // A local static is made on first use, and the language makes that safe for several threads at
    // once.
    static std::mutex mutex;
    return mutex;
}

SnmpResult Invalid(std::string text) {
    return {SnmpStatus::InvalidTarget, std::move(text)};
}

} // namespace

SnmpSession::~SnmpSession() {
    // Without a handle there is nothing to close, as after an Open that refused its target.
    if (m_handle) {
        std::lock_guard<std::mutex> lock(SessionListMutex());
        snmp_sess_close(m_handle);
    }
}

// Checks the settings step by step and returns at the first one that does not fit; m_handle is set
// only at the end, once all have passed. The refusal texts may quote the address or the version
// number, but for a community or password they say only what is missing or too short.
SnmpResult SnmpSession::Open(const SnmpTarget& target) {
    if (!IpAddress::isValidIpAddress(target.address))
        return Invalid("\"" + target.address + "\" is not a valid IP address.");
    if (target.port < 1 || target.port > 65535)
        return Invalid("The SNMP port must lie between 1 and 65535.");
    if (target.timeoutMs < 1 || target.retries < 0)
        return Invalid("The SNMP time-out must be positive and the retries not negative.");
    m_version = target.version;
    // Set before the library is called, because the error texts built by LibraryError name the
    // peer.
    m_peerText = target.address + " port " + std::to_string(target.port);

    StartLibraryOnce();
    netsnmp_session session;
    snmp_sess_init(&session);
    std::string peer = "udp:" + target.address + ":" + std::to_string(target.port);
    session.peername = peer.data();
    // Net-SNMP counts the time-out in microseconds: 1000 ms become 1000000.
    session.timeout = static_cast<long>(target.timeoutMs) * 1000L;
    session.retries = target.retries;

    // The session takes plain, writable pointers, hence copies of the const target. They are
    // declared outside the branches because they have to live until snmp_sess_open has run; inside
    // a branch they would leave dangling pointers.
    std::string community = target.community;
    std::string user = target.v3.user;
    std::string context = target.v3.context;
    if (target.version == 1 || target.version == 2) {
        // The agent would only stay silent: say what is missing instead.
        if (community.empty())
            return Invalid("No SNMP community string was given.");
        // The library's constants are not the codes of SnmpTarget (SNMP_VERSION_1 is 0), so the
        // number cannot be passed straight on.
        session.version = target.version == 1 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
        session.community = reinterpret_cast<u_char*>(community.data());
        session.community_len = community.size();
    } else if (target.version == 3) {
        if (user.empty())
            return Invalid("No SNMPv3 user name was given.");
        session.version = SNMP_VERSION_3;
        session.securityName = user.data();
        session.securityNameLen = user.size();
        if (!context.empty()) {
            session.contextName = context.data();
            session.contextNameLen = context.size();
        }
        // 0 is neither authentication nor privacy, 1 authentication only, 2 both. Level 2 runs
        // through both blocks below, and the second needs what the first has set.
        const int level = target.v3.securityLevel;
        if (level < 0 || level > 2)
            return Invalid("Unknown SNMPv3 security level.");
        session.securityLevel = level == 0   ? SNMP_SEC_LEVEL_NOAUTH
                                : level == 1 ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                             : SNMP_SEC_LEVEL_AUTHPRIV;
        if (level >= 1) {
            if (target.v3.authProtocol == 0) {
                session.securityAuthProto = usmHMACMD5AuthProtocol;
                session.securityAuthProtoLen = OID_LENGTH(usmHMACMD5AuthProtocol);
            } else if (target.v3.authProtocol == 1) {
                session.securityAuthProto = usmHMACSHA1AuthProtocol;
                session.securityAuthProtoLen = OID_LENGTH(usmHMACSHA1AuthProtocol);
            } else {
                return Invalid("Unknown SNMPv3 authentication protocol.");
            }
            std::string password = target.v3.authPassword;
            // In and out: it goes in as the size of the key buffer, and generate_Ku sets it to the
            // length of the key it wrote.
            session.securityAuthKeyLen = USM_AUTH_KU_LEN;
            // The length is tested first, so generate_Ku never sees a short password. The session
            // receives the derived key rather than the password, which is why the local copy may
            // end with this block.
            if (password.size() < 8 ||
                generate_Ku(session.securityAuthProto, session.securityAuthProtoLen,
                            reinterpret_cast<u_char*>(password.data()), password.size(),
                            session.securityAuthKey, &session.securityAuthKeyLen) != SNMPERR_SUCCESS)
                return Invalid("The SNMPv3 authentication password must have at least 8 characters.");
        }
        if (level == 2) {
            if (target.v3.privProtocol == 0) {
                session.securityPrivProto = usmDESPrivProtocol;
                session.securityPrivProtoLen = OID_LENGTH(usmDESPrivProtocol);
            } else if (target.v3.privProtocol == 1) {
                session.securityPrivProto = usmAESPrivProtocol;
                session.securityPrivProtoLen = OID_LENGTH(usmAESPrivProtocol);
            } else {
                return Invalid("Unknown SNMPv3 privacy protocol.");
            }
            std::string password = target.v3.privPassword;
            session.securityPrivKeyLen = USM_PRIV_KU_LEN;
            // The privacy key is derived with the authentication hash, not with the privacy
            // protocol, so securityAuthProto must already be set here.
            if (password.size() < 8 ||
                generate_Ku(session.securityAuthProto, session.securityAuthProtoLen,
                            reinterpret_cast<u_char*>(password.data()), password.size(),
                            session.securityPrivKey, &session.securityPrivKeyLen) != SNMPERR_SUCCESS)
                return Invalid("The SNMPv3 privacy password must have at least 8 characters.");
        }
    } else {
        return Invalid("Unknown SNMP version " + std::to_string(target.version) + ".");
    }

    // Taken only now, so that checking the target and deriving the keys hold up no other thread;
    // it is held until the function returns.
    std::lock_guard<std::mutex> lock(SessionListMutex());
    m_handle = snmp_sess_open(&session);
    if (!m_handle) {
        int libErrno = 0;
        int sysErrno = 0;
        char* text = nullptr;
        // There is no handle to ask yet, so the error is read from the session structure. The
        // library allocates text, which has to be freed even though only the codes are used.
        snmp_error(&session, &sysErrno, &libErrno, &text);
        SNMP_FREE(text);
        return LibraryError(libErrno != 0 ? libErrno : session.s_snmp_errno, "open the SNMP session");
    }
    return {};
}

// Takes over pdu in every case: it is freed here when the session is not open, and otherwise by
// the library. On Ok the caller owns *response and has to free it; on failure *response is null.
// Ok means only that an answer came: the agent's own error status in it is still for the caller to
// check.
SnmpResult SnmpSession::Request(netsnmp_pdu* pdu, netsnmp_pdu** response) {
    *response = nullptr;
    if (!m_handle) {
        snmp_free_pdu(pdu);
        return {SnmpStatus::Failed, "The SNMP session is not open."};
    }
    const int status = snmp_sess_synch_response(m_handle, pdu, response);
    if (status == STAT_SUCCESS && *response)
        return {};
    // An answer that came along with a failure is freed here, so that callers need to free one
    // only after Ok.
    if (*response) {
        snmp_free_pdu(*response);
        *response = nullptr;
    }
    if (status == STAT_TIMEOUT)
        return {SnmpStatus::Timeout, "No answer from " + m_peerText + " (timed out)."};
    int libErrno = 0;
    int sysErrno = 0;
    char* text = nullptr;
    // Reads the error kept with this handle, so sessions on other threads cannot mix theirs in.
    snmp_sess_error(m_handle, &sysErrno, &libErrno, &text);
    SNMP_FREE(text);
    return LibraryError(libErrno, "get an answer");
}

// errstat is the error status from the agent's answer, for example 2 for noSuchName, and not one
// of the library's own codes that LibraryError takes.
SnmpResult SnmpSession::AgentError(long errstat) const {
    return {SnmpStatus::AgentError, "The agent at " + m_peerText + " answered with the error \"" +
                                        snmp_errstring(static_cast<int>(errstat)) + "\"."};
}

// what completes the sentence "Could not ... with <peer>", so it has to be a verb phrase such as
// "get an answer".
SnmpResult SnmpSession::LibraryError(int libErrno, const std::string& what) const {
    switch (libErrno) {
    case SNMPERR_TIMEOUT:
        return {SnmpStatus::Timeout, "No answer from " + m_peerText + " (timed out)."};
    // These codes all concern the user, its keys or the security level, whether found on this side
    // or reported by the agent, so callers get the one status AuthError; the library's text in
    // brackets keeps them apart.
    case SNMPERR_UNKNOWN_USER_NAME:
    case SNMPERR_AUTHENTICATION_FAILURE:
    case SNMPERR_UNSUPPORTED_SEC_LEVEL:
    case SNMPERR_DECRYPTION_ERR:
    case SNMPERR_USM_UNKNOWNSECURITYNAME:
    case SNMPERR_USM_UNSUPPORTEDSECURITYLEVEL:
    case SNMPERR_USM_AUTHENTICATIONFAILURE:
    case SNMPERR_USM_DECRYPTIONERROR:
    case SNMPERR_USM_UNKNOWNENGINEID:
    case SNMPERR_USM_NOTINTIMEWINDOW:
        return {SnmpStatus::AuthError, "The agent at " + m_peerText + " refused the SNMPv3 credential (" +
                                           snmp_api_errstring(libErrno) + ")."};
    default:
        // Code 0 would read as "No error" in the library's own words, which makes no sense in a
        // failure text.
        return {SnmpStatus::Failed, "Could not " + what + " with " + m_peerText + " (" +
                                        (libErrno != 0 ? snmp_api_errstring(libErrno) : "unknown error") +
                                        ")."};
    }
}

} // namespace iptools::detail
