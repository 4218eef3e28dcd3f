// Validating a map against the workspace in the running program: the map's
// validate command opens the "Validate Map" pane with a row for each device,
// the devices that differ are marked on the map, the pane locks the map's
// configuration files, regenerates them from the workspace, and the close
// command takes it all back.
#include "MapRoad.h"

#include "mapfiles/CDlgCfgUpdatetoMap.h"
#include "mapfiles/CMapElementDeffDlg.h"
#include "mapfiles/CValidateMapPaneDlg.h"
#include "mapfiles/MapConfigRegeneration.h"
#include "maps/CQVExcelTabCtrl.h"
#include "mapupdate/MapUpdateTask.h"

#include "benchbase/WorkspaceTopologyManager.h"
#include "canvas/CDGraphFileSystem.h"
#include "devicedata/CClearMapCfgDlg.h"
#include "xtp/DockingPanes.h"

#include "mfc/CMenu.h"

#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <set>

using namespace maproad;

namespace {

constexpr UINT kValidatePane = 291;
constexpr UINT kValidateMap = 34198;
constexpr UINT kCloseValidation = 34213;
constexpr UINT kToggleConfigLock = 34690;

// The text an update handler gives a command's item.
class TextCmdUI : public CCmdUI {
public:
    void SetText(LPCTSTR text) override { shown = text ? text : ""; }
    std::string shown;
};

std::string ItemText(CWnd* target, UINT id) {
    TextCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(target, FALSE);
    return ui.shown;
}

class ValidateMapRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Popups are recorded (their enabled ids) and answered with `choose`.
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            menuIds.clear();
            for (int id : modal.ControlIds())
                menuIds.insert(id);
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
    }

    CValidateMapPaneDlg* Pane() const {
        CXTPDockingPane* pane = frame->FindPane(kValidatePane);
        return pane ? dynamic_cast<CValidateMapPaneDlg*>(pane->GetChild()) : nullptr;
    }
    std::string PaneTitle() const {
        CXTPDockingPane* pane = frame->FindPane(kValidatePane);
        return pane ? std::string(pane->GetTitle().GetString()) : std::string();
    }
    static const mapfiles::ValidateRow* Row(const CValidateMapPaneDlg& pane, const std::string& device) {
        for (const auto& r : pane.GetRows())
            if (r.device == device)
                return &r;
        return nullptr;
    }
    static QTreeWidget* Report(CValidateMapPaneDlg& pane) {
        CWnd* report = pane.GetDlgItem(CValidateMapPaneDlg::kReport);
        return report ? qobject_cast<QTreeWidget*>(report->GetWidget()) : nullptr;
    }
    static void Click(CValidateMapPaneDlg& pane, UINT id) {
        CWnd* button = pane.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        qobject_cast<QPushButton*>(button->GetWidget())->click();
        testsupport::PumpEvents(10);
    }
    // Selects the device's row in the report and opens its menu.
    void RowMenu(CValidateMapPaneDlg& pane, const std::string& device, int command = 0) {
        QTreeWidget* tree = Report(pane);
        ASSERT_NE(tree, nullptr);
        const auto items = tree->findItems(QString::fromStdString(device), Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << device;
        tree->clearSelection();
        items.front()->setSelected(true);
        choose = command;
        menuIds.clear();
        pane.OnReportContextMenu(CPoint(10, 10));
        choose = 0;
    }

    // The engineer clicks the page's tab.
    static void ClickTab(OpenMap& m, const std::string& page) {
        QTabBar* bar = m.tabs->GetTabCtrl()->GetTabBar();
        for (int i = 0; i < m.tabs->GetPageCount(); ++i)
            if (m.tabs->GetPageView(i)->GetNetMap()->GetName() == page)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        testsupport::PumpEvents(10);
    }

    // "Regenerate Map" of the pane, confirmed.
    void Regenerate(CValidateMapPaneDlg& pane) {
        answers->AnswerDialog("CDlgCfgUpdatetoMap", [](win32::ModalContext& d) { d.Press(IDOK); });
        answers->AnswerMessageBox(CDlgCfgUpdatetoMap::kAsk, IDYES);
        Click(pane, CValidateMapPaneDlg::kRegenerateButton);
    }
    // An item of the pane's "Advanced" menu.
    void Advanced(CValidateMapPaneDlg& pane, int command) {
        choose = command;
        Click(pane, CValidateMapPaneDlg::kAdvancedButton);
        choose = 0;
    }
    static fs::path MapCopy(const CNetMap& map, const std::string& device) {
        return canvas::CDGraphFileSystem(map.GetFullName()).GetSub_ConfigFolder(false) / (device + ".config");
    }

    std::set<int> menuIds;
    int choose = 0;
};

