// Mouse, wheel and keys on a real page of the tabbed map view: panning by
// dragging empty space, area and multiple selection, the wheel around the
// cursor and under the user's zoom mode, the middle button, undo and redo by
// key and by command, in-place text editing and cropping the page.
#include "MapViewFixture.h"

#include "canvas/CMapEditCtrl.h"
#include "corelib/CGlobalSet.h"
#include "mapcommands/MapCmdTargets.h"

#include "mfc/AfxCtrls.h"
#include "win32/Messages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <map>

using namespace maptest;
using canvas::CNetMap;

namespace {

// Mouse input as the window system hands it to the page's surface.
class Mouse {
public:
    // The surface must outlive this object: it is kept as a plain pointer and every event is sent
    // to it.
    explicit Mouse(QWidget* surface) : m_surface(surface) {}
    void Press(Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods = {}) {
        // The button joins the mask before the event is built, because Qt counts the button being
        // pressed among the buttons held.
        m_buttons |= b;
        Send(QEvent::MouseButtonPress, b, at, mods);
    }
    void Move(QPoint at, Qt::KeyboardModifiers mods = {}) { Send(QEvent::MouseMove, Qt::NoButton, at, mods); }
    void Release(Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods = {}) {
        // The button leaves the mask first, since a release event reports just the buttons that
        // are still down.
        m_buttons &= ~Qt::MouseButtons(b);
        Send(QEvent::MouseButtonRelease, b, at, mods);
    }
    // Press, move half way, move, release.
    void Drag(Qt::MouseButton b, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
        Press(b, from, mods);
        // The halfway point may be rounded, which does no harm: the next move goes to the exact
        // end point.
        Move((from + to) / 2, mods);
        Move(to, mods);
        Release(b, to, mods);
    }
    void Click(Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods = {}) {
        Press(b, at, mods);
        Release(b, at, mods);
    }
    // What a double-click delivers: press, release, double-click, release.
    void DoubleClick(Qt::MouseButton b, QPoint at) {
        Click(b, at);
        // Qt delivers the second press as a double-click event in place of a normal press, so
        // Press() is not used and the mask is set here; Release() clears it again.
        m_buttons |= b;
        Send(QEvent::MouseButtonDblClick, b, at, {});
        Release(b, at);
    }
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers mods = {}) {
        // The pixel delta stays empty and the angle delta carries the step, 120 being one notch of
        // a usual wheel. The held buttons go along, so a wheel turned during a middle-button grab
        // reports that button as down.
        QWheelEvent e(QPointF(at), QPointF(m_surface->mapToGlobal(at)), QPoint(), QPoint(0, delta), m_buttons,
                      mods, Qt::NoScrollPhase, false);
        e.setTimestamp(++s_stamp);
        // sendEvent runs the handlers before it returns, so a test can check the result at once,
        // and the event may live on the stack.
        QApplication::sendEvent(m_surface, &e);
    }

private:
    void Send(QEvent::Type type, Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, QPointF(at), QPointF(m_surface->mapToGlobal(at)), b, m_buttons, mods);
        e.setTimestamp(++s_stamp);
        QApplication::sendEvent(m_surface, &e);
    }
    QWidget* m_surface;
    Qt::MouseButtons m_buttons;
    // Shared by every Mouse and raised before each event, so time stamps keep rising from one test
    // to the next and no two events carry the same time.
    static inline ulong s_stamp = 1;
};

// Stands in for a menu item or button during a command update: it keeps the state a handler passes
// to Enable() and changes no real control.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    // Starts at -1, which equals neither TRUE nor FALSE, so a handler that never calls Enable()
    // fails a comparison with either state.
    BOOL enabled = -1;
};

// The result holds for the current scroll position and zoom; after a pan or a zoom it has to be
// worked out again.
QPoint ClientOf(CTopologyView& view, QPoint mapPoint) {
    return view.GetViewport().MapToWindow(mapPoint);
}

CPoint Scroll(CTopologyView& view) {
    return view.GetScrollPosition();
}

