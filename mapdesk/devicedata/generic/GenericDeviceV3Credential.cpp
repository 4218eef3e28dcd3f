// The checks of a new SNMPv3 credential.
#include "devicedata/GenericDeviceV3Credential.h"

#include "devicedata/GenericDeviceIds.h"

#include "corelib/StrFormat.h"

namespace devicedata::generic {

namespace {

// Validates an SNMPv3 credential form and turns it into the stored record. Check stops at the
// first problem, in the order user, security level, authentication password, privacy password, and
// reports its text and usually the field concerned. ToSnmpv3 repeats none of these checks, so a
// form should pass Check first.
bool CheckPassword(const std::string& password, const std::string& confirm, const char* tooShort,
                   const char* mismatch, SnmpV3Field field, SnmpV3Problem& problem) {
    // Compared before the length: "abc" with "abd" reports a mismatch and sets a clear flag, while
    // "abc" twice goes on to the length test, which sets none. Two empty entries also count as
    // equal here.
    if (password != confirm) {
        problem.text = mismatch;
        problem.field = field;
        (field == SnmpV3Field::AuthPassword ? problem.clearAuth : problem.clearPriv) = true;
        return false;
    }
    if (password.size() < SnmpV3CredentialRules::kMinPasswordLength) {
        problem.text = tooShort;
        problem.field = field;
        return false;
    }
    return true;
}

} // namespace

bool SnmpV3CredentialRules::Check(const SnmpV3Form& form, SnmpV3Problem& problem) {
    problem = SnmpV3Problem{};
    if (StlHelper::trim(form.user).empty()) {
        problem.text = kV3EnterUser;
        problem.field = SnmpV3Field::User;
        return false;
    }
    if (form.securityLevel < kNoAuthNoPriv || form.securityLevel > kAuthPriv) {
        problem.text = kV3ChooseLevel;
        return false;
    }
    // The level is tested first, so a password that the chosen level does not use can be short or
    // mismatched without failing the form.
    if (NeedsAuth(form.securityLevel) && !CheckPassword(form.authPassword, form.authConfirm, kV3AuthTooShort,
                                                        kV3AuthMismatch, SnmpV3Field::AuthPassword, problem))
        return false;
    if (NeedsPriv(form.securityLevel) && !CheckPassword(form.privPassword, form.privConfirm, kV3PrivTooShort,
                                                        kV3PrivMismatch, SnmpV3Field::PrivPassword, problem))
        return false;
    return true;
}

KOMP_Snmpv3 SnmpV3CredentialRules::ToSnmpv3(const SnmpV3Form& form) {
    KOMP_Snmpv3 v3;
    v3.user = StlHelper::trim(form.user);
    v3.securityLevel = form.securityLevel;
    v3.context = StlHelper::trim(form.context);
    if (NeedsAuth(form.securityLevel)) {
        // Zero stays 0 and any other value becomes 1, so a selection of 2 or -1 is stored as 1.
        v3.authProtocol = form.authProtocol == 0 ? 0 : 1;
        v3.authPassword = form.authPassword;
    }
    if (NeedsPriv(form.securityLevel)) {
        v3.privProtocol = form.privProtocol == 0 ? 0 : 1;
        v3.privPassword = form.privPassword;
    }
    return v3;
}

} // namespace devicedata::generic
