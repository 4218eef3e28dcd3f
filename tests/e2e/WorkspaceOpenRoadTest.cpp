// Opening and closing local workspaces in the running program, and the
// Workspace pane's marks of the devices that failed in the last benchmark:
// the list kept in the workspace folder marks its devices red, the pane's
// refresh says where the list comes from, and a workspace closed and opened
// again (or another one opened) shows its own devices and its own marks.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"
#include "browser/GroupTreeCommands.h"
#include "browser/GroupTreeMenus.h"
#include "shell/CDlgOpenWorkspace.h"

#include "benchbase/Baseline.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "outside/modhub/GuiCenter.h"
#include "session/BenchmarkFailedDevices.h"
#include "session/CDlgWorkspaceNullTip.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <map>

using namespace maproad;
using session::BenchmarkFailedDevices;

namespace {

constexpr const char* kSampleName = "Sample Network";
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class WorkspaceOpenRoadTest : public MapRoadTest {
protected:
    // Start-up as MapRoadTest makes it, with a failed-devices list in the
    // sample workspace before the program copies it.
    void SetUp() override {
        testsupport::GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        CGuiApp::SetHardExit([](int) {});
        sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_TRUE(BenchmarkFailedDevices(fs::path(sample) / BenchmarkFailedDevices::kFileName)
                        .SaveToFile({"HQ-CORE1", "HQ-FW1", "NOT-IN-WORKSPACE"}));
        setenv("MAPDESK_AUTOLOGIN_LOCAL", sample.c_str(), 1);
        package = fs::path(HomeFolder()) / "Sample Network.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Sample Network.map",
                      package);
        Start();
        ASSERT_NE(frame->GetWorkspacePane(), nullptr);
        ASSERT_NE(CBaseline::Instance(), nullptr);
        ASSERT_EQ(CBaseline::Instance()->GetName(), kSampleName);
    }

    CWorkspacePane& Pane() { return *frame->GetWorkspacePane(); }
    ObjectBrowser& Browser() { return *frame->GetObjectBrowser(); }
    // The devices the pane lists for the whole workspace (its sites root).
    std::vector<HTREEITEM> Listed() {
        paneroad::ShowWholeWorkspace(Pane());
        return Pane().DeviceItems();
    }
    // The text colour of each device of the workspace in the pane.
    std::map<std::string, COLORREF> Colours() {
        std::map<std::string, COLORREF> colours;
        for (HTREEITEM item : Listed())
            colours[Pane().DeviceTree().GetItemText(item).str()] = Pane().DeviceTree().GetItemColor(item);
        return colours;
    }
    size_t WorkspaceDevices() const {
        return CBaseline::Instance() && CBaseline::Instance()->GetGNI()
                   ? CBaseline::Instance()->GetGNI()->GetDevices().size()
                   : 0;
    }
    bool Enabled(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        return frame->GetCommandBars()->GetAction(id)->isEnabled();
    }
    // The command's entry in the menu of the ribbon's system button.
    QAction* SystemMenuEntry(UINT id) {
        CXTPControl* system = frame->GetCommandBars()->GetRibbonBar()->GetSystemButton();
        QAction* action = frame->GetCommandBars()->GetAction(id);
        if (!system || !system->GetButton() || !system->GetButton()->menu())
            return nullptr;
        return system->GetButton()->menu()->actions().contains(action) ? action : nullptr;
    }
    // Answers the Open Workspace dialog with the workspace of that name,
    // first handing the dialog to look (when given).
    void OpenThroughDialog(const std::string& name, std::function<void(CDlgOpenWorkspace&)> look = nullptr) {
        bool shown = false;
        answers->AnswerDialog("CDlgOpenWorkspace", [&](win32::ModalContext& d) {
            shown = true;
            auto* dialog = static_cast<CDlgOpenWorkspace*>(static_cast<CDialog*>(d.Object()));
            if (look)
                look(*dialog);
            EXPECT_TRUE(dialog->Choose(name)) << name;
            d.Press(IDOK);
        });
        Command(shell::ID_OPEN_WORKSPACE);
        EXPECT_TRUE(shown) << "the Open Workspace dialog";
    }
    // The folder of the local workspace of that name.
    static fs::path FolderOf(const std::string& name) {
        for (const BaselineInfo& info : QVRootImpl::Instance()->GetBaselineList())
            if (info.name == name)
                return info.folder;
        return {};
    }
};

