// The workspace wizard in the running program: the system button's New
// Workspace creates a local workspace in place of the sample when the
// engineer leaves the first page, goes on through the access settings to
// the discovery step and finishes on the new, empty workspace; the wizard
// revisits the open workspace; the no-workspace notice starts a new one.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "discovery/CLiveSettingDlg.h"
#include "discovery/DiscoveryTexts.h"
#include "outside/modhub/GuiCenter.h"
#include "session/CDlgWorkspaceNullTip.h"
#include "session/wizard/CCreateBaselineDialog.h"
#include "session/wizard/CCreateWorkspaceDlg.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace maproad;
using session::CCreateBaselineDialog;
using session::CCreateWorkspaceDlg;

namespace {

constexpr const char* kSampleName = "Sample Network";

class WorkspaceWizardRoadTest : public MapRoadTest {
protected:
    // Leaving the access settings of a workspace without credentials
    // reminds of them; these roads go on with "Continue".
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->Add([this](win32::ModalContext& m) {
            if (m.ClassName() != "CNSMsgDlg")
                return false;
            ++reminders;
            m.Press(IDCANCEL);
            return true;
        });
    }
    int reminders = 0;
    // What the wizard shows now: its step, the text of its title and which
    // of its buttons are there to press.
    struct Looks {
        int step;
        std::string title;
        bool back, next, cancel, finishEnabled;
    };
    static bool Shown(win32::ModalContext& d, int id) {
        auto* wizard = static_cast<CDialog*>(d.Object());
        CWnd* item = wizard->GetDlgItem(id);
        return item && item->GetWidget() && !item->GetWidget()->isHidden();
    }
    static Looks Look(win32::ModalContext& d) {
        auto* wizard = static_cast<CCreateBaselineDialog*>(static_cast<CDialog*>(d.Object()));
        CWnd* finish = wizard->GetDlgItem(CCreateBaselineDialog::IDC_FINISH);
        return {wizard->GetStep(),
                d.ItemText(CCreateBaselineDialog::IDC_TITLE),
                Shown(d, CCreateBaselineDialog::IDC_BACK),
                Shown(d, CCreateBaselineDialog::IDC_NEXT),
                Shown(d, IDCANCEL),
                finish && finish->IsWindowEnabled() != FALSE};
    }
    // What the Workspace pane shows of the open workspace: the top items of
    // its group tree and the number of devices it lists.
    std::string PaneShows() {
        CWorkspacePane* pane = frame->GetWorkspacePane();
        if (!pane)
            return {};
        std::string shown;
        for (HTREEITEM top = pane->GroupTree().GetRootItem(); top;
             top = pane->GroupTree().GetNextSiblingItem(top))
            shown += pane->GroupTree().GetItemText(top).str() + ", ";
        return shown + std::to_string(pane->DeviceItems().size()) + " devices";
    }
    static constexpr const char* kEmptyWorkspaceShown =
        "Entire Network-Site, Device Group(0), Link Group(0), 0 devices";
    QAction* SystemMenuEntry(UINT id) {
        CXTPControl* system = frame->GetCommandBars()->GetRibbonBar()->GetSystemButton();
        QAction* action = frame->GetCommandBars()->GetAction(id);
        if (!system || !system->GetButton() || !system->GetButton()->menu())
            return nullptr;
        return system->GetButton()->menu()->actions().contains(action) ? action : nullptr;
    }
    static size_t LocalWorkspaces() { return QVRootImpl::Instance()->GetBaselineList().size(); }
};

