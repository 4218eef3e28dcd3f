// Route analysis on "Sample Network" in the running program: a module's path
// (message 1093) drawn on the map that shows it, in a strong colour and
// centred on its first device; the define-path tool's stroke while it is
// dragged; the route tables of the map's devices compared between two data
// folders; route entries dragged from the route-table window onto a map
// bring the next hop there with a labelled route illustration.
#include "MapRoad.h"

#include "canvas/CompPath.h"
#include "centres/ContextHelper.h"
#include "centres/MessageRecords.h"
#include "centres/RunParamTypes.h"
#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "mapcommands/CRouteTableCompareDlg.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/DefPathDrawTool.h"
#include "mapcommands/PathCommands.h"
#include "maps/CDropAssistant.h"
#include "notepanel/CDataFolderPairDlg.h"
#include "notepanel/ConfigCompareWindow.h"
#include "outside/modhub/QVContextHelper.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "pathpanel/PathEntity.h"
#include "pathpanel/WorkspacePathEngine.h"
#include "scriptbench/ScriptbenchIds.h"

#include "mfc/AfxCtrls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace maproad;

namespace {

class RouteAnalysisRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(boxes);
    }
    static PathEntity PathBetween(const std::string& a, const std::string& b) {
        std::string error;
        std::optional<PathEntity> path =
            PathEntity::DiscoverByEnds(*CurrentPathEngine(), a, b, PathOptions::FromSettings(), error);
        EXPECT_TRUE(path) << error;
        return path ? *path : PathEntity();
    }
    // The message as the path module sends it to the main window.
    void SendPath(const PathEntity* path, bool flag) {
        centres::PathToShowRecord record;
        record.path = path;
        frame->SendMessage(1093, flag ? 1 : 0, reinterpret_cast<LPARAM>(&record));
        testsupport::PumpEvents(10);
    }
    // Answers the folder choice: the workspace's folder first, "Last Week"
    // second, with the compare choices checked as given.
    void AnswerFolders(bool routes, bool configurations) {
        answers->AnswerDialog("CDataFolderPairDlg", [=](win32::ModalContext& c) {
            auto* dialog = static_cast<CDataFolderPairDlg*>(static_cast<CDialog*>(c.Object()));
            EXPECT_EQ(dialog->GetCompareChoice(), 3) << "both are offered checked";
            auto* second = dynamic_cast<CComboBox*>(dialog->GetDlgItem(CDataFolderPairDlg::IDC_SECOND));
            ASSERT_NE(second, nullptr);
            for (int i = 0; i < second->GetCount(); ++i) {
                CString text;
                second->GetLBText(i, text);
                if (std::string(text.GetString()).rfind("Last Week", 0) == 0)
                    dialog->Select(CDataFolderPairDlg::IDC_SECOND, i);
            }
            dialog->Check(CDataFolderPairDlg::IDC_ROUTE_TABLES, routes);
            dialog->Check(CDataFolderPairDlg::IDC_CONFIGURATIONS, configurations);
            c.Press(IDOK);
        });
    }
    // The routes of the table's rows with these destinations, dropped at
    // the client point of the page as the window layer delivers a drop.
    static void DropRoutes(const mapcommands::CRouteTableDlg& table, CTopologyView& page,
                           const std::vector<std::string>& destinations, QPoint at) {
        auto* list = dynamic_cast<CListCtrl*>(table.GetDlgItem(mapcommands::CRouteTableDlg::IDC_ROUTES));
        ASSERT_NE(list, nullptr);
        std::vector<int> rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            for (const std::string& d : destinations)
                if (std::string(list->GetItemText(i, 1).GetString()) == d)
                    rows.push_back(i);
        ASSERT_EQ(rows.size(), destinations.size());
        QMimeData data;
        data.setData(mapcommands::kRouteEntriesMime, mapcommands::EncodeRouteEntries(table.DragOfRows(rows)));
        // The mouse enters the page with the drag, then lets go.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.GetPaintWidget(), &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the page takes route entries";
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.GetPaintWidget(), &drop);
        testsupport::PumpEvents(5);
    }
    static std::vector<canvas::CPathLinkBezier*> Illustrations(const CNetMap& map) {
        std::vector<canvas::CPathLinkBezier*> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypePathLink &&
                static_cast<canvas::CPathLinkBezier*>(c.get())->GetPathType() ==
                    canvas::CPathLinkBezier::kIllustrativeLink)
                out.push_back(static_cast<canvas::CPathLinkBezier*>(c.get()));
        return out;
    }
    static bool RedAt(QWidget* surface, QPoint p) {
        const QImage image = surface->grab().toImage();
        const QColor c = image.pixelColor(p * image.devicePixelRatio());
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(RouteAnalysisRoadTest, AModulesPathIsDrawnOnTheMapThatShowsItAndCentred) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->OnSetZoom(1.0);
    PathEntity path = PathBetween("BR-PC1", "HQ-PC1");
    ASSERT_FALSE(path.GetBranches().empty());

    // No open map shows the path and the module does not let the active map
    // take it: nothing is drawn and nothing is said.
    SendPath(&path, false);
    EXPECT_TRUE(m.Map()->GetPathlets().empty());
    EXPECT_TRUE(boxes.empty());

    // The active map takes it.
    SendPath(&path, true);
    ASSERT_EQ(m.Map()->GetPathlets().size(), 1u);
    const std::vector<canvas::CPathLinkBezier*> links = m.Map()->GetPathLinks(path.GetId().GetValue());
    ASSERT_EQ(links.size(), path.GetBranches().size());
    const QColor colour = links.front()->GetColor();
    EXPECT_LT(colour.red() + colour.green() + colour.blue(), 350) << "never pale";
    for (const canvas::CPathLinkBezier* link : links)
        EXPECT_EQ(link->GetColor(), colour) << "one colour for the whole path";

    // The view is centred on the first hop's device.
    const CCompDevice* first =
        m.Map()->GetMapCompFinder().FindDevice(path.GetBranches().front().path.hops().front().deviceName);
    ASSERT_NE(first, nullptr);
    CRect client;
    m.Page()->GetClientRect(&client);
    const QPoint at = m.Page()->GetViewport().MapToWindow(first->Center());
    // Centred, unless the scroll stopped at an edge of the page.
    const CPoint scroll = m.Page()->GetScrollPosition();
    const CSize total = m.Page()->GetTotalSize();
    if (scroll.x > 0 && scroll.x < total.cx - client.Width())
        EXPECT_NEAR(at.x(), client.Width() / 2, 2);
    if (scroll.y > 0 && scroll.y < total.cy - client.Height())
        EXPECT_NEAR(at.y(), client.Height() / 2, 2);
    EXPECT_TRUE(client.PtInRect(CPoint(at.x(), at.y())));

    // Sent again, the map that shows it draws it again: still one path.
    SendPath(&path, false);
    EXPECT_EQ(m.Map()->GetPathlets().size(), 1u);
    EXPECT_EQ(m.Map()->GetPathLinks(path.GetId().GetValue()).size(), path.GetBranches().size());

    // "View Path" of a procedure's path result draws its routing path on
    // the active map.
    QVPESRunParamTypeDataPath result;
    result.SetRoutingPath(PathBetween("HQ-CORE2", "HQ-PC1").GetBranches().front().path);
    result.SetPathId(QVGuid2(std::int64_t{0x5151}));
    {
        LentFramePayload<scriptbench::RunTargetPayload> target(&result);
        frame->SendMessage(scriptbench::kMsgShowTarget, static_cast<WPARAM>(target.Handle()), 0);
    }
    testsupport::PumpEvents(10);
    EXPECT_EQ(m.Map()->GetPathLinks(0x5151).size(), 1u) << "the result's path, one branch";
    EXPECT_EQ(m.Map()->GetPathlets().size(), 2u);

    // A message without a path says so, and so does the context-helper
    // centre the modules call.
    SendPath(nullptr, true);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), std::string(CContextHelper::kNoPathText)), 1);
    EXPECT_FALSE(QVContextHelper::Instance()->ShowPathOnMap(nullptr, true));
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), std::string(CContextHelper::kNoPathText)), 2);
}

