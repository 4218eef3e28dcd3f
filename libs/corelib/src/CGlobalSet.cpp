// The user's global settings over the installation's defaults. The session's
// password lives only in this process; the proxy password is stored sealed.
#include "corelib/CGlobalSet.h"

#include "corelib/QVFileSystem.h"
#include "corelib/SecretBox.h"
#include "corelib/StrFormat.h"

#include <openssl/crypto.h>

#include <atomic>
#include <ctime>
#include <limits>
#include <mutex>

namespace {
// The server's address, port, scheme and time-out, where the log-in dialog
// keeps them; files written before it moved still hold them under "Server".
constexpr const char* kServer = "Appliance";
constexpr const char* kOldServer = "Server";
constexpr const char* kGlobal = "Global";
constexpr const char* kHelp = "Help";
constexpr const char* kInternet = "InternetOption";

// Guards the one run of Load() that gives both CConf objects their file names; Conf() goes through
// it on each call, so settings can be read from any thread without a separate start-up step.
std::once_flag g_loadOnce;
std::mutex g_passwordMutex;
std::string g_password;

// Built on first call, so static objects in other source files can use it whatever the
// initialisation order. It does not name the file itself: outside Load(), go through Conf().
CConf& UserConf() {
    static CConf conf;
    return conf;
}

CConf& FixConf() {
    static CConf conf;
    return conf;
}

CConf& Conf() {
    std::call_once(g_loadOnce, [] { CGlobalSet::Load(); });
    return UserConf();
}
} // namespace

// Works on UserConf() and FixConf() directly. Going through Conf() here would re-enter the same
// once_flag while it is running and hang. A direct call does not use up the flag, so the first
// Conf() after it runs this again.
bool CGlobalSet::Load() {
    std::filesystem::path fix = QVFileSystem::GetSystemConfFolder() / kFixFileName;
    FixConf().SetConfFileName(fix.string());
    UserConf().SetConfFileName((QVFileSystem::GetCurrentUserFolder() / kUserFileName).string());
    UserConf().SetDefaultsFile(fix);
    return true;
}

// Does something only while the user's file does not exist; the setters hand their values to CConf
// themselves.
bool CGlobalSet::Save() {
    CConf& c = Conf();
    if (std::filesystem::exists(c.GetConfFileName()))
        return true;
    // Writes back the value just read, so the answer of IsFirstUse() stays the same: with no
    // FirstUse stored, true is written, which is also its default.
    return c.SetValue(kGlobal, "FirstUse", c.GetBoolValue(kGlobal, "FirstUse", true));
}

// Stamps the local time of leaving, then wipes the session's password. The format gives 19
// characters for a four-digit year, well within the buffer.
void CGlobalSet::OnClose() {
    char buf[64];
    std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmNow);
    Conf().SetValue(kGlobal, "ExitTime", std::string(buf));
    SetPassword("");
}

// Wipes the password without touching the settings, so it does not cause them to be loaded.
void CGlobalSet::Cleanup() {
    SetPassword("");
}

CConf& CGlobalSet::GetConf() {
    return Conf();
}

CConf& CGlobalSet::GetFixConf() {
    // Called for its side effect: Load() must have given FixConf() its file name before the object
    // is handed out.
    Conf();
    return FixConf();
}

