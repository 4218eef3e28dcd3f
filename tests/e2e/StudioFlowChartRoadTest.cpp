// The flow-chart road in one process: Mapdesk starts on the sample workspace,
// the ribbon opens the studio and the catalog pane opens the sample group
// "SummaryAndAudit" as a chart. The engineer formats two boxes and an arrow
// from the "Draw" bar, undoes and redoes through the bar, the studio's Edit
// menu and the keys, saves and reopens the group formatted; cuts and pastes
// through the Edit menu; and a group file that did not load is never saved
// over.
#include "ProcedureRoadFixture.h"

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"

#include "scriptbench/ScriptbenchCenter.h"
#include "testsupport/GuiTest.h"

#include "activex/FlowChartControl.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVGuid2.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/TaskcoreEvents.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdOpenStudio = 34470, kCmdSave = 34478, kCmdChartUndo = 33236, kCmdChartRedo = 33237,
               kCmdEditUndo = 57643, kCmdEditCut = 57635, kCmdEditPaste = 57637, kCmdEditSelectAll = 33335,
               kCmdDrawProcess = 33204, kCmdDrawPointer = 34665, kCmdChartBold = 33247,
               kCmdChartZoomIn = 33255, kCmdChartZoom100 = 33256;

using procedureroad::ReadFile;

// Counts the writes of procedure-group files (".qvpc").
class GroupWrites : public EventSubscriber {
public:
    GroupWrites() { EventDispatcher::Instance()->Register(taskcore::kEventProcedureFile, this); }
    ~GroupWrites() override { EventDispatcher::Instance()->UnRegister(taskcore::kEventProcedureFile, this); }
    void OnPublishAfter(PublishData data) override {
        const auto* location = static_cast<const QVPESLocation*>(data.pSender);
        if (data.nCode == taskcore::kCodeSave && location && location->GetFilePath().ends_with(".qvpc"))
            ++count;
    }
    int count = 0;
};

QVPESLocation SampleGroup() {
    return procedureroad::SampleLocation("SummaryAndAudit", enumQVPESTypeComponent);
}

