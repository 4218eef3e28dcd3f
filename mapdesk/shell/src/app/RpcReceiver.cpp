// The request receiver over the RPC server base. A request is copied into a
// new record before it is posted, so nothing of the server's buffers reaches
// the GUI thread.
#include "shell/RpcReceiver.h"

#include "shell/ShellIds.h"

#include "win32/Folders.h"
#include "win32/Messages.h"

#include <log4cpp/Category.hh>

#include <atomic>
#include <memory>

namespace shell {
namespace {
std::atomic<HWND> g_mainWnd{nullptr};
std::unique_ptr<DeviceReceive> g_receiver;
} // namespace

callserver::RpcInterface DeviceReceiveInterface() {
    return {"dc331ec7-7443-4711-abca-cf13b4a446ec", 1, 0};
}

std::string DeviceReceiveEndpoint() {
    return win32::RuntimeFolder() + "/rpc/" + DeviceReceiveInterface().uuid + ".sock";
}

DeviceReceive::DeviceReceive(std::string endpoint, MainWindowSource source)
    : RpcServer(DeviceReceiveInterface(), std::move(endpoint)), m_source(std::move(source)) {
    if (!m_source)
        m_source = [] { return MainWindowForRequests(); };
}

DeviceReceive::~DeviceReceive() {
    // Stop the server thread before the members it reads go.
    Stop();
}

int DeviceReceive::Receive(const std::string& first, const std::string& second, const std::string& third) {
    HWND main = m_source();
    if (!main)
        return 1;
    const uintptr_t request = MakeFramePayload<RemoteRequest>(first, second, third);
    if (!PostMessage(main, WM_QV_REMOTE_REQUEST, static_cast<WPARAM>(request), 0)) {
        TakeFramePayload<RemoteRequest>(request); // nobody will receive it
        return 1;
    }
    return 0;
}

void SetMainWindowForRequests(HWND hWnd) {
    g_mainWnd = hWnd;
}
HWND MainWindowForRequests() {
    return g_mainWnd;
}

DeviceReceive* StartRpcReceiver() {
    if (g_receiver)
        return g_receiver.get();
    auto receiver = std::make_unique<DeviceReceive>();
    if (!receiver->Start()) {
        log4cpp::Category::getInstance("gui").warn("The request receiver could not listen on %s",
                                                   receiver->Endpoint().c_str());
        return nullptr;
    }
    g_receiver = std::move(receiver);
    return g_receiver.get();
}

bool StopRpcReceiver() {
    g_receiver.reset();
    return true;
}

DeviceReceive* RunningRpcReceiver() {
    return g_receiver.get();
}

} // namespace shell
