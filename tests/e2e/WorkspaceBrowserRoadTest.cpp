// The Workspace pane in the running program on a copy of the sample
// workspace, driven with the mouse and the keys: the group tree of sites,
// device groups and link groups; a group chosen fills the device list in
// type folders with their counts under the browser's caption; a router
// opens onto its interfaces; the search box finds a device; a device's menu
// comes with a right click; the list follows a device deleted from the
// workspace.
#include "MapRoad.h"
#include "WorkspacePaneRoad.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "browser/TreeRules.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/PropertyPaneIds.h"
#include "netmodel/Groups.h"
#include "topostore/Topostore.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <regex>
#include <set>

using namespace paneroad;

namespace {

using Names = std::set<std::string>;

// The count a folder's text ends with ("Router(4)" gives 4), -1 without one.
int CountInText(const std::string& text) {
    std::smatch m;
    static const std::regex count(R"(\((\d+)\)$)");
    return std::regex_search(text, m, count) ? std::stoi(m[1]) : -1;
}

class WorkspaceBrowserRoadTest : public maproad::MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        ASSERT_NE(frame->GetObjectBrowser(), nullptr);
        ASSERT_NE(frame->GetWorkspacePane(), nullptr);
        frame->ShowDockingPane(165, true);
        testsupport::PumpEvents(5);
    }
    CWorkspacePane& Pane() { return *frame->GetWorkspacePane(); }
    ObjectBrowser& Browser() { return *frame->GetObjectBrowser(); }
    CTreeCtrl& Groups() { return Pane().GroupTree(); }
    CXTPTreeCtrl& Devices() { return Pane().DeviceTree(); }
    // Clicks the group-tree item of that text.
    HTREEITEM Choose(const std::string& text, bool prefix = false) {
        HTREEITEM item = FindItem(Groups(), text, nullptr, prefix);
        EXPECT_NE(item, nullptr) << text;
        if (item)
            Click(Groups(), item);
        return item;
    }
    Names Listed() {
        const std::vector<std::string> names = DeviceNames(Pane());
        return Names(names.begin(), names.end());
    }
    static Names SiteDevices(const std::string& site) {
        Names names;
        for (const TopoDevice& d : GetCurrentGlobalDevstock()->GetDevices())
            if (d.site == site)
                names.insert(d.name);
        return names;
    }
    // Every type folder's count is its number of devices.
    void ExpectFolderCounts() {
        for (HTREEITEM folder = Devices().GetRootItem(); folder;
             folder = Devices().GetNextSiblingItem(folder)) {
            int children = 0;
            for (HTREEITEM c = Devices().GetChildItem(folder); c; c = Devices().GetNextSiblingItem(c))
                ++children;
            const std::string text = Devices().GetItemText(folder).str();
            if (CountInText(text) >= 0)
                EXPECT_EQ(CountInText(text), children) << text;
        }
    }
    HTREEITEM FolderOf(const std::string& host) {
        HTREEITEM device = FindDevice(Pane(), host);
        return device ? Devices().GetParentItem(device) : nullptr;
    }
    void Search(const std::string& text) {
        QLineEdit* box = Pane().SearchBox();
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromStdString(text));
        QTest::keyClick(box, Qt::Key_Return);
        testsupport::PumpEvents(5);
    }
};

