// The context menus of both trees, item kind by item kind, as the engineer
// gets them on the sample workspace: which commands each offers, with and
// without the rights that decide entries.
#include "CommandFixture.h"

#include "browser/DeviceTreeMenus.h"
#include "browser/GroupTreeMenus.h"

#include "mfc/CMenu.h"

#include <algorithm>

using namespace browsertest;
using browser::DeviceTreeMenus;
using browser::GroupTreeMenus;

namespace {

using Ids = std::vector<int>;

bool Contains(const Ids& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string Text(const Ids& ids) {
    std::string t;
    for (int id : ids)
        t += std::to_string(id) + " ";
    return t;
}

} // namespace

class BrowserMenusTest : public BrowserTest {
protected:
    Ids ItemMenu(HTREEITEM item) {
        return MenuOf([&] {
            LRESULT result = 0;
            DeviceTreeMenus(*browser).ShowItemMenu(item, nullptr, &result);
        });
    }
    Ids SelectionMenu(const std::vector<HTREEITEM>& items) {
        SelectDevices(items);
        return MenuOf([&] {
            LRESULT result = 0;
            DeviceTreeMenus(*browser).ShowDeviceSelectionMenu(nullptr, &result);
        });
    }
    Ids GroupMenu(HTREEITEM item) {
        browser->SelectGroupItem(item);
        return MenuOf([&] {
            LRESULT result = 0;
            GroupTreeMenus(*browser).ShowGroupTreeMenu(nullptr, &result);
        });
    }
};

// The device tree: devices, interfaces, type folders, an MPLS cloud and
// selections with and without a WAN cloud.
TEST_F(BrowserMenusTest, DeviceTreeMenusFollowTheItemKind) {
    AllowAll();
    ASSERT_NE(Device("HQ-CORE1"), nullptr);
    const Ids device = ItemMenu(Device("HQ-CORE1"));
    for (int id : {33584, 33048, 33050, 33057})
        EXPECT_TRUE(Contains(device, id)) << id << " in " << Text(device);
    // The clicked device became the one the commands act on.
    EXPECT_EQ(deviceTree.GetSelectedItem(), Device("HQ-CORE1"));

    HTREEITEM cloud = AddItem(browser->MplsFolder(), "MPLS-CORE", browser->DeviceImage(1024), 1024);
    HTREEITEM wan = AddItem(browser->WanFolder(), "WAN-1", Own(kOwnWanCloud), static_cast<DWORD_PTR>(-1));
    HTREEITEM withAddress = Interface("HQ-CORE1", "Loopback0");
    HTREEITEM withoutAddress = Interface("BR-DIST1", "GigabitEthernet1/0/10");
    ASSERT_NE(withAddress, nullptr);
    ASSERT_NE(withoutAddress, nullptr);
    ASSERT_NE(browser->FindTypeFolder(1000), nullptr);
    ASSERT_NE(browser->FindTypeFolder(1004), nullptr);

    struct Row {
        const char* what;
        std::function<Ids()> menu;
        Ids expected;
    };
    const std::vector<Row> rows = {
        {"an interface with an address", [&] { return ItemMenu(withAddress); }, {34442, 33091, 33594, 33593}},
        {"an interface without one offers at most its link group",
         [&] { return ItemMenu(withoutAddress); },
         {34442}},
        {"the router folder", [&] { return ItemMenu(browser->FindTypeFolder(1000)); }, {33088, 33126}},
        {"the end-system folder",
         [&] { return ItemMenu(browser->FindTypeFolder(1004)); },
         {33124, 33742, 33743}},
        {"an MPLS cloud", [&] { return ItemMenu(cloud); }, {34148, 34149, 34462, 33140, 33141, 33954, 33953}},
        {"two devices",
         [&] {
             return SelectionMenu({Device("HQ-CORE1"), Device("HQ-CORE2")});
         },
         {2025, 2026, 2028, 2027}},
        {"a device and a WAN cloud",
         [&] {
             return SelectionMenu({Device("HQ-CORE1"), wan});
         },
         {2025, 2026, 2028}},
    };
    for (const Row& row : rows) {
        const Ids ids = row.menu();
        EXPECT_EQ(ids, row.expected) << row.what << ": " << Text(ids);
    }

    // Without the sites and removal levels, and in a shared workspace.
    AllowOnly({});
    EXPECT_EQ(ItemMenu(cloud), (Ids{34148, 34149, 33140, 33141, 33953}));
    EXPECT_EQ(SelectionMenu({Device("HQ-CORE1"), wan}), (Ids{2025, 2026}));
    QVEnvironment::Instance()->SetShareWorkspace(true);
    EXPECT_EQ(SelectionMenu({Device("HQ-CORE1"), Device("HQ-CORE2")}), (Ids{2025, 2027}));
}

// With a System device group chosen nothing is added to a folder: the
// end-system folder keeps only its export, a network folder has no menu.
TEST_F(BrowserMenusTest, ASystemGroupOffersNoAddEntries) {
    AllowAll();
    HTREEITEM system = GroupItem(browser->GroupAnchors().deviceSystem, kSystemGroup);
    ASSERT_NE(system, nullptr);
    browser->SelectGroupItem(system);
    ASSERT_EQ(browser->GetSelectedItemType(), kGroupItemSystemDeviceGroup);
    // The System group's own devices fill the tree; the folders stay.
    ASSERT_NE(browser->FindTypeFolder(1004), nullptr);
    EXPECT_EQ(ItemMenu(browser->FindTypeFolder(1004)), (Ids{33743}));
    EXPECT_EQ(ItemMenu(browser->FindTypeFolder(1000)), Ids{});
}

// The group tree: the sites, the device groups and folders, the link groups.
TEST_F(BrowserMenusTest, GroupTreeMenusFollowTheItemType) {
    AllowAll();
    const auto& anchors = browser->GroupAnchors();
    HTREEITEM site = GroupItem(anchors.sitesRoot, "HQ");
    HTREEITEM local = GroupItem(anchors.deviceLocal, kLocalGroup);
    HTREEITEM system = GroupItem(anchors.deviceSystem, kSystemGroup);
    HTREEITEM link = GroupItem(anchors.linkLocal ? anchors.linkLocal : anchors.linkGroupRoot, kLinkGroup);
    HTREEITEM planned =
        GroupItem(anchors.linkLocal ? anchors.linkLocal : anchors.linkGroupRoot, kTemplateLinkGroup);
    ASSERT_TRUE(site && local && system && link && planned);

    struct Row {
        const char* what;
        HTREEITEM item;
        Ids expected;
    };
    const Ids live = {34461, 33093, 57677, 57678, 34405};
    auto with = [](Ids head, const Ids& middle, const Ids& tail) {
        head.insert(head.end(), middle.begin(), middle.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<Row> rows = {
        {"the sites root", anchors.sitesRoot, with({34451, 34707, 34402, 34188}, live, {34464, 34440})},
        {"a site", site, with({34451, 34683, 33397, 34402, 34401, 34400}, live, {34440})},
        {"the Local folder", anchors.deviceLocal, {33179, 33614, 33615, 34151}},
        {"a local device group", local, with({33988, 34683}, live, {34152, 33180, 34708, 33181})},
        {"a System device group", system, with({34683}, live, {34152, 33181})},
        {"a link group", link, {34447, 34683, 34461, 33090, 57677, 57678, 34429, 34430}},
        {"a template link group", planned, {34683, 34429, 34430}},
        {"the System folder", anchors.deviceSystem, {}},
    };
    for (const Row& row : rows) {
        const Ids ids = GroupMenu(row.item);
        EXPECT_EQ(ids, row.expected) << row.what << ": " << Text(ids);
    }
    // "Unassigned" (when the sample leaves devices without a child site).
    for (HTREEITEM item = groupTree.GetChildItem(anchors.sitesRoot); item;
         item = groupTree.GetNextSiblingItem(item)) {
        if (browser->GetItemType(item) == kGroupItemUnassigned) {
            EXPECT_EQ(GroupMenu(item), with({33397, 34439, 34402}, live, {}));
        }
    }

    // Without the sites level the site-changing entries go.
    AllowOnly({});
    EXPECT_EQ(GroupMenu(anchors.sitesRoot), with({34451, 34707}, live, {34464}));
    EXPECT_EQ(GroupMenu(site), with({34451, 34683, 33397, 34401}, live, {34440}));
}

// The rules behind the menus, where the sample has no such item: an
// interface whose address another interface carries too, and a folder of
// unclassified devices.
TEST(BrowserMenuRules, DuplicatedAddressesAndUnclassifiedFolders) {
    browser::DeviceItemFacts iface;
    iface.kind = browser::DeviceItemKind::Interface;
    iface.workspaceOpen = true;
    iface.duplicateAddress = true;
    iface.realDevice = true;
    CMenu duplicated;
    duplicated.CreatePopupMenu();
    EXPECT_EQ(DeviceTreeMenus::BuildItemMenu(duplicated, iface), browser::MenuOwner::Pane);
    ASSERT_EQ(duplicated.GetMenuItemCount(), 5u);
    EXPECT_EQ(duplicated.GetMenuItemID(0), 34370u);

    browser::DeviceItemFacts folder;
    folder.kind = browser::DeviceItemKind::TypeFolder;
    folder.baseline = true;
    folder.deviceType = folder.folderType = 1021;
    CMenu unclassified;
    unclassified.CreatePopupMenu();
    DeviceTreeMenus::BuildItemMenu(unclassified, folder);
    ASSERT_EQ(unclassified.GetMenuItemCount(), 1u);
    EXPECT_EQ(unclassified.GetMenuItemID(0), 33126u);

    const auto parsed = browser::InterfaceText::Parse("Gi0/1(No IP Address)");
    EXPECT_TRUE(parsed.noIpAddress);
    EXPECT_EQ(parsed.name, "Gi0/1");
    EXPECT_FALSE(browser::InterfaceText::Parse("(No IP Address)").noIpAddress);
}
