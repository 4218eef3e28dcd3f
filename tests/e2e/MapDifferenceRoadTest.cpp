// The map's differences with the workspace, as the engineer finds them: a
// device removed from the workspace in the Workspace pane stays on the map;
// validating the map lists it as changed, and the right click on its row in
// the validate-map pane opens the difference dialog that says why, grouped
// by element type. On a layer-2 map a link the workspace lacks is listed
// under the switch port it ends on.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "mapfiles/CMapElementDeffDlg.h"
#include "mapfiles/CValidateMapPaneDlg.h"
#include "mapfiles/MapValidation.h"
#include "shell/ToolBarRegistry.h"

#include "browser/DeviceTreeCommands.h"
#include "browser/DeviceTreeMenus.h"
#include "topostore/Topostore.h"
#include "xtp/DockingPanes.h"
#include "xtp/TidyToolBar.h"

#include <QContextMenuEvent>
#include <QToolButton>
#include <QTreeWidget>

using namespace maproad;

namespace {

constexpr UINT kValidatePane = 291;

using Lines = std::vector<std::string>;

class MapDifferenceRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Popups are answered with `choose` and the ids they offered kept.
        AnswerMenusWith(choose, [this](win32::ModalContext& modal) {
            offered.clear();
            for (int id : modal.ControlIds())
                offered.push_back(id);
            ++popups;
        });
    }

    // Right-clicks whatever `click` right-clicks and chooses command.
    bool Popup(int command, const std::function<void()>& click) {
        const int before = popups;
        choose = command;
        click();
        testsupport::PumpEvents(10);
        choose = 0;
        return popups != before;
    }

    CValidateMapPaneDlg* Pane() const {
        CXTPDockingPane* pane = frame->FindPane(kValidatePane);
        return pane ? dynamic_cast<CValidateMapPaneDlg*>(pane->GetChild()) : nullptr;
    }
    static const mapfiles::ValidateRow* Row(const CValidateMapPaneDlg& pane, const std::string& device) {
        for (const auto& r : pane.GetRows())
            if (r.device == device)
                return &r;
        return nullptr;
    }

    // The right click on the device's row of the pane's report: the press
    // selects the row, the context-menu event opens its menu.
    bool RightClickRow(CValidateMapPaneDlg& pane, const std::string& device, int command) {
        CWnd* report = pane.GetDlgItem(CValidateMapPaneDlg::kReport);
        auto* tree = report ? qobject_cast<QTreeWidget*>(report->GetWidget()) : nullptr;
        if (tree == nullptr)
            return false;
        const auto items = tree->findItems(QString::fromStdString(device), Qt::MatchExactly, 0);
        if (items.size() != 1)
            return false;
        tree->scrollToItem(items.front());
        testsupport::PumpEvents(2);
        const QPoint at = tree->visualItemRect(items.front()).center();
        return Popup(command, [&] {
            QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(tree->viewport(), &event);
            QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
        });
    }

    // What the difference dialog shows when the device's row menu opens it:
    // each row's texts joined by "|" (a group row its heading alone).
    Lines Differences(CValidateMapPaneDlg& pane, const std::string& device, std::string& title) {
        Lines shown;
        title.clear();
        answers->AnswerDialog("CMapElementDeffDlg", [&](win32::ModalContext& d) {
            title = d.Caption();
            if (auto* dlg = dynamic_cast<CMapElementDeffDlg*>(static_cast<CDialog*>(d.Object()))) {
                CXTPReportControl& report = dlg->GetReport();
                for (int i = 0; i < report.GetRows()->GetCount(); ++i) {
                    const CXTPReportRow* row = report.GetRows()->GetAt(i);
                    std::string line = report.GetRowText(row, 0).str();
                    if (!row->IsGroupRow())
                        for (int c = 1; c < 4; ++c)
                            line += "|" + report.GetRowText(row, c).str();
                    shown.push_back(line);
                }
            }
            d.End(IDOK);
        });
        EXPECT_TRUE(RightClickRow(pane, device, CValidateMapPaneDlg::kMenuElementDifference)) << device;
        return shown;
    }

    std::vector<int> offered;
    int popups = 0;
    int choose = 0;
};

