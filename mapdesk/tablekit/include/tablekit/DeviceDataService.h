// The device-data web service: the vendor's portal that hands out the latest
// OUI list and vendor-model list. One GET of "wsdportal.php?type=<type>" on
// the server named by [vendormodel] ip / port (the user's canvas.ini over
// the installation's fix_Canvas.ini), over HTTPS with the server certificate
// checked (cafile: extra trusted certificates). Plain HTTP is used only when
// the settings allow it (scheme=http with allowhttp=1) and the engineer said
// yes to it before this fetch; otherwise such a setting is refused.
#pragma once

#include <atomic>
#include <string>

class CWnd;

namespace devicedata {

inline constexpr const char* kAskPlainHttp =
    "The update server is set to plain http: what is fetched can be read and changed on "
    "the way. Fetch it over plain http?";

// What the service answered: ok with the whole reply body, or the reason it
// failed in an engineer's words.
struct ServiceReply {
    bool ok = false;
    std::string body;
    std::string error;
};

// Blocks until the reply is in, it fails, or *cancel turns true (then ok is
// false and error says it was cancelled). Plain http goes ahead only with
// plainHttpConfirmed. Call it from a worker thread.
ServiceReply FetchDeviceData(int type, const std::atomic<bool>* cancel, bool plainHttpConfirmed);

// Before a fetch, on the GUI thread: true at once over https; over plain
// http the engineer is asked (kAskPlainHttp) and the answer is returned.
// Settings that cannot be used pass, so that the fetch says what is wrong.
bool ConfirmServiceTransport(CWnd* parent);

// The service address as the settings give it; empty error when usable.
struct ServiceAddress {
    std::string url; // scheme://host:port/wsdportal.php
    bool plainHttp = false;
    std::string caFile;
    std::string error;
};
ServiceAddress DeviceDataServiceAddress();

} // namespace devicedata
