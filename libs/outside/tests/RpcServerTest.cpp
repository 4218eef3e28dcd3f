// The RPC server base over its local socket: requests arrive whole and in
// order, oversized or broken requests are dropped without an answer, and a
// second server cannot take a socket that a live one holds.
#include "outside/callserver/RpcServer.h"

#include "outside/callserver/RpcFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Drives a real server over a Unix socket, either through RpcCall or with hand-made bytes, and
// checks what reached Receive and what came back. A request is a 4-byte operation and three
// strings, each behind a 4-byte length; the reply is 4 bytes, and all these numbers have the
// highest byte first. Recorder gives back a preset answer and keeps the strings; its mutex is
// needed because Receive runs outside the test's own thread. The fixture gives each test a new
// folder, so sockets of different tests never meet. The last test feeds RpcFrameReader directly,
// without a socket.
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
    // What matters is the reply, so the count is not used. The shutdown that follows marks the end
    // of the data, without which the server would go on waiting for the rest of a request cut
    // short.
    [[maybe_unused]] auto w = ::write(fd, bytes.data(), bytes.size());
    ::shutdown(fd, SHUT_WR);
    char buf[4];
    ssize_t n = ::read(fd, buf, 4);
    ::close(fd);
    return n == 4;
}

std::string U32(uint32_t v) {
    // The braces build the string from four characters, so zero bytes are kept: 17 becomes the
    // bytes 0, 0, 0, 17 and 4000 becomes 0, 0, 15, 160.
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
    // The length is given because a plain literal would end at its zero byte and leave only "a".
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
        // The inner block ends both servers before the stale case, which needs the path free for
        // bind.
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
    // bind creates the socket file and close leaves it there, so the path exists with nobody
    // listening.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    Recorder third(iface, endpoint);
    EXPECT_TRUE(third.Start());
}