TEST_F(WorkspaceBrowserRoadTest, TheGroupTreeShowsTheSitesAndGroupsAndAGroupFillsTheListInTypeFolders) {
    // Sites under the sites root, in name order; the groups in their folders.
    HTREEITEM sites = Groups().GetRootItem();
    ASSERT_NE(sites, nullptr);
    EXPECT_EQ(Browser().GetItemType(sites), kGroupItemSitesRoot);
    // The sample's sites (HQ, Branch and the WAN between them) in name
    // order, then the devices of no site; the count is the number of items.
    std::set<std::string> siteNames;
    bool unassigned = false;
    for (const TopoDevice& d : GetCurrentGlobalDevstock()->GetDevices()) {
        if (d.site.empty())
            unassigned = true;
        else
            siteNames.insert(d.site);
    }
    ASSERT_TRUE(siteNames.count("HQ") && siteNames.count("Branch"));
    std::vector<std::string> expected(siteNames.begin(), siteNames.end());
    if (unassigned)
        expected.push_back("Unassigned");
    std::vector<std::string> children;
    for (HTREEITEM s = Groups().GetChildItem(sites); s; s = Groups().GetNextSiblingItem(s)) {
        children.push_back(Groups().GetItemText(s).str());
        EXPECT_EQ(Browser().GetItemType(s),
                  children.back() == "Unassigned" ? kGroupItemUnassigned : kGroupItemSite)
            << children.back();
    }
    EXPECT_EQ(children, expected);
    EXPECT_EQ(Groups().GetItemText(sites).str(),
              "Entire Network-Site(" + std::to_string(expected.size()) + ")");
    HTREEITEM edge = FindItem(Groups(), "WAN Edge Routers");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Browser().GetItemType(edge), kGroupItemLocalDeviceGroup);
    EXPECT_EQ(Groups().GetItemText(Groups().GetParentItem(edge)).str(), "Local(2)");
    HTREEITEM links = FindItem(Groups(), "WAN Links");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(Browser().GetItemType(links), kGroupItemLocalLinkGroup);

    // The device group: its four routers in their type folder, under the
    // caption the browser hands over.
    Choose("WAN Edge Routers");
    EXPECT_EQ(Browser().GetSelectedItemType(), kGroupItemLocalDeviceGroup);
    EXPECT_EQ(Listed(), (Names{"BR-WAN-R1", "BR-WAN-R2", "HQ-WAN-R1", "HQ-WAN-R2"}));
    HTREEITEM routers = FolderOf("HQ-WAN-R1");
    ASSERT_NE(routers, nullptr);
    EXPECT_EQ(Devices().GetParentItem(routers), nullptr) << "a type folder at the top";
    EXPECT_EQ(CountInText(Devices().GetItemText(routers).str()), 4);
    ExpectFolderCounts();
    CString caption;
    Browser().GetDeviceListCaption(caption);
    EXPECT_EQ(caption.str(), "Devices in \"WAN Edge Routers\":");
    EXPECT_EQ(Pane().CaptionLine(), caption.str());

    // A site: its devices in their folders.
    Choose("HQ");
    EXPECT_EQ(Listed(), SiteDevices("HQ"));
    EXPECT_EQ(Pane().CaptionLine(), "Devices in \"HQ\":");
    ExpectFolderCounts();

    // The link group: the devices at the ends of its links.
    std::vector<LinkGroup> stored;
    ASSERT_TRUE(NetmodelStore(*CBaseline::Instance()->GetDB()).LoadLinkGroups(stored));
    ASSERT_EQ(stored.size(), 1u);
    Names ends;
    for (const DeviceEntry& e : stored.front().GetDeviceEntries())
        ends.insert(e.name);
    ASSERT_FALSE(ends.empty());
    Choose("WAN Links");
    EXPECT_EQ(Listed(), ends);
    EXPECT_EQ(Pane().CaptionLine(), "Devices in \"WAN Links\":");

    // The whole workspace.
    Click(Groups(), sites);
    EXPECT_EQ(Listed().size(), GetCurrentGlobalDevstock()->GetDevices().size());
    EXPECT_EQ(Pane().CaptionLine(), "Devices in current baseline:");
    ExpectFolderCounts();

    Choose("WAN Edge Routers");
    Devices().Expand(FolderOf("HQ-WAN-R1"), TVE_EXPAND);
    testsupport::PumpEvents(20);
    const char* buildDir = std::getenv("MAPDESK_BUILD_DIR");
    EXPECT_TRUE(Pane().GetWidget()->grab().save(
        QString::fromStdString(std::string(buildDir ? buildDir : ".") + "/workspace-pane.png")));
}