std::string CGlobalSet::GetSvrIP() {
    // The inner read of the old section is evaluated first and serves as the default of the outer
    // one. With a Port of 8443 under "Server" and none under "Appliance", GetServPort() gives
    // 8443; once both exist, "Appliance" wins. The port, scheme and time-out follow the same
    // pattern.
    return Conf().GetStringValue(kServer, "IPAddr", Conf().GetStringValue(kOldServer, "IPAddr", ""));
}
bool CGlobalSet::SetSvrIP(const std::string& ip) {
    // Writes to the new section alone. An old entry under "Server" stays in place and is simply
    // overruled from then on.
    return Conf().SetValue(kServer, "IPAddr", ip);
}
int CGlobalSet::GetServPort() {
    return Conf().GetIntValue(kServer, "Port", Conf().GetIntValue(kOldServer, "Port", 0));
}
bool CGlobalSet::SetServPort(int port) {
    return Conf().SetValue(kServer, "Port", port);
}
bool CGlobalSet::GetIsHttps() {
    return Conf().GetBoolValue(kServer, "Https", Conf().GetBoolValue(kOldServer, "Https", false));
}
bool CGlobalSet::SetIsHttps(bool https) {
    return Conf().SetValue(kServer, "Https", https);
}
int CGlobalSet::GetTimeout() {
    return Conf().GetIntValue(kServer, "Timeout", Conf().GetIntValue(kOldServer, "Timeout", 60));
}
bool CGlobalSet::SetTimeout(int seconds) {
    return Conf().SetValue(kServer, "Timeout", seconds);
}
std::string CGlobalSet::GetCurUser() {
    return Conf().GetStringValue(kGlobal, "CurUser", "");
}
bool CGlobalSet::SetCurUser(const std::string& user) {
    return Conf().SetValue(kGlobal, "CurUser", user);
}
std::string CGlobalSet::GetLastUserName() {
    return Conf().GetStringValue(kGlobal, "LastUserName", "");
}
bool CGlobalSet::SetLastUserName(const std::string& user) {
    return Conf().SetValue(kGlobal, "LastUserName", user);
}

namespace {
// Held in memory and not in the settings, so it is off again at each start. Atomic, so threads can
// read it while another switches it.
std::atomic<bool> g_pathLog{false};
} // namespace

bool CGlobalSet::GetPathLog() {
    return g_pathLog.load();
}

void CGlobalSet::SetPathLog(bool on) {
    g_pathLog.store(on);
}

// Returns a copy made under the lock. That copy belongs to the caller, and a later SetPassword()
// does not wipe it.
std::string CGlobalSet::GetPassword() {
    std::lock_guard lock(g_passwordMutex);
    return g_password;
}

void CGlobalSet::SetPassword(const std::string& password) {
    std::lock_guard lock(g_passwordMutex);
    // Assignment alone could leave old characters behind, in a released buffer or past the end of
    // a shorter password. The wipe must therefore come before the new value is stored;
    // OPENSSL_cleanse is a call the optimiser does not drop.
    if (!g_password.empty())
        OPENSSL_cleanse(g_password.data(), g_password.size());
    g_password = password;
}

bool CGlobalSet::IsFirstUse() {
    return Conf().GetBoolValue(kGlobal, "FirstUse", true);
}
bool CGlobalSet::SetFirstUse(bool first) {
    return Conf().SetValue(kGlobal, "FirstUse", first);
}

// Reading can also write: a plain password found in the file is replaced there by its sealed form.
CHttpProxy CGlobalSet::GetHttpProxy() {
    CConf& c = Conf();
    CHttpProxy p;
    p.nMode = c.GetIntValue(kInternet, "Mode", 1);
    p.strAddress = c.GetStringValue(kInternet, "ProxyAddress", "");
    p.nPort = c.GetIntValue(kInternet, "ProxyPort", 0);
    p.strUser = c.GetStringValue(kInternet, "ProxyUser", "");
    std::string stored = c.GetStringValue(kInternet, "ProxyPwd", "");
    if (SecretBox::IsSealed(stored)) {
        SecretBox().Open(stored, p.strPassword);
    } else if (!stored.empty()) {
        // A password typed into the file by hand: use it, and seal it in place.
        p.strPassword = stored;
        std::string sealed;
        // If sealing fails, the file keeps the plain entry, this call still returns the password,
        // and the next call tries again.
        if (SecretBox().Seal(stored, sealed))
            c.SetValue(kInternet, "ProxyPwd", sealed);
    }
    return p;
}

