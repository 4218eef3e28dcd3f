// The request-sending step against a loopback peer: the header block, the
// "qvz1" body both ways, every reply status and the error texts.
#include "dataport/ws/CQVSoapSocketClientT.h"
#include "dataport/ws/SoapRuntime.h"
#include "dataport/ws/qvwsap.h"
#include "dataport/ws/qvwsuser.h"
#include "dataport/ws/zlibpoc.h"
#include "dataport_ws_peer/SoapPeer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include <filesystem>
#include <fstream>

using namespace dataport::ws;
using wstest::PeerReply;
using wstest::PeerRequest;

namespace {

class CountingHook : public ISoapSessionHook {
public:
    std::string cookie;
    int begins = 0;
    std::vector<bool> ends;
    std::string GetCookie() override { return cookie; }
    void OnRequestBegin() override { ++begins; }
    void OnRequestEnd(bool ok) override { ends.push_back(ok); }
};

class SoapTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("wstest-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        SoapRuntime::Instance().isLoginOffline = [this] { return m_offline; };
        SoapRuntime::Instance().failedFolder = [this] { return m_dir.string() + "/"; };
    }
    void TearDown() override {
        SoapRuntime::Instance() = SoapRuntime{};
        std::filesystem::remove_all(m_dir);
    }
    std::unique_ptr<qvwsuser::CqvwsuserT> Client() {
        return std::make_unique<qvwsuser::CqvwsuserT>("http://" + m_peer.HostPort() + qvwsuser::kServicePath,
                                                      "urn:test");
    }

    wstest::SoapPeer m_peer;
    std::filesystem::path m_dir;
    bool m_offline = false;
};

TEST_F(SoapTransportTest, HeaderBlockHoldsOnlyWhatIsSet) {
    auto c = Client();
    bool alive = false;
    ASSERT_EQ(c->KeepAlive(&alive), kS_OK);
    EXPECT_EQ(c->GetLastHeaderBlock(), "SOAPAction: \"urn:test/KeepAlive\"\r\nAccept:text/xml\r\n");
    const PeerRequest r = m_peer.Requests("KeepAlive").at(0);
    EXPECT_EQ(r.Header("SOAPAction"), "\"urn:test/KeepAlive\"");
    EXPECT_EQ(r.Header("Content-Type"), "text/xml; charset=utf-8");
    for (const char* absent : {"Cookie", "QV-Accept-Encoding", "QV-Request-Encoding", "QVC"})
        EXPECT_FALSE(r.HasHeader(absent)) << absent;

    CountingHook hook;
    hook.cookie = "sid=42";
    c->SetSessionHook(&hook);
    c->SetAcceptEncoding("qvz1");
    c->SetRequestEncoding("qvz1");
    c->SetClientValue("CV-9");
    ASSERT_EQ(c->KeepAlive(&alive), kS_OK);
    EXPECT_EQ(c->GetLastHeaderBlock(),
              "SOAPAction: \"urn:test/KeepAlive\"\r\nAccept:text/xml\r\nCookie:sid=42\r\n"
              "QV-Accept-Encoding:qvz1\r\nQV-Request-Encoding:qvz1\r\nQVC:CV-9\r\n");
    const PeerRequest full = m_peer.Requests("KeepAlive").at(1);
    EXPECT_EQ(full.Header("Cookie"), "sid=42");
    EXPECT_EQ(full.Header("QVC"), "CV-9");
    EXPECT_EQ(hook.begins, 1);
    EXPECT_EQ(hook.ends, std::vector<bool>{true});
}

