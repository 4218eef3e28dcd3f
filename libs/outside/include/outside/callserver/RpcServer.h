// The RPC server base: listens for requests of other processes of the same
// user on a local socket and hands each request of three strings to the
// subclass. Peers are read side by side without blocking, so a slow one holds
// back no other. The socket is owner-only and every peer's user id is checked, so
// another user on the machine cannot reach the program.
//
// Wire form of one request: the operation number (uint32), then three strings,
// each a uint32 byte count followed by that many bytes (no zero bytes inside);
// the answer is one int32. All numbers are big-endian.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace callserver {

struct RpcInterface {
    std::string uuid;
    int major = 1;
    int minor = 0;
};

class RpcServer {
public:
    // Longest string accepted in a request; a longer one drops the request.
    static constexpr unsigned kMaxStringBytes = 4096;
    // A peer that stops sending mid-request is dropped after this long.
    static constexpr int kReadTimeoutMs = 2000;
    // A peer whose request is not whole this long after it connected is
    // dropped, however steadily it sends.
    static constexpr int kRequestTimeoutMs = 10000;
    // Peers read at once; more wait to be accepted until one is done. The
    // last slot is kept for a peer that sends its request at once: one taken
    // while the others are all in use must be whole within kAtOnceMs.
    static constexpr int kMaxPeers = 32;
    static constexpr int kAtOnceMs = 250;
    // While every slot is in use and another peer waits, the peer that has
    // waited longest, once connected this long, gives its slot up: slow or
    // dribbling peers cannot keep a quick one out.
    static constexpr int kShedAfterMs = 250;

    // endpoint is the socket's path; empty takes DefaultEndpoint.
    RpcServer(RpcInterface iface, std::string endpoint = {});
    RpcServer(const RpcServer&) = delete;
    RpcServer& operator=(const RpcServer&) = delete;
    // Stops listening and removes the socket.
    virtual ~RpcServer();

    // False when the socket cannot be made or another process listens on it.
    bool Start();
    void Stop();
    bool IsListening() const { return m_listening; }
    const std::string& Endpoint() const { return m_endpoint; }
    const RpcInterface& Interface() const { return m_iface; }

    // "<runtime folder>/mapdesk-rpc/<uuid>.sock" with $XDG_RUNTIME_DIR, else
    // /tmp/mapdesk-<uid>. The folder of the socket is made owner-only.
    static std::string DefaultEndpoint(const RpcInterface& iface);

protected:
    // Operation 0, on the server's thread. Its result is the answer.
    virtual int Receive(const std::string& first, const std::string& second, const std::string& third) = 0;

private:
    struct Peer;
    void Serve();
    void Accept(std::vector<Peer>& peers);
    // The peer to shed for a newcomer when every slot is in use: the one
    // connected longest, once that is kShedAfterMs ago; else kNoPeer.
    static constexpr std::size_t kNoPeer = static_cast<std::size_t>(-1);
    static std::size_t SheddablePeer(const std::vector<Peer>& peers);
    // False when the peer is done with (answered or dropped).
    bool ReadFrom(Peer& peer);

    RpcInterface m_iface;
    std::string m_endpoint;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::atomic<bool> m_listening{false};
    std::thread m_thread;
};

// Sends one request (used by other processes and by tests). False when the
// server cannot be reached or gives no answer; *answer gets its result.
bool RpcCall(const std::string& endpoint, const std::string& first, const std::string& second,
             const std::string& third, int* answer);

} // namespace callserver
