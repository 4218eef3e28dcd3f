// One temporary system and user folder for the whole test binary; the
// environment variables point the engine's file system at them.
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace tctest {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "taskcore-tests-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : pattern);
    }();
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
    void SetUp() override {
        std::filesystem::create_directories(SystemDir() / "conf");
        std::filesystem::create_directories(SystemDir() / "resource");
        std::filesystem::create_directories(HomeDir());
        setenv("MAPDESK_SYSTEM_DIR", SystemDir().c_str(), 1);
        setenv("MAPDESK_HOME", HomeDir().c_str(), 1);
    }
    void TearDown() override {
        QVPyPGlobalSet::Destroy();
        std::error_code ec;
        std::filesystem::remove_all(Root(), ec);
    }
};
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Environment);
} // namespace

} // namespace tctest
