// Placement requests as they reach the running program: a module asks the
// active map view for a device (the device request message, sent as the
// drop assistant and the module receiver send it) and gets it in free room,
// one undo step; a request of another program for a device's note gives the
// device, its note and its polling station, none covering anything.
#include "MapRoad.h"

#include "canvas/CompPath.h"

#include "maps/CDropAssistant.h"
#include "maps/FreeSpot.h"

#include "shell/RpcReceiver.h"

#include "canvas/XCommands.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/FrameMessages.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

using namespace maproad;

namespace {

// No two live objects that take room overlap; what overlaps is named.
std::vector<std::string> Overlaps(const CNetMap& map) {
    std::vector<std::pair<const canvas::CCompBase*, QRect>> rooms;
    for (const auto& c : map.GetComponentList())
        if (const QRect room = maps::FreeSpot::RoomOf(*c); !room.isEmpty())
            rooms.emplace_back(c.get(), room);
    // A site is drawn around the devices that stand in it.
    const auto siteAround = [](const auto& a, const auto& b) {
        return a.first->GetType() == canvas::kTypeSite && b.first->GetBaseType() == canvas::kBaseDevice &&
               a.second.contains(b.first->GetRect());
    };
    std::vector<std::string> found;
    for (std::size_t i = 0; i < rooms.size(); ++i)
        for (std::size_t j = i + 1; j < rooms.size(); ++j)
            if (rooms[i].second.intersects(rooms[j].second) && !siteAround(rooms[i], rooms[j]) &&
                !siteAround(rooms[j], rooms[i]))
                found.push_back(rooms[i].first->GetName() + " / " + rooms[j].first->GetName());
    return found;
}

bool CoversNothing(const CNetMap& map, const canvas::CCompBase& object) {
    const QRect mine = maps::FreeSpot::RoomOf(object);
    for (const auto& c : map.GetComponentList())
        if (c.get() != &object && maps::FreeSpot::RoomOf(*c).intersects(mine) &&
            !(c->GetType() == canvas::kTypeSite && c->GetRect().contains(object.GetRect())))
            return false;
    return true;
}

} // namespace

class PlacementRoadTest : public MapRoadTest {};

// A module's device request on the active map: the device asked for on top
// of a device of the map lands in free room; one undo takes it off.
TEST_F(PlacementRoadTest, ADeviceRequestPlacesTheDeviceInFreeRoomAsOneUndoStep) {
    OpenMap sampleMap = Open(package);
    ASSERT_NE(sampleMap.Map(), nullptr);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_EQ(view, sampleMap.Page()) << "the request goes to the active map view";
    CNetMap& map = *view->GetNetMap();
    // A workspace router the page does not show (one is taken off the page
    // when it shows them all).
    std::string missing;
    for (const TopoDevice& d : GetCurrentGlobalDevstock()->GetDevices())
        if (d.isRouter()) {
            missing = d.getName();
            if (canvas::CCompDevice* shown = map.GetMapCompFinder().FindDevice(missing)) {
                shown->SetDeleted(true);
                map.InvalidateFinder();
            }
            break;
        }
    ASSERT_FALSE(missing.empty()) << "the workspace has a router";
    const canvas::CCompDevice* onTop = map.GetRealDevices().front();
    const std::size_t devices = map.GetRealDevices().size();
    ASSERT_TRUE(Overlaps(map).empty()) << "the sample map itself is clear";

    maps::DropDeviceRequest request;
    request.deviceType = canvas::kTypeRouter;
    request.x = onTop->Center().x();
    request.y = onTop->Center().y();
    request.name = missing;
    LentFramePayload<maps::DropDeviceRequestPayload> lent(request);
    EXPECT_EQ(view->SendMessage(maps::kMsgDropDeviceRequest, 0, static_cast<LPARAM>(lent.Handle())), 0);
    testsupport::PumpEvents(5);
    const canvas::CCompDevice* placed = lent.Payload().value.device;
    ASSERT_NE(placed, nullptr) << "the sender reads the device";
    EXPECT_EQ(placed, map.GetMapCompFinder().FindDevice(missing));
    EXPECT_EQ(map.GetRealDevices().size(), devices + 1);
    EXPECT_TRUE(CoversNothing(map, *placed))
        << "at " << placed->GetRect().x() << "," << placed->GetRect().y();
    const QPoint asked(request.x, request.y);
    const QPoint at = placed->Center();
    EXPECT_LT((at - asked).manhattanLength(), 600) << "near where it was asked for";

    Command(kUndo);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice(missing), nullptr) << "one undo takes it off";
    EXPECT_EQ(map.GetRealDevices().size(), devices);
}

// A network-management request of another program: the device, its note and
// the polling station on the request's map with the path between them, none
// over another object.
TEST_F(PlacementRoadTest, ANetworkManagementRequestPlacesDeviceNoteAndStationClearOfEachOther) {
    CGlobalSet::GetConf().SetValue("global", "Network Management Router", "");
    shell::DeviceReceive* receiver = shell::RunningRpcReceiver();
    ASSERT_NE(receiver, nullptr);
    for (const char* note : {"CPU above 90%", "memory low", "fan failed"}) {
        int answer = -1;
        ASSERT_TRUE(callserver::RpcCall(receiver->Endpoint(), "HQ-CORE1", "HQ-INET-R1", note, &answer));
        EXPECT_EQ(answer, 0);
        testsupport::PumpEvents(50);
    }
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    CNetMap& map = *view->GetNetMap();
    ASSERT_EQ(map.GetName(), "Remote_HQ-CORE1");
    const canvas::CCompDevice* device = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    const canvas::CCompDevice* station = map.GetMapCompFinder().FindDevice("HQ-INET-R1");
    ASSERT_NE(device, nullptr);
    ASSERT_NE(station, nullptr) << "the polling station";
    int notes = 0;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeMapNote && c->GetName() == "HQ-CORE1") {
            ++notes;
            EXPECT_EQ(c->GetRect().size(), QSize(100, 60));
        }
    EXPECT_EQ(notes, 3) << "one map note per request";
    EXPECT_FALSE(map.GetPathlets().empty()) << "the path from the station to the device";
    EXPECT_EQ(Overlaps(map), std::vector<std::string>{}) << "notes, device and station cover nothing";
}