TEST_F(ValidateMapRoadTest, TheValidateCommandListsTheMapsDevicesInThePane) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    EXPECT_FALSE(frame->IsPaneOpen(kValidatePane));
    EXPECT_FALSE(m.Map()->IsShowCheckFailState());

    // The map command reaches the active page through the frame.
    Command(kValidateMap);
    ASSERT_TRUE(frame->IsPaneOpen(kValidatePane));
    EXPECT_EQ(PaneTitle(), "Validate Map: " + m.doc->GetMapPath().GetMapName());
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetView(), m.Page());

    // One row per device of the page, in name order, with the report showing them.
    std::vector<std::string> devices;
    for (const CCompDevice* d : m.Map()->GetRealDevices())
        devices.push_back(d->GetName());
    std::sort(devices.begin(), devices.end());
    std::vector<std::string> listed;
    for (const auto& r : pane->GetRows())
        listed.push_back(r.device);
    EXPECT_EQ(listed, devices);
    ASSERT_NE(Report(*pane), nullptr);
    EXPECT_EQ(Report(*pane)->topLevelItemCount(), static_cast<int>(devices.size()));

    // The sample package carries no configuration files: a router's is only
    // in the workspace; an end system has none.
    const mapfiles::ValidateRow* router = Row(*pane, "HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->configuration, mapfiles::kNotInMap);
    const mapfiles::ValidateRow* pc = Row(*pane, "HQ-PC1");
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->configuration, mapfiles::kNotApplicable);
    // The sample map was drawn from the sample workspace: every element matches.
    for (const auto& r : pane->GetRows())
        EXPECT_EQ(r.element, mapfiles::kUnchanged) << r.device;

    // The map marks what failed and is changed by that once.
    EXPECT_TRUE(m.Map()->IsShowCheckFailState());
    EXPECT_TRUE(m.doc->IsModified());

    // The row menu offers what the row's files allow: here only the
    // workspace's configuration; an end system offers none of them.
    RowMenu(*pane, "HQ-WAN-R1");
    EXPECT_EQ(menuIds, (std::set<int>{CValidateMapPaneDlg::kMenuViewWorkspaceConfig}));
    RowMenu(*pane, "HQ-PC1");
    EXPECT_TRUE(menuIds.empty());

    // A device the workspace does not know is a changed element, and its
    // difference dialog says why.
    m.Map()->GetMapCompFinder().FindDevice("HQ-PC2")->SetName("GHOST-PC");
    m.Map()->InvalidateFinder();
    Click(*pane, CValidateMapPaneDlg::kRefreshButton);
    const mapfiles::ValidateRow* ghost = Row(*pane, "GHOST-PC");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->element, mapfiles::kChanged);
    EXPECT_EQ(Row(*pane, "HQ-PC2"), nullptr);
    EXPECT_TRUE(m.Map()->IsCheckFailed("GHOST-PC"));
    std::vector<std::string> shown;
    std::string title;
    answers->AnswerDialog("CMapElementDeffDlg", [&](win32::ModalContext& d) {
        title = d.Caption();
        if (auto* dlg = dynamic_cast<CMapElementDeffDlg*>(static_cast<CDialog*>(d.Object()))) {
            CXTPReportControl& report = dlg->GetReport();
            for (int i = 0; i < report.GetRows()->GetCount(); ++i)
                if (const CXTPReportRow* row = report.GetRows()->GetAt(i); !row->IsGroupRow())
                    shown.push_back(std::string(report.GetRowText(row, 1).GetString()) + "=" +
                                    report.GetRowText(row, 3).GetString());
        }
        d.End(IDOK);
    });
    RowMenu(*pane, "GHOST-PC", CValidateMapPaneDlg::kMenuElementDifference);
    EXPECT_EQ(title, "Map Element Difference (GHOST-PC)");
    EXPECT_EQ(shown, (std::vector<std::string>{"Device=Not in workspace"}));

    // Another page of the map: the pane follows it, with the rows of that
    // page's own comparison (none until it is validated).
    CTopologyView* overview = m.Page();
    ClickTab(m, "WAN");
    ASSERT_NE(m.Page(), overview);
    EXPECT_EQ(pane->GetView(), m.Page());
    EXPECT_TRUE(pane->GetRows().empty());
    Command(kValidateMap);
    EXPECT_EQ(pane->GetRows().size(), m.Map()->GetRealDevices().size());
    EXPECT_FALSE(pane->GetRows().empty());
    ClickTab(m, overview->GetNetMap()->GetName());
    ASSERT_EQ(m.Page(), overview);
    EXPECT_NE(Row(*pane, "GHOST-PC"), nullptr) << "the page kept its comparison";

    // The close command takes the marks and the pane away.
    Command(kCloseValidation);
    EXPECT_FALSE(frame->IsPaneOpen(kValidatePane));
    EXPECT_FALSE(m.Map()->IsShowCheckFailState());
    EXPECT_TRUE(m.Map()->GetMapWorkspaceDiffs().empty());
}

