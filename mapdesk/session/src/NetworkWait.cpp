// Workers for the session's network waits, with the cancel flag that the
// transport watches installed on the worker's thread.
#include "session/NetworkWait.h"

#include "dataport/ws/CQVSoapHttp.h"

#include "corelib/QVLastError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <string>

namespace session {
namespace {

// Runs blocking work on its own thread while the calling thread can go on handling events.
// NetworkWait::Run returns when the work is over and spins a local event loop meanwhile;
// NetworkCall::Start returns without waiting for the new work and delivers its result later
// through the receiver's event queue. Both use RunGuarded, which turns an exception into a failed
// Outcome, and HandOver, which sets the last error again on the caller's side.
struct Outcome {
    bool ok = false;
    std::string error;
    int code = 0;
};

Outcome RunGuarded(const std::function<bool()>& work, const std::atomic<bool>* cancel) {
    dataport::ws::ScopedCancelFlag guard(cancel);
    Outcome out;
    try {
        out.ok = work();
    } catch (...) {
        QVLastError::Instance()->SetQVError("Unknown error", -1);
        out.ok = false;
    }
    out.error = QVLastError::Instance()->GetLastErrorText();
    out.code = QVLastError::Instance()->GetLastErrorCode();
    return out;
}

void HandOver(const Outcome& out, bool cancelled) {
    if (cancelled && !out.ok)
        QVLastError::Instance()->SetQVError(kCancelledByUser, -1);
    else if (!out.ok)
        QVLastError::Instance()->SetQVError(out.error, out.code);
}

} // namespace

NetworkWait::~NetworkWait() = default;

bool NetworkWait::Run(const std::function<bool()>& work) {
    m_cancel = false;
    m_busy = true;
    Outcome out;
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        out = RunGuarded(work, &m_cancel);
        finished = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // If the worker ends between this test and exec, its quit is still queued and ends the loop as
    // soon as it starts.
    if (!finished)
        loop.exec(QEventLoop::AllEvents);
    // After the join out is complete and the worker can no longer touch loop, a local of this
    // function.
    worker.join();
    m_busy = false;
    HandOver(out, m_cancel);
    // A call that succeeded just as Cancel came has done its work: it counts.
    return out.ok;
}

NetworkCall::NetworkCall() : m_receiver(std::make_unique<QObject>()) {}

NetworkCall::~NetworkCall() {
    Cancel(); // joins the worker before the receiver (and its queued answer) goes
}

void NetworkCall::Start(std::function<bool()> work, std::function<void(bool)> done) {
    Cancel();
    auto state = std::make_shared<State>();
    m_state = state;
    QObject* receiver = m_receiver.get();
    m_worker = std::thread([state, receiver, work = std::move(work), done = std::move(done)] {
        const Outcome out = RunGuarded(work, &state->cancel);
        state->finished = true;
        if (state->cancel)
            return;
        QMetaObject::invokeMethod(
            receiver,
            [state, out, done] {
                // Cancel may have come after the answer was queued, so the flag is tested again on
                // the receiver's side.
                if (state->cancel || state->delivered)
                    return;
                // Set before done runs, so that a WaitDelivered called from inside it does not
                // wait for this same answer.
                state->delivered = true;
                HandOver(out, false);
                done(out.ok);
            },
            Qt::QueuedConnection);
    });
}

// Blocks until the work returns; the flag only asks it to stop early. A second call finds nothing
// left to do.
void NetworkCall::Cancel() {
    if (m_state)
        m_state->cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    m_state.reset();
}

bool NetworkCall::WaitDelivered(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (m_state && !m_state->delivered && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !m_state || m_state->delivered;
}

} // namespace session