// The map point under a client point, unrounded.
QPointF MapPointUnder(CTopologyView& view, QPoint client) {
    // The scroll position counts zoomed pixels, so it is added before the division by the zoom.
    // With client point (100,100), scroll (400,300) and zoom 1.0 the map point is (500,400); at
    // zoom 1.25 a scroll of (525,400) gives the same point.
    const CPoint s = view.GetScrollPosition();
    return QPointF((client.x() + s.x) / view.GetZoom(), (client.y() + s.y) / view.GetZoom());
}

// A client point of empty map space with room around it, or (-1,-1).
QPoint EmptyPoint(CTopologyView& view, QRect within) {
    // Tries points row by row, 15 pixels apart, and takes the first clear one. A range too small
    // to hold a point skips the loops and gives (-1,-1). The answer goes stale once the page
    // scrolls.
    for (int y = within.top(); y <= within.bottom(); y += 15)
        for (int x = within.left(); x <= within.right(); x += 15) {
            bool clear = true;
            // Probes the point itself and 12 pixels to the left, right, top and bottom, a cross
            // and not a full square.
            for (QPoint d : {QPoint(0, 0), QPoint(-12, 0), QPoint(12, 0), QPoint(0, -12), QPoint(0, 12)})
                clear = clear && view.HitTest(CPoint(x + d.x(), y + d.y())) == nullptr;
            if (clear)
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

// A client rectangle of that size over empty map space, or an empty one.
QRect EmptyRect(CTopologyView& view, QRect within, QSize size) {
    // The size is added before comparing, so the rectangle found lies wholly inside the given
    // range.
    for (int y = within.top(); y + size.height() <= within.bottom(); y += 15)
        for (int x = within.left(); x + size.width() <= within.right(); x += 15) {
            const QRect r(QPoint(x, y), size);
            bool clear = true;
            // Hit-tests a grid of 6 pixels that starts 6 pixels outside the rectangle. For 120 by
            // 30 that is 22 columns by 7 rows, and both loops stop at the first component they
            // meet.
            for (int py = r.top() - 6; clear && py <= r.bottom() + 6; py += 6)
                for (int px = r.left() - 6; clear && px <= r.right() + 6; px += 6)
                    clear = view.HitTest(CPoint(px, py)) == nullptr;
            if (clear)
                return r;
        }
    return QRect();
}

// Keyed by component address, so comparing two of these maps shows a component added or removed as
// well as one moved or resized. The addresses mean something only while the components exist.
std::map<canvas::CCompBase*, QRect> Rects(CNetMap& map) {
    std::map<canvas::CCompBase*, QRect> rects;
    for (const auto& c : map.GetComponentList())
        rects[c.get()] = c->GetRect();
    return rects;
}

// Asks for a command's state the way MFC refreshes its menus, by routing an update request from
// the frame. The expectation fails if no target answers; the value returned is -1 if a target
// answered without calling Enable().
BOOL UpdateEnabled(CFrameWnd& frame, UINT id) {
    RecordingCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.enabled;
}

// A page of the tabbed view at 100 %, on a page large enough to scroll both
// ways, with a device of the sample in view.
class MapInputTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        MapWindow& w = Open(SamplePackage("HQ Campus"));
        // A fatal failure here makes the test framework skip the test body, so no test goes on
        // with m_w or m_mouse unset. TearDown() still runs and uses neither.
        ASSERT_TRUE(w.opened);
        m_w = &w;
        view().OnSetZoom(1.0);
        map().SetNetMapSize(QSize(3000, 2400));
        // Brings the view's scrolling in line with the page size just set, before
        // ScrollToPosition() below depends on it.
        view().SyncScrollBar();
        m_dev = map().GetRealDevices().front();
        const QPoint c = m_dev->Center();
        // Aims to show the device 300 pixels from the left and 200 from the top. At 100 % map
        // units and pixels agree: a centre of (1000,900) asks for scroll (700,700). A centre
        // nearer to the page's edge, such as (120,80), is cut to scroll (0,0).
        view().ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        m_mouse = std::make_unique<Mouse>(surface());
    }
    void TearDown() override {
        // The filter holds a pointer to the frame, so it is removed before the base class takes
        // its windows down. Tests that set no filter lose nothing by this.
        win32::SetMessageFilter(nullptr);
        MapViewTest::TearDown();
    }

    CTopologyView& view() { return *m_w->Page(); }
    CNetMap& map() { return *m_w->Map(); }
    canvas::CMapEditCtrl& edit() { return *view().GetMapEditCtrl(); }
    QWidget* surface() { return view().GetPaintWidget(); }
    CFrameWnd& frame() { return *m_w->frame; }
    Mouse& mouse() { return *m_mouse; }
    QRect Client() { return QRect(QPoint(0, 0), surface()->size()); }
    // The program's message pump offers key messages to the windows from the
    // target up before they are dispatched.
    void RouteKeysLikeTheApplication() {
        CFrameWnd* f = m_w->frame;
        // A message that a window handles while it is being offered yields true and is not
        // dispatched any further. The frame pointer is captured by value, so the filter does not
        // depend on this function's locals.
        win32::SetMessageFilter([f](MSG& m) { return f->WalkPreTranslateTree(&m) != FALSE; });
    }

    MapWindow* m_w = nullptr;
    canvas::CCompDevice* m_dev = nullptr;
    // Created in SetUp(), because the surface it sends to is known only once a map is open.
    std::unique_ptr<Mouse> m_mouse;
};

} // namespace

