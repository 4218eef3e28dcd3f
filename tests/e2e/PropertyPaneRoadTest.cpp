// What is selected, shown: the property pane of the running program follows
// a click on the map, "Properties..." on a link or on the map, a site, and an
// interface chosen in the Workspace pane; a description typed into the pane
// is stored and is there again after a restart; the property dialog of a
// device opens through the GUI centre.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/CShowPropertyDlg.h"
#include "devicepanel/CDevicepanelManager.h"
#include "notepanel/CPropertyConfigFileDlg.h"
#include "outside/modhub/GuiCenter.h"

#include <QDockWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <map>

using namespace maproad;
using namespace propertypane;

namespace {

// A grid row by its caption: a category, or an item anywhere under one.
CXTPPropertyGridItem* FindRow(const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& items,
                              const std::string& caption) {
    for (const auto& item : items) {
        if (item->GetCaption().GetString() == caption)
            return item.get();
        if (CXTPPropertyGridItem* below = FindRow(item->GetChilds(), caption))
            return below;
    }
    return nullptr;
}

CXTPPropertyGridItem* FindRow(CXTPPropertyGrid& grid, const std::string& caption) {
    for (int i = 0; i < grid.GetCategoryCount(); ++i) {
        CXTPPropertyGridItem* category = grid.GetCategory(i);
        if (category->GetCaption().GetString() == caption)
            return category;
        if (CXTPPropertyGridItem* item = FindRow(category->GetChilds(), caption))
            return item;
    }
    return nullptr;
}

std::string Value(CXTPPropertyGrid& grid, const std::string& caption) {
    CXTPPropertyGridItem* item = FindRow(grid, caption);
    return item ? item->GetValue().GetString() : "<no row " + caption + ">";
}

class PropertyPaneRoadTest : public MapRoadTest {
protected:
    CPropertyBar& Pane() { return *frame->GetPropertyBar(); }
    std::string PaneTitle() {
        CXTPDockingPane* dock = frame->FindPane(kDockingPaneId);
        return dock ? dock->GetTitle().GetString() : "";
    }
    // Clicks the centre of an object of the page, as the engineer does.
    static void Click(CTopologyView& view, const canvas::CCompBase& object) {
        view.OnSetZoom(1.0);
        const QPoint c = object.Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, view.GetViewport().MapToWindow(c));
        testsupport::PumpEvents(5);
    }
    // What the pane stands for, in a word and a name.
    std::string Showing() {
        CXTPPropertyGrid& grid = Pane().GetGrid();
        switch (Pane().GetPageKind()) {
        case kPageDevice:
            return "device " + Pane().GetCurrentName();
        case kPageMap:
            return "map";
        case kPageNone:
            for (int i = 0; i < grid.GetCategoryCount(); ++i)
                if (CXTPPropertyGridItem* text = FindRow(grid.GetCategory(i)->GetChilds(), "Text"))
                    return "text " + std::string(text->GetValue().GetString());
            if (FindRow(grid, "Device 1"))
                return "link " + Value(grid, "Device 1") + "-" + Value(grid, "Device 2");
            return grid.GetCategoryCount() == 0 ? "nothing" : "other";
        default:
            return "page " + std::to_string(Pane().GetPageKind());
        }
    }
    static void ClickAt(CTopologyView& view, QPoint mapPoint) {
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, mapPoint.x() - 300), std::max(0, mapPoint.y() - 200)));
        QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {},
                          view.GetViewport().MapToWindow(mapPoint));
        testsupport::PumpEvents(5);
    }
    // A point of the page with nothing on it, near the object.
    static QPoint EmptyNear(CTopologyView& view, const canvas::CCompBase& object) {
        view.OnSetZoom(1.0);
        const QPoint c = object.Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        for (int dy = 0; dy <= 180; dy += 15)
            for (int dx = -240; dx <= 240; dx += 15) {
                const QPoint p = c + QPoint(dx, dy);
                const QPoint w = view.GetViewport().MapToWindow(p);
                if (!view.HitTest(CPoint(w.x(), w.y())))
                    return p;
            }
        return c;
    }
    CXTPTreeCtrl& DeviceTree() { return frame->GetWorkspacePane()->DeviceTree(); }
    // The device's item in the Workspace pane's device list or, opened
    // first, the item below it whose text begins with `child`.
    HTREEITEM WorkspaceItem(const std::string& device, const std::string& child = "") {
        auto* pane = frame->GetWorkspacePane();
        if (pane && !paneroad::FindDevice(*pane, device))
            paneroad::ShowWholeWorkspace(*pane);
        HTREEITEM item = pane ? paneroad::FindDevice(*pane, device) : nullptr;
        if (!item || child.empty())
            return item;
        DeviceTree().Expand(item, TVE_EXPAND);
        return paneroad::FindItem(DeviceTree(), child, item, true);
    }
};

} // namespace

