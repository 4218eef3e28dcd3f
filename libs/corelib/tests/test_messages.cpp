// The message dispatcher: who handles a message, and direct calls by id.
#include "corelib/MessageDispatcher.h"

#include <gtest/gtest.h>

namespace {
// The tests also use kMine + 1 and kMine + 3, so kNobodys has to stay clear of those.
constexpr UINT kMine = 0x0400 + 100;
constexpr UINT kNobodys = 0x0400 + 200;

// Handles a single message and answers with its own number plus wParam, so the result shows both
// who replied and that the parameter arrived.
struct Receiver : MessageReceiver {
    UINT handles;
    LRESULT answer;
    int created = 0;
    int calls = 0;
    Receiver(int id, UINT h, LRESULT a) : MessageReceiver(id), handles(h), answer(a) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult) override {
        // Counted before the message is compared, so a message that was offered and declined shows
        // up too.
        ++calls;
        if (message != handles)
            return false;
        if (pResult)
            *pResult = answer + static_cast<LRESULT>(wParam);
        return true;
    }
    void OnCreate() override { ++created; }
};
} // namespace

TEST(MessageDispatcher, DispatchIsNonzeroOnlyWhenHandled) {
    MessageDispatcher* d = MessageDispatcher::Instance();
    Receiver r0(0, kMine, 40), r7(7, kMine + 1, 70);
    ASSERT_EQ(d->Register(&r0), 0);
    ASSERT_EQ(d->Register(&r7), 7);
    EXPECT_EQ(r0.created, 1);

    // A value no receiver here would produce, so any write to it by an unhandled message is
    // noticed.
    LRESULT result = -5;
    EXPECT_EQ(d->DispatchMessage(kNobodys, 0, 0, &result), 0);
    EXPECT_EQ(result, -5) << "an unhandled message leaves the result alone";
    EXPECT_NE(d->DispatchMessage(kMine, 2, 0, &result), 0);
    // The answer 40 of r0 plus the wParam 2.
    EXPECT_EQ(result, 42);
    EXPECT_NE(d->DispatchMessage(kMine + 1, 0, 0, nullptr), 0);

    d->UnRegister(0);
    d->UnRegister(7);
    EXPECT_EQ(d->DispatchMessage(kMine, 2, 0, &result), 0);
}

TEST(MessageDispatcher, CallReceiverReachesOneReceiverById) {
    MessageDispatcher* d = MessageDispatcher::Instance();
    Receiver r0(0, kMine, 1000), r1(1, kMine, 2000);
    d->Register(&r0);
    d->Register(&r1);
    EXPECT_EQ(d->CallReceiver(0, kMine, 5, 0), 1005);
    // Both receivers handle kMine, so zero calls shows that the message went by id and was not
    // offered around.
    EXPECT_EQ(r1.calls, 0);
    EXPECT_EQ(d->CallReceiver(1, kMine, 5, 0), 2005);
    EXPECT_EQ(d->CallReceiver(9, kMine, 5, 0), 0) << "no such receiver";
    d->UnRegister(0);
    d->UnRegister(1);
}

TEST(MessageDispatcher, IdsAreUniqueAndReceiversLeaveWhenDestroyed) {
    MessageDispatcher* d = MessageDispatcher::Instance();
    Receiver a(3, kMine, 1);
    Receiver clash(3, kMine, 2);
    EXPECT_EQ(d->Register(&a), 3);
    // Failure is -1 because 0 is a valid id. The first holder of an id keeps it.
    EXPECT_EQ(d->Register(&clash), -1);
    EXPECT_EQ(d->Register(nullptr), -1);
    {
        // Leaves the block without UnRegister, so its destructor must remove it, or the calls
        // below would reach a dead object.
        Receiver temp(4, kMine + 3, 9);
        d->Register(&temp);
    }
    EXPECT_EQ(d->DispatchMessage(kMine + 3, 0, 0, nullptr), 0);
    EXPECT_EQ(d->CallReceiver(4, kMine + 3, 0, 0), 0);
    d->UnRegister(3);
}

TEST(MessageDispatcher, MainWindowAndCommands) {
    MessageDispatcher* d = MessageDispatcher::Instance();
    // Not a real window: the value is only stored and compared here.
    auto* wnd = reinterpret_cast<HWND>(0x1234);
    d->SetMainWnd(wnd);
    EXPECT_EQ(d->GetMainWnd(), wnd);

    struct Commands : MessageReceiver {
        Commands() : MessageReceiver(11) {}
        // Claims a single command, so the two calls below show one that is handled and one that
        // nobody takes.
        int OnCmdMsg(UINT id, int, void*, void*) override { return id == 33992 ? 1 : 0; }
    } c;
    d->Register(&c);
    EXPECT_NE(d->OnCmdMsg(33992, 0, nullptr, nullptr), 0);
    EXPECT_EQ(d->OnCmdMsg(33993, 0, nullptr, nullptr), 0);
    d->UnRegister(11);
}
