// The device-data web service: the vendor's portal that hands out the latest
// OUI list and vendor-model list. One GET of "wsdportal.php?type=<type>" on
// the server named by [vendormodel] ip / port (the user's canvas.ini over
// the installation's fix_Canvas.ini), over HTTPS with the server certificate
// checked (cafile: extra trusted certificates). Plain HTTP is used only when
// the setting scheme says "http" and the engineer confirmed it
// (allowhttp=1); otherwise such a setting is refused.
#pragma once

#include <atomic>
#include <string>

namespace devicedata {

// What the service answered: ok with the whole reply body, or the reason it
// failed in an engineer's words.
struct ServiceReply {
    bool ok = false;
    std::string body;
    std::string error;
};

// Blocks until the reply is in, it fails, or *cancel turns true (then ok is
// false and error says it was cancelled). Call it from a worker thread.
ServiceReply FetchDeviceData(int type, const std::atomic<bool>* cancel = nullptr);

// The service address as the settings give it; empty error when usable.
struct ServiceAddress {
    std::string url; // scheme://host:port/wsdportal.php
    std::string caFile;
    std::string error;
};
ServiceAddress DeviceDataServiceAddress();

} // namespace devicedata
