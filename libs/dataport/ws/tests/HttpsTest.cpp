// HTTPS: the server certificate is verified unless the settings say
// otherwise, and a CA file can name the CA of a server's own certificate.
#include "dataport/ws/qvwsuser.h"
#include "dataport_ws_peer/SoapPeer.h"
#include "dataport_ws_peer/TestCertificate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

using namespace dataport::ws;

namespace {

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_dir = std::filesystem::temp_directory_path() / ("wstls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_cert = (m_dir / "server.pem").string();
        ASSERT_TRUE(wstest::MakeCertificate(m_cert, (m_dir / "server.key").string()));
        m_server = std::make_unique<httplib::SSLServer>(m_cert.c_str(), (m_dir / "server.key").c_str());
        ASSERT_TRUE(m_server->is_valid());
        m_server->Post(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(wstest::Response("HW2", "<HW2Result>100</HW2Result>"), "text/xml");
        });
        // Binding happens before the thread starts, so the port is known here and Call can put it
        // in the URL.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Waits until the server is listening, so that a refused call comes from the certificate
        // check and not from a server that is still starting.
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    void TearDown() override {
        // The thread stays in its listening call until stop, so joining first would hang.
        m_server->stop();
        m_thread.join();
        std::filesystem::remove_all(m_dir);
    }
    // Returns the service's answer, or -1 if the call failed. Each call replaces m_client, so a
    // pointer from an earlier call is dead; the test passes the same variable each time to refresh
    // it.
    int Call(const TlsOptions& tls, qvwsuser::CqvwsuserT*& out) {
        m_client = std::make_unique<qvwsuser::CqvwsuserT>(
            "https://127.0.0.1:" + std::to_string(m_port) + qvwsuser::kServicePath, "urn:test");
        m_client->SetTls(tls);
        m_client->SetOfflineCheck(false);
        out = m_client.get();
        int answer = 0;
        return m_client->HW2(&answer) == kS_OK ? answer : -1;
    }

    std::filesystem::path m_dir;
    std::string m_cert;
    std::unique_ptr<httplib::SSLServer> m_server;
    int m_port = 0;
    std::thread m_thread;
    std::unique_ptr<qvwsuser::CqvwsuserT> m_client;
};

TEST_F(HttpsTest, UnknownCertificateIsRefusedUnlessItsCaIsNamedOrCheckingIsOff) {
    qvwsuser::CqvwsuserT* c = nullptr;
    EXPECT_EQ(Call(TlsOptions{}, c), -1);
    EXPECT_EQ(c->GetClientError(), SOAPCLIENT_SEND_ERROR);
    EXPECT_NE(c->GetErrorText().find("certificate"), std::string::npos) << c->GetErrorText();

    // The server's own certificate serves as the CA file, so checking stays on and still succeeds.
    EXPECT_EQ(Call(TlsOptions{true, m_cert}, c), 100) << c->GetErrorText();
    EXPECT_EQ(Call(TlsOptions{false, ""}, c), 100) << c->GetErrorText();
}

} // namespace
