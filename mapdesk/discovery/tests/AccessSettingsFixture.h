// A workspace database of its own for each test, bound to the settings store
// with a key of the test's own, and unbound again afterwards.
#pragma once

#include "corelib/QVEnvironment.h"
#include "corelib/SecretBox.h"
#include "dataport/KOMPlus.h"
#include "topostore/WorkspaceDb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace discoverytest {

namespace fs = std::filesystem;

// The settings store is one instance for the whole process and is given a bare pointer to m_db, so
// each Open needs its Close before this object goes away.
class WorkspaceStore {
public:
    void Open() {
        // Process id and test name keep test programs that run side by side in folders of their
        // own.
        m_dir = fs::temp_directory_path() / ("discovery-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::string error;
        m_db = WorkspaceDb::Open((m_dir / "workspace.db").string(), true, error);
        // A failure here leaves Open, and when Open runs within SetUp, gtest skips the test body.
        ASSERT_TRUE(m_db) << error;
        Store().SetSecretBox(std::make_shared<SecretBox>(m_dir / "user.key"));
        Store().Attach(m_db.get());
        QVEnvironment::Instance()->SetOffline(false);
        QVEnvironment::Instance()->SetShareWorkspace(false);
    }
    void Close() {
        // The store lets go of the database before it is destroyed.
        Store().Attach(nullptr);
        m_db.reset();
        QVEnvironment::Instance()->SetOffline(false);
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing during clean-up.
        fs::remove_all(m_dir, ec);
    }
    static KOMPlus& Store() { return *KOMPlus::Instance(); }
    const fs::path& Dir() const { return m_dir; }

private:
    fs::path m_dir;
    std::unique_ptr<WorkspaceDb> m_db;
};

} // namespace discoverytest
