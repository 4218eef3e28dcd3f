// Clicks on the map's objects as an engineer makes them in the running
// program: the expand marker of a selected router or site opens the list of
// its neighbours and draws the ticked ones, a double-click on a device does what
// the preference says, and the port under the mouse lights up.
#include "MapRoad.h"

#include "notepanel/ConfigViewerWindow.h"

#include "canvas/MapRenderer.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/CDlgExtendNeighbor.h"
#include "chartroom/CDlgExtendSiteNeighbor.h"
#include "corelib/CConf.h"
#include "mfc/CPrintJob.h"
#include "outside/NotAvailable.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "shell/ToolBarRegistry.h"
#include "widgetry/CZoomWnd.h"
#include "xtp/TidyToolBar.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace maproad;

namespace {

class MapClicksRoadTest : public MapRoadTest {
protected:
    // Shows the object at zoom 1 and gives the client point of a map point.
    static QPoint Show(CTopologyView& view, const canvas::CCompBase& dev, QPoint mapPoint) {
        view.OnSetZoom(1.0);
        const QPoint c = dev.Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        return view.GetViewport().MapToWindow(mapPoint);
    }
    // Deletes a device with the Delete key, as the engineer would.
    static void Delete(OpenMap& m, const char* name) {
        Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice(name));
        QTest::keyClick(m.Page()->GetPaintWidget(), Qt::Key_Delete);
    }
    // What the window system delivers for a double-click: press, release,
    // double-click, release.
    static void DoubleClick(QWidget* surface, QPoint at) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(surface->mapToGlobal(at)),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &dbl);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at);
    }
    // A click at the map point selects the object; the window stays shut
    // until a click on the object's expand marker opens it.
    static void OpenFromMarker(CTopologyView& view, canvas::CCompBase& object, QPoint at,
                               const CDlgNeighborList& window) {
        QWidget* surface = view.GetPaintWidget();
        QTest::mouseClick(surface, Qt::LeftButton, {}, Show(view, object, at));
        ASSERT_TRUE(view.GetMapEditCtrl()->IsSelected(&object));
        ASSERT_TRUE(view.GetMapEditCtrl()->IsExpandable(object)) << "an object the workspace knows";
        EXPECT_FALSE(window.IsWindowVisible()) << "a click on the object itself opens nothing";
        QTest::mouseClick(surface, Qt::LeftButton, {},
                          Show(view, object, object.GetExpandMarkerRect().center()));
        ASSERT_TRUE(window.IsWindowVisible());
    }
    // The rows of an open neighbour list, checked: those on the map ticked
    // and greyed, the one named free to tick (returned, null when missing).
    static QTreeWidgetItem* CheckRows(const CDlgNeighborList& window, const std::string& free,
                                      std::vector<std::string>* names = nullptr) {
        auto* list = window.GetFrame()->findChild<QTreeWidget*>(CDlgNeighborList::kListName);
        EXPECT_NE(list, nullptr);
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const std::string name = item->text(0).toStdString();
            const bool onMap = name != free;
            EXPECT_EQ(item->flags().testFlag(Qt::ItemIsEnabled), !onMap) << name;
            EXPECT_EQ(item->checkState(0), onMap ? Qt::Checked : Qt::Unchecked) << name;
            if (names)
                names->push_back(name);
            if (!onMap)
                found = item;
        }
        return found;
    }
    // Ticks the row and presses "Add to Map", which only the tick enables.
    static void TickAndAdd(const CDlgNeighborList& window, QTreeWidgetItem* row) {
        auto* add = window.GetFrame()->findChild<QPushButton*>(CDlgNeighborList::kAddName);
        ASSERT_NE(add, nullptr);
        EXPECT_FALSE(add->isEnabled()) << "nothing ticked yet";
        row->setCheckState(0, Qt::Checked);
        ASSERT_TRUE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        testsupport::PumpEvents(10);
    }
    static bool Linked(CNetMap& map, const std::string& a, const std::string& b) {
        for (const canvas::CCompLink* l : map.GetLinksOf(a))
            if (l->GetDevName(0) == b || l->GetDevName(1) == b)
                return true;
        return false;
    }
};

} // namespace

