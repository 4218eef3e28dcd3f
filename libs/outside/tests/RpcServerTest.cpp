// The RPC server base over its local socket: requests arrive whole and in
// order, oversized or broken requests are dropped without an answer, and a
// second server cannot take a socket that a live one holds.
#include "outside/callserver/RpcServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

struct Recorder : callserver::RpcServer {
    using RpcServer::RpcServer;
    int answer = 0;
    std::mutex m;
    std::vector<std::vector<std::string>> got;
    int Receive(const std::string& a, const std::string& b, const std::string& c) override {
        std::lock_guard lock(m);
        got.push_back({a, b, c});
        return answer;
    }
};

class RpcServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/rpcserver-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        endpoint = dir + "/test.sock";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    std::string endpoint;
    callserver::RpcInterface iface{"dc331ec7-7443-4711-abca-cf13b4a446ec", 1, 0};
};

// Writes raw bytes and reports whether any answer came back.
bool SendRaw(const std::string& endpoint, const std::string& bytes) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    [[maybe_unused]] auto w = ::write(fd, bytes.data(), bytes.size());
    ::shutdown(fd, SHUT_WR);
    char buf[4];
    ssize_t n = ::read(fd, buf, 4);
    ::close(fd);
    return n == 4;
}

std::string U32(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

} // namespace

TEST_F(RpcServerTest, CarriesThreeStringsAndTheAnswer) {
    Recorder server(iface, endpoint);
    server.answer = 1;
    ASSERT_TRUE(server.Start());

    struct stat st {};
    ASSERT_EQ(::stat(endpoint.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the socket must be owner-only";

    int answer = -1;
    ASSERT_TRUE(callserver::RpcCall(endpoint, "HQ-CORE1", "", "10.0.0.1", &answer));
    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(callserver::RpcCall(endpoint, "", "", "", &answer));
    ASSERT_EQ(server.got.size(), 2u);
    EXPECT_EQ(server.got[0], (std::vector<std::string>{"HQ-CORE1", "", "10.0.0.1"}));
    EXPECT_EQ(server.got[1], (std::vector<std::string>{"", "", ""}));

    server.Stop();
    EXPECT_FALSE(std::filesystem::exists(endpoint));
    EXPECT_FALSE(callserver::RpcCall(endpoint, "a", "b", "c", &answer));
}

TEST_F(RpcServerTest, DropsRequestsThatBreakTheBounds) {
    Recorder server(iface, endpoint);
    ASSERT_TRUE(server.Start());
    const std::string tooLong(callserver::RpcServer::kMaxStringBytes + 1, 'x');
    const std::string withZero("a\0b", 3);
    const std::string cases[] = {
        U32(0) + U32(static_cast<uint32_t>(tooLong.size())) + tooLong, // oversized string
        U32(0) + U32(3) + withZero + U32(0) + U32(0),                  // zero byte inside
        U32(7) + U32(0) + U32(0) + U32(0),                             // unknown operation
        U32(0) + U32(10) + "abc",                                      // cut short
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(SendRaw(endpoint, bytes));
    EXPECT_TRUE(server.got.empty());
    // The server is still there for a proper request.
    int answer = -1;
    EXPECT_TRUE(callserver::RpcCall(endpoint, "a", "b", "c", &answer));
    EXPECT_EQ(answer, 0);
}

TEST_F(RpcServerTest, LiveSocketIsNotTakenOverButAStaleOneIs) {
    {
        Recorder first(iface, endpoint);
        ASSERT_TRUE(first.Start());
        Recorder second(iface, endpoint);
        EXPECT_FALSE(second.Start());
        EXPECT_TRUE(first.IsListening());
        int answer = -1;
        EXPECT_TRUE(callserver::RpcCall(endpoint, "still", "the", "first", &answer));
        EXPECT_EQ(first.got.size(), 1u);
    }
    // A socket file whose listener has gone.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    Recorder third(iface, endpoint);
    EXPECT_TRUE(third.Start());
}

TEST_F(RpcServerTest, ClosesItsFolderToOthers) {
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    Recorder server(iface, dir + "/sub/test.sock");
    ASSERT_TRUE(server.Start());
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}
