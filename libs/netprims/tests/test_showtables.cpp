// The spanning-tree parser, and every show-table parser on empty and binary input.
#include "netprims/ShowTables.h"

#include "Captures.h"

#include <gtest/gtest.h>

TEST(SpanningTreeParser, ReadsRootBridgeAndPortRoles) {
    const char* text = R"(SW1#show spanning-tree

VLAN0010
  Spanning tree enabled protocol rstp
  Root ID    Priority    24586
             Address     00a0.c900.1201
             Cost        4
             Port        25 (GigabitEthernet1/1/1)
             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec

  Bridge ID  Priority    32778  (priority 32768 sys-id-ext 10)
             Address     00a0.c900.4401
             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec
             Aging Time  300 sec

Interface           Role Sts Cost      Prio.Nbr Type
------------------- ---- --- --------- -------- --------------------------------
Gi1/1/1             Root FWD 4         128.1    P2p
Gi1/0/1             Desg FWD 4         128.3    P2p Edge
Gi1/0/2             Altn BLK
VLAN0020
  Spanning tree enabled protocol rstp
  Root ID    Priority    24596
             Address     00a0.c900.4401
             This bridge is the root
Interface           Role Sts Cost      Prio.Nbr Type
Gi1/0/9             Desg FWD 4         128.9    P2p
)";
    const auto r = ShowTables::parseSpanningTree(text);
    ASSERT_EQ(r.entries.size(), 2u);
    const StpVlan& v10 = r.entries[0];
    // The number comes from "VLAN0010" and is decimal despite its leading zeros.
    EXPECT_EQ(v10.vlan, 10);
    EXPECT_EQ(v10.protocol, "rstp");
    EXPECT_EQ(v10.rootPriority, 24586);
    // The priority as printed, with the VLAN number already in it: 32768 + 10.
    EXPECT_EQ(v10.bridgePriority, 32778);
    // The block has two Address lines; this one belongs to the Root ID, while 00a0.c900.4401 is
    // the bridge's own.
    EXPECT_EQ(v10.rootMac.TextForm(), "00a0.c900.1201");
    // VLAN 10 lacks the line "This bridge is the root", which VLAN 20 has.
    EXPECT_FALSE(v10.isRoot);
    ASSERT_EQ(v10.ports.size(), 2u);
    EXPECT_EQ(v10.ports[0].role, "Root");
    // The type is the rest of the row, so its second word must not be cut off.
    EXPECT_EQ(v10.ports[1].type, "P2p Edge");
    EXPECT_TRUE(r.entries[1].isRoot);
    EXPECT_EQ(issueLines(r.issues), (std::vector<int>{20}));
}

TEST(ShowTableParsers, EmptyAndBinaryInputNeverCrash) {
    // The length is given because the text begins with a null byte, at which a plain C string
    // would end.
    const std::string junk("\0\xff\n#\n\r\n[\n  [1/2] via\nVLAN\n", 24);
    for (const std::string& text : {std::string(), junk}) {
        // The results are dropped on purpose: the loop only asks that each parser returns.
        ShowTables::parseRouteTable(text);
        ShowTables::parseArpTable(text);
        ShowTables::parseMacTable(text);
        ShowTables::parseCdpNeighbors(text);
        ShowTables::parseSpanningTree(text);
    }
    // A next hop with no route before it has nothing to attach to, so it must be reported as an
    // issue.
    EXPECT_EQ(ShowTables::parseRouteTable("[110/2] via 10.0.0.1\n").issues.size(), 1u);
}

// Output of other platforms and the awkward lines of real devices: each line

TEST(SpanningTreeParser, AwkwardLinesOfRealDevices) {
    const auto mst = ShowTables::parseSpanningTree(R"(MST0
  Spanning tree enabled protocol mstp
  Root ID    Priority    32768
             Address     0011.2233.0001
             This bridge is the root

Interface           Role Sts Cost      Prio.Nbr Type
------------------- ---- --- --------- -------- --------------------------------
Gi1/0/1             Desg FWD 20000     128.1    P2p
Po1                 Desg BKN*4         128.56   P2p Bound(PVST) *PVST_Inc
)");
    // The message calls front() on the issues, which is fine because it is evaluated only when the
    // check fails and the list has an entry.
    EXPECT_TRUE(mst.issues.empty()) << mst.issues.front().reason << ": " << mst.issues.front().line;
    ASSERT_EQ(mst.entries.size(), 1u);
    EXPECT_EQ(mst.entries[0].protocol, "mstp");
    ASSERT_EQ(mst.entries[0].ports.size(), 2u);
    EXPECT_EQ(mst.entries[0].ports[1].interfaceName, "Po1");
    // "BKN*4" has no space between state and cost; it must split into "BKN*" and 4 without an
    // issue.
    EXPECT_EQ(mst.entries[0].ports[1].state, "BKN*");
    EXPECT_EQ(mst.entries[0].ports[1].cost, 4);
}
