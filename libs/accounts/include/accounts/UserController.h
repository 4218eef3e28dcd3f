// The user controller: the account that is logged in and the privilege levels
// it holds. A local workspace's local user holds every level; a server account
// holds the levels the server granted at log-in.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct CRuntimeClass;

// A range of command ids of a command-target class and the privilege that
// its commands ask for.
struct CommandPrivilegeRule {
    unsigned firstId = 0;
    unsigned lastId = 0;
    std::string privilege;
};
using CommandPrivilegeRules = std::vector<CommandPrivilegeRule>;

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

    // Registers a command-target class and gives the rule list kept for it,
    // an empty one on first use. The registrations are made while the
    // program starts and outlive any one controller, so they are kept apart
    // from the account.
    static CommandPrivilegeRules& RegisterCommandTarget(const CRuntimeClass* targetClass);
    static bool IsCommandTargetRegistered(const CRuntimeClass* targetClass);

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
    static CommandPrivilegeRules& RegisterCommandTarget(const CRuntimeClass* targetClass) {
        return UserController::RegisterCommandTarget(targetClass);
    }
};
