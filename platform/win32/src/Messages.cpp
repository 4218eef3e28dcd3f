// Posted messages as Qt events, SendMessage as a direct call, timers over
// QTimer. Every posted message and timer tick passes the message filter
// first, as a Windows message loop runs PreTranslateMessage.
#include "win32/Messages.h"

#include "win32/WindowRegistry.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace win32 {
namespace {

// Carries its own copy of the message, so the poster's MSG may be gone by the time the event is
// delivered.
class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(const MSG& m) : QEvent(static_cast<QEvent::Type>(PostedMessageEventType())), msg(m) {}
    MSG msg;
};

std::mutex filterMutex;
MessageFilter& Filter() {
    static MessageFilter f;
    return f;
}
IdleHandler& Idle() {
    static IdleHandler h;
    return h;
}

// The window is looked up after the filter has run, so one that was destroyed since the post, or
// by the filter itself, is not found and the message is dropped.
void Deliver(MSG& msg) {
    if (FilterMessage(msg))
        return;
    if (MessageTarget* t = LookupWindow(msg.hwnd))
        t->HandleWindowMessage(msg.message, msg.wParam, msg.lParam);
}

} // namespace

// Qt hands out the number at run time; the static keeps it the same for the whole process, so
// events and the check in event() agree.
int PostedMessageEventType() {
    static const int type = QEvent::registerEventType();
    return type;
}

void SetMessageFilter(MessageFilter filter) {
    std::lock_guard lock(filterMutex);
    Filter() = std::move(filter);
}

// The filter is copied under the lock but called outside it. The mutex is not recursive, so a
// filter that sets a new filter or delivers another message would otherwise deadlock. With no
// filter set the answer is false and the message goes on.
bool FilterMessage(MSG& msg) {
    MessageFilter f;
    {
        std::lock_guard lock(filterMutex);
        f = Filter();
    }
    return f && f(msg);
}

void SetIdleHandler(IdleHandler handler) {
    Idle() = std::move(handler);
}

struct WindowDispatcher::Timer {
    std::unique_ptr<QTimer> timer;
    TIMERPROC proc = nullptr;
};

class WindowDispatcher::Impl {
public:
    // Keyed by window and id together, so two windows can use the same timer id.
    std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
    UINT_PTR nextFreeId = 0x7000;
    bool idleQueued = false;
};

WindowDispatcher::WindowDispatcher() : impl_(new Impl) {
    // The idle pass runs when the loop is about to wait for events.
    if (QAbstractEventDispatcher* ed = QAbstractEventDispatcher::instance(thread())) {
        // Passing this as the context ends the connection when the dispatcher is destroyed.
        QObject::connect(ed, &QAbstractEventDispatcher::aboutToBlock, this, [] {
            if (Idle())
                Idle()();
        });
    }
}

// Runs at thread exit; the thread's timers go with it.
WindowDispatcher::~WindowDispatcher() = default;

// One dispatcher per thread, made on first use. As a QObject it belongs to the thread that made
// it, so events posted to it from elsewhere are handled there.
WindowDispatcher* WindowDispatcher::ForCurrentThread() {
    thread_local std::unique_ptr<WindowDispatcher> d;
    if (!d)
        d.reset(new WindowDispatcher);
    return d.get();
}

bool WindowDispatcher::event(QEvent* e) {
    if (e->type() == PostedMessageEventType()) {
        Deliver(static_cast<PostedMessageEvent*>(e)->msg);
        return true;
    }
    return QObject::event(e);
}

