// The plain rules of route analysis on maps: the colour of a module's path,
// the hop records of a route propagation and the differences of two route
// tables.
#include "centres/PathColour.h"
#include "mapcommands/RouteEntryDrag.h"
#include "mapcommands/RouteTableCompare.h"
#include "maps/PropagationHops.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds a route from plain texts, so that a table below reads as one route a line. The prefix
// must parse, because its result is dereferenced at once, and the same holds for a next hop that
// is given.
RouteEntry Route(const std::string& code, const std::string& prefix, int distance, int metric,
                 const std::string& nextHop, const std::string& out) {
    RouteEntry r;
    r.code = code;
    r.prefix = *NetAddress::parse(prefix);
    r.distance = distance;
    r.metric = metric;
    // An empty text leaves the next hop as the entry was constructed, which is how the connected
    // routes below go without one.
    if (!nextHop.empty())
        r.nextHop = *IpAddress::parse(nextHop);
    r.outInterface = out;
    return r;
}

} // namespace

TEST(RouteAnalysisRules, APathColourIsNeverPale) {
    struct Case {
        int draws[3];
        int red, green, blue;
    } cases[] = {
        {{0, 0, 0}, 0, 0, 0},
        {{254, 95, 0}, 254, 95, 0},      // red at most 254, green then below 96
        {{254, 96, 7}, 254, 0, 7},       // so 96 wraps to 0
        {{255, 300, 500}, 0, 45, 245},   // each component below 255
        {{100, 260, 400}, 100, 10, 160}, // green below 250, blue below 240
    };
    for (const Case& c : cases) {
        int i = 0;
        // The colour takes its draws in the order red, green, blue, and the red ends up in the
        // lowest byte. The expected values fit a remainder by what a total of 350 leaves, at most
        // 255. After red 100 the green limit is 250, so 260 gives 10, and the blue limit is then
        // 240, so 400 gives 160.
        const unsigned rgb = centres::NonPalePathColour([&] { return c.draws[i++]; });
        EXPECT_EQ(static_cast<int>(rgb & 0xFF), c.red);
        EXPECT_EQ(static_cast<int>((rgb >> 8) & 0xFF), c.green);
        EXPECT_EQ(static_cast<int>((rgb >> 16) & 0xFF), c.blue);
    }
    // The fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::mt19937 generator(7);
    for (int n = 0; n < 10000; ++n) {
        // The shift drops the lowest bit and leaves 31, so the draw fits an int and is not
        // negative; a negative draw could give a negative remainder.
        const unsigned rgb = centres::NonPalePathColour([&] { return static_cast<int>(generator() >> 1); });
        EXPECT_LT((rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF), 350u);
        EXPECT_LE(rgb & 0xFF, 254u);
    }
}

TEST(RouteAnalysisRules, PropagationHopsTakeTheirCategoryFromTheMap) {
    PropagationResult result;
    result.deviceNumbers = {{"R2", 4}, {"R1", 1}};
    result.nextHops = {
        {"a", {"GONE", "R2", "10.0.0.2", 0}}, // the entry's device is not on the map
        {"b", {"R1", "R2", "10.0.0.2", 3}},   // changed
        {"c", {"R1", "", "10.0.0.9", 0}},     // no next-hop device
        {"d", {"R2", "FAR", "10.0.0.7", 0}},  // the next hop is not on the map
        {"e", {"R1", "R2", "10.0.0.2", 0}},   // both on the map: no record
    };
    // The list starts with a record of its own to show that collecting appends to it and does not
    // clear it.
    std::vector<maps::PropagationHop> hops{{"kept", "", 0, 9}};
    // The 1 comes back as the third field of each new record. The devices come first with their
    // own numbers, then the next hops in order. Entry "b" has both devices on the map and is still
    // recorded, because its last field is not 0.
    maps::CollectPropagationHops(result, {"R1", "R2"}, 1, hops);
    const std::vector<maps::PropagationHop> expected = {
        {"kept", "", 0, 9},
        {"R1", "", 1, 1},
        {"R2", "", 1, 4},
        {"GONE", "", 1, maps::kHopDeviceNotOnMap},
        {"R1", "", 1, maps::kHopChanged},
        {"R1", "10.0.0.9", 1, maps::kHopNoNextHopName},
        {"R2", "FAR(10.0.0.7)", 1, maps::kHopNextHopNotOnMap},
    };
    EXPECT_EQ(hops, expected);
}

