// The texts an SNMP read-only entry is listed with: its version, and for an
// SNMPv3 entry its settings in place of a community. The texts never carry
// the entry's passwords. Each text is cut to what a 255-character buffer
// holds.
#pragma once

#include "dataport/KOMPlus.h"

#include <string>

namespace discovery {

class CSnmpSetting {
public:
    static constexpr std::size_t kMaxText = 254;

    // "SNMPv1", "SNMPv2c", and "SNMPv3" for any other version.
    static std::string GenenateSnmpString(int version);
    // "user <name>, <security level>", then the authentication and privacy
    // protocols that level uses and the context when there is one, e.g.
    // "user ops, authPriv, auth SHA, priv AES, context lab".
    static std::string GenenateSnmpV3String(const KOMP_Snmpv3& v3);
};

} // namespace discovery