TEST_F(WorkspaceBrowserRoadTest, ARouterOpensOntoItsInterfacesAndTheSearchBoxFindsADevice) {
    Choose("WAN Edge Routers");
    HTREEITEM router = FindDevice(Pane(), "HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    // Not loaded yet: a placeholder stands for its children.
    HTREEITEM first = Devices().GetChildItem(router);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Devices().GetItemData(first), static_cast<DWORD_PTR>(-1));
    EXPECT_EQ(Devices().GetNextSiblingItem(first), nullptr);

    ClickExpandButton(Devices(), router);
    EXPECT_EQ(Devices().GetItemState(router, TVIS_EXPANDED), TVIS_EXPANDED);
    std::vector<std::string> shown;
    for (HTREEITEM c = Devices().GetChildItem(router); c; c = Devices().GetNextSiblingItem(c)) {
        int image = 0, selected = 0;
        Devices().GetItemImage(c, image, selected);
        const int kind = image - Browser().GetOwnImageBase();
        if (kind == kOwnInterface || kind == kOwnInterfaceNoDupCheck)
            shown.push_back(Devices().GetItemText(c).str());
    }
    const std::vector<TopoInterface> interfaces = GetCurrentGlobalDevstock()->GetInterfaces("HQ-WAN-R1");
    ASSERT_FALSE(interfaces.empty());
    std::vector<std::string> expected;
    for (const TopoInterface& i : interfaces) {
        const std::string address =
            i.getPrimaryIp().isNull() ? std::string() : i.getPrimaryIp().unmaskedAddress().textForm();
        expected.push_back(browser::InterfaceItemText(i.name, address, i.doesShutdown()));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_NE(shown.front().find("("), std::string::npos) << "with its address: " << shown.front();

    // HQ-CORE1 is no WAN edge router: the search looks in the whole workspace.
    Search("hq-core1");
    EXPECT_EQ(SelectedDeviceText(Pane()), "HQ-CORE1");
    EXPECT_EQ(Browser().GetSelectedItemType(), kGroupItemSitesRoot);
    EXPECT_EQ(Pane().CaptionLine(), "Devices in current baseline:");
    // A part of a name finds the first device that holds it.
    Search("WAN-R2");
    EXPECT_EQ(SelectedDeviceText(Pane()).find("WAN-R2"), 3u) << SelectedDeviceText(Pane());
    Search("no-such-box");
    EXPECT_EQ(Pane().CaptionLine(), "No device matches \"no-such-box\".");
    EXPECT_NE(SelectedDeviceText(Pane()), "") << "the selection stays";
}

TEST_F(WorkspaceBrowserRoadTest, ARightClickOnADeviceOffersItsMenuWhosePropertiesShowIt) {
    Search("HQ-CORE1");
    HTREEITEM core = FindDevice(Pane(), "HQ-CORE1");
    ASSERT_NE(core, nullptr);
    std::vector<std::string> offered;
    bool shown = false;
    answers->Add([&](win32::ModalContext& m) {
        if (shown || m.Kind() != win32::ModalKind::PopupMenu)
            return false;
        shown = true;
        for (int id : m.ControlIds())
            offered.push_back(m.ItemText(id));
        if (!m.Press(static_cast<int>(propertypane::kCmdDeviceProperties)))
            m.End(0);
        return true;
    });
    Click(Devices(), core, Qt::RightButton);
    testsupport::PumpEvents(10);
    ASSERT_TRUE(shown) << "the device's menu";
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Properties..."), offered.end());
    EXPECT_EQ(SelectedDeviceText(Pane()), "HQ-CORE1") << "the right click moved nothing";
    ASSERT_NE(frame->GetPropertyBar(), nullptr);
    EXPECT_EQ(frame->GetPropertyBar()->GetCurrentName(), "HQ-CORE1");
}

// The buttons under the search box set the chosen device as a path's
// source and destination; with both set the two devices are chosen on a
// new design map.
TEST_F(WorkspaceBrowserRoadTest, ThePathButtonsPutBothEndpointsOnADesignMap) {
    Command(shell::ID_FILE_NEW_MAP);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    auto* source = Pane().PathButtons()->findChild<QToolButton*>("PathSource");
    auto* destination = Pane().PathButtons()->findChild<QToolButton*>("PathDestination");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);

    Search("HQ-CORE1");
    QTest::mouseClick(source, Qt::LeftButton);
    testsupport::PumpEvents(5);
    EXPECT_EQ(Pane().CaptionLine(), "Path source: HQ-CORE1. Choose the destination next.");
    EXPECT_EQ(page->GetNetMap()->GetMapCompFinder().FindDevice("HQ-CORE1"), nullptr)
        << "one end places nothing";

    Search("BR-CORE1");
    QTest::mouseClick(destination, Qt::LeftButton);
    testsupport::PumpEvents(5);
    EXPECT_EQ(Pane().CaptionLine(), "Path from HQ-CORE1 to BR-CORE1: both are on the design map.");
    ASSERT_EQ(frame->GetActiveMapView(), page);
    for (const char* name : {"HQ-CORE1", "BR-CORE1"}) {
        const canvas::CCompDevice* device = page->GetNetMap()->GetMapCompFinder().FindDevice(name);
        ASSERT_NE(device, nullptr) << name;
        EXPECT_TRUE(page->GetMapEditCtrl()->IsSelected(device)) << name;
    }
}