TEST_F(MapInputTest, HandModePansFromEmptySpaceAndAPressOnAComponentSelectsIt) {
    EXPECT_EQ(view().GetSelectMode(), 0);
    EXPECT_TRUE(view().IsPanOnDrag());
    // The inset of 100 pixels leaves room for the drags below to stay inside the window.
    const QPoint empty = EmptyPoint(view(), Client().adjusted(100, 100, -100, -100));
    ASSERT_NE(empty, QPoint(-1, -1));
    const auto before = Rects(map());
    const CPoint scroll = Scroll(view());

    // A plain drag moves the page with the mouse and drops the selection.
    edit().SetObjectSelect(m_dev);
    mouse().Press(Qt::LeftButton, empty);
    mouse().Move(empty + QPoint(-30, -20));
    EXPECT_TRUE(view().IsPanning());
    EXPECT_EQ(surface()->cursor().shape(), Qt::ClosedHandCursor);
    mouse().Move(empty + QPoint(-60, -40));
    mouse().Release(Qt::LeftButton, empty + QPoint(-60, -40));
    EXPECT_FALSE(view().IsPanning());
    // The page follows the mouse, so moving it 60 left and 40 up raises the scroll position by 60
    // and 40.
    EXPECT_EQ(Scroll(view()), CPoint(scroll.x + 60, scroll.y + 40));
    EXPECT_EQ(Rects(map()), before) << "panning moves the page, not what is on it";
    EXPECT_EQ(edit().GetSelectCount(), 0);
    EXPECT_FALSE(edit().GetCommandsControler().CanUndo());

    // With Ctrl the selection stays.
    const QPoint empty2 = EmptyPoint(view(), Client().adjusted(100, 100, -100, -100));
    edit().SetObjectSelect(m_dev);
    mouse().Drag(Qt::LeftButton, empty2, empty2 + QPoint(20, 10), Qt::ControlModifier);
    // Dragging right and down lowers the scroll position: 60 - 20 = 40 and 40 - 10 = 30 past the
    // starting point.
    EXPECT_EQ(Scroll(view()), CPoint(scroll.x + 40, scroll.y + 30));
    EXPECT_TRUE(edit().IsSelected(m_dev));

    // The hand shows over empty space, the arrow over a device.
    const QPoint devAt = ClientOf(view(), m_dev->Center());
    mouse().Move(devAt);
    mouse().Move(devAt + QPoint(1, 0));
    EXPECT_EQ(surface()->cursor().shape(), Qt::ArrowCursor);
    // Searched afresh, since the pans above have moved other parts of the map under the old
    // points.
    const QPoint empty3 = EmptyPoint(view(), Client().adjusted(100, 100, -100, -100));
    mouse().Move(empty3);
    mouse().Move(empty3 + QPoint(1, 0));
    EXPECT_EQ(surface()->cursor().shape(), Qt::OpenHandCursor);

    // A press on a device selects it and a drag moves it, without panning.
    edit().SelectClear();
    const CPoint at = Scroll(view());
    const QPoint centre = m_dev->Center();
    mouse().Drag(Qt::LeftButton, devAt, devAt + QPoint(30, 20));
    EXPECT_TRUE(edit().IsSelected(m_dev));
    // At 100 % a drag of 30 by 20 pixels is the same distance in map units.
    EXPECT_EQ(m_dev->Center(), centre + QPoint(30, 20));
    EXPECT_EQ(Scroll(view()), at);
}

