// The drop assistant's other ways in: layer-2 table rows, route-change
// colours, route propagation parameters, adding a device directly, and the
// device kinds the drag texts carry.
#include "DropTestFixture.h"

#include "canvas/CSymbolManager.h"
#include "corelib/QVDeviceFactory.h"

using namespace droptest;

namespace {

ConnectRelation Relation(const std::string& a, const std::string& portA, const std::string& b,
                         const std::string& portB, int typeA = 1009, int typeB = 1001) {
    ConnectRelation r;
    r.deviceA = a;
    r.interfaceA = portA;
    r.deviceB = b;
    r.interfaceB = portB;
    r.deviceTypeA = typeA;
    r.deviceTypeB = typeB;
    return r;
}

} // namespace

// Connection records: only on a layer-2 page; a record whose devices the
// workspace lacks is told and maps nothing, one with known devices maps them
// linked, as one step.
TEST_F(DropTest, ConnectionEntriesMapTheDevicesTheWorkspaceKnows) {
    std::vector<std::string> boxes;
    testsupport::ModalAnswerers answers;
    answers.RecordMessageBoxes(boxes);
    const ConnectRelation unknown = Relation("NOBODY-1", "Gi0/1", "NOBODY-2", "Gi0/2", 1000, 1000);
    const ConnectRelation known =
        Relation("HQ-ACC1", "GigabitEthernet1/1/1", "HQ-DIST1", "GigabitEthernet1/0/10");

    MapWindow& l3 = OpenEmpty(canvas::kMapL3);
    maps::CDropAssistant(*l3.Page()).DropConnectionEntries({known}, 200, 200);
    EXPECT_EQ(boxes, std::vector<std::string>{maps::CDropAssistant::kOnlyL2Page});
    EXPECT_TRUE(Objects(*l3.Map()).empty());

    MapWindow& l2 = OpenEmpty(canvas::kMapL2);
    CTopologyView& view = *l2.Page();
    boxes.clear();
    maps::CDropAssistant(view).DropConnectionEntries({unknown}, 200, 200);
    EXPECT_EQ(boxes, std::vector<std::string>{maps::CDropAssistant::kNotInWorkspace});
    EXPECT_TRUE(Objects(*l2.Map()).empty());
    EXPECT_EQ(UndoCount(view), 0u);

    boxes.clear();
    maps::CDropAssistant(view).DropConnectionEntries({unknown, known}, 200, 200);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Objects(*l2.Map()), (std::vector<std::string>{"HQ-ACC1", "HQ-DIST1"}));
    EXPECT_TRUE(Linked(*l2.Map(), "HQ-ACC1", "HQ-DIST1"));
    EXPECT_EQ(UndoCount(view), 1u);
}

// A port entry on a channel port connects through the channel's first
// member port, which the switch shows as a port symbol.
TEST_F(DropTest, APortEntryOnAChannelConnectsThroughItsFirstMember) {
    SwitchPort channel;
    channel.deviceName = "HQ-ACC1";
    channel.name = "Port-channel1";
    channel.mode = "trunk";
    SwitchPort member = channel;
    member.name = "GigabitEthernet1/0/48";
    member.channelGroup = 1;
    ASSERT_TRUE(Topo()->AddSwitchPort(channel));
    ASSERT_TRUE(Topo()->AddSwitchPort(member));
    MapWindow& w = OpenEmpty(canvas::kMapL2);
    maps::CDropAssistant(*w.Page()).DropPortEntries(
        {Relation("HQ-ACC1", "Port-channel1", "HQ-DIST1", "GigabitEthernet1/0/10")}, 200, 200);
    const canvas::CCompSwitchPort* port = w.Map()->GetMapCompFinder().FindSwitchPort("HQ-ACC1", member.name);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(w.Map()->GetMapCompFinder().FindSwitchPort("HQ-ACC1", channel.name), nullptr);
    EXPECT_NE(w.Map()->GetMapCompFinder().FindLink("HQ-ACC1", "Gi1/0/48", "HQ-DIST1", "Gi1/0/10"), nullptr);
    EXPECT_EQ(UndoCount(*w.Page()), 1u);
}

