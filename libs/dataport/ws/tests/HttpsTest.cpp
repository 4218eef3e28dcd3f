// HTTPS: the server certificate is verified unless the settings say
// otherwise, and a CA file can name the CA of a server's own certificate.
#include "dataport/ws/qvwsuser.h"
#include "dataport_ws_peer/SoapPeer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <thread>

using namespace dataport::ws;

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert)
        return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    const bool ok = c && k && PEM_write_X509(c, cert) &&
                    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c)
        std::fclose(c);
    if (k)
        std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("wstls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_cert = (m_dir / "server.pem").string();
        ASSERT_TRUE(MakeCertificate(m_cert, (m_dir / "server.key").string()));
        m_server = std::make_unique<httplib::SSLServer>(m_cert.c_str(), (m_dir / "server.key").c_str());
        ASSERT_TRUE(m_server->is_valid());
        m_server->Post(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(wstest::Response("HW2", "<HW2Result>100</HW2Result>"), "text/xml");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    void TearDown() override {
        m_server->stop();
        m_thread.join();
        std::filesystem::remove_all(m_dir);
    }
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

    EXPECT_EQ(Call(TlsOptions{true, m_cert}, c), 100) << c->GetErrorText();
    EXPECT_EQ(Call(TlsOptions{false, ""}, c), 100) << c->GetErrorText();
}

} // namespace
