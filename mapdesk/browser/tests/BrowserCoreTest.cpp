// The object browser on two real trees and a copy of the sample workspace:
// the group tree of sites, device groups and link groups; the device list
// of a chosen group in type folders with counts; a router's interfaces
// loaded when it opens; the trees following workspace events; the drag
// records of a selection; and the faults the browser must not have.
#include "browser/BrowserEvents.h"
#include "browser/BrowserGroups.h"
#include "browser/BrowserRights.h"
#include "browser/ObjectBrowser.h"
#include "browser/ObjectBrowserManager.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"
#include "maps/DragItems.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"
#include "xtp/TreeCtrl.h"

#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <set>
#include <string>
#include <vector>

using namespace browser;

namespace {

// Both trees are children of the same pane, and OnNotify tells them apart by these ids.
constexpr UINT kGroupTreeId = 101, kDeviceTreeId = 102;

// The Workspace pane as the browser sees it: it hands the device tree's
// expansions and selection changes on, and records the browser's messages.
class TestPane : public CWnd {
public:
    // Not owned. It stays null until SetUp has made the manager, and OnNotify lets notifications
    // pass unhandled in the meantime.
    ObjectBrowser* browser = nullptr;
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> posted;
    // TRUE marks a notification as dealt with. Those of the group tree and other codes of the
    // device tree are answered with FALSE and go no further here.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (!browser || hdr->idFrom != kDeviceTreeId)
            return FALSE;
        // Expansion and selection each lead to the browser, and either one can load a device's
        // interfaces, which the expand-lock test uses to tell them apart.
        if (hdr->code == TVN_ITEMEXPANDING)
            browser->OnDeviceTreeItemExpanding(hdr, result);
        else if (hdr->code == TVN_SELCHANGED)
            browser->OnDeviceTreeSelChanged(hdr, result);
        else
            return FALSE;
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Accepts a whole range of message numbers, so the browser's pane messages have to stay
        // between these two constants. They are kept in order of arrival and do not reach the base
        // class.
        if (message >= ObjectBrowser::kMsgPaneRefresh && message <= ObjectBrowser::kMsgPaneLinkGroup) {
            posted.push_back({message, wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Lists one level in tree order, without descending. TVI_ROOT is a marker and not an item, so the
// top level is entered through GetRootItem.
std::vector<std::string> Texts(const CTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM i = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); i;
         i = tree.GetNextSiblingItem(i))
        out.push_back(tree.GetItemText(i).GetString());
    return out;
}

// Compares just the start of the text, because folder labels end in a count: "Router" finds
// "Router(3)". The first match wins, so a short prefix can hit the wrong item, as "LAN" would hit
// "LAN Switch(5)".
HTREEITEM Child(const CTreeCtrl& tree, HTREEITEM parent, const std::string& prefix) {
    for (HTREEITEM i = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); i;
         i = tree.GetNextSiblingItem(i))
        if (std::string(tree.GetItemText(i).GetString()).rfind(prefix, 0) == 0)
            return i;
    return nullptr;
}

// The tree gives out two images at once; the one for the selected state is not needed here.
int Image(const CTreeCtrl& tree, HTREEITEM item) {
    int image = 0, selected = 0;
    tree.GetItemImage(item, image, selected);
    return image;
}

// Each test gets its own copy of the sample workspace, with the browser attached to real trees,
// and listens through the captions, the drag texts and the messages the pane collected.
class BrowserCoreTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A copy, because the tests delete, rename and save into the workspace.
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        m_sample = sample;
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        // The set is consulted at each check, so a test can refuse or grant a level midway by
        // changing it. The function captures this fixture and is therefore cleared again in
        // TearDown.
        SetRightsCheckForTest([this](int level) { return !refused.count(level); });
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_OVERLAPPED, CRect(0, 0, 300, 600), nullptr, 0));
        ASSERT_TRUE(groupTree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 250),
                                     &pane, kGroupTreeId));
        ASSERT_TRUE(deviceTree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 250, 300, 600),
                                      &pane, kDeviceTreeId));
        // Made after the workspace was opened and the windows created, as the steps below attach
        // the browser to them and fill the trees from that workspace.
        manager = std::make_unique<ObjectBrowserManager>();
        // Set before the first Refresh, so that the selection changes it causes are already handed
        // on to the browser.
        pane.browser = &Browser();
        Browser().SetCaptionSink([this](const std::string& caption) { captions.push_back(caption); });
        // Replaces the start of a real drag, which would wait for the mouse; the text is kept for
        // comparison.
        Browser().SetDragStarter([this](CTreeCtrl&, const std::string& text) { dragged.push_back(text); });
        Browser().Attach(&pane, &groupTree, &deviceTree);
        Browser().Refresh();
        pane.ShowWindow(SW_SHOW);
        testsupport::PumpEvents(5);
    }
    void TearDown() override {
        // The browser goes first, while the trees it was attached to still exist. The workspace is
        // closed after the windows are gone.
        manager.reset();
        deviceTree.DestroyWindow();
        groupTree.DestroyWindow();
        pane.DestroyWindow();
        SetRightsCheckForTest({});
        QVRootImpl::Instance()->CloseCurrentBaseline();
        GuiTest::TearDown();
    }
    ObjectBrowser& Browser() { return *manager->GetObjectBrowser(); }
    const ObjectBrowser::Anchors& Anchors() { return Browser().GroupAnchors(); }
    HTREEITEM Site(const std::string& name) { return Child(groupTree, Anchors().sitesRoot, name); }
    // The opening bracket ends the name exactly: "LAN(" matches "LAN(1)" but not "LAN Switch(5)".
    HTREEITEM Folder(const std::string& name) { return Child(deviceTree, TVI_ROOT, name + "("); }
    std::vector<std::string> Devices(const std::string& folder) { return Texts(deviceTree, Folder(folder)); }
    // Compares whole names, unlike Child, since with a prefix "HQ-WAN-R1" would also match a name
    // such as "HQ-WAN-R10".
    HTREEITEM Device(const std::string& folder, const std::string& name) {
        for (HTREEITEM i = deviceTree.GetChildItem(Folder(folder)); i; i = deviceTree.GetNextSiblingItem(i))
            if (name == deviceTree.GetItemText(i).GetString())
                return i;
        return nullptr;
    }
    GlobalDevstock& Topo() { return *GetCurrentGlobalDevstock(false); }

    std::string m_sample;
    // Empty at the start, so all levels are granted until a test names one.
    std::set<int> refused;
    TestPane pane;
    CTreeCtrl groupTree;
    CXTPTreeCtrl deviceTree;
    // Held by pointer so that TearDown can destroy the browser ahead of the tree members.
    std::unique_ptr<ObjectBrowserManager> manager;
    std::vector<std::string> captions;
    std::vector<std::string> dragged;
};

