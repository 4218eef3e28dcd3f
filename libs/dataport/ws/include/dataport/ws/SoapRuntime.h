// What the web-service transport asks of the program around it: whether the
// session works offline, where failed replies are dumped, and which TLS rules
// apply. The program installs its own answers at start-up.
#pragma once

#include "dataport/ws/CQVSoapHttp.h"

#include <functional>
#include <string>

namespace dataport::ws {

struct SoapRuntime {
    // Each, when set, replaces the program's own answer.
    std::function<bool()> isLoginOffline;       // default: QVEnvironment's log-in offline flag
    std::function<std::string()> failedFolder;  // default: the user's failed-file folder
    std::function<TlsOptions()> tlsOptions;     // default: "Appliance" VerifyCertificate (1) and CAFile
    std::function<ProxyOptions()> proxyOptions; // default: the program's Internet options

    static SoapRuntime& Instance();
    bool IsLoginOffline() const;
    // Ends with a separator.
    std::string FailedFileFolder() const;
    TlsOptions Tls() const;
    ProxyOptions Proxy() const;
};

} // namespace dataport::ws
