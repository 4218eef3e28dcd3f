// Building the open workspace's topology again and saving what is open, in
// the running program: Build Topology derives the links anew from the
// devices and their stored tables, Rebuild Topology asks first, and Save
// Workspace saves the modified maps.
#include "MapRoad.h"

#include "shell/GuiApp.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "devstock/GlobalDevstock.h"
#include "outside/CallLog.h"
#include "session/CDlgLogin.h"
#include "session/IQVAccessToken.h"
#include "session/LoginSettings.h"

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

// A device that left the workspace stays on an open map; the rebuild marks it there.
TEST_F(TopologyCommandsRoadTest, RebuildVerifiesTheOpenMaps) {
    OpenMap map = Open(package);
    ASSERT_NE(map.Map(), nullptr);
    ASSERT_NE(map.Map()->GetMapCompFinder().FindDevice("HQ-INET-R1"), nullptr);
    GlobalDevstock without;
    const GlobalDevstock& topo = *CBaseline::Instance()->GetGNI();
    for (const TopoDevice& dev : topo.GetDevices()) {
        if (dev.name == "HQ-INET-R1")
            continue;
        without.AddDevice(dev);
        for (const TopoInterface& i : topo.GetInterfaces(dev.name))
            without.AddInterface(i);
    }
    ASSERT_TRUE(CBaseline::Instance()->ApplyTopology(without));
    EXPECT_FALSE(map.Map()->IsCheckFailed("HQ-INET-R1"));
    answers->AnswerMessageBox(CMainFrame::kRebuildQuestion, IDYES);
    Command(shell::ID_REBUILD_TOPOLOGY);
    EXPECT_TRUE(map.Map()->IsCheckFailed("HQ-INET-R1"));
    EXPECT_TRUE(outside::WasCalled("DevicepanelCenter::RefreshDevices"))
        << "told after a rebuild that worked";
    EXPECT_FALSE(map.Map()->IsCheckFailed("HQ-CORE1"));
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

namespace {

class SwitchUserRoadTest : public TopologyCommandsRoadTest {};

TEST_F(SwitchUserRoadTest, TheMapsAreAskedAboutAndClosedThenTheChosenAccountIsLoggedIn) {
    OpenMap map = Open(package);
    ASSERT_NE(map.Map(), nullptr);
    map.Map()->SetModified(true);
    const std::string before = CGlobalSet::GetCurUser();

    // Cancel at the map question: the map stays, nobody else logs in.
    answers->AnswerMessageBox(shell::kSaveMaps, IDCANCEL);
    Command(shell::ID_SWITCH_USER);
    ASSERT_NE(MapDocument(), nullptr);
    EXPECT_EQ(CGlobalSet::GetCurUser(), before);

    answers->AnswerMessageBox(shell::kSaveMaps, IDNO);
    INT_PTR result = 0;
    std::string chosenUser;
    answers->AnswerDialog("CDlgLogin", [&](win32::ModalContext& d) {
        // The log-in dialog asks the last server first; nothing answers here.
        testsupport::ModalAnswerers quiet;
        std::vector<std::string> boxes;
        quiet.RecordMessageBoxes(boxes);
        auto* dlg = static_cast<session::CDlgLogin*>(static_cast<CDialog*>(d.Object()));
        dlg->WaitForServer(5000);
        auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(session::CDlgLogin::IDC_SERVER));
        combo->SetCurSel(combo->FindStringExact(-1, session::LoginSettings::kLocalEntry));
        dlg->OnSelchangeServer();
        d.Press(IDOK);
        result = d.Result();
        chosenUser = dlg->GetUserName();
    });
    Command(shell::ID_SWITCH_USER);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(MapDocument(), nullptr) << "the maps are closed first";
    EXPECT_EQ(app->GetAccessToken()->GetMode(), session::IQVAccessToken::ModeLocal);
    EXPECT_FALSE(chosenUser.empty());
    EXPECT_EQ(CGlobalSet::GetCurUser(), chosenUser) << "the account the dialog logged in";
}

} // namespace