TEST_F(WorkspaceOpenRoadTest, TheKeptListMarksItsDevicesRedAndARefreshInALocalSessionSaysWhy) {
    std::map<std::string, COLORREF> colours = Colours();
    ASSERT_EQ(colours.size(), WorkspaceDevices());
    EXPECT_EQ(colours["HQ-CORE1"], kRed);
    EXPECT_EQ(colours["HQ-FW1"], kRed);
    EXPECT_EQ(colours["HQ-CORE2"], kBlack);
    // The interfaces of a failed device are marked with it once it opens.
    HTREEITEM core = paneroad::FindDevice(Pane(), "HQ-CORE1");
    ASSERT_NE(core, nullptr);
    Pane().DeviceTree().Expand(core, TVE_EXPAND);
    HTREEITEM first = Pane().DeviceTree().GetChildItem(core);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(Pane().DeviceTree().GetItemData(first), static_cast<DWORD_PTR>(-1)) << "loaded";
    EXPECT_EQ(Pane().DeviceTree().GetItemColor(first), kRed);

    // The sites root's menu offers the refresh; a local session has no
    // server to ask, which the engineer is told, and nothing changes.
    const fs::path kept = QVFileSystem::GetCurrentBaselineFolder() / BenchmarkFailedDevices::kFileName;
    const std::string before = ReadBytes(kept);
    std::vector<std::string> boxes;
    {
        testsupport::ModalAnswerers record;
        record.ChooseMenuItem(browser::ID_BENCHMARK_FAILED_QUERY);
        record.RecordMessageBoxes(boxes);
        paneroad::Click(Pane().GroupTree(), Pane().GroupTree().GetRootItem(), Qt::RightButton);
        testsupport::PumpEvents(5);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], browser::GroupTreeCommands::kNoServerInLocalSession);
    EXPECT_EQ(Colours(), colours);
    EXPECT_EQ(ReadBytes(kept), before);
}

TEST_F(WorkspaceOpenRoadTest, ClosedAndOpenedAgainThroughTheDialogTheWorkspaceShowsItsDevicesAndMarks) {
    const QVGuid2 id = CBaseline::Instance()->GetGuid();
    ASSERT_TRUE(Enabled(shell::ID_CLOSE_WORKSPACE));
    ASSERT_TRUE(Enabled(shell::ID_OPEN_WORKSPACE));
    QAction* close = SystemMenuEntry(shell::ID_CLOSE_WORKSPACE);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(SystemMenuEntry(shell::ID_OPEN_WORKSPACE), nullptr);
    EXPECT_EQ(close->text(), "&Close Workspace");

    // Closed from the system button's menu.
    close->trigger();
    testsupport::PumpEvents(10);
    EXPECT_EQ(CBaseline::Instance(), nullptr);
    EXPECT_TRUE(Pane().DeviceItems().empty());
    EXPECT_EQ(Pane().CaptionLine(), CWorkspacePane::kNoWorkspace);
    EXPECT_TRUE(Browser().FailedDevices().empty());
    EXPECT_FALSE(Enabled(shell::ID_CLOSE_WORKSPACE));
    EXPECT_TRUE(Enabled(shell::ID_OPEN_WORKSPACE));

    OpenThroughDialog(kSampleName, [](CDlgOpenWorkspace& dialog) {
        const int row = dialog.List().Find(kSampleName);
        ASSERT_GE(row, 0);
        EXPECT_FALSE(dialog.List().IsOpen(row)) << "nothing is open";
    });
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetGuid(), id);
    EXPECT_EQ(Listed().size(), WorkspaceDevices());
    EXPECT_GT(WorkspaceDevices(), 0u);
    EXPECT_EQ(Colours()["HQ-CORE1"], kRed);
    EXPECT_EQ(Colours()["HQ-CORE2"], kBlack);
    EXPECT_EQ(CGlobalSet::GetConf().GetStringValue("global", "LastBaselineID"), id.ToString());
    EXPECT_TRUE(Enabled(shell::ID_CLOSE_WORKSPACE));
}