class StudioFlowChartRoadTest : public procedureroad::ProcedureRoadTest {
protected:
    void StartStudio() {
        ASSERT_TRUE(app->InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->SendMessage(WM_COMMAND, kCmdOpenStudio, 0);
        studio = ScriptbenchCenter::Instance()->GetStudioFrame(frame);
        ASSERT_NE(studio, nullptr);
        studioWidget = studio->GetWidget();
        studioWidget->resize(1300, 760);
        area = studioWidget->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
    }

    void OpenFromCatalog() {
        ASSERT_NO_FATAL_FAILURE(procedureroad::OpenFromCatalog(studioWidget, "SummaryAndAudit"));
        ASSERT_NE(Chart(), nullptr) << "the group opens as a flow chart";
    }

    QWidget* ActiveTab() const {
        QMdiSubWindow* sub = area->currentSubWindow();
        return sub;
    }
    activex::FlowChartControl* Chart() const {
        QWidget* tab = ActiveTab();
        return tab ? tab->findChild<activex::FlowChartControl*>() : nullptr;
    }
    template <typename T> T* Bar(const char* name) const {
        return ActiveTab()->findChild<QToolBar*>("FlowChartDrawBar")->findChild<T*>(name);
    }
    QAction* BarAction(const char* name) const {
        for (QAction* action : ActiveTab()->findChild<QToolBar*>("FlowChartDrawBar")->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }
    // Clicks the swatch of that colour in a colour popup's selector.
    void PickColor(const char* selector, std::uint32_t color) {
        QWidget* grid = Bar<QWidget>(selector);
        ASSERT_NE(grid, nullptr) << selector;
        for (QToolButton* swatch : grid->findChildren<QToolButton*>())
            if (swatch->property("flowColor").toUInt() == color) {
                swatch->click();
                return;
            }
        FAIL() << "no swatch " << color << " in " << selector;
    }
    // Chooses entry `index` of a popup of line widths, styles or heads.
    void PickFromPopup(const char* popup, int index) {
        QToolButton* button = Bar<QToolButton>(popup);
        ASSERT_NE(button, nullptr) << popup;
        ASSERT_GT(button->menu()->actions().size(), index);
        button->menu()->actions()[index]->trigger();
    }
    void Choose(const char* comboName, const QString& text) {
        QComboBox* combo = Bar<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
    }
    const activex::FlowBox* BoxOfNode(int node) const {
        for (const activex::FlowBox& box : Chart()->Drawing().Boxes())
            if (box.nodeId == node)
                return &box;
        return nullptr;
    }
    const activex::FlowArrow* ArrowBetween(int from, int to) const {
        for (const activex::FlowArrow& arrow : Chart()->Drawing().Arrows())
            if (Chart()->Drawing().Box(arrow.origin)->nodeId == from &&
                Chart()->Drawing().Box(arrow.destination)->nodeId == to)
                return &arrow;
        return nullptr;
    }
    std::string Title() const { return ActiveTab()->windowTitle().toStdString(); }
    CDocument* ActiveDocument() const {
        auto* frame = dynamic_cast<CFrameWnd*>(studio);
        return frame ? frame->GetActiveFrame()->GetActiveDocument() : nullptr;
    }
    std::set<int> SavedNodeIds(const QVPESLocation& location) const {
        QVPESComponent group;
        EXPECT_TRUE(group.Load(location));
        std::set<int> ids;
        for (const QVPESComponentNode& node : group.GetNodes())
            ids.insert(node.GetID());
        return ids;
    }

    CWnd* studio = nullptr;
    QWidget* studioWidget = nullptr;
    QMdiArea* area = nullptr;
};

} // namespace

TEST_F(StudioFlowChartRoadTest, TwoBoxesAndAnArrowAreFormattedUndoneRedoneSavedOnceAndReopened) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());
    QVPESLocation location = SampleGroup();
    const fs::path file = location.GetFilePath();
    ASSERT_EQ(file.string().rfind(HomeFolder(), 0), 0u) << "the road changes a copy: " << file;
    ASSERT_NO_FATAL_FAILURE(OpenFromCatalog());
    activex::FlowChartControl* chart = Chart();
    ASSERT_NE(BoxOfNode(1), nullptr);
    ASSERT_NE(BoxOfNode(2), nullptr);
    ASSERT_NE(ArrowBetween(1, 2), nullptr);

    // The summary and the audit boxes: bold 14 point, red text on green.
    chart->ClearSelection();
    chart->Select(BoxOfNode(1)->key);
    chart->Select(BoxOfNode(2)->key);
    const bool installedArial = QFontDatabase::families().contains("Arial");
    BarAction("ChartBold")->trigger();
    ASSERT_NO_FATAL_FAILURE(Choose("ChartFontSize", "14"));
    ASSERT_NO_FATAL_FAILURE(PickColor("ChartTextColorSelector", 0x0000FF));
    ASSERT_NO_FATAL_FAILURE(PickColor("ChartBackColorSelector", 0xCCFFCC));
    EXPECT_NE(Title().find("SummaryAndAudit*"), std::string::npos) << Title();
    for (int node : {1, 2}) {
        const activex::FlowBox* box = BoxOfNode(node);
        ASSERT_TRUE(box->font.has_value()) << node;
        EXPECT_TRUE(box->font->bold);
        EXPECT_FALSE(box->font->italic);
        EXPECT_EQ((box->font->size + 5000) / 10000, 14) << box->font->size;
        // Bold keeps the face the box was drawn in ("Arial", or the chart's
        // own font where it is not installed).
        EXPECT_EQ(box->font->name,
                  installedArial ? std::string("Arial") : chart->font().family().toStdString());
        EXPECT_EQ(box->textColor, 0x0000FFu);
        EXPECT_EQ(box->fillColor, 0xCCFFCCu);
    }
    EXPECT_FALSE(BoxOfNode(3)->font.has_value()) << "an unselected box keeps its look";

    // The arrow between them: blue, 3 wide, dashed, a round head.
    chart->ClearSelection();
    chart->Select(ArrowBetween(1, 2)->key);
    ASSERT_NO_FATAL_FAILURE(PickColor("ChartLineColorSelector", 0xFF0000));
    ASSERT_NO_FATAL_FAILURE(PickFromPopup("ChartLineWidth", 2));
    ASSERT_NO_FATAL_FAILURE(PickFromPopup("ChartLineStyle", activex::kLineDash));
    ASSERT_NO_FATAL_FAILURE(PickFromPopup("ChartArrowHead", 3));
    const auto arrowLooks = [this] {
        const activex::FlowArrow* a = ArrowBetween(1, 2);
        return std::make_tuple(a->color.value_or(0), a->lineWidth, a->lineStyle, a->head);
    };
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineDash), 4));
    EXPECT_EQ(BoxOfNode(1)->frameColor, std::nullopt) << "only the arrow was selected";

    // Undo twice (the Edit menu, then the bar), redo twice (Ctrl+Y, then the command).
    studio->SendMessage(WM_COMMAND, kCmdEditUndo, 0);
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineDash), 1));
    BarAction("ChartUndo")->trigger();
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineSolid), 1));
    EXPECT_TRUE(BarAction("ChartRedo")->isEnabled());
    QTest::keyClick(chart, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineDash), 1));
    studio->SendMessage(WM_COMMAND, kCmdChartRedo, 0);
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineDash), 4));
    EXPECT_FALSE(BarAction("ChartRedo")->isEnabled());
    EXPECT_TRUE(BoxOfNode(1)->font->bold) << "undo went back only as far as asked";

    // The document updating its views keeps the drawing the engineer sees.
    CDocument* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineDash), 4));
    ASSERT_TRUE(BoxOfNode(1)->font.has_value());
    EXPECT_TRUE(BoxOfNode(1)->font->bold);
    EXPECT_TRUE(BarAction("ChartUndo")->isEnabled()) << "the undo steps stay too";

    // Save writes the group file once.
    {
        GroupWrites writes;
        studio->SendMessage(WM_COMMAND, kCmdSave, 0);
        EXPECT_EQ(writes.count, 1);
    }
    EXPECT_EQ(Title().find('*'), std::string::npos) << Title();
    for (const std::string& seen : answers->Seen())
        EXPECT_EQ(seen.find("could not"), std::string::npos) << seen;

    // Reopened, the chart is formatted as saved and the bar shows the box's font.
    ActiveTab()->close();
    testsupport::PumpEvents(20);
    ASSERT_EQ(area->subWindowList().size(), 0);
    ASSERT_NO_FATAL_FAILURE(OpenFromCatalog());
    chart = Chart();
    EXPECT_EQ(arrowLooks(), std::make_tuple(0xFF0000u, 3, int(activex::kLineDash), 4));
    for (int node : {1, 2}) {
        ASSERT_TRUE(BoxOfNode(node)->font.has_value()) << node;
        EXPECT_TRUE(BoxOfNode(node)->font->bold);
        EXPECT_EQ(BoxOfNode(node)->textColor, 0x0000FFu);
        EXPECT_EQ(BoxOfNode(node)->fillColor, 0xCCFFCCu);
    }
    chart->ClearSelection();
    chart->Select(BoxOfNode(2)->key);
    EXPECT_TRUE(BarAction("ChartBold")->isChecked());
    EXPECT_FALSE(BarAction("ChartItalic")->isChecked());
    EXPECT_EQ(Bar<QComboBox>("ChartFontSize")->currentText(), "14");

    // Zoomed in, the wheel scrolls ten pixels a notch and stops at the top.
    for (int i = 0; i < 12; ++i)
        studio->SendMessage(WM_COMMAND, kCmdChartZoomIn, 0);
    EXPECT_EQ(chart->Zoom(), activex::FlowChartControl::kMaxZoom);
    studioWidget->resize(1300, 420);
    testsupport::PumpEvents(20);
    auto* scroll = qobject_cast<QScrollArea*>(chart->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    QScrollBar* vertical = scroll->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 40);
    const auto wheel = [&](int at) {
        vertical->setValue(at);
        QWheelEvent event(QPointF(20, 20), chart->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &event);
        return vertical->value();
    };
    EXPECT_EQ(wheel(30), 10);
    EXPECT_EQ(wheel(5), 0);
    studio->SendMessage(WM_COMMAND, kCmdChartZoom100, 0);
    EXPECT_EQ(chart->Zoom(), 100);
    studioWidget->resize(1300, 760);

    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    studioWidget->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-studio-flowchart.png"));
}

