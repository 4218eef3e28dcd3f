// Network waits off the GUI thread. A session call that talks to the server
// runs on a worker while the window keeps handling events (painting, the
// Cancel button); Cancel makes the call's request give up at once. The
// worker's last error is handed back to the calling thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace session {

// One blocking wait at a time: Run returns when the work is done, handling
// the caller's events meanwhile.
class NetworkWait {
public:
    NetworkWait() = default;
    ~NetworkWait();
    NetworkWait(const NetworkWait&) = delete;
    NetworkWait& operator=(const NetworkWait&) = delete;

    // The work's result; false (with the last error saying so) when it was
    // cancelled before it ended.
    bool Run(const std::function<bool()>& work);
    void Cancel() { m_cancel = true; }
    bool Busy() const { return m_busy; }
    bool Cancelled() const { return m_cancel; }

private:
    std::atomic<bool> m_cancel{false};
    bool m_busy = false;
};

// A call whose answer arrives later on the calling (GUI) thread: done runs
// there with the work's result, unless the call was cancelled or destroyed
// first. Destroying it cancels the call and waits for the worker, so done
// never runs after its owner is gone.
class NetworkCall {
public:
    NetworkCall();
    ~NetworkCall();
    NetworkCall(const NetworkCall&) = delete;
    NetworkCall& operator=(const NetworkCall&) = delete;

    void Start(std::function<bool()> work, std::function<void(bool)> done);
    // Drops a call in flight (its request gives up) and waits for its worker.
    void Cancel();
    bool Busy() const { return m_state && !m_state->finished; }
    // Handles events until the answer has been delivered or ms passed.
    bool WaitDelivered(int ms);

private:
    struct State {
        std::atomic<bool> cancel{false};
        std::atomic<bool> finished{false};
        bool delivered = false;
    };
    std::shared_ptr<State> m_state;
    std::thread m_worker;
    std::unique_ptr<QObject> m_receiver; // delivers on the caller's thread; lives past the worker
};

constexpr const char* kCancelledByUser = "The connection attempt was cancelled.";

} // namespace session