TEST_F(WorkspaceWizardRoadTest, ANewWorkspaceIsMadeOnLeavingTheFirstPageAndTheWizardEndsOnIt) {
    ASSERT_NE(CBaseline::Instance(), nullptr);
    ASSERT_NE(PaneShows(), kEmptyWorkspaceShown) << "the sample's sites, groups and devices";
    const size_t before = LocalWorkspaces();
    QAction* entry = SystemMenuEntry(shell::ID_NEW_WORKSPACE);
    ASSERT_NE(entry, nullptr) << "New Workspace in the system button's menu";
    ASSERT_NE(SystemMenuEntry(shell::ID_WORKSPACE_WIZARD), nullptr);

    std::vector<std::string> boxes;
    std::vector<Looks> looks;
    bool shown = false;
    answers->AnswerDialog("CCreateBaselineDialog", [&](win32::ModalContext& d) {
        shown = true;
        EXPECT_EQ(d.Caption(), CCreateBaselineDialog::kCaption);
        looks.push_back(Look(d));
        EXPECT_EQ(d.ItemText(CCreateWorkspaceDlg::IDC_DESCRIPTION), CCreateWorkspaceDlg::kDefaultDescription);
        // Refused names keep the engineer on the page with the reason.
        testsupport::ModalAnswerers refusals;
        refusals.RecordMessageBoxes(boxes);
        for (const char* name : {"   ", "Lab #1", "lab/one", kSampleName}) {
            d.SetItemText(CCreateWorkspaceDlg::IDC_NAME, name);
            d.Press(CCreateBaselineDialog::IDC_NEXT);
        }
        EXPECT_EQ(Look(d).step, CCreateBaselineDialog::kWorkspace);
        EXPECT_EQ(CBaseline::Instance()->GetName(), kSampleName);

        d.SetItemText(CCreateWorkspaceDlg::IDC_NAME, "  Lab-1_test.v2  ");
        d.SetItemText(CCreateWorkspaceDlg::IDC_DESCRIPTION, "Lab network");
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        looks.push_back(Look(d));
        // The access settings of the new workspace: its network servers'
        // information needs one chosen first.
        auto* settings = dynamic_cast<discovery::CLiveSettingDlg*>(
            static_cast<CCreateBaselineDialog*>(static_cast<CDialog*>(d.Object()))->GetPage());
        EXPECT_NE(settings, nullptr) << "the access-settings page";
        if (settings) {
            settings->SelectKind(discovery::kServer);
            EXPECT_TRUE(d.Press(discovery::IDC_VIEW_INFO));
        }
        // The workspace exists from here on, so the wizard cannot be
        // cancelled any more.
        d.Press(IDCANCEL);
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        looks.push_back(Look(d));
        auto* wizard = static_cast<CCreateBaselineDialog*>(static_cast<CDialog*>(d.Object()));
        ASSERT_NE(wizard->GetPage(), nullptr);
        EXPECT_NE(wizard->GetPage()->GetWidget()->findChild<QWidget*>(), nullptr);
        EXPECT_TRUE(d.Press(CCreateBaselineDialog::IDC_FINISH));
    });
    entry->trigger();
    testsupport::PumpEvents(10);
    ASSERT_TRUE(shown);

    EXPECT_EQ(boxes, (std::vector<std::string>{CCreateWorkspaceDlg::kNameEmpty,
                                               CCreateWorkspaceDlg::kNameRule, CCreateWorkspaceDlg::kNameRule,
                                               CCreateWorkspaceDlg::kNameExists, discovery::kSelectServer}));
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(reminders, 1) << "the new workspace has no credentials";
    // First page: Next and Cancel, no Back, no title.
    EXPECT_EQ(looks[0].step, CCreateBaselineDialog::kWorkspace);
    EXPECT_EQ(looks[0].title, "");
    EXPECT_TRUE(looks[0].next && looks[0].cancel && !looks[0].back);
    // Access settings: Back and Next; Finish disabled.
    EXPECT_EQ(looks[1].step, CCreateBaselineDialog::kCredentials);
    EXPECT_EQ(looks[1].title, CCreateBaselineDialog::kTitles[1]);
    EXPECT_TRUE(looks[1].back && looks[1].next && !looks[1].cancel && !looks[1].finishEnabled);
    // Discovery: Back and Finish.
    EXPECT_EQ(looks[2].step, CCreateBaselineDialog::kDiscovery);
    EXPECT_EQ(looks[2].title, CCreateBaselineDialog::kTitles[2]);
    EXPECT_TRUE(looks[2].back && !looks[2].next && !looks[2].cancel && looks[2].finishEnabled);

    // The new workspace is the open one, is empty, and is what the next
    // start opens; the sample is still there.
    CBaseline* ws = CBaseline::Instance();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->GetName(), "Lab-1_test.v2");
    EXPECT_EQ(ws->GetDescription(), "Lab network");
    EXPECT_TRUE(ws->GetGNI()->GetDevices().empty());
    EXPECT_EQ(LocalWorkspaces(), before + 1);
    EXPECT_TRUE(QVRootImpl::Instance()->IsExistBaseline(kSampleName));
    EXPECT_EQ(CGlobalSet::GetConf().GetStringValue("global", "LastBaselineID", ""), ws->GetGuid().ToString());
    EXPECT_EQ(PaneShows(), kEmptyWorkspaceShown);
    EXPECT_EQ(CCreateBaselineDialog::OpenWizard(), nullptr);
}

