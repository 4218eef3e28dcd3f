// The procedure-group road in one process: Mapdesk starts on the sample
// workspace, the ribbon opens the studio, a double click in the catalog pane
// opens the sample group "SummaryAndAudit" as a flow chart; the engineer
// moves a node and adds a child, saves, and the reopened group shows both,
// with the generated script still calling every procedure as before.
#include "ProcedureRoadFixture.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "scriptbench/ScriptbenchCenter.h"
#include "testsupport/GuiTest.h"

#include "activex/FlowChartControl.h"
#include "corelib/QVGuid2.h"
#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdOpenStudio = 34470, kCmdOpenFile = 34477, kCmdSave = 34478, kCmdAddTerminatorChild = 34563,
               kCmdNewProcedureGroup = 34508, kCmdDrawProcess = 33204, kCmdDrawPointer = 34665,
               kCmdDefineNode = 34579, kCmdDeleteNode = 34561;
constexpr int kDefineNodeChoose = 1317, kDefineNodeProcedure = 1438;

using procedureroad::ReadFile;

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

void DragBox(activex::FlowChartControl* chart, const QPoint& from, const QPoint& to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, chart->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, chart->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(chart, &release);
}

class ProcedureGroupRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    // Starts the program and opens the studio from the ribbon.
    void StartStudio() {
        ASSERT_TRUE(app->InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
        studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
        ASSERT_NE(studio, nullptr);
        studioWidget = studio->GetWidget();
        studioWidget->resize(1100, 720);
    }

    // Define Node answers with the library procedure of that name.
    void AnswerDefineNode(const std::string& procedure) {
        answers->AnswerDialog("CDlgDefineProcNode", [this, procedure](win32::ModalContext& ctx) {
            answers->AnswerDialog("CProcedureSelectDlg", [procedure](win32::ModalContext& select) {
                // Find, as the engineer types the name into the find box.
                QTreeWidgetItem* found = procedureroad::FindInSelection(select, procedure);
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(found->text(0).toStdString(), procedure);
                EXPECT_EQ(found->parent()->text(0), "Samples");
                select.Press(IDOK);
            });
            ctx.Press(kDefineNodeChoose);
            EXPECT_EQ(ctx.ItemText(kDefineNodeProcedure), "\\Samples\\" + procedure);
            ctx.Press(IDOK);
        });
    }

    CWnd* studio = nullptr;
    QWidget* studioWidget = nullptr;
};

} // namespace

