// The group editor on real widgets: the start node's refusals, the tags the
// clipboard carries, the bar after a text edit, the context menu's paste and
// the colour popups.
#include "TestEnv.h"

#include "activex/FlowChartControl.h"
#include "scriptbench/CFlowChartDlg.h"
#include "scriptbench/FlowChart.h"
#include "scriptbench/ScriptbenchIds.h"
#include "taskcore/QVPESComponent.h"

#include "mfc/CWnd.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

using scriptbench::FlowNodeTag;

namespace {

using scriptbench::CFlowChartDlg;

// The editor with its bar over a chart of a start node and two process
// nodes (ids 0, 1, 2, in a row), the second ones with jump targets 11, 12.
class FlowChartEditorTest : public studiotest::StudioTest {
protected:
    // A failed assertion here ends SetUp early and skips the test body, but TearDown still runs.
    // It therefore has to cope with an editor or parent that was never made, and resetting an
    // empty pointer does.
    void SetUp() override {
        StudioTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        answers->RecordMessageBoxes(messages);
        // Popup menus are read and closed without a choice.
        answers->Add([this](win32::ModalContext& m) {
            // Other modal kinds are declined here, since message boxes belong to the recorder
            // registered just above.
            if (m.Kind() != win32::ModalKind::PopupMenu)
                return false;
            // The ids are read while the menu is still up. ContextMenuAt hands them on once the
            // event that opened the menu has returned.
            menuItems = m.ControlIds();
            m.End(0);
            return true;
        });
        parent = std::make_unique<CWnd>();
        const CRect rc(0, 0, 1000, 600);
        ASSERT_TRUE(parent->AttachWidget(new QWidget, nullptr, 0, WS_VISIBLE, &rc, ""));
        ASSERT_TRUE(holder.CreateNew());
        // The chart reports its nodes into the fixture's own group through this pointer, which is
        // how GroupIds sees them come and go. It is set before the first AddNode, which registers
        // nodes with the chart.
        holder.Chart()->group = &group;
        editor = std::make_unique<CFlowChartDlg>(parent.get(), true);
        editor->SetHolder(&holder, nullptr);
        ASSERT_TRUE(editor->Create(parent.get()));
        editor->LoadChart();
        parent->GetWidget()->show();
        // The three members hold the keys the drawing hands out, not the node ids 0, 1 and 2.
        // Drawing calls such as Box and AddArrow take keys; chart calls such as SetJumpTarget take
        // ids.
        start = AddNode(0, scriptbench::kNodeStart, activex::kShapeStart, QRect(20, 20, 100, 30));
        first = AddNode(1, scriptbench::kNodeProcess, activex::kShapeRect, QRect(20, 100, 100, 30));
        second = AddNode(2, scriptbench::kNodeProcess, activex::kShapeRect, QRect(20, 180, 100, 30));
        Drawing().AddArrow(start, first);
        Drawing().AddArrow(first, second);
        // AddNode chooses its ids by hand, so the counter has to be raised to match. A paste
        // numbers on from here: with 2 as the last id, the next nodes become 3 and 4.
        Chart()->lastNodeId = 2;
        Chart()->SetJumpTarget(1, QVGuid2(11));
        Chart()->SetJumpTarget(2, QVGuid2(12));
        // Building the chart is not an edit by the user. The tests that expect an unmodified chart
        // after a refusal or a copy rely on this reset.
        Chart()->SetModified(false);
        Control()->Refresh();
        // The clipboard is shared by the whole process, so a chart copied by an earlier test could
        // still be on it. Plain text makes CanPaste false until a test copies boxes itself.
        QApplication::clipboard()->setText("not a chart");
    }
    void TearDown() override {
        // The editor goes before the window it was created on. The answerers stay until the
        // pending events have run, so a popup or message box raised while closing still finds
        // them.
        editor.reset();
        parent.reset();
        testsupport::PumpEvents(10);
        answers.reset();
        StudioTest::TearDown();
    }