TEST_F(BrowserCoreTest, GroupTreeShowsSitesDeviceGroupsAndLinkGroups) {
    // The numbers in brackets are part of the labels. "Device Group(2)" is the sum of its folders,
    // Local(2) and System(0).
    EXPECT_EQ(Texts(groupTree, TVI_ROOT),
              (std::vector<std::string>{"Entire Network-Site(4)", "Device Group(2)", "Link Group(1)"}));
    // The LAN of the sample is in no site: the root's "Unassigned" holds it.
    EXPECT_EQ(Texts(groupTree, Anchors().sitesRoot),
              (std::vector<std::string>{"Branch", "HQ", "WAN", "Unassigned"}));
    // Not a shared workspace: no Shared folders.
    EXPECT_EQ(Texts(groupTree, Anchors().deviceGroupRoot),
              (std::vector<std::string>{"Local(2)", "System(0)"}));
    EXPECT_EQ(Texts(groupTree, Anchors().deviceLocal),
              (std::vector<std::string>{"Branch Routing", "WAN Edge Routers"}));
    EXPECT_EQ(Texts(groupTree, Anchors().linkGroupRoot), (std::vector<std::string>{"Local(1)"}));
    EXPECT_EQ(Texts(groupTree, Anchors().linkLocal), (std::vector<std::string>{"WAN Links"}));

    // Covers the roots, the folders and the items beneath them, and ends with two handles that are
    // no group-tree items and must give kGroupItemNone instead of being read.
    struct Case {
        HTREEITEM item;
        int type;
    } cases[] = {
        {Anchors().sitesRoot, kGroupItemSitesRoot},
        {Site("HQ"), kGroupItemSite},
        {Site("Unassigned"), kGroupItemUnassigned},
        {Anchors().deviceGroupRoot, kGroupItemDeviceGroupRoot},
        {Anchors().deviceLocal, kGroupItemDeviceGroupLocalFolder},
        {Anchors().deviceSystem, kGroupItemDeviceGroupSystemFolder},
        {groupTree.GetChildItem(Anchors().deviceLocal), kGroupItemLocalDeviceGroup},
        {Anchors().linkLocal, kGroupItemLinkGroupLocalFolder},
        {groupTree.GetChildItem(Anchors().linkLocal), kGroupItemLocalLinkGroup},
        {nullptr, kGroupItemNone},
        // An item of the other tree is no group-tree item.
        {deviceTree.GetRootItem(), kGroupItemNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Browser().GetItemType(c.item), c.type) << groupTree.GetItemText(c.item).GetString();
    // Item data is looked up, never taken on trust.
    EXPECT_EQ(Browser().SiteOfItem(Site("HQ"))->GetName(), "HQ");
    // Asking for the wrong type gives null, so callers can use these lookups to find out what an
    // item is.
    EXPECT_EQ(Browser().DeviceGroupOfItem(Site("HQ")), nullptr);
    EXPECT_EQ(Browser().SiteOfItem(groupTree.GetChildItem(Anchors().deviceLocal)), nullptr);
}

TEST_F(BrowserCoreTest, ChoosingAGroupFillsTypeFoldersWithCounts) {
    Browser().SelectGroupItem(Site("HQ"));
    // The caption arrives through the sink when the selection changes, and GetDeviceListCaption
    // must give the same text on request.
    EXPECT_EQ(captions.back(), "Devices in \"HQ\":");
    CString caption;
    Browser().GetDeviceListCaption(caption);
    EXPECT_EQ(std::string(caption.GetString()), "Devices in \"HQ\":");
    // The label is built with its count, so "Router" and 3 look for "Router(3)". WAN Cloud is in
    // the list with 0: a folder without devices is still shown.
    for (const auto& [folder, count] : std::vector<std::pair<std::string, int>>{{"Router", 3},
                                                                                {"L3 Switch", 4},
                                                                                {"LAN Switch", 5},
                                                                                {"Firewall", 1},
                                                                                {"End System", 5},
                                                                                {"WAN Cloud", 0}})
        EXPECT_NE(Child(deviceTree, TVI_ROOT, folder + "(" + std::to_string(count) + ")"), nullptr) << folder;
    EXPECT_EQ(Devices("Router"), (std::vector<std::string>{"HQ-INET-R1", "HQ-WAN-R1", "HQ-WAN-R2"}));
    // Each device shows the symbol of its type; its data is its sub type.
    HTREEITEM core = Device("L3 Switch", "HQ-CORE1");
    ASSERT_NE(core, nullptr);
    // The image index is mapped back to a type through the browser, so the test does not depend on
    // where the device images start in the list.
    EXPECT_EQ(Browser().DeviceTypeOfImage(Image(deviceTree, core)), 2001);
    EXPECT_EQ(deviceTree.GetItemData(core), 2001u);

    Browser().SelectGroupItem(Child(groupTree, Anchors().deviceLocal, "WAN Edge Routers"));
    EXPECT_EQ(captions.back(), "Devices in \"WAN Edge Routers\":");
    EXPECT_EQ(Devices("Router"),
              (std::vector<std::string>{"BR-WAN-R1", "BR-WAN-R2", "HQ-WAN-R1", "HQ-WAN-R2"}));
    EXPECT_TRUE(Devices("L3 Switch").empty());

    Browser().SelectGroupItem(groupTree.GetChildItem(Anchors().linkLocal));
    EXPECT_EQ(captions.back(), "Devices in \"WAN Links\":");
    EXPECT_EQ(Devices("Router").size(), 7u);

    // The sites root: every device of the workspace, numbered as the topology counts them.
    Browser().SelectGroupItem(Anchors().sitesRoot);
    EXPECT_EQ(captions.back(), "Devices in current baseline:");
    EXPECT_EQ(Devices("Router").size(), 8u);
    EXPECT_EQ(Devices("LAN").size(), 1u);
    // Item data is unsigned, so it is cast to a signed type of the same width first; without the
    // cast no value could be below zero. In the whole workspace's list it is the topology number,
    // not the sub type.
    EXPECT_LT(static_cast<std::intptr_t>(deviceTree.GetItemData(Device("Router", "WAN-P1"))), 0);
}

TEST_F(BrowserCoreTest, OpeningARouterLoadsItsInterfacesOnce) {
    Browser().SelectGroupItem(Site("HQ"));
    HTREEITEM router = Device("Router", "HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    ASSERT_EQ(Texts(deviceTree, router), (std::vector<std::string>{""})); // the placeholder
    // Expanding sends a notification to the pane, which hands it to the browser, and there the
    // empty placeholder gives way to the real children.
    deviceTree.Expand(router, TVE_EXPAND);
    testsupport::PumpEvents();
    EXPECT_EQ(Texts(deviceTree, router),
              (std::vector<std::string>{"Loopback0(10.1.255.5)", "GigabitEthernet0/0/1(10.1.254.22)",
                                        "GigabitEthernet0/0/0(10.255.0.1)", "Routing Protocol"}));
    EXPECT_EQ(Texts(deviceTree, Child(deviceTree, router, "Routing Protocol")),
              (std::vector<std::string>{"ospf 1"}));
    // Interface images belong to the browser's own set, which starts at GetOwnImageBase, so the
    // index is the sum of that base and the interface's place in the set.
    EXPECT_EQ(Image(deviceTree, deviceTree.GetChildItem(router)),
              Browser().GetOwnImageBase() + kOwnInterface);
    // Opened again, nothing is loaded twice.
    deviceTree.Expand(router, TVE_COLLAPSE);
    // Collapsed first, so that this is a real second expansion. Four children, three interfaces
    // and the protocol folder, must remain four.
    deviceTree.Expand(router, TVE_EXPAND);
    EXPECT_EQ(Texts(deviceTree, router).size(), 4u);

    // While the pane holds the expand lock, opening loads nothing; choosing still does.
    HTREEITEM other = Device("Router", "HQ-WAN-R2");
    Browser().SetExpandLocked(true);
    deviceTree.Expand(other, TVE_EXPAND);
    EXPECT_EQ(Texts(deviceTree, other), (std::vector<std::string>{""}));
    // Selecting takes a different path through the pane than expanding, and the lock does not
    // cover it.
    deviceTree.SelectItem(other);
    testsupport::PumpEvents();
    EXPECT_GT(Texts(deviceTree, other).size(), 1u);
}

TEST_F(BrowserCoreTest, DeletedDevicesLeaveTheTrees) {
    Browser().SelectGroupItem(Site("HQ"));
    auto topo = WorkspaceTopologyManager::ForCurrentWorkspace();
    ASSERT_NE(topo, nullptr);
    std::string error;
    // Three of the five end systems go. The test raises no event itself, so the trees have to
    // follow from the announcement of the removal.
    ASSERT_TRUE(topo->RemoveDevices({"HQ-PC1", "HQ-PC2", "HQ-WEB1"}, error)) << error;
    EXPECT_EQ(Devices("End System"), (std::vector<std::string>{"HQ-SRV1", "HQ-SRV2"}));
    EXPECT_NE(Child(deviceTree, TVI_ROOT, "End System(2)"), nullptr);
    // The site tree was built again: HQ is still the chosen item.
    EXPECT_EQ(groupTree.GetSelectedItem(), Site("HQ"));
    // Choosing the site again fills the list from the data, which must agree with the list that
    // was changed item by item.
    Browser().SelectGroupItem(Site("HQ"));
    EXPECT_EQ(Devices("End System"), (std::vector<std::string>{"HQ-SRV1", "HQ-SRV2"}));
}

TEST_F(BrowserCoreTest, DevicesAddedAndChangedFollowTheWorkspace) {
    Browser().SelectGroupItem(Anchors().sitesRoot);
    // A device the workspace gained lands under its folder, in its place.
    TopoDevice added;
    added.name = "HQ-AAA-R9";
    added.mainType = added.subType = 1000;
    // Added straight to the topology, so the event the browser waits for is raised by hand below,
    // with a pointer to the name.
    ASSERT_TRUE(Topo().AddDevice(added));
    std::string name = added.name;
    EventDispatcher::Instance()->DoAfter(browser_events::kDevices, browser_events::kDeviceAdded, &Topo(),
                                         &name);
    // The list is sorted by name: BR-WAN-R1 and BR-WAN-R2 come first, so the new router stands at
    // index 2. The folder count goes from 8 to 9.
    EXPECT_EQ(Devices("Router").at(2), "HQ-AAA-R9");
    EXPECT_EQ(deviceTree.GetParentItem(Device("Router", "HQ-AAA-R9")), Folder("Router"));
    EXPECT_NE(Child(deviceTree, TVI_ROOT, "Router(9)"), nullptr);

    // Renamed: the item follows.
    TopoDevice before = Topo().FindDevice("HQ-INET-R1");
    // A rename is made here as a deletion and an addition. Both versions are copied beforehand,
    // because the event needs the old device whole and the new name.
    TopoDevice renamed = before;
    renamed.name = "HQ-EDGE-R1";
    ASSERT_TRUE(Topo().DeleteDevice(before.name));
    ASSERT_TRUE(Topo().AddDevice(renamed));
    std::string now = renamed.name;
    EventDispatcher::Instance()->DoAfter(browser_events::kDevices, browser_events::kDeviceChanged, &Topo(),
                                         &before, &now);
    EXPECT_NE(Device("Router", "HQ-EDGE-R1"), nullptr);
    EXPECT_EQ(Device("Router", "HQ-INET-R1"), nullptr);

    // Retyped: it moves to the folder of its new type.
    std::string error;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    // The manager announces this change itself, so no event is raised by hand. Type 1002 belongs
    // in the Firewall folder.
    ASSERT_TRUE(manager->ChangeDeviceType({"BR-WAN-R1", "", 1002}, error)) << error;
    EXPECT_EQ(Device("Router", "BR-WAN-R1"), nullptr);
    EXPECT_NE(Device("Firewall", "BR-WAN-R1"), nullptr);
}

TEST_F(BrowserCoreTest, DragRecordsOfASelection) {
    Browser().SelectGroupItem(Site("HQ"));
    HTREEITEM folder = Folder("Router");
    HTREEITEM r1 = Device("Router", "HQ-WAN-R1"), r2 = Device("Router", "HQ-WAN-R2");
    // Clears the selection, which choosing the group may have left on some item, so that the
    // records hold just what is picked below.
    deviceTree.SelectAll(FALSE);
    deviceTree.SelectItems(folder, TRUE);
    // R2 is picked before R1, against the order in the tree, so that the expected text can show
    // which order the records follow.
    deviceTree.SelectItems(r2, TRUE);
    deviceTree.SelectItems(r1, TRUE);
    Browser().OnDeviceTreeBeginDrag(nullptr, nullptr);
    // Asked of the factory, because the third field of a record is the position of the sub type
    // there and not the type code.
    const int router = QVDeviceFactory::Instance()->GetIndexOfDeviceSubType(1000);
    ASSERT_EQ(dragged.size(), 1u);
    // The folder has no parent and is left out; the rest in selection order.
    EXPECT_EQ(dragged.back(), "6712,1000," + std::to_string(router) + ",HQ-WAN-R2\r6712,1000," +
                                  std::to_string(router) + ",HQ-WAN-R1");

    // An interface carries its device's value.
    deviceTree.Expand(r1, TVE_EXPAND);
    deviceTree.SelectAll(FALSE);
    deviceTree.SelectItems(Child(deviceTree, r1, "Loopback0"), TRUE);
    Browser().OnDeviceTreeBeginDrag(nullptr, nullptr);
    // The browser's own images come at a distance from the device images. Records count from the
    // device base, so this difference has to be added to the place within the own set.
    const int own = Browser().GetOwnImageBase() - Browser().GetDeviceImageBase();
    EXPECT_EQ(dragged.back(), "6712,1000," + std::to_string(own + kOwnInterface) + ",Loopback0(10.1.255.5)");

    // A site travels by its identifier's value, never its node's address.
    NMTREEVIEW nm;
    nm.itemNew.hItem = Site("HQ");
    Browser().OnGroupTreeBeginDrag(&nm.hdr, nullptr);
    const ::Site* hq = Browser().SiteOfItem(Site("HQ"));
    const auto read = maps::ReadDragItems(dragged.back());
    ASSERT_EQ(read.items.size(), 1u);
    // A record has room for 32 bits, so the lower half of the identifier is used:
    // 0x0102030405060708 would travel as 0x05060708.
    EXPECT_EQ(read.items[0].id, static_cast<std::int32_t>(hq->GetGuid().GetValue() & 0xFFFFFFFFu));
    EXPECT_NE(read.items[0].id, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hq)));
    EXPECT_EQ(read.items[0].kind, own + kOwnSite);
    EXPECT_EQ(read.items[0].name, "HQ");
    // A link group is not dragged.
    const size_t before = dragged.size();
    // A drag from a link group must add no text at all, so the number of recorded drags is
    // compared and not the last one.
    nm.itemNew.hItem = groupTree.GetChildItem(Anchors().linkLocal);
    Browser().OnGroupTreeBeginDrag(&nm.hdr, nullptr);
    EXPECT_EQ(dragged.size(), before);
}