TEST_F(WorkspaceBrowserRoadTest, TheListFollowsADeviceDeletedFromTheWorkspace) {
    Click(Groups(), Groups().GetRootItem());
    HTREEITEM folder = FolderOf("HQ-PC1");
    ASSERT_NE(folder, nullptr);
    const int before = CountInText(Devices().GetItemText(folder).str());
    ASSERT_GT(before, 0);
    const size_t listed = Listed().size();

    std::string error;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->RemoveDevices({"HQ-PC1"}, error)) << error;
    testsupport::PumpEvents(10);
    EXPECT_EQ(FindDevice(Pane(), "HQ-PC1"), nullptr);
    EXPECT_EQ(Listed().size(), listed - 1);
    EXPECT_EQ(CountInText(Devices().GetItemText(folder).str()), before - 1);
    ExpectFolderCounts();
}

// The browser's word that a device group was added, changed or removed
// reaches the pane by its identifier; the pane takes the group from the
// workspace and the group tree follows.
TEST_F(WorkspaceBrowserRoadTest, TheGroupTreeFollowsDeviceGroupsAddedChangedAndRemoved) {
    NetmodelStore store(*CBaseline::Instance()->GetDB());
    std::vector<DeviceList> groups;
    ASSERT_TRUE(store.LoadDeviceLists(groups));
    const std::vector<DeviceList> before = groups;
    DeviceList added(QVGuid2(static_cast<std::uint64_t>(0x0100000000000777ull)), "Core Switches");
    added.AddDeviceEntry({"HQ-CORE1", GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE1")});
    groups.push_back(added);
    ASSERT_TRUE(store.SaveDeviceLists(groups));
    auto tell = [&](LPARAM change) {
        Pane().PostMessage(CWorkspacePane::kMsgDeviceGroup, static_cast<WPARAM>(added.GetGuid().GetValue()),
                           change);
        testsupport::PumpEvents(5);
    };

    tell(0);
    HTREEITEM item = FindItem(Groups(), "Core Switches");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Browser().GetItemType(item), kGroupItemLocalDeviceGroup);
    EXPECT_EQ(Groups().GetItemText(Groups().GetParentItem(item)).str(), "Local(3)");
    Click(Groups(), item);
    EXPECT_EQ(Listed(), (Names{"HQ-CORE1"}));

    groups.back() = DeviceList(added.GetGuid(), "Core Pair");
    groups.back().AddDeviceEntry({"HQ-CORE1", GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE1")});
    groups.back().AddDeviceEntry({"HQ-CORE2", GetCurrentGlobalDevstock()->GetDeviceType("HQ-CORE2")});
    ASSERT_TRUE(store.SaveDeviceLists(groups));
    tell(2);
    EXPECT_EQ(FindItem(Groups(), "Core Switches"), nullptr);
    item = FindItem(Groups(), "Core Pair");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Listed(), (Names{"HQ-CORE1", "HQ-CORE2"})) << "the chosen group's list is filled again";

    ASSERT_TRUE(store.SaveDeviceLists(before));
    tell(1);
    EXPECT_EQ(FindItem(Groups(), "Core Pair"), nullptr);
    EXPECT_EQ(Groups().GetItemText(Groups().GetParentItem(FindItem(Groups(), "WAN Edge Routers"))).str(),
              "Local(2)");
    // A word about a group the workspace does not hold changes nothing.
    Pane().PostMessage(CWorkspacePane::kMsgDeviceGroup, 0x0100000000000999ull, 0);
    testsupport::PumpEvents(5);
    EXPECT_EQ(FindItem(Groups(), "Local(2)"), Groups().GetParentItem(FindItem(Groups(), "WAN Edge Routers")));
}

} // namespace
