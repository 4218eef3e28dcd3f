// Local work: the stored password hash and the switch into local mode.
#include "SessionFixture.h"

#include "session/LocalPassword.h"
#include "session/QVAccessToken.h"

using namespace session;
using namespace sessiontest;

namespace {

// Works on the token alone, with no dialog and no server. The recorder stands in for the main
// window.
class LocalTokenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        m_token.GetLocalToken()->SetMainWindowPoster(m_recorder.MainPoster());
    }
    // Reads the file afresh on each call, so it shows what has reached the disk by then.
    std::string CanvasIni() { return coretest::ReadFile(m_home / "canvas.ini"); }
    QVAccessToken m_token;
};

TEST_F(LocalTokenTest, FreshInstallAcceptsOnlyTheEmptyPassword) {
    EXPECT_FALSE(m_token.LoginLocal("", "guess"));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), "The password is incorrect.");
    EXPECT_EQ(m_token.GetMode(), IQVAccessToken::ModeNone);
    // A refused log-in must leave the mode alone and also tell the main window nothing.
    EXPECT_TRUE(m_recorder.Messages().empty());

    ASSERT_TRUE(m_token.LoginLocal("", ""));
    EXPECT_EQ(m_token.GetMode(), IQVAccessToken::ModeLocal);
    EXPECT_EQ(m_recorder.Messages(), std::vector<UINT>{WM_QV_RELOGIN_DONE});
    EXPECT_EQ(m_recorder.All().at(0).lParam, kAppliedLocal);
    EXPECT_TRUE(QVEnvironment::Instance()->IsLocalMode());
    EXPECT_FALSE(QVEnvironment::Instance()->CanProcessShareWorkSpace());
    EXPECT_TRUE(m_token.Logout(false));
    EXPECT_EQ(m_token.GetConfigFileSecurityText(), "");
}

TEST_F(LocalTokenTest, ChangedPasswordIsStoredOnlyAsASaltedHash) {
    ASSERT_TRUE(m_token.LoginLocal("", ""));
    // Nothing is stored yet, so only the empty text passes as the old password.
    EXPECT_FALSE(m_token.ChangePassword(0, "not-it", "Tr0ub4dor"));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(),
              "The old password is incorrect, please enter anothe.");

    ASSERT_TRUE(m_token.ChangePassword(0, "", "Tr0ub4dor"));
    const std::string ini = CanvasIni();
    EXPECT_EQ(ini.find("Tr0ub4dor"), std::string::npos);
    EXPECT_NE(ini.find("pbkdf2-sha256$"), std::string::npos);

    EXPECT_FALSE(m_token.LoginLocal("", ""));
    // Differs from the right password only in the case of its first letter.
    EXPECT_FALSE(m_token.LoginLocal("", "tr0ub4dor"));
    EXPECT_TRUE(m_token.LoginLocal("", "Tr0ub4dor"));

    // Back to no password.
    ASSERT_TRUE(m_token.ChangePassword(0, "Tr0ub4dor", ""));
    EXPECT_TRUE(m_token.LoginLocal("", ""));
}

// Two hashes of one password differ, yet both match it, because each carries its own salt.
TEST(LocalPasswordTest, HashesAreSaltedAndTamperingFails) {
    const std::string a = LocalPassword::Hash("pw");
    const std::string b = LocalPassword::Hash("pw");
    EXPECT_NE(a, b);
    EXPECT_TRUE(LocalPassword::Matches(a, "pw"));
    EXPECT_TRUE(LocalPassword::Matches(b, "pw"));
    // No password is kept as empty text, not as a hash of nothing.
    EXPECT_EQ(LocalPassword::Hash(""), "");
    std::string tampered = a;
    // Swaps the last character for "0", or for "1" if it was "0" already, so the copy surely
    // differs.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    // An altered hash, the bare password, a zero in the second field and another scheme name must
    // all be refused.
    for (const std::string& bad :
         {tampered, std::string("pw"), std::string("pbkdf2-sha256$0$00$00"), std::string("md5$1$00$00")})
        EXPECT_FALSE(LocalPassword::Matches(bad, "pw")) << bad;
}

} // namespace
