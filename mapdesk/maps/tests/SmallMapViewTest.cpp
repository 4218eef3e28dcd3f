// The small map view of previews and hidden frames: its zoom bar and corner
// buttons as plain controls, and the view that offers them the mouse before
// the map, tells the engineer what this platform lacks and leaves out the big
// view's menu, middle button and in-place editor.
#include "MapViewFixture.h"

#include "maps/CBmpButton.h"
#include "maps/CBmpZoomBar.h"
#include "maps/CExTopView.h"

#include "canvas/CMapEditCtrl.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include "win32/Messages.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace maptest;

namespace {

// Three flat pictures of 10 x 8 in a strip, one colour each.
QPixmap Strip(std::initializer_list<QColor> colours) {
    // Three colours give a strip of 30 x 8, with the pictures side by side in the order of the
    // list.
    QPixmap strip(10 * static_cast<int>(colours.size()), 8);
    QPainter p(&strip);
    int x = 0;
    for (const QColor& c : colours) {
        p.fillRect(x, 0, 10, 8, c);
        x += 10;
    }
    return strip;
}

// The pictures are of one flat colour, so the pixel at the button's centre tells which of them was
// drawn. The button has to lie inside the 200 x 60 image for that pixel to exist.
QColor DrawnColour(const CBmpButton& button) {
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    button.Draw(p, QPoint(0, 0));
    p.end();
    return image.pixelColor(button.GetRect().center());
}

} // namespace

TEST(SmallMapControls, AButtonSendsItsCommandOnlyForAClickCompletedOnIt) {
    CBmpButton button;
    ASSERT_TRUE(button.Load(Strip({Qt::red, Qt::green, Qt::blue}), 0, 3));
    // The size is that of one picture, not of the whole 30 x 8 strip.
    EXPECT_EQ(button.GetSize(), QSize(10, 8));
    std::vector<UINT> sent;
    button.SetCommand(77, [&](UINT id) { sent.push_back(id); });
    button.SetPosition(QPoint(100, 10));
    // The button covers x 100 to 109 and y 10 to 17, so the first point is inside it and the
    // second is level with it but 40 pixels to its left.
    const QPoint on(104, 13), off(60, 13);
    struct Case {
        const char* what;
        QPoint down, up;
        bool takesDown, takesUp;
        size_t commands;
    };
    // The press decides who owns the release. Pressed on the button, the release is taken even
    // away from it, though no command goes out; pressed elsewhere, a release over the button is
    // refused and left for others.
    for (const Case& c : {Case{"click on it", on, on, true, true, 1},
                          Case{"pressed on it, dragged off", on, off, true, true, 0},
                          Case{"pressed beside it, released on it", off, on, false, false, 0}}) {
        sent.clear();
        EXPECT_EQ(button.DoButtonDown(c.down), c.takesDown) << c.what;
        EXPECT_EQ(button.DoButtonUp(c.up), c.takesUp) << c.what;
        // The parentheses build a list of that many copies of 77, so none or one here; braces
        // would make a list of two numbers.
        EXPECT_EQ(sent, std::vector<UINT>(c.commands, 77u)) << c.what;
        EXPECT_FALSE(button.IsPressed()) << c.what;
    }
    sent.clear();

    // A hidden button takes nothing.
    button.SetVisible(false);
    EXPECT_FALSE(button.HitTest(on));
    EXPECT_FALSE(button.DoButtonDown(on));
    EXPECT_FALSE(button.DoButtonUp(on));
    EXPECT_TRUE(sent.empty());
}

