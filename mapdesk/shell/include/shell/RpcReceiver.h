// The receiver of requests from other processes: each request of three texts
// becomes a heap record posted to the main window as message 2693, whose
// handler owns and frees it. Requests travel as copies over the owner-only
// local socket of the RPC server; no pointer ever crosses a process.
#pragma once

#include "outside/callserver/RpcServer.h"

#include "corelib/FrameMessages.h"
#include "win32/Win32Types.h"

#include <functional>
#include <string>

namespace shell {

// What message 2693 carries in its wParam: a payload made from the copied
// texts of the request, which the frame's handler takes and frees.
struct RemoteRequest : FramePayload {
    static constexpr uint32_t kTag = 0x52524551; // "RREQ"
    RemoteRequest(std::string d, std::string s, std::string t)
        : FramePayload(kTag), device(std::move(d)), second(std::move(s)), third(std::move(t)) {}
    std::string device;
    std::string second;
    std::string third;
};

// The interface requests arrive on.
callserver::RpcInterface DeviceReceiveInterface();
// The socket of this user's program: "<runtime folder>/rpc/<interface uuid>.sock".
std::string DeviceReceiveEndpoint();

class DeviceReceive : public callserver::RpcServer {
public:
    // Where requests go; by default the window that MainWindowForRequests names.
    using MainWindowSource = std::function<HWND()>;
    explicit DeviceReceive(std::string endpoint = DeviceReceiveEndpoint(), MainWindowSource source = {});
    ~DeviceReceive() override;

protected:
    // 0 when the request was handed to the main window, 1 when there is none.
    int Receive(const std::string& first, const std::string& second, const std::string& third) override;

private:
    MainWindowSource m_source;
};

// The main window that requests are posted to; the application sets it once
// the frame is its main window and clears it when the frame goes. Safe to
// read from the server's thread.
void SetMainWindowForRequests(HWND hWnd);
HWND MainWindowForRequests();

// At most one receiver runs. Start returns the running one (null when the
// socket could not be opened); Stop always succeeds.
DeviceReceive* StartRpcReceiver();
bool StopRpcReceiver();
DeviceReceive* RunningRpcReceiver();

} // namespace shell
