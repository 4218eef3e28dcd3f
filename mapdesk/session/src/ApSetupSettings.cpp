// Checks and storage behind the server set-up dialog.
#include "session/ApSetupSettings.h"

#include "session/IQVAccessToken.h"
#include "session/LoginSettings.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVLastError.h"

namespace session {
namespace {

// Both placeholders must be present in kTimeoutRange: find gives npos for a missing one, and
// replace then throws std::out_of_range.
std::string RangeText(int lo, int hi) {
    std::string t = ApSetupSettings::kTimeoutRange;
    t.replace(t.find("{0}"), 3, std::to_string(lo));
    t.replace(t.find("{1}"), 3, std::to_string(hi));
    return t;
}

} // namespace

ApSetupValues ApSetupSettings::Load() {
    ApSetupValues v;
    v.address = CGlobalSet::GetSvrIP();
    v.port = CGlobalSet::GetServPort();
    v.timeout = CGlobalSet::GetTimeout();
    v.https = CGlobalSet::GetIsHttps();
    // No server yet (or the local entry): the new entry starts on HTTPS, as
    // the password travels in the log-in body. Plain HTTP stays one click away.
    if (v.address.empty() || v.address == LoginSettings::kLocalEntry) {
        // The local entry is a list label, not a host, so it is cleared too. The port is replaced
        // along with the flag to keep the two matching, while the stored timeout stays.
        v.address.clear();
        v.https = true;
        v.port = PortFor(true);
    }
    return v;
}

// An empty result means accepted. The timeout is not looked at here; CheckForTest adds that check.
std::string ApSetupSettings::CheckForAccept(const ApSetupValues& v) {
    if (v.address.find(':') != std::string::npos)
        return kColonRefused;
    return {};
}

std::string ApSetupSettings::CheckForTest(const ApSetupValues& v) {
    std::string refusal = CheckForAccept(v);
    if (!refusal.empty())
        return refusal;
    // Both limits are themselves accepted.
    if (v.timeout < kMinTimeout || v.timeout > kMaxTimeout)
        return RangeText(kMinTimeout, kMaxTimeout);
    return {};
}

bool ApSetupSettings::TestConnection(IQVAccessToken& token, const ApSetupValues& v, std::string& error) {
    // Cleared first, so that the text read after the test cannot be left over from an earlier
    // failure.
    QVLastError::Instance()->Clear();
    const bool ok = token.GetServerToken()->TestServer(v.address, v.port, v.https);
    error = QVLastError::Instance()->GetLastErrorText();
    if (!ok && error.empty())
        error = "The server did not answer as a workspace server.";
    return ok;
}

bool ApSetupSettings::Store(const ApSetupValues& v) {
    // Only values that differ are written. &= does not short-circuit, so if the address fails to
    // store, a changed port is still written and the result is false; with nothing changed it is
    // true.
    bool ok = true;
    if (v.address != CGlobalSet::GetSvrIP())
        ok &= CGlobalSet::SetSvrIP(v.address);
    if (v.port != CGlobalSet::GetServPort())
        ok &= CGlobalSet::SetServPort(v.port);
    if (v.https != CGlobalSet::GetIsHttps())
        ok &= CGlobalSet::SetIsHttps(v.https);
    if (v.timeout != CGlobalSet::GetTimeout())
        ok &= CGlobalSet::SetTimeout(v.timeout);
    return ok;
}

} // namespace session
