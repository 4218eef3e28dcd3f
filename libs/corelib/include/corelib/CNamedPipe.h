// A message pipe between this program and a child process it starts: a
// local socket in a folder only this user can enter, text messages framed
// by their length. The server end makes a fresh pipe name each time it is
// set up and takes a connection only from the process it was told to
// expect (the peer's process id as the system reports it); the client end
// connects to the name given. Each end reads on a thread of its own and
// calls its callback once per message received.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

class CNamedPipe {
public:
    // Called on the reader thread, once per message.
    using LineCallback = std::function<void(void* owner, const std::string& message)>;
    static constexpr size_t kMaxMessage = 1 << 20;

    CNamedPipe() = default;
    ~CNamedPipe();
    CNamedPipe(const CNamedPipe&) = delete;
    CNamedPipe& operator=(const CNamedPipe&) = delete;

    // Server: a new pipe, listening (an earlier one is closed first).
    // Client: connects to name. Receiving quitText ends the reading after
    // its callback. False when the pipe cannot be made or reached.
    bool Initialize(bool server, const std::string& quitText, void* owner, LineCallback callback,
                    const std::string& name = {});
    // The name to give the other end.
    const std::string& GetName() const { return m_name; }
    // Server: the process whose connection is taken; a connection of any
    // other process is closed at once. A new peer drops the connection of
    // the one before.
    void ExpectPeer(pid_t pid);
    // Sends one message; the server waits up to waitMs for its peer to
    // connect. False when it is not sent.
    bool Send(const std::string& message, int waitMs = 5000);
    bool IsConnected() const;
    void Close();

private:
    void ServerLoop();
    void ClientLoop();
    // Reads messages from fd until it ends or the pipe closes; false when
    // the quit text ended it.
    bool ReadMessages(int fd);
    bool WaitReadable(int fd);
    bool AcceptOne();
    // The reader's end of a connection: no longer the peer, then closed
    // once no message is being written to it.
    void DropPeer(int fd);

    bool m_server = false;
    std::string m_quit;
    void* m_owner = nullptr;
    LineCallback m_callback;
    std::string m_name, m_folder;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_reader;
    std::atomic<bool> m_closing{false};

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_peer = -1;       // the connection messages go to
    pid_t m_expected = 0;  // server: the process to take
    std::mutex m_sendLock; // held while a message is written; taken before m_lock
};
