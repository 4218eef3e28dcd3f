// The show-command road: a procedure that collects show-command output runs
// on three devices of the sample map; the output pane's Show Commands lists
// the outputs by device type, the engineer ticks two, copies their commands
// and stores their outputs in the baseline data folder. The same run brought
// back from an archive through the result manager is written into the
// baseline only after the engineer's yes.
#include "ProcedureRoadFixture.h"

#include "scriptbench/CProcedureShowCommandDlg.h"

#include "dataport/QVDataFolderManager.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>

using namespace procedureroad;
using scriptbench::CProcedureShowCommandDlg;

namespace {

constexpr UINT kImport = 654, kView = 375;

const char* const kCollectingProcedure = R"PY(import pylib_init
def QVMain(dev:CDevice):
    '''
    <qvroot>
      <inputs>
        <input name="dev" desc="The device asked" />
      </inputs>
      <info>
        <description>Keeps the version and the clock of a device.</description>
      </info>
    </qvroot>
    '''
    WriteShowCommand(dev, 'version of %s\n' % dev.GetName(), 'show version')
    WriteShowCommand(dev, 'clock of %s\n' % dev.GetName(), 'show clock')
    return 0
)PY";

QAction* PaneAction(CWnd* pane, const char* caption) {
    for (QAction* a : pane->GetWidget()->findChildren<QAction*>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

QTreeWidget* ReportTree(CProcedureShowCommandDlg& dlg) {
    return qobject_cast<QTreeWidget*>(dlg.Report().GetWidget());
}

// The rows as the engineer reads them: group captions and "host|command".
std::vector<std::string> Shown(CProcedureShowCommandDlg& dlg) {
    std::vector<std::string> out;
    QTreeWidget* tree = ReportTree(dlg);
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        if (top->childCount() == 0) {
            out.push_back(top->text(0).toStdString() + "|" + top->text(2).toStdString());
            continue;
        }
        out.push_back("[" + top->text(0).toStdString() + "]");
        for (int j = 0; j < top->childCount(); ++j)
            out.push_back(top->child(j)->text(0).toStdString() + "|" + top->child(j)->text(2).toStdString());
    }
    return out;
}

// Ticks the Select cell of the row of host and command, as a click does.
bool Tick(CProcedureShowCommandDlg& dlg, const std::string& host, const std::string& command) {
    QTreeWidget* tree = ReportTree(dlg);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).toStdString() == host && (*it)->text(2).toStdString() == command) {
            (*it)->setCheckState(CProcedureShowCommandDlg::kColSelect, Qt::Checked);
            return true;
        }
    return false;
}

std::string Baseline(const std::string& host, const std::string& command) {
    QVDataFolder* baseline = QVDataFolderManager::Instance()->GetBaselineDataFolder();
    const std::string path = baseline ? baseline->FindShowCommandResult(host, command) : std::string();
    return path.empty() ? std::string() : ReadFile(path);
}

} // namespace