TEST_F(MapInputTest, AreaModeSelectsByTheBandAndMultipleModeAddsEveryClick) {
    // The selection-mode commands reach the map command target through the
    // frame's routing, as the ribbon's buttons do.
    frame().SendMessage(WM_COMMAND, mapcommands::ID_SELECT_MODE_AREA);
    EXPECT_EQ(view().m_nSelectMode, 1);
    EXPECT_FALSE(view().IsPanOnDrag());

    // A device whose surrounding band starts on empty space.
    canvas::CCompDevice* target = nullptr;
    QRect band;
    for (canvas::CCompDevice* d : map().GetRealDevices()) {
        // The band reaches 15 pixels past the device on the left, top and right and 30 below it. A
        // device at (100,100) to (139,139) in the window gives (85,85) to (154,169).
        const QRect r(ClientOf(view(), d->GetRect().topLeft()) - QPoint(15, 15),
                      ClientOf(view(), d->GetRect().bottomRight()) + QPoint(15, 30));
        // Both corners must hit nothing: a press that landed on a component would act on that
        // component and start no band.
        if (Client().contains(r) && !view().HitTest(CPoint(r.left(), r.top())) &&
            !view().HitTest(CPoint(r.right(), r.bottom()))) {
            target = d;
            band = r;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const CPoint scroll = Scroll(view());
    const auto before = Rects(map());
    mouse().Drag(Qt::LeftButton, band.topLeft(), band.bottomRight());
    EXPECT_TRUE(edit().IsSelected(target));
    EXPECT_EQ(Scroll(view()), scroll) << "in area mode a drag on empty space does not pan";
    EXPECT_EQ(Rects(map()), before);

    // Multiple select: each click adds; a drag on empty space pans again.
    frame().SendMessage(WM_COMMAND, mapcommands::ID_SELECT_MODE_MULTIPLE);
    EXPECT_EQ(view().GetSelectMode(), 2);
    EXPECT_TRUE(view().IsPanOnDrag());
    edit().SelectClear();
    std::vector<canvas::CCompDevice*> clicked;
    for (canvas::CCompDevice* d : map().GetRealDevices()) {
        const QPoint at = ClientOf(view(), d->Center());
        // The hit test must return this very device; otherwise a component lying over its centre
        // would take the click.
        if (Client().adjusted(20, 20, -20, -20).contains(at) && view().HitTest(CPoint(at.x(), at.y())) == d) {
            mouse().Click(Qt::LeftButton, at);
            clicked.push_back(d);
        }
        if (clicked.size() == 3)
            break;
    }
    // With a single device, adding to the selection could not be told from replacing it.
    ASSERT_GE(clicked.size(), 2u);
    // The equal count rules out components selected beyond those clicked.
    EXPECT_EQ(edit().GetSelectCount(), clicked.size());
    for (canvas::CCompDevice* d : clicked)
        EXPECT_TRUE(edit().IsSelected(d));
    const QPoint empty = EmptyPoint(view(), Client().adjusted(100, 100, -100, -100));
    mouse().Drag(Qt::LeftButton, empty, empty + QPoint(-25, -15));
    // Measured from the position taken before the band was drawn, so this also shows that the
    // clicks in between did not scroll the page.
    EXPECT_EQ(Scroll(view()), CPoint(scroll.x + 25, scroll.y + 15));

    frame().SendMessage(WM_COMMAND, mapcommands::ID_SELECT_MODE_HAND);
    EXPECT_EQ(view().GetSelectMode(), 0);
    EXPECT_TRUE(view().IsPanOnDrag());
}

TEST_F(MapInputTest, WheelZoomKeepsTheMapPointUnderTheCursor) {
    struct Case {
        QPoint at;
        int delta;
        Qt::KeyboardModifiers mods;
        double zoom;
    };
    // One notch away from the user multiplies the zoom by 1.25 and one towards the user by 0.8,
    // its reciprocal. The cursor positions lie in different parts of the window, so a zoom around
    // a fixed point would not pass.
    const Case cases[] = {
        {{100, 100}, 120, {}, 1.25},
        {{600, 400}, 120, {}, 1.25},
        {{120, 90}, -120, {}, 0.8},
        {{700, 450}, -120, {}, 0.8},
        {{350, 250}, 120, Qt::ControlModifier, 1.25}, // Ctrl changes nothing in zoom mode 0
    };
    for (const Case& c : cases) {
        // Zoom and scroll are reset for each case, so no case builds on the one before.
        view().OnSetZoom(1.0);
        view().ScrollToPosition(CPoint(400, 300));
        const QPointF under = MapPointUnder(view(), c.at);
        mouse().Wheel(c.at, c.delta, c.mods);
        EXPECT_DOUBLE_EQ(view().GetZoom(), c.zoom) << c.at.x() << "," << c.at.y();
        EXPECT_DOUBLE_EQ(map().GetActiveZoom(), c.zoom);
        const QPointF now = MapPointUnder(view(), c.at);
        // Scroll positions are whole pixels, so the point can shift a little. Rounding by half a
        // pixel is 0.625 map units at zoom 0.8 and 0.4 at 1.25, both within the limit of 1.
        EXPECT_LE(std::abs(now.x() - under.x()), 1.0) << c.at.x() << "," << c.at.y() << " delta " << c.delta;
        EXPECT_LE(std::abs(now.y() - under.y()), 1.0) << c.at.x() << "," << c.at.y() << " delta " << c.delta;
    }

    // Two steps in and two out come back to 100 %.
    view().OnSetZoom(1.0);
    for (int delta : {120, 120, -120, -120})
        mouse().Wheel(QPoint(300, 200), delta);
    // Compared with a tolerance, because repeated floating-point factors need not come back to
    // exactly 1.
    EXPECT_NEAR(view().GetZoom(), 1.0, 1e-9);
}

TEST_F(MapInputTest, ZoomModeOneScrollsWithoutCtrlShiftScrollsSidewaysAndAGrabbedMapIgnoresTheWheel) {
    CGlobalSet::Load();
    ASSERT_TRUE(CGlobalSet::GetConf().SetValue("HandleMap", "ZoomMode", 1));
    const QPoint at(300, 200);
    // Starting away from the page's top and left edges leaves room to scroll both ways, so a step
    // is not lost at a limit.
    view().ScrollToPosition(CPoint(400, 300));
    mouse().Wheel(at, -120);
    EXPECT_DOUBLE_EQ(view().GetZoom(), 1.0);
    EXPECT_EQ(Scroll(view()).x, 400);
    EXPECT_GT(Scroll(view()).y, 300) << "the wheel towards the user scrolls down";
    mouse().Wheel(at, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view().GetZoom(), 1.25);

    // Shift scrolls sideways in either zoom mode and never zooms.
    for (int mode : {1, 0}) {
        ASSERT_TRUE(CGlobalSet::GetConf().SetValue("HandleMap", "ZoomMode", mode));
        view().OnSetZoom(1.0);
        view().ScrollToPosition(CPoint(400, 300));
        mouse().Wheel(at, -120, Qt::ShiftModifier);
        EXPECT_GT(Scroll(view()).x, 400) << mode;
        EXPECT_EQ(Scroll(view()).y, 300) << mode;
        // The second step is compared with where the first one ended, not with the start, so it
        // has to scroll back on its own.
        const int right = Scroll(view()).x;
        mouse().Wheel(at, 120, Qt::ShiftModifier);
        EXPECT_LT(Scroll(view()).x, right) << mode;
        EXPECT_DOUBLE_EQ(view().GetZoom(), 1.0) << mode;
    }

    // While the middle button holds the map the wheel does nothing at all.
    view().ScrollToPosition(CPoint(400, 300));
    // Press and release happen at the same point, so the grab itself moves nothing and any change
    // of position would come from the wheel.
    mouse().Press(Qt::MiddleButton, at);
    mouse().Wheel(at, -120);
    mouse().Wheel(at, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view().GetZoom(), 1.0);
    EXPECT_EQ(Scroll(view()), CPoint(400, 300));
    mouse().Release(Qt::MiddleButton, at);
    // The setting is reached through a static call and not through the fixture, so it is removed
    // here to keep the mode from staying set after the test.
    CGlobalSet::GetConf().RemoveKey("HandleMap", "ZoomMode");
}

TEST_F(MapInputTest, MiddleButtonGrabsTheMapInEveryModeAndItsDoubleClickReturnsToFullSize) {
    for (UINT mode : {mapcommands::ID_SELECT_MODE_HAND, mapcommands::ID_SELECT_MODE_AREA}) {
        frame().SendMessage(WM_COMMAND, mode);
        view().ScrollToPosition(CPoint(300, 200));
        const auto before = Rects(map());
        // Worked out inside the loop, after the scroll, because the device's place in the window
        // depends on it.
        const QPoint devAt = ClientOf(view(), m_dev->Center());
        // Even a grab on a device moves the page only.
        mouse().Press(Qt::MiddleButton, devAt);
        EXPECT_TRUE(view().IsPanning());
        mouse().Move(devAt + QPoint(-20, -10), {});
        EXPECT_EQ(surface()->cursor().shape(), Qt::ClosedHandCursor);
        mouse().Move(devAt + QPoint(-40, -20), {});
        mouse().Release(Qt::MiddleButton, devAt + QPoint(-40, -20));
        EXPECT_FALSE(view().IsPanning());
        // The drag of 40 left and 20 up adds to the starting scroll: 300 + 40 and 200 + 20.
        EXPECT_EQ(Scroll(view()), CPoint(340, 220)) << mode;
        EXPECT_EQ(Rects(map()), before);
        // The device has travelled with the page, so the mouse is still over it and the arrow is
        // expected in both modes.
        EXPECT_EQ(surface()->cursor().shape(), Qt::ArrowCursor);
    }

    view().OnSetZoom(2.0);
    view().ScrollToPosition(CPoint(100, 60));
    mouse().DoubleClick(Qt::MiddleButton, QPoint(50, 40));
    EXPECT_DOUBLE_EQ(view().GetZoom(), 1.0);
    // At zoom 2 and scroll (100,60) the click at (50,40) lies over map point (75,50). To keep that
    // point under the cursor at 100 % the scroll must be 75 - 50 = 25 and 50 - 40 = 10.
    EXPECT_EQ(Scroll(view()), CPoint(25, 10));
    // At 100 % a double-click changes nothing.
    mouse().DoubleClick(Qt::MiddleButton, QPoint(300, 200));
    EXPECT_DOUBLE_EQ(view().GetZoom(), 1.0);
    EXPECT_EQ(Scroll(view()), CPoint(25, 10));
}

TEST_F(MapInputTest, EndOfPanMessageLetsGoOfTheMap) {
    const QPoint empty = EmptyPoint(view(), Client().adjusted(100, 100, -100, -100));
    const CPoint scroll = Scroll(view());
    mouse().Press(Qt::LeftButton, empty);
    mouse().Move(empty + QPoint(-10, 0));
    ASSERT_TRUE(view().IsPanning());
    // The view holds the mouse capture while it pans, and ending the pan has to give it back.
    EXPECT_EQ(CWnd::GetCapture(), &view());
    // Sent while the left button is still down, so the pan ends by the message and not by a
    // release.
    EXPECT_EQ(view().SendMessage(CTopologyView::kMsgEndPan), 0);
    EXPECT_FALSE(view().IsPanning());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    mouse().Move(empty + QPoint(-50, -50));
    mouse().Release(Qt::LeftButton, empty + QPoint(-50, -50));
    // Only the first move of 10 pixels counts; the later move and the release, with no pan under
    // way, leave the page where it is.
    EXPECT_EQ(Scroll(view()), CPoint(scroll.x + 10, scroll.y));
}

TEST_F(MapInputTest, CtrlZUndoesADragInATabbedPageAndCtrlYRedoesIt) {
    RouteKeysLikeTheApplication();
    const QPoint devAt = ClientOf(view(), m_dev->Center());
    const QPoint centre = m_dev->Center();
    mouse().Drag(Qt::LeftButton, devAt, devAt + QPoint(40, 30));
    ASSERT_EQ(m_dev->Center(), centre + QPoint(40, 30));
    // Cleared after the drag, so the mark checked below can only come from the undo.
    map().SetModified(false);

    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_dev->Center(), centre);
    EXPECT_TRUE(map().IsModified()) << "an undone step is a change of the page";
    // One key press is one step: a second has nothing left to take back.
    QTest::keyClick(surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_dev->Center(), centre);
    QTest::keyClick(surface(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m_dev->Center(), centre + QPoint(40, 30));
    // Without Ctrl the keys do nothing.
    QTest::keyClick(surface(), Qt::Key_Z);
    EXPECT_EQ(m_dev->Center(), centre + QPoint(40, 30));
}

TEST_F(MapInputTest, UndoAndRedoCommandsAreEnabledExactlyWhenTheListCanStep) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool undo;
        bool redo;
    };
    const QPoint devAt = ClientOf(view(), m_dev->Center());
    const QPoint centre = m_dev->Center();
    // The steps build on each other and must stay in this order: redo needs the undo before it,
    // and the last two show that a read-only page blocks the commands without losing the list.
    const Step steps[] = {
        {"fresh page", [] {}, false, false},
        {"after a drag", [&] { mouse().Drag(Qt::LeftButton, devAt, devAt + QPoint(40, 30)); }, true, false},
        {"after undo", [&] { frame().SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo); }, false, true},
        {"after redo", [&] { frame().SendMessage(WM_COMMAND, CTopologyBaseView::kCmdRedo); }, true, false},
        {"read-only", [&] { edit().SetType(canvas::kEditReadOnly); }, false, false},
        {"editable again", [&] { edit().SetType(canvas::kEditSelect); }, true, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(UpdateEnabled(frame(), CTopologyBaseView::kCmdUndo), s.undo) << s.what;
        EXPECT_EQ(UpdateEnabled(frame(), CTopologyBaseView::kCmdRedo), s.redo) << s.what;
    }
    EXPECT_EQ(m_dev->Center(), centre + QPoint(40, 30));
    // On a read-only page the command changes nothing.
    edit().SetType(canvas::kEditReadOnly);
    frame().SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo);
    EXPECT_EQ(m_dev->Center(), centre + QPoint(40, 30));
}

