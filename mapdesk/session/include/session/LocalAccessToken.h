// The session on this machine alone: no server, only the local password of
// section "global" of the user settings, checked against its stored hash.
#pragma once

#include "session/IQVAccessToken.h"
#include "session/ServerAccessTokenAction.h"

#include <functional>
#include <string>

namespace session {

class LocalAccessToken : public IQVLocalAccessToken {
public:
    static constexpr const char* kWrongPassword = "The password is incorrect.";
    static constexpr const char* kWrongOldPassword = "The old password is incorrect, please enter anothe.";

    // CheckPassword = VerifyPassword, then Apply.
    bool CheckPassword(const std::string& password) override;
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword) override;
    bool Logout() { return true; }
    std::string GetConfigFileSecurityText() const { return {}; }

    // No effect beyond the last error on a mismatch.
    bool VerifyPassword(const std::string& password) const;
    // Local mode takes over: flags set, 0x499 (lParam 4) to the main window.
    void Apply();
    // Where Apply posts; by default the application's main window.
    void SetMainWindowPoster(std::function<void(UINT, WPARAM, LPARAM)> poster) { m_post = std::move(poster); }

private:
    std::function<void(UINT, WPARAM, LPARAM)> m_post;
};

} // namespace session
