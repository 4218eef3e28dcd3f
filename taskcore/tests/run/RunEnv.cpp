// One temporary system, user and workspace folder for the whole test binary.
#include "RunEnv.h"

#include "corelib/QVFileSystem.h"
#include "taskcore/QVPyPGlobalSet.h"
#if defined(TASKRUN_HAVE_SCRIPTOBJECTS)
#include "scriptobjects/ScriptObjects.h"
#endif

#include <gtest/gtest.h>

namespace runtest {

// Prepares the folders and the global file system before the first test and removes them after the
// last. The root is created on the first call and kept for the process; the other folders are
// paths below it.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = coretest::MakeTempFolder("taskrun-tests");
    return root;
}

std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = Root() / "scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace {
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        coretest::UsePrivateFolders(SystemDir(), HomeDir());
        fs::create_directories(WorkspaceDir());
        fs::copy(fs::path(TASKRUN_SOURCE_DIR) / "resources" / "taskcore", SystemDir() / "taskcore",
                 fs::copy_options::recursive);
        QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(WorkspaceDir()));
#if defined(TASKRUN_HAVE_SCRIPTOBJECTS)
        scriptobjects::InitializePython();
#endif
    }
    void TearDown() override {
        // The engine goes first, while the file system and folders it may still use exist.
        QVPyPGlobalSet::Destroy();
        QVFileSystem::SetCurrBaselineFileSystem(nullptr);
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(Root(), ec);
    }
};
// Registered during static initialisation, before the tests start; GoogleTest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Environment);
} // namespace

} // namespace runtest
