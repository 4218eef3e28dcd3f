// Requests of other modules to place things on a page: the free-room search
// around a point, a device's note with its polling station, the device
// request message, selecting devices by name, the manual link and the IP SLA
// link, on real page views of the sample maps under a copy of the sample
// workspace.
#include "MapViewFixture.h"

#include "maps/CDropAssistant.h"
#include "maps/DeviceMemo.h"
#include "maps/FreeSpot.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/XCommands.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/ManualLink.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace maptest;
using canvas::CNetMap;
using maps::FreeSpot;

namespace {

std::size_t LiveCount(const CNetMap& map) {
    std::size_t n = 0;
    for (const auto& c : map.GetComponentList())
        n += !c->IsDeleted();
    return n;
}

std::size_t UndoCount(CTopologyView& view) {
    return view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
}

// No two live objects that take room (everything but lines) overlap.
void ExpectNothingOverlaps(const CNetMap& map) {
    std::vector<std::pair<const canvas::CCompBase*, QRect>> rooms;
    for (const auto& c : map.GetComponentList())
        if (const QRect room = FreeSpot::RoomOf(*c); !room.isEmpty())
            rooms.emplace_back(c.get(), room);
    // A site is drawn around the devices that stand in it.
    const auto siteAround = [](const auto& a, const auto& b) {
        return a.first->GetType() == canvas::kTypeSite && b.first->GetBaseType() == canvas::kBaseDevice &&
               a.second.contains(b.first->GetRect());
    };
    for (std::size_t i = 0; i < rooms.size(); ++i)
        for (std::size_t j = i + 1; j < rooms.size(); ++j)
            if (!siteAround(rooms[i], rooms[j]) && !siteAround(rooms[j], rooms[i])) {
                EXPECT_FALSE(rooms[i].second.intersects(rooms[j].second))
                    << rooms[i].first->GetName() << " (type " << rooms[i].first->GetType() << ") and "
                    << rooms[j].first->GetName() << " (type " << rooms[j].first->GetType() << ")";
            }
}

} // namespace

// The search on its own: a table of regions, sizes and start angles.
TEST(FreeSpotTest, TheRectangleFoundIsFreeNearTheCentreAndTheSearchEnds) {
    QRegion crowded;
    for (int x = 0; x < 800; x += 60)
        for (int y = 0; y < 600; y += 60)
            crowded += QRect(x, y, 40, 40);
    QRegion wall(QRect(0, 0, 3000, 3000)); // nothing free anywhere near
    struct Case {
        const char* what;
        QRegion region;
        QPoint centre;
        int w, h;
        double angle;
        double maxDistance; // from the centre to the spot
    };
    const Case cases[] = {
        {"empty map: the first candidate, h + 100 away", QRegion(), {500, 500}, 100, 60, 0.0, 160.5},
        {"a device alone", QRegion(QRect(480, 480, 40, 60)), {500, 510}, 180, 60, 1.0, 161},
        {"crowded map", crowded, {400, 300}, 180, 60, 2.5, 1200},
        {"crowded map, other angle", crowded, {400, 300}, 100, 60, 5.9, 1200},
        {"no room near the centre: beyond the objects", wall, {1500, 1500}, 100, 60, 0.3, 1e9},
    };
    for (const Case& c : cases) {
        const QPoint spot = FreeSpot::FindFreeSpotAround(c.centre, c.region, c.w, c.h, c.angle);
        const QRect rect = FreeSpot::CentredRect(spot, c.w, c.h);
        EXPECT_FALSE(c.region.intersects(rect)) << c.what;
        EXPECT_GE(rect.left(), 0) << c.what;
        EXPECT_GE(rect.top(), 0) << c.what;
        const double distance = std::hypot(spot.x() - c.centre.x(), spot.y() - c.centre.y());
        EXPECT_LE(distance, c.maxDistance) << c.what;
        EXPECT_GT(distance, 0) << c.what << ": around the centre, never on it";
    }
    // A page with no room near the centre: the search ends past the page's
    // objects rather than going round for ever.
    const QPoint beyond = FreeSpot::FindFreeSpotAround({1500, 1500}, wall, 100, 60, 0.3);
    EXPECT_FALSE(wall.boundingRect().intersects(FreeSpot::CentredRect(beyond, 100, 60)));

    // The same seed, the same spots.
    FreeSpot a(7), b(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.FindFreeSpotAround({400, 300}, crowded, 100, 60),
                  b.FindFreeSpotAround({400, 300}, crowded, 100, 60));
}

