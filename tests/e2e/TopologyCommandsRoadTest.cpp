// Building the open workspace's topology again and saving what is open, in
// the running program: Build Topology derives the links anew from the
// devices and their stored tables, Rebuild Topology asks first, and Save
// Workspace saves the modified maps.
#include "MapRoad.h"

#include "shell/GuiApp.h"

#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"

using namespace maproad;

namespace {

class TopologyCommandsRoadTest : public MapRoadTest {
protected:
    static size_t Links() { return CBaseline::Instance()->GetGNI()->GetLinks().size(); }
    // The workspace as it would be with its links lost.
    static void DropLinks() {
        GlobalDevstock bare;
        const GlobalDevstock& topo = *CBaseline::Instance()->GetGNI();
        for (const TopoDevice& dev : topo.GetDevices()) {
            bare.AddDevice(dev);
            for (const TopoInterface& i : topo.GetInterfaces(dev.name))
                bare.AddInterface(i);
            for (const SwitchPort& p : topo.GetSwitchPorts(dev.name))
                bare.AddSwitchPort(p);
        }
        ASSERT_TRUE(CBaseline::Instance()->ApplyTopology(bare));
    }
    bool Enabled(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        return frame->GetCommandBars()->GetAction(id)->isEnabled();
    }
    CDocument* MapDocument() {
        auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
        const auto docs = app->GetMapTemplate()->Documents();
        return docs.empty() ? nullptr : docs.front();
    }
};

TEST_F(TopologyCommandsRoadTest, BuildDerivesTheLinksAgainAndRebuildAsksFirst) {
    const size_t links = Links();
    ASSERT_GT(links, 0u);
    const size_t devices = CBaseline::Instance()->GetGNI()->GetDevices().size();
    DropLinks();
    ASSERT_EQ(Links(), 0u);

    ASSERT_TRUE(Enabled(shell::ID_BUILD_TOPOLOGY));
    Command(shell::ID_BUILD_TOPOLOGY);
    EXPECT_EQ(Links(), links);
    EXPECT_EQ(CBaseline::Instance()->GetGNI()->GetDevices().size(), devices);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), "Build network topology successfully");

    // Refused at the question: nothing is built.
    DropLinks();
    answers->AnswerMessageBox(CMainFrame::kRebuildQuestion, IDNO);
    Command(shell::ID_REBUILD_TOPOLOGY);
    EXPECT_EQ(Links(), 0u);
    // Accepted: built, and the status line is as it was.
    frame->SetStatusText("Before");
    answers->AnswerMessageBox(CMainFrame::kRebuildQuestion, IDYES);
    Command(shell::ID_REBUILD_TOPOLOGY);
    EXPECT_EQ(Links(), links);
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), "Before");

    // The built topology is the workspace's own: it is there after reopening.
    const QVGuid2 id = CBaseline::Instance()->GetGuid();
    ASSERT_TRUE(QVRootImpl::Instance()->CloseCurrentBaseline(false, true, nullptr));
    ASSERT_TRUE(QVRootImpl::Instance()->OpenBaseline(id));
    EXPECT_EQ(Links(), links);
}

TEST_F(TopologyCommandsRoadTest, SaveWorkspaceSavesTheModifiedMapsAndTheAutomaticSaveLeavesThem) {
    OpenMap map = Open(package);
    CDocument* doc = map.doc;
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(MapDocument(), doc);
    EXPECT_FALSE(Enabled(shell::ID_SAVE_WORKSPACE)) << "nothing to save";
    ASSERT_NE(map.Map(), nullptr);
    map.Map()->SetModified(true); // a change on the page shown
    ASSERT_TRUE(doc->IsModified());
    ASSERT_TRUE(Enabled(shell::ID_SAVE_WORKSPACE));

    frame->SendMessage(shell::WM_QV_AUTOSAVE, 0, 0); // the automatic save
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::string(frame->GetStatusText().GetString()), "Workspace saved.");

    const auto before = fs::last_write_time(package);
    Command(shell::ID_SAVE_WORKSPACE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(Enabled(shell::ID_SAVE_WORKSPACE));
    EXPECT_GE(fs::last_write_time(package), before);
}

} // namespace