TEST_F(BrowserCoreTest, FailedDevicesAreRedWithTheirChildren) {
    Browser().SelectGroupItem(Site("HQ"));
    HTREEITEM r1 = Device("Router", "HQ-WAN-R1");
    // Opened first, so that there are interface items that can be coloured along with their
    // device.
    deviceTree.Expand(r1, TVE_EXPAND);
    Browser().SetFailedDevices({"HQ-WAN-R1"});
    EXPECT_EQ(deviceTree.GetItemColor(r1), RGB(255, 0, 0));
    EXPECT_EQ(deviceTree.GetItemColor(deviceTree.GetChildItem(r1)), RGB(255, 0, 0));
    // A neighbour in the same folder keeps black, which shows that the colour goes by name and not
    // by folder.
    EXPECT_EQ(deviceTree.GetItemColor(Device("Router", "HQ-WAN-R2")), RGB(0, 0, 0));
}

// Another subsystem asks for a device: found where it is shown, else in its
// site (when the group tree may switch), else not at all.
TEST_F(BrowserCoreTest, LocatingADeviceSwitchesToItsSiteWhenAllowed) {
    Browser().SelectGroupItem(groupTree.GetChildItem(Anchors().deviceLocal));
    // With false the group tree must stay where it is, and the device is not in the group shown,
    // so nothing is found.
    EXPECT_EQ(Browser().LocateDevice("HQ-CORE1", false), nullptr);
    EXPECT_EQ(groupTree.GetSelectedItem(), groupTree.GetChildItem(Anchors().deviceLocal));
    // Written in lower case on purpose: names are matched without regard to case, and the item
    // keeps its own spelling. By default the group may be switched.
    HTREEITEM found = Browser().LocateDevice("hq-core1");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(groupTree.GetSelectedItem(), Site("HQ"));
    EXPECT_EQ(std::string(deviceTree.GetItemText(found).GetString()), "HQ-CORE1");
    EXPECT_EQ(Browser().GetSelectedDeviceName(), "HQ-CORE1");
    EXPECT_EQ(Browser().LocateDevice("NO-SUCH-DEVICE"), nullptr);

    // The interface is asked for by its bare name, though its label also carries the address in
    // brackets.
    HTREEITEM port = Browser().LocateDeviceChild(1000, "HQ-WAN-R1", "GigabitEthernet0/0/0");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(std::string(deviceTree.GetItemText(port).GetString()), "GigabitEthernet0/0/0(10.255.0.1)");
    // The router has no interface of that name, and the device itself must not be returned in its
    // place.
    EXPECT_EQ(Browser().LocateDeviceChild(1000, "HQ-WAN-R1", "Serial"), nullptr);
}