// A device's note and its polling station on a crowded page, from many
// start angles: the note is centred in free room around the device (never
// put with its corner there), so nothing overlaps afterwards. The note is a
// map note of its own step; the station joins the devices' step, with no
// line of its own to the device.
TEST(DeviceMemoTest, TheNoteAndThePollingStationCoverNothingOnACrowdedPage) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        CNetMap map;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 4; ++y) {
                auto d = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
                d->SetName("R" + std::to_string(x) + std::to_string(y));
                d->SetRect(QRect(100 + x * 130, 100 + y * 110, 40, 40));
                map.AddComponent(std::move(d));
            }
        map.InvalidateFinder();
        FreeSpot spots(seed);
        maps::DeviceMemoSteps steps =
            maps::AddDeviceMemo(map, nullptr, {"Polling Station", "R21", 0, "CPU above 90%"}, spots);
        ASSERT_NE(steps.devices, nullptr);
        ASSERT_NE(steps.note, nullptr);
        EXPECT_EQ(steps.devices->GetCount(), 1u) << "the station alone; the device was there";
        EXPECT_EQ(steps.note->GetCount(), 1u);
        EXPECT_FALSE(steps.noteFailed);
        ASSERT_NE(steps.station, nullptr);
        EXPECT_EQ(steps.station->GetType(), canvas::kTypeUnknownDevice) << "not in a workspace";
        EXPECT_TRUE(map.GetLinksOf("R21").empty());
        const canvas::CCompText* note = nullptr;
        for (const auto& c : map.GetComponentList())
            if (c->GetType() == canvas::kTypeMapNote)
                note = static_cast<const canvas::CCompText*>(c.get());
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->GetName(), "R21") << "a device's notes are named after it";
        EXPECT_EQ(note->GetText(), "CPU above 90%");
        EXPECT_EQ(note->GetRect().size(), QSize(maps::kDeviceMemoNoteWidth, maps::kDeviceMemoNoteHeight));
        EXPECT_EQ(QSize(maps::kDeviceMemoNoteWidth, maps::kDeviceMemoNoteHeight), QSize(100, 60));
        ExpectNothingOverlaps(map);
        if (HasFailure())
            FAIL() << "seed " << seed;
    }
}

// How the request shows the device, and the path mode its setting asks for.
TEST(DeviceMemoTest, TheLabelAndThePathMode) {
    const struct {
        std::uint32_t address;
        const char* label;
    } labels[] = {
        {0, "BR-WAN-R1"}, {0x0A0A0A01, "BR-WAN-R1 10.10.10.1"}, {0xC0A80001, "BR-WAN-R1 192.168.0.1"}};
    for (const auto& c : labels)
        EXPECT_EQ(maps::DeviceMemoLabel({"", "BR-WAN-R1", c.address, "x"}), c.label);
    EXPECT_EQ(maps::DeviceMemoPathMode(0), 1);
    EXPECT_EQ(maps::DeviceMemoPathMode(1), 3);
    EXPECT_EQ(maps::DeviceMemoPathMode(2), 3);
    EXPECT_EQ(maps::DeviceMemoPathMode(-1), 3);
}

class PlacementRequestsTest : public WorkspaceMapViewTest {};

// The note and the polling station land in free room around the device on a
// crowded page, whatever the start angle: nothing overlaps afterwards.
TEST_F(PlacementRequestsTest, ANoteAndItsPollingStationCoverNothing) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CNetMap& map = *w.Map();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        FreeSpot spots(seed);
        const std::string note = "seed " + std::to_string(seed);
        maps::DeviceMemoSteps steps =
            maps::AddDeviceMemo(map, Topo(), {"HQ-INET-R1", "HQ-CORE1", 0, note}, spots);
        ASSERT_NE(steps.note, nullptr);
        ExpectNothingOverlaps(map);
        steps.note->Undo();
        steps.devices->Undo();
        map.InvalidateFinder();
    }
    // A device the page lacks, with a station it lacks, on an empty page:
    // the device first, the note around it, the station around it.
    MapWindow& blank = Open(SamplePackage("HQ Campus"));
    CNetMap& other = *blank.Map();
    for (const auto& c : other.GetComponentList())
        c->SetDeleted(true);
    other.InvalidateFinder();
    FreeSpot spots(11);
    maps::DeviceMemoSteps steps =
        maps::AddDeviceMemo(other, Topo(), {"Polling Station", "BR-WAN-R1", 0x0A0A0A01, "down"}, spots);
    ASSERT_NE(steps.devices, nullptr);
    EXPECT_EQ(steps.devices->GetCount(), 2u) << "device and station";
    const canvas::CCompDevice* device = other.GetMapCompFinder().FindDevice("BR-WAN-R1");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRect().topLeft(), QPoint(maps::kDeviceMemoFirstX, maps::kDeviceMemoFirstY));
    const canvas::CCompDevice* station = other.GetMapCompFinder().FindDevice("Polling Station");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetType(), canvas::kTypeUnknownDevice) << "the workspace does not know it";
    ExpectNothingOverlaps(other);

    // No note text: no note; no station name: no station.
    const std::size_t before = LiveCount(other);
    maps::DeviceMemoSteps bare = maps::AddDeviceMemo(other, Topo(), {"", "HQ-CORE2", 0, ""}, spots);
    ASSERT_NE(bare.device, nullptr);
    EXPECT_EQ(bare.note, nullptr);
    EXPECT_EQ(bare.station, nullptr);
    EXPECT_EQ(LiveCount(other), before + 1) << "the device alone";
}