TEST_F(SoapTransportTest, Qvz1RequestBodyIsRawDeflateOfTheEnvelope) {
    auto c = Client();
    c->SetRequestEncoding("qvz1");
    int hw = 0;
    ASSERT_EQ(c->HW2(&hw), kS_OK);
    EXPECT_EQ(hw, 100);
    const PeerRequest r = m_peer.Requests("HW2").at(0);
    EXPECT_NE(r.rawBody, c->GetWriteStream());
    auto inflated = wstest::RawInflate(r.rawBody);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(*inflated, c->GetWriteStream());
    EXPECT_EQ(r.Header("Content-Type"), "text/xml; charset=utf-8");

    // Only the exact name compresses; other spellings are still announced.
    c->SetRequestEncoding("QVZ1");
    ASSERT_EQ(c->HW2(&hw), kS_OK);
    const PeerRequest upper = m_peer.Requests("HW2").at(1);
    EXPECT_EQ(upper.Header("QV-Request-Encoding"), "QVZ1");
    EXPECT_EQ(upper.rawBody, c->GetWriteStream());
}

TEST_F(SoapTransportTest, Qvz1ReplyIsInflatedBeforeParsing) {
    m_peer.On("GetPreInfo", [](const PeerRequest&) {
        PeerReply r;
        r.qvz1 = true;
        r.body = wstest::Response("GetPreInfo", "<GetPreInfoResult>true</GetPreInfoResult>"
                                                "<sWorkspaceName>Core net</sWorkspaceName>");
        return r;
    });
    auto c = Client();
    bool ok = false;
    std::string name;
    ASSERT_EQ(c->GetPreInfo(&ok, &name), kS_OK) << c->GetErrorText();
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, "Core net");
}

TEST_F(SoapTransportTest, RepliesMapToCodesAndTexts) {
    struct Case {
        const char* label;
        PeerReply reply;
        HRESULT hr;
        int code;
        int number;
        std::string text;
    };
    PeerReply empty200;
    PeerReply created;
    created.status = 201;
    created.body = "x";
    PeerReply accepted;
    accepted.status = 202;
    PeerReply missing;
    missing.status = 404;
    missing.body = "nope";
    PeerReply busy;
    busy.status = 503;
    busy.body = "busy";
    PeerReply badFault;
    badFault.status = 500;
    badFault.body = "<html>oops</html>";
    const std::vector<Case> cases = {
        {"200 without body", empty200, kE_FAIL, 9, 0, "Failed in reading response"},
        {"201", created, kE_FAIL, 6, 0, "Server error"},
        {"202", accepted, kS_OK, 0, 0, "Everything succeeded"},
        {"404", missing, kE_FAIL, 0, 0,
         "Server did not provide the service, please check the server address."},
        {"fault with number", wstest::Fault("Workspace locked", "<ErrorNumber> 1201</ErrorNumber>"), kE_FAIL,
         7, 1201, "Workspace locked"},
        {"fault arrows", wstest::Fault("First sentence. --&gt; Second sentence."), kE_FAIL, 7, 0,
         " Second sentence."},
        {"fault cut", wstest::Fault("Shown part&lt;--- server stack"), kE_FAIL, 7, 0, "Shown part"},
        {"older server", wstest::Fault("Server did not recognize the value of HTTP Header SOAPAction: x."),
         kE_FAIL, 7, 0,
         "Quorvane server did not recognize the request sent from local mapdesk. The server may need to "
         "upgrade to a "
         "newer version that matches local mapdesk"},
        {"unparsable fault", badFault, kE_FAIL, 8, 0, "Failed in parsing SOAP fault"},
    };
    for (const Case& k : cases) {
        m_peer.On("ChangePwd", [&](const PeerRequest&) { return k.reply; });
        auto c = Client();
        bool ok = false;
        EXPECT_EQ(c->ChangePwd("a", "b", &ok), k.hr) << k.label;
        EXPECT_EQ(c->GetClientError(), k.code) << k.label;
        EXPECT_EQ(c->GetErrorNumber(), k.number) << k.label;
        EXPECT_EQ(c->GetErrorText(), k.text) << k.label;
    }

    auto c = Client();
    m_peer.On("ChangePwd", [](const PeerRequest&) {
        PeerReply r;
        r.status = 503;
        return r;
    });
    bool ok = false;
    EXPECT_EQ(c->ChangePwd("a", "b", &ok), kE_FAIL);
    EXPECT_EQ(c->GetClientError(), 5);
    EXPECT_EQ(c->GetErrorText().rfind("Failed to process the message: ", 0), 0u) << c->GetErrorText();
}