TEST(SmallMapControls, AButtonShowsTheLookOfItsState) {
    CBmpButton button;
    ASSERT_TRUE(button.Load(Strip({Qt::red, Qt::green, Qt::blue}), 0, 3));
    button.SetPosition(QPoint(20, 20));
    // With its corner at (20, 20) the button reaches to (29, 27).
    const QPoint on(25, 24), off(5, 5);
    EXPECT_EQ(DrawnColour(button), QColor(Qt::red));
    EXPECT_TRUE(button.DoMouseMove(on));
    // The result tells whether the look changed, not whether the mouse is over the button.
    EXPECT_FALSE(button.DoMouseMove(on)) << "no change, no repaint";
    EXPECT_EQ(DrawnColour(button), QColor(Qt::green));
    button.DoButtonDown(on);
    EXPECT_EQ(DrawnColour(button), QColor(Qt::blue));
    // Dragged off while held it looks raised, and pressed again when back.
    EXPECT_TRUE(button.DoMouseMove(off));
    EXPECT_EQ(button.GetState(), CBmpButton::kNormal);
    button.DoMouseMove(on);
    EXPECT_EQ(button.GetState(), CBmpButton::kPressed);
    // The mouse is still over the button at the release, so it goes back to the hot look and not
    // to the normal one.
    button.DoButtonUp(on);
    EXPECT_EQ(button.GetState(), CBmpButton::kHot);

    // Pictures later in a strip, and a strip of one picture for every look.
    CBmpButton later;
    // The two numbers are the first picture and how many there are. Starting at 1, green is the
    // normal look and blue the hot one, and no picture is left for the pressed look.
    ASSERT_TRUE(later.Load(Strip({Qt::red, Qt::green, Qt::blue}), 1, 2));
    EXPECT_EQ(DrawnColour(later), QColor(Qt::green));
    later.DoButtonDown(later.GetRect().center());
    EXPECT_EQ(DrawnColour(later), QColor(Qt::blue)) << "the last picture stands in for the pressed look";
    CBmpButton single;
    ASSERT_TRUE(single.Load(Strip({Qt::yellow}), 0, 1));
    single.DoButtonDown(single.GetRect().center());
    EXPECT_EQ(DrawnColour(single), QColor(Qt::yellow));
    EXPECT_FALSE(CBmpButton().Load(QPixmap(), 0, 3));
}

TEST(SmallMapControls, TheZoomBarStepsSlidesAndKeepsItsRange) {
    CBmpZoomBar bar;
    bar.SetPosition(QPoint(10, 20));
    // The largest zoom comes first, then the smallest, the step and the zoom to start with.
    bar.SetRange(5.0, 0.1, 0.25, 1.0);
    std::vector<double> chosen;
    bar.SetAction([&](double z) { chosen.push_back(z); });
    const QPoint plus = bar.PlusRect().center(), minus = bar.MinusRect().center();
    const QRect track = bar.TrackRect();

    EXPECT_TRUE(bar.DoButtonDown(plus));
    EXPECT_TRUE(bar.DoButtonUp(plus));
    // One step from 1.0 gives 1.25. The action is told once for the whole click, not for the press
    // and the release separately.
    EXPECT_EQ(chosen, std::vector<double>{1.25});
    bar.DoButtonDown(minus);
    bar.DoButtonUp(minus);
    EXPECT_DOUBLE_EQ(bar.GetZoom(), 1.0);
    // At either end of the range a step changes nothing and tells nobody.
    chosen.clear();
    // Setting the zoom from code does not call the action, otherwise the list would not be empty
    // below.
    bar.SetZoom(5.0);
    bar.DoButtonDown(plus);
    bar.DoButtonUp(plus);
    bar.SetZoom(0.1);
    bar.DoButtonDown(minus);
    bar.DoButtonUp(minus);
    EXPECT_TRUE(chosen.empty());
    EXPECT_DOUBLE_EQ(bar.GetZoom(), 0.1);

    // The track: the top is the largest zoom, the bottom the smallest, the
    // middle their geometric mean; a held thumb follows the mouse until the
    // button is released.
    bar.DoButtonDown(QPoint(track.center().x(), track.top()));
    EXPECT_DOUBLE_EQ(bar.GetZoom(), 5.0);
    // A point 30 pixels below the track is held to its lower end, so the zoom stays within the
    // range.
    EXPECT_TRUE(bar.DoMouseMove(QPoint(track.center().x(), track.bottom() + 30)));
    EXPECT_DOUBLE_EQ(bar.GetZoom(), 0.1);
    bar.DoMouseMove(QPoint(track.center().x(), track.top() + (track.height() - 1) / 2));
    // The geometric mean is the square root of 5.0 x 0.1, about 0.707, where an even scale would
    // give 2.55. The margin of 0.1 allows for the middle being rounded to a whole pixel.
    EXPECT_NEAR(bar.GetZoom(), std::sqrt(0.5), 0.1);
    // The release ends the hold wherever it happens, here far from the track, so the next move is
    // no longer the bar's.
    EXPECT_TRUE(bar.DoButtonUp(QPoint(0, 0)));
    EXPECT_FALSE(bar.DoMouseMove(QPoint(track.center().x(), track.top())));
    // Each row of the track must survive the way to a zoom and back, or the thumb would jump away
    // from the pixel that was clicked.
    for (int y = track.top(); y <= track.bottom(); ++y)
        EXPECT_EQ(bar.TrackYOfZoom(bar.ZoomAtTrackY(y)), y);

    // A press between the parts is the bar's; one beside the bar is not.
    chosen.clear();
    // Three pixels under the plus is inside the bar but on none of its parts; the assertion checks
    // that before the point is used.
    const QPoint gap(bar.BarRect().center().x(), bar.PlusRect().bottom() + 3);
    ASSERT_EQ(bar.HitTest(gap), CBmpZoomBar::kPartNone);
    EXPECT_TRUE(bar.DoButtonDown(gap));
    EXPECT_TRUE(bar.DoButtonUp(gap));
    EXPECT_FALSE(bar.DoButtonUp(gap)) << "only a press on the bar makes its release the bar's";
    EXPECT_FALSE(bar.DoButtonDown(bar.BarRect().topRight() + QPoint(5, 5)));
    EXPECT_TRUE(chosen.empty());
    bar.SetVisible(false);
    EXPECT_FALSE(bar.DoButtonDown(plus));
}