// The ends of the path: the interface carrying the request's address, else
// the management address's; none for a device the workspace lacks.
TEST_F(PlacementRequestsTest, ThePathEndsAreWorkspaceInterfacesWithTheirMasks) {
    const std::optional<PathEndpoint> byAddress = maps::DeviceMemoPathEnd(*Topo(), "HQ-CORE1", 0x0A01FF01);
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(byAddress->address, "10.1.255.1");
    EXPECT_FALSE(byAddress->mask.empty());
    const std::optional<PathEndpoint> managed = maps::DeviceMemoPathEnd(*Topo(), "HQ-INET-R1", 0);
    ASSERT_TRUE(managed);
    EXPECT_EQ(managed->address, Topo()->FindDevice("HQ-INET-R1").getManageIP().textForm());
    EXPECT_FALSE(maps::DeviceMemoPathEnd(*Topo(), "Polling Station", 0));
}

// A device request for a device the page shows already changes nothing and
// still reports it; one for a device it lacks puts it in free room.
TEST_F(PlacementRequestsTest, TheDeviceRequestMessage) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    const std::size_t live = LiveCount(map);
    const auto send = [&](const std::string& name, QPoint at, canvas::CXCmdMultiple* bundle) {
        maps::DropDeviceRequest request;
        request.deviceType = canvas::kTypeRouter;
        request.x = at.x();
        request.y = at.y();
        request.name = name;
        request.bundle = bundle;
        LentFramePayload<maps::DropDeviceRequestPayload> lent(request);
        EXPECT_EQ(view.SendMessage(maps::kMsgDropDeviceRequest, 0, static_cast<LPARAM>(lent.Handle())), 0);
        return lent.Payload().value.device;
    };
    canvas::CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    const QRect coreAt = core->GetRect();
    EXPECT_EQ(send("HQ-CORE1", core->Center(), nullptr), core);
    EXPECT_EQ(LiveCount(map), live);
    EXPECT_EQ(core->GetRect(), coreAt);
    EXPECT_EQ(UndoCount(view), 0u);

    // Asked for right on top of HQ-CORE1: it goes to free room instead.
    canvas::CXCmdMultiple bundle;
    canvas::CCompDevice* placed = send("BR-WAN-R1", core->Center(), &bundle);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName(), "BR-WAN-R1");
    EXPECT_FALSE(bundle.IsEmpty()) << "into the sender's bundle";
    for (const auto& c : map.GetComponentList())
        if (c.get() != placed && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice) {
            EXPECT_FALSE(placed->GetRect().intersects(c->GetRect())) << c->GetName();
        }
    EXPECT_EQ(view.SendMessage(maps::kMsgDropDeviceRequest, 0, 0), 0) << "no record: nothing is read";
}

// One name the page shows: it blinks and is centred; two: nothing blinks.
TEST_F(PlacementRequestsTest, SelectingOneShownDeviceBlinksIt) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CCompDevice* core1 = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    canvas::CCompDevice* core2 = map.GetMapCompFinder().FindDevice("HQ-CORE2");
    ASSERT_TRUE(core1 && core2);

    EXPECT_EQ(view.SelectDevicesByName({"HQ-CORE1", "HQ-CORE2"}, false), 0);
    EXPECT_FALSE(core1->IsHighlighted());
    EXPECT_FALSE(core2->IsHighlighted());
    EXPECT_EQ(view.GetMapEditCtrl()->GetSelectCount(), 2);

    EXPECT_EQ(view.SelectDevicesByName({"HQ-CORE2"}, false), 0);
    EXPECT_TRUE(core2->IsHighlighted());
    EXPECT_EQ(view.GetMapEditCtrl()->GetSelectCount(), 1);
    EXPECT_EQ(UndoCount(view), 0u) << "nothing added, no step";
}

