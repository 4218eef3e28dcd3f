// Local work: the password check against its stored hash and the switch of
// the environment into local mode.
#include "session/LocalAccessToken.h"

#include "session/LocalPassword.h"
#include "session/SessionMessages.h"

#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "win32/Messages.h"

namespace session {
namespace {

// Checks a local password against the hash in the settings and moves the environment into local
// mode. CheckPassword does both in one go, while VerifyPassword and Apply can be called apart,
// with other work between them. The hash is read afresh for each check, so a changed password
// counts at once.
std::string StoredHash() {
    return CGlobalSet::GetConf().GetStringValue(LocalPassword::kSection, LocalPassword::kKey, "");
}

} // namespace

bool LocalAccessToken::VerifyPassword(const std::string& password) const {
    if (LocalPassword::Matches(StoredHash(), password))
        return true;
    return SetQVErrorFalse(kWrongPassword, -1);
}

void LocalAccessToken::Apply() {
    QVEnvironment* env = QVEnvironment::Instance();
    env->SetCanProcessShareWorkSpace(false);
    env->SetLocalMode(true);
    env->SetOffline(false);
    // A set m_post takes the message in place of the main window; with neither, the mode still
    // changes but no message goes out.
    if (m_post) {
        m_post(WM_QV_RELOGIN_DONE, 0, kAppliedLocal);
        return;
    }
    if (HWND main = MessageDispatcher::Instance()->GetMainWnd())
        ::PostMessage(main, WM_QV_RELOGIN_DONE, 0, kAppliedLocal);
}

bool LocalAccessToken::CheckPassword(const std::string& password) {
    if (!VerifyPassword(password))
        return false;
    Apply();
    return true;
}

bool LocalAccessToken::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
    if (!LocalPassword::Matches(StoredHash(), oldPassword))
        return SetQVErrorFalse(kWrongOldPassword, -1);
    const std::string hash = LocalPassword::Hash(newPassword);
    // Hash gives an empty string both for an empty password and on failure. Without this test a
    // failure would be stored as "no password".
    if (!newPassword.empty() && hash.empty())
        return SetQVErrorFalse("The new password could not be protected.", -1);
    return CGlobalSet::GetConf().SetValue(LocalPassword::kSection, LocalPassword::kKey, hash);
}

} // namespace session
