// The device-data web service over the web-service transport: a GET with the
// server certificate checked, a cancel flag noticed at once.
#include "tablekit/DeviceDataService.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "dataport/ws/CQVSoapHttp.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"

#include <algorithm>
#include <cctype>

namespace devicedata {
namespace {

constexpr const char* kSection = "vendormodel";
constexpr const char* kDefaultHost = "www.quorvane.example";
constexpr int kDefaultPort = 443;
// 100 seconds.
constexpr unsigned kTimeoutMs = 100000;
// 64 shifted left by 20 bits is 67,108,864 bytes, or 64 MiB.
constexpr std::size_t kMaxReplyBytes = 64u << 20;

// The characters pass through unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 can be in a plain char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A host name or address as a URL may carry it: no scheme, path, user or
// spaces of its own.
bool IsPlainHost(const std::string& host) {
    // all_of is true for an empty range, so an empty host needs this check of its own.
    if (host.empty())
        return false;
    // Colons and brackets are let through for IPv6 addresses such as "[::1]". A slash, an "@" or a
    // space fails the test.
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    });
}

} // namespace

// Reads the settings anew at each call and stops at the first one that cannot be used. The url is
// put together only after the checks have passed, so a result has either an error or a url, not
// both.
ServiceAddress DeviceDataServiceAddress() {
    // The installation's defaults, each overridable in the user's own copy.
    CConf conf(CGlobalSet::kUserFileName);
    conf.SetDefaultsFile(QVFileSystem::GetSystemConfFolder() / CGlobalSet::kFixFileName);
    ServiceAddress out;
    const std::string host = conf.GetStringValue(kSection, "ip", kDefaultHost);
    const int port = conf.GetIntValue(kSection, "port", kDefaultPort);
    const std::string scheme = Lower(conf.GetStringValue(kSection, "scheme", "https"));
    out.caFile = conf.GetStringValue(kSection, "cafile", "");
    // The host goes into the url as it stands, without escaping, so it must be checked before
    // that.
    if (!IsPlainHost(host)) {
        out.error = "the update server \"" + host + "\" is not a host name or address.";
        return out;
    }
    // The usable range is 1 to 65535; 0 and 65536 are both refused.
    if (port <= 0 || port > 65535) {
        out.error = "the update server's port " + std::to_string(port) + " is not a port number.";
        return out;
    }
    // Plain http needs the second setting too, and that is off unless the file turns it on.
    // Scheme=http alone ends in an error, not in a silent change to https.
    if (scheme == "http") {
        if (!conf.GetBoolValue(kSection, "allowhttp", false)) {
            out.error = "the update server is set to plain http, which has not been confirmed "
                        "(setting [vendormodel] allowhttp); use https.";
            return out;
        }
    } else if (scheme != "https") {
        out.error = "the update server's scheme \"" + scheme + "\" is neither https nor http.";
        return out;
    }
    out.plainHttp = scheme == "http";
    out.url = scheme + "://" + host + ":" + std::to_string(port) + "/wsdportal.php";
    return out;
}

// Each early return leaves ok false and the body empty, with the reason in error. The address is
// worked out here again and not taken from ConfirmServiceTransport, so the settings in force at
// the fetch decide.
ServiceReply FetchDeviceData(int type, const std::atomic<bool>* cancel, bool plainHttpConfirmed) {
    ServiceReply reply;
    const ServiceAddress address = DeviceDataServiceAddress();
    if (!address.error.empty()) {
        reply.error = address.error;
        return reply;
    }
    // If the settings changed to plain http after the engineer was asked, nothing is sent without
    // a yes.
    if (address.plainHttp && !plainHttpConfirmed) {
        reply.error = "plain http to the update server was not confirmed.";
        return reply;
    }
    dataport::ws::CQVSoapHttp http;
    dataport::ws::TlsOptions tls;
    // The peer check stays on with or without a cafile.
    tls.verifyPeer = true;
    tls.caFile = address.caFile;
    http.SetTls(tls);
    dataport::ws::RequestData request;
    request.method = "GET";
    request.contentType = "text/plain";
    request.timeoutMs = kTimeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    const std::string url = address.url + "?type=" + std::to_string(type);
    // The guard must be set before Navigate and live until it returns, since it ties the caller's
    // flag to the transfer for the length of this scope.
    dataport::ws::ScopedCancelFlag guard(cancel);
    if (!http.Navigate(url, request)) {
        reply.error = http.GetErrorMessage();
        return reply;
    }
    // The length is passed along so that a zero byte in the reply does not end the body early.
    reply.body.assign(http.GetBody(), http.GetBodyLength());
    reply.ok = true;
    return reply;
}

bool ConfirmServiceTransport(CWnd* parent) {
    const ServiceAddress address = DeviceDataServiceAddress();
    if (!address.error.empty() || !address.plainHttp)
        return true;
    // MB_DEFBUTTON2 makes No the default button, so a hasty Enter refuses plain http.
    const UINT type = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
    const int answer = parent != nullptr ? parent->MessageBox(kAskPlainHttp, nullptr, type)
                                         : AfxMessageBox(kAskPlainHttp, type);
    return answer == IDYES;
}

} // namespace devicedata