TEST_F(MapDifferenceRoadTest, ADeviceRemovedFromTheWorkspaceIsShownAsNotInTheWorkspace) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_NE(m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"), nullptr);
    ASSERT_NE(m.Map()->GetMapCompFinder().FindDevice("HQ-PC2"), nullptr);

    // The Workspace pane: the two devices chosen with Ctrl and the mouse,
    // their menu's "Remove from Workspace", yes.
    CWorkspacePane* workspace = frame->GetWorkspacePane();
    ASSERT_NE(workspace, nullptr);
    frame->ShowDockingPane(165, true);
    paneroad::ShowWholeWorkspace(*workspace);
    HTREEITEM router = paneroad::FindDevice(*workspace, "HQ-WAN-R1");
    HTREEITEM pc = paneroad::FindDevice(*workspace, "HQ-PC2");
    ASSERT_NE(router, nullptr);
    ASSERT_NE(pc, nullptr);
    paneroad::Click(workspace->DeviceTree(), router);
    paneroad::Click(workspace->DeviceTree(), pc, Qt::LeftButton, Qt::ControlModifier);
    answers->AnswerMessageBox(browser::DeviceTreeCommands::kConfirmRemove, IDYES);
    ASSERT_TRUE(Popup(browser::ID_SELECTION_REMOVE_FROM_WORKSPACE,
                      [&] { paneroad::Click(workspace->DeviceTree(), router, Qt::RightButton); }));
    ASSERT_FALSE(GetCurrentGlobalDevstock()->HasDevice("HQ-WAN-R1"));
    ASSERT_FALSE(GetCurrentGlobalDevstock()->HasDevice("HQ-PC2"));
    EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1"), nullptr) << "the map keeps its symbols";
    EXPECT_NE(m.Map()->GetMapCompFinder().FindDevice("HQ-PC2"), nullptr);

    // The map bar's "Validate Map".
    m.Page()->GetMapEditCtrl()->SelectClear();
    frame->UpdateFloatingMapToolBar();
    CTidyToolBar* bar = CToolBarRegistry::Instance()->GetShownBar();
    ASSERT_NE(bar, nullptr);
    QToolButton* validate = bar->GetButton(mapcommands::ID_BAR_VALIDATE_MAP);
    ASSERT_NE(validate, nullptr);
    validate->click();
    testsupport::PumpEvents(10);
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(frame->IsPaneOpen(kValidatePane));

    const mapfiles::ValidateRow* lost = Row(*pane, "HQ-WAN-R1");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->element, mapfiles::kChanged);
    EXPECT_EQ(lost->configuration, mapfiles::kNotInMapAndWorkspace);
    ASSERT_NE(Row(*pane, "HQ-PC2"), nullptr);
    EXPECT_EQ(Row(*pane, "HQ-PC2")->element, mapfiles::kChanged);
    // Its neighbours' links to it are not counted against them.
    const mapfiles::ValidateRow* neighbour = Row(*pane, "HQ-CORE1");
    ASSERT_NE(neighbour, nullptr);
    EXPECT_EQ(neighbour->element, mapfiles::kUnchanged);

    std::string title;
    EXPECT_EQ(Differences(*pane, "HQ-WAN-R1", title),
              (Lines{"Element Type: Device Data", "Device Data|Device|HQ-WAN-R1|Not in workspace"}));
    EXPECT_EQ(title, "Map Element Difference (HQ-WAN-R1)");
    EXPECT_NE(std::find(offered.begin(), offered.end(), CValidateMapPaneDlg::kMenuElementDifference),
              offered.end());

    // A device that matches offers no difference to show.
    answers->AnswerDialog("CMapElementDeffDlg", [&](win32::ModalContext& d) {
        ADD_FAILURE() << "no dialog for an unchanged device";
        d.End(IDOK);
    });
    ASSERT_TRUE(RightClickRow(*pane, "HQ-CORE1", CValidateMapPaneDlg::kMenuElementDifference));
    EXPECT_EQ(std::find(offered.begin(), offered.end(), CValidateMapPaneDlg::kMenuElementDifference),
              offered.end());
}

TEST_F(MapDifferenceRoadTest, OnALayer2MapALinkTheWorkspaceLacksIsListedUnderItsPort) {
    const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
    OpenMap m = Open(l2);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_EQ(m.Map()->GetNetMapType(), canvas::kMapL2);
    // The map was drawn with BR-ACC1's uplink on BR-DIST1's second downlink
    // port; the workspace has it on the first.
    canvas::CCompLink* uplink =
        m.Map()->GetMapCompFinder().FindLink("BR-ACC1", "Gi1/1/1", "BR-DIST1", "Gi1/0/10");
    ASSERT_NE(uplink, nullptr);
    uplink->SetEnd(uplink->GetDevName(0) == "BR-DIST1" ? 0 : 1, "BR-DIST1", "Gi1/0/11");
    m.Map()->InvalidateFinder();

    // "Validate Map" from the blank map's menu.
    CTopologyView& view = *m.Page();
    view.OnSetZoom(1.0);
    view.ScrollToPosition(CPoint(0, 0));
    const QPoint blank = view.GetViewport().MapToWindow(QPoint(600, 150));
    ASSERT_EQ(m.Map()->HitTest(QPoint(600, 150)), nullptr);
    ASSERT_TRUE(Popup(mapcommands::ID_BAR_VALIDATE_MAP, [&] {
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, blank);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, blank);
    }));
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(Row(*pane, "BR-DIST1"), nullptr);
    EXPECT_EQ(Row(*pane, "BR-DIST1")->element, mapfiles::kChanged);
    ASSERT_NE(Row(*pane, "BR-DIST2"), nullptr);
    EXPECT_EQ(Row(*pane, "BR-DIST2")->element, mapfiles::kUnchanged);

    std::string title;
    EXPECT_EQ(Differences(*pane, "BR-DIST1", title),
              (Lines{"Element Type: Port(Gi1/0/11)", "Gi1/0/11|Link|BR-ACC1 Gi1/1/1|Not in workspace"}));
    EXPECT_EQ(title, "Map Element Difference (BR-DIST1)");
    EXPECT_EQ(Differences(*pane, "BR-ACC1", title),
              (Lines{"Element Type: Port(Gi1/1/1)", "Gi1/1/1|Link|BR-DIST1 Gi1/0/11|Not in workspace"}));
}

} // namespace