namespace {

// Shows the sample map in a real frame of fixed size, at zoom 1 and unscrolled. The tests send
// input to the paint widget and place the device under the client point they want to click.
class SmallMapViewTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        // A notice is told once and the calls are counted, so both records are cleared here;
        // without that the numbers would depend on the tests run before.
        outside::ResetNotAvailableNotices();
        outside::ClearCalls();
        m_doc = new CExTopDoc;
        // The document must outlive its frame, because TearDown deletes it after the frame is
        // gone.
        m_doc->m_bAutoDelete = FALSE;
        m_frame = new CFrameWnd;
        CCreateContext ctx;
        ctx.m_pNewViewClass = RUNTIME_CLASS(CExTopView);
        ctx.m_pCurrentDoc = m_doc;
        // Loading the frame with this context creates the view and ties it to the document, so the
        // list of views can be read only after it.
        ASSERT_TRUE(m_frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
        m_view = dynamic_cast<CExTopView*>(m_doc->Views().front());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(m_doc->OnOpenDocument(SamplePackage("Sample Network").string().c_str()));
        m_frame->InitialUpdateFrame(m_doc, TRUE);
        m_frame->MoveWindow(0, 0, 800, 600);
        testsupport::PumpEvents();
        // The tests share this starting point: the same client point stands for the same map point
        // until a test zooms or scrolls.
        m_view->OnSetZoom(1.0);
        m_view->ScrollToPosition(CPoint(0, 0));
        m_surface = m_view->GetPaintWidget();
        ASSERT_NE(m_view->GetNetMap(), nullptr);
        m_device = m_view->GetNetMap()->GetRealDevices().front();
        // The map note lies under the zoom bar's corner; the tests put their
        // device there instead.
        for (const auto& c : m_view->GetNetMap()->GetComponentList())
            if (c->GetType() == canvas::kTypeMapNote)
                m_note = c.get();
        ASSERT_NE(m_note, nullptr);
        // The new place is away from the points (300, 250) and (600, 500) that the tests click at
        // zoom 1.
        m_note->SetRect(QRect(420, 420, 150, 30));
    }
    void TearDown() override {
        // The listener is a child window of the frame, so it goes before its parent does.
        m_listener.reset();
        // TearDown also runs after a failed assertion in SetUp, when there may be no frame yet.
        if (m_frame)
            m_frame->DestroyWindow();
        // Events left over from closing the frame are handled while the document still exists.
        testsupport::PumpEvents();
        delete m_doc;
        MapViewTest::TearDown();
    }