TEST_F(RouteAnalysisRoadTest, TheDefinePathStrokeIsDrawnWhileDraggingAndTakenOffAtTheRelease) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    view.OnSetZoom(1.0);
    QWidget* surface = view.GetPaintWidget();
    const auto at = [&](const char* name) {
        const CCompDevice* d = m.Map()->GetMapCompFinder().FindDevice(name);
        EXPECT_NE(d, nullptr) << name;
        return d ? view.GetViewport().MapToWindow(d->Center()) : QPoint();
    };
    const QPoint pc = at("HQ-PC1"), access = at("HQ-ACC1");
    // Half-way along the stroke, clear of both devices.
    const QPoint between = (pc + access) / 2 + QPoint(0, 0);
    ASSERT_FALSE(RedAt(surface, between)) << "nothing red there before the drag";

    Command(mapcommands::ID_PATH_DEFINE);
    ASSERT_EQ(view.GetDrawToolType(), mapcommands::CDefPathDrawTool::kToolNumber);
    QTest::mousePress(surface, Qt::LeftButton, {}, pc);
    QTest::mouseMove(surface, between);
    QTest::mouseMove(surface, access);
    testsupport::PumpEvents(3);
    EXPECT_TRUE(RedAt(surface, between)) << "the stroke runs where the mouse went";

    QTest::mouseRelease(surface, Qt::LeftButton, {}, access);
    testsupport::PumpEvents(5);
    EXPECT_NE(view.GetDrawToolType(), mapcommands::CDefPathDrawTool::kToolNumber);
    EXPECT_EQ(m.Map()->GetPathlets().size(), 1u) << "the path is drawn";
    // The stroke is gone; the path's own curve may pass there, in its colour.
    auto* target = dynamic_cast<mapcommands::CPathCmdTarget*>(view.GetCmdByType(4));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->ActiveDefinePathTool(), nullptr);
}

