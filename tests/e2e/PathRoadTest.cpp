// The path road: on "Sample Network" two devices are selected and Calculate
// Path of the ribbon draws every branch of the path between them with the
// path object listing the branches; the path is saved with the map and is
// there again after a restart. The traffic path dialog takes two addresses
// and draws their path on a new map; the route-table view shows a device's
// stored routes. Branches over the same devices are told apart by their
// links; the dialog takes device names; Define Path says what to do; a run
// on a path saves a changed map first.
#include "MapRoad.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CompPath.h"
#include "canvas/PathGeometry.h"
#include "mapcommands/CPickDeviceDlg.h"
#include "mapcommands/CRoutePropDlg.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/CTraceRouteResultDlg.h"
#include "mapcommands/DefPathDrawTool.h"
#include "mapcommands/PathCommands.h"
#include "scriptbench/CDlgRunProcedure.h"
#include "scriptbench/RunProcedureModel.h"
#include "xtp/CommandBars.h"

#include "mfc/AfxCtrls.h"
#include "outside/routepanel/RoutepanelCenter.h"

#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

#include <set>

using namespace maproad;
using canvas::CCompPathlet;
using canvas::CPathLinkBezier;
using mapcommands::CRoutePropDlg;

namespace {

class PathRoadTest : public MapRoadTest {
protected:
    static std::vector<CCompPathlet*> Paths(CNetMap& map) { return map.GetPathlets(); }
    void SelectTwo(CTopologyView& view, const std::string& a, const std::string& b) {
        CNetMap* map = view.GetNetMap();
        CCompDevice* first = map->GetMapCompFinder().FindDevice(a);
        CCompDevice* second = map->GetMapCompFinder().FindDevice(b);
        ASSERT_NE(first, nullptr) << a;
        ASSERT_NE(second, nullptr) << b;
        view.GetMapEditCtrl()->SelectClear();
        view.GetMapEditCtrl()->SetObjectSelect(first, true);
        view.GetMapEditCtrl()->SetObjectSelect(second, true);
    }
};

TEST_F(PathRoadTest, CalculatePathBetweenTwoDevicesIsDrawnListedSavedAndShownAgain) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_TRUE(Paths(*m.Map()).empty());
    QAction* button = RibbonAction(mapcommands::ID_PATH_BETWEEN_DEVICES);
    ASSERT_NE(button, nullptr) << "Calculate Path is on the ribbon";
    EXPECT_TRUE(button->isEnabled());

    SelectTwo(*m.Page(), "HQ-CORE2", "HQ-PC1");
    button->trigger();
    testsupport::PumpEvents(10);

