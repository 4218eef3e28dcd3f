// What the web-service transport asks of the program around it: whether the
// session works offline, where failed replies are dumped, and which TLS rules
// apply. The program installs its own answers at start-up.
#pragma once

#include "dataport/ws/CQVSoapHttp.h"

#include <cstddef>
#include <functional>
#include <string>

namespace dataport::ws {

// How much of a server's reply the transport takes: the inflated size of a
// "qvz1" body and the nesting depth of the reply's elements.
struct ReplyLimits {
    std::size_t maxInflatedBytes;
    int maxDepth;
};

// The settings behind ReplyLimits, in the "Appliance" section.
constexpr const char* kReplyLimitSection = "Appliance";
constexpr const char* kMaxReplyMBKey = "MaxReplyMB";
constexpr const char* kMaxReplyDepthKey = "MaxReplyDepth";

struct SoapRuntime {
    // Each, when set, replaces the program's own answer.
    std::function<bool()> isLoginOffline;       // default: QVEnvironment's log-in offline flag
    std::function<std::string()> failedFolder;  // default: the user's failed-file folder
    std::function<TlsOptions()> tlsOptions;     // default: "Appliance" VerifyCertificate (1) and CAFile
    std::function<ProxyOptions()> proxyOptions; // default: the program's Internet options
    std::function<ReplyLimits()> replyLimits;   // default: the settings named above

    static SoapRuntime& Instance();
    bool IsLoginOffline() const;
    // Ends with a separator.
    std::string FailedFileFolder() const;
    TlsOptions Tls() const;
    ProxyOptions Proxy() const;
    // Settings out of range are brought into it (1 MB to 4 GB, 16 to 4096
    // levels); unset ones are 256 MB and 256 levels.
    ReplyLimits Limits() const;
};

} // namespace dataport::ws