bool CGlobalSet::SetHttpProxy(const CHttpProxy& proxy) {
    CConf& c = Conf();
    std::string sealed;
    // Sealing comes before the first write, so a failure here leaves the stored proxy settings as
    // they were. An empty password skips sealing and is stored as an empty entry, which clears the
    // former one.
    if (!proxy.strPassword.empty() && !SecretBox().Seal(proxy.strPassword, sealed))
        return false;
    // The chain stops at the first write that fails; keys written before it keep their new values.
    return c.SetValue(kInternet, "Mode", proxy.nMode) &&
           c.SetValue(kInternet, "ProxyAddress", proxy.strAddress) &&
           c.SetValue(kInternet, "ProxyPort", std::to_string(proxy.nPort)) &&
           c.SetValue(kInternet, "ProxyUser", proxy.strUser) && c.SetValue(kInternet, "ProxyPwd", sealed);
}

std::string CGlobalSet::GetTutorial() {
    return Conf().GetStringValue(kHelp, "Tutorial", "");
}
std::string CGlobalSet::GetStartedDoc() {
    return Conf().GetStringValue(kHelp, "StartedDoc", "");
}
std::string CGlobalSet::GetManual() {
    return Conf().GetStringValue(kHelp, "Manual", "");
}
std::string CGlobalSet::GetFeedback() {
    return Conf().GetStringValue(kHelp, "Feedback", "");
}
std::string CGlobalSet::GetOnlineUrl() {
    return Conf().GetStringValue(kHelp, "OnlineUrl", "");
}
std::string CGlobalSet::GetEmailInfo() {
    return Conf().GetStringValue(kHelp, "EmailInfo", "");
}
std::string CGlobalSet::GetQuorvaneForum() {
    return Conf().GetStringValue(kHelp, "Forum", "");
}

std::string CGlobalSet::GetMapdeskMutexName() {
    return Conf().GetStringValue(kGlobal, "MutexName", "QuorvaneMapdeskInstance");
}

int CGlobalSet::GetOpenVisioBy() {
    return Conf().GetIntValue(kGlobal, "OpenVisioBy", 0);
}
bool CGlobalSet::SetOpenVisioBy(int how) {
    return Conf().SetValue(kGlobal, "OpenVisioBy", how);
}

bool CGlobalSet::FileIsVisio(const std::string& path) {
    // Looks at the name alone, so the file need not exist. Lower-casing lets "Plan.VSDX" match,
    // while a file called just ".vsdx" has no extension for std::filesystem and gives false.
    std::string ext = StlHelper::toLower(std::filesystem::path(path).extension().string());
    return ext == ".vsd" || ext == ".vsdx" || ext == ".vdx" || ext == ".vsdm";
}

int CGlobalSet::GetCheckUpdateOption() {
    return Conf().GetIntValue(kGlobal, "CheckUpdateOption", 1);
}
bool CGlobalSet::SetCheckUpdateOption(int option) {
    return Conf().SetValue(kGlobal, "CheckUpdateOption", option);
}
int CGlobalSet::GetTypeCalMethod() {
    return Conf().GetIntValue(kGlobal, "TypeCalMethod", 0);
}
bool CGlobalSet::SetTypeCalMethod(int method) {
    return Conf().SetValue(kGlobal, "TypeCalMethod", method);
}
int CGlobalSet::GetSimpleRunCount() {
    return Conf().GetIntValue(kGlobal, "SimpleRunCount", 0);
}
bool CGlobalSet::AddSimpleRunCount() {
    // A count edited up to the largest number stays there.
    const int count = GetSimpleRunCount();
    // With no count stored the getter gives 0, so the first call stores 1. The comparison comes
    // before the addition because adding 1 to the largest int is undefined.
    return Conf().SetValue(kGlobal, "SimpleRunCount",
                           count < std::numeric_limits<int>::max() ? count + 1 : count);
}
