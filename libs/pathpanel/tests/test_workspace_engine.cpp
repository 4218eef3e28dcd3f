// The open workspace's path engine: compiled when first asked for, kept while
// the workspace's topology stays, gone when the workspace closes; on the
// sample, the path between the sites with every equal-cost branch.
#include "benchbase/Baseline.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "pathpanel/RouteSource.h"
#include "pathpanel/WorkspacePathEngine.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

#include <chrono>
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

// The simulated engine reads the tables the last simulation wrote into a
// data folder's "SimulatedRT": none at first, the newest folder's after.
TEST(WorkspacePathEngine, SimulatedEngineFollowsTheLatestSimulation) {
    QVRootImpl* root = QVRootImpl::Instance();
    QVGuid2 id;
    ASSERT_TRUE(root->ImportBaseline(fs::path(std::getenv("MAPDESK_SYSTEM_DIR")) / "samples" / "workspace",
                                     "Simulated copy", id))
        << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(root->OpenBaseline(id)) << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(SimulatedPathEngine(), nullptr);
    EXPECT_EQ(SimulatedTablesFolder(), "");

    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    const std::string config = folders->GetConfigDataFolder()->GetDataFolderPath();
    // Two simulations: the first holds only the branch core's table, the
    // second, written later, every stored table.
    QVDataFolder* first = nullptr;
    QVDataFolder* second = nullptr;
    ASSERT_TRUE(folders->AddLocalFolder("sim one", first));
    ASSERT_TRUE(folders->AddLocalFolder("sim two", second));
    fs::create_directories(first->GetSimulatedRTFolder());
    fs::copy_file(config + "BR-CORE1.route.txt", first->GetSimulatedRTFolder() + "BR-CORE1.route.txt");
    const auto one = SimulatedPathEngine();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(SimulatedTablesFolder(), first->GetSimulatedRTFolder());
    EXPECT_EQ(SimulatedPathEngine(), one); // compiled once
    // BR-CORE1's table alone.
    EXPECT_LT(one->GetStats().routes, CurrentPathEngine()->GetStats().routes / 5);
    EXPECT_GE(one->GetStats().routes, 50u);
    // A path that comes to a router the simulation left out says so; over
    // the stored tables the same gap is a table the workspace lacks.
    MemoryRouteSource stored;
    stored.SetRouteTable("BR-CORE1", *CurrentRouteTable("BR-CORE1"));
    const auto storedOne = PathEngine::Compile(*GetCurrentGlobalDevstockShared(), stored);
    for (const auto& [engine, reason] :
         {std::pair{one, std::string("BR-DIST1 was not in the route table simulation: tick an island that "
                                     "holds it and simulate again.")},
          std::pair{storedOne, std::string("The workspace holds no route table of BR-DIST1.")}}) {
        const PathResult gap = engine->Discover(IpAddress("10.2.10.31"), IpAddress("10.1.10.21"));
        ASSERT_FALSE(gap.branches.empty());
        EXPECT_EQ(engine->ToRoutingPath(gap, 0).reason(), reason);
    }

    fs::create_directories(second->GetSimulatedRTFolder());
    for (const auto& entry : fs::directory_iterator(config))
        if (entry.path().filename().string().ends_with(".route.txt"))
            fs::copy_file(entry.path(), second->GetSimulatedRTFolder() + entry.path().filename().string());
    fs::last_write_time(second->GetSimulatedRTFolder() + "BR-CORE1.route.txt",
                        fs::last_write_time(first->GetSimulatedRTFolder() + "BR-CORE1.route.txt") +
                            std::chrono::seconds(5));
    EXPECT_EQ(SimulatedTablesFolder(), second->GetSimulatedRTFolder());
    const auto all = SimulatedPathEngine();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetStats().routes, CurrentPathEngine()->GetStats().routes);
    // With every table simulated the path is the one over the stored tables.
    const PathResult r = all->Discover(IpAddress("10.1.10.21"), IpAddress("10.1.255.6"));
    ASSERT_FALSE(r.branches.empty());
    EXPECT_TRUE(all->ToRoutingPath(r, 0).isComplete());

    ASSERT_TRUE(root->CloseCurrentBaseline());
    EXPECT_EQ(SimulatedPathEngine(), nullptr);
}
