// One temporary system and user folder for the whole test binary; the
// environment variables point the engine's file system at them.
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace tctest {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = coretest::MakeTempFolder("taskcore-tests");
    return root;
}

void ResetEngine() {
    QVPyPGlobalSet::Destroy();
    std::error_code ec;
    std::filesystem::remove_all(SystemDir() / "resource" / "Python", ec);
    std::filesystem::remove_all(HomeDir() / "UserData" / "Python", ec);
    QVPyPGlobalSet::Instance();
}

namespace {
class Environment : public ::testing::Environment {
public:
    void SetUp() override { coretest::UsePrivateFolders(SystemDir(), HomeDir()); }
    void TearDown() override {
        QVPyPGlobalSet::Destroy();
        std::error_code ec;
        std::filesystem::remove_all(Root(), ec);
    }
};
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Environment);
} // namespace

} // namespace tctest