// Cut and paste from the studio's Edit menu keep the chart document and the
// group in step: the cut node leaves both, the pasted one comes back under
// the next id where the cut one stood, and the saved group holds it.
TEST_F(StudioFlowChartRoadTest, CutAndPasteFromTheEditMenuKeepTheGroupInStep) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());
    QVPESLocation location = SampleGroup();
    ASSERT_EQ(SavedNodeIds(location), (std::set<int>{1, 2, 3, 4}));
    ASSERT_NO_FATAL_FAILURE(OpenFromCatalog());
    activex::FlowChartControl* chart = Chart();
    ASSERT_NE(BoxOfNode(4), nullptr);
    const QRect where = BoxOfNode(4)->rect;

    // Cut is offered only while a box is selected, paste once one was cut.
    const auto offered = [this](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(dynamic_cast<CFrameWnd*>(studio), TRUE);
        return ui.m_bEnabled != FALSE;
    };
    chart->ClearSelection();
    EXPECT_FALSE(offered(kCmdEditCut));
    EXPECT_TRUE(offered(kCmdEditSelectAll));
    chart->Select(BoxOfNode(4)->key);
    EXPECT_TRUE(offered(kCmdEditCut));
    studio->SendMessage(WM_COMMAND, kCmdEditCut, 0);
    EXPECT_TRUE(offered(kCmdEditPaste)) << "the cut box is on the clipboard";
    EXPECT_EQ(BoxOfNode(4), nullptr);
    studio->SendMessage(WM_COMMAND, kCmdEditPaste, 0);
    ASSERT_NE(BoxOfNode(5), nullptr) << "the pasted node takes the next id";
    EXPECT_EQ(BoxOfNode(5)->rect, where);
    EXPECT_EQ(chart->Drawing().Boxes().size(), 4u);

    studio->SendMessage(WM_COMMAND, kCmdEditSelectAll, 0);
    EXPECT_EQ(chart->SelectedBoxes().size(), chart->Drawing().Boxes().size());
    EXPECT_EQ(chart->SelectedArrows().size(), chart->Drawing().Arrows().size());

    // The pasted node has no procedure yet, so its script is not made.
    answers->AnswerMessageBox("could not be generated", IDOK);
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    EXPECT_EQ(SavedNodeIds(location), (std::set<int>{1, 2, 3, 5}));

    // Undo takes the paste away again; saved, the group loses that node too.
    studio->SendMessage(WM_COMMAND, kCmdChartUndo, 0);
    EXPECT_EQ(BoxOfNode(5), nullptr);
    answers->AnswerMessageBox("could not be generated", IDOK);
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    EXPECT_EQ(SavedNodeIds(location), (std::set<int>{1, 2, 3}));
}