    std::vector<CCompPathlet*> paths = Paths(*m.Map());
    ASSERT_EQ(paths.size(), 1u) << "one path object";
    const CCompPathlet& path = *paths.front();
    EXPECT_EQ(path.GetName(), "Path: HQ-CORE2 to HQ-PC1");
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(path.GetId());
    ASSERT_GE(branches.size(), 2u) << "the sample's cores share the load: more than one branch";
    ASSERT_EQ(path.GetLines().size(), branches.size()) << "one listed line per branch";
    for (size_t i = 0; i < branches.size(); ++i) {
        SCOPED_TRACE(i);
        const CPathLinkBezier& b = *branches[i];
        EXPECT_EQ(b.GetEnd(), "reached");
        ASSERT_GE(b.GetHops().size(), 3u);
        EXPECT_EQ(b.GetHops().front().device, "HQ-CORE2");
        EXPECT_EQ(b.GetHops().back().device, "HQ-PC1");
        EXPECT_EQ(path.GetLines()[i].rfind(std::to_string(i + 1) + ". reached", 0), 0u) << path.GetLines()[i];
        // Every device of the branch is on the page, so the curve is drawn whole.
        for (const auto& hop : b.GetHops())
            EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice(hop.device), nullptr) << hop.device;
    }
    EXPECT_NE(branches[0]->GetHops(), branches[1]->GetHops()) << "the branches differ";
    // The path object sits clear of the devices.
    for (const CCompDevice* d : m.Map()->GetRealDevices())
        EXPECT_FALSE(d->GetRect().intersects(path.GetRect())) << d->GetName();
    EXPECT_TRUE(m.doc->IsModified());
    // The path is one undo step.
    Command(kUndo);
    EXPECT_TRUE(Paths(*m.Map()).empty());
    Command(kRedo);
    ASSERT_EQ(Paths(*m.Map()).size(), 1u);

    const std::vector<std::string> listed = Paths(*m.Map()).front()->GetLines();
    const size_t branchCount = branches.size();
    Command(CTopologyView::kCmdSaveMap);
    EXPECT_FALSE(m.doc->IsModified());
    Quit(IDCANCEL);
    // The close's answerers go with the program they answered.
    answers = std::make_unique<testsupport::ModalAnswerers>();
    Start();
    OpenMap again = Open(package);
    ASSERT_NE(again.Map(), nullptr);
    paths = Paths(*again.Map());
    ASSERT_EQ(paths.size(), 1u) << "the path came back with the map";
    EXPECT_EQ(paths.front()->GetLines(), listed);
    const std::vector<CPathLinkBezier*> reopened = again.Map()->GetPathLinks(paths.front()->GetId());
    ASSERT_EQ(reopened.size(), branchCount);
    EXPECT_EQ(reopened.front()->GetHops().front().device, "HQ-CORE2");

    // The drawing shows: a point on the first branch's curve hits it.
    const std::vector<canvas::PathCurve> curves = canvas::PathLinkCurves(*again.Map(), *reopened.front());
    ASSERT_FALSE(curves.empty());
    const canvas::CCompBase* hit = again.Map()->HitTest(curves.front().PointAt(0.5).toPoint());
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->GetType(), canvas::kTypePathLink) << hit->GetName();
    EXPECT_EQ(static_cast<const CPathLinkBezier*>(hit)->GetPathId(), paths.front()->GetId());

    // Deleting the path takes its branches and its object off the page.
    again.Page()->GetMapEditCtrl()->SelectClear();
    again.Page()->GetMapEditCtrl()->SetObjectSelect(paths.front(), true);
    answers->AnswerMessageBox(mapcommands::kDeletePathText, IDYES);
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_DELETE, 0);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(Paths(*again.Map()).empty());
    EXPECT_TRUE(again.Map()->GetPathLinks(reopened.front()->GetPathId()).empty());
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(PathRoadTest, TrafficPathDialogWithTwoAddressesDrawsOnANewMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    // Nothing selected: Calculate Path asks for the two ends.
    bool asked = false;
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        asked = true;
        EXPECT_EQ(d.Caption(), "Map Traffic Path");
        d.SetItemText(CRoutePropDlg::IDC_FROM, "10.1.10.21");
        d.SetItemText(CRoutePropDlg::IDC_TO, "10.2.30.32");
        d.Press(CRoutePropDlg::IDC_NEW_MAP);
        // Live tables, and the simulation before any simulation run, are
        // refused with a word on why; the dialog stays open with what was typed.
        d.Press(CRoutePropDlg::IDC_ROUTE_SNMP);
        d.Press(IDOK);
        d.Press(CRoutePropDlg::IDC_ROUTE_SIMULATION);
        d.Press(IDOK);
        d.Press(CRoutePropDlg::IDC_ROUTE_CACHED);
        d.Press(IDOK);
    });
    answers->AnswerMessageBox("SNMP is not available on this platform", IDOK);
    answers->AnswerMessageBox("no simulated route tables", IDNO);
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    ASSERT_TRUE(asked);
    // Live retrieval is refused with the way to the stored tables; the
    // simulation is offered, and declined.
    int refusals = 0, offers = 0;
    for (const std::string& seen : answers->Seen()) {
        refusals += seen.find("Cached Live Route Table") != std::string::npos;
        offers += seen.find(CRoutePropDlg::kRunSimulationQuestion) != std::string::npos;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(offers, 1);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetNetMap(), m.Map()) << "the path went onto a new map";
    const std::vector<CCompPathlet*> paths = view->GetNetMap()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front()->GetSource(), "10.1.10.21");
    EXPECT_EQ(paths.front()->GetDestination(), "10.2.30.32");
    const std::vector<CPathLinkBezier*> branches = view->GetNetMap()->GetPathLinks(paths.front()->GetId());
    ASSERT_FALSE(branches.empty());
    for (const CPathLinkBezier* b : branches)
        for (const auto& hop : b->GetHops())
            EXPECT_NE(view->GetNetMap()->GetMapCompFinder().FindDevice(hop.device), nullptr)
                << hop.device << " is drawn on the new map";
    answers->AnswerMessageBox("Save changes", IDNO);
}