// The saved selection of the group tree, and a value past the last child.
// With nothing saved (the fixture starts that way) the whole workspace is
// chosen, so the device list shows every device.
TEST_F(BrowserCoreTest, AFirstStartChoosesTheWholeWorkspace) {
    // An unset selection is a case of its own and differs from a saved value that fits no item,
    // which selects nothing.
    EXPECT_EQ(groupTree.GetSelectedItem(), Anchors().sitesRoot);
    EXPECT_EQ(captions.back(), "Devices in current baseline:");
    EXPECT_NE(Child(deviceTree, TVI_ROOT, "Router(8)"), nullptr);
}

TEST_F(BrowserCoreTest, SavedSelectionIsRestoredAndNeverRunsPastTheLastChild) {
    Browser().SelectGroupItem(Site("WAN"));
    Browser().SaveGroupTreeSelection();
    const std::string section = "MapDesk:" + CGlobalSet::GetSvrIP();
    // The value is a path of positions counted from zero: the first top-level item is the sites
    // root, and its third child, after Branch and HQ, is WAN.
    EXPECT_EQ(CConf("SavedStatus.ini").GetStringValue(section, "WS_ClusterTreeSelectedItem"), ".0.2");
    // The selection is cleared so that Refresh has to take it from the saved value and cannot
    // simply keep it.
    groupTree.SelectItem(nullptr);
    Browser().Refresh();
    EXPECT_EQ(groupTree.GetSelectedItem(), Site("WAN"));
    EXPECT_EQ(captions.back(), "Devices in \"WAN\":");

    // Only the first path exists: Device Group, then Local. The sites root has children 0 to 3, so
    // 4 is past the end; WAN has none, so a third step fails; the top level ends at 2, which rules
    // out 3 and 12.
    struct Case {
        const char* saved;
        bool chosen;
    } cases[] = {{".1.0", true}, {".0.4", false}, {".0.2.0", false}, {".3", false}, {".12", false}};
    for (const Case& c : cases) {
        // A valid item is chosen before each value is written, so that an empty selection
        // afterwards comes from the restore and not from the previous case.
        Browser().SelectGroupItem(Site("HQ"));
        ASSERT_TRUE(CConf("SavedStatus.ini").SetValue(section, "WS_ClusterTreeSelectedItem", c.saved));
        Browser().Refresh();
        if (c.chosen)
            EXPECT_EQ(groupTree.GetSelectedItem(), Anchors().deviceLocal) << c.saved;
        else
            EXPECT_EQ(groupTree.GetSelectedItem(), nullptr) << c.saved;
    }
}