TEST_F(ValidateMapRoadTest, ThePaneLocksTheMapsConfigurationFiles) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // As the blank map's "Validate Map" sends it.
    m.Page()->SendMessage(WM_COMMAND, kValidateMap, 0);
    testsupport::PumpEvents(10);
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_FALSE(m.Map()->IsLock());
    EXPECT_FALSE(pane->GetLockState());

    EXPECT_EQ(ItemText(m.Page(), kToggleConfigLock), "Lock Config Files in Map");
    m.Map()->SetModified(false);
    Click(*pane, CValidateMapPaneDlg::kLockButton);
    EXPECT_TRUE(m.Map()->IsLock());
    EXPECT_TRUE(pane->GetLockState());
    EXPECT_TRUE(m.Map()->IsModified());
    EXPECT_EQ(ItemText(m.Page(), kToggleConfigLock), "Unlock Config Files in Map");

    // The map's own command unlocks them again and the pane follows.
    Command(kToggleConfigLock);
    EXPECT_FALSE(m.Map()->IsLock());
    EXPECT_FALSE(pane->GetLockState());

    // "Advanced" offers the lock under its current name.
    choose = CValidateMapPaneDlg::kMenuToggleLock;
    Click(*pane, CValidateMapPaneDlg::kAdvancedButton);
    choose = 0;
    EXPECT_TRUE(menuIds.count(CValidateMapPaneDlg::kMenuToggleLock));
    EXPECT_TRUE(m.Map()->IsLock());
    EXPECT_TRUE(pane->GetLockState());
}