// From a device's route table the dialog starts at the device: its up
// interfaces listed, the first one's address as the source; choosing another
// interface takes its address and mask.
TEST_F(PathRoadTest, FromARouteTableTheDialogStartsAtTheDevice) {
    IRTCallBack* routeTables = RoutepanelCenter::Instance()->GetCallback();
    ASSERT_NE(routeTables, nullptr) << "the frame handed the route-table module its callback";
    std::string firstAddress, secondAddress, sourceMask;
    int interfaces = 0;
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        auto* dlg = static_cast<CRoutePropDlg*>(d.Object());
        auto* list = dynamic_cast<CComboBox*>(dlg->GetDlgItem(CRoutePropDlg::IDC_SOURCE_INTERFACES));
        ASSERT_NE(list, nullptr);
        interfaces = list->GetCount();
        firstAddress = d.ItemText(CRoutePropDlg::IDC_FROM);
        EXPECT_EQ(d.ItemText(CRoutePropDlg::IDC_TO), "10.2.100.10");
        list->SetCurSel(1);
        dlg->OnSourceInterface();
        secondAddress = d.ItemText(CRoutePropDlg::IDC_FROM);
        d.Press(IDOK);
        sourceMask = dlg->GetSourceMask();
    });
    routeTables->DiscoverPath("HQ-CORE1", "10.2.100.10", "255.255.255.255", false);
    testsupport::PumpEvents(20);
    EXPECT_GT(interfaces, 2);
    EXPECT_FALSE(firstAddress.empty());
    EXPECT_NE(secondAddress, firstAddress);
    EXPECT_NE(sourceMask, CRoutePropDlg::kHostMask) << "the chosen interface's mask";
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr) << "no map was open: the path went onto a new one";
    ASSERT_EQ(view->GetNetMap()->GetPathlets().size(), 1u);
    EXPECT_EQ(view->GetNetMap()->GetPathlets().front()->GetSource(), secondAddress);
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(PathRoadTest, RouteTableOfTheSelectedDevice) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Select(*m.Page(), *m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1"));
    QAction* button = RibbonAction(33138);
    ASSERT_NE(button, nullptr) << "Route Table is on the ribbon";
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    testsupport::PumpEvents(10);
    // The window stays open beside the map.
    mapcommands::CRouteTableDlg* dlg = mapcommands::CRouteTableDlg::Find("HQ-CORE1");
    ASSERT_NE(dlg, nullptr);
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(std::string(caption.GetString()), "Route Table of HQ-CORE1");
    auto* list = dynamic_cast<CListCtrl*>(dlg->GetDlgItem(mapcommands::CRouteTableDlg::IDC_ROUTES));
    ASSERT_NE(list, nullptr);
    const int rows = list->GetItemCount();
    EXPECT_GT(rows, 5) << "the core's stored routes are listed";
}

