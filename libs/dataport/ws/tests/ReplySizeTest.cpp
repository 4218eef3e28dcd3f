// A plain reply body larger than the reply limit, from a loopback server that
// streams it without holding it: the exchange is refused with a text naming
// the setting, the memory it takes stays near the limit, and a body that just
// meets the limit still arrives whole.
#include "dataport/ws/CQVSoapHttp.h"
#include "dataport/ws/SoapRuntime.h"
#include "dataport/ws/qvwsuser.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace dataport::ws;

namespace {

// Answers one POST with `bytes` bytes of body, either announced by length or
// chunked, writing from one small buffer until done or the client hangs up.
class StreamingServer {
public:
    StreamingServer(std::size_t bytes, bool chunked) : m_bytes(bytes), m_chunked(chunked) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        ::listen(m_fd, 1);
        m_thread = std::thread([this] { Serve(); });
    }
    ~StreamingServer() {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/ws"; }

private:
    bool Put(int c, const std::string& s) { return ::send(c, s.data(), s.size(), MSG_NOSIGNAL) > 0; }
    void Serve() {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return;
        // The request: headers and a short body; reading what is there is enough.
        char in[65536];
        [[maybe_unused]] auto r = ::recv(c, in, sizeof in, 0);
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
        head += m_chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                          : "Content-Length: " + std::to_string(m_bytes) + "\r\n\r\n";
        const std::string block(64 << 10, 'x');
        bool ok = Put(c, head);
        for (std::size_t sent = 0; ok && sent < m_bytes; sent += block.size()) {
            const std::string piece = block.substr(0, std::min(block.size(), m_bytes - sent));
            if (m_chunked) {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                ok = Put(c, size) && Put(c, piece) && Put(c, "\r\n");
            } else {
                ok = Put(c, piece);
            }
        }
        if (ok && m_chunked)
            Put(c, "0\r\n\r\n");
        ::close(c);
    }

    std::size_t m_bytes;
    bool m_chunked;
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

long PeakKb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class ReplySizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& rt = SoapRuntime::Instance();
        rt.tlsOptions = [] { return TlsOptions{}; };
        rt.proxyOptions = [] { return ProxyOptions{0, {}, 0, {}, {}}; };
        rt.isLoginOffline = [] { return false; };
        rt.replyLimits = [] { return ReplyLimits{kLimit, 256}; };
    }
    void TearDown() override { SoapRuntime::Instance() = SoapRuntime{}; }

    static constexpr std::size_t kLimit = std::size_t(4) << 20;
};

TEST_F(ReplySizeTest, APlainReplyBeyondTheLimitIsRefusedInBoundedMemory) {
    struct Case {
        const char* label;
        std::size_t bytes;
        bool chunked;
    };
    const Case cases[] = {
        {"announced length", std::size_t(256) << 20, false},
        {"chunked, no length", std::size_t(256) << 20, true},
    };
    for (const Case& k : cases) {
        StreamingServer server(k.bytes, k.chunked);
        const long before = PeakKb();
        CQVSoapHttp http;
        http.SetProxy(ProxyOptions{0, {}, 0, {}, {}});
        RequestData request;
        request.timeoutMs = 60000;
        EXPECT_FALSE(http.Navigate(server.Url(), request)) << k.label;
        EXPECT_EQ(http.GetErrorMessage(),
                  "the server's reply is larger than 4 MB (setting Appliance/MaxReplyMB).")
            << k.label;
        EXPECT_EQ(http.GetBodyLength(), 0u) << k.label;
        EXPECT_EQ(http.GetStatus(), 0) << k.label;
        // Generous: the unbounded reader took the whole 256 MB and more.
        EXPECT_LT(PeakKb() - before, 64 * 1024)
            << k.label << ": peak grew by " << (PeakKb() - before) << " kB";
    }
}

TEST_F(ReplySizeTest, ABodyThatMeetsTheLimitArrivesWhole) {
    for (const bool chunked : {false, true}) {
        StreamingServer server(kLimit, chunked);
        CQVSoapHttp http;
        http.SetProxy(ProxyOptions{0, {}, 0, {}, {}});
        EXPECT_TRUE(http.Navigate(server.Url(), RequestData{})) << http.GetErrorMessage();
        EXPECT_EQ(http.GetBodyLength(), kLimit);
    }
}

// Through a web-service client, the engineer reads what went wrong.
TEST_F(ReplySizeTest, TheClientSaysWhyTheReplyWasRefused) {
    StreamingServer server(kLimit + 1, false);
    qvwsuser::CqvwsuserT client(server.Url(), "urn:test");
    int result = 0;
    EXPECT_NE(client.HW2(&result), kS_OK);
    EXPECT_EQ(client.GetErrorText(),
              "Failed to process the message: the server's reply is larger than 4 MB (setting "
              "Appliance/MaxReplyMB).");
}

} // namespace