// An entry that ends a port drop leaves what came before it as one undo
// step, never as changes without one.
TEST_F(DropTest, APortDropThatEndsEarlyKeepsWhatItPlacedAsOneStep) {
    MapWindow& w = OpenEmpty(canvas::kMapL2);
    CTopologyView& view = *w.Page();
    maps::CDropAssistant(view).DropPortEntries(
        {Relation("HQ-ACC1", "GigabitEthernet1/1/1", "HQ-DIST1", "GigabitEthernet1/0/10"),
         Relation("HQ-ACC2", "GigabitEthernet1/1/1", "HQ-DIST1", "GigabitEthernet1/0/11", 4242)},
        200, 200);
    EXPECT_EQ(Objects(*w.Map()), (std::vector<std::string>{"GigabitEthernet1/1/1", "HQ-ACC1", "HQ-DIST1"}));
    EXPECT_EQ(UndoCount(view), 1u);
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_TRUE(Objects(*w.Map()).empty());
}

// Neighbour-protocol entries: a first entry whose device the workspace lacks
// is told by name and drops nothing; two routers on a /30 are joined by a
// direct link, not over a LAN symbol.
TEST_F(DropTest, CdpEntriesOfRoutersAreJoinedDirectly) {
    std::vector<std::string> boxes;
    testsupport::ModalAnswerers answers;
    answers.RecordMessageBoxes(boxes);
    const ConnectRelation routers =
        Relation("HQ-WAN-R1", "GigabitEthernet0/0/0", "WAN-PE1", "GigabitEthernet0/0/1", 1000, 1000);
    MapWindow& w = OpenEmpty(canvas::kMapL3);
    CTopologyView& view = *w.Page();
    EXPECT_EQ(maps::CDropAssistant(view).DropCdpEntries(
                  {Relation("GHOST", "Gi0/0", "WAN-PE1", "Gi0/0/1", -1, 1000), routers}, 200, 200),
              2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], StrFormat(maps::CDropAssistant::kCdpDeviceMissing, "GHOST"));
    EXPECT_TRUE(Objects(*w.Map()).empty());

    EXPECT_EQ(maps::CDropAssistant(view).DropCdpEntries({routers}, 200, 200), 1);
    EXPECT_EQ(Objects(*w.Map()), (std::vector<std::string>{"HQ-WAN-R1", "WAN-PE1"}));
    EXPECT_NE(w.Map()->GetMapCompFinder().FindLink("HQ-WAN-R1", "Gi0/0/0", "WAN-PE1", "Gi0/0/1"), nullptr);
    EXPECT_EQ(UndoCount(view), 1u);
}

// Route changes colour each device by the category of its own bounds; a
// second colouring keeps the categories and adds names once.
TEST_F(DropTest, RouteChangesColourDevicesByTheirOwnBounds) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    canvas::CNetMap& map = *w.Map();
    const std::vector<maps::RouteChangeEntry> changes = {
        {"HQ-CORE1", 1, 2}, {"HQ-CORE2", 2, 1}, {"HQ-DIST1", 5, 6}, {"NOT-ON-MAP", 3, 4}};
    maps::CDropAssistant(*w.Page()).ApplyRouteChangeColors(changes);
    maps::CDropAssistant(*w.Page()).ApplyRouteChangeColors(changes);
    std::vector<std::string> names;
    for (const auto& c : map.GetColorCategories()) {
        names.push_back(c->name);
        EXPECT_EQ(c->tag, maps::CDropAssistant::kRouteChangeTag);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1-2", "5-6", "3-4"}));
    ASSERT_NE(map.FindColorCategory("1-2"), nullptr);
    EXPECT_EQ(map.FindColorCategory("1-2")->devices, (std::vector<std::string>{"HQ-CORE1", "HQ-CORE2"}));
    const QColor core1 = map.GetMapCompFinder().FindDevice("HQ-CORE1")->GetBackColor();
    const QColor dist1 = map.GetMapCompFinder().FindDevice("HQ-DIST1")->GetBackColor();
    EXPECT_TRUE(core1.isValid());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-CORE2")->GetBackColor(), core1);
    EXPECT_NE(dist1, core1);
    EXPECT_FALSE(map.GetMapCompFinder().FindDevice("HQ-ACC1")->GetBackColor().isValid());
}