// Import Trace Route: a pasted printout is drawn as a path over the devices
// that own its addresses; an empty or hopless text is refused and kept.
TEST_F(PathRoadTest, ATracerouteResultIsDrawnAsAPath) {
    using mapcommands::CTraceRouteResultDlg;
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const char* printout = "Type escape sequence to abort.\n"
                           "Tracing the route to 10.2.30.32\n"
                           "  1 10.1.10.1 1 msec 1 msec 0 msec\n"
                           "  2 * * *\n"
                           "  3 10.2.30.32 2 msec *  2 msec\n";
    std::vector<std::string> texts;
    answers->RecordMessageBoxes(texts);
    int round = 0;
    answers->AnswerDialog("CTraceRouteResultDlg", [&](win32::ModalContext& d) {
        EXPECT_EQ(d.Caption(), "Map Traceroute Results");
        EXPECT_EQ(d.ItemText(CTraceRouteResultDlg::IDC_RESULT), "") << "a fresh dialog is empty";
        d.Press(IDOK); // empty: refused
        d.SetItemText(CTraceRouteResultDlg::IDC_RESULT, "Tracing the route to 10.2.30.32");
        d.Press(IDOK); // no hop: refused
        d.SetItemText(CTraceRouteResultDlg::IDC_RESULT, printout);
        d.Press(IDOK);
        ++round;
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_MAP_TRACEROUTE_RESULTS, 0);
    testsupport::PumpEvents(10);
    ASSERT_EQ(round, 1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], CTraceRouteResultDlg::kEmptyText);
    EXPECT_EQ(texts[1], CTraceRouteResultDlg::kUnparsableText);
    const std::vector<CCompPathlet*> paths = m.Map()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u) << "drawn on the active map";
    EXPECT_EQ(paths.front()->GetName(), "Path: Traceroute to BR-PC2");
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(paths.front()->GetId());
    ASSERT_EQ(branches.size(), 1u);
    ASSERT_EQ(branches.front()->GetHops().size(), 2u) << "the answering hops";
    EXPECT_EQ(branches.front()->GetHops().back().device, "BR-PC2");
    // The recorder writes into this test's list: it goes with it.
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(PathRoadTest, DefinePathCollectsTheDevicesDraggedAcross) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    QAction* button = RibbonAction(mapcommands::ID_PATH_DEFINE);
    ASSERT_NE(button, nullptr) << "Define Path is on the ribbon";
    EXPECT_TRUE(button->isEnabled());
    QWidget* surface = view.GetPaintWidget();
    view.OnSetZoom(1.0);
    const auto at = [&](const char* name) {
        const CCompDevice* d = m.Map()->GetMapCompFinder().FindDevice(name);
        EXPECT_NE(d, nullptr) << name;
        return d ? view.GetViewport().MapToWindow(d->Center()) : QPoint();
    };
    const QPoint pc = at("HQ-PC1"), access = at("HQ-ACC1"), core = at("HQ-CORE1");
    const QPoint empty = view.GetViewport().MapToWindow(QPoint(5, 5));

    // A press on empty space and a release collect nothing: the tool ends.
    // While it is the map's tool the status bar says what to do.
    button->trigger();
    EXPECT_EQ(view.GetDrawToolType(), mapcommands::CDefPathDrawTool::kToolNumber);
    EXPECT_EQ(std::string(frame->GetPaneText(shell::kPaneStatusText).GetString()),
              mapcommands::kDefinePathHint);
    QTest::mousePress(surface, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, empty);
    testsupport::PumpEvents(5);
    EXPECT_NE(view.GetDrawToolType(), mapcommands::CDefPathDrawTool::kToolNumber);
    EXPECT_EQ(std::string(frame->GetPaneText(shell::kPaneStatusText).GetString()), "")
        << "the hint goes with the tool";
    // Another tool chosen instead of a drag takes the hint away too.
    button->trigger();
    ASSERT_EQ(std::string(frame->GetPaneText(shell::kPaneStatusText).GetString()),
              mapcommands::kDefinePathHint);
    view.SetDrawToolType(0, false);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_EQ(std::string(frame->GetPaneText(shell::kPaneStatusText).GetString()), "");
    EXPECT_TRUE(m.Map()->GetPathlets().empty());

    // Press on the PC, drag over the access switch (leaving it for empty
    // space and coming back adds it once) to the core, release.
    button->trigger();
    QTest::mousePress(surface, Qt::LeftButton, {}, pc);
    for (const QPoint& p : {access, empty, access, core})
        QTest::mouseMove(surface, p);
    EXPECT_TRUE(m.Map()->GetMapCompFinder().FindDevice("HQ-ACC1")->IsHighlighted())
        << "a touched device is lit";
    QTest::mouseRelease(surface, Qt::LeftButton, {}, core);
    testsupport::PumpEvents(5);
    EXPECT_NE(view.GetDrawToolType(), mapcommands::CDefPathDrawTool::kToolNumber) << "the tool hands back";
    EXPECT_FALSE(m.Map()->GetMapCompFinder().FindDevice("HQ-ACC1")->IsHighlighted());

    const std::vector<CCompPathlet*> paths = m.Map()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front()->GetName(), "Path: Defined path HQ-PC1 to HQ-CORE1");
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(paths.front()->GetId());
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches.front()->GetPathType(), CPathLinkBezier::kManualPath)
        << "drawn dashed, as defined by hand";
    std::vector<std::string> hops;
    for (const auto& hop : branches.front()->GetHops())
        hops.push_back(hop.device);
    EXPECT_EQ(hops, (std::vector<std::string>{"HQ-PC1", "HQ-ACC1", "HQ-CORE1"}));
    EXPECT_FALSE(branches.front()->GetSource().empty()) << "from the PC's management address";
    ASSERT_EQ(paths.front()->GetLines().size(), 1u);
    EXPECT_EQ(paths.front()->GetLines().front(), "1. defined by hand, 3 hops: HQ-PC1 > HQ-ACC1 > HQ-CORE1");
    // The path is one undo step.
    Command(kUndo);
    EXPECT_TRUE(m.Map()->GetPathlets().empty());
    Command(kRedo);
    EXPECT_EQ(m.Map()->GetPathlets().size(), 1u);

    // A press and release on one device: a path of that one hop.
    button->trigger();
    QTest::mousePress(surface, Qt::LeftButton, {}, core);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, core);
    testsupport::PumpEvents(5);
    ASSERT_EQ(m.Map()->GetPathlets().size(), 2u);
    const CCompPathlet* single = m.Map()->GetPathlets().back();
    EXPECT_EQ(single->GetName(), "Path: Defined path HQ-CORE1 to HQ-CORE1");
    EXPECT_EQ(single->GetSource(), single->GetDestination());
    view.Invalidate(TRUE);
    testsupport::PumpEvents(5); // and it paints
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(PathRoadTest, TheDialogsDevicePickerFillsASide) {
    using mapcommands::CPickDeviceDlg;
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    std::vector<std::string> listed;
    answers->AnswerDialog("CPickDeviceDlg", [&](win32::ModalContext& d) {
        EXPECT_EQ(d.Caption(), "Select Device");
        auto* picker = static_cast<CPickDeviceDlg*>(static_cast<CDialog*>(d.Object()));
        CListBox& list = picker->GetList();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            listed.push_back(text.GetString());
        }
        list.SetCurSel(list.FindStringExact(-1, "HQ-CORE1"));
        d.Press(IDOK);
    });
    std::string to, toInterface;
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "10.1.10.21");
        EXPECT_TRUE(d.Press(CRoutePropDlg::IDC_PICK_DEST));
        to = d.ItemText(CRoutePropDlg::IDC_TO);
        toInterface = d.ItemText(CRoutePropDlg::IDC_DEST_INTERFACES);
        d.Press(CRoutePropDlg::IDC_ACTIVE_MAP);
        d.Press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    ASSERT_FALSE(listed.empty()) << "the picker lists the workspace's devices";
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "HQ-CORE1"), listed.end());
    EXPECT_FALSE(toInterface.empty()) << "the picked router's first up interface";
    ASSERT_FALSE(to.empty());
    const std::vector<CCompPathlet*> paths = m.Map()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u) << "drawn on the active map";
    EXPECT_EQ(paths.front()->GetDestination(), to);
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(paths.front()->GetId());
    ASSERT_FALSE(branches.empty());
    EXPECT_EQ(branches.front()->GetHops().back().device, "HQ-CORE1");
    answers->AnswerMessageBox("Save changes", IDNO);
}