TEST_F(RouteAnalysisRoadTest, RouteTablesOfTheMapsDevicesAreComparedBetweenTwoFolders) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    std::vector<std::string> onMap;
    m.Page()->GetMapDeviceNames(onMap);

    // Route tables only: the window lists what differs, device by device.
    AnswerFolders(true, false);
    std::vector<mapcommands::RouteDifference> shown;
    std::string summary;
    answers->AnswerDialog("CRouteTableCompareDlg", [&](win32::ModalContext& c) {
        auto* dialog = static_cast<mapcommands::CRouteTableCompareDlg*>(static_cast<CDialog*>(c.Object()));
        shown = dialog->Differences();
        summary = c.ItemText(mapcommands::CRouteTableCompareDlg::IDC_SUMMARY);
        c.Press(IDOK);
    });
    Command(34136); // the ribbon's Compare Route Tables, handed to the map
    testsupport::PumpEvents(10);
    using Kind = mapcommands::RouteDifference::Kind;
    // Devices whose table the older folder lacks are listed once each, apart
    // from the routes that differ.
    std::vector<mapcommands::RouteDifference> routes;
    size_t missing = 0;
    for (const auto& d : shown) {
        if (d.kind == Kind::NoTableSecond)
            ++missing;
        else
            routes.push_back(d);
    }
    EXPECT_GT(missing, 0u);
    shown = routes;
    ASSERT_EQ(shown.size(), 3u) << summary;
    for (const auto& d : shown)
        EXPECT_EQ(d.device, "HQ-WAN-R1") << "the core's tables are the same";
    EXPECT_EQ(shown[0].destination, "10.1.100.0/24");
    EXPECT_EQ(shown[0].kind, Kind::OnlyFirst);
    EXPECT_EQ(shown[1].destination, "10.2.10.0/24");
    EXPECT_EQ(shown[1].kind, Kind::Changed);
    EXPECT_NE(shown[1].second.find("[110/45]"), std::string::npos) << shown[1].second;
    EXPECT_EQ(shown[2].destination, "10.9.0.0/16");
    EXPECT_EQ(shown[2].kind, Kind::OnlySecond);
    EXPECT_NE(summary.find(" of " + std::to_string(onMap.size()) + " devices"), std::string::npos) << summary;
    EXPECT_TRUE(notepanel::ConfigCompareWindow::OpenWindows().empty()) << "configurations were not chosen";

    // Configurations only: the device whose configuration changed is
    // compared in the configuration compare window.
    AnswerFolders(false, true);
    Command(34136);
    testsupport::PumpEvents(10);
    const auto compares = notepanel::ConfigCompareWindow::OpenWindows();
    ASSERT_EQ(compares.size(), 1u);
    EXPECT_EQ(compares.front()->RightLabel().rfind("Last Week", 0), 0u) << compares.front()->RightLabel();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RouteAnalysisRoadTest, CloudAndLayer2DataCommandsSayWhatThisPlatformLacks) {
    outside::ResetNotAvailableNotices();
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // The virtual routing table of a device that is no MPLS cloud.
    CContextHelper::ExecuteDeviceCommand(34148, "HQ-CORE1", DeviceType::mpls_cloud, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), "HQ-CORE1 is not a MPLS Cloud.");
    CContextHelper::ExecuteDeviceCommand(34149, "HQ-CORE1", DeviceType::mpls_cloud, 0);
    EXPECT_EQ(boxes.size(), 1u) << "viewing says nothing for a device that is no cloud";

    // Layer-2 tables compared between data sets: no data set of the sample
    // holds HQ-ACC1's, so there is nothing to compare them with.
    CContextHelper::ExecuteDeviceCommand(33982, "HQ-ACC1", DeviceType::lan_switch, 0);
    CContextHelper::ExecuteDeviceCommand(33981, "HQ-ACC1", DeviceType::lan_switch, 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "The ARP table of HQ-ACC1 is kept in fewer than two data sets; there is nothing to "
                        "compare it with.");
    EXPECT_EQ(boxes[2], "The MAC table of HQ-ACC1 is kept in fewer than two data sets; there is nothing to "
                        "compare it with.");
}

