// The local-socket pipe to a child process.
#include "corelib/CNamedPipe.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
        // peer into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the other side has closed; even part way through a message that counts as
        // failure.
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Address(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // Strictly shorter than the field, so the zeroed rest leaves a terminating null.
    if (name.empty() || name.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, name.c_str(), name.size());
    return true;
}

// A new folder only this user may enter, for the socket.
std::string PrivateFolder() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    // Keeps the socket's path within sun_path: 60 characters, 20 for the folder's name and 5 for
    // "/pipe" make 85, below the 108 Linux has.
    if (ec || base.size() > 60)
        base = "/tmp";
    std::string templ = base + "/mapdesk-pipe-XXXXXX";
    // Replaces the six X in place and creates the folder with access for its owner alone.
    if (!::mkdtemp(templ.data()))
        return {};
    return templ;
}

} // namespace

CNamedPipe::~CNamedPipe() {
    Close();
}

bool CNamedPipe::Initialize(bool server, const std::string& quitText, void* owner, LineCallback callback,
                            const std::string& name) {
    // Ends any former connection and its reader. It sets m_closing, so the flag has to be cleared
    // afterwards.
    Close();
    m_server = server;
    m_quit = quitText;
    m_owner = owner;
    m_callback = std::move(callback);
    m_closing = false;
    // Lets Close() wake a reader that is blocked in poll().
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_wake[0] = m_wake[1] = -1;
        return false;
    }
    sockaddr_un addr;
    if (server) {
        m_folder = PrivateFolder();
        m_name = m_folder.empty() ? std::string() : m_folder + "/pipe";
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0 || !Address(m_name, addr) ||
            ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 4) != 0) {
            Close();
            return false;
        }
        // Started last, when the fields the thread reads are set.
        m_reader = std::thread([this] { ServerLoop(); });
        return true;
    }
    m_name = name;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || !Address(m_name, addr) ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            ::close(fd);
        Close();
        return false;
    }
    {
        std::lock_guard guard(m_lock);
        // Stored before the thread starts, because ClientLoop() takes its descriptor from here.
        m_peer = fd;
    }
    m_reader = std::thread([this] { ClientLoop(); });
    return true;
}

void CNamedPipe::ExpectPeer(pid_t pid) {
    std::lock_guard guard(m_lock);
    // 0 means the id is not known yet, which AcceptOne() waits out; -1 means the expected peer has
    // come and gone.
    m_expected = pid;
    if (m_peer >= 0)
        ::shutdown(m_peer, SHUT_RDWR); // the reader drops it
    m_changed.notify_all();
}

bool CNamedPipe::IsConnected() const {
    std::lock_guard guard(m_lock);
    return m_peer >= 0;
}

bool CNamedPipe::Send(const std::string& message, int waitMs) {
    if (message.size() > kMaxMessage)
        return false;
    {
        std::unique_lock guard(m_lock);
        // A server waits up to waitMs for its child to connect. A client is connected from
        // Initialize() on, so it does not wait.
        if (!m_changed.wait_for(guard, std::chrono::milliseconds(m_server ? waitMs : 0),
                                [this] { return m_peer >= 0 || m_closing; }) ||
            m_peer < 0)
            return false;
    }
    // The connection's descriptor is closed only under the send lock: it
    // stays the connection's for as long as this message is being written.
    std::lock_guard sending(m_sendLock);
    // Read again, because the connection may have ended between the two locks. The order is
    // m_sendLock first, then m_lock.
    int fd = -1;
    {
        std::lock_guard guard(m_lock);
        fd = m_peer;
    }
    if (fd < 0)
        return false;
    // The length goes first, highest byte first: 300 is sent as 0, 0, 1, 44.
    const uint32_t size = static_cast<uint32_t>(message.size());
    const unsigned char head[4] = {static_cast<unsigned char>(size >> 24),
                                   static_cast<unsigned char>(size >> 16),
                                   static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)};
    return WriteAll(fd, reinterpret_cast<const char*>(head), 4) &&
           WriteAll(fd, message.data(), message.size());
}