TEST_F(SoapTransportTest, UnparsableReplyIsDumpedAndReported) {
    m_peer.On("HW2", [](const PeerRequest&) {
        PeerReply r;
        r.body = "<not-an-envelope/>";
        return r;
    });
    auto c = Client();
    int hw = 0;
    EXPECT_EQ(c->HW2(&hw), kE_FAIL);
    EXPECT_EQ(c->GetClientError(), 10);
    EXPECT_EQ(c->GetErrorText(), "Failed in parsing response");
    std::ifstream dump(m_dir / "soap_parse_error.err");
    std::string text((std::istreambuf_iterator<char>(dump)), {});
    EXPECT_EQ(text, "<not-an-envelope/>");
}

TEST_F(SoapTransportTest, OfflineRefusalSendsNothing) {
    m_offline = true;
    CountingHook hook;
    auto c = Client();
    c->SetSessionHook(&hook);
    bool alive = false;
    EXPECT_EQ(c->KeepAlive(&alive), kE_FAIL);
    EXPECT_EQ(c->GetErrorText(),
              "Failed to continue this operation because the mapdesk is currently in offline mode.");
    EXPECT_EQ(c->GetClientError(), 0);
    EXPECT_EQ(hook.begins, 0);
    EXPECT_TRUE(hook.ends.empty());
    EXPECT_EQ(m_peer.Requests().size(), 0u);

    c->SetOfflineCheck(false);
    EXPECT_EQ(c->KeepAlive(&alive), kS_OK);
    EXPECT_EQ(m_peer.Count("KeepAlive"), 1u);
}

TEST_F(SoapTransportTest, SendOnlyReportsNoReplyAndHookSeesFailure) {
    CountingHook hook;
    auto c = Client();
    c->SetSessionHook(&hook);
    c->SetOnlySend(true);
    int hw = 0;
    EXPECT_EQ(c->HW2(&hw), kE_FAIL);
    EXPECT_EQ(c->GetClientError(), 11);
    EXPECT_EQ(c->GetErrorText(), "Failed to wait the response");
    EXPECT_EQ(hook.ends, std::vector<bool>{false});
    EXPECT_EQ(m_peer.Count("HW2"), 1u);
}

TEST_F(SoapTransportTest, UnreachableServerIsASendError) {
    int port = 0;
    {
        wstest::SoapPeer gone;
        port = gone.Port();
    }
    qvwsuser::CqvwsuserT c("http://127.0.0.1:" + std::to_string(port) + "/x", "urn:test");
    c.SetTimeout(2000);
    bool alive = false;
    EXPECT_EQ(c.KeepAlive(&alive), kE_FAIL);
    EXPECT_EQ(c.GetClientError(), 5);
    EXPECT_EQ(c.GetErrorText().rfind("Failed to process the message: ", 0), 0u);
}

TEST(Qvz1Codec, RoundTripAndDamage) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "<row id=\"" + std::to_string(i) + "\">interface GigabitEthernet0/" + std::to_string(i % 48) +
                "</row>";
    auto packed = Qvz1Encode(text);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), text.size() / 4);
    EXPECT_EQ(wstest::RawInflate(*packed), text); // plain raw deflate, no zlib header
    EXPECT_EQ(Qvz1Decode(*packed), text);
    EXPECT_FALSE(Qvz1Decode(packed->substr(0, packed->size() / 2)));
    EXPECT_EQ(Qvz1Decode(*Qvz1Encode("")), "");
}

} // namespace