TEST_F(RouteAnalysisRoadTest, ADroppedRouteEntryBringsItsNextHopWithALabelledIllustration) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"));
    Command(33138); // the ribbon's Route Table
    const mapcommands::CRouteTableDlg* table = mapcommands::CRouteTableDlg::Find("HQ-WAN-R1");
    ASSERT_NE(table, nullptr) << "the window stays open beside the maps";

    // Two routes onto a new, empty map: the table's device where the drop
    // is, the first next hop beside it and the second 40 further right and
    // down, each linked, with a red curve labelled with the route's
    // destination.
    auto* page = dynamic_cast<CTopologyView*>(ChartroomCenter::Instance()->NewMap(1, 0, 0));
    ASSERT_NE(page, nullptr);
    page->OnSetZoom(1.0);
    testsupport::PumpEvents(5);
    CNetMap& map = *page->GetNetMap();
    const QPoint at(200, 160);
    const CPoint dropped = page->ClientToMap(CPoint(at.x(), at.y()));
    DropRoutes(*table, *page, {"10.1.10.0/24", "10.2.10.0/24"}, at);
    const CCompDevice* source = map.GetMapCompFinder().FindDevice("HQ-WAN-R1");
    const CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    const CCompDevice* next = map.GetMapCompFinder().FindDevice("WAN-PE1");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(core, nullptr) << "the next hop the workspace names for 10.1.254.21";
    ASSERT_NE(next, nullptr) << "the next hop the workspace names for 10.255.0.2";
    EXPECT_EQ(source->Center(), QPoint(dropped.x, dropped.y));
    EXPECT_EQ(core->Center(), source->Center() + QPoint(maps::CDropAssistant::kBesideSource, 0));
    EXPECT_EQ(next->Center(), core->Center() + QPoint(40, 40));
    EXPECT_FALSE(map.GetLinksOf("WAN-PE1").empty()) << "connected to the source";
    EXPECT_FALSE(map.GetLinksOf("HQ-CORE1").empty());
    std::vector<canvas::CPathLinkBezier*> curves = Illustrations(map);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves.back()->GetName(), "10.2.10.0/24");
    EXPECT_EQ(curves.back()->GetColor(), QColor(255, 0, 0));
    ASSERT_EQ(curves.back()->GetHops().size(), 2u);
    EXPECT_EQ(curves.back()->GetHops().front().device, "HQ-WAN-R1");
    EXPECT_EQ(curves.back()->GetHops().back().device, "WAN-PE1");

    // The same hop again adds no second curve and no second device.
    const size_t parts = map.GetComponentList().size();
    DropRoutes(*table, *page, {"10.2.10.0/24"}, at + QPoint(200, 0));
    EXPECT_EQ(Illustrations(map).size(), 2u);
    EXPECT_EQ(map.GetRealDevices().size(), 3u);
    EXPECT_EQ(map.GetComponentList().size(), parts);

    // Another destination over the same hop is another curve, bowed further.
    DropRoutes(*table, *page, {"10.2.20.0/24"}, at + QPoint(200, 0));
    curves = Illustrations(map);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves.back()->GetBranch(), 1) << "the second curve between the two";

    // With "Clear before when propagation" a new illustration takes the
    // earlier ones off.
    CGlobalSet::GetConf().SetValue("global", CTopologyView::kKeyClearBeforePropagation, 1);
    DropRoutes(*table, *page, {"10.2.30.0/24"}, at + QPoint(200, 0));
    CGlobalSet::GetConf().SetValue("global", CTopologyView::kKeyClearBeforePropagation, 0);
    curves = Illustrations(map);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves.front()->GetName(), "10.2.30.0/24");
    // The drop is one undo step, the clearing with it.
    page->OnFileUndo();
    EXPECT_EQ(Illustrations(map).size(), 3u);
    EXPECT_TRUE(boxes.empty());
    answers->AnswerMessageBox("Save changes", IDNO);
}
