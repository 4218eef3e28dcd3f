// The design-map frame in the running program: the "Map Note" and "Map Data"
// commands open, switch and close its note area; the main window's zoom box
// and map pane follow the activation of map windows; the main window's map
// and device messages act on the active map.
#include "MapRoad.h"

#include "maps/MapFramePanes.h"
#include "maps/MapNoteWindows.h"
#include "shell/FrameMapMessages.h"

#include "devicedata/CPropertyBar.h"
#include "devicedata/PropertyPaneIds.h"

#include "xtp/TabClientWnd.h"

#include <QListWidget>

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

using namespace maproad;

// Drives the main window and its map windows through commands and window messages, then reads the
// outcome back from the widgets and from the map itself. `frame` is the main window and `m.frame`
// the map's own window, so a command given to the first has to reach the second. Tests open the
// sample through OpenSample and read the note area through its splitter and tab group. Pane
// commands toggle, so each test depends on the state its earlier steps left.
class ChildFrameRoadTest : public MapRoadTest {
protected:
    // Uses EXPECT because a fatal gtest assertion needs a function returning void. A failed open
    // therefore still returns, and callers assert m.frame themselves before using it.
    OpenMap OpenSample() {
        OpenMap m = Open(package);
        EXPECT_NE(m.frame, nullptr);
        EXPECT_NE(m.Page(), nullptr);
        return m;
    }
    static QSplitter* Splitter(const OpenMap& m) {
        return m.frame->GetDockingPaneManager()->GetSplitterContainer()->GetSplitterWidget();
    }
    // With no current tab the index is -1 and Qt gives an empty string, which matches no pane
    // title.
    static QString CurrentTab(const OpenMap& m) {
        QTabWidget* tabs = m.frame->GetDockingPaneManager()->GetSplitterContainer()->GetTabGroup();
        return tabs->tabText(tabs->currentIndex());
    }
    // The note area is the splitter's first widget; a collapsed widget has size 0. value(0) also
    // gives 0 for a splitter without widgets, so 0 alone does not prove that the area exists.
    static int NoteAreaWidth(const OpenMap& m) { return Splitter(m)->sizes().value(0); }
    // The MDI client point at the middle of tab i.
    LPARAM TabPoint(int i) const {
        QMdiArea* area = frame->GetMdiArea();
        auto* bar = area->findChild<QTabBar*>();
        // tabRect is in the bar's own coordinates, while the message carries a point of the MDI
        // area. mapTo needs the area to be an ancestor of the bar, which findChild ensures.
        const QPoint p = bar->mapTo(area, bar->tabRect(i).center());
        return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
    }
};

TEST_F(ChildFrameRoadTest, MapNoteTwiceOpensTheNoteAreaThenClosesIt) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    // The command is a toggle, so the area has to start closed for the first call to be the one
    // that opens it.
    ASSERT_FALSE(m.frame->IsNoteAreaOpen());
    EXPECT_EQ(NoteAreaWidth(m), 0) << "the note area starts collapsed";

    Command(CChildFrame::kCmdMapNote);
    EXPECT_TRUE(m.frame->IsNoteAreaOpen());
    EXPECT_TRUE(m.frame->IsMapNotePaneShown());
    EXPECT_FALSE(m.frame->IsMapDataPaneShown());
    EXPECT_EQ(CurrentTab(m), "Map Note");
    EXPECT_GT(NoteAreaWidth(m), 300) << "the open button gives the area its width";
    // The pane holds the page's note window, which shows the page's note.
    CQVDockingPane* note = m.frame->GetDockingPaneManager()->FindPane(CChildFrame::kPaneMapNote);
    ASSERT_TRUE(note && note->IsValid());
    // Compares pointers: the pane must hold the very window the page hands out, not a second one
    // showing the same text.
    EXPECT_EQ(note->GetChild(), m.Page()->GetMapNoteWnd());
    auto* edit = qobject_cast<QPlainTextEdit*>(note->GetChild()->GetWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText().toStdString(), maps::MapNoteText(*m.Map()));
    // What the engineer types is the page's note.
    edit->setPlainText("Core moved to rack 4");
    // setPlainText raises Qt's textChanged as typing does. No events are pumped before this check,
    // so the edit has to reach the map at once.
    EXPECT_EQ(maps::MapNoteText(*m.Map()), "Core moved to rack 4");
    EXPECT_TRUE(m.Map()->IsModified());

    Command(CChildFrame::kCmdMapNote);
    EXPECT_FALSE(m.frame->IsNoteAreaOpen());
    EXPECT_FALSE(m.frame->IsMapNotePaneShown());
    EXPECT_EQ(NoteAreaWidth(m), 0);
    // The edit marked the map modified; clearing the flag lets the test end with an unmodified
    // map.
    m.Map()->SetModified(false);
}

