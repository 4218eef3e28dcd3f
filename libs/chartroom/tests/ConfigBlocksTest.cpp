// The one reading of a configuration's blocks that the map's highlights,
// the documents and the asset report share.
#include "chartroom/ConfigBlocks.h"

#include <gtest/gtest.h>

using namespace chartroom;

namespace {

// Turns routers into names such as "eigrp 10", keeping their order, so that the comparison with
// the expected list also checks the order.
std::vector<std::string> Names(const std::vector<const ConfigRouter*>& routers) {
    std::vector<std::string> names;
    for (const ConfigRouter* r : routers)
        names.push_back(r->protocol.Name());
    return names;
}

} // namespace

TEST(ConfigBlocks, ReadsBlocksWithoutRegardToCaseAndEndsThemAtTheNextLine) {
    // The keywords come in mixed case with CRLF endings, so a carriage return left on a value
    // would fail the comparisons below. The last block names the first interface in its long form.
    const ConfigBlocks blocks = ConfigBlocks::Parse("Interface Gi0/1\r\n"
                                                    " IP Address 10.1.1.1 255.255.255.0\r\n"
                                                    " ip address 10.9.9.9 255.255.255.0 secondary\r\n"
                                                    " IP ACCESS-GROUP EDGE in\r\n"
                                                    " Speed 100\r\n"
                                                    " ipv6 ospf 3 area 0\r\n"
                                                    "!\r\n"
                                                    " ip access-group STRAY out\r\n"
                                                    "interface Vlan10\r\n"
                                                    " ip router isis CORE\r\n"
                                                    "interface GigabitEthernet0/1\r\n"
                                                    " ip pim sparse-mode\r\n");
    ASSERT_EQ(blocks.Interfaces().size(), 2u) << "a block opened again continues the first";
    const ConfigInterface* gi = blocks.FindInterface("gigabitethernet0/1");
    ASSERT_NE(gi, nullptr);
    // The spelling that opened the block first is kept, though the lookup used the long name in
    // lower case.
    EXPECT_EQ(gi->name, "Gi0/1");
    EXPECT_EQ(gi->ip.textFormByMaskLen(), "10.1.1.1/24") << "the first address";
    EXPECT_EQ(gi->inAcl, "EDGE");
    EXPECT_EQ(gi->outAcl, "") << "a line after \"!\" belongs to no interface";
    EXPECT_EQ(gi->speed, "100");
    EXPECT_EQ(gi->pimMode, "sparse-mode");
    EXPECT_EQ(gi->protocols, (std::vector<ConfigProtocol>{{"ospf", "3"}}));
    // The tag CORE is not kept as an id: this isis entry has an empty one, while the ospf entry
    // above carries its process number 3.
    EXPECT_EQ(blocks.FindInterface("Vlan10")->protocols, (std::vector<ConfigProtocol>{{"isis", ""}}));
    EXPECT_EQ(blocks.FindInterface("Gi0/2"), nullptr);
}

TEST(ConfigBlocks, NetworkStatementsCoverTheInterfacesTheirProtocolRunsOn) {
    const ConfigBlocks blocks = ConfigBlocks::Parse("router eigrp 10\n"
                                                    " network 192.168.0.0 255.255.0.0\n" // a mask
                                                    "router OSPFv3 1\n"
                                                    " network 10.1.1.0 0.0.0.3 area 0\n" // a wildcard
                                                    "router rip\n"
                                                    " network 172.16.0.0\n" // classful
                                                    "router bgp 65000\n"
                                                    " network 10.0.0.0 mask 255.0.0.0\n"
                                                    "router isis CORE\n"
                                                    " net 49.0001.0000.0000.0001.00\n");
    const struct {
        const char* ip;
        std::vector<std::string> routers;
    } cases[] = {
        {"192.168.77.1", {"eigrp 10"}}, {"10.1.1.2", {"ospf 1"}}, {"10.1.1.5", {}},
        {"172.16.200.1", {"rip"}},      {"10.200.0.1", {}}, // BGP announces networks; it runs on no interface
                                                            // by them
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(blocks.RoutersCovering(IpAddress(c.ip))), c.routers) << c.ip;
    // An address that was never set is covered by no router.
    EXPECT_TRUE(Names(blocks.RoutersCovering(IpAddress())).empty());
    // The BGP and IS-IS blocks count as routers even though no address above is covered by them.
    EXPECT_EQ(blocks.Routers().size(), 5u);
}
