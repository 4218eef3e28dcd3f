// The floating map bars' own buttons on the sample map: a router's
// neighbour button opens the neighbour list next to the router and draws
// the ticked neighbour as one undo step; the buttons that repeat a command
// of the map view do exactly what that command does.
#include "MapRoad.h"

#include "chartroom/CDlgExtendNeighbor.h"
#include "shell/ToolBarRegistry.h"

#include "xtp/TidyToolBar.h"

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace maproad;
using mapcommands::CBarCmdTarget;

namespace {

class MapBarRoadTest : public MapRoadTest {
protected:
    // The shown bar's button of the command, updated as the idle loop would.
    QToolButton* BarButton(UINT id) {
        frame->UpdateFloatingMapToolBar();
        frame->GetCommandBars()->UpdateCommandBars();
        CTidyToolBar* bar = CToolBarRegistry::Instance()->GetShownBar();
        return bar ? bar->GetButton(id) : nullptr;
    }
    static bool Linked(CNetMap& map, const std::string& a, const std::string& b) {
        for (const canvas::CCompLink* l : map.GetLinksOf(a))
            if (l->GetDevName(0) == b || l->GetDevName(1) == b)
                return true;
        return false;
    }
    static std::size_t UndoCount(CTopologyView& view) {
        return view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
};

} // namespace

TEST_F(MapBarRoadTest, TheRoutersNeighbourButtonListsItsNeighboursAndDrawsTheTickedOneAsOneStep) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    // Take a neighbour of the router off the map first.
    Select(view, *m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"));
    QTest::keyClick(view.GetPaintWidget(), Qt::Key_Delete);
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr);

    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    view.OnSetZoom(1.0);
    // The router near the map's left edge, so that its list has room.
    view.ScrollToPosition(
        CPoint(std::max(0, router->Center().x() - 60), std::max(0, router->Center().y() - 60)));
    Select(view, *router);
    QToolButton* button = BarButton(CBarCmdTarget::ID_BAR_EXTEND_NEIGHBORS);
    ASSERT_NE(button, nullptr) << "the router's bar carries the neighbour button";
    ASSERT_TRUE(button->isEnabled());
    const std::size_t steps = UndoCount(view);
    button->click();
    testsupport::PumpEvents(10);

    // The list opens inside the router's top-right corner.
    CDlgExtendNeighbor* window = view.GetDlgExtendNeighbor();
    ASSERT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetDevice(), "HQ-WAN-R1");
    const QRect r = router->GetRect();
    const QPoint corner = view.GetPaintWidget()->mapToGlobal(
        view.GetViewport().MapToWindow(QPoint(r.right(), r.top())) + QPoint(-10, 10));
    EXPECT_EQ(window->GetFrame()->pos(), corner);
    EXPECT_EQ(UndoCount(view), steps) << "opening the list changes nothing";

    auto* list = window->GetFrame()->findChild<QTreeWidget*>(CDlgNeighborList::kListName);
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* pe1 = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == "WAN-PE1")
            pe1 = list->topLevelItem(i);
    ASSERT_NE(pe1, nullptr) << "the neighbour off the map is offered";
    pe1->setCheckState(0, Qt::Checked);
    QTest::mouseClick(window->GetFrame()->findChild<QPushButton*>(CDlgNeighborList::kAddName),
                      Qt::LeftButton);
    testsupport::PumpEvents(10);

    ASSERT_NE(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr);
    EXPECT_TRUE(Linked(*m.Map(), "WAN-PE1", "HQ-WAN-R1"));
    EXPECT_TRUE(Linked(*m.Map(), "WAN-PE1", "WAN-P1"));
    EXPECT_EQ(UndoCount(view), steps + 1);
    Command(kUndo);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr) << "one Undo takes it all back";
    EXPECT_FALSE(Linked(*m.Map(), "HQ-WAN-R1", "WAN-PE1"));
}

