// Unknown devices on a LAN, as an engineer brings them onto a map: on a
// selected LAN, or on a device's LANs, the addresses the LAN's ARP tables
// hold that no workspace device owns are drawn around it as unknown devices
// linked to it, as one undo step; when there are none the engineer is told.
#include "ContextMenuRoad.h"

#include "canvas/CMapEditCtrl.h"
#include "mapcommands/BarCmdTarget.h"
#include "mapcommands/MapCmdTarget.h"
#include "topostore/Topostore.h"

#include <set>

using namespace maproad;
using namespace mapcommands;

namespace {

class UnknownOnLanRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        answers->RecordMessageBoxes(boxes);
    }
    void RunOn(OpenMap& m, CCompDevice& symbol) {
        Select(*m.Page(), symbol);
        m.Page()->SendMessage(WM_COMMAND, CMapCmdTarget::ID_EXTEND_UNKNOWN_ON_LAN, 0);
        testsupport::PumpEvents(10);
    }
    // The unknown devices of the map, by name.
    static std::set<std::string> Unknown(OpenMap& m) {
        std::set<std::string> out;
        for (const auto& c : m.Map()->GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeUnknownDevice)
                out.insert(c->GetName());
        return out;
    }
    // Whether a live link joins the two, with port at a's end.
    static bool Linked(OpenMap& m, const std::string& a, const std::string& port, const std::string& b) {
        for (const canvas::CCompLink* link : m.Map()->GetLinksOf(a))
            for (int e = 0; e < 2; ++e)
                if (!link->IsDeleted() && link->GetDevName(e) == a && link->GetPortName(e) == port &&
                    link->GetDevName(1 - e) == b)
                    return true;
        return false;
    }

    std::vector<std::string> boxes;
};

// The LAN's own right-click menu carries the same command.
class UnknownOnLanMenuRoadTest : public ContextMenuRoadTest {};

} // namespace

TEST_F(UnknownOnLanRoadTest, ADevicesLansBringTheAddressesItsArpTableHoldsOfNoWorkspaceDevice) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-INET-R1");
    ASSERT_NE(router, nullptr);
    ASSERT_TRUE(Unknown(m).empty());
    // The provider's gateway on the Internet link: in HQ-INET-R1's ARP
    // table and owned by no workspace device (its own address is).
    RunOn(m, *router);
    EXPECT_EQ(Unknown(m), (std::set<std::string>{"203.0.113.1"}));
    EXPECT_TRUE(Linked(m, "HQ-INET-R1", "Gi0/0/0", "203.0.113.1"));
    const CCompDevice* added = m.Map()->GetMapCompFinder().FindDevice("203.0.113.1");
    ASSERT_NE(added, nullptr);
    const QPoint d = added->Center() - router->Center();
    EXPECT_LE(d.manhattanLength(), 400) << "placed around the device";
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // Again: the map shows it already; nothing is added and the engineer is told.
    RunOn(m, *router);
    EXPECT_EQ(Unknown(m).size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), "No unknown devices were found on the LANs of HQ-INET-R1.");

    // One undo step takes the device and its link away.
    ASSERT_TRUE(m.Page()->GetMapEditCtrl()->Undo());
    testsupport::PumpEvents(5);
    EXPECT_TRUE(Unknown(m).empty());
    EXPECT_FALSE(Linked(m, "HQ-INET-R1", "Gi0/0/0", "203.0.113.1"));
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(UnknownOnLanRoadTest, ALanBringsOnlyTheUnknownAddressesOfItsSubnet) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    // BR-DIST1 has learned two hosts no workspace device is: one on its
    // VLAN 10 LAN, one on VLAN 20; and a workspace device's address.
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    std::vector<ArpEntry>& arp = topo->GetLayer2Tables().Of("BR-DIST1").arp;
    arp.push_back({*IpAddress::parse("10.2.10.77"), "3", *MacAddress::parse("00a0.c900.7701"), "Vlan10"});
    arp.push_back({*IpAddress::parse("10.2.10.78"), "3", *MacAddress::parse("00a0.c900.7801"), "Vlan10"});
    arp.push_back({*IpAddress::parse("10.2.20.88"), "3", *MacAddress::parse("00a0.c900.8801"), "Vlan20"});
    // The engineer draws the LAN, named by its subnet.
    auto lan = std::make_unique<CCompDevice>(canvas::kTypeLan);
    lan->SetName("10.2.10.0/24");
    lan->SetRect(QRect(1200, 800, 40, 40));
    CCompDevice* symbol = lan.get();
    m.Map()->AddComponent(std::move(lan));
    m.Map()->InvalidateFinder();

    const size_t before = m.Map()->GetComponentList().size();
    RunOn(m, *symbol);
    EXPECT_EQ(Unknown(m), (std::set<std::string>{"10.2.10.77", "10.2.10.78"}));
    EXPECT_TRUE(Linked(m, "10.2.10.0/24", "", "10.2.10.77"));
    EXPECT_TRUE(Linked(m, "10.2.10.0/24", "", "10.2.10.78"));
    EXPECT_EQ(m.Map()->GetComponentList().size(), before + 4) << "two devices and two links";
    const QPoint a = m.Map()->GetMapCompFinder().FindDevice("10.2.10.77")->Center();
    const QPoint b = m.Map()->GetMapCompFinder().FindDevice("10.2.10.78")->Center();
    EXPECT_NE(a, b);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(m.Page()->GetMapEditCtrl()->Undo());
    EXPECT_TRUE(Unknown(m).empty()) << "one undo step";
    answers->AnswerMessageBox("Save changes", IDNO);
}