TEST_F(MapClicksRoadTest, TheExpandMarkerListsTheNeighboursAndDrawsTheTickedOnesAsOneStep) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Delete(m, "WAN-PE1");
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr);
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    QWidget* surface = m.Page()->GetPaintWidget();

    // A click selects the router; a click on its marker opens the list.
    CDlgExtendNeighbor* window = m.Page()->GetDlgExtendNeighbor();
    const std::size_t steps = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    ASSERT_NO_FATAL_FAILURE(OpenFromMarker(*m.Page(), *router, router->Center(), *window));
    EXPECT_EQ(window->GetDevice(), "HQ-WAN-R1");

    // Each neighbour once: those on the map ticked and greyed, the deleted
    // one free to tick.
    QTreeWidgetItem* pe1 = CheckRows(*window, "WAN-PE1");
    ASSERT_NE(pe1, nullptr);
    TickAndAdd(*window, pe1);

    EXPECT_FALSE(window->IsWindowVisible());
    CCompDevice* back = m.Map()->GetMapCompFinder().FindDevice("WAN-PE1");
    ASSERT_NE(back, nullptr) << "the ticked neighbour is drawn";
    EXPECT_TRUE(Linked(*m.Map(), "WAN-PE1", "HQ-WAN-R1"));
    EXPECT_TRUE(Linked(*m.Map(), "WAN-PE1", "WAN-P1")) << "and linked to its other neighbours on the map";
    EXPECT_TRUE(m.doc->IsModified());
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1);
    Command(kUndo);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE1"), nullptr) << "one Undo takes it all back";
    EXPECT_FALSE(Linked(*m.Map(), "HQ-WAN-R1", "WAN-PE1"));

    // Escape in the list puts it away, and so does a press on the map.
    QTest::mouseClick(surface, Qt::LeftButton, {},
                      Show(*m.Page(), *router, router->GetExpandMarkerRect().center()));
    ASSERT_TRUE(window->IsWindowVisible());
    auto* rows = window->GetFrame()->findChild<QTreeWidget*>(CDlgNeighborList::kListName);
    ASSERT_NE(rows, nullptr);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Escape);
    testsupport::PumpEvents(5);
    EXPECT_FALSE(window->IsWindowVisible()) << "Escape closes the list";
    // Escape on the page, where the focus stays after the marker's click.
    QTest::mouseClick(surface, Qt::LeftButton, {},
                      Show(*m.Page(), *router, router->GetExpandMarkerRect().center()));
    ASSERT_TRUE(window->IsWindowVisible());
    QTest::keyClick(surface, Qt::Key_Escape);
    testsupport::PumpEvents(5);
    EXPECT_FALSE(window->IsWindowVisible()) << "Escape on the page closes the list";
    QTest::mouseClick(surface, Qt::LeftButton, {},
                      Show(*m.Page(), *router, router->GetExpandMarkerRect().center()));
    ASSERT_TRUE(window->IsWindowVisible());
    QTest::mouseClick(surface, Qt::LeftButton, {}, Show(*m.Page(), *router, router->Center()));
    EXPECT_FALSE(window->IsWindowVisible());
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A selected site carries the marker too: its list gives the devices outside
// the site that the site's devices are linked to, and adding draws the
// ticked one beside the site with its links, as one undo step.
TEST_F(MapClicksRoadTest, TheSitesExpandMarkerListsTheSitesNeighboursAndDrawsTheTickedOnes) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Delete(m, "WAN-PE2");
    ASSERT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE2"), nullptr);
    canvas::CCompBase* site = m.Page()->FindSiteObject("Branch");
    ASSERT_NE(site, nullptr);

    // A click on its title selects the site; a click on its marker opens the list.
    CDlgExtendSiteNeighbor* window = m.Page()->GetDlgExtendSiteNeighbor();
    const std::size_t steps = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    ASSERT_NO_FATAL_FAILURE(
        OpenFromMarker(*m.Page(), *site, site->GetRect().topLeft() + QPoint(60, 8), *window));
    EXPECT_EQ(window->GetSite(), "Branch");

    // The WAN routers the branch's routers are linked to, the deleted one
    // free to tick; none of the branch's own devices.
    std::vector<std::string> names;
    QTreeWidgetItem* pe2 = CheckRows(*window, "WAN-PE2", &names);
    ASSERT_NE(pe2, nullptr);
    EXPECT_NE(std::find(names.begin(), names.end(), "WAN-PE1"), names.end());
    for (const std::string& name : names)
        EXPECT_NE(name.rfind("BR-", 0), 0u) << "a device of the site itself: " << name;
    EXPECT_EQ(pe2->text(2).toStdString(), "BR-WAN-R1") << "the site's device that faces it";
    TickAndAdd(*window, pe2);

    EXPECT_FALSE(window->IsWindowVisible());
    CCompDevice* back = m.Map()->GetMapCompFinder().FindDevice("WAN-PE2");
    ASSERT_NE(back, nullptr) << "the ticked neighbour is drawn";
    EXPECT_FALSE(back->GetRect().intersects(site->GetRect())) << "beside the site, not in it";
    EXPECT_TRUE(Linked(*m.Map(), "WAN-PE2", "BR-WAN-R1"));
    EXPECT_TRUE(Linked(*m.Map(), "WAN-PE2", "WAN-P1")) << "and linked to its other neighbours on the map";
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps + 1);
    Command(kUndo);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice("WAN-PE2"), nullptr) << "one Undo takes it all back";
    EXPECT_FALSE(Linked(*m.Map(), "BR-WAN-R1", "WAN-PE2"));
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A double-click on a site draws the workspace's site onto a map of its own,
// named after it.
TEST_F(MapClicksRoadTest, DoubleClickingASiteMapsItsDevices) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    canvas::CCompBase* site = m.Page()->FindSiteObject("WAN");
    ASSERT_NE(site, nullptr);
    m.Page()->OnSetZoom(1.0);
    m.Page()->ScrollToPosition(CPoint(std::max(0, site->GetRect().left() - 100), 0));
    const QPoint at = m.Page()->GetViewport().MapToWindow(site->GetRect().topLeft() + QPoint(60, 8));
    DoubleClick(m.Page()->GetPaintWidget(), at);
    testsupport::PumpEvents(20);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page, m.Page()) << "a new map";
    EXPECT_EQ(page->GetNetMap()->GetName(), "WAN");
    for (const char* device : {"WAN-P1", "WAN-PE1", "WAN-PE2"})
        EXPECT_NE(page->GetNetMap()->GetMapCompFinder().FindDevice(device), nullptr) << device;
    answers->AnswerMessageBox("Save changes", IDNO);
    answers->AnswerMessageBox("Save changes", IDNO);
}

