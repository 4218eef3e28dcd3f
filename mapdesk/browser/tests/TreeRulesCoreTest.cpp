// The tree rules that need no window: counts in texts, the saved selection
// path, interface texts, the sorted place of a new device, the kind of a
// group-tree item and the records of a drag.
#include "browser/DragRecords.h"
#include "browser/IObjectBrowser.h"
#include "browser/ObjectBrowser.h"
#include "browser/TreeRules.h"

#include <gtest/gtest.h>

using namespace browser;

namespace {

// Two ways of renewing a count are held apart here. FolderText cuts at the first parenthesis and
// builds the text anew, while RecountText changes only the number in the last pair and returns no
// value when there is nothing to change, so a caller can leave the item alone.
TEST(TreeRulesCoreTest, CountTexts) {
    EXPECT_EQ(WithCount("Entire Network-Site", 0), "Entire Network-Site(0)");
    EXPECT_EQ(FolderText("Router(3)", 5), "Router(5)");
    EXPECT_EQ(FolderText("WAN Cloud", 2), "WAN Cloud(2)");
    // Cut before the first "(": a folder name never keeps an old count.
    EXPECT_EQ(FolderText("L3 Switch(1)(2)", 0), "L3 Switch(0)");

    // With 1 child, "Site (HQ)(2)" keeps "(HQ)" and only the 2 is replaced. Text after the last
    // pair stays as well, as the trailing x in the last row shows.
    struct Case {
        const char* text;
        int children;
        std::optional<std::string> expected;
    } cases[] = {
        {"Branch(2)", 3, "Branch(3)"},
        {"Branch(3)", 3, std::nullopt},      // already right
        {"Unassigned", 4, std::nullopt},     // no count: text kept
        {"Site (HQ)(2)", 1, "Site (HQ)(1)"}, // the last parentheses count
        {"a)b(2", 1, std::nullopt},          // ")" before "(": no count
        {"Edge(x)", 1, std::nullopt},        // not a number
        {"Entire Network-Site(3)x", 4, "Entire Network-Site(4)x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecountText(c.text, c.children), c.expected) << c.text;
    EXPECT_EQ(CountInText("Local(12)"), 12);
    // -1 means that the text has no count, which keeps it apart from a real count of 0.
    EXPECT_EQ(CountInText("Local"), -1);
}

// A path is a list of indexes, each with a dot before it, so {0, 2, 1} becomes ".0.2.1". The
// parser takes a value whole or not at all: one bad part gives no path, never a shortened one.
TEST(TreeRulesCoreTest, SelectionPath) {
    EXPECT_EQ(FormatSelectionPath({0, 2, 1}), ".0.2.1");
    EXPECT_EQ(FormatSelectionPath({12}), ".12");
    // An empty path does not survive the round trip: it is written as "", which the parser reads
    // as no path.
    EXPECT_EQ(FormatSelectionPath({}), "");
    struct Case {
        const char* value;
        std::optional<std::vector<int>> expected;
    } cases[] = {
        {".0.2.1", std::vector<int>{0, 2, 1}},
        {".12", std::vector<int>{12}},
        {"", std::nullopt},
        {"0.1", std::nullopt},
        {".0..1", std::nullopt},
        {".0.-1", std::nullopt},
        {".0.x", std::nullopt},
        {".1.", std::nullopt},
        {".99999999999", std::nullopt},
    };
    // The last row has digits only but is too large for an int, so it must be refused and not
    // wrapped round to some other index.
    for (const Case& c : cases)
        EXPECT_EQ(ParseSelectionPath(c.value), c.expected) << c.value;
}

TEST(TreeRulesCoreTest, InterfaceTexts) {
    EXPECT_EQ(InterfaceItemText("Gi0/0", "10.1.1.1", false), "Gi0/0(10.1.1.1)");
    // Shutdown wins over the address, so the address of a shut interface cannot be read back from
    // its text.
    EXPECT_EQ(InterfaceItemText("Gi0/0", "10.1.1.1", true), "Gi0/0(shutdown)");
    EXPECT_EQ(InterfaceItemText("Gi0/1", "", false), "Gi0/1(No IP Address)");
    EXPECT_EQ(InterfaceItemText("Gi0/1", "0.0.0.0", false), "Gi0/1(No IP Address)");

    // The state is read from the item's text alone, so the marks must stay the same as those
    // InterfaceItemText writes. The drag records depend on this too: an interface with such a mark
    // is dragged as its device.
    EXPECT_TRUE(InterfaceTextHasNoAddress("Gi0/1(No IP Address)"));
    EXPECT_TRUE(InterfaceTextHasNoAddress("Gi0/1(shutdown)"));
    EXPECT_FALSE(InterfaceTextHasNoAddress("Gi0/1(10.1.1.1)"));
    // Only after the first character: a name that is the mark itself is an interface's own.
    EXPECT_FALSE(InterfaceTextHasNoAddress("(shutdown)"));
}

// The image picks the run of siblings and the name picks the place within it. For "c-r" with image
// 1, B-R sorts before it and d-r after it, so the index is 1. "Z-R" passes all three routers and
// gets 3, the place of the first hub, and so stays with its own symbol.
TEST(TreeRulesCoreTest, SortedInsertKeepsSymbolsTogetherInNameOrder) {
    // Two symbols in one folder: routers (image 1) then hubs (image 2).
    const std::vector<SiblingFacts> folder = {{"B-R", 1}, {"d-r", 1}, {"F-R", 1}, {"A-H", 2}, {"C-H", 2}};
    struct Case {
        const char* name;
        int image;
        size_t expected;
    } cases[] = {
        {"A-R", 1, 0},                // before all of its symbol: first
        {"c-r", 1, 1},                // case does not count
        {"E-R", 1, 2}, {"Z-R", 1, 3}, // after its symbol's last, before the next symbol
        {"B-H", 2, 4}, {"Z-H", 2, 5}, // the end
        {"M-X", 7, 5},                // a symbol not in the folder goes last
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedInsertIndex(folder, c.name, c.image), c.expected) << c.name;
    // An empty folder has no sibling to compare with, so the new item takes index 0.
    EXPECT_EQ(SortedInsertIndex({}, "A", 1), 0u);
}

// An item that is itself an anchor gets its kind from that. Any other item is judged by its parent
// folder, or by lying under the sites root, and by whether it carries data. Directly under the
// sites root, data makes it a site and the lack of data makes it Unassigned.
TEST(TreeRulesCoreTest, GroupItemKinds) {
    using A = GroupAnchor;
    struct Case {
        A self, parent;
        bool underSites, data;
        int expected;
    } cases[] = {
        {A::SitesRoot, A::None, false, true, kGroupItemSitesRoot},
        {A::DeviceGroupRoot, A::None, false, false, kGroupItemDeviceGroupRoot},
        {A::LinkGroupRoot, A::None, false, false, kGroupItemLinkGroupRoot},
        {A::DeviceLocal, A::DeviceGroupRoot, false, false, kGroupItemDeviceGroupLocalFolder},
        {A::DeviceShared, A::DeviceGroupRoot, false, false, kGroupItemDeviceGroupSharedFolder},
        {A::DeviceSystem, A::DeviceGroupRoot, false, false, kGroupItemDeviceGroupSystemFolder},
        {A::LinkLocal, A::LinkGroupRoot, false, false, kGroupItemLinkGroupLocalFolder},
        {A::LinkShared, A::LinkGroupRoot, false, false, kGroupItemLinkGroupSharedFolder},
        {A::None, A::DeviceLocal, false, true, kGroupItemLocalDeviceGroup},
        {A::None, A::DeviceShared, false, true, kGroupItemSharedDeviceGroup},
        {A::None, A::DeviceSystem, false, true, kGroupItemSystemDeviceGroup},
        {A::None, A::LinkLocal, false, true, kGroupItemLocalLinkGroup},
        {A::None, A::LinkShared, false, true, kGroupItemSharedLinkGroup},
        {A::None, A::SitesRoot, true, true, kGroupItemSite},
        {A::None, A::None, true, true, kGroupItemSite}, // a site deeper down
        {A::None, A::SitesRoot, true, false, kGroupItemUnassigned},
        {A::None, A::None, false, true, kGroupItemNone},
        {A::None, A::DeviceGroupRoot, false, true, kGroupItemNone}, // under a root, in no folder
    };
    // The anchors are cast to int so that a failing row can print which pair it was.
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyGroupItem(c.self, c.parent, c.underSites, c.data), c.expected)
            << static_cast<int>(c.self) << "/" << static_cast<int>(c.parent);
}

// Images of the drag cases: device symbols from 3, own icons from 23.
constexpr int kDeviceBase = 3, kOwnBase = 23;
// These come to images 3 and 6. A record's kind is counted from the device base, so a router has
// kind 0, and own icons follow the same rule with kOwnBase added.
constexpr int kRouterImage = kDeviceBase + 0, kSwitchImage = kDeviceBase + 3;

// Builds the facts of one tree item. Whether it has a parent is taken from the parent's text, so
// leaving that out describes a top-level item, and a parent with an empty name cannot be
// described.
DragItemFacts Item(std::string text, std::int64_t data, int image, std::string parent = {},
                   std::int64_t parentData = 0, int parentImage = 0) {
    DragItemFacts f{std::move(text),   data,       image,      !parent.empty(),
                    std::move(parent), parentData, parentImage};
    return f;
}

// A device gives its own value and name. An interface with an address or a switch port gives its
// device's value with its own icon and text, the port's name being prefixed with the device's, as
// in "SW1::Gi1/0/1". An interface without a usable address falls back to the record of its device.
// Folders, ACLs and routes give nothing.
TEST(TreeRulesCoreTest, DeviceDragRecords) {
    using maps::DragItemRecord;
    // Devices can have negative values, as the -33 row shows, so the placeholder's -1 must not be
    // ruled out by a test for values below zero.
    constexpr int T = maps::kDragWorkspaceObject;
    struct Case {
        const char* what;
        DragItemFacts item;
        std::vector<DragItemRecord> expected;
    } cases[] = {
        {"device",
         Item("HQ-CORE1", 2001, kRouterImage, "L3 Switch(4)", 1001, kRouterImage),
         {{T, 2001, 0, "HQ-CORE1"}}},
        {"device of the all-devices view",
         Item("WAN-P1", -33, kRouterImage, "Router(9)", 1000, kRouterImage),
         {{T, -33, 0, "WAN-P1"}}},
        {"folder", Item("Router(9)", 1000, kRouterImage), {}},
        {"no value", Item("ACL", 0, kOwnBase + kOwnAclFolder, "R1", 1000, kRouterImage), {}},
        {"placeholder", Item("", -1, kRouterImage, "R1", 1000, kRouterImage), {}},
        {"acl", Item("10", 1, kOwnBase + kOwnAcl, "ACL", 0, kOwnBase + kOwnAclFolder), {}},
        {"route",
         Item("ospf 1", 1, kOwnBase + kOwnRoute, "Routing Protocol", 0, kOwnBase + kOwnRouteFolder),
         {}},
        {"interface",
         Item("Gi0/0(10.1.1.1)", 1, kOwnBase + kOwnInterface, "R1", 1000, kRouterImage),
         {{T, 1000, kOwnBase + kOwnInterface - kDeviceBase, "Gi0/0(10.1.1.1)"}}},
        {"interface without address",
         Item("Gi0/1(No IP Address)", 2, kOwnBase + kOwnInterface, "R1", 1000, kRouterImage),
         {{T, 1000, 0, "R1"}}},
        {"shut interface",
         Item("Gi0/2(shutdown)", 3, kOwnBase + kOwnInterface, "R1", 1000, kRouterImage),
         {{T, 1000, 0, "R1"}}},
        {"interface without duplicate check",
         Item("Gi0/3(10.2.2.2)", 4, kOwnBase + kOwnInterfaceNoDupCheck, "R1", 1000, kRouterImage),
         {{T, 1000, 0, "R1"}}},
        {"switch port",
         Item("Gi1/0/1", 1, kOwnBase + kOwnSwitchPort, "SW1", 1009, kSwitchImage),
         {{T, 1009, kOwnBase + kOwnSwitchPort - kDeviceBase, "SW1::Gi1/0/1"}}},
    };
    // Each row is dragged alone, so an empty expected list means that the item was skipped and not
    // that the whole drag failed.
    for (const Case& c : cases)
        EXPECT_EQ(BuildDeviceDragRecords({c.item}, kDeviceBase, kOwnBase), c.expected) << c.what;

    // A folder and two devices: two records in selection order.
    const auto records =
        BuildDeviceDragRecords({Item("Router(2)", 1000, kRouterImage),
                                Item("R2", 1000, kRouterImage, "Router(2)", 1000, kRouterImage),
                                Item("R1", 1000, kRouterImage, "Router(2)", 1000, kRouterImage)},
                               kDeviceBase, kOwnBase);
    // Fields are parted by commas and records by a carriage return, with none after the last. Both
    // routers carry the value 1000, so only the name tells them apart. R2 stays before R1 because
    // the selection order is kept, not sorted.
    EXPECT_EQ(maps::FormatDragItems(records), "6712,1000,0,R2\r6712,1000,0,R1");
}

TEST(TreeRulesCoreTest, GroupDragRecordCarriesTheIdentifierNotAnAddress) {
    // The upper half is filled on purpose: the record takes only the low 32 bits, 0x00000101, so
    // the expected id is 0x101.
    const QVGuid2 id(std::uint64_t{0x0033000100000101ull});
    const auto site = BuildGroupDragRecord(kGroupItemSite, id, kOwnBase + kOwnSite, kDeviceBase, "HQ");
    // An assertion that stops the test, since the next lines read through the optional.
    ASSERT_TRUE(site);
    EXPECT_EQ(*site, (maps::DragItemRecord{maps::kDragWorkspaceObject, 0x101,
                                           kOwnBase + kOwnSite - kDeviceBase, "HQ"}));
    // The low 32 bits, read as a signed number.
    const auto group =
        BuildGroupDragRecord(kGroupItemLocalDeviceGroup, QVGuid2(std::uint64_t{0x1FFFFFFFFull}),
                             kOwnBase + kOwnGroup, kDeviceBase, "WAN Edge Routers");
    ASSERT_TRUE(group);
    // 0x1FFFFFFFF loses its top bit and leaves 0xFFFFFFFF, which is -1 as a signed 32-bit number.
    EXPECT_EQ(group->id, -1);
    EXPECT_EQ(group->kind, kOwnBase + kOwnGroup - kDeviceBase);
    // Only sites and device groups are dragged.
    for (int type :
         {kGroupItemNone, kGroupItemUnassigned, kGroupItemDeviceGroupLocalFolder, kGroupItemLocalLinkGroup})
        EXPECT_FALSE(BuildGroupDragRecord(type, id, 0, kDeviceBase, "x")) << type;
    // An empty identifier gives no record, even for a kind that can be dragged.
    EXPECT_FALSE(BuildGroupDragRecord(kGroupItemSite, QVGuid2(), 0, kDeviceBase, "HQ"));
    // What the browser writes, the map reads back.
    const auto read = maps::ReadDragItems(maps::FormatDragItems({*site, *group}));
    // The pair covers a negative id and a name with spaces, and both must come through the text
    // form unchanged and in order.
    EXPECT_FALSE(read.rejected);
    EXPECT_EQ(read.items, (std::vector<maps::DragItemRecord>{*site, *group}));
}

} // namespace
