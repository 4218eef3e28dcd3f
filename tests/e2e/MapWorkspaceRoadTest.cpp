// The workspace data a map keeps, as the running program reaches it: a
// module asks the GUI centre to copy devices' configurations into the open
// "Sample Network" map, and they land in the page's folder of the map's
// package; making another page the master page leaves the open workspace
// open, since the sample map carries none of its own.
#include "MapRoad.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "dataport/QVDataFolderManager.h"
#include "outside/modhub/GuiCenter.h"

using namespace maproad;

namespace {

using MapWorkspaceRoadTest = MapRoadTest;

TEST_F(MapWorkspaceRoadTest, ConfigurationsCopiedThroughTheGuiCentreLandInTheMapsPackage) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_NE(CBaseline::Instance(), nullptr);
    const std::string workspace = CBaseline::Instance()->GetName();
    const fs::path config = canvas::CDGraphFileSystem(m.Map()->GetFullName()).GetSub_ConfigFolder(false);
    ASSERT_FALSE(fs::exists(config / "HQ-CORE1.config"));

    GuiCenter::Instance()->SaveDeviceConfigsToMap({"HQ-CORE1", "HQ-FW1"}, true, false, true, false);
    testsupport::PumpEvents(10);

    const QVDataFolder* data = QVDataFolderManager::Instance()->GetConfigDataFolder();
    ASSERT_NE(data, nullptr);
    for (const char* host : {"HQ-CORE1", "HQ-FW1"}) {
        const fs::path copy = config / (std::string(host) + ".config");
        ASSERT_TRUE(fs::exists(copy)) << copy;
        EXPECT_EQ(ReadBytes(copy), ReadBytes(data->FindConfigFile(host, true))) << host;
    }
    // The page's folder is the map package's own unzip folder, which a save zips.
    EXPECT_EQ(config.parent_path().parent_path(), m.Map()->GetFullName().parent_path());
    EXPECT_FALSE(fs::exists(config / "HQ-DIST1.config")) << "only the named devices";

    // Every other page made master in turn: the open workspace stays.
    for (int i = m.tabs->GetPageCount() - 1; i >= 0; --i) {
        m.tabs->OnTabSelected(i);
        ASSERT_TRUE(m.tabs->IsMasterPage(i));
        ASSERT_NE(CBaseline::Instance(), nullptr);
        EXPECT_EQ(CBaseline::Instance()->GetName(), workspace);
    }
}

} // namespace
