// The open workspace's path engine: compiled when first asked for, kept while
// the workspace's topology stays, gone when the workspace closes; on the
// sample, the path between the sites with every equal-cost branch.
#include "benchbase/Baseline.h"
#include "corelib/QVLastError.h"
#include "pathpanel/WorkspacePathEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(WorkspacePathEngine, FollowsTheOpenWorkspace) {
    EXPECT_EQ(CurrentPathEngine(), nullptr);
    QVRootImpl* root = QVRootImpl::Instance();
    QVGuid2 id;
    ASSERT_TRUE(root->ImportBaseline(fs::path(std::getenv("MAPDESK_SYSTEM_DIR")) / "samples" / "workspace",
                                     "Sample copy", id))
        << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(root->OpenBaseline(id)) << QVLastError::Instance()->GetLastErrorText();

    const auto engine = CurrentPathEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(CurrentPathEngine(), engine); // compiled once
    EXPECT_GT(engine->GetStats().routes, 0u);

    // From a PC to the second WAN router the distribution switch splits the
    // traffic over both cores: several branches, every one reaching the
    // router, the first the primary path.
    const PathResult r = engine->Discover(IpAddress("10.1.10.21"), IpAddress("10.1.255.6"));
    ASSERT_GT(r.branches.size(), 1u);
    for (size_t i = 0; i < r.branches.size(); ++i) {
        const RoutingPath p = engine->ToRoutingPath(r, i);
        EXPECT_TRUE(p.isComplete()) << i << ": " << p.reason();
        EXPECT_EQ(p.getDestination(), "HQ-WAN-R2");
        EXPECT_EQ(p.getSource(), "HQ-PC1");
    }
    PathOptions primary;
    primary.maxBranches = 1;
    const PathResult first = engine->Discover(IpAddress("10.1.10.21"), IpAddress("10.1.255.6"), primary);
    ASSERT_EQ(first.branches.size(), 1u);
    EXPECT_EQ(engine->ToRoutingPath(first, 0), engine->ToRoutingPath(r, 0));
    EXPECT_TRUE(first.truncated);
    EXPECT_FALSE(r.truncated);

    // A reloaded topology is a new one: the engine is compiled again.
    ASSERT_TRUE(CBaseline::Instance()->ReloadTopology());
    EXPECT_NE(CurrentPathEngine(), engine);
    ForgetCurrentPathEngine();
    EXPECT_NE(CurrentPathEngine(), nullptr);

    ASSERT_TRUE(root->CloseCurrentBaseline());
    EXPECT_EQ(CurrentPathEngine(), nullptr);
}