// Devices the page lacks go beside what it shows: nothing it showed moves,
// and the new ones cover nothing; one undo takes them off.
TEST_F(PlacementRequestsTest, SelectedDevicesThePageLacksGoBesideIt) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    ASSERT_EQ(map.GetMapCompFinder().FindDevice("BR-CORE1"), nullptr);
    std::map<const canvas::CCompBase*, QRect> before;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() != canvas::kTypeLink)
            before.emplace(c.get(), c->GetRect());

    EXPECT_EQ(view.SelectDevicesByName({"BR-CORE1", "BR-CORE2", "HQ-CORE1"}, false), 2);
    for (const auto& [comp, rect] : before)
        EXPECT_EQ(comp->GetRect(), rect) << comp->GetName() << " moved";
    ExpectNothingOverlaps(map);
    // Devices of another site are not drawn as if they stood in this one.
    for (const char* name : {"BR-CORE1", "BR-CORE2"}) {
        const canvas::CCompDevice* added = map.GetMapCompFinder().FindDevice(name);
        ASSERT_NE(added, nullptr);
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite) {
                EXPECT_FALSE(c->GetRect().intersects(added->GetRect()))
                    << name << " in site " << c->GetName();
            }
    }
    EXPECT_EQ(UndoCount(view), 1u);
    view.OnFileUndo();
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("BR-CORE1"), nullptr);
}

namespace {

// A link end of the map: what the manual link joins to devices.
class LinkEnd : public canvas::CCompBase {
public:
    LinkEnd() : CCompBase(mapcommands::kLinkEndBase, 4) {}
    std::unique_ptr<canvas::CDrawObject> Clone() const override { return std::make_unique<LinkEnd>(*this); }
};

} // namespace

TEST(ManualLinkTest, WhatASelectionLinks) {
    CNetMap map;
    const auto add = [&](std::unique_ptr<canvas::CCompBase> c, const std::string& name, QRect r) {
        c->SetName(name);
        c->SetRect(r);
        return map.AddComponent(std::move(c));
    };
    canvas::CCompBase* r1 =
        add(std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter), "R1", {0, 0, 40, 40});
    canvas::CCompBase* r2 =
        add(std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter), "R2", {200, 0, 40, 40});
    canvas::CCompBase* e1 = add(std::make_unique<LinkEnd>(), "E1", {0, 200, 20, 20});
    canvas::CCompBase* e2 = add(std::make_unique<LinkEnd>(), "E2", {200, 200, 20, 20});
    canvas::CCompBase* site = add(std::make_unique<canvas::CCompSite>(), "S1", {400, 0, 100, 100});
    struct Case {
        const char* what;
        std::list<canvas::CCompBase*> selection;
        std::vector<std::pair<std::string, std::string>> links;
    };
    const Case cases[] = {
        {"two link ends alone", {e1, e2}, {{"E1", "E2"}}},
        {"a device and a link end", {r1, e1}, {{"R1", "E1"}}},
        {"devices and two link ends: to the last end", {r1, e1, r2, e2}, {{"R1", "E2"}, {"R2", "E2"}}},
        {"two devices", {r1, r2}, {{"R1", "R2"}}},
        {"mixed without a link end", {r1, site}, {}},
        {"one link end", {e1}, {}},
    };
    for (const Case& c : cases) {
        canvas::CXCmdMultiple bundle;
        const auto made = mapcommands::AddLinkLines(map, mapcommands::PlanManualLink(c.selection), bundle);
        ASSERT_EQ(made.size(), c.links.size()) << c.what;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->GetDevName(0), c.links[i].first) << c.what;
            EXPECT_EQ(made[i]->GetDevName(1), c.links[i].second) << c.what;
        }
        // Linked once, never twice.
        canvas::CXCmdMultiple again;
        EXPECT_TRUE(mapcommands::AddLinkLines(map, mapcommands::PlanManualLink(c.selection), again).empty())
            << c.what;
        bundle.Undo();
        map.InvalidateFinder();
    }
}

// Both devices on the page: only the link and its label are added, as one
// undo step.
TEST_F(PlacementRequestsTest, AnIpSlaLinkBetweenShownDevicesAddsOnlyTheLinkAndItsLabel) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    const std::size_t devices = map.GetRealDevices().size();
    const std::size_t live = LiveCount(map);
    ASSERT_TRUE(view.ShowIpSlaLinkLabels("HQ-CORE1", "HQ-CORE2", "probe 7", "10.9.9.9"));
    EXPECT_EQ(map.GetRealDevices().size(), devices);
    EXPECT_EQ(LiveCount(map), live + 2);
    bool labelled = false;
    for (const auto& c : map.GetComponentList())
        if (const auto* label = dynamic_cast<const canvas::CCompLabel*>(c.get()); label && !c->IsDeleted())
            labelled |= label->GetTexts() == std::vector<std::string>{"IP SLA probe 7, 10.9.9.9"};
    EXPECT_TRUE(labelled);
    EXPECT_EQ(UndoCount(view), 1u);
}