void CNamedPipe::DropPeer(int fd) {
    {
        // No new message takes it, and one being written fails at once.
        std::lock_guard guard(m_lock);
        m_peer = -1;
        ::shutdown(fd, SHUT_RDWR);
    }
    // Waits for a message still being written. Closing earlier would free the descriptor's number
    // for reuse, and the rest could land in another file. m_lock is released by now; holding it
    // here could deadlock with Send().
    std::lock_guard sending(m_sendLock);
    ::close(fd);
}

bool CNamedPipe::WaitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        // The wake byte is not read, so once Close() has written it each later wait ends at once
        // too.
        if (n < 0 || (fds[1].revents & POLLIN) || m_closing)
            return false;
        // Hang-up and error count as readable as well; the following recv() or accept4() then
        // finds out.
        return fds[0].revents != 0;
    }
}

bool CNamedPipe::ReadMessages(int fd) {
    while (WaitReadable(fd)) {
        unsigned char head[4];
        if (!ReadAll(fd, reinterpret_cast<char*>(head), 4))
            return true;
        const size_t size =
            (size_t(head[0]) << 24) | (size_t(head[1]) << 16) | (size_t(head[2]) << 8) | head[3];
        // Checked before the buffer is made, as four length bytes could ask for almost 4 GB.
        if (size > kMaxMessage)
            return true; // not one of ours: the connection is dropped
        std::string message(size, '\0');
        if (!ReadAll(fd, message.data(), size))
            return true;
        // Runs on the reader thread with no lock held, so it may call Send(). It must not call
        // Close(), which would join the thread it runs on. The quit text is delivered too, before
        // reading ends.
        if (m_callback)
            m_callback(m_owner, message);
        if (!m_quit.empty() && message == m_quit)
            return false;
    }
    return true;
}

bool CNamedPipe::AcceptOne() {
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    // An interrupted call or a client that gave up does not end the server; other errors do.
    if (fd < 0)
        return errno == EINTR || errno == ECONNABORTED;
    ucred cred{};
    socklen_t len = sizeof cred;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0;
    {
        // The child may connect before its starter has learnt its id.
        std::unique_lock guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(5), [this] { return m_expected != 0 || m_closing; });
        // The kernel supplies the process and user id, so a peer cannot simply claim them. A
        // refused connection still returns true, and the server goes on listening.
        if (!known || m_expected == 0 || cred.pid != m_expected || cred.uid != ::getuid() || m_peer >= 0) {
            ::close(fd);
            return true;
        }
        m_peer = fd;
        m_changed.notify_all();
    }
    const pid_t peer = cred.pid;
    // Serves this connection to its end on the same thread; others wait in the listen queue
    // meanwhile.
    ReadMessages(fd);
    DropPeer(fd);
    std::lock_guard guard(m_lock);
    // The same peer does not come back: its connection has ended.
    if (m_expected == peer)
        m_expected = -1;
    return true;
}

void CNamedPipe::ServerLoop() {
    while (!m_closing && WaitReadable(m_listen))
        if (!AcceptOne())
            break;
}

void CNamedPipe::ClientLoop() {
    int fd;
    {
        std::lock_guard guard(m_lock);
        fd = m_peer;
    }
    ReadMessages(fd);
    DropPeer(fd);
}

void CNamedPipe::Close() {
    // The order matters: the flag, the shutdown and the wake byte release a reader blocked in any
    // wait, and only after the join may the descriptors it used be closed.
    m_closing = true;
    {
        std::lock_guard guard(m_lock);
        m_changed.notify_all();
        if (m_peer >= 0)
            ::shutdown(m_peer, SHUT_RDWR);
    }
    if (m_wake[1] >= 0) {
        const char c = 1;
        (void)!::write(m_wake[1], &c, 1);
    }
    if (m_reader.joinable())
        m_reader.join();
    for (int& fd : m_wake)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    if (m_listen >= 0) {
        ::close(m_listen);
        m_listen = -1;
    }
    // The client did not create the socket, so it leaves the file alone. The socket goes first,
    // since rmdir() needs an empty folder.
    if (m_server && !m_name.empty()) {
        ::unlink(m_name.c_str());
        ::rmdir(m_folder.c_str());
    }
    std::lock_guard guard(m_lock);
    // With the names cleared and the descriptors at -1, a second Close() finds nothing left to
    // release.
    m_name.clear();
    m_folder.clear();
    m_expected = 0;
}
