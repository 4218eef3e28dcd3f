// One SNMPv3 credential as the generic device page's "New SNMPv3
// Credential..." dialog enters it, and its checks without a window: the
// security level decides which passwords are needed, each needed password
// is typed twice and has at least the 8 characters SNMPv3 keys are made from.
#pragma once

#include "netprims/DeviceSetting.h"

#include <string>

namespace devicedata::generic {

// Security levels and protocols, numbered as KOMP_Snmpv3 numbers them.
enum SnmpV3Level { kNoAuthNoPriv = 0, kAuthNoPriv = 1, kAuthPriv = 2 };

struct SnmpV3Form {
    std::string alias;
    std::string user;
    int securityLevel = kAuthPriv;
    int authProtocol = 1; // SHA
    std::string authPassword;
    std::string authConfirm;
    int privProtocol = 1; // AES
    std::string privPassword;
    std::string privConfirm;
    std::string context;
};

// The field a refusal sends the focus to.
enum class SnmpV3Field { None, User, AuthPassword, PrivPassword };

struct SnmpV3Problem {
    std::string text;
    SnmpV3Field field = SnmpV3Field::None;
    bool clearAuth = false; // a mismatch empties both fields of its pair
    bool clearPriv = false;
};

class SnmpV3CredentialRules {
public:
    static constexpr std::size_t kMinPasswordLength = 8;

    static bool NeedsAuth(int level) { return level == kAuthNoPriv || level == kAuthPriv; }
    static bool NeedsPriv(int level) { return level == kAuthPriv; }

    // True when the form can be stored; otherwise the problem says why.
    // The alias is checked where the entry is stored.
    static bool Check(const SnmpV3Form& form, SnmpV3Problem& problem);
    // The settings to store: the user trimmed, the passwords and protocols
    // the level does not use left out.
    static KOMP_Snmpv3 ToSnmpv3(const SnmpV3Form& form);
};

} // namespace devicedata::generic
