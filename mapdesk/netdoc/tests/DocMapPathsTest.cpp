// The paths a documented map hands out: a copy of every path drawn on it
// with hops, and none for a drawing without any.
#include "maps/CTempTopoView.h"

#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseView.h"
#include "netprims/RoutingPath.h"

#include <gtest/gtest.h>

using namespace canvas;

namespace {

// Builds path drawings on a map and checks which of them CTempTopoView::AddPathsToMap turns into
// RoutingPath objects. The helper gives each drawing the same two end addresses, so the drawings
// differ only in their hops and their deleted mark.
CPathLinkBezier* AddBranch(CNetMap& map, std::vector<PathHopData> hops) {
    auto branch = std::make_unique<CPathLinkBezier>();
    branch->SetSource("10.1.10.21");
    branch->SetDestination("10.2.100.10");
    branch->SetHops(std::move(hops));
    return static_cast<CPathLinkBezier*>(map.AddComponent(std::move(branch)));
}

TEST(DocMapPaths, EveryDrawnPathWithHopsIsCopied) {
    CNetMap map;
    CTopologyBaseView view;
    view.SetNetMap(&map);
    PathHopData first{"HQ-PC1", "", "", "eth0", "10.1.10.21", "10.1.10.1", ""};
    PathHopData last{"BR-SRV1", "eth0", "10.2.100.10", "", "", "", ""};
    AddBranch(map, {first, last});
    AddBranch(map, {}); // an empty drawing
    // This drawing has a hop, so only the deleted mark can keep it out.
    AddBranch(map, {first})->SetDeleted(true);

    std::vector<std::unique_ptr<RoutingPath>> paths;
    // Three drawings less the empty and the deleted one leave one; the return value is the number
    // added.
    EXPECT_EQ(CTempTopoView::AddPathsToMap(&view, paths), 1);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->getSrcIp().textForm(), "10.1.10.21");
    // The ends come from the drawing's own source and destination.
    EXPECT_EQ(paths[0]->getDestIp().textForm(), "10.2.100.10");
    ASSERT_EQ(paths[0]->hopCount(), 2u);
    EXPECT_EQ(paths[0]->hops()[0].deviceName, "HQ-PC1");
    EXPECT_EQ(paths[0]->hops()[1].deviceName, "BR-SRV1");
    // Without a view the call adds nothing and returns 0.
    EXPECT_EQ(CTempTopoView::AddPathsToMap(nullptr, paths), 0);
    view.SetNetMap(nullptr);
}

} // namespace