TEST_F(MapInputTest, DoubleClickEditsATextNoteOrFreeLabelInPlaceAsOneUndoStep) {
    // Texts and notes keep one text, labels their lines.
    const auto textOf = [](const canvas::CCompBase* c) {
        if (const auto* t = dynamic_cast<const canvas::CCompText*>(c))
            return t->GetText();
        // The cast is unchecked and rests on the loop below creating nothing but texts, notes and
        // labels.
        const auto& lines = static_cast<const canvas::CCompLabel*>(c)->GetTexts();
        return lines.empty() ? std::string() : lines.front();
    };
    for (std::uint16_t type : {canvas::kTypeText, canvas::kTypeMapNote, canvas::kTypeLabel}) {
        SCOPED_TRACE(type);
        // A text on empty space in view.
        const QRect spot = EmptyRect(view(), Client().adjusted(20, 20, -20, -20), QSize(120, 30));
        // The text of an earlier turn stays on the page, so every turn needs a free spot of its
        // own.
        ASSERT_FALSE(spot.isEmpty());
        std::unique_ptr<canvas::CCompBase> owned;
        if (type == canvas::kTypeLabel) {
            auto label = std::make_unique<canvas::CCompLabel>();
            label->SetTexts({"Core room"}); // a free label: value type 0
            owned = std::move(label);
        } else {
            auto note = std::make_unique<canvas::CCompText>(type);
            note->SetText("Core room");
            owned = std::move(note);
        }
        // The spot was found in window coordinates, while a component's rectangle is in map
        // coordinates.
        const CPoint topLeft = view().ClientToMap(CPoint(spot.left(), spot.top()));
        owned->SetRect(QRect(topLeft.x, topLeft.y, 120, 30));
        // The map takes over the component here; the pointer it returns is the one to use from now
        // on, as the moved-from owner is empty.
        canvas::CCompBase* text = map().AddComponent(std::move(owned));
        const QPoint at = ClientOf(view(), text->GetRect().center());
        ASSERT_EQ(view().HitTest(CPoint(at.x(), at.y())), text);
        // Taken after the component is added, so the counts below measure the text edit alone,
        // whatever the list already holds.
        const std::size_t steps = edit().GetCommandsControler().GetUndoCount();

        mouse().DoubleClick(Qt::LeftButton, at);
        // This pointer is good only until the edit ends; the checks after that ask the view again.
        CEdit* editor = view().GetTextEditCtrl();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(view().GetEditingObject(), text);
        EXPECT_STREQ(editor->GetWindowText().GetString(), "Core room");
        editor->SetWindowText("Core room B");
        // A press elsewhere on the map ends the edit and keeps the text.
        const QPoint away = EmptyPoint(view(), Client().adjusted(40, 40, -40, -40));
        mouse().Click(Qt::LeftButton, away);
        EXPECT_EQ(view().GetTextEditCtrl(), nullptr);
        EXPECT_EQ(textOf(text), "Core room B");
        EXPECT_EQ(edit().GetCommandsControler().GetUndoCount(), steps + 1);
        frame().SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo);
        EXPECT_EQ(textOf(text), "Core room");

        // Escape in the editor leaves the text and the undo list alone.
        mouse().DoubleClick(Qt::LeftButton, at);
        ASSERT_NE(view().GetTextEditCtrl(), nullptr);
        view().GetTextEditCtrl()->SetWindowText("thrown away");
        QTest::keyClick(view().GetTextEditCtrl()->GetWidget(), Qt::Key_Escape);
        // The editor need not be gone when the key press returns, so events are pumped until the
        // view reports none.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return view().GetTextEditCtrl() == nullptr; }, 2000,
                                           "the editor to close"));
        EXPECT_EQ(textOf(text), "Core room");
        EXPECT_EQ(edit().GetCommandsControler().GetUndoCount(), steps);
        // The step undone above can still be redone, so the abandoned edit put nothing in its
        // place.
        EXPECT_TRUE(edit().GetCommandsControler().CanRedo());

        // A read-only page opens no editor.
        edit().SetType(canvas::kEditReadOnly);
        mouse().DoubleClick(Qt::LeftButton, at);
        EXPECT_EQ(view().GetTextEditCtrl(), nullptr);
        edit().SetType(canvas::kEditSelect);
        // Leaves the next type an editable page with nothing selected.
        edit().SelectClear();
    }
}

