// Who holds which level: the local user everything, a server account only
// what was granted, nobody nothing.
#include "accounts/UserController.h"

#include <gtest/gtest.h>

TEST(UserController, LevelsByAccountKind) {
    auto* uc = UserController::Instance();
    // The controller is shared by the whole process, so an account set earlier is dropped first.
    uc->Clear();
    EXPECT_FALSE(uc->IsLevelAllowed(1));

    uc->SetServerAccount("alice", {3, 13});
    EXPECT_TRUE(uc->IsLevelAllowed(13));
    EXPECT_FALSE(uc->IsLevelAllowed(4));
    EXPECT_FALSE(uc->IsLocalAccount());

    uc->SetLocalAccount("local");
    // The bound is included, so levels 0 to 32 are asked. Level 4, refused to alice just above,
    // now passes because the local flag decides and not the set.
    for (int level = 0; level <= UserController::kMaxLevel; ++level)
        EXPECT_TRUE(uc->IsLevelAllowed(level)) << level;
    EXPECT_EQ(uc->GetCurrentUser(), "local");

    // Frees the object behind uc, so the next line asks Instance again and gets a new controller
    // without the local account.
    QVUserControllerImpl::Destroy();
    EXPECT_FALSE(UserController::Instance()->IsLoggedIn());
}

TEST(UserController, RefusalNamesTheOperation) {
    EXPECT_EQ(UserController::LevelRefusal("Benchmark"),
              "Benchmark operation requires higher privilege level than your current account has.");
}

TEST(UserController, ACommandTargetKeepsOneRuleListForTheRun) {
    // Serves only as a map key and is never dereferenced, so a made-up address will do.
    static CRuntimeClass* const target = reinterpret_cast<CRuntimeClass*>(0x1000);
    EXPECT_FALSE(UserController::IsCommandTargetRegistered(target));
    CommandPrivilegeRules& rules = QVUserControllerImpl::RegisterCommandTarget(target);
    EXPECT_TRUE(rules.empty()) << "a new class starts with no rules";
    rules.push_back({33093, 33093, "Benchmark"});
    QVUserControllerImpl::Destroy(); // the account goes, the registrations stay
    EXPECT_TRUE(UserController::IsCommandTargetRegistered(target));
    CommandPrivilegeRules& again = QVUserControllerImpl::RegisterCommandTarget(target);
    // Equal addresses show that the second registration returned the stored list itself, with the
    // rule pushed before Destroy still in it.
    EXPECT_EQ(&again, &rules);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].privilege, "Benchmark");
}