TEST_F(WorkspaceWizardRoadTest, CancelOnTheFirstPageLeavesTheOpenWorkspaceAsItWas) {
    const QVGuid2 id = CBaseline::Instance()->GetGuid();
    const size_t before = LocalWorkspaces();
    INT_PTR result = 0;
    answers->AnswerDialog("CCreateBaselineDialog", [&](win32::ModalContext& d) {
        d.SetItemText(CCreateWorkspaceDlg::IDC_NAME, "Never made");
        d.Press(IDCANCEL);
        result = d.Result();
    });
    Command(shell::ID_NEW_WORKSPACE);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(CBaseline::Instance()->GetGuid(), id);
    EXPECT_EQ(LocalWorkspaces(), before);
}

TEST_F(WorkspaceWizardRoadTest, RevisitingStartsOnTheAccessSettingsAndBackEditsOnlyTheDescription) {
    const QVGuid2 id = CBaseline::Instance()->GetGuid();
    const size_t before = LocalWorkspaces();
    std::vector<Looks> looks;
    answers->AnswerDialog("CCreateBaselineDialog", [&](win32::ModalContext& d) {
        looks.push_back(Look(d)); // revisit: no Back on the access settings
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        d.Press(CCreateBaselineDialog::IDC_BACK);
        looks.push_back(Look(d));
        d.Press(CCreateBaselineDialog::IDC_FINISH); // disabled on this step
        EXPECT_FALSE(d.Ended());
        d.Press(IDCANCEL); // ignored: Cancel is not there
        EXPECT_FALSE(d.Ended());
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        d.Press(CCreateBaselineDialog::IDC_FINISH);
    });
    Command(shell::ID_WORKSPACE_WIZARD);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].step, CCreateBaselineDialog::kCredentials);
    EXPECT_FALSE(looks[0].back);
    EXPECT_EQ(looks[1].step, CCreateBaselineDialog::kCredentials);

    // A new-workspace run, back from the access settings to the first page:
    // the name is fixed, the description is saved, nothing else is made.
    std::string nameEnabled = "?";
    answers->AnswerDialog("CCreateBaselineDialog", [&](win32::ModalContext& d) {
        d.SetItemText(CCreateWorkspaceDlg::IDC_NAME, "Second");
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        d.Press(CCreateBaselineDialog::IDC_BACK);
        looks.push_back(Look(d));
        auto* wizard = static_cast<CDialog*>(d.Object());
        nameEnabled = wizard->GetDlgItem(CCreateWorkspaceDlg::IDC_NAME)->IsWindowEnabled() ? "yes" : "no";
        EXPECT_EQ(d.ItemText(CCreateWorkspaceDlg::IDC_NAME), "Second");
        d.SetItemText(CCreateWorkspaceDlg::IDC_DESCRIPTION, "Changed on the way back");
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        looks.push_back(Look(d));
        d.Press(CCreateBaselineDialog::IDC_NEXT);
        d.Press(CCreateBaselineDialog::IDC_FINISH);
    });
    Command(shell::ID_NEW_WORKSPACE);
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(looks[2].step, CCreateBaselineDialog::kWorkspace);
    EXPECT_FALSE(looks[2].cancel || looks[2].finishEnabled);
    EXPECT_EQ(nameEnabled, "no");
    EXPECT_EQ(looks[3].step, CCreateBaselineDialog::kCredentials);
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_NE(CBaseline::Instance()->GetGuid(), id);
    EXPECT_EQ(CBaseline::Instance()->GetName(), "Second");
    EXPECT_EQ(CBaseline::Instance()->GetDescription(), "Changed on the way back");
    EXPECT_EQ(LocalWorkspaces(), before + 1);
}

TEST_F(WorkspaceWizardRoadTest, TheNoWorkspaceNoticeStartsANewWorkspace) {
    Command(shell::ID_CLOSE_WORKSPACE);
    testsupport::PumpEvents(5);
    ASSERT_EQ(CBaseline::Instance(), nullptr);
    bool wizardShown = false;
    answers->AnswerDialog("CDlgWorkspaceNullTip",
                          [](win32::ModalContext& d) { d.Press(session::CDlgWorkspaceNullTip::IDC_NEW); });
    answers->AnswerDialog("CCreateBaselineDialog", [&](win32::ModalContext& d) {
        wizardShown = true;
        d.SetItemText(CCreateWorkspaceDlg::IDC_NAME, "From the notice");
        d.Press(CCreateBaselineDialog::IDC_FINISH); // Finish on the first page creates it too
    });
    // A module that needs a workspace asks the GUI centre's check.
    EXPECT_TRUE(GuiCenter::Instance()->CheckWorkspaceOpen());
    testsupport::PumpEvents(20);
    EXPECT_TRUE(wizardShown);
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetName(), "From the notice");
    EXPECT_EQ(PaneShows(), kEmptyWorkspaceShown);
}

} // namespace