TEST_F(RpcServerTest, ClosesItsFolderToOthers) {
    // Opens the outer folder, so that only sub's own mode can keep others out; sub does not exist
    // yet and Start has to create it.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    Recorder server(iface, dir + "/sub/test.sock");
    ASSERT_TRUE(server.Start());
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

namespace {

int Connect(const std::string& endpoint) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True while the server keeps the connection open (nothing to read, no end).
bool StillOpen(int fd) {
    pollfd pfd{fd, POLLIN, 0};
    // With a timeout of 0 poll returns at once; 0 means no event, while data or a closed peer
    // would give 1.
    return ::poll(&pfd, 1, 0) == 0;
}

} // namespace

TEST_F(RpcServerTest, ASlowPeerHoldsBackNoOther) {
    Recorder server(iface, endpoint);
    server.answer = 5;
    ASSERT_TRUE(server.Start());
    // One peer sends the start of a request and then nothing.
    const int slow = Connect(endpoint);
    ASSERT_GE(slow, 0);
    // Ten bytes: operation 0, a length of 4 and only two of those four characters, so the server
    // cannot finish the first string.
    const std::string start = U32(0) + U32(4) + "ab";
    ASSERT_EQ(::write(slow, start.data(), start.size()), static_cast<ssize_t>(start.size()));

    int answer = -1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(callserver::RpcCall(endpoint, "quick", std::to_string(i), "", &answer));
        EXPECT_EQ(answer, 5);
    }
    EXPECT_TRUE(StillOpen(slow)) << "the slow peer was dropped before the others were served";

    // It may still finish its request, which arrives whole.
    const std::string rest = std::string("cd") + U32(0) + U32(1) + "z";
    ASSERT_EQ(::write(slow, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    unsigned char reply[4] = {};
    ASSERT_EQ(::read(slow, reply, 4), 4);
    // The highest byte comes first, so a small answer sits in the last one.
    EXPECT_EQ(reply[3], 5);
    ::close(slow);
    std::lock_guard lock(server.m);
    ASSERT_EQ(server.got.size(), 4u);
    EXPECT_EQ(server.got[3], (std::vector<std::string>{"abcd", "", "z"}));
}

// More dribbling peers than there are slots, each sending a byte a second:
// a request sent whole still gets through at once, again and again, and the
// dribblers are shed rather than served for their whole time limit.
TEST_F(RpcServerTest, DribblingPeersDoNotKeepOutAWholeRequest) {
    Recorder server(iface, endpoint);
    server.answer = 3;
    ASSERT_TRUE(server.Start());
    std::vector<int> dribblers;
    for (int i = 0; i < 40; ++i) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
        // Blocking: a peer past the slots waits in the listener's queue.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            dribblers.push_back(fd);
        else
            ::close(fd);
    }
    // With no more peers than slots nobody would compete and the test would prove nothing.
    ASSERT_GT(dribblers.size(), static_cast<std::size_t>(callserver::RpcServer::kMaxPeers));
    // The start of a long request (the operation and a 4000-byte string),
    // then one byte a second.
    const std::string start = U32(0) + U32(4000);
    std::atomic<bool> stop{false};
    std::thread dribble([&] {
        for (std::size_t sent = 0; !stop; ++sent) {
            // The first eight rounds send the header, later ones an x. At one byte a second the
            // 4000-byte string would take over an hour, so no dribbler finishes.
            const char* byte = sent < start.size() ? &start[sent] : "x";
            // A connection closed by the server must not raise SIGPIPE, and a full buffer must not
            // hold up the other peers, hence the two flags.
            for (const int fd : dribblers)
                ::send(fd, byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            // Twenty sleeps of 50 ms make the second, and looking at stop in between lets join
            // return soon.
            for (int i = 0; i < 20 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // every slot taken and dribbling

    for (int i = 0; i < 4; ++i) {
        const auto began = std::chrono::steady_clock::now();
        int answer = -1;
        EXPECT_TRUE(callserver::RpcCall(endpoint, "whole", std::to_string(i), "", &answer)) << i;
        EXPECT_EQ(answer, 3) << i;
        // Generous: the dribblers once held every slot for their whole 10 s.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2)) << i;
    }
    stop = true;
    // Joined before the descriptors are closed, so the thread cannot send on a number that is
    // already free or reused.
    dribble.join();
    int shed = 0;
    for (const int fd : dribblers) {
        char b;
        // recv gives 0 at an end of connection; one still open has nothing to read and gives -1
        // with this flag.
        shed += ::recv(fd, &b, 1, MSG_DONTWAIT) == 0 ? 1 : 0; // closed by the server
        ::close(fd);
    }
    EXPECT_GE(shed, 4) << "each whole request took the slot of a dribbler";
    std::lock_guard lock(server.m);
    EXPECT_EQ(server.got.size(), 4u) << "no dribbler's request was served";
}

TEST(RpcFrameReader, ReadsTheRequestInAnyPiecesAndRefusesBrokenOnes) {
    using State = callserver::RpcFrameReader::State;
    const std::string whole = U32(0) + U32(3) + "one" + U32(0) + U32(5) + "three" + "trailing";
    // The last 8 bytes are "trailing": there are 32 in all, so the request ends at 24.
    const std::size_t end = whole.size() - 8;
    // Pieces of 1 split even the length fields. Pieces of 7 reach 21, and the next one goes past
    // the end at 24, so Feed takes just 3 of its bytes.
    for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), whole.size()}) {
        callserver::RpcFrameReader reader(16);
        std::size_t used = 0;
        while (used < whole.size() && reader.GetState() == State::NeedMore) {
            const std::size_t n = std::min(piece, whole.size() - used);
            used += reader.Feed(whole.data() + used, n);
        }
        ASSERT_EQ(reader.GetState(), State::Complete) << piece;
        EXPECT_EQ(used, end) << "bytes after the request are not taken";
        EXPECT_EQ(reader.Strings()[0], "one");
        EXPECT_EQ(reader.Strings()[1], "");
        EXPECT_EQ(reader.Strings()[2], "three");
    }

    struct Case {
        std::string bytes;
        State state;
        const char* fault;
    };
    // The reader's limit is 16: a length of 17 is refused before any of its bytes arrive, while 16
    // is accepted and waits for the other 13. Strings are counted from 1 in the fault text, and
    // lengths are unsigned, so 0xffffffff is not taken for -1.
    const Case cases[] = {
        {U32(1), State::Malformed, "operation 1 is not known"},
        {U32(0) + U32(17), State::Malformed, "string 1 is 17 bytes long, more than 16"},
        {U32(0) + U32(0) + U32(0) + U32(0xffffffffu), State::Malformed, "string 3 is 4294967295 bytes long"},
        {U32(0) + U32(2) + std::string("a\0", 2), State::Malformed, "string 1 holds a zero byte"},
        {U32(0) + U32(16) + "abc", State::NeedMore, ""},
        {U32(0) + U32(0) + U32(0) + U32(0), State::Complete, ""},
    };
    for (const Case& k : cases) {
        callserver::RpcFrameReader reader(16);
        reader.Feed(k.bytes.data(), k.bytes.size());
        EXPECT_EQ(reader.GetState(), k.state) << k.fault;
        // rfind from position 0 tests whether the fault starts with the expected text. An empty
        // expected text matches anything, so the last two cases check the state alone.
        EXPECT_EQ(reader.Fault().rfind(k.fault, 0), 0u) << reader.Fault();
    }
}