TEST(RouteAnalysisRules, RouteTablesDifferByRouteAndByTable) {
    using mapcommands::RouteDifference;
    using Kind = RouteDifference::Kind;
    const std::vector<RouteEntry> first = {
        Route("O", "10.1.0.0/24", 110, 5, "10.0.0.1", "Gi0/1"),
        Route("O", "10.2.0.0/24", 110, 5, "10.0.0.1", "Gi0/1"),
        Route("O", "10.2.0.0/24", 110, 5, "10.0.1.1", "Gi0/2"), // a second equal-cost route
        Route("C", "10.0.0.0/30", 0, 0, "", "Gi0/1"),
    };
    const std::vector<RouteEntry> second = {
        Route("O", "10.1.0.0/24", 110, 7, "10.0.0.1", "Gi0/1"), // metric changed
        Route("O", "10.2.0.0/24", 110, 5, "10.0.0.1", "Gi0/1"),
        Route("C", "10.0.0.0/30", 0, 0, "", "Gi0/1"),
        Route("S", "10.9.0.0/16", 1, 0, "10.0.0.1", "Gi0/1"),
    };
    const std::vector<RouteDifference> got = mapcommands::CompareRoutes("R1", first, second);
    const std::vector<RouteDifference> expected = {
        {"R1", Kind::Changed, "10.1.0.0/24", "O [110/5] via 10.0.0.1, Gi0/1",
         "O [110/7] via 10.0.0.1, Gi0/1"},
        {"R1", Kind::OnlyFirst, "10.2.0.0/24", "O [110/5] via 10.0.1.1, Gi0/2", ""},
        {"R1", Kind::OnlySecond, "10.9.0.0/16", "", "S [1/0] via 10.0.0.1, Gi0/1"},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(mapcommands::CompareRoutes("R1", first, first).empty());
    // A missing table is not the same as an empty one: it gives one record without a prefix, not
    // one for each route of the other table.
    EXPECT_EQ(mapcommands::CompareRoutes("R1", std::nullopt, second),
              (std::vector<RouteDifference>{{"R1", Kind::NoTableFirst, "", "", ""}}));
    EXPECT_EQ(mapcommands::CompareRoutes("R1", first, std::nullopt).front().kind, Kind::NoTableSecond);
    EXPECT_TRUE(mapcommands::CompareRoutes("R1", std::nullopt, std::nullopt).empty());
}

TEST(RouteAnalysisRules, DraggedRouteEntriesComeBackAsTheyWent) {
    // The second entry ends in two empty texts, so the round trip also shows that empty fields at
    // the end of a line survive.
    const mapcommands::RouteEntryDrag drag{"HQ-WAN-R1",
                                           {{"O", "10.2.10.0/24", "Gi0/0/0", "10.255.0.2", "WAN-PE1"},
                                            {"C", "10.1.254.20/30", "Gi0/0/1", "", ""}}};
    mapcommands::RouteEntryDrag back;
    ASSERT_TRUE(mapcommands::DecodeRouteEntries(mapcommands::EncodeRouteEntries(drag), back));
    EXPECT_EQ(back.device, drag.device);
    EXPECT_EQ(back.entries, drag.entries);
    // The first line is the device; the entry after it has two texts separated by a tab where five
    // are needed.
    EXPECT_FALSE(mapcommands::DecodeRouteEntries("R1\nC\t10.0.0.0/8", back)) << "a line without five texts";
    EXPECT_FALSE(mapcommands::DecodeRouteEntries("", back));
}
