// The local-socket listener behind RpcServer. One thread polls the listening
// socket and every peer's non-blocking socket; a wake pipe ends it. Each peer
// is bounded in size (one string at a time, kMaxStringBytes each) and in time
// (silence and the whole request), so a broken or hostile peer stalls only
// itself; when the slots run out, the longest-waiting peer is shed so that
// many slow peers together cannot keep out a request that comes whole.
#include "outside/callserver/RpcServer.h"

#include "outside/callserver/RpcFrame.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace callserver {
namespace {

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

// Reads exactly n bytes, waiting at most kReadTimeoutMs for each piece (the
// answer, on the calling side).
bool ReadAll(int fd, void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, RpcServer::kReadTimeoutMs);
        if (r <= 0)
            return false;
        ssize_t got = ::read(fd, p, n);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return false;
        }
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* buf, size_t n) {
    auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
        if (put <= 0) {
            if (put < 0 && errno == EINTR)
                continue;
            return false;
        }
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

bool ReadU32(int fd, uint32_t& v) {
    unsigned char b[4];
    if (!ReadAll(fd, b, 4))
        return false;
    v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    return true;
}

bool WriteU32(int fd, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    return WriteAll(fd, b, 4);
}

bool WriteString(int fd, const std::string& s) {
    return WriteU32(fd, static_cast<uint32_t>(s.size())) && WriteAll(fd, s.data(), s.size());
}

bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

// A folder only this user can enter, for the socket. One of ours that others
// may enter is closed to them; one of another user's is refused.
bool EnsurePrivateFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (::mkdir(folder.c_str(), 0700) != 0)
            return false;
        if (::lstat(folder.c_str(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

RpcServer::RpcServer(RpcInterface iface, std::string endpoint)
    : m_iface(std::move(iface)),
      m_endpoint(endpoint.empty() ? DefaultEndpoint(m_iface) : std::move(endpoint)) {}

RpcServer::~RpcServer() {
    Stop();
}

std::string RpcServer::DefaultEndpoint(const RpcInterface& iface) {
    std::string folder;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt) {
        folder = rt;
    } else {
        folder = "/tmp/mapdesk-" + std::to_string(::geteuid());
    }
    return folder + "/mapdesk-rpc/" + iface.uuid + ".sock";
}

bool RpcServer::Start() {
    if (m_listening)
        return true;
    const auto slash = m_endpoint.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : m_endpoint.substr(0, slash);
    if (!EnsurePrivateFolder(folder)) {
        Log().warn("RpcServer: the folder of %s is not private to this user", m_endpoint.c_str());
        return false;
    }
    sockaddr_un addr;
    if (!FillAddress(m_endpoint, addr))
        return false;

    // A socket left behind by a crashed run is removed; one that answers
    // belongs to a running program and is left alone.
    struct stat st {};
    if (::lstat(m_endpoint.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return false;
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (probe >= 0)
            ::close(probe);
        if (alive)
            return false;
        ::unlink(m_endpoint.c_str());
    }

    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    const mode_t old = ::umask(077);
    const bool bound = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::chmod(m_endpoint.c_str(), 0600) != 0 || ::listen(m_listenFd, 8) != 0 ||
        ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        if (bound)
            ::unlink(m_endpoint.c_str());
        return false;
    }
    m_listening = true;
    m_thread = std::thread([this] { Serve(); });
    Log().info("RpcServer listening on %s", m_endpoint.c_str());
    return true;
}

void RpcServer::Stop() {
    if (!m_listening)
        return;
    m_listening = false;
    char b = 1;
    [[maybe_unused]] auto w = ::write(m_wakeFds[1], &b, 1);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
    m_listenFd = m_wakeFds[0] = m_wakeFds[1] = -1;
    ::unlink(m_endpoint.c_str());
}

struct RpcServer::Peer {
    using Clock = std::chrono::steady_clock;
    int fd = -1;
    RpcFrameReader reader{kMaxStringBytes};
    Clock::time_point connectedAt;
    Clock::time_point silentUntil; // dropped when nothing came by then
    Clock::time_point wholeBy;     // dropped when the request is not whole by then
};

std::size_t RpcServer::SheddablePeer(const std::vector<Peer>& peers) {
    const auto oldest = std::min_element(peers.begin(), peers.end(), [](const Peer& a, const Peer& b) {
        return a.connectedAt < b.connectedAt;
    });
    if (oldest == peers.end() ||
        Peer::Clock::now() - oldest->connectedAt < std::chrono::milliseconds(kShedAfterMs))
        return kNoPeer;
    return static_cast<std::size_t>(oldest - peers.begin());
}

void RpcServer::Serve() {
    std::vector<Peer> peers;
    std::vector<pollfd> fds;
    while (m_listening) {
        fds.clear();
        fds.push_back({m_wakeFds[0], POLLIN, 0});
        // Full, the listener is watched again once a peer may be shed.
        const bool full = peers.size() >= static_cast<std::size_t>(kMaxPeers);
        const bool canShed = full && SheddablePeer(peers) != kNoPeer;
        fds.push_back({m_listenFd, static_cast<short>(!full || canShed ? POLLIN : 0), 0});
        auto next = Peer::Clock::time_point::max();
        for (const Peer& p : peers) {
            fds.push_back({p.fd, POLLIN, 0});
            next = std::min({next, p.silentUntil, p.wholeBy});
            if (full && !canShed)
                next = std::min(next, p.connectedAt + std::chrono::milliseconds(kShedAfterMs));
        }
        int timeout = -1;
        if (!peers.empty()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Peer::Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, kRequestTimeoutMs));
        }
        const int r = ::poll(fds.data(), fds.size(), timeout);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents)
            break;
        // Peers first: their entries follow the two fixed ones in order.
        const auto now = Peer::Clock::now();
        std::vector<Peer> kept;
        kept.reserve(peers.size());
        for (std::size_t i = 0; i < peers.size(); ++i) {
            Peer& p = peers[i];
            bool keep = true;
            if (fds[i + 2].revents)
                keep = ReadFrom(p);
            if (keep && (now >= p.silentUntil || now >= p.wholeBy)) {
                Log().warn("RpcServer: dropped a peer that did not send its request in time");
                keep = false;
            }
            if (keep)
                kept.push_back(std::move(p));
            else
                ::close(p.fd);
        }
        peers.swap(kept);
        if (fds[1].revents & POLLIN)
            Accept(peers);
    }
    for (const Peer& p : peers)
        ::close(p.fd);
}

