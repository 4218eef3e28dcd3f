// The listed texts of SNMP read-only entries.
#include "discovery/CSnmpSetting.h"

namespace discovery {
namespace {

// Builds the list texts for SNMP versions and SNMPv3 users, the latter cut to kMaxText bytes here.
std::string Cut(std::string text) {
    if (text.size() > CSnmpSetting::kMaxText)
        text.resize(CSnmpSetting::kMaxText);
    return text;
}

} // namespace

// Any version other than 1 or 2 reads as SNMPv3.
std::string CSnmpSetting::GenenateSnmpString(int version) {
    return version == 1 ? "SNMPv1" : (version == 2 ? "SNMPv2c" : "SNMPv3");
}

std::string CSnmpSetting::GenenateSnmpV3String(const KOMP_Snmpv3& v3) {
    static const char* const levels[] = {"noAuthNoPriv", "authNoPriv", "authPriv"};
    // An unknown level counts as 0. User "ops" with level 2 and both protocols 1 gives "user ops,
    // authPriv, auth SHA, priv AES".
    const int level = v3.securityLevel >= 0 && v3.securityLevel <= 2 ? v3.securityLevel : 0;
    std::string text = "user " + v3.user + ", " + levels[level];
    if (level >= 1)
        text += std::string(", auth ") + (v3.authProtocol == 1 ? "SHA" : "MD5");
    if (level == 2)
        text += std::string(", priv ") + (v3.privProtocol == 1 ? "AES" : "DES");
    if (!v3.context.empty())
        text += ", context " + v3.context;
    return Cut(text);
}

} // namespace discovery