namespace {

TEST_F(SoapTransportTest, AFailedCallLeavesNoReplyForTheNextOne) {
    m_peer.On("ChangePwd", [](const PeerRequest&) { return wstest::Fault("Refused"); });
    m_peer.On("Logout", [](const PeerRequest&) {
        PeerReply r;
        r.status = 202;
        return r;
    });
    auto c = Client();
    bool ok = false;
    EXPECT_EQ(c->ChangePwd("a", "b", &ok), kE_FAIL);
    EXPECT_EQ(c->GetClientError(), 7);
    EXPECT_EQ(c->Logout(true), kS_OK) << c->GetErrorText();
    EXPECT_EQ(c->GetClientError(), 0);
}

TEST_F(SoapTransportTest, CallsToOneServerShareTheirConnection) {
    const long before = CQVSoapHttp::ConnectionsOpened();
    for (int i = 0; i < 4; ++i) {
        auto c = Client(); // a fresh client each time, as the session makes them
        int hw = 0;
        ASSERT_EQ(c->HW2(&hw), kS_OK) << c->GetErrorText();
    }
    EXPECT_EQ(CQVSoapHttp::ConnectionsOpened() - before, 1);
    std::set<int> ports;
    for (const auto& r : m_peer.Requests("HW2"))
        ports.insert(r.remotePort);
    EXPECT_EQ(ports.size(), 1u);
}

TEST_F(SoapTransportTest, ACancelledRequestGivesUpAtOnce) {
    m_peer.Hold("KeepAlive");
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        m_peer.WaitForArrival("KeepAlive");
        cancel = true;
    });
    auto c = Client();
    c->SetTimeout(20000);
    bool alive = false;
    const auto start = std::chrono::steady_clock::now();
    {
        ScopedCancelFlag guard(&cancel);
        EXPECT_EQ(c->KeepAlive(&alive), kE_FAIL);
    }
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(c->GetErrorText().find(kCancelledText), std::string::npos) << c->GetErrorText();
    m_peer.Release();
}

TEST_F(SoapTransportTest, TransportFailuresAreToldInPlainWords) {
    const std::vector<std::pair<int, std::string>> cases = {
        {CURLE_COULDNT_RESOLVE_HOST, "was not found"},
        {CURLE_COULDNT_CONNECT, "is unreachable"},
        {CURLE_OPERATION_TIMEDOUT, "did not answer in time"},
        {CURLE_PEER_FAILED_VERIFICATION, "certificate"},
    };
    for (const auto& [code, words] : cases) {
        const std::string text = TransportFailureText(code, "http://quorvane:80/x");
        EXPECT_NE(text.find(words), std::string::npos) << text;
        EXPECT_NE(text.find("quorvane:80"), std::string::npos) << text;
    }
    qvwsuser::CqvwsuserT c("http://no-such-host.invalid:80/x", "urn:test");
    c.SetTimeout(5000);
    bool alive = false;
    EXPECT_EQ(c.KeepAlive(&alive), kE_FAIL);
    EXPECT_EQ(c.GetErrorText(),
              "Failed to process the message: the server name in no-such-host.invalid:80 was "
              "not found; check the server address.");
}

TEST_F(SoapTransportTest, APasswordInTheAddressIsNeitherShownNorLogged) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://admin:s3cret@quorvane:443/ws", "https://quorvane:443/ws"},
        {"http://admin@quorvane/ws?a=b@c", "http://quorvane/ws?a=b@c"},
        {"http://a:b@c@quorvane", "http://quorvane"},
        {"http://quorvane/ws/x@y", "http://quorvane/ws/x@y"},
        {"quorvane:80/x", "quorvane:80/x"},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(UrlWithoutUserInfo(url), shown) << url;
    const std::string text = TransportFailureText(CURLE_COULDNT_CONNECT, "http://admin:s3cret@quorvane:80/x");
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_NE(text.find("quorvane:80"), std::string::npos) << text;
}

} // namespace