    canvas::CMapEditCtrl& Edit() { return *m_view->GetMapEditCtrl(); }
    // Moves the device so that its centre lies under a client point.
    void PutDeviceUnder(QPoint client) {
        // The conversion uses the current zoom and scroll position, so a test has to set both
        // before it places the device.
        const CPoint m = m_view->ClientToMap(CPoint(client.x(), client.y()));
        const QRect r = m_device->GetRect();
        m_device->SetRect(QRect(QPoint(m.x - r.width() / 2, m.y - r.height() / 2), r.size()));
        // Another component lying over the device would take the click in its place. A failure
        // here leaves only this helper, and the test itself runs on.
        ASSERT_EQ(m_view->HitTest(CPoint(client.x(), client.y())), m_device);
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(m_surface, button, {}, at);
        // Whatever the click has posted is delivered before the test looks at the result.
        testsupport::PumpEvents();
    }
    void Wheel(QPoint at, int delta) {
        // The turn goes in as an angle, where 120 is one notch of an ordinary wheel and a positive
        // value turns away from the user.
        QWheelEvent e(QPointF(at), QPointF(m_surface->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_surface, &e);
    }
    ClickListener& Listener() {
        // The listener is created and registered with the view on the first call only. Later calls
        // return it without registering it again, so a test that took it away must set it back
        // itself.
        if (!m_listener) {
            m_listener = std::make_unique<ClickListener>();
            EXPECT_TRUE(m_listener->Create(nullptr, "listener", WS_CHILD, CRect(), m_frame, 1));
            m_view->SetNotifyWindow(m_listener.get());
        }
        return *m_listener;
    }
    int CallsOf(const std::string& call) const {
        // The list is kept in a variable so that both ends of the count belong to the same list.
        const auto calls = outside::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    CExTopDoc* m_doc = nullptr;
    CFrameWnd* m_frame = nullptr;
    CExTopView* m_view = nullptr;
    QWidget* m_surface = nullptr;
    canvas::CCompDevice* m_device = nullptr;
    canvas::CCompBase* m_note = nullptr;
    std::unique_ptr<ClickListener> m_listener;
};

// These are the log entries that CallsOf compares whole. The log grows with each request, even
// when the message box is not shown a second time.
const std::string kMonitorCall = std::string("NotAvailable:") + WatchpaneCenter::kInstantMonitor;
const std::string kReaderCall = std::string("NotAvailable:") + NotepanelCenter::kDesignReader;
const std::string kHideTipCall = "NotepanelCenter::HideTip 0";

} // namespace

TEST_F(SmallMapViewTest, TheControlsSitInTheTopCornersOfAWindowWithoutScrollBars) {
    auto* area = qobject_cast<QAbstractScrollArea*>(m_view->GetWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    // The second, smaller size shows that the buttons are placed again when the window changes and
    // do not keep their first position.
    for (QSize size : {QSize(800, 600), QSize(420, 300)}) {
        m_frame->MoveWindow(0, 0, size.width(), size.height());
        testsupport::PumpEvents();
        const int cx = m_surface->width();
        EXPECT_EQ(cx, m_view->GetWidget()->width()) << "the whole window is client area";
        const CBmpButton& reader = m_view->GetReaderButton();
        const CBmpButton& monitor = m_view->GetMonitorButton();
        EXPECT_EQ(reader.GetPosition(), QPoint(cx - reader.GetWidth() - 6, 10));
        // The 12 is the margin of 6 at the edge and another 6 between the buttons. With a client
        // width of 800 and both buttons 20 wide, the reader is at 774 and the monitor at 748. The
        // reader's room is kept free even while it is hidden.
        EXPECT_EQ(monitor.GetPosition(), QPoint(cx - reader.GetWidth() - monitor.GetWidth() - 12, 10));
        EXPECT_EQ(m_view->GetZoomBar().GetPosition(), QPoint(10, 20));
    }
    // The pictures are the resource library's.
    EXPECT_EQ(m_view->GetMonitorButton().GetSize(), QSize(20, 20));
    EXPECT_EQ(m_view->GetZoomBar().BarRect().size(), QSize(16, 78));
    EXPECT_TRUE(m_view->GetMonitorButton().IsVisible());
    EXPECT_FALSE(m_view->GetReaderButton().IsVisible()) << "the reader button waits for the mini map";
}

TEST_F(SmallMapViewTest, ScrollingKeepsTheControlsInTheCorner) {
    // This shows the reader button too, so that all three controls are there to compare.
    m_view->SetButtonsVisible(true);
    m_view->OnSetZoom(3.0);
    m_view->GetZoomBar().SetZoom(3.0);
    const auto shot = [&](CPoint scroll) {
        m_view->ScrollToPosition(scroll);
        testsupport::PumpEvents();
        return m_view->GetWidget()->grab().toImage();
    };
    const QImage top = shot(CPoint(0, 0));
    const QImage scrolled = shot(CPoint(240, 180));
    // On a map too small to scroll, both pictures would be alike and the comparison below would
    // prove nothing.
    ASSERT_EQ(m_view->GetScrollPosition(), CPoint(240, 180)) << "the map is larger than the window";
    for (const QRect& r : {m_view->GetMonitorButton().GetRect(), m_view->GetReaderButton().GetRect(),
                           m_view->GetZoomBar().BarRect()}) {
        // Only the inside is compared, 3 pixels in from each edge, so that a difference at the rim
        // does not count.
        const QRect inside = r.adjusted(3, 3, -3, -3);
        EXPECT_EQ(top.copy(inside), scrolled.copy(inside));
    }
    EXPECT_NE(top, scrolled) << "the map itself has moved";
}

TEST_F(SmallMapViewTest, AClickOnAControlNeverReachesTheMapAndOneBesideThemSelects) {
    // The monitor button opens a message box, which has to be answered and recorded or the test
    // would wait for it.
    testsupport::ModalAnswerers answers;
    std::vector<std::string> texts;
    answers.RecordMessageBoxes(texts);
    // The listener is registered before the first click, so an empty list later means that nothing
    // was reported, not that nobody listened.
    ClickListener& listener = Listener();
    CBmpZoomBar& bar = m_view->GetZoomBar();
    const QPoint gap(bar.BarRect().center().x(), bar.PlusRect().bottom() + 3);
    struct Case {
        const char* what;
        QPoint at;
        double zoomAfter;
    };
    // The expected zoom for the track comes from the bar's own mapping of the row clicked, so it
    // holds whatever the track's height is.
    for (const Case& c :
         {Case{"monitor button", m_view->GetMonitorButton().GetRect().center(), 1.0},
          Case{"zoom in", bar.PlusRect().center(), 1.25},
          Case{"zoom track", bar.TrackRect().center(), bar.ZoomAtTrackY(bar.TrackRect().center().y())},
          Case{"between the bar's parts", gap, 1.0}}) {
        // The case before may have changed the zoom and the scroll position. Both are put back
        // before the device is placed, since its place depends on them.
        m_view->OnSetZoom(1.0);
        bar.SetZoom(1.0);
        m_view->ScrollToPosition(CPoint(0, 0));
        // The device lies right under the control, so a click that got through to the map would
        // select it.
        PutDeviceUnder(c.at);
        Edit().SelectClear();
        Click(c.at);
        EXPECT_EQ(Edit().GetSelectCount(), 0) << c.what;
        // The view and its bar each hold a zoom, and a click has to leave them equal.
        EXPECT_DOUBLE_EQ(m_view->GetZoom(), c.zoomAfter) << c.what;
        EXPECT_DOUBLE_EQ(bar.GetZoom(), c.zoomAfter) << c.what;
    }
    EXPECT_TRUE(listener.clicked.empty());

    // A hidden button takes nothing: the device beneath is clicked.
    m_view->OnSetZoom(1.0);
    // The button is hidden, but its rectangle is still kept up to date and gives the point to
    // click.
    const QPoint readerAt = m_view->GetReaderButton().GetRect().center();
    PutDeviceUnder(readerAt);
    Click(readerAt);
    EXPECT_TRUE(Edit().IsSelected(m_device));
    EXPECT_EQ(listener.clicked, std::vector<const canvas::CCompBase*>{m_device});

    // Beside the controls the click selects and is reported.
    Edit().SelectClear();
    listener.clicked.clear();
    PutDeviceUnder(QPoint(300, 250));
    Click(QPoint(300, 250));
    EXPECT_TRUE(Edit().IsSelected(m_device));
    EXPECT_EQ(listener.clicked, std::vector<const canvas::CCompBase*>{m_device});
    // A click on a button with a device selected is not a device click.
    listener.clicked.clear();
    Click(m_view->GetMonitorButton().GetRect().center());
    EXPECT_TRUE(listener.clicked.empty());
    EXPECT_TRUE(Edit().IsSelected(m_device)) << "the selection stays as it was";
    // The monitor button was clicked twice, once in the loop and once just above.
    EXPECT_EQ(texts.size(), 1u) << "the monitor button tells its notice once";
}

TEST_F(SmallMapViewTest, ADeviceClickIsReportedOnlyToAWindowThatAskedForIt) {
    // At this point no window has asked for clicks, so the view must manage the selection without
    // one.
    PutDeviceUnder(QPoint(300, 250));
    Click(QPoint(300, 250));
    EXPECT_TRUE(Edit().IsSelected(m_device));
    ClickListener& listener = Listener();
    // Listener() has just registered the window, so it is taken away again to show that the view
    // stops reporting.
    m_view->SetNotifyWindow(nullptr);
    Click(QPoint(300, 250));
    EXPECT_TRUE(listener.clicked.empty());
    m_view->SetNotifyWindow(&listener);
    // The device is selected already, so the report follows from the click and not from a change
    // of the selection.
    Click(QPoint(300, 250));
    EXPECT_EQ(listener.clicked, std::vector<const canvas::CCompBase*>{m_device});
    // Empty space clears the selection: nothing to report.
    listener.clicked.clear();
    Click(QPoint(600, 500));
    EXPECT_EQ(Edit().GetSelectCount(), 0);
    EXPECT_TRUE(listener.clicked.empty());
}

TEST_F(SmallMapViewTest, TheMonitorButtonSaysItIsMissingAndTheReaderButtonAsksTheReader) {
    testsupport::ModalAnswerers answers;
    std::vector<std::string> texts;
    answers.RecordMessageBoxes(texts);

    const QPoint monitorAt = m_view->GetMonitorButton().GetRect().center();
    Click(monitorAt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Instant monitoring is not available on this platform.");
    EXPECT_FALSE(m_view->IsInstantMonitorActive());
    // The second press reaches the monitoring module again, which has said
    // its piece already.
    Click(monitorAt);
    EXPECT_EQ(texts.size(), 1u);
    // Both presses are in the log although only one box was shown, so it is the notice that is
    // held back and not the request.
    EXPECT_EQ(CallsOf(kMonitorCall), 2);
    EXPECT_FALSE(m_view->IsInstantMonitorActive());

    // The reader button reads the current object; with none it does nothing.
    m_view->SetButtonsVisible(true);
    const QPoint readerAt = m_view->GetReaderButton().GetRect().center();
    Edit().SelectClear();
    Click(readerAt);
    EXPECT_EQ(CallsOf(kReaderCall), 0);
    EXPECT_EQ(CallsOf(kHideTipCall), 0);
    // A device has no label tip: the reader forgets its hover memo and
    // hides its tip, and says nothing.
    Edit().SetObjectSelect(m_device);
    Click(readerAt);
    EXPECT_EQ(CallsOf(kHideTipCall), 1);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(CallsOf(kReaderCall), 0);

    // Hidden again, the buttons leave the click to the map.
    m_view->SetButtonsVisible(false);
    Edit().SelectClear();
    PutDeviceUnder(monitorAt);
    Click(monitorAt);
    EXPECT_TRUE(Edit().IsSelected(m_device));
    // The count has not moved, so the hidden button did not act alongside the map.
    EXPECT_EQ(CallsOf(kMonitorCall), 2);
}

TEST_F(SmallMapViewTest, UndoAndRedoKeysWorkInTheSmallViewWithEitherLetterCase) {
    // The local copy lets the filter hold the frame itself and not the test object.
    CFrameWnd* frame = m_frame;
    // The shortcuts are handled while a message is offered up the windows, before it is
    // dispatched, so the test has to supply that step of the application's message pump.
    win32::SetMessageFilter([frame](MSG& m) { return frame->WalkPreTranslateTree(&m) != FALSE; });
    m_surface->setFocus();
    // Control alone stands for the small letter, and Shift with it for the capital.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        // The rectangle is read anew in each round, because the first one ends with the move
        // redone: the second starts 10 to the right and ends 20 to the right of the first
        // position.
        const QRect before = m_device->GetRect();
        auto bundle = std::make_unique<canvas::CXCmdMultiple>();
        auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
        cmd->Init(m_view->GetNetMap(), m_device, before);
        cmd->SetNewRect(before.translated(10, 0));
        // The move is carried out here and then handed to the undo list as done, so the first
        // Ctrl+Z has something to take back.
        cmd->Do();
        bundle->AddCommand(std::move(cmd));
        Edit().AddMultiCmdToUndoList(std::move(bundle));
        QTest::keyClick(m_surface, Qt::Key_Z, mods);
        EXPECT_EQ(m_device->GetRect(), before);
        QTest::keyClick(m_surface, Qt::Key_Y, mods);
        EXPECT_EQ(m_device->GetRect(), before.translated(10, 0));
    }
    // The filter is not tied to this test and holds a pointer to its frame, so it is removed
    // before TearDown destroys the frame.
    win32::SetMessageFilter(nullptr);
}

TEST_F(SmallMapViewTest, NoMenuNoMiddleButtonAndNoEditorInTheSmallView) {
    testsupport::ModalAnswerers answers;
    PutDeviceUnder(QPoint(300, 250));
    Click(QPoint(300, 250), Qt::RightButton);
    // The second click is on empty space, where a menu of the map rather than of a device could
    // appear.
    Click(QPoint(600, 500), Qt::RightButton);
    EXPECT_TRUE(answers.Seen().empty()) << "no context menu";

    // The middle button neither grabs the map nor resets the zoom.
    m_view->OnSetZoom(3.0);
    // Zoomed in and scrolled away from the corner, the map has room to move, so a grab by the
    // middle button would show.
    m_view->ScrollToPosition(CPoint(100, 100));
    // The position is read back, since the view may limit what was asked for.
    const CPoint scroll = m_view->GetScrollPosition();
    QTest::mousePress(m_surface, Qt::MiddleButton, {}, QPoint(400, 300));
    QTest::mouseMove(m_surface, QPoint(300, 200));
    QTest::mouseRelease(m_surface, Qt::MiddleButton, {}, QPoint(300, 200));
    QTest::mouseDClick(m_surface, Qt::MiddleButton, {}, QPoint(300, 200));
    EXPECT_EQ(m_view->GetScrollPosition(), scroll);
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), 3.0);
    EXPECT_FALSE(m_view->IsPanning());

    // The wheel zooms as in the big view, and the bar shows the new zoom.
    m_view->OnSetZoom(1.0);
    Wheel(QPoint(300, 250), 120);
    EXPECT_GT(m_view->GetZoom(), 1.0);
    EXPECT_DOUBLE_EQ(m_view->GetZoomBar().GetZoom(), m_view->GetZoom());

    // A double click on the map note opens no editor here.
    m_view->OnSetZoom(1.0);
    m_view->ScrollToPosition(CPoint(0, 0));
    // The note's place is in map coordinates, so its centre is converted to the window before it
    // is clicked.
    const QPoint noteAt = m_view->GetViewport().MapToWindow(m_note->GetRect().center());
    ASSERT_EQ(m_view->HitTest(CPoint(noteAt.x(), noteAt.y())), m_note);
    Click(noteAt);
    // The double click then falls on a note that is already selected, so a missing selection
    // cannot be the reason that no editor opens.
    ASSERT_TRUE(Edit().IsSelected(m_note));
    QTest::mouseDClick(m_surface, Qt::LeftButton, {}, noteAt);
    EXPECT_EQ(m_view->GetEditingText(), nullptr);
    EXPECT_TRUE(answers.Seen().empty());
}
