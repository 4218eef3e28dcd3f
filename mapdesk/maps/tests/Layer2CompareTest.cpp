// The comparison of a device's MAC or ARP table between two sources: entries
// matched by key (VLAN and MAC address, or IP address) whatever form the
// device printed its addresses in, and each one added, removed, changed (its
// changed fields marked) or the same.
#include "mapcommands/layer2compare/Layer2Compare.h"
#include "mapcommands/layer2compare/CLayer2DataSetDlg.h"

#include <gtest/gtest.h>

using namespace mapcommands;

namespace {

// Builds small MAC and ARP tables by hand, compares them with CompareLayer2Tables and checks the
// resulting rows, their marks and the summary texts. Mac and Arp parse the addresses in the
// notation a test gives and use the result without a check, so the literals must be valid. CellsOf
// reduces a comparison to its cell texts in row order, which lets one check cover content and
// sorting together. The last test covers the choice of the two sources and of the table kind.
MacEntry Mac(int vlan, const char* mac, const char* port, const char* type = "DYNAMIC") {
    return MacEntry{vlan, *MacAddress::parse(mac), type, port};
}

// The age defaults to the same text on both sides, so two entries differ in age only where a test
// passes one.
ArpEntry Arp(const char* ip, const char* mac, const char* itf, const char* age = "5") {
    return ArpEntry{*IpAddress::parse(ip), age, *MacAddress::parse(mac), itf};
}

using Rows = std::vector<std::vector<std::string>>;

// Keeps the order of the rows but drops their changed marks, which the tests check separately.
Rows CellsOf(const Layer2Comparison& c) {
    Rows out;
    for (const Layer2CompareRow& r : c.rows)
        out.push_back(r.cells);
    return out;
}

} // namespace

// An entry is matched by VLAN and address together. Address aabb.cc00.0300 moves from VLAN 20 to
// VLAN 30 and so gives two rows, while aabb.cc00.0200 keeps its key and shows its old and new port
// in one.
TEST(Layer2CompareTest, MacTableEntriesAreMatchedByVlanAndAddress) {
    DeviceLayer2Tables before, after;
    before.hasMac = after.hasMac = true;
    // VLAN 0 appears as "All" in the result, and its row still sorts before VLAN 10 within the
    // unchanged entries.
    before.mac = {Mac(0, "0100.0ccc.cccc", "CPU", "STATIC"), Mac(10, "aabb.cc00.0100", "Gi1/0/1"),
                  Mac(10, "aabb.cc00.0200", "Gi1/0/2"), Mac(20, "aabb.cc00.0300", "Gi1/0/3")};
    // The same switch printing its addresses another way: keys still meet.
    after.mac = {Mac(0, "01:00:0C:CC:CC:CC", "CPU", "STATIC"), Mac(10, "AA:BB:CC:00:01:00", "Gi1/0/1"),
                 Mac(10, "AA-BB-CC-00-02-00", "Gi1/0/9"), Mac(30, "aabb.cc00.0300", "Gi1/0/3"),
                 Mac(10, "aabb.cc00.0400", "Gi1/0/4")};
    const Layer2Comparison c =
        CompareLayer2Tables(DeviceTable::Mac, "SW1", before, "Last Week", after, "Now");
    EXPECT_EQ(c.columns, (std::vector<std::string>{"Change", "VLAN", "MAC Address", "Port", "Type"}));
    // The differences first, in VLAN and address order; a VLAN move is a
    // removal and an addition, since the VLAN is part of the key.
    const Rows expected = {
        {"Changed", "10", "aabb.cc00.0200", "Gi1/0/2 -> Gi1/0/9", "DYNAMIC"},
        {"Added", "10", "aabb.cc00.0400", "Gi1/0/4", "DYNAMIC"},
        {"Removed", "20", "aabb.cc00.0300", "Gi1/0/3", "DYNAMIC"},
        {"Added", "30", "aabb.cc00.0300", "Gi1/0/3", "DYNAMIC"},
        {"Same", "All", "0100.0ccc.cccc", "CPU", "STATIC"},
        {"Same", "10", "aabb.cc00.0100", "Gi1/0/1", "DYNAMIC"},
    };
    EXPECT_EQ(CellsOf(c), expected);
    // The marks run parallel to the columns, "Change" included, so index 3 is Port. The type did
    // not change and stays unmarked.
    EXPECT_EQ(c.rows[0].changed, (std::vector<bool>{false, false, false, true, false}));
    // Added and removed rows carry no marks, because they have no counterpart to differ from.
    for (size_t i = 1; i < c.rows.size(); ++i)
        EXPECT_EQ(c.rows[i].changed, std::vector<bool>(5, false)) << i;
    // The counts account for both tables: the 4 earlier entries are 1 removed, 1 changed and 2 the
    // same; the 5 later ones are 2 added, 1 changed and 2 the same.
    EXPECT_EQ(c.CountText(), "2 added, 1 removed, 1 changed, 2 the same");
    EXPECT_EQ(c.Title(), "MAC Table of SW1: Last Week and Now");
}