// Filling shows a shared link group met outside a shared workspace under
// Local, and leaves the group (and the workspace) as they are.
TEST_F(BrowserCoreTest, FillingNeverChangesASharedLinkGroup) {
    WorkspaceDb* db = CBaseline::Instance()->GetDB();
    std::vector<LinkGroup> groups;
    ASSERT_TRUE(NetmodelStore(*db).LoadLinkGroups(groups));
    ASSERT_EQ(groups.size(), 1u);
    groups[0].SetPublic(true);
    // Changed in the database behind the browser's back, so the Refresh that follows is what
    // brings the public flag into the tree.
    ASSERT_TRUE(NetmodelStore(*db).SaveLinkGroups(groups));
    Browser().Refresh();

    HTREEITEM item = groupTree.GetChildItem(Anchors().linkLocal);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(groupTree.GetItemText(item).GetString()), "WAN Links");
    ASSERT_NE(Browser().LinkGroupOfItem(item), nullptr);
    EXPECT_TRUE(Browser().LinkGroupOfItem(item)->IsPublic());
    // Loaded into a new list after the fill, which would reveal a flag that had been cleared and
    // saved while the group was shown under Local.
    std::vector<LinkGroup> stored;
    ASSERT_TRUE(NetmodelStore(*db).LoadLinkGroups(stored));
    EXPECT_TRUE(stored[0].IsPublic());
}