TEST_F(ValidateMapRoadTest, RegeneratingTheMapBringsTheWorkspacesFilesIntoIt) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Command(kValidateMap);
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(Row(*pane, "HQ-WAN-R1")->configuration, mapfiles::kNotInMap);

    // A name longer than the column the dialog starts with.
    const std::string longName = "HQ-PC2-IN-THE-SECOND-FLOOR-WIRING-CLOSET";
    m.Map()->GetMapCompFinder().FindDevice("HQ-PC2")->SetName(longName);
    m.Map()->InvalidateFinder();
    std::vector<std::string> listed;
    bool pictures = false, fits = false;
    answers->AnswerDialog("CDlgCfgUpdatetoMap", [&](win32::ModalContext& d) {
        if (auto* dlg = static_cast<CDialog*>(d.Object()))
            if (auto* list = dynamic_cast<CListCtrl*>(dlg->GetDlgItem(CDlgCfgUpdatetoMap::kDeviceList))) {
                auto* tree = qobject_cast<QTreeWidget*>(list->GetWidget());
                pictures = tree != nullptr && tree->topLevelItemCount() > 0;
                for (int i = 0; i < list->GetItemCount(); ++i) {
                    if (list->GetItemText(i, 0) == "HQ-WAN-R1")
                        listed.push_back(list->GetItemText(i, 2).GetString());
                    if (list->GetItemText(i, 0) == longName.c_str())
                        fits = list->GetColumnWidth(0) > list->GetStringWidth(longName.c_str());
                    // Each row shows its device's symbol.
                    if (tree)
                        pictures = pictures && !tree->topLevelItem(i)->icon(0).isNull();
                }
            }
        d.Press(IDOK);
    });
    answers->AnswerMessageBox(CDlgCfgUpdatetoMap::kAsk, IDYES);
    // A link the workspace has comes back as the one undo step of the update.
    canvas::CCompLink* link =
        m.Map()->GetMapCompFinder().FindLink("HQ-CORE1", "Te1/0/1", "HQ-CORE2", "Te1/0/1");
    ASSERT_NE(link, nullptr);
    link->SetDeleted(true);
    m.Map()->InvalidateFinder();
    const auto& undo = m.Page()->GetMapEditCtrl()->GetCommandsControler();
    const std::size_t steps = undo.GetUndoCount();
    Click(*pane, CValidateMapPaneDlg::kRegenerateButton);
    EXPECT_EQ(listed, (std::vector<std::string>{mapfiles::kNotInMapTime}));
    EXPECT_TRUE(pictures);
    EXPECT_TRUE(fits);
    EXPECT_NE(m.Map()->GetMapCompFinder().FindLink("HQ-CORE1", "Te1/0/1", "HQ-CORE2", "Te1/0/1"), nullptr);
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);

    // The pane was refreshed: the router's copy now matches the workspace's.
    EXPECT_EQ(Row(*pane, "HQ-WAN-R1")->configuration, mapfiles::kUnchanged);
    const fs::path copy =
        canvas::CDGraphFileSystem(m.Map()->GetFullName()).GetSub_ConfigFolder(false) / "HQ-WAN-R1.config";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(Row(*pane, "HQ-PC1")->configuration, mapfiles::kNotApplicable);

    // One undo takes the whole update back; the copied file stays.
    Command(kUndo);
    EXPECT_EQ(undo.GetUndoCount(), steps);
    EXPECT_EQ(m.Map()->GetMapCompFinder().FindLink("HQ-CORE1", "Te1/0/1", "HQ-CORE2", "Te1/0/1"), nullptr);
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(ValidateMapRoadTest, ADeviceTheWorkspaceLostIsListedAsChanged) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Command(kValidateMap);
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    Regenerate(*pane);
    ASSERT_TRUE(fs::exists(MapCopy(*m.Map(), "HQ-WAN-R1")));

    // The workspace loses the router, saved as the browser's delete saves it.
    std::string error;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RemoveDevices({"HQ-WAN-R1"}, error)) << error;
    testsupport::PumpEvents(10);
    Click(*pane, CValidateMapPaneDlg::kRefreshButton);

    const mapfiles::ValidateRow* router = Row(*pane, "HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->element, mapfiles::kChanged);
    EXPECT_EQ(router->configuration, mapfiles::kNotInWorkspace);
    EXPECT_TRUE(m.Map()->IsCheckFailed("HQ-WAN-R1"));
    EXPECT_EQ(Row(*pane, "HQ-CORE1")->element, mapfiles::kUnchanged);
    // Its map copy can still be read; there is nothing in the workspace to read.
    RowMenu(*pane, "HQ-WAN-R1");
    EXPECT_EQ(menuIds, (std::set<int>{CValidateMapPaneDlg::kMenuViewMapConfig,
                                      CValidateMapPaneDlg::kMenuElementDifference}));

    // Regenerating again keeps the copy of a device the workspace no longer
    // has, and a workspace that brings no change adds no undo step.
    const std::string kept = ReadBytes(MapCopy(*m.Map(), "HQ-WAN-R1"));
    const auto& undo = m.Page()->GetMapEditCtrl()->GetCommandsControler();
    Regenerate(*pane);
    const std::size_t steps = undo.GetUndoCount();
    Regenerate(*pane);
    EXPECT_EQ(undo.GetUndoCount(), steps);
    EXPECT_EQ(ReadBytes(MapCopy(*m.Map(), "HQ-WAN-R1")), kept);
    EXPECT_EQ(Row(*pane, "HQ-WAN-R1")->configuration, mapfiles::kNotInWorkspace);
}