    activex::FlowChartControl* Control() const { return editor->Control(); }
    activex::FlowDrawing& Drawing() const { return Control()->Drawing(); }
    scriptbench::FlowChart* Chart() const { return holder.Chart(); }
    // Builds a node without going through the editor: a box in the drawing, its id and tag, then
    // the registration with the chart. Returns the box key. The counter lastNodeId is left alone,
    // so the caller must keep it at the highest id used.
    int AddNode(int id, int kind, int shape, const QRect& rect) {
        const int key = Drawing().AddBox(rect, shape);
        activex::FlowBox* box = Drawing().Box(key);
        box->nodeId = id;
        FlowNodeTag tag;
        tag.kind = kind;
        tag.layout = 1;
        box->tag = tag.Write();
        Chart()->RegisterNode(id);
        return key;
    }
    // Takes box keys, not node ids. Select is called once per key to build up the selection, so
    // the old one has to be cleared first.
    void SelectOnly(const std::vector<int>& keys) {
        Control()->ClearSelection();
        for (int key : keys)
            Control()->Select(key);
    }
    void Command(UINT id) { editor->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Asks the editor's update handler for the state a menu or bar item would show. The
    // expectation on OnCmdMsg makes an id that no handler answers fail the test, where the
    // untouched state of the CCmdUI would otherwise pass for an answer.
    bool Enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(editor->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) << id;
        return ui.m_bEnabled;
    }
    // The ids come in the order of the drawing's boxes, and the tests compare that order too.
    std::vector<int> NodeIds() const {
        std::vector<int> ids;
        for (const activex::FlowBox& box : Drawing().Boxes())
            ids.push_back(box.nodeId);
        return ids;
    }
    std::vector<int> GroupIds() const {
        std::vector<int> ids;
        for (const QVPESComponentNode& node : group.GetNodes())
            ids.push_back(node.GetID());
        return ids;
    }
    // The ids of the enabled items of the context menu at a drawing point.
    std::vector<int> ContextMenuAt(const QPoint& at) {
        // Cleared first, so a menu that never opens gives an empty list and not the items of the
        // previous call.
        menuItems.clear();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Control()->mapToGlobal(at));
        // sendEvent delivers at once and returns after the handler, so the popup has been read and
        // closed by the time menuItems is returned.
        QApplication::sendEvent(Control(), &event);
        return menuItems;
    }
    // Looks an action up by its object name and returns null when the bar has none of that name.
    // The bar itself must exist, as the search result is used unchecked.
    QAction* BarAction(const char* name) const {
        for (QAction* action : parent->GetWidget()->findChild<QToolBar*>("FlowChartDrawBar")->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    }

    std::vector<std::string> messages;
    std::vector<int> menuItems;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
    std::unique_ptr<CWnd> parent;
    scriptbench::FlowChartHolder holder;
    QVPESComponent group;
    std::unique_ptr<CFlowChartDlg> editor;
    int start = 0, first = 0, second = 0;
};

TEST_F(FlowChartEditorTest, TheStartNodeIsNeitherDeletedNorCutNorCopied) {
    using namespace scriptbench;
    struct Road {
        const char* name;
        std::function<void()> run;
        bool says; // the refusal is told
    };
    const Road roads[] = {
        {"Delete key", [this] { QTest::keyClick(Control(), Qt::Key_Delete); }, true},
        {"Delete command", [this] { Command(kCmdDeleteNode); }, true},
        {"Ctrl+X", [this] { QTest::keyClick(Control(), Qt::Key_X, Qt::ControlModifier); }, false},
        {"Cut command", [this] { Command(kCmdChartCut); }, false},
        {"Ctrl+C", [this] { QTest::keyClick(Control(), Qt::Key_C, Qt::ControlModifier); }, false},
        {"Copy command", [this] { Command(kCmdChartCopy); }, false},
    };
    // The saved text covers the tags as well as the boxes, so a clipboard mark left on a node by a
    // refused copy would show up as a difference.
    const std::string drawing = Drawing().Save();
    const std::vector<int> ids = NodeIds(), groupIds = GroupIds();
    // Each road runs on the start node alone and on all three nodes. The second case shows that
    // the whole selection is refused, not just the start node left out of it. Nothing is rebuilt
    // between rounds, so they depend on every road leaving the chart as it was.
    for (const std::vector<int>& selection :
         {std::vector<int>{start}, std::vector<int>{start, first, second}})
        for (const Road& road : roads) {
            const std::string what = std::string(road.name) + " of " + std::to_string(selection.size());
            messages.clear();
            SelectOnly(selection);
            // Checked apart from running the road, because Command sends the id straight to the
            // editor whether or not the item is enabled.
            EXPECT_FALSE(Enabled(kCmdChartCut)) << what;
            EXPECT_FALSE(Enabled(kCmdChartCopy)) << what;
            road.run();
            EXPECT_EQ(messages, road.says ? std::vector<std::string>{"Start Node can not be deleted!"}
                                          : std::vector<std::string>{})
                << what;
            EXPECT_EQ(Drawing().Save(), drawing) << what << ": tags and boxes stay as they were";
            EXPECT_EQ(NodeIds(), ids) << what;
            EXPECT_EQ(Chart()->LiveNodes(), (std::set<int>{0, 1, 2})) << what;
            EXPECT_EQ(GroupIds(), groupIds) << what;
            EXPECT_FALSE(activex::FlowChartControl::CanPaste()) << what << ": nothing reached the clipboard";
            EXPECT_FALSE(Chart()->IsModified()) << what;
        }

    // Without the start node the same key deletes, and the nodes leave the
    // chart document and the group.
    SelectOnly({first, second});
    EXPECT_TRUE(Enabled(kCmdChartCut));
    messages.clear();
    QTest::keyClick(Control(), Qt::Key_Delete);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(NodeIds(), std::vector<int>{0});
    EXPECT_EQ(Chart()->LiveNodes(), std::set<int>{0});
    EXPECT_EQ(GroupIds(), std::vector<int>{0});
}

TEST_F(FlowChartEditorTest, CopyLeavesTheOriginalsUnmarkedAndPasteCarriesTheirJumpTargets) {
    using namespace scriptbench;
    for (int key : {first, second}) {
        // A stale mark from an earlier clipboard round must not survive.
        FlowNodeTag tag = FlowNodeTag::Read(Drawing().Box(key)->tag);
        tag.targetId = 99;
        tag.attachment = "old";
        Drawing().Box(key)->tag = tag.Write();
    }
    SelectOnly({first, second});
    QTest::keyClick(Control(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(activex::FlowChartControl::CanPaste());
    for (int key : {first, second}) {
        const FlowNodeTag tag = FlowNodeTag::Read(Drawing().Box(key)->tag);
        // Kind stays, while mark 0, target -1 and an empty attachment are the unmarked state. The
        // 99 and "old" written above must be gone from the originals too.
        EXPECT_EQ(std::make_tuple(tag.kind, tag.clipMark, tag.targetId, tag.attachment),
                  std::make_tuple(int(kNodeProcess), 0, std::int64_t(-1), std::string()))
            << key;
    }
    EXPECT_FALSE(Chart()->IsModified()) << "a copy changes nothing";

    QTest::keyClick(Control(), Qt::Key_V, Qt::ControlModifier);
    // Numbering goes on from lastNodeId 2 in the order of the originals: the first box becomes 3,
    // the second 4.
    ASSERT_EQ(NodeIds(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Chart()->lastNodeId, 4);
    struct Copied {
        // id is the node id of the copy, original the key of the box it came from.
        int id, original;
        std::uint64_t target;
    };
    for (const Copied& c : {Copied{3, first, 11}, Copied{4, second, 12}}) {
        const activex::FlowBox* copy = Drawing().BoxByNode(c.id);
        ASSERT_NE(copy, nullptr) << c.id;
        // Copies are shifted so they do not cover their originals: the first box at (20, 100)
        // gives a copy at (25, 105).
        EXPECT_EQ(copy->rect, Drawing().Box(c.original)->rect.translated(5, 5)) << c.id;
        EXPECT_EQ(Chart()->GetJumpTarget(c.id).GetValue(), c.target) << c.id;
        const FlowNodeTag tag = FlowNodeTag::Read(copy->tag);
        EXPECT_EQ(std::make_tuple(tag.kind, tag.clipMark, tag.targetId),
                  std::make_tuple(int(kNodeProcess), 0, std::int64_t(-1)))
            << c.id;
    }
    EXPECT_EQ(Chart()->LiveNodes(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(GroupIds(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Chart()->IsModified());

    // A cut takes the node out of the chart and the group; its paste keeps
    // the place and the jump target under a new id.
    const QRect place = Drawing().Box(first)->rect;
    SelectOnly({first});
    Command(kCmdChartCut);
    EXPECT_EQ(Chart()->LiveNodes().count(1), 0u);
    EXPECT_EQ(group.GetNodeByd(1), nullptr);
    Command(kCmdChartPaste);
    // The paste above left lastNodeId at 4, so this node gets 5. Id 1 is not used again although
    // the cut freed it.
    const activex::FlowBox* pasted = Drawing().BoxByNode(5);
    ASSERT_NE(pasted, nullptr);
    // After a cut there is no original to cover, so the 5 by 5 shift of a pasted copy does not
    // apply.
    EXPECT_EQ(pasted->rect, place);
    EXPECT_EQ(Chart()->GetJumpTarget(5).GetValue(), 11u);
    EXPECT_EQ(Drawing().BoxByNode(1), nullptr);
}

TEST_F(FlowChartEditorTest, ATextEditOffersItsUndoOnTheBarAtOnce) {
    QAction* undo = BarAction("ChartUndo");
    ASSERT_NE(undo, nullptr);
    // The boxes and arrows of SetUp went straight into the drawing and left nothing to undo, so
    // the edit below is what enables the button.
    ASSERT_FALSE(undo->isEnabled());
    const QPoint at = Drawing().Box(first)->rect.center();
    // The double click opens a line edit as a child of the control, and Return in it commits the
    // text.
    QTest::mouseDClick(Control(), Qt::LeftButton, {}, at);
    auto* edit = Control()->findChild<QLineEdit*>("FlowChartTextEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText("Renamed");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(Drawing().Box(first)->text, "Renamed");
    EXPECT_TRUE(Chart()->IsModified());
    // No events are pumped between the Return key and this check, so the bar must be updated by
    // the edit itself and not by a later idle pass.
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    // AddNode gives boxes no text, so undoing the rename leads back to an empty one.
    EXPECT_TRUE(Drawing().Box(first)->text.empty());
    EXPECT_TRUE(BarAction("ChartRedo")->isEnabled());
}

TEST_F(FlowChartEditorTest, TheContextMenuPastesOnlyBoxesOfAChart) {
    // The boxes cover x from 20 to 119 and y from 20 to 209, so (600, 400) lies well clear of
    // them.
    const QPoint empty(600, 400), onBox = Drawing().Box(first)->rect.center();
    auto offersPaste = [](const std::vector<int>& items) {
        return std::find(items.begin(), items.end(), int(scriptbench::kCmdChartPaste)) != items.end();
    };
    const std::vector<int> emptyMenu = ContextMenuAt(empty);
    // Without this check a menu that never opened would also count as one without a paste item.
    ASSERT_FALSE(emptyMenu.empty()) << "the menu of the empty drawing showed";
    EXPECT_FALSE(offersPaste(emptyMenu)) << "the clipboard holds text only";
    EXPECT_FALSE(offersPaste(ContextMenuAt(onBox)));

    SelectOnly({second});
    Command(scriptbench::kCmdChartCopy);
    EXPECT_TRUE(offersPaste(ContextMenuAt(empty)));
    EXPECT_TRUE(offersPaste(ContextMenuAt(onBox)));
}

TEST_F(FlowChartEditorTest, TheColourPopupsMarkTheSelectedBoxsColoursAndTearOffUnderTheirCaptions) {
    QToolBar* bar = parent->GetWidget()->findChild<QToolBar*>("FlowChartDrawBar");
    // Collects the colours of all checked swatches in one popup. Comparing with a list of one
    // colour therefore also proves that no second swatch is marked.
    auto checked = [bar](const char* selector) {
        std::vector<uint> colors;
        for (QToolButton* swatch : bar->findChild<QWidget*>(selector)->findChildren<QToolButton*>())
            if (swatch->isChecked())
                colors.push_back(swatch->property("flowColor").toUInt());
        return colors;
    };
    Drawing().Box(second)->textColor = 0x0000FF;
    Drawing().Box(second)->fillColor = 0xCCFFCC;
    // The colours were written directly into the box, so it is the change of selection that makes
    // the popups take them up.
    SelectOnly({second});
    EXPECT_EQ(checked("ChartTextColorSelector"), std::vector<uint>{0x0000FF});
    EXPECT_EQ(checked("ChartBackColorSelector"), std::vector<uint>{0xCCFFCC});
    EXPECT_EQ(checked("ChartLineColorSelector"), std::vector<uint>{0}) << "lines start black";
    SelectOnly({first});
    // The first box still has its initial text colour, so the mark must move away from the colour
    // of the second.
    EXPECT_EQ(checked("ChartTextColorSelector"), std::vector<uint>{0});
    // A swatch clicked is the one marked afterwards, and the only one framed.
    const QList<QToolButton*> swatches =
        bar->findChild<QWidget*>("ChartTextColorSelector")->findChildren<QToolButton*>();
    for (QToolButton* swatch : swatches)
        if (swatch->property("flowColor").toUInt() == 0x0000FF)
            swatch->click();
    EXPECT_EQ(Drawing().Box(first)->textColor, 0x0000FFu);
    EXPECT_EQ(checked("ChartTextColorSelector"), std::vector<uint>{0x0000FF});
    // The frame is recognised by the "3px" in the swatch's style sheet, which must be there
    // exactly when the swatch is checked.
    for (QToolButton* swatch : swatches)
        EXPECT_EQ(swatch->styleSheet().contains("3px"), swatch->isChecked())
            << swatch->property("flowColor").toUInt();

    // The line popup's colour button gives lines their plain black again.
    for (QToolButton* swatch :
         bar->findChild<QWidget*>("ChartLineColorSelector")->findChildren<QToolButton*>())
        if (swatch->property("flowColor").toUInt() == 0x0000FF)
            swatch->click();
    // The line colour of a box is kept in frameColor, apart from the text and fill colours.
    EXPECT_EQ(Drawing().Box(first)->frameColor, 0x0000FFu);
    EXPECT_EQ(checked("ChartLineColorSelector"), std::vector<uint>{0x0000FF});
    QMenu* lineMenu = bar->findChild<QToolButton*>("ChartLineColor")->menu();
    ASSERT_EQ(lineMenu->actions().front()->objectName(), "ChartLineColorAutomatic");
    lineMenu->actions().front()->trigger();
    EXPECT_EQ(Drawing().Box(first)->frameColor, 0u);
    EXPECT_EQ(checked("ChartLineColorSelector"), std::vector<uint>{0});

    struct Popup {
        const char* button;
        const char* caption;
    };
    for (const Popup& p : {Popup{"ChartTextColor", "Text Color"}, Popup{"ChartBackColor", "Back Color"}}) {
        QMenu* menu = bar->findChild<QToolButton*>(p.button)->menu();
        EXPECT_TRUE(menu->isTearOffEnabled()) << p.button;
        EXPECT_EQ(menu->title(), p.caption);
    }
}

} // namespace
