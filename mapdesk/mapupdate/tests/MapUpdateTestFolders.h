// Each test starts with no map update folder, a known user name and no open
// workspace; a test that opens one has it closed again afterwards.
#pragma once

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class MapUpdateFolders : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(ExternalData());
        CGlobalSet::SetCurUser("engineer");
    }
    void TearDown() override {
        QVRootImpl::Instance()->CloseCurrentBaseline();
        QVFileSystem::SetCurrBaselineFileSystem(nullptr);
        std::filesystem::remove_all(ExternalData());
    }
    static std::filesystem::path ExternalData() {
        return QVFileSystem::GetUserDataFolder() / "BaselineExternalData";
    }
    // A workspace file system without a workspace object.
    static void SetFileSystemOnly() {
        QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(
            QVFileSystem::GetCurrentUserFolder() / "loose-workspace", "loose"));
    }
    // Creates and opens an empty workspace; its id.
    static QVGuid2 OpenWorkspace() {
        const QVGuid2 id = QVGuid2::GenerateGuid();
        EXPECT_TRUE(QVRootImpl::Instance()->CreateBaseline(id, "Update lab " + id.ToString(), ""));
        return id;
    }
};
