// Mini-maps in the running program: opened and closed, held to their limit
// also after opens that failed, the preview that a module's message 1150
// shows and replaces in place, all of them closed with the workspace
// (event 266, code 163); and the ribbon's zoom box and the map's zoom
// window on the open sample map.
#include "MapRoad.h"

#include "centres/ModuleMediators.h"
#include "maps/CExTopView.h"
#include "maps/MapDesignReaderHelper.h"
#include "maps/minimap/CMinMapWnd.h"
#include "maps/minimap/CMinMapWndManager.h"
#include "widgetry/CZoomWnd.h"

#include "corelib/EventDispatcher.h"

#include <QApplication>

#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>

using namespace maproad;

namespace {

class MiniMapRoadTest : public MapRoadTest {
protected:
    void TearDown() override {
        CMinMapWndManager::Instance()->CloseAll();
        testsupport::PumpEvents(5);
        MapRoadTest::TearDown();
    }
    static CMinMapWndManager& Manager() { return *CMinMapWndManager::Instance(); }
    // Message 1150 as a module sends it to the main window.
    void SendPreview(const std::string& path) {
        frame->SendMessage(1150, 0, reinterpret_cast<LPARAM>(path.c_str()));
        testsupport::PumpEvents(5);
    }
    static QPoint TopLeft(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        return QPoint(r.left, r.top);
    }
};

} // namespace

TEST_F(MiniMapRoadTest, TwoMiniMapsOpenAndCloseAndTheLimitHoldsAfterFailedOpens) {
    ASSERT_EQ(Manager().GetCount(), 0u);
    std::string message;
    CMinMapWnd* first = Manager().CreateMiniMapWnd(message);
    CMinMapWnd* second = Manager().CreateMiniMapWnd(message);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(Manager().GetCount(), 2u);
    // Each has its own empty map in its own page view, cascaded.
    ASSERT_NE(first->GetView(), nullptr);
    ASSERT_NE(first->GetView()->GetNetMap(), nullptr);
    EXPECT_NE(first->GetView()->GetNetMap(), second->GetView()->GetNetMap());
    EXPECT_TRUE(first->GetView()->GetNetMap()->GetRealDevices().empty());
    EXPECT_EQ(TopLeft(*second) - TopLeft(*first), QPoint(100, 50));
    first->ShowWindow(SW_SHOW);
    second->ShowWindow(SW_SHOW);
    testsupport::PumpEvents(5);

    // The close box of the first, clicked as the engineer clicks it.
    const QRect closeBox = CMinMapWnd::CloseRectOf(first->GetWidget()->size());
    QTest::mouseClick(first->GetWidget(), Qt::LeftButton, {}, closeBox.center());
    testsupport::PumpEvents(5);
    EXPECT_EQ(Manager().GetCount(), 1u);
    EXPECT_EQ(*Manager().GetWindows().begin(), second);
    second->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(5);
    EXPECT_EQ(Manager().GetCount(), 0u);

    // Opens of a file that is not there fail and take no place.
    const std::string missing = (fs::path(HomeFolder()) / "no such map.map").string();
    for (int i = 0; i < 60; ++i) {
        canvas::CNetMap* map = reinterpret_cast<canvas::CNetMap*>(1);
        EXPECT_EQ(Manager().OpenMapInChild(missing, message, map, frame), nullptr);
        EXPECT_EQ(map, nullptr);
    }
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_TRUE(message.empty());
    // So fifty can still be opened, and the fifty-first is refused.
    for (size_t i = 0; i < CMinMapWndManager::kLimit; ++i)
        ASSERT_NE(Manager().CreateMiniMapWnd(message), nullptr) << i;
    EXPECT_EQ(Manager().CreateMiniMapWnd(message), nullptr);
    EXPECT_EQ(message, "The amount of mini-maps exceeds 50, Please close some mini-maps.");
    message.clear();
    canvas::CNetMap* map = nullptr;
    EXPECT_EQ(Manager().OpenMapInChild(package.string(), message, map, frame), nullptr);
    EXPECT_EQ(message, CMinMapWndManager::kTooMany);
    EXPECT_EQ(Manager().GetCount(), CMinMapWndManager::kLimit);
    // The preview is not counted.
    SendPreview(package.string());
    EXPECT_NE(Manager().GetPreview(), nullptr);

    // Events that are not the workspace closing change nothing; the
    // workspace closing closes them all, the preview too.
    for (auto [event, code] : {std::pair{266, 161}, std::pair{267, 163}, std::pair{1281, 163}}) {
        EventDispatcher::Instance()->DoAfter(event, code, nullptr);
        EXPECT_EQ(Manager().GetCount(), CMinMapWndManager::kLimit) << event << "/" << code;
    }
    EventDispatcher::Instance()->DoAfter(266, 163, nullptr);
    testsupport::PumpEvents(5);
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_EQ(Manager().GetPreview(), nullptr);
}