// Equal-cost branches over the same devices are listed with the interfaces
// in which they differ, those of the link each one takes.
TEST_F(PathRoadTest, BranchesOverTheSameDevicesNameTheLinksTheyTake) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    SelectTwo(*m.Page(), "HQ-DIST2", "HQ-WAN-R2");
    QAction* button = RibbonAction(mapcommands::ID_PATH_BETWEEN_DEVICES);
    ASSERT_NE(button, nullptr);
    button->trigger();
    testsupport::PumpEvents(10);
    ASSERT_EQ(Paths(*m.Map()).size(), 1u);
    const CCompPathlet& path = *Paths(*m.Map()).front();
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(path.GetId());
    const std::vector<std::string> lines = path.GetLines();
    ASSERT_EQ(lines.size(), branches.size());
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size())
        << "no two branches are listed alike";

    const auto devices = [](const CPathLinkBezier& b) {
        std::vector<std::string> names;
        for (const auto& hop : b.GetHops())
            names.push_back(hop.device);
        return names;
    };
    int pairs = 0;
    for (size_t i = 0; i < branches.size(); ++i)
        for (size_t j = 0; j < branches.size(); ++j) {
            if (i == j || devices(*branches[i]) != devices(*branches[j]))
                continue;
            ++pairs;
            // Where the two part, this branch's line names its own link.
            const auto& mine = branches[i]->GetHops();
            const auto& theirs = branches[j]->GetHops();
            for (size_t k = 0; k + 1 < mine.size(); ++k) {
                if (mine[k].outInterface == theirs[k].outInterface)
                    continue;
                SCOPED_TRACE(lines[i]);
                EXPECT_NE(lines[i].find(mine[k].device + " [" + mine[k].outInterface + "] > [" +
                                        mine[k + 1].inInterface + "] " + mine[k + 1].device),
                          std::string::npos);
            }
        }
    EXPECT_GT(pairs, 0) << "the sample's cores are joined twice: two branches cross the same devices";
    answers->AnswerMessageBox("Save changes", IDNO);
}

