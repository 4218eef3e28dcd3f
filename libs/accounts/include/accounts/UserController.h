// The user controller: the account that is logged in and the privilege levels
// it holds. A local workspace's local user holds every level; a server account
// holds the levels the server granted at log-in.
#pragma once

#include <mutex>
#include <set>
#include <string>

class UserController {
public:
    // Highest level number the program asks about.
    static constexpr int kMaxLevel = 32;

    static UserController* Instance();
    static void Destroy();

    // The local user of a local workspace: every level.
    void SetLocalAccount(const std::string& user);
    // A server account with the levels the server granted.
    void SetServerAccount(const std::string& user, std::set<int> levels);
    // Nobody is logged in: no level is granted.
    void Clear();

    std::string GetCurrentUser() const;
    bool IsLoggedIn() const;
    bool IsLocalAccount() const;
    bool IsLevelAllowed(int level) const;
    // The refusal a command shows when the level is missing, naming it.
    static std::string LevelRefusal(const std::string& operation);

private:
    UserController() = default;
    mutable std::mutex m_mutex;
    std::string m_user;
    bool m_loggedIn = false;
    bool m_local = false;
    std::set<int> m_levels;
};

// The name the close of the main frame destroys it by.
class QVUserControllerImpl {
public:
    static UserController* Instance() { return UserController::Instance(); }
    static void Destroy() { UserController::Destroy(); }
};