UINT_PTR WindowDispatcher::StartTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    // A timer with neither window nor id gets a fresh id, which the caller needs for KillTimer.
    if (hWnd == nullptr && id == 0)
        id = impl_->nextFreeId++;
    auto key = std::make_pair(hWnd, id);
    Timer& t = impl_->timers[key];
    if (!t.timer) {
        t.timer = std::make_unique<QTimer>();
        // Captures the key, not the map entry: each tick looks the entry up again, so it sees a
        // changed procedure and finds nothing if the timer was stopped.
        QObject::connect(t.timer.get(), &QTimer::timeout, this, [this, key] {
            auto it = impl_->timers.find(key);
            if (it == impl_->timers.end())
                return;
            TIMERPROC p = it->second.proc;
            MSG msg{key.first, WM_TIMER, key.second, reinterpret_cast<LPARAM>(p), GetTickCount(), {}};
            // The procedure was copied out of the entry because it may stop its own timer, which
            // erases that entry. It is called directly; a timer without one goes through Deliver,
            // and so through the filter.
            if (p != nullptr) {
                p(key.first, WM_TIMER, key.second, msg.time);
                return;
            }
            Deliver(msg);
        });
    }
    // Also reached for a timer that already exists: setting it again replaces the procedure and
    // restarts the interval, without a second connection.
    t.proc = proc;
    t.timer->start(static_cast<int>(elapseMs));
    return id;
}

bool WindowDispatcher::StopTimer(HWND hWnd, UINT_PTR id) {
    auto it = impl_->timers.find({hWnd, id});
    if (it == impl_->timers.end())
        return false;
    // The timer may be the one whose tick is running now.
    it->second.timer.release()->deleteLater();
    // The QTimer was released first, so erasing the entry does not destroy it while its own
    // timeout signal may still be running; deleteLater leaves that to the event loop.
    impl_->timers.erase(it);
    return true;
}

void WindowDispatcher::StopTimersOf(HWND hWnd) {
    for (auto it = impl_->timers.begin(); it != impl_->timers.end();) {
        if (it->first.first == hWnd) {
            it->second.timer.release()->deleteLater();
            // erase returns the next entry, so the loop advances by ++it only when nothing was
            // removed.
            it = impl_->timers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace win32

// Returns at once, with FALSE when no dispatcher is found for the handle; the message is handled
// later on the window's own thread. Qt owns the event once it is posted.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    win32::WindowDispatcher* d = win32::DispatcherOf(hWnd);
    if (d == nullptr)
        return FALSE;
    MSG msg{hWnd, message, wParam, lParam, GetTickCount(), {}};
    QCoreApplication::postEvent(d, new win32::PostedMessageEvent(msg));
    return TRUE;
}

// Runs the handler on the caller's thread before returning, past the message filter and ahead of
// messages still queued. A missing window gives 0.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (win32::MessageTarget* t = win32::LookupWindow(hWnd))
        return t->HandleWindowMessage(message, wParam, lParam);
    return 0;
}

void PostQuitMessage(int nExitCode) {
    // Only a running loop is ended: Qt would otherwise make the next loop
    // (a later dialog's) return at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [nExitCode] {
            // Tested when the queued call runs, not when PostQuitMessage is called, so a loop that
            // has ended in between is not counted.
            if (QThread::currentThread()->loopLevel() > 0)
                QCoreApplication::exit(nExitCode);
        },
        Qt::QueuedConnection);
}

// The timer belongs to the calling thread's dispatcher, so KillTimer finds it only from that same
// thread. A null window is allowed; a handle that is gone gives 0.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC proc) {
    if (hWnd != nullptr && !IsWindow(hWnd))
        return 0;
    return win32::WindowDispatcher::ForCurrentThread()->StartTimer(hWnd, nIDEvent, uElapse, proc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    return win32::WindowDispatcher::ForCurrentThread()->StopTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}

// Counts from the first call in this process, not from system start, and wraps after 2^32 ms,
// about 49.7 days. The static initializer starts the clock exactly once.
DWORD GetTickCount() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<DWORD>(clock.elapsed());
}

// A hash cut to 32 bits, not the system's thread number: compare it only with other values from
// this function.
DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

// Blocks the whole thread, so none of its posted messages or timers run meanwhile.
void Sleep(DWORD ms) {
    QThread::msleep(ms);
}
