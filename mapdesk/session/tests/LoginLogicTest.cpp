// The log-in dialog's memory, the server set-up checks and the server page
// addresses, driven without windows.
#include "SessionFixture.h"

#include "session/ApSetupSettings.h"
#include "session/LoginSettings.h"
#include "session/QVAccessToken.h"
#include "session/ServerUrls.h"

#include "dataport_ws_peer/SoapPeer.h"

using namespace session;
using namespace sessiontest;

namespace {

// Drives the settings classes directly. Tests set up stored values first and then call Load, which
// reads them.
class LoginLogicTest : public SessionTest {
protected:
    CConf& Conf() { return CGlobalSet::GetConf(); }
    // Writes one remembered server straight into the settings, as if left by an earlier run.
    // Numbering starts at 1, and entry is the "host : port" text.
    void Candidate(int n, const std::string& entry, const std::string& user) {
        const std::string s = "BackupServerCandidate_" + std::to_string(n);
        Conf().SetValue(s, "IpAndPort", entry);
        Conf().SetValue(s, "UserName", user);
        Conf().SetValue(s, "Timeout", 45);
    }
};

// A leading "*" marks HTTPS. Formatting puts a blank on each side of the colon, while parsing also
// accepts none and ignores blanks around the whole text.
TEST(LoginEntryText, FormatAndParse) {
    EXPECT_EQ(LoginSettings::FormatEntry("core1", 8080, false), "core1 : 8080");
    EXPECT_EQ(LoginSettings::FormatEntry("core1", 443, true), "*core1 : 443");
    struct Case {
        const char* text;
        const char* host;
        int port;
        bool https;
    };
    // A port that is missing or not a number is read as 0, and the host is still returned.
    for (const Case& c : {Case{"*srv : 443", "srv", 443, true}, Case{" srv:81 ", "srv", 81, false},
                          Case{"srv", "srv", 0, false}, Case{"srv : x", "srv", 0, false}}) {
        const auto p = LoginSettings::ParseEntry(c.text);
        EXPECT_EQ(p.host, c.host) << c.text;
        EXPECT_EQ(p.port, c.port) << c.text;
        EXPECT_EQ(p.https, c.https) << c.text;
    }
    // An empty refusal means the name is accepted: 64 characters pass and 65 do not.
    for (auto [name, refusal] : {std::pair{std::string("  "), "The user name can not be empty."},
                                 {std::string(64, 'u'), ""},
                                 {std::string(65, 'u'), "The user name is no more than 64 charaters."}}) {
        std::string n = name;
        EXPECT_EQ(LoginSettings::CheckUserName(n), refusal) << name.size();
    }
}

// With nothing stored, the list still offers one server entry, followed by the local entry and the
// one for changing servers.
TEST_F(LoginLogicTest, FirstUseStartsOnLoopbackAndLocalEntriesComeLast) {
    LoginSettings s;
    s.Load(0);
    EXPECT_EQ(s.server, "127.0.0.1");
    EXPECT_TRUE(s.firstUse);
    // Nothing stored: the first entry is on HTTPS, whose port stands for it.
    EXPECT_EQ(s.Entries(), (std::vector<std::string>{"*127.0.0.1 : 443", LoginSettings::kLocalEntry,
                                                     LoginSettings::kChangeServer}));
    EXPECT_TRUE(s.https);
}

TEST_F(LoginLogicTest, SwitchingEntriesKeepsEachServersUser) {
    CGlobalSet::SetSvrIP("core1");
    CGlobalSet::SetServPort(80);
    CGlobalSet::SetLastUserName("alice");
    Candidate(1, "edge2 : 8080", "bob");
    LoginSettings s;
    s.Load(0);
    // The current server leads the list and the stored candidates follow.
    ASSERT_EQ(s.ServerEntries(), (std::vector<std::string>{"core1 : 80", "edge2 : 8080"}));
    s.password = "typed";
    // The first argument is the entry being left and the second the one chosen. The switch loads
    // the chosen server's user, clears the typed password so it is not carried to another server,
    // and updates the global settings at once.
    s.SwitchEntry("core1 : 80", "edge2 : 8080");
    EXPECT_EQ(s.user, "bob");
    EXPECT_EQ(s.server, "edge2");
    EXPECT_EQ(s.port, 8080);
    EXPECT_EQ(s.password, "");
    EXPECT_EQ(CGlobalSet::GetSvrIP(), "edge2");
    // The edited name is saved under edge2 when that entry is left, so coming back from the local
    // entry brings up "bob2" and not the stored "bob".
    s.user = "bob2";
    s.SwitchEntry("edge2 : 8080", LoginSettings::kLocalEntry);
    EXPECT_EQ(s.server, LoginSettings::kLocalEntry);
    s.SwitchEntry(LoginSettings::kLocalEntry, "edge2 : 8080");
    EXPECT_EQ(s.user, "bob2");
}

// The list holds at most five servers, the latest used first, and the numbered sections on disk
// follow that order.
TEST_F(LoginLogicTest, RecentServersAreWrittenInOrderOfUseAndDroppedOnesLeaveNoSection) {
    CGlobalSet::SetSvrIP("s1");
    CGlobalSet::SetServPort(80);
    Candidate(1, "s2 : 80", "u2");
    Candidate(2, "s3 : 80", "u3");
    Candidate(3, "s4 : 80", "u4");
    Candidate(4, "s5 : 80", "u5");
    LoginSettings s;
    s.Load(0);
    // The current server s1 and the four candidates fill the list, so the next one added must push
    // one out.
    ASSERT_EQ(s.ServerEntries().size(), 5u);

    // A sixth server pushes the last one out.
    CGlobalSet::SetSvrIP("s6");
    CGlobalSet::SetServPort(81);
    // The new server goes to the front: s6, s1, s2, s3, s4. The last one, s5, is dropped together
    // with its record.
    const std::string added = s.AddServerFromSettings();
    EXPECT_EQ(added, "s6 : 81");
    EXPECT_EQ(s.ServerEntries(),
              (std::vector<std::string>{"s6 : 81", "s1 : 80", "s2 : 80", "s3 : 80", "s4 : 80"}));
    EXPECT_EQ(s.Record("s5 : 80"), nullptr);

    // Logging in through s3 makes it the most recent.
    s.SwitchEntry("s6 : 81", "s3 : 80");
    s.autoLogin = false;
    // Moves s3 to the front and keeps the others in their order, giving s3, s6, s1, s2, s4.
    // Section 2 is therefore s6 and section 5 is s4.
    ASSERT_TRUE(s.WriteAfterLogin("s3 : 80"));
    EXPECT_EQ(Conf().GetStringValue("BackupServerCandidate_1", "IpAndPort"), "s3 : 80");
    EXPECT_EQ(Conf().GetStringValue("BackupServerCandidate_1", "UserName"), "u3");
    EXPECT_EQ(Conf().GetStringValue("BackupServerCandidate_2", "IpAndPort"), "s6 : 81");
    EXPECT_EQ(Conf().GetStringValue("BackupServerCandidate_5", "IpAndPort"), "s4 : 80");
    EXPECT_EQ(Conf().GetStringValue("Appliance", "IPAddr"), "s3");
    EXPECT_EQ(Conf().GetIntValue("Appliance", "Port"), 80);
    EXPECT_EQ(Conf().GetStringValue("global", "LastUserName"), "u3");
    EXPECT_EQ(Conf().GetIntValue("MapDesk", "Autologin", 1), 0);

    // Fewer servers next time: the old tail sections go away entirely.
    LoginSettings fewer;
    // Two of the five sections are taken out by hand, so the new object loads a shorter list than
    // the numbering on disk suggests.
    Conf().RemoveSection("BackupServerCandidate_2");
    Conf().RemoveSection("BackupServerCandidate_3");
    fewer.Load(0);
    ASSERT_TRUE(fewer.WriteAfterLogin(fewer.CurrentEntry()));
    const auto sections = Conf().GetAllSectionNames();
    int candidates = 0;
    // Adds 1 for each section whose name starts with the prefix.
    for (const auto& name : sections)
        candidates += name.rfind("BackupServerCandidate_", 0) == 0;
    // Compared with the loaded list and not a fixed number: one section for each server, with no
    // leftovers from the longer list.
    EXPECT_EQ(static_cast<std::size_t>(candidates), fewer.ServerEntries().size());
}

// The checks return the message to show, or empty text when the values are fine. Both refuse a
// colon in the address, but only the check for Test looks at the time-out.
TEST_F(LoginLogicTest, ServerSetupChecksAndStoresOnlyChanges) {
    ApSetupValues v{"core1:80", 80, 30, false};
    EXPECT_EQ(ApSetupSettings::CheckForTest(v), "Server address has illegal character \":\".");
    EXPECT_EQ(ApSetupSettings::CheckForAccept(v), "Server address has illegal character \":\".");
    v.address = "core1";
    // 29 and 121 lie just outside the range, whose upper end 120 is accepted below.
    for (int t : {29, 121, 10})
        EXPECT_EQ(ApSetupSettings::CheckForTest({v.address, 80, t, false}),
                  "Please enter an integer between 30 and 120 for the Timeout.");
    EXPECT_EQ(ApSetupSettings::CheckForAccept({v.address, 80, 10, false}), "");
    EXPECT_EQ(ApSetupSettings::CheckForTest({v.address, 80, 120, false}), "");
    EXPECT_EQ(ApSetupSettings::PortFor(true), 443);
    EXPECT_EQ(ApSetupSettings::PortFor(false), 80);

    // A new entry (no server stored, or the local entry held) starts on HTTPS.
    for (const std::string stored : {std::string(), std::string(LoginSettings::kLocalEntry)}) {
        CGlobalSet::SetSvrIP(stored);
        // Stored as plain HTTP on purpose, so the HTTPS result below can only come from the rule
        // for new entries.
        CGlobalSet::SetIsHttps(false);
        const ApSetupValues fresh = ApSetupSettings::Load();
        EXPECT_EQ(fresh.address, "") << stored;
        EXPECT_TRUE(fresh.https) << stored;
        EXPECT_EQ(fresh.port, 443) << stored;
    }
    // A stored plain-HTTP server stays as it is.
    CGlobalSet::SetSvrIP("lab1");
    CGlobalSet::SetServPort(80);
    EXPECT_FALSE(ApSetupSettings::Load().https);

    // The two names differ only in letter case, which must still count as a change to be stored.
    CGlobalSet::SetSvrIP("Core1");
    ASSERT_TRUE(ApSetupSettings::Store({"core1", 8080, 60, true}));
    EXPECT_EQ(CGlobalSet::GetSvrIP(), "core1"); // letter case counts
    EXPECT_EQ(CGlobalSet::GetServPort(), 8080);
    EXPECT_TRUE(CGlobalSet::GetIsHttps());

    wstest::SoapPeer peer;
    QVAccessToken token;
    std::string error;
    EXPECT_TRUE(ApSetupSettings::TestConnection(token, {"127.0.0.1", peer.Port(), 30, false}, error));
    // Replaces the server's answer after the successful call, so the same address and port now
    // fail.
    peer.On("HW2", [](const wstest::PeerRequest&) {
        wstest::PeerReply r;
        r.status = 404;
        return r;
    });
    EXPECT_FALSE(ApSetupSettings::TestConnection(token, {"127.0.0.1", peer.Port(), 30, false}, error));
    EXPECT_EQ(error, "Server did not provide the service, please check the server address.");
}

// The log page address carries the user name only in enciphered form and the password not at all.
TEST_F(LoginLogicTest, ServerPagesNeverCarryCredentialsInTheClear) {
    EXPECT_EQ(ServerUrls::DownloadUrl({"srv", 443, true}), "https://srv:443/quorvane/Download.aspx");
    // Port 0 leaves the port out of the address, while any other is written, even 443 for HTTPS.
    EXPECT_EQ(ServerUrls::DownloadUrl({"srv", 0, false}), "http://srv/quorvane/Download.aspx");
    EXPECT_EQ(ServerUrls::AdministrationUrl({"srv", 8080, false}), "http://srv:8080/quorvane");

    CGlobalSet::SetCurUser("carol");
    // Stored so that there is a real password that could turn up in the addresses below.
    CGlobalSet::SetPassword("hunter2");
    const std::string url = ServerUrls::BuildServerLogUrl({"srv", 80, false}, "carol", "Workspace", "k");
    const std::string prefix = "http://srv:80/quorvane/Redirect.htm?info=";
    // Stops the test if the prefix is not there, since the text cut off after it would then be
    // meaningless.
    ASSERT_EQ(url.rfind(prefix, 0), 0u);
    const std::string info = url.substr(prefix.size());
    EXPECT_EQ(info.find("carol"), std::string::npos);
    EXPECT_EQ(url.find("hunter2"), std::string::npos);
    std::string query;
    // The key used for building brings the query back, with its password field empty. Another key
    // must be reported as a failure.
    ASSERT_TRUE(ServerUrls::DecipherQuery(info, "k", query));
    EXPECT_EQ(query, "username=carol&password=&id=Workspace");
    EXPECT_FALSE(ServerUrls::DecipherQuery(info, "other", query));
    // The short form takes no user or server, and must not pick up the stored password either.
    EXPECT_EQ(ServerUrls::BuildServerLogUrl("Workspace").find("hunter2"), std::string::npos);
}

} // namespace