TEST_F(MapInputTest, CropCommandFitsThePageToWhatItHoldsAndShowsItWhole) {
    map().SetNetMapSize(QSize(6000, 5000));
    view().OnSetZoom(4.0);
    view().ScrollToPosition(CPoint(900, 500));
    // Cleared first, so the mark checked at the end comes from the crop.
    map().SetModified(false);
    frame().SendMessage(WM_COMMAND, CTopologyView::kCmdCropMapAndResetScroll);
    const QRect extent = map().GetExtent();
    const QSize size = map().GetNetMapSize();
    // The cropped page must reach past its content by less than 100 units on the right and at the
    // bottom: with content ending at 1000, a width from 1001 to 1099 passes.
    EXPECT_GT(size.width(), extent.right());
    EXPECT_GT(size.height(), extent.bottom());
    EXPECT_LT(size.width(), extent.right() + 100);
    EXPECT_LT(size.height(), extent.bottom() + 100);
    const QSize zoomed = map().GetZoomSize();
    // The view's scrolling area has to match the new page at the new zoom, not the size set before
    // the crop.
    EXPECT_EQ(view().GetTotalSize(), CSize(zoomed.width(), zoomed.height()));
    // What the page holds is in the window, at a zoom of the zoom range.
    CRect client;
    view().GetClientRect(&client);
    const canvas::MapViewport vp = view().GetViewport();
    // Turns the window's two opposite corners into map points, which gives the part of the map on
    // show.
    const QRect shown(vp.WindowToMap(QPoint(0, 0)), vp.WindowToMap(QPoint(client.Width(), client.Height())));
    EXPECT_TRUE(shown.contains(extent)) << "the whole page in view";
    EXPECT_LT(view().GetZoom(), 4.0);
    EXPECT_TRUE(map().IsModified());
}