// The document form of a propagation takes the destination it holds; a mask
// length of 0 means the address's class mask.
TEST_F(DropTest, ThePropagationOfADocumentTakesItsOwnDestination) {
    MapWindow& w = OpenEmpty();
    maps::CDropAssistantForDocument drop(*w.Page());
    const maps::RoutePropagationRequest request{"", "Last Week", "Current"};
    struct Case {
        const char* destination;
        const char* address;
        const char* mask;
        const char* network;
    } cases[] = {{"10.1.1.0/24", "10.1.1.0", "24", "10.1.1.0/24"},
                 {"10.1.1.1", "10.1.1.1", "32", "10.1.1.1/32"},
                 {"172.16.5.0/0", "172.16.5.0", "0", "172.16.0.0/16"}};
    for (const Case& c : cases) {
        drop.SetDestination(c.destination);
        maps::RoutePropagationParams params;
        ASSERT_TRUE(drop.GetRoutePropagationParams(params, request)) << c.destination;
        EXPECT_EQ(params.destination, c.address);
        EXPECT_EQ(params.maskLength, c.mask);
        EXPECT_EQ(params.firstFolderPath, "Current");
        EXPECT_EQ(params.secondFolderPath, "Last Week");
        EXPECT_EQ(params.useSecond, 1);
        EXPECT_EQ(params.clearOld, 1);
        const std::optional<NetAddress> network = maps::CDropAssistant::PropagationNetwork(params);
        ASSERT_TRUE(network) << c.destination;
        EXPECT_EQ(network->textForm(), c.network);
    }
    maps::RoutePropagationParams bad;
    bad.destination = "10.1.1.1";
    bad.maskLength = "33";
    EXPECT_FALSE(maps::CDropAssistant::PropagationNetwork(bad));
    // The interactive form asks the engineer; a cancelled dialog gives none.
    testsupport::ModalAnswerers answers;
    answers.AnswerDialog("CCalDestIPDlg", [](win32::ModalContext& dlg) { dlg.End(IDCANCEL); });
    maps::RoutePropagationParams none;
    EXPECT_FALSE(maps::CDropAssistant(*w.Page()).GetRoutePropagationParams(none, request))
        << "the settings dialog was cancelled";
}

// AddDeviceToMap answers 1 only for a device it added: a page that refuses
// the symbol (a locked page) gets nothing and the answer is 0.
TEST_F(DropTest, AddDeviceToMapAnswersOneOnlyForADeviceItAdded) {
    MapWindow& w = OpenEmpty();
    maps::CDropAssistant drop(*w.Page());
    w.Map()->Lock();
    EXPECT_EQ(drop.AddDeviceToMap(1000, 100, 100, "R1", "R1", nullptr, true, true), 0);
    EXPECT_TRUE(Objects(*w.Map()).empty());
    w.Map()->Unlock();
    EXPECT_EQ(drop.AddDeviceToMap(4242, 100, 100, "R1", "R1", nullptr, true, true), 0) << "no such type";
    EXPECT_EQ(drop.AddDeviceToMap(1000, 100, 100, "R1", "10.1.254.0/30", nullptr, true, true), 0)
        << "a /30 is drawn as a link";
    EXPECT_EQ(drop.AddDeviceToMap(2002, 100, 100, "FW", "FW", nullptr, true, true), 1);
    EXPECT_EQ(w.Map()->GetMapCompFinder().FindDevice("FW")->GetType(), canvas::kTypeFirewall);
    EXPECT_EQ(drop.AddDeviceToMap(1000, 300, 100, "FW", "FW", nullptr, true, true), 0) << "there already";
    EXPECT_EQ(UndoCount(*w.Page()), 1u);
}