// A device put back by the other subsystems lands under its type folder in
// its sorted place, never at the top of the tree.
TEST_F(BrowserCoreTest, AddedDeviceItemLandsUnderItsFolder) {
    Browser().SelectGroupItem(Site("HQ"));
    ASSERT_TRUE(Browser().RemoveDeviceItem("HQ-CORE2"));
    // The second call finds no item and says so, instead of removing something else or lowering
    // the count again.
    EXPECT_FALSE(Browser().RemoveDeviceItem("HQ-CORE2"));
    EXPECT_NE(Child(deviceTree, TVI_ROOT, "L3 Switch(3)"), nullptr);
    // A new item placed wrongly at the top would raise this number, and the list of the folder
    // alone would not tell where it went.
    const size_t topLevel = Texts(deviceTree, TVI_ROOT).size();
    Browser().AddDeviceItem("HQ-CORE2");
    EXPECT_EQ(Texts(deviceTree, TVI_ROOT).size(), topLevel);
    EXPECT_EQ(Devices("L3 Switch"),
              (std::vector<std::string>{"HQ-CORE1", "HQ-CORE2", "HQ-DIST1", "HQ-DIST2"}));
    // Adding the item also selects it.
    EXPECT_EQ(Browser().GetSelectedDeviceName(), "HQ-CORE2");
}