// Typed into the traffic path dialog, a device's name (in any case) stands
// for what Select Device gives for it: its first up interface's address.
TEST_F(PathRoadTest, TheTrafficPathDialogTakesDeviceNamesAsSelectDeviceDoes) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    const auto firstUp = [](const std::string& device) {
        for (const TopoInterface& i : GetCurrentGlobalDevstock()->GetInterfaces(device))
            if (!i.isShutDown() && !i.ip.isNull())
                return i.ip;
        return IpLocation();
    };
    const std::string from = firstUp("BR-CORE2").unmaskedAddress().textForm();
    const std::string fromMask = firstUp("BR-CORE2").mask().textForm();
    const std::string to = firstUp("HQ-CORE1").unmaskedAddress().textForm();
    ASSERT_NE(from, "0.0.0.0");
    ASSERT_NE(to, "0.0.0.0");
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    std::string mask;
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "BR-CORE2");
        d.SetItemText(CRoutePropDlg::IDC_TO, " hq-core1 ");
        d.Press(CRoutePropDlg::IDC_ROUTE_CACHED);
        d.Press(CRoutePropDlg::IDC_ACTIVE_MAP);
        d.Press(IDOK);
        mask = static_cast<CRoutePropDlg*>(d.Object())->GetSourceMask();
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<CCompPathlet*> paths = m.Map()->GetPathlets();
    ASSERT_EQ(paths.size(), 1u) << "drawn on the active map";
    EXPECT_EQ(paths.front()->GetSource(), from);
    EXPECT_EQ(paths.front()->GetDestination(), to);
    EXPECT_EQ(mask, fromMask) << "the interface's own mask";
    const std::vector<CPathLinkBezier*> branches = m.Map()->GetPathLinks(paths.front()->GetId());
    ASSERT_FALSE(branches.empty());
    EXPECT_EQ(branches.front()->GetHops().front().device, "BR-CORE2");
    EXPECT_EQ(branches.front()->GetHops().back().device, "HQ-CORE1");

    // A name the workspace does not know is refused with a word on what is taken.
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(CRoutePropDlg::IDC_FROM, "NO-SUCH-DEVICE");
        d.SetItemText(CRoutePropDlg::IDC_TO, "HQ-CORE1");
        d.Press(CRoutePropDlg::IDC_ROUTE_CACHED);
        d.Press(CRoutePropDlg::IDC_ACTIVE_MAP);
        d.Press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find("names of workspace devices"), std::string::npos) << boxes.front();
    EXPECT_EQ(m.Map()->GetPathlets().size(), 1u);
    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A procedure run on a path of a changed map asks to save the map first, as