TEST_F(ProcedureGroupRoadTest, SummaryAndAuditOpensAsAChartIsEditedSavedAndReopened) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());

    const QVPESLocation location = procedureroad::SampleLocation("SummaryAndAudit", enumQVPESTypeComponent);
    const fs::path file = location.GetFilePath();
    ASSERT_TRUE(fs::exists(file)) << file;
    ASSERT_EQ(file.string().rfind(HomeFolder(), 0), 0u) << "the road changes a copy: " << file;
    fs::path script = file;
    script.replace_extension(".py");
    const std::string scriptBefore = ReadFile(script);

    ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "SummaryAndAudit"));
    activex::FlowChartControl* chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr) << "the group opens as a flow chart";
    auto* area = studioWidget->findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().rfind("SummaryAndAudit", 0), 0u);
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().find('*'), std::string::npos);

    // Its four nodes: the summary, the judge on the audit, and the two
    // notifications it branches to ("Yes" to the lower node id).
    ASSERT_EQ(chart->Drawing().Boxes().size(), 4u);
    ASSERT_EQ(chart->Drawing().Arrows().size(), 3u);
    EXPECT_EQ(BoxOfNode(chart, 1)->text, "DeviceSummary");
    EXPECT_EQ(BoxOfNode(chart, 2)->shape, activex::kShapeDiamond);
    EXPECT_EQ(BoxOfNode(chart, 2)->text.rfind("InterfaceAudit", 0), 0u);
    EXPECT_EQ(BoxOfNode(chart, 3)->text, "Notify");
    for (const activex::FlowArrow& arrow : chart->Drawing().Arrows()) {
        const int from = chart->Drawing().Box(arrow.origin)->nodeId;
        const int to = chart->Drawing().Box(arrow.destination)->nodeId;
        if (from == 2)
            EXPECT_EQ(arrow.label, to == 3 ? "Yes" : "No");
        else
            EXPECT_EQ(std::make_pair(from, to), std::make_pair(1, 2));
    }
    // Every box lies inside the view, none over another.
    for (const activex::FlowBox& a : chart->Drawing().Boxes())
        for (const activex::FlowBox& b : chart->Drawing().Boxes())
            if (a.key != b.key)
                EXPECT_FALSE(a.rect.intersects(b.rect)) << a.text << " / " << b.text;

    // Opening it again, from the catalog or as a file, activates the same tab.
    ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "SummaryAndAudit"));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(ActiveChart(studioWidget), chart);
    answers->AnswerFileDialog(file.string());
    studio->SendMessage(WM_COMMAND, kCmdOpenFile, 0);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(ActiveChart(studioWidget), chart);

    // Move the summary node down; the title shows the change.
    const QRect summary = BoxOfNode(chart, 1)->rect;
    DragBox(chart, summary.center(), summary.center() + QPoint(0, 200));
    const QRect moved = BoxOfNode(chart, 1)->rect;
    EXPECT_EQ(moved.topLeft(), summary.topLeft() + QPoint(0, 200));
    EXPECT_NE(area->currentSubWindow()->windowTitle().toStdString().find("SummaryAndAudit*"),
              std::string::npos);

    // Closing asks; Cancel keeps the tab and the change.
    answers->AnswerMessageBox("Do you save the procedure?", IDCANCEL);
    area->currentSubWindow()->close();
    testsupport::PumpEvents(20);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(BoxOfNode(chart, 1)->rect, moved);

    // A terminator after the "No" notification gets the next node id.
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, 4)->key);
    studio->SendMessage(WM_COMMAND, kCmdAddTerminatorChild, 0);
    ASSERT_EQ(chart->Drawing().Boxes().size(), 5u);
    ASSERT_NE(BoxOfNode(chart, 5), nullptr);
    EXPECT_EQ(BoxOfNode(chart, 5)->text, "Teminator Node5");
    EXPECT_EQ(chart->Drawing().Arrows().size(), 4u);
    // Adding leaves the parent selected; the new node is defined on its own.
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, 5)->key);
    AnswerDefineNode("Notify");
    studio->SendMessage(WM_COMMAND, kCmdDefineNode, 0);

    // Deleting a node and undoing (Ctrl+Z) brings it back with its call.
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, 3)->key);
    studio->SendMessage(WM_COMMAND, kCmdDeleteNode, 0);
    EXPECT_EQ(BoxOfNode(chart, 3), nullptr);
    EXPECT_EQ(chart->Drawing().Arrows().size(), 3u);
    QTest::keyClick(chart, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(BoxOfNode(chart, 3), nullptr);
    EXPECT_EQ(chart->Drawing().Arrows().size(), 4u);

    // Copy and paste give a new node beside the copied one; undo takes it away.
    chart->ClearSelection();
    chart->Select(BoxOfNode(chart, 4)->key);
    QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(chart, Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(BoxOfNode(chart, 6), nullptr);
    EXPECT_EQ(BoxOfNode(chart, 6)->rect.topLeft(), BoxOfNode(chart, 4)->rect.topLeft() + QPoint(5, 5));
    QTest::keyClick(chart, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BoxOfNode(chart, 6), nullptr);
    EXPECT_EQ(chart->Drawing().Boxes().size(), 5u);

    // Save: the group file keeps every call's parameters and the judge's
    // expression; the script generated again makes the same calls, and the
    // new node's after the "No" branch.
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    for (const std::string& seen : answers->Seen())
        EXPECT_EQ(seen.find("could not"), std::string::npos) << seen;
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().find('*'), std::string::npos);
    const std::string saved = ReadFile(file);
    EXPECT_NE(saved.find("<fc_data>{"), std::string::npos) << saved;
    EXPECT_NE(saved.find("min_up"), std::string::npos);
    EXPECT_NE(saved.find("Result &gt; 0"), std::string::npos);
    const std::string scriptAfter = ReadFile(script);
    for (const char* call :
         {"Samples.DeviceSummary(dev=dev)", "Samples.InterfaceAudit(dev=dev,min_up=1)",
          "_Ret > 0 :", "Notify(text='interfaces are up')", "Notify(text='no interface is up')"})
        EXPECT_NE(scriptAfter.find(call), std::string::npos) << call << "\n" << scriptAfter;
    EXPECT_NE(scriptAfter, scriptBefore);
    const size_t no = scriptAfter.find("Notify(text='no interface is up')");
    ASSERT_NE(no, std::string::npos);
    // The Define Node dialog gives the new node's call the input's default.
    EXPECT_NE(scriptAfter.find("Samples.Notify(text='done')", no), std::string::npos) << scriptAfter;

    // Closed without changes, no question; reopened, the chart is as saved.
    area->currentSubWindow()->close();
    testsupport::PumpEvents(20);
    ASSERT_EQ(area->subWindowList().size(), 0);
    ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "SummaryAndAudit"));
    chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Drawing().Boxes().size(), 5u);
    EXPECT_EQ(BoxOfNode(chart, 1)->rect, moved);
    ASSERT_NE(BoxOfNode(chart, 5), nullptr);
    EXPECT_EQ(BoxOfNode(chart, 5)->shape, activex::kShapeTerminator);

    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    EXPECT_TRUE(studioWidget->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-studio-group.png")));
}