// "Double-click a device to:" from the user's settings: extending the
// neighbours draws the missing one; the configuration file opens in the
// viewer; a command-line session says plainly that it is not available here;
// neither of the last two changes the map.
TEST_F(MapClicksRoadTest, DoubleClickingADeviceFollowsThePreference) {
    struct Case {
        int action;
        bool extends;
        bool toldNotAvailable;
        std::string told;
        bool opensViewer;
    } cases[] = {{PreferenceSettings::kActionExtendNeighbours, true, false,
                  outside::NotAvailableText(GuiTermclientCenter::kCliSessions), false},
                 {PreferenceSettings::kActionConfigFile, false, false,
                  outside::NotAvailableText(GuiTermclientCenter::kCliSessions), true},
                 {PreferenceSettings::kActionCli, false, true,
                  outside::NotAvailableText(GuiTermclientCenter::kCliSessions), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        outside::ResetNotAvailableNotices();
        const std::string& told = c.told;
        answers->AnswerMessageBox(told, IDOK);
        const std::size_t seen = answers->Seen().size();
        CConf(PreferenceSettings::kFileName)
            .SetValue(PreferenceSettings::kSection, PreferenceSettings::kKeyDBClickRouterAction, c.action);
        PreferenceSettings::Instance().Load();
        OpenMap m = Open(package);
        ASSERT_NE(m.Map(), nullptr);
        Delete(m, "HQ-CORE2");
        CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
        ASSERT_NE(core, nullptr);
        const QPoint at = Show(*m.Page(), *core, core->Center());
        DoubleClick(m.Page()->GetPaintWidget(), at);
        testsupport::PumpEvents(10);
        const bool drawn = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE2") != nullptr;
        EXPECT_EQ(drawn, c.extends);
        if (drawn) {
            EXPECT_TRUE(Linked(*m.Map(), "HQ-CORE1", "HQ-CORE2"));
        }
        const auto& boxes = answers->Seen();
        const bool wasTold =
            std::any_of(boxes.begin() + static_cast<long>(seen), boxes.end(),
                        [&](const std::string& text) { return text.find(told) != std::string::npos; });
        EXPECT_EQ(wasTold, c.toldNotAvailable);
        const auto viewers = notepanel::ConfigViewerWindow::OpenWindows();
        EXPECT_EQ(viewers.size(), c.opensViewer ? 1u : 0u);
        for (notepanel::ConfigViewerWindow* viewer : viewers) {
            EXPECT_EQ(viewer->Host(), "HQ-CORE1");
            viewer->close();
        }
        testsupport::PumpEvents(5);
        answers->AnswerMessageBox("Save changes", IDNO);
        m.frame->SendMessage(WM_CLOSE);
        testsupport::PumpEvents(20);
    }
}

// The port name at a link's end lights up while the mouse is on it.
TEST_F(MapClicksRoadTest, ThePortUnderTheMouseLightsUp) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R2");
    ASSERT_NE(router, nullptr);
    const std::vector<canvas::CCompLink*> links = m.Map()->GetLinksOf("HQ-WAN-R2");
    ASSERT_FALSE(links.empty());
    const canvas::CCompLink& link = *links.front();
    const canvas::MapRenderer::PortLabelBoxes boxes =
        canvas::MapRenderer::GetPortLabelBoxes(*m.Map(), link, m.Page()->GetMapEditCtrl());
    const int end = link.GetDevName(0) == "HQ-WAN-R2" ? 0 : 1;
    ASSERT_TRUE(boxes.end[end].has_value());
    QWidget* surface = m.Page()->GetPaintWidget();
    QTest::mouseMove(surface, Show(*m.Page(), *router, boxes.end[end]->center().toPoint()));
    const auto& lit = m.Page()->GetMapEditCtrl()->GetPortHighlight();
    EXPECT_EQ(lit.device, "HQ-WAN-R2");
    EXPECT_EQ(lit.port, link.GetPortName(end));
    // The mouse leaves for an empty spot. Under load the first move there was
    // once not taken as a hover (the view busy, or the tip's window in the
    // way); the engineer's mouse moves on, a pixel at a time, until the light
    // goes out.
    const QPoint away = Show(*m.Page(), *router, router->Center() + QPoint(0, -200));
    int step = 0;
    QTest::mouseMove(surface, away);
    EXPECT_TRUE(testsupport::PumpUntil(
        [&] {
            if (m.Page()->GetMapEditCtrl()->GetPortHighlight().IsEmpty())
                return true;
            QTest::mouseMove(surface, away + QPoint(++step % 2, 0));
            return false;
        },
        3000, "the port's light to go out"));
}

