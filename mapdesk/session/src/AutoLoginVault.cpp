// The auto-login secret in the desktop keyring (libsecret), one item per
// settings file, or sealed in that file where no keyring answers. The bus is
// asked only when the session names one: without it libsecret would try to
// start a bus of its own, which a headless machine cannot give.
#include "session/AutoLoginVault.h"

#include "session/LoginSettings.h"

#include "corelib/CGlobalSet.h"
#include "corelib/SecretBox.h"

#include <log4cpp/Category.hh>

#include <cstdlib>
#include <mutex>

#ifdef MAPDESK_SESSION_HAS_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace session {
namespace {

constexpr const char* kSection = "MapDesk";

std::string SettingsPath() {
    return CGlobalSet::GetConf().GetConfFileName().string();
}

// Once for the settings file in use, not at every log-in.
void TellFallbackOnce() {
    static std::mutex mutex;
    static std::string toldFor;
    std::lock_guard lock(mutex);
    const std::string settings = SettingsPath();
    if (toldFor == settings)
        return;
    toldFor = settings;
    log4cpp::Category::getInstance("gui").warn(AutoLoginVault::kNoKeyring);
}

bool SessionBusNamed() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

#ifdef MAPDESK_SESSION_HAS_LIBSECRET
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "com.quorvane.Mapdesk.AutoLogin",
        SECRET_SCHEMA_NONE,
        {{"settings", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

bool Failed(GError* error, const char* what) {
    if (!error)
        return false;
    log4cpp::Category::getInstance("gui").info("The desktop keyring refused to %s: %s", what, error->message);
    g_error_free(error);
    return true;
}

bool KeyringStore(const std::string& record) {
    GError* error = nullptr;
    const gboolean ok =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Mapdesk auto-login", record.c_str(),
                                   nullptr, &error, "settings", SettingsPath().c_str(), nullptr);
    return !Failed(error, "keep the auto-login password") && ok;
}

bool KeyringLoad(std::string& record) {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(Schema(), nullptr, &error, "settings", SettingsPath().c_str(), nullptr);
    if (Failed(error, "give the auto-login password") || !secret)
        return false;
    record = secret;
    secret_password_free(secret);
    return true;
}

void KeyringClear() {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "settings", SettingsPath().c_str(), nullptr);
    Failed(error, "forget the auto-login password");
}

#else
bool KeyringStore(const std::string&) {
    return false;
}
bool KeyringLoad(std::string&) {
    return false;
}
void KeyringClear() {}
#endif

} // namespace

bool AutoLoginVault::Store(const std::string& record) {
    CConf& conf = CGlobalSet::GetConf();
    if (SessionBusNamed() && KeyringStore(record))
        return conf.SetValue(kSection, LoginSettings::kAutoLoginKey, std::string(kInKeyring));
    TellFallbackOnce();
    std::string sealed;
    if (!SecretBox().Seal(record, sealed)) {
        conf.SetValue(kSection, LoginSettings::kAutoLoginKey, std::string());
        return false;
    }
    return conf.SetValue(kSection, LoginSettings::kAutoLoginKey, sealed);
}

bool AutoLoginVault::Load(std::string& record) {
    record.clear();
    const std::string kept = CGlobalSet::GetConf().GetStringValue(kSection, LoginSettings::kAutoLoginKey, "");
    if (kept == kInKeyring)
        return SessionBusNamed() && KeyringLoad(record);
    // Sealed here before a keyring answered (or where none does); the next
    // log-in moves it.
    return !kept.empty() && SecretBox().Open(kept, record);
}

void AutoLoginVault::Clear() {
    CConf& conf = CGlobalSet::GetConf();
    if (conf.GetStringValue(kSection, LoginSettings::kAutoLoginKey, "") == kInKeyring && SessionBusNamed())
        KeyringClear();
    conf.SetValue(kSection, LoginSettings::kAutoLoginKey, std::string());
}

} // namespace session