// Every registered type's kind leads back to it; the four fixed kinds
// follow the registered ones; the start page's choice of map follows the
// items.
TEST(DeviceKindsTest, KindsAndDeviceTypesMapBothWays) {
    const QVDeviceFactory* registry = QVDeviceFactory::Instance();
    const int n = maps::DeviceTypeCount();
    ASSERT_EQ(n, registry->GetTypeCount());
    for (int kind = 0; kind < n; ++kind) {
        const int type = maps::DeviceTypeOfKind(kind);
        EXPECT_EQ(type, registry->GetDeviceTypeByIndex(kind));
        const int main = registry->GetMainType(type);
        if (main != 1007 && main != 1008 && main != 1004 && main != 1010) {
            EXPECT_EQ(maps::DeviceKindOf(main, type), kind) << type;
        }
        if (registry->GetRegister(type)->IsVisible()) {
            EXPECT_NE(canvas::CSymbolManager::Instance().FindASymbol(maps::MapTypeOfDeviceType(type)),
                      nullptr)
                << type;
        }
    }
    EXPECT_EQ(maps::DeviceKindOf(1007, 1007), n + 5);
    EXPECT_EQ(maps::DeviceKindOf(1008, 1008), n + 6);
    EXPECT_EQ(maps::DeviceKindOf(1004, 1004), n + 7);
    EXPECT_EQ(maps::DeviceKindOf(1010, 1010), n + 38);
    EXPECT_EQ(maps::DeviceTypeOfKind(n + 7), 1004);
    EXPECT_EQ(maps::DeviceTypeOfKind(n + 9), 0) << "a port is no device";
    EXPECT_EQ(maps::DeviceTypeOfKind(-1), 0);
    EXPECT_EQ(maps::DeviceKindOf(1001, 2001), registry->GetIndexOfDeviceSubType(2001));

    EXPECT_EQ(maps::MapTypeForDrop("6712,1,2,HQ-CORE1"), canvas::kMapL3);
    EXPECT_EQ(maps::MapTypeForDrop("6712,1,2,HQ-CORE1\r1654,0,20,10.1.10.0/24"), canvas::kMapL2);
    EXPECT_EQ(maps::MapTypeForDrop("frome one ip table\r10.1.10.21"), canvas::kMapL2);
    EXPECT_EQ(maps::MapTypeForDrop("junk\r1654,0,20,10.1.10.0/24"), canvas::kMapL3);
}

// A network segment is a LAN symbol on a layer-3 page; on a layer-2 page it
// is the devices on it, and a segment whose devices are unknown is told.
TEST_F(DropTest, ASegmentIsALanOnALayer3PageAndItsDevicesOnALayer2Page) {
    const std::string lan = "10.1.10.0/24";
    const std::string segment = maps::FormatDragItem({maps::kDragNetworkSegment, 0, N(), lan});
    MapWindow& l3 = OpenEmpty(canvas::kMapL3);
    ASSERT_EQ(maps::CDropAssistant(*l3.Page()).DropText(segment, 300, 200), 1);
    ASSERT_NE(l3.Map()->GetMapCompFinder().FindDevice(lan), nullptr);
    EXPECT_EQ(l3.Map()->GetMapCompFinder().FindDevice(lan)->GetType(), canvas::kTypeLan);
    EXPECT_EQ(UndoCount(*l3.Page()), 1u);

    MapWindow& l2 = OpenEmpty(canvas::kMapL2);
    ASSERT_EQ(maps::CDropAssistant(*l2.Page()).DropText(segment, 300, 200), 1);
    const std::vector<std::string> objects = Objects(*l2.Map());
    EXPECT_EQ(l2.Map()->GetMapCompFinder().FindDevice(lan), nullptr) << "no LAN symbol on a layer-2 page";
    for (const char* device : {"HQ-ACC1", "HQ-PC1"})
        EXPECT_NE(std::find(objects.begin(), objects.end(), device), objects.end()) << device;
    EXPECT_TRUE(Linked(*l2.Map(), "HQ-ACC1", "HQ-PC1"));
    EXPECT_EQ(UndoCount(*l2.Page()), 1u);
    l2.Page()->SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_TRUE(Objects(*l2.Map()).empty());

    std::vector<std::string> boxes;
    testsupport::ModalAnswerers answers;
    answers.RecordMessageBoxes(boxes);
    MapWindow& empty = OpenEmpty(canvas::kMapL2);
    EXPECT_EQ(maps::CDropAssistant(*empty.Page())
                  .AddDeviceToMap(1007, 300, 200, "LAN", "Unseen LAN", nullptr, true, true),
              0);
    EXPECT_EQ(boxes, std::vector<std::string>{maps::CDropAssistant::kLanNotDiscovered});
    EXPECT_TRUE(Objects(*empty.Map()).empty());
}