TEST_F(MiniMapRoadTest, APreviewShowsTheModulesMapAndIsReplacedInItsPlace) {
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    SendPreview(package.string());
    CMinMapWnd* preview = Manager().GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPath(), package.string());
    ASSERT_NE(preview->GetView(), nullptr);
    canvas::CNetMap* shown = preview->GetView()->GetNetMap();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->GetRealDevices().empty()) << "the sample map's page";
    EXPECT_TRUE(preview->GetWidget()->isVisible());
    EXPECT_FALSE(preview->GetView()->GetMonitorButton().IsVisible());
    EXPECT_FALSE(preview->GetView()->GetReaderButton().IsVisible());
    EXPECT_EQ(Manager().GetCount(), 0u);

    // The engineer moved and sized it; the next preview keeps that place.
    preview->MoveWindow(140, 90, 500, 380);
    testsupport::PumpEvents(5);
    CRect before;
    preview->GetWindowRect(&before);
    SendPreview(package.string());
    CMinMapWnd* next = Manager().GetPreview();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, preview);
    CRect after;
    next->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    QList<QWidget*> shownPreviews;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "MiniMap" && w->isVisible())
            shownPreviews << w;
    EXPECT_EQ(shownPreviews.size(), 1) << "the old preview is gone";

    // A module's message 1154 makes the design reader forget its hover memo.
    MapDesignReaderHelper* reader = MapDesignReaderHelper::Instance();
    reader->OnHoverObject(next->GetView()->GetNetMap()->GetRealDevices().front(), next->GetView());
    ASSERT_NE(reader->GetLastObject(), nullptr);
    frame->SendMessage(1154, 0, 0);
    EXPECT_EQ(reader->GetLastObject(), nullptr);

    // Its button opens the map as a map document; the preview closes.
    const size_t children = frame->GetChildFrames().size();
    QTest::mouseClick(next->GetWidget(), Qt::LeftButton, {}, next->GetOpenButton().GetRect().center());
    testsupport::PumpEvents(30);
    // The preview goes once the map is open, which on a loaded machine takes
    // more than a few rounds of events.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Manager().GetPreview() == nullptr; }, 10000,
                                       "the preview to close"));
    EXPECT_EQ(frame->GetChildFrames().size(), children + 1);
    auto* opened = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->GetMapView(), nullptr);
    EXPECT_FALSE(opened->GetMapView()->GetNetMap()->GetRealDevices().empty());

    // A file that cannot be opened drops the preview and shows nothing.
    SendPreview((fs::path(HomeFolder()) / "gone.map").string());
    EXPECT_EQ(Manager().GetPreview(), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MiniMapRoadTest, TheZoomBoxShowsAnyRateOfTheActiveMap) {
    OpenMap m = Open(package);
    CTopologyView* page = m.Page();
    ASSERT_NE(page, nullptr);
    CXTPControlComboBox* box = frame->GetZoomBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(MapDesignReaderHelper::Instance()->GetZoomBox(), box);
    EXPECT_TRUE(MapDesignReaderHelper::Instance()->IsCurrentView(page))
        << "the reader follows the map in front";
    struct Case {
        double zoom;
        const char* text;
        int entry; // the list entry selected, -1 for none
    } cases[] = {
        {0.64, "64%", -1}, {0.51, "51%", -1}, {0.5, "50%", 6}, {1.0, "100%", 5}, {0.6666, "67%", -1}};
    for (const Case& c : cases) {
        page->OnSetZoom(c.zoom);
        page->SetZoomComboValue();
        testsupport::PumpEvents(2);
        EXPECT_EQ(std::string(box->GetEditText()), c.text) << c.zoom;
        EXPECT_EQ(box->GetCurSel(), c.entry) << c.zoom;
    }
}

TEST_F(MiniMapRoadTest, TheZoomWindowCoversNeitherTheSiteLabelNorTheMapNote) {
    OpenMap m = Open(package);
    CTopologyView* page = m.Page();
    ASSERT_NE(page, nullptr);
    page->OnSetZoom(1.0);
    page->ScrollToPosition(CPoint(0, 0));
    page->PositionZoomWindow();
    testsupport::PumpEvents(10);
    ASSERT_NE(page->GetZoomWnd(), nullptr);
    QWidget* bar = page->GetZoomWnd()->GetWidget();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect zoom = bar->geometry();
    const canvas::MapViewport viewport = page->GetViewport();
    const auto onPage = [&](const QRect& r) {
        return QRect(viewport.MapToWindow(r.topLeft()), viewport.MapToWindow(r.bottomRight()));
    };
    int checked = 0;
    for (const auto& c : m.Map()->GetComponentList()) {
        if (c->GetType() == canvas::kTypeMapNote) {
            EXPECT_FALSE(zoom.intersects(onPage(c->GetRect()))) << "map note";
            ++checked;
        } else if (c->GetType() == canvas::kTypeSite) {
            // The title is written 8 pixels into the site's top-left corner.
            const QRect r = c->GetRect();
            const int title = QFontMetrics(QFont()).horizontalAdvance(QString::fromStdString(c->GetName()));
            EXPECT_FALSE(zoom.intersects(onPage(QRect(r.left(), r.top(), title + 16, 24)))) << c->GetName();
            ++checked;
        }
    }
    EXPECT_GE(checked, 2);
    EXPECT_EQ(zoom.top(), CTopologyView::kZoomWindowTop) << "along the top";
}

