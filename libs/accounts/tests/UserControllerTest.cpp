// Who holds which level: the local user everything, a server account only
// what was granted, nobody nothing.
#include "accounts/UserController.h"

#include <gtest/gtest.h>

TEST(UserController, LevelsByAccountKind) {
    auto* uc = UserController::Instance();
    uc->Clear();
    EXPECT_FALSE(uc->IsLevelAllowed(1));

    uc->SetServerAccount("alice", {3, 13});
    EXPECT_TRUE(uc->IsLevelAllowed(13));
    EXPECT_FALSE(uc->IsLevelAllowed(4));
    EXPECT_FALSE(uc->IsLocalAccount());

    uc->SetLocalAccount("local");
    for (int level = 0; level <= UserController::kMaxLevel; ++level)
        EXPECT_TRUE(uc->IsLevelAllowed(level)) << level;
    EXPECT_EQ(uc->GetCurrentUser(), "local");

    QVUserControllerImpl::Destroy();
    EXPECT_FALSE(UserController::Instance()->IsLoggedIn());
}

TEST(UserController, RefusalNamesTheOperation) {
    EXPECT_EQ(UserController::LevelRefusal("Benchmark"),
              "Benchmark operation requires higher privilege level than your current account has.");
}