// A module that needs a workspace while none is open offers to open one:
// the notice hands over to the frame's open command.
TEST_F(WorkspaceOpenRoadTest, TheNoWorkspaceNoticeLeadsToTheOpenWorkspaceDialog) {
    Command(shell::ID_CLOSE_WORKSPACE);
    ASSERT_EQ(CBaseline::Instance(), nullptr);
    answers->AnswerDialog("CDlgWorkspaceNullTip",
                          [](win32::ModalContext& m) { m.Press(session::CDlgWorkspaceNullTip::IDC_OPEN); });
    bool listed = false;
    answers->AnswerDialog("CDlgOpenWorkspace", [&](win32::ModalContext& d) {
        listed = true;
        auto* dialog = static_cast<CDlgOpenWorkspace*>(static_cast<CDialog*>(d.Object()));
        EXPECT_TRUE(dialog->Choose(kSampleName));
        d.Press(IDOK);
    });
    EXPECT_TRUE(GuiCenter::Instance()->CheckWorkspaceOpen());
    EXPECT_TRUE(testsupport::PumpUntil([] { return CBaseline::Instance() != nullptr; }, 5000,
                                       "the workspace chosen in the Open Workspace dialog"));
    EXPECT_TRUE(listed);
    EXPECT_EQ(Listed().size(), WorkspaceDevices());
}

TEST_F(WorkspaceOpenRoadTest, AnotherWorkspaceOpenedShowsItsOwnFailedDevices) {
    QVGuid2 second;
    ASSERT_TRUE(QVRootImpl::Instance()->ImportBaseline(sample, "Second Network", second));
    ASSERT_TRUE(BenchmarkFailedDevices(FolderOf("Second Network") / BenchmarkFailedDevices::kFileName)
                    .SaveToFile({"HQ-CORE2"}));

    OpenThroughDialog("Second Network", [](CDlgOpenWorkspace& dialog) {
        ASSERT_EQ(dialog.List().Size(), 2);
        const int open = dialog.List().Find(kSampleName);
        ASSERT_GE(open, 0);
        EXPECT_EQ(dialog.List().RowAt(open).state, shell::OpenWorkspaceList::kOpenMark);
        EXPECT_EQ(dialog.List().InitialRow(), open);
    });
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetName(), "Second Network");
    EXPECT_EQ(CGlobalSet::GetConf().GetStringValue("global", "LastBaselineID"), second.ToString());
    std::map<std::string, COLORREF> colours = Colours();
    EXPECT_EQ(colours.size(), WorkspaceDevices());
    EXPECT_EQ(colours["HQ-CORE2"], kRed);
    EXPECT_EQ(colours["HQ-CORE1"], kBlack) << "the first workspace's list is not this one's";
}

TEST_F(WorkspaceOpenRoadTest, CancelAtTheMapQuestionOrTheOpenWorkspaceChosenChangesNothing) {
    QVGuid2 second;
    ASSERT_TRUE(QVRootImpl::Instance()->ImportBaseline(sample, "Second Network", second));
    const QVGuid2 first = CBaseline::Instance()->GetGuid();

    // The open workspace chosen again: no question, nothing closed.
    OpenThroughDialog(kSampleName);
    EXPECT_EQ(CBaseline::Instance()->GetGuid(), first);

    // With a map open the engineer is asked about it first; Cancel keeps all.
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    answers->AnswerMessageBox(shell::kSaveMaps, IDCANCEL);
    OpenThroughDialog("Second Network");
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetGuid(), first);
    EXPECT_EQ(Listed().size(), WorkspaceDevices());
}

TEST_F(WorkspaceOpenRoadTest, AWorkspaceThatCanNotBeOpenedSaysSoAndTheOpenOneComesBack) {
    QVGuid2 second;
    ASSERT_TRUE(QVRootImpl::Instance()->ImportBaseline(sample, "Second Network", second));
    const QVGuid2 first = CBaseline::Instance()->GetGuid();
    answers->AnswerMessageBox(CMainFrame::kOpenWorkspaceFailed, IDOK);
    // The chosen workspace goes while the dialog is open.
    OpenThroughDialog("Second Network",
                      [](CDlgOpenWorkspace&) { fs::remove_all(FolderOf("Second Network")); });
    const auto& seen = answers->Seen();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& s) {
        return s.find(std::string(CMainFrame::kOpenWorkspaceFailed) + "Second Network") != std::string::npos;
    })) << "the engineer is told which workspace did not open";
    ASSERT_NE(CBaseline::Instance(), nullptr);
    EXPECT_EQ(CBaseline::Instance()->GetGuid(), first);
    EXPECT_EQ(Listed().size(), WorkspaceDevices());
    EXPECT_EQ(Colours()["HQ-CORE1"], kRed);
}

} // namespace