// A switch's neighbour button on a design map draws its neighbours at once,
// as one undo step, without a list.
TEST_F(MapBarRoadTest, TheSwitchsNeighbourButtonDrawsItsNeighboursAtOnce) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    Select(view, *m.Map()->GetMapCompFinder().FindDevice("HQ-DIST1"));
    QTest::keyClick(view.GetPaintWidget(), Qt::Key_Delete);
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("HQ-DIST1"), nullptr);

    Select(view, *m.Map()->GetMapCompFinder().FindDevice("HQ-ACC1"));
    QToolButton* button = BarButton(CBarCmdTarget::ID_BAR_EXTEND_NEIGHBORS);
    ASSERT_NE(button, nullptr) << "the switch's bar carries the neighbour button";
    const std::size_t steps = UndoCount(view);
    button->click();
    testsupport::PumpEvents(10);
    EXPECT_FALSE(view.GetDlgExtendNeighbor()->IsWindowVisible());
    ASSERT_NE(m.Map()->GetMapCompFinder().FindDevice("HQ-DIST1"), nullptr);
    EXPECT_TRUE(Linked(*m.Map(), "HQ-DIST1", "HQ-ACC1"));
    EXPECT_EQ(UndoCount(view), steps + 1);
    Command(kUndo);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("HQ-DIST1"), nullptr) << "one Undo takes it all back";
}

// Each repeating button against its view command: the same messages and
// the same change of the map, selection as the row gives it.
TEST_F(MapBarRoadTest, RepeatingButtonsDoWhatTheirViewCommandsDo) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    struct Row {
        UINT bar;
        UINT command;
        const char* selected; // null: nothing selected
        const char* what;     // what the command does on the sample map
    };
    const Row rows[] = {
        {CBarCmdTarget::ID_BAR_AUTO_LAYOUT, CBarCmdTarget::ID_VIEW_AUTO_LAYOUT, nullptr, "lays the map out"},
        {CBarCmdTarget::ID_BAR_DEVICES_TO_LIVE_ACCESS, CBarCmdTarget::ID_VIEW_DEVICES_TO_LIVE_ACCESS, nullptr,
         "hands the map's devices to live access"},
        {CBarCmdTarget::ID_BAR_RETRIEVE_LIVE_DATA, CBarCmdTarget::ID_VIEW_RETRIEVE_LIVE_DATA, nullptr,
         "hands the map's devices to live access"},
        {CBarCmdTarget::ID_BAR_DEVICE_GROUP, CBarCmdTarget::ID_VIEW_DEVICE_GROUP, "HQ-WAN-R1",
         "hands the selection to the device groups"},
        {CBarCmdTarget::ID_BAR_AUTO_LINK, CBarCmdTarget::ID_VIEW_AUTO_LINK, nullptr, "links the devices"},
    };
    struct Effect {
        std::vector<std::string> texts;
        std::size_t steps = 0;
        std::string layout;
    };
    auto layout = [&] {
        std::string out;
        for (const auto& c : m.Map()->GetComponentList())
            if (!c->IsDeleted())
                out += c->GetName() + "@" + std::to_string(c->GetRect().x()) + "," +
                       std::to_string(c->GetRect().y()) + ";";
        return out;
    };
    // Message boxes are answered with OK; every modal the command shows is
    // part of what it does.
    auto recording = std::make_shared<bool>(true);
    answers->Add([recording](win32::ModalContext& box) {
        if (!*recording || box.Kind() != win32::ModalKind::MessageBox)
            return false;
        box.End(IDOK);
        return true;
    });
    auto run = [&](const Row& r, UINT id) {
        view.GetMapEditCtrl()->SelectClear();
        if (r.selected)
            Select(view, *m.Map()->GetMapCompFinder().FindDevice(r.selected));
        Effect e;
        const std::size_t before = UndoCount(view);
        const std::size_t seen = answers->Seen().size();
        view.SendMessage(WM_COMMAND, id, 0);
        testsupport::PumpEvents(10);
        e.texts.assign(answers->Seen().begin() + static_cast<std::ptrdiff_t>(seen), answers->Seen().end());
        e.steps = UndoCount(view) - before;
        e.layout = layout();
        for (std::size_t i = 0; i < e.steps; ++i)
            Command(kUndo);
        return e;
    };
    for (const Row& r : rows) {
        const std::string start = layout();
        const Effect direct = run(r, r.command);
        EXPECT_TRUE(!direct.texts.empty() || direct.steps > 0) << r.bar << ": the command " << r.what;
        const Effect bar = run(r, r.bar);
        EXPECT_EQ(bar.texts, direct.texts) << r.bar;
        EXPECT_EQ(bar.steps, direct.steps) << r.bar;
        EXPECT_EQ(bar.layout, direct.layout) << r.bar;
        EXPECT_EQ(layout(), start) << r.bar << ": undone";
    }
    *recording = false;
}