// Rights are checked when the operation runs, not only by its menu entry.
TEST_F(BrowserCoreTest, AddingToASiteChecksTheRightItself) {
    // The sample's LAN is a workspace device in no site.
    const std::string lan = "10.1.253.0/29";
    Browser().SelectGroupItem(Site("HQ"));
    // Just the site level is refused, and nothing is prepared to answer a question, since the
    // refusal has to come before one.
    refused = {kLevelSites};
    std::vector<std::string> boxes;
    {
        testsupport::ModalAnswerers answers;
        answers.RecordMessageBoxes(boxes);
        Browser().AddDeviceToSelectedGroup(lan, 1007, 1007);
    }
    // One box means the refusal and no confirmation with it. The assertion also makes sure that
    // the next line has a text to read.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("higher privilege level"), std::string::npos);
    EXPECT_EQ(Device("LAN", lan), nullptr);
    SiteManager sites;
    // The stored site is read as well, because the tree could be right while the database was
    // changed.
    ASSERT_TRUE(NetmodelStore(*CBaseline::Instance()->GetDB()).LoadSites(sites));
    EXPECT_FALSE(sites.FindSite("HQ")->Contains(lan));

    // Allowed and confirmed: the site keeps it.
    refused.clear();
    {
        testsupport::ModalAnswerers answers;
        // The answer is tied to part of the question's text, so it applies to that question and to
        // no other box.
        answers.AnswerMessageBox("add this device into current Site \"HQ\"", IDYES);
        Browser().AddDeviceToSelectedGroup(lan, 1007, 1007);
    }
    EXPECT_NE(Device("LAN", lan), nullptr);
    ASSERT_TRUE(NetmodelStore(*CBaseline::Instance()->GetDB()).LoadSites(sites));
    EXPECT_TRUE(sites.FindSite("HQ")->Contains(lan));
}

// The pane hears of group changes by the group's identifier, a value.
TEST_F(BrowserCoreTest, GroupMessagesToThePaneCarryIdentifiers) {
    // Identifiers are built from fixed numbers, so the messages can be compared with known values.
    // Neither group needs to be stored, as the pane receives just the number.
    DeviceList group(QVGuid2(std::uint64_t{0x0102030405060708ull}), "Cores");
    LinkGroup links(QVGuid2(std::uint64_t{77}), "Uplinks");
    auto* events = EventDispatcher::Instance();
    events->DoAfter(browser_events::kDeviceGroups, browser_events::kGroupAdded, nullptr, &group);
    events->DoBefore(browser_events::kLinkGroups, browser_events::kGroupRemoving, nullptr, &links);
    // For the node event the group takes the place of the sender, while the two events above pass
    // null there and the group after it.
    events->DoAfter(browser_events::kDeviceGroupNode, browser_events::kNodeChanged, &group);
    events->DoAfter(browser_events::kWorkspace, browser_events::kWorkspaceChanged, nullptr);
    // The messages are posted and not sent, so they reach the pane once its queue has been worked
    // off.
    testsupport::PumpEvents(5);
    ASSERT_EQ(pane.posted.size(), 4u);
    EXPECT_EQ(pane.posted[0].message, ObjectBrowser::kMsgPaneDeviceGroup);
    EXPECT_EQ(pane.posted[0].wParam, static_cast<WPARAM>(0x0102030405060708ull));
    // The second argument tells what happened: 0 for a group added, 1 for one about to be removed,
    // 2 for one changed.
    EXPECT_EQ(pane.posted[0].lParam, 0);
    EXPECT_EQ(pane.posted[1].message, ObjectBrowser::kMsgPaneLinkGroup);
    EXPECT_EQ(pane.posted[1].wParam, 77u);
    EXPECT_EQ(pane.posted[1].lParam, 1);
    EXPECT_EQ(pane.posted[2].lParam, 2);
    EXPECT_EQ(pane.posted[3].message, ObjectBrowser::kMsgPaneRefresh);

    // The pane answers with the group read by its identifier.
    const auto stored = ReadWorkspaceDeviceGroup(Browser().Groups().DeviceGroups().front()->GetGuid());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetName(), "WAN Edge Routers");
    DeviceList renamed = *stored;
    // The group passed in has the identifier but an empty name, so the item can be found by
    // identifier alone.
    Browser().RemoveDeviceGroupItem(DeviceList(stored->GetGuid(), ""));
    EXPECT_EQ(Texts(groupTree, Anchors().deviceLocal), (std::vector<std::string>{"Branch Routing"}));
    EXPECT_EQ(std::string(groupTree.GetItemText(Anchors().deviceGroupRoot).GetString()), "Device Group(1)");
    // The selection lands on the folder that held the removed group, not on nothing.
    EXPECT_EQ(groupTree.GetSelectedItem(), Anchors().deviceLocal);
    Browser().AddDeviceGroupItem(renamed);
    Browser().AddDeviceGroupItem(renamed); // once only
    EXPECT_EQ(Texts(groupTree, Anchors().deviceLocal),
              (std::vector<std::string>{"Branch Routing", "WAN Edge Routers"}));
}