// The command-line module's callback puts a device on a fresh mini-map
// through the program's own host: a workspace device by name, an address no
// device has as an unknown device; at the limit it is refused with the
// manager's words.
TEST_F(MiniMapRoadTest, TheCommandLinesDeviceLandsOnAFreshMiniMap) {
    CCliCallFunctionEx cli;
    std::string message;
    ASSERT_TRUE(cli.DropDeviceOnMiniMap("HQ-CORE1", message)) << message;
    ASSERT_TRUE(cli.DropDeviceOnMiniMap("192.0.2.77", message)) << message;
    ASSERT_EQ(Manager().GetCount(), 2u);
    std::vector<std::string> shown;
    for (CMinMapWnd* wnd : Manager().GetWindows()) {
        EXPECT_TRUE(wnd->GetWidget()->isVisible());
        if (const canvas::CCompDevice* d =
                wnd->GetView()->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE1"))
            shown.push_back(d->GetDevNmgrID() + " " + std::to_string(d->GetType()));
        else if ((d = wnd->GetView()->GetNetMap()->GetMapCompFinder().FindDevice("192.0.2.77")))
            shown.push_back(d->GetDevNmgrID() + " " + std::to_string(d->GetType()));
    }
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown.size(), 2u) << (shown.empty() ? std::string() : shown[0]);
    EXPECT_EQ(shown[0].rfind("192.0.2.77 ", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind("HQ-CORE1 ", 0), 0u) << shown[1];
    EXPECT_NE(shown[0].substr(11), shown[1].substr(9)) << "the workspace's type, not an unknown device's";

    // The mini-map with HQ-CORE1 was never saved: its button stores it in a
    // temporary map file and opens that as a map document.
    CMinMapWnd* withCore = nullptr;
    for (CMinMapWnd* wnd : Manager().GetWindows())
        if (wnd->GetView()->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE1"))
            withCore = wnd;
    ASSERT_NE(withCore, nullptr);
    const size_t children = frame->GetChildFrames().size();
    QTest::mouseClick(withCore->GetWidget(), Qt::LeftButton, {},
                      withCore->GetOpenButton().GetRect().center());
    testsupport::PumpUntil([&] { return Manager().GetCount() == 1u; }, 10000, "the mini-map closed");
    EXPECT_EQ(Manager().GetCount(), 1u) << "the mini-map closed";
    ASSERT_EQ(frame->GetChildFrames().size(), children + 1);
    auto* opened = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->GetMapView(), nullptr);
    EXPECT_NE(opened->GetMapView()->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr);
    EXPECT_EQ(fs::path(opened->GetMapView()->GetNetMap()->GetFullName()).extension(), ".dgraph");
    EXPECT_EQ(opened->GetMapView()->GetNetMap()->GetBackColor(), QColor(Qt::white));
    EXPECT_TRUE(opened->GetMapView()->GetNetMap()->IsModified()) << "a new map of the engineer's";

    while (Manager().GetCount() < CMinMapWndManager::kLimit)
        ASSERT_NE(Manager().CreateMiniMapWnd(message), nullptr);
    EXPECT_FALSE(cli.DropDeviceOnMiniMap("HQ-CORE2", message));
    EXPECT_EQ(message, CMinMapWndManager::kTooMany);
}

// A module opens a map file in a window of its own through the mini-map
// mediator the main frame handed to the map centre.
TEST_F(MiniMapRoadTest, AModuleOpensAMapFileInsideItsOwnWindow) {
    MiniMapMediator* mediator = centres::ModuleMediatorRegistry::Instance()->GetMiniMapMediator();
    ASSERT_NE(mediator, nullptr);
    std::string message;
    canvas::CNetMap* map = nullptr;
    CWnd* wnd = mediator->OpenMapFile(package.string(), message, map, frame);
    ASSERT_NE(wnd, nullptr) << message;
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->GetRealDevices().empty()) << "the sample's devices";
    EXPECT_EQ(Manager().GetCount(), 1u);
    EXPECT_EQ(mediator->OpenMapFile((fs::path(HomeFolder()) / "none.map").string(), message, map, frame),
              nullptr);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(Manager().GetCount(), 1u) << "a failed open takes no place";
}

// The main window's close marks the design-reader helper as closing (a map
// view activated meanwhile moves no reader); a new main window clears it.
TEST_F(MiniMapRoadTest, TheCloseMarksTheDesignReaderAsClosing) {
    EXPECT_FALSE(MapDesignReaderHelper::Instance()->IsClosing());
    Quit(IDNO);
    EXPECT_TRUE(MapDesignReaderHelper::Instance()->IsClosing());
    answers = std::make_unique<testsupport::ModalAnswerers>();
    Start();
    EXPECT_FALSE(MapDesignReaderHelper::Instance()->IsClosing());
}