// a run on the map does: Cancel runs nothing, OK saves and opens the run.
TEST_F(PathRoadTest, RunningAProcedureOnAPathOfAChangedMapAsksToSaveFirst) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    SelectTwo(*m.Page(), "HQ-CORE2", "HQ-PC1");
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_SELECTED, 0);
    testsupport::PumpEvents(10);
    ASSERT_EQ(Paths(*m.Map()).size(), 1u);
    ASSERT_TRUE(m.doc->IsModified());
    const auto select = [&] {
        m.Page()->GetMapEditCtrl()->SelectClear();
        m.Page()->GetMapEditCtrl()->SetObjectSelect(Paths(*m.Map()).front(), true);
    };
    select();
    // The studio keeps one Run Procedure window; a run shows it with its target.
    auto* run = static_cast<scriptbench::CDlgRunProcedure*>(ScriptbenchCenter::Instance()->GetRunDialog());
    ASSERT_NE(run, nullptr);
    run->ShowWindow(SW_HIDE);
    const auto runShown = [run] { return run->IsWindowVisible() != FALSE; };
    const auto written = fs::last_write_time(package);

    answers->AnswerMessageBox(mapcommands::kSaveBeforeRunText, IDCANCEL);
    Command(mapcommands::ID_PATH_RUN_PROCEDURE);
    ASSERT_EQ(answers->Seen().size(), 1u);
    EXPECT_NE(answers->Seen().front().find(mapcommands::kSaveBeforeRunText), std::string::npos);
    EXPECT_TRUE(m.doc->IsModified()) << "Cancel saves nothing";
    EXPECT_EQ(fs::last_write_time(package), written);
    EXPECT_FALSE(runShown()) << "and runs nothing";

    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox(mapcommands::kSaveBeforeRunText, IDOK);
    select();
    Command(mapcommands::ID_PATH_RUN_PROCEDURE);
    EXPECT_EQ(answers->Seen().size(), 1u);
    EXPECT_FALSE(m.doc->IsModified()) << "OK saves the map";
    EXPECT_NE(fs::last_write_time(package), written);
    EXPECT_TRUE(runShown()) << "the Run Procedure dialog opens on the path";
    EXPECT_EQ(run->Model().GetTargetType(), 2) << "a path";

    // Saved, the next run asks nothing.
    answers = std::make_unique<testsupport::ModalAnswerers>();
    select();
    Command(mapcommands::ID_PATH_RUN_PROCEDURE);
    EXPECT_TRUE(answers->Seen().empty());
}

} // namespace
