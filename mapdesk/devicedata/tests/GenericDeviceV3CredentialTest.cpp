// The checks of a new SNMPv3 credential: which passwords the security level
// needs, that each needed one is typed twice alike and has at least 8
// characters, and what is stored of the form.
#include "devicedata/GenericDeviceV3Credential.h"
#include "devicedata/GenericDeviceIds.h"

#include <gtest/gtest.h>

using namespace devicedata::generic;

namespace {

// Builds a form from the values that the cases vary. The user comes last with a default because
// most cases do not care about it; the protocols and the context keep the values SnmpV3Form gives
// them.
SnmpV3Form Form(int level, std::string auth, std::string authConfirm, std::string priv,
                std::string privConfirm, std::string user = "netops") {
    SnmpV3Form f;
    f.alias = "lab v3";
    f.user = std::move(user);
    f.securityLevel = level;
    f.authPassword = std::move(auth);
    f.authConfirm = std::move(authConfirm);
    f.privPassword = std::move(priv);
    f.privConfirm = std::move(privConfirm);
    return f;
}

} // namespace

TEST(GenericDeviceV3CredentialTest, TheLevelDecidesWhichPasswordsAreCheckedAndHow) {
    struct Case {
        const char* what;
        SnmpV3Form form;
        const char* refusal; // nullptr: accepted
        // The field the refusal points at, or None when the form is accepted or the level itself
        // is missing.
        SnmpV3Field field;
        bool clearAuth, clearPriv;
    };
    // The cases fix the order of the checks: user, level, authentication password, then privacy
    // password. For each password the comparison comes before the length: "short" and "other" both
    // have 5 characters, but the mismatch is reported. Only a mismatch asks for the password to be
    // cleared; one that is too short is left in place. Without authentication, even the unequal ""
    // and "x" are ignored.
    const Case cases[] = {
        {"no user", Form(kAuthPriv, "authpass1", "authpass1", "privpass1", "privpass1", ""), kV3EnterUser,
         SnmpV3Field::User, false, false},
        {"a blank user", Form(kNoAuthNoPriv, "", "", "", "", "   "), kV3EnterUser, SnmpV3Field::User, false,
         false},
        {"no level", Form(-1, "", "", "", ""), kV3ChooseLevel, SnmpV3Field::None, false, false},
        {"an unknown level", Form(3, "", "", "", ""), kV3ChooseLevel, SnmpV3Field::None, false, false},
        {"noAuthNoPriv needs no password", Form(kNoAuthNoPriv, "", "x", "", "y"), nullptr, SnmpV3Field::None,
         false, false},
        {"authNoPriv: 7 characters", Form(kAuthNoPriv, "1234567", "1234567", "", ""), kV3AuthTooShort,
         SnmpV3Field::AuthPassword, false, false},
        {"authNoPriv: 8 characters, no privacy password", Form(kAuthNoPriv, "12345678", "12345678", "", ""),
         nullptr, SnmpV3Field::None, false, false},
        {"authNoPriv: typed differently", Form(kAuthNoPriv, "12345678", "12345679", "", ""), kV3AuthMismatch,
         SnmpV3Field::AuthPassword, true, false},
        {"authNoPriv: empty", Form(kAuthNoPriv, "", "", "", ""), kV3AuthTooShort, SnmpV3Field::AuthPassword,
         false, false},
        {"authPriv: the mismatch before the length",
         Form(kAuthPriv, "short", "other", "privpass1", "privpass1"), kV3AuthMismatch,
         SnmpV3Field::AuthPassword, true, false},
        {"authPriv: privacy 7 characters", Form(kAuthPriv, "authpass1", "authpass1", "1234567", "1234567"),
         kV3PrivTooShort, SnmpV3Field::PrivPassword, false, false},
        {"authPriv: privacy typed differently",
         Form(kAuthPriv, "authpass1", "authpass1", "privpass1", "privpass2"), kV3PrivMismatch,
         SnmpV3Field::PrivPassword, false, true},
        {"authPriv: no privacy password", Form(kAuthPriv, "authpass1", "authpass1", "", ""), kV3PrivTooShort,
         SnmpV3Field::PrivPassword, false, false},
        {"authPriv: both good", Form(kAuthPriv, "authpass1", "authpass1", "privpass1", "privpass1"), nullptr,
         SnmpV3Field::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnmpV3Problem problem;
        // Old text is put in so that an accepted form shows that Check empties the problem and
        // does not merely leave it alone.
        problem.text = "stale";
        const bool ok = SnmpV3CredentialRules::Check(c.form, problem);
        EXPECT_EQ(ok, c.refusal == nullptr);
        // The nullptr of an accepted case is turned into an empty text first, because a string
        // cannot be compared with a null pointer.
        EXPECT_EQ(problem.text, c.refusal ? c.refusal : "");
        EXPECT_EQ(problem.field, c.field);
        EXPECT_EQ(problem.clearAuth, c.clearAuth);
        EXPECT_EQ(problem.clearPriv, c.clearPriv);
    }
}

TEST(GenericDeviceV3CredentialTest, OnlyThePasswordsAndProtocolsOfTheLevelAreStored) {
    // The blanks around the user and the context are there to show that both are trimmed when
    // stored.
    SnmpV3Form f = Form(kAuthPriv, "authpass1", "authpass1", "privpass1", "privpass1", "  netops ");
    // Protocol number 0 is a real choice and must come through as 0.
    f.authProtocol = 0; // MD5
    f.privProtocol = 0; // DES
    f.context = " ctx1 ";
    // ToSnmpv3 takes the form as it is and returns a new record; the tests below reuse the same
    // form with another level.
    KOMP_Snmpv3 v3 = SnmpV3CredentialRules::ToSnmpv3(f);
    EXPECT_EQ(v3.user, "netops");
    EXPECT_EQ(v3.securityLevel, kAuthPriv);
    EXPECT_EQ(v3.authProtocol, 0);
    EXPECT_EQ(v3.authPassword, "authpass1");
    EXPECT_EQ(v3.privProtocol, 0);
    EXPECT_EQ(v3.privPassword, "privpass1");
    EXPECT_EQ(v3.context, "ctx1");

    // Only the level changes and the form still holds both passwords, so the empty privacy
    // password below is the work of ToSnmpv3.
    f.securityLevel = kAuthNoPriv;
    v3 = SnmpV3CredentialRules::ToSnmpv3(f);
    EXPECT_EQ(v3.authPassword, "authpass1");
    EXPECT_EQ(v3.privPassword, "") << "a password the level does not use is not kept";

    // At the lowest level both passwords are dropped, though the form still carries them.
    f.securityLevel = kNoAuthNoPriv;
    v3 = SnmpV3CredentialRules::ToSnmpv3(f);
    EXPECT_EQ(v3.authPassword, "");
    EXPECT_EQ(v3.privPassword, "");
    EXPECT_EQ(v3.securityLevel, kNoAuthNoPriv);
}