TEST_F(ChildFrameRoadTest, MapDataWhileTheNoteShowsSwitchesPanesWithoutClosing) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    Command(CChildFrame::kCmdMapNote);
    ASSERT_TRUE(m.frame->IsMapNotePaneShown());

    // The area is already open, but on the other pane, so this command switches; only repeating
    // the command of the pane that shows closes the area.
    Command(CChildFrame::kCmdMapData);
    EXPECT_TRUE(m.frame->IsNoteAreaOpen()) << "switching panes leaves the area open";
    EXPECT_TRUE(m.frame->IsMapDataPaneShown());
    EXPECT_FALSE(m.frame->IsMapNotePaneShown());
    EXPECT_EQ(CurrentTab(m), "Map Data");
    CMapDataWnd* data = m.Page()->GetMapDataWnd();
    ASSERT_NE(data, nullptr);
    auto* list = qobject_cast<QListWidget*>(data->GetWidget());
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> devices = maps::MapDataLines(*m.Map());
    // Guards both front() and item(0) below, which need at least one line.
    ASSERT_FALSE(devices.empty());
    ASSERT_EQ(list->count(), static_cast<int>(devices.size()));
    EXPECT_EQ(list->item(0)->text().toStdString(), devices.front());
    // A change of the page reaches the list when the pane is refreshed.
    const std::string renamed = devices.front() + "-new";
    // The payload belongs to this test and has to live until SendMessage, which returns after the
    // frame has handled it.
    LentFramePayload<shell::DeviceFieldChange> change(devices.front(), renamed);
    frame->SendMessage(shell::WM_QV_CHANGE_DEVICE_NAME, static_cast<WPARAM>(change.Handle()), 0);
    // The rename changes the map; the list is only checked after this refresh command to the page
    // and a turn of the event loop.
    m.Page()->SendMessage(WM_COMMAND, CTopologyView::kCmdRefreshMapDataPane, 0);
    testsupport::PumpEvents(10);
    EXPECT_EQ(list->item(0)->text().toStdString(), renamed);

    // Map Data again closes the area; from closed it opens on Map Data.
    Command(CChildFrame::kCmdMapData);
    EXPECT_FALSE(m.frame->IsNoteAreaOpen());
    Command(CChildFrame::kCmdMapData);
    EXPECT_TRUE(m.frame->IsMapDataPaneShown());
}

TEST_F(ChildFrameRoadTest, TheRibbonsMapNoteAndAnalyseMapButtonsReachTheFramesPanes) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    Command(CTopologyView::kCmdShowMapNote);
    EXPECT_TRUE(m.frame->IsMapNotePaneShown());
    // Enabled and checked states are worked out in the update pass, so it is run by hand before
    // the action is read.
    frame->GetCommandBars()->UpdateCommandBars();
    QAction* button = frame->GetCommandBars()->GetAction(CTopologyView::kCmdShowMapNote);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isChecked());

    // "Analyse Map" switches to the map's data and is checked while it shows.
    Command(CTopologyView::kCmdAnalyseMap);
    EXPECT_TRUE(m.frame->IsMapDataPaneShown());
    frame->GetCommandBars()->UpdateCommandBars();
    QAction* analyse = frame->GetCommandBars()->GetAction(CTopologyView::kCmdAnalyseMap);
    EXPECT_TRUE(analyse->isEnabled());
    EXPECT_TRUE(analyse->isChecked());
    Command(CTopologyView::kCmdAnalyseMap);
    EXPECT_FALSE(m.frame->IsNoteAreaOpen());
}

TEST_F(ChildFrameRoadTest, TheMapBarOffersBothPaneCommandsWithTheirChecks) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    // These are the map window's own command bars, not the main window's as in the ribbon test.
    CXTPCommandBars* bars = m.frame->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    ASSERT_TRUE(bars->HasAction(CChildFrame::kCmdMapNote));
    ASSERT_TRUE(bars->HasAction(CChildFrame::kCmdMapData));
    bars->GetAction(CChildFrame::kCmdMapData)->trigger();
    testsupport::PumpEvents(10);
    bars->UpdateCommandBars();
    EXPECT_TRUE(bars->GetAction(CChildFrame::kCmdMapData)->isChecked());
    EXPECT_FALSE(bars->GetAction(CChildFrame::kCmdMapNote)->isChecked());
}