// A group file that is well-formed but does not load as a group opens empty;
// saving it then says so and leaves the file as it was.
TEST_F(StudioFlowChartRoadTest, AGroupThatDidNotLoadIsNotSavedOverItsFile) {
    ASSERT_NO_FATAL_FAILURE(StartStudio());
    QVPESLocation location = SampleGroup();
    const fs::path file = location.GetFilePath();
    std::string broken = ReadFile(file);
    const size_t nodes = broken.find("<nodes>");
    ASSERT_NE(nodes, std::string::npos);
    broken.replace(nodes, 7, "<nodez>");
    const size_t end = broken.find("</nodes>");
    ASSERT_NE(end, std::string::npos);
    broken.replace(end, 8, "</nodez>");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;

    ScriptbenchCenter::Instance()->OpenProcedure(QVGuid2(1), &location);
    activex::FlowChartControl* chart = Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->Drawing().Boxes().empty());
    // Bold checked with nothing selected: the box drawn next is bold.
    studio->SendMessage(WM_COMMAND, kCmdChartBold, 0);
    EXPECT_TRUE(BarAction("ChartBold")->isChecked());
    studio->SendMessage(WM_COMMAND, kCmdDrawProcess, 0);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(60, 60));
    studio->SendMessage(WM_COMMAND, kCmdDrawPointer, 0);
    ASSERT_EQ(chart->Drawing().Boxes().size(), 1u);
    ASSERT_TRUE(chart->Drawing().Boxes().front().font.has_value());
    EXPECT_TRUE(chart->Drawing().Boxes().front().font->bold);

    answers->AnswerMessageBox("could not be read when it was opened", IDOK);
    studio->SendMessage(WM_COMMAND, kCmdSave, 0);
    EXPECT_EQ(ReadFile(file), broken) << "the file is not emptied";
    EXPECT_NE(Title().find('*'), std::string::npos) << "the change is still unsaved";
    bool told = false;
    for (const std::string& seen : answers->Seen())
        told = told || seen.find("could not be read when it was opened") != std::string::npos;
    EXPECT_TRUE(told);

    answers->AnswerMessageBox("Do you save the procedure?", IDNO);
    ActiveTab()->close();
    testsupport::PumpEvents(20);
    EXPECT_EQ(ReadFile(file), broken);
}