// The zoom window sits along the page's top, under the floating map bar, while the page has
// room for it, and its buttons zoom the page.
TEST_F(MapClicksRoadTest, TheZoomWindowSitsInThePageCornerAndZooms) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CZoomWnd* zoom = m.Page()->GetZoomWnd();
    ASSERT_NE(zoom, nullptr);
    QWidget* bar = zoom->GetWidget();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return bar->isVisible(); }, 2000, "the zoom window to show"));
    // Along the top, from the corner on (beside what the page shows there).
    EXPECT_EQ(bar->pos().y(), CTopologyView::kZoomWindowTop);
    EXPECT_GE(bar->pos().x(), CTopologyView::kZoomWindowInset);
    // The floating map bar leaves the zoom window whole.
    frame->UpdateFloatingMapToolBar();
    testsupport::PumpEvents(5);
    if (CTidyToolBar* floating = CToolBarRegistry::Instance()->GetShownBar();
        floating && floating->GetWidget()) {
        const QRect barRect(floating->GetScreenPos(), floating->GetSize());
        const QRect zoomRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        EXPECT_FALSE(barRect.intersects(zoomRect));
    }
    m.Page()->OnSetZoom(1.0);
    testsupport::PumpEvents(5);
    EXPECT_EQ(zoom->GetZoomText(), "100%");

    QTest::mouseClick(bar->findChild<QToolButton*>(CZoomWnd::kZoomInName), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(m.Map()->GetActiveZoom(), CTopologyBaseView::kZoomStep);
    testsupport::PumpEvents(5);
    EXPECT_EQ(zoom->GetZoomText(), "125%");
    QTest::mouseClick(bar->findChild<QToolButton*>(CZoomWnd::kResetName), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(m.Map()->GetActiveZoom(), 1.0);

    // A page too small for it hides it; room again shows it again.
    QWidget* window = m.frame->GetWidget();
    const QSize normal = window->size();
    m.frame->ShowWindow(SW_RESTORE);
    window->resize(bar->width() + 40, 200);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !bar->isVisible(); }, 2000, "the zoom window to hide"));
    window->resize(normal);
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return bar->isVisible(); }, 2000, "the zoom window to come back"));
}

// Print sends the page to the printer (a PDF here) and Print Preview shows
// it fitted to one sheet.
TEST_F(MapClicksRoadTest, PrintAndPrintPreviewOfThePageShown) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const fs::path pdf = fs::path(HomeFolder()) / "printed.pdf";
    answers->AnswerDialog("CPrintDialog", [&](win32::ModalContext& d) {
        d.SetItemText(CPrintJob::kOutputFileId, pdf.string());
        d.Press(IDOK);
    });
    Command(CTopologyBaseView::kCmdFilePrint);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 2000u);
    EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");

    int inked = 0;
    std::string pages;
    answers->AnswerDialog("CPrintPreview", [&](win32::ModalContext& d) {
        pages = d.Text();
        const auto* images = static_cast<const std::vector<QImage>*>(d.Object());
        if (images && !images->empty())
            for (int y = 0; y < images->front().height(); y += 4)
                for (int x = 0; x < images->front().width(); x += 4)
                    inked += images->front().pixel(x, y) != qRgb(255, 255, 255);
        d.Press(IDOK);
    });
    Command(CTopologyBaseView::kCmdFilePrintPreview);
    EXPECT_EQ(pages, "1 page");
    EXPECT_GT(inked, 500) << "the page shows the map";
}