TEST_F(PropertyPaneRoadTest, TheSelectionShowsInThePane) {
    ASSERT_TRUE(Pane().IsWindowVisible()) << "the pane is open beside the maps";
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();

    // A router clicked on the map: what it is and what the workspace knows of it.
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    Click(view, *router);
    EXPECT_EQ(Pane().GetPageKind(), kPageDevice);
    EXPECT_EQ(Pane().GetCurrentName(), "HQ-WAN-R1");
    CXTPPropertyGrid& grid = Pane().GetGrid();
    EXPECT_EQ(Value(grid, "Type"), "Router");
    EXPECT_NE(Value(grid, "Vendor"), "");
    EXPECT_EQ(Value(grid, "Management IP").find("10."), 0u) << Value(grid, "Management IP");
    // Its interfaces: address and link partner, as its configuration and
    // its CDP neighbours in the sample say.
    const std::map<std::string, std::string> interfaces = {
        {"Loopback0", "10.1.255.5/32"},
        {"GigabitEthernet0/0/1", "10.1.254.22/30  to HQ-CORE1 TenGigabitEthernet1/0/4"},
        {"GigabitEthernet0/0/0", "10.255.0.1/30  to WAN-PE1 GigabitEthernet0/0/1"}};
    auto expectInterfaces = [&] {
        ASSERT_NE(FindRow(grid, "Interfaces"), nullptr);
        for (const auto& [name, value] : interfaces)
            EXPECT_EQ(Value(grid, name), value) << name;
    };
    expectInterfaces();
    EXPECT_EQ(PaneTitle(), "Properties: HQ-WAN-R1");
    EXPECT_TRUE(Pane().IsCommandVisible(kCmdConfiguration)) << "its configuration is a click away";
    EXPECT_EQ(Pane().GetCommandCaption(kCmdDeviceInfo), "Device Info");
    frame->GetWidget()->resize(1400, 900);
    testsupport::PumpEvents(50);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    EXPECT_TRUE(frame->GetWidget()->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/mapdesk-property-pane.png")));

    // The configuration page of the same router.
    Pane().SendMessage(WM_COMMAND, kCmdConfiguration, 0);
    EXPECT_EQ(Pane().GetPageKind(), kPageConfigFile);
    ASSERT_NE(Pane().GetConfigFileView(), nullptr);
    EXPECT_NE(Pane().GetConfigFileView()->GetText().find("hostname HQ-WAN-R1"), std::string::npos);
    Pane().SendMessage(WM_COMMAND, kCmdDeviceInfo, 0);
    EXPECT_EQ(Pane().GetPageKind(), kPageDevice);

    // "Properties..." on a link shows the link; on empty map space, the map.
    const canvas::CCompLink* link = m.Map()->GetLinksOf("HQ-WAN-R1").front();
    view.GetMapEditCtrl()->SelectClear();
    view.GetMapEditCtrl()->SetObjectSelect(const_cast<canvas::CCompLink*>(link), true);
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdShowProperties, 0);
    EXPECT_EQ(Pane().GetPageKind(), kPageNone);
    EXPECT_EQ(Value(grid, "Device 1"), link->GetDevName(0));
    EXPECT_EQ(Value(grid, "Port 1"), link->GetPortName(0));
    EXPECT_EQ(Value(grid, "Kind"), "Layer 3");
    view.GetMapEditCtrl()->SelectClear();
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdShowProperties, 0);
    EXPECT_EQ(Pane().GetPageKind(), kPageMap);
    EXPECT_EQ(Value(grid, "Name"), m.Map()->GetName());

    // A site on the map: the workspace's site.
    canvas::CCompBase* site = nullptr;
    for (const auto& c : m.Map()->GetComponentList())
        if (c->GetType() == canvas::kTypeSite && c->GetName() == "Branch")
            site = c.get();
    ASSERT_NE(site, nullptr);
    view.GetMapEditCtrl()->SelectClear();
    view.GetMapEditCtrl()->SetObjectSelect(site, true);
    view.ShowSelectionProperties(false);
    EXPECT_EQ(Pane().GetPageKind(), kPageDataObject);
    EXPECT_EQ(Pane().GetCurrentName(), "Branch");

    // An interface from the Workspace pane.
    HTREEITEM iface = WorkspaceItem("HQ-WAN-R1", "GigabitEthernet0/0/0(");
    ASSERT_NE(iface, nullptr);
    paneroad::DoubleClick(DeviceTree(), iface);
    EXPECT_EQ(Pane().GetPageKind(), kPageInterface);
    EXPECT_EQ(Pane().GetSecondName(), "GigabitEthernet0/0/0");
    EXPECT_EQ(Pane().GetCommandCaption(kCmdDeviceInfo), "Interface Info");
    EXPECT_NE(Value(grid, "IP Address"), "");

    // The router double-clicked in the Workspace pane: the same rows.
    view.GetMapEditCtrl()->SelectClear();
    HTREEITEM wan = WorkspaceItem("HQ-WAN-R1");
    ASSERT_NE(wan, nullptr);
    paneroad::DoubleClick(DeviceTree(), wan);
    EXPECT_EQ(Pane().GetPageKind(), kPageDevice);
    EXPECT_EQ(Pane().GetCurrentName(), "HQ-WAN-R1");
    expectInterfaces();

    // A right click on a device in the Workspace pane offers the device's
    // menu; "Properties..." shows it in the pane.
    HTREEITEM core = WorkspaceItem("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    answers->ChooseMenuItem(kCmdDeviceProperties);
    paneroad::Click(DeviceTree(), core, Qt::RightButton);
    EXPECT_EQ(Pane().GetPageKind(), kPageDevice);
    EXPECT_EQ(Pane().GetCurrentName(), "HQ-CORE1");

    // A routing protocol of the router, from its stored configuration.
    HTREEITEM tables = WorkspaceItem("HQ-WAN-R1", "Routing Protocol");
    ASSERT_NE(tables, nullptr);
    DeviceTree().Expand(tables, TVE_EXPAND);
    HTREEITEM ospf = DeviceTree().GetChildItem(tables);
    ASSERT_NE(ospf, nullptr);
    EXPECT_EQ(DeviceTree().GetNextSiblingItem(ospf), nullptr);
    EXPECT_EQ(DeviceTree().GetItemText(ospf).str(), "ospf 1");
    paneroad::DoubleClick(DeviceTree(), ospf);
    EXPECT_EQ(Pane().GetPageKind(), kPageRouteTable);
    ASSERT_NE(Pane().GetConfigText(), nullptr);
    EXPECT_TRUE(Pane().GetConfigText()->IsWindowVisible());
    EXPECT_EQ(Pane().GetConfigText()->GetMarkedLine(), 33) << "router ospf 1";
    EXPECT_EQ(Pane().GetCommandCaption(kCmdDeviceInfo), "Properties");

    // Closing the map clears what the pane showed of it.
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(PropertyPaneRoadTest, ADescriptionTypedIntoThePaneIsStoredAndSurvivesARestart) {
    Pane().ShowDeviceProperty("HQ-WAN-R1", true);
    ASSERT_EQ(Pane().GetPageKind(), kPageDevice);
    CXTPPropertyGridItem* description = FindRow(Pane().GetGrid(), "Description");
    ASSERT_NE(description, nullptr);
    description->OnValueChanged("WAN edge towards the provider");
    testsupport::PumpEvents(5);

    Quit(IDNO);
    Start();
    frame->GetPropertyBar()->ShowDeviceProperty("HQ-WAN-R1", true);
    EXPECT_EQ(Value(frame->GetPropertyBar()->GetGrid(), "Description"), "WAN edge towards the provider");
}

TEST_F(PropertyPaneRoadTest, ThePropertyDialogShowsADeviceWithAPaneOfItsOwn) {
    bool shown = false;
    answers->AnswerDialog("CShowPropertyDlg", [&](win32::ModalContext& c) {
        auto* dialog = static_cast<CShowPropertyDlg*>(static_cast<CDialog*>(c.Object()));
        CPropertyBar* pane = dialog->GetPane();
        shown = pane && pane != frame->GetPropertyBar() && pane->GetPageKind() == kPageDevice &&
                pane->GetCurrentName() == "HQ-CORE1" && !pane->IsCommandVisible(kCmdConfiguration);
        // Its toolbar switches to the device's modules.
        ASSERT_TRUE(pane && pane->GetToolBar()->isVisibleTo(pane->GetWidget()));
        pane->SendMessage(WM_COMMAND, kCmdModules, 0);
        EXPECT_EQ(pane->GetPageKind(), kPageModules);
        CString caption;
        dialog->GetWindowText(caption);
        EXPECT_EQ(std::string(caption.GetString()), "Properties: HQ-CORE1");
        c.End(IDOK);
    });
    GuiPropertyRequest request;
    request.pageKind = CShowPropertyDlg::kDevice;
    request.deviceName = "HQ-CORE1";
    EXPECT_TRUE(GuiCenter::Instance()->ShowPropertyDialog(request));
    EXPECT_TRUE(shown);
    EXPECT_NE(frame->GetPropertyBar()->GetCurrentName(), "HQ-CORE1") << "the main pane is left alone";
}

// The pane follows the map as the engineer works on it: each step, and what
// the pane stands for after it.
TEST_F(PropertyPaneRoadTest, ThePaneFollowsTheMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    auto device = [&](const char* name) -> CCompDevice& {
        CCompDevice* d = m.Map()->GetMapCompFinder().FindDevice(name);
        EXPECT_NE(d, nullptr) << name;
        return *d;
    };
    canvas::CCompText* placed = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string shown;    // what the pane stands for after it, or
        std::string notShown; // what it must no longer stand for (its beginning)
    };
    const std::vector<Step> steps = {
        {"a click on a router", [&] { Click(view, device("HQ-WAN-R1")); }, "device HQ-WAN-R1", ""},
        {"a click on empty space", [&] { ClickAt(view, EmptyNear(view, device("HQ-WAN-R1"))); }, "map", ""},
        {"a click on another router", [&] { Click(view, device("HQ-CORE1")); }, "device HQ-CORE1", ""},
        {"the shown router deleted with the Delete key",
         [&] {
             QTest::keyClick(view.GetPaintWidget(), Qt::Key_Delete);
             testsupport::PumpEvents(5);
         },
         "", "device HQ-CORE1"},
        {"a text placed and typed",
         [&] {
             Command(CTopologyBaseView::kCmdDrawText);
             ClickAt(view, EmptyNear(view, device("HQ-WAN-R1")));
             placed = view.GetEditingText();
             ASSERT_NE(placed, nullptr);
             auto editors = view.GetPaintWidget()->findChildren<QPlainTextEdit*>();
             ASSERT_FALSE(editors.empty());
             QPlainTextEdit* editor = editors.back();
             editor->selectAll();
             QTest::keyClicks(editor, "Core");
             // The edit ends with a click on the new text.
             Click(view, *placed);
             ASSERT_EQ(view.GetEditingText(), nullptr);
             ASSERT_EQ(placed->GetText(), "Core");
         },
         "text Core", ""},
        {"the text's placing undone",
         [&] {
             Command(kUndo);
             Command(kUndo);
         },
         "", "text "},
        {"two routers selected, then a link clicked",
         [&] {
             Click(view, device("HQ-WAN-R1"));
             view.GetMapEditCtrl()->SetObjectSelect(&device("WAN-PE1"), true);
             const canvas::CCompLink* link = m.Map()->GetLinksOf("HQ-WAN-R1").front();
             // Halfway between the devices it joins.
             ClickAt(view, (device(link->GetDevName(0).c_str()).Center() +
                            device(link->GetDevName(1).c_str()).Center()) /
                               2);
             ASSERT_TRUE(view.GetMapEditCtrl()->IsSelected(const_cast<canvas::CCompLink*>(link)))
                 << link->GetDevName(0) << "-" << link->GetDevName(1) << " "
                 << view.GetMapEditCtrl()->GetSelectCount();
         },
         "", "device HQ-WAN-R1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The frame's periodic update of its commands.
        frame->GetCommandBars()->UpdateCommandBars();
        if (!step.shown.empty()) {
            EXPECT_EQ(Showing(), step.shown);
        }
        if (!step.notShown.empty()) {
            EXPECT_NE(Showing().rfind(step.notShown, 0), 0u) << Showing();
        }
    }
    answers->AnswerMessageBox("Save changes", IDNO);
}
