// Posting, sending and timers: order and thread of delivery, ownership of a
// posted heap object, and what happens to a message for a window that went.
#include "win32/Messages.h"
#include "testsupport/GuiTest.h"
#include "win32/WindowRegistry.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Drives posted messages, direct sends, timers and the message filter through a window that
// records what reaches it. Posts and timer ticks arrive only while a test pumps events, whereas
// SendMessage returns the handler's result directly. Several tests destroy the window while work
// for it is pending, then pump again to show that nothing reaches the freed object.
constexpr UINT WM_STATUS_TEXT = WM_USER + 0x10;

struct TrackedText {
    // Shared by all instances and never reset by the class, so a test that counts must zero it
    // first.
    static std::atomic<int> destroyed;
    explicit TrackedText(int n) : n(n) {}
    ~TrackedText() { ++destroyed; }
    int n;
};
std::atomic<int> TrackedText::destroyed{0};

// A window that records what reaches it and frees the posted heap texts.
class RecordingWindow : public win32::MessageTarget {
public:
    RecordingWindow() : hwnd(win32::RegisterWindow(this)) {}
    ~RecordingWindow() override { win32::UnregisterWindow(hwnd); }
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        threads.push_back(QThread::currentThread());
        if (message == WM_STATUS_TEXT) {
            // Whoever posts this message gives up the object: lParam must be a heap TrackedText,
            // and it is deleted here after its number has been read.
            auto* text = reinterpret_cast<TrackedText*>(lParam);
            received.push_back(text->n);
            delete text;
        } else if (message == WM_TIMER) {
            ticks.push_back(static_cast<int>(wParam));
        } else {
            others.push_back(message);
        }
        // Adding one sets a handled message apart from the 0 that a send to a dead window returns;
        // sending 41 gives 42.
        return static_cast<LRESULT>(wParam) + 1;
    }
    HWND hwnd;
    std::vector<int> received;
    std::vector<int> ticks;
    std::vector<UINT> others;
    std::vector<QThread*> threads;
};

class MessagesTest : public testsupport::GuiTest {};

TEST_F(MessagesTest, WorkerPostsArriveOnGuiThreadInOrderAndAreFreedOnce) {
    RecordingWindow wnd;
    TrackedText::destroyed = 0;
    constexpr int kCount = 500;
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
            ASSERT_TRUE(
                PostMessage(wnd.hwnd, WM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(new TrackedText(i))));
    });
    // Joining before any pumping puts all 500 posts in the queue while received must still be
    // empty. It also means that the vectors are not read while the worker runs.
    worker.join();
    EXPECT_TRUE(wnd.received.empty()) << "posted messages must wait for the event loop";
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return wnd.received.size() == kCount; }, 5000, "all posts delivered"));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(wnd.received[static_cast<size_t>(i)], i);
    for (QThread* t : wnd.threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
    // A further pump gives a duplicate delivery time to show up before the count of destroyed
    // objects is compared with 500.
    testsupport::PumpEvents(20);
    EXPECT_EQ(TrackedText::destroyed.load(), kCount);
}

TEST_F(MessagesTest, PostToDestroyedWindowIsDroppedAndPostFailsAfterwards) {
    auto wnd = std::make_unique<RecordingWindow>();
    HWND h = wnd->hwnd;
    // The post succeeds because the window is still live; whether it can be delivered is decided
    // later, when the queue is pumped.
    ASSERT_TRUE(PostMessage(h, WM_USER + 1, 0, 0));
    wnd.reset(); // the window goes while its message is queued
    EXPECT_FALSE(IsWindow(h));
    testsupport::PumpEvents(20); // must not touch the freed window
    EXPECT_FALSE(PostMessage(h, WM_USER + 1, 0, 0));
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);

    RecordingWindow next;
    EXPECT_NE(next.hwnd, h) << "handles are never reused";
}

TEST_F(MessagesTest, SendMessageCallsThroughAtOnce) {
    RecordingWindow wnd;
    EXPECT_EQ(SendMessage(wnd.hwnd, WM_USER + 2, 41, 0), 42);
    ASSERT_EQ(wnd.others.size(), 1u);
}

TEST_F(MessagesTest, TimersTickUntilKilledAndDieWithTheirWindow) {
    auto wnd = std::make_unique<RecordingWindow>();
    ASSERT_EQ(SetTimer(wnd->hwnd, 7, 5, nullptr), 7u);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wnd->ticks.size() >= 2; }, 3000, "two ticks of timer 7"));
    // A tick carries the timer's id in wParam, and that is what the window stores.
    EXPECT_EQ(wnd->ticks.front(), 7);
    EXPECT_TRUE(KillTimer(wnd->hwnd, 7));
    EXPECT_FALSE(KillTimer(wnd->hwnd, 7));
    // The count may be above 2 by now, so it is noted after the kill and must stay the same
    // through 30 ms, several periods of the 5 ms timer.
    size_t seen = wnd->ticks.size();
    testsupport::PumpEvents(30);
    EXPECT_EQ(wnd->ticks.size(), seen);

    SetTimer(wnd->hwnd, 8, 1, nullptr);
    HWND h = wnd->hwnd;
    // The destructor unregisters the window, which also stops its timers through its dispatcher,
    // so timer 8 is gone before the KillTimer below.
    wnd.reset();
    testsupport::PumpEvents(30); // a timer of a gone window must not fire into it
    EXPECT_FALSE(KillTimer(h, 8));
    EXPECT_EQ(SetTimer(h, 9, 1, nullptr), 0u);
}

TEST_F(MessagesTest, MessageFilterSeesAndCanSwallowPostedMessages) {
    RecordingWindow wnd;
    std::vector<UINT> filtered;
    // Returning true swallows the message: both posts are recorded in filtered, but only WM_USER +
    // 6 goes on to the window.
    win32::SetMessageFilter([&](MSG& m) {
        filtered.push_back(m.message);
        return m.message == WM_USER + 5;
    });
    PostMessage(wnd.hwnd, WM_USER + 5, 0, 0);
    PostMessage(wnd.hwnd, WM_USER + 6, 0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return filtered.size() == 2; }));
    // The filter holds a reference to the local vector, so it has to be removed before the test
    // returns.
    win32::SetMessageFilter(nullptr);
    // The filter sees a message before the window does, so two filtered entries do not yet prove
    // that the second one was delivered.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !wnd.others.empty(); }));
    EXPECT_EQ(wnd.others, std::vector<UINT>{WM_USER + 6});
}

} // namespace