TEST_F(ProcedureGroupRoadTest, NewProcedureGroupIsDefinedWrittenOpenedAndDrawn) {
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
    CWnd* studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
    ASSERT_NE(studio, nullptr);
    QWidget* studioWidget = studio->GetWidget();

    // File > New Procedure Group: the definition names the group.
    constexpr int kNameField = 1435;
    answers->AnswerDialog("CDlgDefineProcedure", [](win32::ModalContext& ctx) {
        ctx.SetItemText(kNameField, "Checks");
        ctx.Press(IDOK);
    });
    studio->SendMessage(WM_COMMAND, kCmdNewProcedureGroup, 0);
    activex::FlowChartControl* chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr) << "the new group opens as a flow chart";
    auto* area = studioWidget->findChild<QMdiArea*>();
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().rfind("Checks", 0), 0u);
    EXPECT_TRUE(chart->Drawing().Boxes().empty());
    // The definition's catalog is the library's top.
    const std::vector<QVPESLocation> groups = QVPESCatalog().GetPESLocations();
    const auto made = std::find_if(groups.begin(), groups.end(),
                                   [](const QVPESLocation& l) { return l.GetName().GetName() == "Checks"; });
    ASSERT_NE(made, groups.end()) << "the group is written into the library";
    const fs::path file = made->GetFilePath();
    EXPECT_TRUE(fs::exists(file)) << file;

    // Draw a process box with the Draw bar, give it DeviceSummary, save.
    studio->SendMessage(WM_COMMAND, kCmdDrawProcess, 0);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_EQ(chart->Drawing().Boxes().size(), 1u);
    EXPECT_EQ(chart->Drawing().Boxes().front().text, "Process Node0");
    studio->SendMessage(WM_COMMAND, kCmdDrawPointer, 0);
    chart->Select(chart->Drawing().Boxes().front().key);
    AnswerDefineNode("DeviceSummary");
    studio->SendMessage(WM_COMMAND, kCmdDefineNode, 0);
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    EXPECT_EQ(area->currentSubWindow()->windowTitle().toStdString().find('*'), std::string::npos);
    fs::path script = file;
    script.replace_extension(".py");
    EXPECT_NE(ReadFile(script).find("Samples.DeviceSummary("), std::string::npos) << ReadFile(script);

    area->currentSubWindow()->close();
    testsupport::PumpEvents(20);
    QVPESLocation location = *made;
    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
    chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Drawing().Boxes().size(), 1u);
    EXPECT_EQ(chart->Drawing().Boxes().front().rect.topLeft(), QPoint(60, 60));
}

// A group whose stored drawing does not read (a box key out of range) opens
// drawn from its nodes, and the engineer is told why, once.
TEST_F(ProcedureGroupRoadTest, AnUnreadableDrawingIsToldAndTheChartDrawnFromTheNodes) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());

    const QVPESLocation location = procedureroad::SampleLocation("SummaryAndAudit", enumQVPESTypeComponent);
    const fs::path file = location.GetFilePath();
    ASSERT_EQ(file.string().rfind(HomeFolder(), 0), 0u) << "the road changes a copy: " << file;
    std::string group = ReadFile(file);
    const std::string empty = "<fc_data />";
    const auto at = group.find(empty);
    ASSERT_NE(at, std::string::npos);
    group.replace(
        at, empty.size(),
        R"(<fc_data>{"boxes":[{"key":2147483647,"x":0,"y":0,"w":10,"h":10}],"arrows":[]}</fc_data>)");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << group;

    std::vector<std::string> notices;
    answers->RecordMessageBoxes(notices);
    ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "SummaryAndAudit"));
    activex::FlowChartControl* chart = ActiveChart(studioWidget);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "The flow chart's drawing could not be read, so it is drawn again from the group's "
                          "nodes. Box 1 of the drawing has the key 2147483647; keys run from 1 to " +
                              std::to_string(activex::FlowDrawing::kMaxKey) + ".");
    EXPECT_EQ(chart->Drawing().Boxes().size(), 4u);
    EXPECT_EQ(BoxOfNode(chart, 1)->text, "DeviceSummary");
}