void RpcServer::Accept(std::vector<Peer>& peers) {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (!PeerIsSameUser(fd)) {
        Log().warn("RpcServer: refused a request from another user");
        ::close(fd);
        return;
    }
    const auto now = Peer::Clock::now();
    if (peers.size() >= static_cast<std::size_t>(kMaxPeers)) {
        const std::size_t shed = SheddablePeer(peers);
        if (shed == kNoPeer) {
            ::close(fd); // not reached: the listener is not watched then
            return;
        }
        Log().warn("RpcServer: dropped a peer that held its slot too long while others waited");
        ::close(peers[shed].fd);
        peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(shed));
    }
    Peer p;
    p.fd = fd;
    p.connectedAt = now;
    p.silentUntil = now + std::chrono::milliseconds(kReadTimeoutMs);
    // The last free slot is only lent: to a peer whose request is whole at once.
    const bool lastSlot = peers.size() + 1 >= static_cast<std::size_t>(kMaxPeers);
    p.wholeBy = now + std::chrono::milliseconds(lastSlot ? kAtOnceMs : kRequestTimeoutMs);
    // A request already waiting in the socket is served now.
    if (ReadFrom(p))
        peers.push_back(std::move(p));
    else
        ::close(fd);
}

bool RpcServer::ReadFrom(Peer& peer) {
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(peer.fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (got <= 0) {
            Log().warn("RpcServer: dropped a malformed request: the peer left before its end");
            return false;
        }
        peer.silentUntil = Peer::Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
        peer.reader.Feed(buf, static_cast<std::size_t>(got));
        switch (peer.reader.GetState()) {
        case RpcFrameReader::State::NeedMore:
            continue;
        case RpcFrameReader::State::Malformed:
            Log().warn("RpcServer: dropped a malformed request: %s", peer.reader.Fault().c_str());
            return false;
        case RpcFrameReader::State::Complete: {
            const auto& s = peer.reader.Strings();
            const int answer = Receive(s[0], s[1], s[2]);
            // Four bytes fit the empty send buffer of a fresh socket; a peer
            // that cannot take them has gone.
            WriteU32(peer.fd, static_cast<uint32_t>(answer));
            return false;
        }
        }
    }
}

bool RpcCall(const std::string& endpoint, const std::string& first, const std::string& second,
             const std::string& third, int* answer) {
    sockaddr_un addr;
    if (!FillAddress(endpoint, addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && WriteU32(fd, 0) &&
              WriteString(fd, first) && WriteString(fd, second) && WriteString(fd, third);
    uint32_t v = 0;
    ok = ok && ReadU32(fd, v);
    ::close(fd);
    if (ok && answer)
        *answer = static_cast<int>(v);
    return ok;
}

} // namespace callserver
