// The floating map toolbars as the engineer meets them on the sample map:
// the bar that fits the selection shows at the top right of the map, one at
// a time, follows its anchor, and goes when the map does.
#include "MapRoad.h"

#include "shell/ToolBarRegistry.h"

#include "xtp/TidyToolBar.h"

#include <QToolBar>
#include <QToolButton>

using namespace maproad;

namespace {

class MapToolBarsRoadTest : public MapRoadTest {
protected:
    CToolBarRegistry& Registry() { return *CToolBarRegistry::Instance(); }
    std::string Shown() {
        frame->UpdateFloatingMapToolBar();
        CTidyToolBar* bar = Registry().GetShownBar();
        return bar ? bar->GetTitle().GetString() : "";
    }
    int VisibleBars() {
        int n = 0;
        for (const auto& k : CToolBarRegistry::Kinds())
            if (CTidyToolBar* bar = k.kind ? Registry().GetBar(k.kind) : Registry().GetMaximizedBar())
                n += bar->GetWidget() && bar->GetWidget()->isVisible();
        return n;
    }
    static QPoint BottomRight(CTidyToolBar& bar) {
        const QSize shown = bar.GetWidget()->size();
        return bar.GetScreenPos() + QPoint(shown.width(), shown.height());
    }
};

TEST_F(MapToolBarsRoadTest, TheBarFollowsTheSelection) {
    EXPECT_EQ(Shown(), "") << "no map, no bar";
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    CTopologyView& view = *m.Page();
    view.GetMapEditCtrl()->SelectClear();
    EXPECT_EQ(Shown(), "Map bar");
    EXPECT_EQ(VisibleBars(), 1);
    // Its bottom-right corner sits at the top right of the map, 28 down.
    QWidget* w = view.GetWidget();
    EXPECT_EQ(BottomRight(*Registry().GetShownBar()), w->mapToGlobal(QPoint(w->width(), 28)));
    // No wider than the page: what does not fit waits behind the overflow
    // button rather than covering the panes beside the map.
    EXPECT_GE(Registry().GetShownBar()->GetScreenPos().x(), w->mapToGlobal(QPoint(0, 0)).x());

    struct Row {
        const char* device;
        const char* bar;
    };
    for (const Row& r : {Row{"HQ-WAN-R1", "Device2 bar"}, Row{"HQ-ACC1", "Device bar"}, Row{"HQ-PC1", ""}}) {
        CCompDevice* d = m.Map()->GetMapCompFinder().FindDevice(r.device);
        ASSERT_NE(d, nullptr) << r.device;
        Select(view, *d);
        EXPECT_EQ(Shown(), r.bar) << r.device;
        EXPECT_EQ(VisibleBars(), *r.bar ? 1 : 0) << r.device;
    }
    // Two objects selected: no bar.
    view.GetMapEditCtrl()->SetObjectSelect(m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"), true);
    EXPECT_EQ(Shown(), "");

    m.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(VisibleBars(), 0);
}

TEST_F(MapToolBarsRoadTest, TheAnchorMovesTheShownBar) {
    Registry().SetKind(1);
    CTidyToolBar* bar = Registry().GetShownBar();
    ASSERT_NE(bar, nullptr);
    Registry().SetAnchor(900, 400);
    EXPECT_EQ(BottomRight(*bar), QPoint(900, 400));
    // The same anchor again moves nothing, even a bar moved meanwhile.
    bar->MoveTo(QPoint(10, 10));
    Registry().SetAnchor(900, 400);
    EXPECT_EQ(bar->GetScreenPos(), QPoint(10, 10));
    Registry().SetAnchor(700, 300);
    EXPECT_EQ(BottomRight(*bar), QPoint(700, 300));

    Registry().SetKind(0);
    EXPECT_EQ(VisibleBars(), 0);
}

// The bar's own button collapses it into the reduced bar at the same
// corner, whatever the selection; the reduced bar's button brings back the
// bar of the selection.
TEST_F(MapToolBarsRoadTest, ABarCollapsesToTheReducedBarAndBack) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    ASSERT_EQ(Shown(), "Map bar");
    const QPoint corner = BottomRight(*Registry().GetShownBar());
    QToolButton* collapse = Registry().GetShownBar()->GetButton(CMainFrame::kCmdCollapseMapToolBar);
    ASSERT_NE(collapse, nullptr);
    collapse->click();
    testsupport::PumpEvents(5);
    EXPECT_EQ(Shown(), "Max bar");
    EXPECT_EQ(VisibleBars(), 1);
    EXPECT_EQ(BottomRight(*Registry().GetShownBar()), corner);

    Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"));
    EXPECT_EQ(Shown(), "Max bar") << "collapsed whatever is selected";
    QToolButton* expand = Registry().GetShownBar()->GetButton(CMainFrame::kCmdExpandMapToolBar);
    ASSERT_NE(expand, nullptr);
    expand->click();
    testsupport::PumpEvents(5);
    EXPECT_EQ(Shown(), "Device2 bar");
    EXPECT_EQ(VisibleBars(), 1);
}

TEST_F(MapToolBarsRoadTest, ABarIsAFramedStripThatComesToTheFrontWhenClicked) {
    Registry().SetKind(1);
    CTidyToolBar* bar = Registry().GetShownBar();
    ASSERT_NE(bar, nullptr);
    auto* strip = qobject_cast<QToolBar*>(bar->GetWidget());
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isMovable());
    EXPECT_EQ(strip->orientation(), Qt::Horizontal);
    EXPECT_EQ(strip->contextMenuPolicy(), Qt::PreventContextMenu);
    // Something in front of it, then a click on one of its buttons.
    auto* cover = new QWidget(strip->parentWidget());
    cover->setGeometry(strip->geometry());
    cover->show();
    cover->raise();
    QToolButton* button = bar->GetButton(34166);
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    const QObjectList siblings = strip->parentWidget()->children();
    EXPECT_GT(siblings.indexOf(strip), siblings.indexOf(cover)) << "the bar is in front";
    delete cover;
    Registry().SetKind(0);

