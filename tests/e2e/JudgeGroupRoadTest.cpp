// A new user's judge road in one process: Mapdesk starts on the sample
// workspace, the studio makes a new procedure group in the Samples catalog,
// the flow chart gets a judge with a Yes and a No branch, each defined
// through the Define Node dialog; saved, the group is picked in the Run
// Procedure dialog's Add More and run on two devices whose data make the
// judge take a different branch on each, as the output pane shows.
#include "ProcedureRoadFixture.h"

#include "activex/FlowChartControl.h"
#include "mfc/AfxCtrls.h"
#include "taskcore/QVPESCatalog.h"
#include "xtp/PropertyGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <map>

namespace fs = std::filesystem;
using procedureroad::ReadFile;

namespace {

constexpr UINT kCmdOpenStudio = 34470, kCmdSave = 34478, kCmdNewProcedureGroup = 34508,
               kCmdAddProcessChild = 34545, kCmdDrawJudge = 33215, kCmdDrawPointer = 34665,
               kCmdDefineNode = 34579;
// Define New Procedure/PG, its parameter dialog and the catalog chooser.
constexpr int kDefineName = 1435, kDefineChooseCatalog = 1317, kDefineAdd = 242, kParameterType = 2626;
// Define Node.
constexpr int kNodeChoose = 1317, kNodeProcedure = 1438, kNodeExpression = 1439, kNodeGrid = 2001;
// Run Procedure.
constexpr int kRunAddMore = 6847, kRunButton = 1377, kRunReport = 2001;

constexpr char kGroup[] = "UplinkJudge";
constexpr char kYesText[] = "enough interfaces are up";
constexpr char kNoText[] = "too few interfaces are up";
// The sample data: the core switch has six interfaces up, the firewall three.
const std::vector<std::string> kTargets{"HQ-CORE1", "HQ-FW1"};

activex::FlowChartControl* ActiveChart(QWidget* studio) {
    auto* area = studio->findChild<QMdiArea*>();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? sub->findChild<activex::FlowChartControl*>() : nullptr;
}

const activex::FlowBox* BoxOfNode(const activex::FlowChartControl* chart, int node) {
    for (const activex::FlowBox& box : chart->Drawing().Boxes())
        if (box.nodeId == node)
            return &box;
    return nullptr;
}

QTreeWidgetItem* FindTreeItem(QWidget* dialog, const QString& text) {
    for (QTreeWidget* tree : dialog->findChildren<QTreeWidget*>())
        for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
            return item;
    return nullptr;
}

// The value editor of a grid item, as the engineer clicks into it.
template <class Editor> Editor* GridEditor(win32::ModalContext& ctx, const char* caption) {
    auto* dialog = static_cast<CWnd*>(ctx.Object());
    auto* grid = dynamic_cast<CXTPPropertyGrid*>(dialog->GetDlgItem(kNodeGrid));
    EXPECT_NE(grid, nullptr) << "the Define Node dialog shows its property grid";
    CXTPPropertyGridItem* item = grid ? grid->FindItem(caption) : nullptr;
    EXPECT_NE(item, nullptr) << "no grid item " << caption;
    QWidget* cell = item ? item->GetEditorWidget() : nullptr;
    Editor* editor = cell ? qobject_cast<Editor*>(cell) : nullptr;
    if (!editor && cell)
        editor = cell->findChild<Editor*>();
    EXPECT_NE(editor, nullptr) << caption;
    return editor;
}

void TypeInto(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
}

class JudgeGroupRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    // "..." in Define Node, then the procedure found by name in the selection.
    void ChooseProcedure(win32::ModalContext& ctx, const std::string& procedure) {
        answers->AnswerDialog("CProcedureSelectDlg", [procedure](win32::ModalContext& select) {
            QTreeWidgetItem* found = procedureroad::FindInSelection(select, procedure);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->text(0).toStdString(), procedure);
            select.Press(IDOK);
        });
        ctx.Press(kNodeChoose);
        EXPECT_EQ(ctx.ItemText(kNodeProcedure), "\\Samples\\" + procedure);
    }

    // Selects the box of `node` and defines it: the procedure, what the
    // engineer types into the grid, and for a judge its expression.
    void DefineNode(CWnd* studio, activex::FlowChartControl* chart, int node,
                    std::function<void(win32::ModalContext&)> fill) {
        chart->ClearSelection();
        ASSERT_NE(BoxOfNode(chart, node), nullptr) << node;
        chart->Select(BoxOfNode(chart, node)->key);
        bool answered = false;
        answers->AnswerDialog("CDlgDefineProcNode", [&](win32::ModalContext& ctx) {
            answered = true;
            fill(ctx);
            ctx.Press(IDOK);
        });
        studio->SendMessage(WM_COMMAND, kCmdDefineNode, 0);
        EXPECT_TRUE(answered) << "Define Node opens for node " << node;
    }

    void DefineNotify(CWnd* studio, activex::FlowChartControl* chart, int node, const std::string& text) {
        DefineNode(studio, chart, node, [&](win32::ModalContext& ctx) {
            EXPECT_EQ(ctx.Caption(), "Define Process Node");
            ChooseProcedure(ctx, "Notify");
            QLineEdit* edit = GridEditor<QLineEdit>(ctx, "text");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text().toStdString(), "done") << "the input's default is offered";
            TypeInto(edit, text);
        });
    }

    // File > New Procedure Group, named, in the Samples catalog, with the
    // device it runs on as its context object.
    void NewGroupInSamples(CWnd* studio) {
        answers->AnswerDialog("CDlgDefineProcedure", [this](win32::ModalContext& ctx) {
            ctx.SetItemText(kDefineName, kGroup);
            answers->AnswerDialog("CChooseCatDlg", [](win32::ModalContext& choose) {
                QTreeWidgetItem* samples =
                    FindTreeItem(static_cast<CWnd*>(choose.Object())->GetWidget(), "Samples");
                ASSERT_NE(samples, nullptr) << "the Samples catalog is offered";
                samples->treeWidget()->setCurrentItem(samples);
                choose.Press(IDOK);
            });
            ctx.Press(kDefineChooseCatalog);
            answers->AnswerDialog("CDlgProcParameter", [](win32::ModalContext& param) {
                auto* combo = qobject_cast<QComboBox*>(
                    static_cast<CWnd*>(param.Object())->GetDlgItem(kParameterType)->GetWidget());
                ASSERT_NE(combo, nullptr);
                const int device = combo->findText("Device");
                ASSERT_GE(device, 0) << "a device can be the context object";
                combo->setCurrentIndex(device);
                param.Press(IDOK);
            });
            ctx.Press(kDefineAdd);
            ctx.Press(IDOK);
        });
        studio->SendMessage(WM_COMMAND, kCmdNewProcedureGroup, 0);
    }
};

} // namespace

