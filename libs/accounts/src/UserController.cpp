// The user controller's state. Reads and writes are guarded because the
// session's keep-alive thread may drop the account while the GUI asks.
#include "accounts/UserController.h"

#include <memory>

namespace {
// Gives the pointer itself, not a copy, so callers hold HolderMutex while they test, fill or reset
// it.
std::unique_ptr<UserController>& Holder() {
    static std::unique_ptr<UserController> instance;
    return instance;
}
std::mutex& HolderMutex() {
    static std::mutex m;
    return m;
}
struct TargetRules {
    std::mutex mutex;
    std::map<const CRuntimeClass*, CommandPrivilegeRules> rules;
};
// Kept apart from Holder, so Destroy leaves the rule lists alone. The function-local static is
// built on first call, so a registration made during static initialisation already finds the map.
TargetRules& Targets() {
    static TargetRules targets;
    return targets;
}
} // namespace

UserController* UserController::Instance() {
    std::lock_guard lock(HolderMutex());
    auto& h = Holder();
    // Also true after Destroy: the next call makes a new controller with nobody logged in, and
    // pointers taken before Destroy must not be used again.
    if (!h)
        h.reset(new UserController());
    return h.get();
}

void UserController::Destroy() {
    std::lock_guard lock(HolderMutex());
    Holder().reset();
}

CommandPrivilegeRules& UserController::RegisterCommandTarget(const CRuntimeClass* targetClass) {
    TargetRules& targets = Targets();
    std::lock_guard lock(targets.mutex);
    // Indexing inserts an empty list for a new class. Map nodes do not move, so the reference
    // stays valid while further classes are registered.
    return targets.rules[targetClass];
}

bool UserController::IsCommandTargetRegistered(const CRuntimeClass* targetClass) {
    TargetRules& targets = Targets();
    std::lock_guard lock(targets.mutex);
    // Counts instead of indexing, because indexing would register the class just by asking.
    return targets.rules.count(targetClass) != 0;
}

void UserController::SetLocalAccount(const std::string& user) {
    std::lock_guard lock(m_mutex);
    m_user = user;
    m_loggedIn = true;
    m_local = true;
    m_levels.clear();
}

void UserController::SetServerAccount(const std::string& user, std::set<int> levels) {
    std::lock_guard lock(m_mutex);
    m_user = user;
    m_loggedIn = true;
    m_local = false;
    m_levels = std::move(levels);
}

void UserController::Clear() {
    std::lock_guard lock(m_mutex);
    m_user.clear();
    m_loggedIn = false;
    m_local = false;
    m_levels.clear();
}

std::string UserController::GetCurrentUser() const {
    std::lock_guard lock(m_mutex);
    return m_user;
}

bool UserController::IsLoggedIn() const {
    std::lock_guard lock(m_mutex);
    return m_loggedIn;
}

bool UserController::IsLocalAccount() const {
    std::lock_guard lock(m_mutex);
    return m_loggedIn && m_local;
}

bool UserController::IsLevelAllowed(int level) const {
    std::lock_guard lock(m_mutex);
    if (!m_loggedIn)
        return false;
    // Must come before the lookup: SetLocalAccount leaves m_levels empty, so the local user would
    // otherwise be refused every level.
    if (m_local)
        return true;
    return m_levels.count(level) > 0;
}

std::string UserController::LevelRefusal(const std::string& operation) {
    return operation + " operation requires higher privilege level than your current account has.";
}
