// The pipe to the simulator: only the expected process is heard, and each
// message arrives whole, once, in order.
#include "corelib/CNamedPipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Received {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> messages;

    static void Take(void* owner, const std::string& m) {
        auto* self = static_cast<Received*>(owner);
        std::lock_guard guard(self->lock);
        self->messages.push_back(m);
        self->changed.notify_all();
    }
    bool WaitFor(size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return messages.size() >= count; });
    }
};

bool Eventually(const std::function<bool()>& cond) {
    for (int i = 0; i < 200; ++i) {
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(NamedPipe, HearsOnlyTheExpectedProcess) {
    Received atServer, atClient;
    CNamedPipe server;
    ASSERT_TRUE(server.Initialize(true, "QUIT", &atServer, &Received::Take));
    const std::string name = server.GetName();
    ASSERT_FALSE(name.empty());

    // Another process is expected: this one's connection is closed at once.
    server.ExpectPeer(getpid() + 100000);
    {
        CNamedPipe stranger;
        ASSERT_TRUE(stranger.Initialize(false, "QUIT", &atClient, &Received::Take, name));
        EXPECT_TRUE(Eventually([&] { return !stranger.IsConnected(); }));
        stranger.Send("forged");
        EXPECT_FALSE(server.Send("secret", 200));
    }
    EXPECT_TRUE(atServer.messages.empty()); // "forged" was never read
    EXPECT_TRUE(atClient.messages.empty()); // nor "secret" sent

    server.ExpectPeer(getpid());
    CNamedPipe client;
    ASSERT_TRUE(client.Initialize(false, "QUIT", &atClient, &Received::Take, name));
    const std::string big(100000, 'x');
    for (const std::string& m : {std::string("path"), std::string(), big, std::string("QUIT")})
        EXPECT_TRUE(server.Send(m));
    ASSERT_TRUE(atClient.WaitFor(4));
    EXPECT_EQ(atClient.messages, (std::vector<std::string>{"path", "", big, "QUIT"}));
}

TEST(NamedPipe, EachLineOfThePeerIsOneCallback) {
    Received atServer, atClient;
    CNamedPipe server;
    ASSERT_TRUE(server.Initialize(true, "QUIT", &atServer, &Received::Take));
    server.ExpectPeer(getpid());
    CNamedPipe client;
    ASSERT_TRUE(client.Initialize(false, "QUIT", &atClient, &Received::Take, server.GetName()));
    ASSERT_TRUE(Eventually([&] { return server.IsConnected(); }));
    for (const char* line : {"one", "two", "FINISHED"})
        EXPECT_TRUE(client.Send(line));
    ASSERT_TRUE(atServer.WaitFor(3));
    EXPECT_EQ(atServer.messages, (std::vector<std::string>{"one", "two", "FINISHED"}));
    // A fresh set-up makes a fresh name; the old one is gone.
    const std::string first = server.GetName();
    ASSERT_TRUE(server.Initialize(true, "QUIT", &atServer, &Received::Take));
    EXPECT_NE(server.GetName(), first);
    EXPECT_NE(access(first.c_str(), F_OK), 0);
}

// A message being written when the reader drops its connection never goes
// on into a descriptor that is opened in the meantime.
TEST(NamedPipe, ASendUnderWayEndsWithTheConnectionItWasWrittenTo) {
    Received atServer;
    CNamedPipe server;
    ASSERT_TRUE(server.Initialize(true, "QUIT", &atServer, &Received::Take));
    server.ExpectPeer(getpid());
    const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, server.GetName().c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_TRUE(Eventually([&] { return server.IsConnected(); }));

    // More than the connection holds: the writer waits for the peer to read.
    bool sent = true;
    std::thread writer([&] { sent = server.Send(std::string(CNamedPipe::kMaxMessage, 'x')); });
    pollfd readable{peer, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 5000), 1);
    // A frame no pipe sends: the reader drops the connection.
    const unsigned char forged[4] = {0xff, 0xff, 0xff, 0xff};
    ASSERT_EQ(::write(peer, forged, 4), 4);
    ASSERT_TRUE(Eventually([&] { return !server.IsConnected(); }));
    // The descriptor numbers freed are taken again at once.
    int other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
    char buffer[65536];
    for (pollfd p{peer, POLLIN, 0}; ::poll(&p, 1, 5000) == 1 && ::read(peer, buffer, sizeof buffer) > 0;)
        continue;
    pollfd stray{other[1], POLLIN, 0};
    EXPECT_EQ(::poll(&stray, 1, 200), 0) << "the rest of the message went into another descriptor";
    ::close(other[1]);
    writer.join();
    ::close(other[0]);
    ::close(peer);
    EXPECT_FALSE(sent);
}