TEST_F(ProcedureRoadTest, ARunsShowCommandsAreListedStoredInTheBaselineAndCopied) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(page, nullptr);
    const QVPESLocation location = SampleLocation("KeepVersion");
    ASSERT_FALSE(location.GetFilePath().empty());
    std::ofstream(location.GetFilePath()) << kCollectingProcedure;
    RunFromTheDialog(page, location);
    CWnd* pane = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(pane, nullptr);
    QAction* showCommands = PaneAction(pane, "Show Commands");
    ASSERT_NE(showCommands, nullptr);
    ASSERT_EQ(Baseline("HQ-CORE1", "show version"), "");

    bool opened = false;
    answers->AnswerDialog("CProcedureShowCommandDlg", [&](win32::ModalContext& ctx) {
        opened = true;
        auto& dlg = *static_cast<CProcedureShowCommandDlg*>(ctx.Object());
        // The choice of run only for a run made twice; grouped by device type.
        std::string second;
        bool live = false;
        ASSERT_NE(dlg.GetResult(), nullptr);
        const bool twice = dlg.GetResult()->GetSecondDataFolder(second, live);
        EXPECT_EQ(!dlg.GetDlgItem(CProcedureShowCommandDlg::IDC_FIRST_TIME)->GetWidget()->isHidden(), twice);
        EXPECT_EQ(!dlg.GetDlgItem(CProcedureShowCommandDlg::IDC_SECOND_TIME)->GetWidget()->isHidden(), twice);
        const std::vector<std::string> byType = Shown(dlg);
        ASSERT_EQ(byType.size(), 8u) << testing::PrintToString(byType);
        EXPECT_EQ(
            std::count_if(byType.begin(), byType.end(), [](const std::string& s) { return s[0] == '['; }), 2)
            << "two device types: " << testing::PrintToString(byType);
        for (const std::string& device : kDevices)
            for (const char* command : {"show version", "show clock"})
                EXPECT_NE(std::find(byType.begin(), byType.end(), device + "|" + command), byType.end())
                    << device << " " << command;
        EXPECT_EQ(ReportTree(dlg)->headerItem()->text(4).toStdString(), "Select");
        // Each group row shows the picture of its devices' type.
        for (int i = 0; i < ReportTree(dlg)->topLevelItemCount(); ++i)
            EXPECT_FALSE(ReportTree(dlg)->topLevelItem(i)->icon(0).isNull()) << i;

        // Nothing ticked: nothing is copied or stored.
        answers->AnswerMessageBox("Please check items first.", IDOK);
        ctx.Press(CProcedureShowCommandDlg::IDC_SUBMIT);
        EXPECT_EQ(Baseline("HQ-CORE1", "show version"), "");

        ASSERT_TRUE(Tick(dlg, "HQ-FW1", "show clock"));
        ASSERT_TRUE(Tick(dlg, "HQ-CORE1", "show version"));
        answers->AnswerMessageBox("have been copyed to clipboard completely.", IDOK);
        ctx.Press(CProcedureShowCommandDlg::IDC_COPY);
        // The set's order (host, then command), not the order of the ticks.
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "show version\r\nshow clock\r\n");

        answers->AnswerMessageBox("Submit Data to Baseline completely.", IDOK);
        ctx.Press(CProcedureShowCommandDlg::IDC_SUBMIT);

        // A click on the Select header puts the unticked rows first; a right
        // click there offers no menu (an unanswered menu would fail the road).
        QHeaderView* header = ReportTree(dlg)->header();
        auto middleOf = [header](int column) {
            return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 2);
        };
        header->sectionClicked(CProcedureShowCommandDlg::kColSelect);
        header->customContextMenuRequested(middleOf(CProcedureShowCommandDlg::kColSelect));
        // "Group by this field" on the Hostname header.
        answers->ChooseMenuItem(CProcedureShowCommandDlg::kCmdGroupByField);
        header->customContextMenuRequested(middleOf(CProcedureShowCommandDlg::kColHostname));
        const std::vector<std::string> byHost = Shown(dlg);
        EXPECT_EQ(byHost,
                  (std::vector<std::string>{"[HQ-CORE1]", "HQ-CORE1|show clock", "HQ-CORE1|show version",
                                            "[HQ-CORE2]", "HQ-CORE2|show clock", "HQ-CORE2|show version",
                                            "[HQ-FW1]", "HQ-FW1|show version", "HQ-FW1|show clock"}));
        // The second run's outputs, listed anew: no row ticked.
        if (twice) {
            ctx.Press(CProcedureShowCommandDlg::IDC_SECOND_TIME);
            EXPECT_EQ(Shown(dlg).size(), 9u);
            int ticked = 0;
            for (QTreeWidgetItemIterator it(ReportTree(dlg)); *it; ++it)
                ticked += (*it)->checkState(CProcedureShowCommandDlg::kColSelect) == Qt::Checked;
            EXPECT_EQ(ticked, 0);
        }
        ctx.Press(IDCANCEL);
    });
    showCommands->trigger();
    testsupport::PumpEvents(20);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Baseline("HQ-CORE1", "show version"), "version of HQ-CORE1\n");
    EXPECT_EQ(Baseline("HQ-FW1", "show clock"), "clock of HQ-FW1\n");
    EXPECT_EQ(Baseline("HQ-CORE2", "show version"), "") << "not ticked";

    // The run comes back from an archive through the result manager.
    PESTaskResult* run = PESResultManager::Instance()->GetTempTaskResult("temptask");
    ASSERT_NE(run, nullptr);
    const fs::path archive = fs::path(HomeFolder()) / "colleague.pes";
    std::string error;
    ASSERT_TRUE(PESResultManager::Instance()->ExportTaskResult(archive.string().c_str(), run, error))
        << error;
    CWnd* manager = ScriptbenchCenter::Instance()->GetResultManager(nullptr);
    ASSERT_NE(manager, nullptr);
    answers->AnswerFileDialog(archive.string());
    manager->SendMessage(WM_COMMAND, MAKEWPARAM(kImport, BN_CLICKED), 0);
    // The imported run is the last row, after the sample's stored results.
    auto* list = manager->GetWidget()->findChild<QTreeWidget*>();
    ASSERT_TRUE(list && list->topLevelItemCount() >= 1);
    QTreeWidgetItem* imported = list->topLevelItem(list->topLevelItemCount() - 1);
    ASSERT_EQ(imported->text(1).toStdString(), "temptask");
    list->setCurrentItem(imported);
    manager->SendMessage(WM_COMMAND, MAKEWPARAM(kView, BN_CLICKED), 0);
    testsupport::PumpEvents(20);
    CString title;
    pane->GetWindowText(title);
    ASSERT_EQ(title.str(), "Procedure Output Pane: temptask");
    ASSERT_NE(PESResultManager::Instance()->GetTaskResult("temptask"), nullptr);

    // No: nothing of the archive reaches the baseline. Yes: it does.
    for (int answer : {IDNO, IDYES}) {
        answers->AnswerDialog("CProcedureShowCommandDlg", [&](win32::ModalContext& ctx) {
            auto& dlg = *static_cast<CProcedureShowCommandDlg*>(ctx.Object());
            EXPECT_TRUE(Tick(dlg, "HQ-CORE2", "show version"));
            const size_t seen = answers->Seen().size();
            answers->AnswerMessageBox("come from an imported result file", answer);
            if (answer == IDYES)
                answers->AnswerMessageBox("Submit Data to Baseline completely.", IDOK);
            ctx.Press(CProcedureShowCommandDlg::IDC_SUBMIT);
            EXPECT_EQ(answers->Seen().size(), seen + (answer == IDYES ? 2 : 1));
            ctx.Press(IDCANCEL);
        });
        showCommands->trigger();
        testsupport::PumpEvents(20);
        EXPECT_EQ(Baseline("HQ-CORE2", "show version"), answer == IDYES ? "version of HQ-CORE2\n" : "");
    }
}