TEST_F(ChildFrameRoadTest, TheNoteTimerOpensTheAreaForAMapThatAsksForIt) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    ASSERT_NE(m.frame->GetNoteTimer(), 0u) << "the first activation starts the note timer";
    // The flag is set after the timer has started, so the test passes only if the flag is read
    // when the timer fires, not at activation.
    m.Map()->SetShowNoteWhenOpen(true);
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return m.frame->IsMapNotePaneShown(); }, 5000, "note area open"));
    EXPECT_EQ(m.frame->GetNoteTimer(), 0u) << "the timer runs once";
}

TEST_F(ChildFrameRoadTest, LeavingAMapWindowClosesTheMapPaneAndDisablesTheZoomBox) {
    OpenMap first = OpenSample();
    ASSERT_NE(first.frame, nullptr);
    EXPECT_TRUE(frame->IsZoomBoxEnabled()) << "an active map enables the zoom box";

    // The pane is opened by hand first, so that finding it closed later shows the effect of
    // leaving the map window.
    frame->ShowDockingPane(CChildFrame::kMainMapPane, true);
    ASSERT_TRUE(frame->IsPaneOpen(CChildFrame::kMainMapPane));
    const fs::path second = fs::path(HomeFolder()) / "Second Network.map";
    // A copy under another path gives a second map window; the check on the two frames below
    // confirms that they differ.
    fs::copy_file(package, second);
    OpenMap other = Open(second);
    ASSERT_NE(other.frame, nullptr);
    ASSERT_NE(other.frame, first.frame);
    EXPECT_FALSE(frame->IsPaneOpen(CChildFrame::kMainMapPane)) << "the map window left closed pane 167";
    EXPECT_TRUE(frame->IsZoomBoxEnabled()) << "the second map is active";

    // Back to the first map: it becomes the active one again.
    frame->MDIActivate(first.frame);
    testsupport::PumpEvents(10);
    EXPECT_EQ(frame->GetActiveMapView(), first.Page());
    EXPECT_TRUE(frame->IsZoomBoxEnabled());

    // The second map closes first so that another map window remains to take the activation. Only
    // closing the last one may disable the zoom box.
    other.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    EXPECT_TRUE(frame->IsZoomBoxEnabled()) << "the first map is active after the second closed";
    first.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    EXPECT_FALSE(frame->IsZoomBoxEnabled()) << "no map window is active";
}