TEST_F(ValidateMapRoadTest, AdvancedCopiesOrClearsTheMapsConfigurationFiles) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Command(kValidateMap);
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    Regenerate(*pane);
    const fs::path copy = MapCopy(*m.Map(), "HQ-WAN-R1");
    ASSERT_TRUE(fs::exists(copy));
    ASSERT_EQ(Row(*pane, "HQ-WAN-R1")->configuration, mapfiles::kUnchanged);

    // Item 1 offers the map's files for the workspace; left with Cancel.
    std::vector<std::string> offered;
    answers->AnswerDialog("CCopyCfgtoWSDlg", [&](win32::ModalContext& d) {
        if (auto* dlg = static_cast<CDialog*>(d.Object()))
            if (auto* list =
                    dynamic_cast<CListCtrl*>(dlg->GetDlgItem(devicedata::CMapCfgListDlg::kDeviceList)))
                for (int i = 0; i < list->GetItemCount(); ++i)
                    offered.push_back(list->GetItemText(i, 0).GetString());
        d.End(IDCANCEL);
    });
    Advanced(*pane, CValidateMapPaneDlg::kMenuCopyToWorkspace);
    EXPECT_TRUE(menuIds.count(CValidateMapPaneDlg::kMenuCopyToWorkspace));
    EXPECT_NE(std::find(offered.begin(), offered.end(), "HQ-WAN-R1"), offered.end());

    // Item 2 clears them (the dialog stays open with what is left), and the
    // pane says so.
    answers->AnswerDialog("CClearMapCfgDlg", [](win32::ModalContext& d) {
        d.Press(IDOK);
        d.End(IDCANCEL);
    });
    answers->AnswerMessageBox(devicedata::CClearMapCfgDlg::kAsk, IDYES);
    answers->AnswerMessageBox(devicedata::CClearMapCfgDlg::kCleared, IDOK);
    Advanced(*pane, CValidateMapPaneDlg::kMenuClearMapConfigs);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Row(*pane, "HQ-WAN-R1")->configuration, mapfiles::kNotInMap);
}

} // namespace

// The pane lets go of a view only when it is the one it shows: the hidden
// pages of a map update coming and going leave it on its map; closing that
// map empties it.
TEST_F(ValidateMapRoadTest, ThePaneKeepsItsMapWhileOtherMapsViewsGo) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    Command(kValidateMap);
    CValidateMapPaneDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetView(), m.Page());
    const std::string title = PaneTitle();
    const std::size_t rows = pane->GetRows().size();

    const fs::path other = fs::path(HomeFolder()) / "HQ Campus.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "HQ Campus.map", other);
    mapupdate::MapUpdateTask run;
    run.SetItems({{other.string(), false}});
    ASSERT_TRUE(run.Run(false));
    testsupport::PumpEvents(10);
    EXPECT_EQ(pane->GetView(), m.Page());
    EXPECT_EQ(PaneTitle(), title);
    EXPECT_EQ(pane->GetRows().size(), rows);

    answers->AnswerMessageBox("Save changes to", IDNO); // the validation's marks are not saved
    m.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    EXPECT_EQ(pane->GetShownView(), nullptr);
    EXPECT_EQ(PaneTitle(), "Validate Map: No Map");
}
