// The transport's environment: by default the program's own (Corelib's
// offline flag, failed-file folder and server settings); tests may install
// their own answers.
#include "dataport/ws/SoapRuntime.h"

#include "dataport/ws/SoapEnvelope.h"
#include "dataport/ws/zlibpoc.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"

#include <algorithm>

namespace dataport::ws {

SoapRuntime& SoapRuntime::Instance() {
    static SoapRuntime runtime;
    return runtime;
}

bool SoapRuntime::IsLoginOffline() const {
    return isLoginOffline ? isLoginOffline() : QVEnvironment::Instance()->IsLoginOffline();
}

std::string SoapRuntime::FailedFileFolder() const {
    std::string folder;
    if (failedFolder) {
        folder = failedFolder();
    } else {
        const auto path = QVFileSystem::GetFailedFileFolder();
        QVFileSystem::CreateFolders(path);
        folder = path.string();
    }
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

TlsOptions SoapRuntime::Tls() const {
    if (tlsOptions)
        return tlsOptions();
    // Certificates are verified unless the user turned it off for a server
    // with a self-signed certificate; a CA file may name that server's CA.
    TlsOptions tls;
    CConf& conf = CGlobalSet::GetConf();
    tls.verifyPeer = conf.GetBoolValue("Appliance", "VerifyCertificate", true);
    tls.caFile = conf.GetStringValue("Appliance", "CAFile", "");
    return tls;
}

ProxyOptions SoapRuntime::Proxy() const {
    if (proxyOptions)
        return proxyOptions();
    const CHttpProxy p = CGlobalSet::GetHttpProxy();
    return {p.nMode, p.strAddress, p.nPort, p.strUser, p.strPassword};
}

ReplyLimits SoapRuntime::Limits() const {
    if (replyLimits)
        return replyLimits();
    CConf& conf = CGlobalSet::GetConf();
    const int mb = std::clamp(
        conf.GetIntValue(kReplyLimitSection, kMaxReplyMBKey, static_cast<int>(kQvz1DefaultLimit >> 20)), 1,
        4096);
    const int depth =
        std::clamp(conf.GetIntValue(kReplyLimitSection, kMaxReplyDepthKey, kDefaultReplyDepth), 16, 4096);
    return {static_cast<std::size_t>(mb) << 20, depth};
}

} // namespace dataport::ws
