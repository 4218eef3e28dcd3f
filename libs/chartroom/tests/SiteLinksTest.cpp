// Which drawn sites the topology's links join.
#include "chartroom/SiteLinks.h"

#include "devstock/TopoDevice.h"

#include <gtest/gtest.h>

using chartroom::LinkedSitePairs;

namespace {

LinkEntry Link(const char* a, const char* b) {
    LinkEntry l;
    l.device1 = a;
    l.interface1 = "Gi0/0";
    l.device2 = b;
    l.interface2 = "Gi0/1";
    return l;
}

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

TEST(SiteLinksTest, SitesJoinedByTheirDevicesLinksOncePerPair) {
    // Three sites; the first two are linked twice (and once inside site 0),
    // the third to nobody but a device outside every site.
    const std::vector<std::vector<std::string>> sites{{"A1", "A2"}, {"B1"}, {"C1"}};
    const std::vector<LinkEntry> links{Link("A1", "A2"), Link("A1", "B1"), Link("b1", "a2"),
                                       Link("C1", "OUTSIDE")};
    EXPECT_EQ(LinkedSitePairs(sites, links), (Pairs{{0, 1}}));

    const struct {
        const char* name;
        std::vector<LinkEntry> links;
        Pairs expected;
    } rows[] = {
        {"no links", {}, {}},
        {"only inside sites", {Link("A1", "A2")}, {}},
        {"a chain, reversed ends", {Link("C1", "B1"), Link("B1", "A1")}, {{0, 1}, {1, 2}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LinkedSitePairs(sites, row.links), row.expected) << row.name;

    // A device listed in two sites (a parent's devices with its children's).
    EXPECT_EQ(LinkedSitePairs({{"A1", "B1"}, {"B1"}, {"C1"}}, {Link("B1", "C1")}), (Pairs{{0, 2}, {1, 2}}));
}

} // namespace