TEST(Layer2CompareTest, ArpTableEntriesAreMatchedByAddressAndIgnoreTheirAge) {
    DeviceLayer2Tables before, after;
    before.arp = {Arp("10.0.0.9", "aabb.cc00.0900", "Vlan10", "4"),
                  Arp("10.0.0.10", "aabb.cc00.1000", "Vlan10"), Arp("10.0.0.11", "aabb.cc00.1100", "Vlan10"),
                  Arp("10.0.0.12", "aabb.cc00.1200", "Vlan10")};
    after.arp = {Arp("10.0.0.9", "AA:BB:CC:00:09:00", "Vlan10", "180"),
                 Arp("10.0.0.10", "aabb.cc00.1001", "Vlan10"), Arp("10.0.0.11", "aabb.cc00.1100", "Vlan20"),
                 Arp("10.0.0.2", "aabb.cc00.0200", "Vlan10")};
    const Layer2Comparison c = CompareLayer2Tables(DeviceTable::Arp, "R1", before, "A", after, "B");
    // Addresses in numeric order (10.0.0.2 before 10.0.0.10).
    const Rows expected = {
        {"Added", "10.0.0.2", "aabb.cc00.0200", "Vlan10"},
        {"Changed", "10.0.0.10", "aabb.cc00.1000 -> aabb.cc00.1001", "Vlan10"},
        {"Changed", "10.0.0.11", "aabb.cc00.1100", "Vlan10 -> Vlan20"},
        {"Removed", "10.0.0.12", "aabb.cc00.1200", "Vlan10"},
        {"Same", "10.0.0.9", "aabb.cc00.0900", "Vlan10"},
    };
    EXPECT_EQ(CellsOf(c), expected);
    // Here index 2 is the MAC address and, in the next row, index 3 the interface: a changed row
    // marks the field that differs and not the whole row.
    EXPECT_EQ(c.rows[1].changed, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(c.rows[2].changed, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(c.CountText(), "1 added, 1 removed, 2 changed, 1 the same");
}

TEST(Layer2CompareTest, TheChoiceTakesTwoDifferentSourcesAndOnlyTheComparedKinds) {
    struct Case {
        int first, second;
        const char* why;
    };
    // The order of two different sources does not matter. An index of -1 on either side asks for
    // two sources, while the same index twice gets a message of its own.
    for (const Case& c : {Case{0, 1, ""}, Case{1, 0, ""}, Case{1, 1, kSameDataSetText},
                          Case{-1, 1, kChooseTwoDataSetsText}, Case{0, -1, kChooseTwoDataSetsText}})
        EXPECT_EQ(CheckLayer2DataSetChoice(c.first, c.second), c.why) << c.first << " " << c.second;
    EXPECT_EQ(Layer2CompareTableOfKind(8), DeviceTable::Mac);
    EXPECT_EQ(Layer2CompareTableOfKind(4), DeviceTable::Arp);
    EXPECT_EQ(Layer2CompareTableOfKind(32), DeviceTable::Cdp);
    // A kind outside the compared ones gives no table at all, so a caller has to test the result
    // before using it.
    EXPECT_EQ(Layer2CompareTableOfKind(16), std::nullopt) << "no other kind is compared";
}