TEST_F(JudgeGroupRoadTest, AJudgeGroupMadeInTheChartRunsItsYesBranchOnOneDeviceAndItsNoBranchOnAnother) {
    CMainFrame* frame = nullptr;
    CTopologyView* page = OpenSampleMapWithDevicesSelected(frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(page, nullptr);
    // Two of the map's devices are the targets.
    page->GetMapEditCtrl()->SetObjectSelect(page->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE2"),
                                            false);

    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(studio, nullptr);
    QWidget* studioWidget = studio->GetWidget();
    studioWidget->resize(1100, 720);

    ASSERT_NO_FATAL_FAILURE(NewGroupInSamples(studio));
    activex::FlowChartControl* chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr) << "the new group opens as a flow chart";
    const std::vector<QVPESLocation> made = QVPESCatalog(QVPESCatalogName("Samples")).GetPESLocations();
    const auto group = std::find_if(made.begin(), made.end(), [](const QVPESLocation& l) {
        return l.GetName().GetName() == kGroup && l.GetType() == enumQVPESTypeComponent;
    });
    ASSERT_NE(group, made.end()) << "the group is written into the Samples catalog";
    const fs::path file = group->GetFilePath();
    ASSERT_TRUE(fs::exists(file)) << file;

    // The judge drawn with the Draw bar, then its two branches as children.
    studio->SendMessage(WM_COMMAND, kCmdDrawJudge, 0);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_EQ(chart->Drawing().Boxes().size(), 1u);
    studio->SendMessage(WM_COMMAND, kCmdDrawPointer, 0);
    const int judge = chart->Drawing().Boxes().front().nodeId;
    EXPECT_EQ(chart->Drawing().Boxes().front().text, "Judge Node" + std::to_string(judge));
    chart->Select(BoxOfNode(chart, judge)->key);
    studio->SendMessage(WM_COMMAND, kCmdAddProcessChild, 0);
    studio->SendMessage(WM_COMMAND, kCmdAddProcessChild, 0);
    ASSERT_EQ(chart->Drawing().Boxes().size(), 3u);
    ASSERT_EQ(chart->Drawing().Arrows().size(), 2u);
    const auto branchesOf = [&] {
        std::map<std::string, int> branches;
        for (const activex::FlowArrow& arrow : chart->Drawing().Arrows()) {
            EXPECT_EQ(chart->Drawing().Box(arrow.origin)->nodeId, judge);
            branches[arrow.label] = chart->Drawing().Box(arrow.destination)->nodeId;
        }
        return branches;
    };
    std::map<std::string, int> branches = branchesOf();
    ASSERT_TRUE(branches.size() == 2 && branches.count("Yes") && branches.count("No"));
    // The engineer deletes the Yes branch and adds one again: the arrows
    // still say what the group runs (the judge's lower node when it holds).
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, branches["Yes"])->key);
    studio->SendMessage(WM_COMMAND, scriptbench::kCmdDeleteNode, 0);
    ASSERT_EQ(chart->Drawing().Arrows().size(), 1u);
    EXPECT_EQ(chart->Drawing().Arrows().front().label, "Yes") << "a judge's only branch runs when it holds";
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, judge)->key);
    studio->SendMessage(WM_COMMAND, kCmdAddProcessChild, 0);
    branches = branchesOf();
    ASSERT_TRUE(branches.size() == 2 && branches.count("Yes") && branches.count("No"));
    EXPECT_LT(branches["Yes"], branches["No"]);
    const int yes = branches["Yes"], no = branches["No"];

    // The judge: the interface audit, at least four interfaces up.
    DefineNode(studio, chart, judge, [&](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.Caption(), "Define If-Else Node");
        ChooseProcedure(ctx, "InterfaceAudit");
        QSpinBox* minUp = GridEditor<QSpinBox>(ctx, "min_up");
        ASSERT_NE(minUp, nullptr);
        minUp->setValue(4);
        QLineEdit* dev = GridEditor<QLineEdit>(ctx, "dev");
        ASSERT_NE(dev, nullptr);
        EXPECT_EQ(dev->text().toStdString(), "Object") << "the group's context object is passed on";
        ctx.SetItemText(kNodeExpression, "Result >= 4");
    });
    DefineNotify(studio, chart, yes, kYesText);
    DefineNotify(studio, chart, no, kNoText);

    // Saved: the module judges the audit's result and branches.
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    auto* area = studioWidget->findChild<QMdiArea*>();
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().find('*'), std::string::npos);
    fs::path script = file;
    script.replace_extension(".py");
    const std::string module = ReadFile(script);
    EXPECT_NE(module.find("def QVMain(Object:CDevice)"), std::string::npos) << module;
    EXPECT_NE(module.find("Samples.InterfaceAudit(dev=Object,min_up=4)"), std::string::npos) << module;
    EXPECT_NE(module.find("_InterfaceAudit_Ret >= 4 :"), std::string::npos) << module;
    const size_t yesCall = module.find(std::string("Samples.Notify(text='") + kYesText + "')");
    const size_t elseLine = module.find("else:");
    const size_t noCall = module.find(std::string("Samples.Notify(text='") + kNoText + "')");
    ASSERT_NE(yesCall, std::string::npos) << module;
    ASSERT_NE(noCall, std::string::npos) << module;
    EXPECT_LT(yesCall, elseLine);
    EXPECT_LT(elseLine, noCall);

    // Closed and opened again from the catalog pane, the chart keeps the
    // judge, its branches and what Define Node gave them.
    area->currentSubWindow()->close();
    testsupport::PumpEvents(20);
    ASSERT_EQ(area->subWindowList().size(), 0);
    ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, kGroup));
    chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Drawing().Boxes().size(), 3u);
    EXPECT_EQ(BoxOfNode(chart, judge)->shape, activex::kShapeDiamond);
    for (const activex::FlowArrow& arrow : chart->Drawing().Arrows())
        EXPECT_EQ(chart->Drawing().Box(arrow.destination)->nodeId, arrow.label == "Yes" ? yes : no);
    answers->AnswerDialog("CDlgDefineProcNode", [&](win32::ModalContext& ctx) {
        EXPECT_EQ(ctx.ItemText(kNodeProcedure), "\\Samples\\InterfaceAudit");
        EXPECT_EQ(ctx.ItemText(kNodeExpression), "Result >= 4");
        if (QSpinBox* minUp = GridEditor<QSpinBox>(ctx, "min_up")) {
            EXPECT_EQ(minUp->value(), 4);
        }
        ctx.Press(IDCANCEL);
    });
    chart->Select(BoxOfNode(chart, judge)->key);
    studio->SendMessage(WM_COMMAND, kCmdDefineNode, 0);
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().find('*'), std::string::npos);

    // The Run Procedure dialog on the two devices, the group added through Add More.
    const fs::path workspace = QVFileSystem::GetCurrentBaselineFolder();
    ASSERT_FALSE(workspace.empty());
    std::ofstream(workspace / "RecentProcedures.xml") << "<Procedures Name=\"\"/>";
    page->SendMessage(WM_COMMAND, scriptbench::kCmdRunProcedureOnDevices, 0);
    CWnd* dialog = ScriptbenchCenter::Instance()->GetRunDialog();
    ASSERT_NE(dialog, nullptr) << "the Run Procedure dialog opens";
    auto* report = dynamic_cast<CListCtrl*>(dialog->GetDlgItem(kRunReport));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetItemCount(), 0);
    bool picked = false;
    answers->AnswerDialog("CProcedureMultiSelectDlg", [&](win32::ModalContext& select) {
        QWidget* widget = static_cast<CWnd*>(select.Object())->GetWidget();
        QTreeWidgetItem* samples = FindTreeItem(widget, "Samples");
        ASSERT_NE(samples, nullptr);
        samples->setExpanded(true);
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < samples->childCount(); ++i)
            if (samples->child(i)->text(0) == kGroup)
                group = samples->child(i);
        ASSERT_NE(group, nullptr) << "the new group is offered for devices";
        group->setCheckState(0, Qt::Checked);
        picked = true;
        select.Press(IDOK);
    });
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kRunAddMore, BN_CLICKED), 0);
    ASSERT_TRUE(picked);
    ASSERT_EQ(report->GetItemCount(), 1);
    EXPECT_EQ(report->GetItemText(0, 1).str(), kGroup);
    EXPECT_TRUE(report->GetCheck(0));

    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kRunButton, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            size_t from = 0;
            return procedureroad::SeenSince(*answers, "Finished running procedure.", from);
        },
        60000, "the run to finish"));
    testsupport::PumpEvents(50);

    // The pane: one row for each device, without errors; the summary page
    // gives each device the audit's count and the branch that it chose.
    CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(frame);
    ASSERT_NE(output, nullptr);
    const auto rows = procedureroad::PaneRows(output);
    ASSERT_EQ(rows.size(), kTargets.size());
    for (const std::string& name : kTargets) {
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == name; });
        ASSERT_NE(row, rows.end()) << name;
        EXPECT_EQ(row->second.rfind("0 Error", 0), 0u) << name << ": " << row->second;
    }
    auto* view = output->GetWidget()->findChild<QTextBrowser*>();
    ASSERT_NE(view, nullptr);
    const std::string summary = view->toPlainText().toStdString();
    // Each device's findings sit under its own heading, up to the next one.
    auto section = [&](const std::string& device) {
        const std::string heading = std::string("\\Samples\\") + kGroup + " : ";
        const size_t from = summary.find(heading + device);
        if (from == std::string::npos)
            return std::string();
        return summary.substr(from, summary.find(heading, from + 1) - from);
    };
    const std::string core = section("HQ-CORE1"), firewall = section("HQ-FW1");
    EXPECT_NE(core.find("HQ-CORE1: 6 interface(s) up"), std::string::npos) << summary;
    EXPECT_NE(firewall.find("HQ-FW1: 3 interface(s) up"), std::string::npos) << summary;
    EXPECT_NE(core.find(kYesText), std::string::npos) << summary;
    EXPECT_EQ(core.find(kNoText), std::string::npos) << summary;
    EXPECT_NE(firewall.find(kNoText), std::string::npos) << summary;
    EXPECT_EQ(firewall.find(kYesText), std::string::npos) << summary;

    // The judge's expression made one the script generation refuses, saved
    // and run again: one message ends the run and says why the group did
    // not run; the run is not reported as having failed.
    answers->AnswerDialog("CDlgDefineProcNode", [&](win32::ModalContext& ctx) {
        ctx.SetItemText(kNodeExpression, "Result >>");
        ctx.Press(IDOK);
    });
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, judge)->key);
    studio->SendMessage(WM_COMMAND, kCmdDefineNode, 0);
    answers->AnswerMessageBox("its script could not be generated", IDOK);
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    const size_t seenBefore = answers->Seen().size();
    answers->AnswerMessageBox("Finished running procedure.", IDOK);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kRunButton, BN_CLICKED), 0);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            for (size_t i = seenBefore; i < answers->Seen().size(); ++i)
                if (answers->Seen()[i].find("Finished running procedure.") != std::string::npos)
                    return true;
            return false;
        },
        60000, "the second run to end"));
    testsupport::PumpEvents(50);
    const std::vector<std::string> said(answers->Seen().begin() + seenBefore, answers->Seen().end());
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said.front().find(std::string("\\Samples\\") + kGroup + ": The condition of node " +
                                std::to_string(judge) + " is not valid"),
              std::string::npos)
        << said.front();
    EXPECT_FALSE(ScriptbenchCenter::Instance()->IsRunning());
    EXPECT_EQ(report->GetItemCount(), 1) << "the dialog keeps its row for the next run";
}