    // A bar whose window does not exist yet is not made by showing it.
    CTidyToolBar unmade(frame->GetCommandBars(), "Unmade bar");
    unmade.SetVisible(true);
    EXPECT_FALSE(unmade.HasWindow());
    EXPECT_TRUE(unmade.IsVisible());
}

// The control styles the registry decides as the bars are built.
TEST(MapToolBarStyles, ByBarAndCommand) {
    using C = XTPControlCreation;
    struct Row {
        UINT bar;
        UINT id;
        int decided;
        C::Style style;
        C::Type type;
        const char* caption;
    };
    const Row rows[] = {
        {3988, 3621, 1, C::IconAndCaption, C::ButtonPopup, ""},
        {3988, 34166, 1, C::IconOnly, C::Button, ""},
        {3987, 6536, 1, C::IconAndCaption, C::ButtonPopup, ""},
        {3523, 33863, 1, C::IconAndCaption, C::Button, ""},
        {3524, 34036, 1, C::IconAndCaption, C::Button, ""},
        {3679, 34036, 0, C::Automatic, C::Button, ""},
        {3728, 32920, 1, C::IconAndCaption, C::Button, ""}, // LAN: every button shows its caption
        {3611, 33911, 1, C::IconAndCaption, C::Button, ""}, // WAN too
        {3728, 33866, 1, C::Automatic, C::Button, ""},      // ... but 33866
        {3734, 34234, 1, C::IconAndCaption, C::Button, "Extend Neighbor"},
        {3734, 32920, 0, C::IconAndCaption, C::Button, ""},
        {3735, 34203, 1, C::IconAndCaption, C::Button, "Property"},
        {4274, 34760, 1, C::IconAndCaption, C::Button, "Open in Visio"},
        {9999, 34166, 0, C::Automatic, C::Button, ""},
    };
    for (const Row& r : rows) {
        C c;
        c.id = r.id;
        c.barId = r.bar;
        c.onToolBar = true;
        EXPECT_EQ(CToolBarRegistry::OnCreateControl(c), r.decided) << r.bar << "/" << r.id;
        EXPECT_EQ(c.style, r.style) << r.bar << "/" << r.id;
        EXPECT_EQ(c.type, r.type) << r.bar << "/" << r.id;
        EXPECT_EQ(c.caption, r.caption) << r.bar << "/" << r.id;
    }
    C menu;
    menu.id = 3621;
    menu.barId = 3988;
    EXPECT_EQ(CToolBarRegistry::OnCreateControl(menu), 0) << "only controls on a toolbar";
}

} // namespace

// A bar narrower than its buttons: the overflow button offers the buttons
// left out as a menu of their commands, and the one chosen runs.
TEST_F(MapToolBarsRoadTest, TheOverflowButtonOffersTheButtonsThatDidNotFit) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    ASSERT_EQ(Shown(), "Map bar");
    CTidyToolBar& bar = *Registry().GetShownBar();
    bar.MoveTo(bar.GetScreenPos(), QSize(bar.GetSize().width() / 2, bar.GetSize().height()));
    testsupport::PumpEvents(5);
    const std::vector<UINT> hidden = bar.GetOverflowCommands();
    ASSERT_FALSE(hidden.empty()) << "half the width leaves buttons out";
    auto* more = bar.GetWidget()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isVisible());

    // The menu offers the hidden buttons that can be chosen now; a disabled
    // one is shown greyed.
    std::vector<int> offered, enabled;
    answers->Add([&](win32::ModalContext& modal) {
        if (modal.Kind() != win32::ModalKind::PopupMenu)
            return false;
        offered = modal.ControlIds();
        for (UINT id : hidden)
            if (frame->GetCommandBars()->GetAction(id)->isEnabled())
                enabled.push_back(static_cast<int>(id));
        modal.Press(static_cast<int>(hidden.front()));
        return true;
    });
    QAction* chosen = frame->GetCommandBars()->GetAction(hidden.front());
    int triggered = 0;
    QObject::connect(chosen, &QAction::triggered, [&] { ++triggered; });
    // Whatever the command shows is closed.
    answers->Add([](win32::ModalContext& modal) {
        if (modal.Kind() == win32::ModalKind::PopupMenu)
            return false;
        modal.End(IDCANCEL);
        return true;
    });
    QTest::mouseClick(more, Qt::LeftButton);
    testsupport::PumpEvents(10);
    EXPECT_EQ(offered, enabled);
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(triggered, 1);
}
