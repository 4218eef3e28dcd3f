// The routing protocols a configuration runs, as the highlight command reads
// them.
#include "chartroom/MapHighlights.h"

#include <gtest/gtest.h>

using chartroom::RoutingProtocolsOfConfig;

TEST(MapHighlights, RoutingProtocolsOfAConfiguration) {
    struct Case {
        const char* config;
        std::vector<std::string> protocols;
    };
    const Case cases[] = {
        {"hostname R1\nrouter ospf 1\n network 10.0.0.0 0.255.255.255 area 0\n", {"ospf"}},
        {"router bgp 65001\n neighbor 1.1.1.1 remote-as 2\nrouter ospf 1\nrouter ospf 2\n", {"bgp", "ospf"}},
        {"router EIGRP 10\r\nrouter rip\r\n", {"eigrp", "rip"}},
        {"router ospfv3 1\nrouter isis CORE\n", {"ospf", "isis"}},
        // Not a routing section: indented, another word, or no configuration.
        {" router ospf 1\nrouter-id 1.1.1.1\nrouter static\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoutingProtocolsOfConfig(c.config), c.protocols) << c.config;
}