// The LAN bar's "Extend Neighbors" on a LAN of the workspace brings its
// unknown addresses with its neighbours, quietly when there are none.
TEST_F(UnknownOnLanRoadTest, TheLanBarsExtensionBringsTheLansUnknownAddresses) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    ASSERT_EQ(topo->FindDevice("10.1.253.0/29").getMainType(), canvas::kTypeLan);
    auto lan = std::make_unique<CCompDevice>(canvas::kTypeLan);
    lan->SetName("10.1.253.0/29");
    lan->SetRect(QRect(300, 420, 40, 40));
    CCompDevice* symbol = lan.get();
    m.Map()->AddComponent(std::move(lan));
    m.Map()->InvalidateFinder();

    // The sample's LAN holds no unknown address: nothing is said.
    Select(*m.Page(), *symbol);
    m.Page()->SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_EXTEND_LAN_NEIGHBORS, 0);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(Unknown(m).empty());
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // HQ-FW1 has learned a host on it that no workspace device is.
    topo->GetLayer2Tables().Of("HQ-FW1").arp.push_back(
        {*IpAddress::parse("10.1.253.6"), "2", *MacAddress::parse("00a0.c900.2531"), "inside"});
    Select(*m.Page(), *symbol);
    m.Page()->SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_EXTEND_LAN_NEIGHBORS, 0);
    testsupport::PumpEvents(10);
    EXPECT_EQ(Unknown(m), (std::set<std::string>{"10.1.253.6"}));
    EXPECT_TRUE(Linked(m, "10.1.253.0/29", "", "10.1.253.6"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    answers->AnswerMessageBox("Save changes", IDNO);
}

// On a layer-2 map the bar's extension of a device that is no switch or
// router brings the unknown addresses of its LANs after its IP neighbours.
TEST_F(UnknownOnLanRoadTest, TheLayer2BarsExtensionOfAnEndSystemBringsItsLansUnknownAddresses) {
    const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
    OpenMap m = Open(l2);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_EQ(m.Map()->GetNetMapType(), canvas::kMapL2);
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    topo->GetLayer2Tables()
        .Of("BR-DIST1")
        .arp.push_back(
            {*IpAddress::parse("10.2.10.77"), "3", *MacAddress::parse("00a0.c900.7701"), "Vlan10"});
    CCompDevice* pc = m.Map()->GetMapCompFinder().FindDevice("BR-PC1");
    ASSERT_NE(pc, nullptr);
    Select(*m.Page(), *pc);
    m.Page()->SendMessage(WM_COMMAND, CBarCmdTarget::ID_BAR_EXTEND_NEIGHBORS, 0);
    testsupport::PumpEvents(10);
    EXPECT_EQ(Unknown(m), (std::set<std::string>{"10.2.10.77"}));
    EXPECT_TRUE(Linked(m, "BR-PC1", "Et0", "10.2.10.77")) << "through its interface on the LAN";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    answers->AnswerMessageBox("Save changes", IDNO);
}

// A LAN of the workspace drawn on the map: its menu offers "Extend Unknown
// Devices on LAN" after its neighbours, and the entry brings the address
// that a firewall's ARP table holds on it and no workspace device owns.
TEST_F(UnknownOnLanMenuRoadTest, TheLansMenuBringsItsUnknownDevices) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    auto lan = std::make_unique<CCompDevice>(canvas::kTypeLan);
    lan->SetName("10.1.253.0/29");
    lan->SetRect(QRect(300, 420, 40, 40));
    m.Map()->AddComponent(std::move(lan));
    m.Map()->InvalidateFinder();
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    ASSERT_NE(topo, nullptr);
    topo->GetLayer2Tables().Of("HQ-FW1").arp.push_back(
        {*IpAddress::parse("10.1.253.6"), "2", *MacAddress::parse("00a0.c900.2531"), "inside"});

    ASSERT_TRUE(RightClickDevice(m, "10.1.253.0/29", CMapCmdTarget::ID_EXTEND_UNKNOWN_ON_LAN));
    const auto at = std::find(shown.layout.begin(), shown.layout.end(), "Extend Unknown Devices on LAN");
    ASSERT_NE(at, shown.layout.end()) << "on the LAN's menu";
    EXPECT_EQ(shown.layout.front(), "Extend Neighbors>");
    EXPECT_EQ(at[-1].rfind("  ", 0), 0u) << "right after the neighbour pop-up";
    EXPECT_EQ(shown.ids.count(CMapCmdTarget::ID_EXTEND_UNKNOWN_ON_LAN), 1u) << "enabled in a workspace";
    const CCompDevice* added = m.Map()->GetMapCompFinder().FindDevice("10.1.253.6");
    ASSERT_NE(added, nullptr) << (boxes.empty() ? "" : boxes.front());
    EXPECT_EQ(added->GetType(), canvas::kTypeUnknownDevice);
    bool linked = false;
    for (const canvas::CCompLink* link : m.Map()->GetLinksOf("10.1.253.0/29"))
        linked = linked || (!link->IsDeleted() &&
                            (link->GetDevName(0) == "10.1.253.6" || link->GetDevName(1) == "10.1.253.6"));
    EXPECT_TRUE(linked);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // A router is no LAN: its menu does not offer the entry.
    ASSERT_TRUE(RightClickDevice(m, "HQ-WAN-R1"));
    EXPECT_EQ(std::count(shown.layout.begin(), shown.layout.end(), "Extend Unknown Devices on LAN"), 0);
    answers->AnswerMessageBox("Save changes", IDNO);
}