TEST_F(BrowserCoreTest, ClosingTheWorkspaceEmptiesTheTreesAndTutorialRunsChangeNothing) {
    Browser().SelectGroupItem(Site("HQ"));
    CVersion version = QVEnvironment::Instance()->GetCurrentVersion();
    CVersion tutorial = version;
    // Run model 6 marks a tutorial run, during which the browser ignores workspace events. The
    // former version is put back straight after the event.
    tutorial.SetRunModel(6);
    QVEnvironment::Instance()->SetCurrentVersion(tutorial);
    // The device is still in the workspace; just the event claims that it left, so a browser that
    // listened would drop the item.
    std::vector<std::string> gone{"HQ-WAN-R1"};
    EventDispatcher::Instance()->DoAfter(browser_events::kDevices, browser_events::kDevicesRemoved, nullptr,
                                         &gone);
    QVEnvironment::Instance()->SetCurrentVersion(version);
    EXPECT_NE(Device("Router", "HQ-WAN-R1"), nullptr);

    EventDispatcher::Instance()->DoBefore(browser_events::kWorkspace, browser_events::kWorkspaceClosing,
                                          nullptr);
    // After closing, the sites root shows no count at all, while the two group roots show zero.
    EXPECT_EQ(Texts(groupTree, TVI_ROOT),
              (std::vector<std::string>{"Entire Network-Site", "Device Group(0)", "Link Group(0)"}));
    EXPECT_EQ(groupTree.GetChildItem(Anchors().sitesRoot), nullptr);
    EXPECT_EQ(groupTree.GetChildItem(Anchors().deviceLocal), nullptr);
    EXPECT_TRUE(Devices("Router").empty());
    // The fixed folders outlast the closing, so their anchors can still be asked for their type.
    EXPECT_EQ(Browser().GetItemType(Anchors().deviceLocal), kGroupItemDeviceGroupLocalFolder);
    EXPECT_FALSE(Browser().GetNetworkBaseGuid().IsValid());
}

} // namespace

namespace {

// Returns the whole text, or an empty string when the file cannot be opened, which the search for
// the host name in the test would expose.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary and closes at the end of the statement, so the file is complete before
// anything reads it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

// The workspace itself tells the browser of a device it gained from a file
// and of a device whose configuration was replaced.
TEST_F(BrowserCoreTest, TheWorkspaceAnnouncesDevicesAddedAndReplaced) {
    Browser().SelectGroupItem(Anchors().sitesRoot);
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    ASSERT_NE(manager, nullptr);
    const std::string stored = ReadText(manager->ConfigFileOf("BR-WAN-R1"));
    // Has to hold for the replacement below: a position that was not found would make replace
    // throw.
    ASSERT_NE(stored.find("hostname BR-WAN-R1"), std::string::npos);

    std::string text = stored;
    // 18 is the length of "hostname BR-WAN-R1": eight letters, a space and nine characters. The
    // new device is thus a copy that differs in its name.
    text.replace(text.find("hostname BR-WAN-R1"), 18, "hostname BR-WAN-R9");
    const std::filesystem::path newFile = std::filesystem::path(HomeFolder()) / "BR-WAN-R9.config";
    WriteText(newFile, text);
    std::string error;
    ASSERT_TRUE(manager->AddDeviceFromFile({"BR-WAN-R9", newFile.string(), -1}, error)) << error;
    EXPECT_EQ(Device("Router", "BR-WAN-R9"), nullptr) << "nothing shows before the change is saved";
    // Adding from a file just prepares the change. Commit saves it and lets the browser know,
    // which is why the tree is checked on both sides of this call.
    ASSERT_TRUE(manager->Commit(error)) << error;
    EXPECT_NE(Device("Router", "BR-WAN-R9"), nullptr);

    // A replaced configuration: the opened device shows its new interface.
    HTREEITEM device = Device("Router", "BR-WAN-R1");
    ASSERT_NE(device, nullptr);
    // The interfaces are loaded when the item opens, so it has to be open before the old list can
    // be taken.
    deviceTree.Expand(device, TVE_EXPAND);
    testsupport::PumpEvents(3);
    const auto before = Texts(deviceTree, device);
    text = stored + "\ninterface Loopback77\n ip address 10.77.77.77 255.255.255.255\n";
    const std::filesystem::path replaced = std::filesystem::path(HomeFolder()) / "BR-WAN-R1.new";
    WriteText(replaced, text);
    ASSERT_TRUE(manager->ReplaceConfigFile("BR-WAN-R1", -1, replaced.string(), error)) << error;
    // The item is fetched again, since replacing the configuration may have put a new one in its
    // place.
    device = Device("Router", "BR-WAN-R1");
    ASSERT_NE(device, nullptr);
    const auto after = Texts(deviceTree, device);
    EXPECT_NE(std::find(after.begin(), after.end(), "Loopback77(10.77.77.77)"), after.end());
    // The interface was absent earlier, so its appearance comes from the replaced file and not
    // from the sample.
    EXPECT_EQ(std::find(before.begin(), before.end(), "Loopback77(10.77.77.77)"), before.end());
}
