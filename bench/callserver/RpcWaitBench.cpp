// A whole request to the RPC receiver, timed on an idle receiver (the floor)
// and again while 40 peers, more than it has slots, dribble a byte a second.
// Prints both medians, their ratio and the target: the dribblers may cost a
// request at most the shed time and a little more.
#include "outside/callserver/RpcServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

// Answers each request at once with 1, so the time measured is the receiver's own and not a
// handler's.
struct Answering : callserver::RpcServer {
    using RpcServer::RpcServer;
    int Receive(const std::string&, const std::string&, const std::string&) override { return 1; }
};

// Odd, so that the median is a real sample: took[4] of the nine sorted times.
constexpr int kCalls = 9;

// Median milliseconds of a whole request.
double MedianCall(const std::string& endpoint) {
    std::vector<double> took;
    for (int i = 0; i < kCalls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        int answer = 0;
        // One failed call spoils the whole run. The -1 cannot be mistaken for a time, and main
        // turns it into exit status 1.
        if (!callserver::RpcCall(endpoint, "bench", "", "", &answer))
            return -1;
        took.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(took.begin(), took.end());
    return took[took.size() / 2];
}

// Returns a connected descriptor that the caller must close, or -1.
int Dribbler(const std::string& endpoint) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copying one byte less than the field holds leaves the last zero of the cleared struct as the
    // terminator.
    std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main() {
    char tmpl[] = "/tmp/rpc-bench-XXXXXX";
    if (!::mkdtemp(tmpl))
        return 1;
    const std::string endpoint = std::string(tmpl) + "/bench.sock";
    // Declared outside the block so that it outlives the server, whose scope ends before the
    // folder with its socket is removed.
    int status = 0;
    {
        Answering server({"b3c7a9e0-0000-4000-8000-000000000001", 1, 0}, endpoint);
        if (!server.Start())
            return 1;
        // Has to run before the first dribbler connects, or it would not be the idle figure.
        const double floor = MedianCall(endpoint);

        std::vector<int> dribblers;
        for (int i = 0; i < 40; ++i)
            if (const int fd = Dribbler(endpoint); fd >= 0)
                dribblers.push_back(fd);
        std::atomic<bool> stop{false};
        std::thread dribble([&] {
            // The last four bytes hold the length, high byte first: 0x0f * 256 + 0xa0 = 3840 + 160
            // = 4000.
            const char start[] = {0, 0, 0,    0,
                                  0, 0, 0x0f, static_cast<char>(0xa0)}; // a 4000-byte string follows
            for (std::size_t sent = 0; !stop; ++sent) {
                // All peers get the same byte of the start in a round, and "x" from the ninth
                // round on. MSG_NOSIGNAL matters because a send to a peer that was hung up on
                // would otherwise end the process with SIGPIPE.
                for (const int fd : dribblers)
                    ::send(fd, sent < sizeof start ? &start[sent] : "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                // One second in 20 steps of 50 ms, so that stop is noticed soon.
                for (int i = 0; i < 20 && !stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        const double crowded = MedianCall(endpoint);
        // The thread must have ended before the descriptors it sends on are closed.
        stop = true;
        dribble.join();
        for (const int fd : dribblers)
            ::close(fd);

        const double target = callserver::RpcServer::kShedAfterMs + 50.0;
        if (floor < 0 || crowded < 0) {
            std::fprintf(stderr, "a request got no answer\n");
            status = 1;
        } else {
            std::printf("RPC request, idle receiver:            %8.3f ms (median of %d)\n", floor, kCalls);
            std::printf("RPC request, 40 peers dribbling:       %8.3f ms\n", crowded);
            std::printf("ratio crowded/idle: %.1fx; target: crowded under %.0f ms (%s)\n", crowded / floor,
                        target, crowded < target ? "met" : "MISSED");
            status = crowded < target ? 0 : 1;
        }
    }
    std::filesystem::remove_all(tmpl);
    return status;
}