TEST_F(ChildFrameRoadTest, MapAndDeviceMessagesActOnTheActiveMap) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    const std::vector<std::string> devices = maps::MapDataLines(*m.Map());
    // Two devices are needed: the first is renamed, the second is used for the property request.
    ASSERT_GE(devices.size(), 2u);
    const std::string host = devices.front();

    // 0x48A: a device on the active map is renamed; an unknown host changes nothing.
    const std::string renamed = host + "-renamed";
    // The unknown host goes first, while the map is still unmodified; after the real rename the
    // modified flag could no longer show that nothing happened.
    LentFramePayload<shell::DeviceFieldChange> unknownHost("no-such-host", "x");
    frame->SendMessage(shell::WM_QV_CHANGE_DEVICE_NAME, static_cast<WPARAM>(unknownHost.Handle()), 0);
    EXPECT_EQ(maps::MapDataLines(*m.Map()), devices);
    EXPECT_FALSE(m.Map()->IsModified());
    LentFramePayload<shell::DeviceFieldChange> rename(host, renamed);
    frame->SendMessage(shell::WM_QV_CHANGE_DEVICE_NAME, static_cast<WPARAM>(rename.Handle()), 0);
    EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice(renamed), nullptr);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice(host), nullptr);
    m.Map()->SetModified(false);

    // 0x43D: the heap record is the frame's; the property pane shows the device.
    const uintptr_t request = MakeFramePayload<shell::DevicePropertyRequest>(devices[1]);
    EXPECT_EQ(frame->SendMessage(shell::WM_QV_SHOW_DEVICE_PROPERTY, static_cast<WPARAM>(request), 0), 1);
    ASSERT_NE(frame->GetPropertyBar(), nullptr);
    EXPECT_EQ(frame->GetPropertyBar()->GetCurrentName(), devices[1]);
    EXPECT_EQ(frame->SendMessage(shell::WM_QV_SHOW_DEVICE_PROPERTY, 0, 0), 1) << "no record, nothing done";

    // 0x424: no record gives the active map view; a record with the map's
    // id finds its view and gives the id back.
    LentFramePayload<shell::MapViewAnswer> answer(nullptr);
    // A reference into the payload, so what the frame writes through the handle shows up in `got`
    // without fetching it again.
    CView*& got = answer.Payload().value;
    frame->SendMessage(shell::WM_QV_MAP_VIEW_REQUEST, 0, static_cast<LPARAM>(answer.Handle()));
    EXPECT_EQ(got, m.Page());
    LentFramePayload<shell::MapViewRequest> lentById;
    shell::MapViewRequest& byId = lentById.Payload();
    byId.second = QVGuid2(m.Map()->GetId());
    // Cleared before each further request, otherwise the previous answer would satisfy the check
    // even if the frame wrote nothing.
    got = nullptr;
    frame->SendMessage(shell::WM_QV_MAP_VIEW_REQUEST, static_cast<WPARAM>(lentById.Handle()),
                       static_cast<LPARAM>(answer.Handle()));
    EXPECT_EQ(got, m.Page());
    EXPECT_EQ(byId.found.GetValue(), m.Map()->GetId());

    // 0x425 with an id no map has: the map centre makes a working map.
    LentFramePayload<shell::MapViewRequest> lentUnknown;
    shell::MapViewRequest& unknown = lentUnknown.Payload();
    // The id goes into `first` here, whereas the request by id above filled `second`.
    unknown.first = QVGuid2(static_cast<std::uint64_t>(0x1234567));
    got = nullptr;
    frame->SendMessage(shell::WM_QV_MAP_VIEW_REQUEST_OF_KIND, static_cast<WPARAM>(lentUnknown.Handle()),
                       static_cast<LPARAM>(answer.Handle()));
    testsupport::PumpEvents(20);
    ASSERT_NE(got, nullptr);
    // The answer has to be a new view: neither null nor the sample's page, and the active one
    // afterwards.
    EXPECT_NE(got, m.Page());
    EXPECT_EQ(got, frame->GetActiveMapView());
    EXPECT_TRUE(unknown.found.IsValid());
}

TEST_F(ChildFrameRoadTest, WorkingMapsComeFromTheMapCentre) {
    // No map is opened beforehand, so the view has to come from a window made by this call.
    CView* view = frame->PrepareWorkingMap();
    testsupport::PumpEvents(20);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, frame->GetActiveMapView());
    // Counted after the first working map exists, so the command has to add a window of its own,
    // not reuse that one.
    const size_t windows = frame->GetChildFrames().size();
    Command(CMainFrame::kCmdLayer2WorkingMap);
    EXPECT_EQ(frame->GetChildFrames().size(), windows + 1);
}

TEST_F(ChildFrameRoadTest, TabClicksSetTheZoomBoxAndTheTabMenuClosesAMap) {
    OpenMap m = OpenSample();
    ASSERT_NE(m.frame, nullptr);
    // Opening the map enabled the box; without switching it off the check after the press would
    // pass even if the press did nothing.
    frame->EnableZoomBox(false);
    // The start page holds the first tab, the map the second.
    EXPECT_EQ(frame->SendMessage(WM_XTP_TABCLIENT_MOUSE, WM_LBUTTONDOWN, TabPoint(1)), 0);
    EXPECT_TRUE(frame->IsZoomBoxEnabled()) << "a press on a map's tab enables the zoom box";
    EXPECT_EQ(frame->SendMessage(WM_XTP_TABCLIENT_MOUSE, WM_RBUTTONDOWN, MAKELPARAM(5000, 5000)), 0)
        << "no tab under the point";

    // The choice is set up before the press, because the menu is answered while SendMessage is
    // still running.
    answers->ChooseMenuItem(CMainFrame::kCmdTabClose);
    // Returns 1 where a tab's menu was handled, against 0 for the right press that hit no tab.
    EXPECT_EQ(frame->SendMessage(WM_XTP_TABCLIENT_MOUSE, WM_RBUTTONDOWN, TabPoint(1)), 1);
    testsupport::PumpEvents(20);
    const std::vector<CMDIChildWnd*> left = frame->GetChildFrames();
    // The closed window's pointer is only compared with those in the list, never dereferenced.
    EXPECT_EQ(std::find(left.begin(), left.end(), m.frame), left.end())
        << "Close on the tab menu closed the map";
    EXPECT_FALSE(frame->IsZoomBoxEnabled());
}

} // namespace
