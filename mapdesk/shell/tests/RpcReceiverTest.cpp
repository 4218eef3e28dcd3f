// Requests of other processes reach the main window as message 2693 with a
// record the handler owns; without a main window they are answered 1.
#include "shell/RpcReceiver.h"
#include "shell/ShellIds.h"

#include "corelib/FrameMessages.h"
#include "testsupport/GuiTest.h"

#include "win32/WindowRegistry.h"

#include <memory>

using namespace shell;

namespace {
// Sends requests through the receiver's real socket and checks both the answer to the caller and
// the record that reaches the window. Catcher stands in for the main window: it takes each record
// out of the posted message and keeps a copy. The test goes through no window, a registered window
// and an unregistered one, in that order.
struct Catcher : win32::MessageTarget {
    std::vector<RemoteRequest> got;
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message == WM_QV_REMOTE_REQUEST) {
            // Taking the payload passes ownership to the unique_ptr, which frees the record once
            // it has been copied into got.
            if (std::unique_ptr<RemoteRequest> r = TakeFramePayload<RemoteRequest>(wParam))
                got.push_back(*r);
        }
        return 0;
    }
};
} // namespace

class RpcReceiverTest : public testsupport::GuiTest {};

TEST_F(RpcReceiverTest, PostsRequestsToTheMainWindowOrAnswersOne) {
    SetMainWindowForRequests(nullptr);
    DeviceReceive* receiver = StartRpcReceiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(StartRpcReceiver(), receiver) << "starting twice leaves one receiver";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(receiver->Endpoint().rfind(HomeFolder(), 0), 0u) << "the socket lives in this user's folder";

    int answer = -1;
    ASSERT_TRUE(callserver::RpcCall(receiver->Endpoint(), "early", "", "", &answer));
    EXPECT_EQ(answer, 1) << "no main window yet";

    Catcher catcher;
    HWND wnd = win32::RegisterWindow(&catcher);
    SetMainWindowForRequests(wnd);
    ASSERT_TRUE(callserver::RpcCall(receiver->Endpoint(), "HQ-CORE1", "", "x", &answer));
    EXPECT_EQ(answer, 0);
    // The caller has its answer already, but the record travels as a posted message, so events
    // must be pumped before got is read.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !catcher.got.empty(); }, 5000, "request 2693"));
    EXPECT_EQ(catcher.got[0].device, "HQ-CORE1");
    EXPECT_EQ(catcher.got[0].second, "");
    EXPECT_EQ(catcher.got[0].third, "x");

    // The receiver still holds this handle as its main window, so the answer 1 below depends on it
    // noticing that the window is no longer registered.
    win32::UnregisterWindow(wnd);
    ASSERT_TRUE(callserver::RpcCall(receiver->Endpoint(), "late", "", "", &answer));
    EXPECT_EQ(answer, 1) << "the main window has gone";
    SetMainWindowForRequests(nullptr);
    EXPECT_TRUE(StopRpcReceiver());
    EXPECT_EQ(RunningRpcReceiver(), nullptr);
}
