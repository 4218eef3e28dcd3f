// Requests of other programs as they reach the running program: through the
// request receiver's socket to the main frame, which opens the device's
// "Remote_" map in the workspace's map folder and puts a note for the device
// on it, linked from the network management router.
#include "MapRoad.h"

#include "shell/RpcReceiver.h"

#include "benchbase/Baseline.h"
#include "canvas/CompPath.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"

using namespace maproad;

namespace {

constexpr const char* kRouterSection = "global";
constexpr const char* kRouterKey = "Network Management Router";

int g_freed = 0;
struct CountedRequest : shell::RemoteRequest {
    using RemoteRequest::RemoteRequest;
    ~CountedRequest() override { ++g_freed; }
};

std::vector<const canvas::CCompText*> NotesOf(const CNetMap& map, const std::string& device) {
    std::vector<const canvas::CCompText*> notes;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeMapNote && c->GetName() == device)
            notes.push_back(static_cast<const canvas::CCompText*>(c.get()));
    return notes;
}

bool Linked(const CNetMap& map, const std::string& a, const std::string& b) {
    for (const canvas::CCompLink* link : map.GetLinksOf(a))
        if ((link->GetDevName(0) == a && link->GetDevName(1) == b) ||
            (link->GetDevName(0) == b && link->GetDevName(1) == a))
            return true;
    return false;
}

// The path drawn from the station to the device: one path object whose
// source and destination are the two ends' addresses, and both devices on
// the page.
bool PathDrawn(const CNetMap& map, const std::string& station, const std::string& device) {
    const std::vector<canvas::CCompPathlet*> paths = map.GetPathlets();
    return paths.size() == 1 && !map.GetPathLinks(paths.front()->GetId()).empty() &&
           map.GetMapCompFinder().FindDevice(station) != nullptr &&
           map.GetMapCompFinder().FindDevice(device) != nullptr;
}

} // namespace

class RemoteRequestRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        CGlobalSet::GetConf().SetValue(kRouterSection, kRouterKey, "");
    }
    // Sends the request as another program does; the receiver posts it to
    // the frame, which handles it once the events are pumped.
    void Request(const std::string& target, const std::string& source, const std::string& note) {
        shell::DeviceReceive* receiver = shell::RunningRpcReceiver();
        ASSERT_NE(receiver, nullptr) << "start-up runs the request receiver";
        int answer = -1;
        ASSERT_TRUE(callserver::RpcCall(receiver->Endpoint(), target, source, note, &answer));
        EXPECT_EQ(answer, 0) << "handed to the main window";
        testsupport::PumpEvents(50);
    }
    // The open map views whose page carries the name.
    std::vector<CTopologyView*> MapViews() const {
        std::vector<CTopologyView*> views;
        for (CMDIChildWnd* child : frame->GetChildFrames())
            if (auto* f = dynamic_cast<CChildFrame*>(child);
                f && f->GetMapView() && f->GetMapView()->GetNetMap())
                views.push_back(f->GetMapView());
        return views;
    }
    std::vector<CTopologyView*> OpenMaps(const std::string& name) const {
        std::vector<CTopologyView*> views;
        for (CTopologyView* v : MapViews())
            if (v->GetNetMap()->GetName() == name)
                views.push_back(v);
        return views;
    }
    CNetMap* RemoteMap(const std::string& name) const {
        const std::vector<CTopologyView*> views = OpenMaps(name);
        return views.size() == 1 ? views.front()->GetNetMap() : nullptr;
    }
    fs::path MapFolder() const { return GetCurrBaselineFileSystem()->GetDocumentFolder(1); }
};

// A workspace device by name: its map is made and saved in the workspace's
// map folder, opened, and shows the polling station, the device and the note
// (a map note 100 x 60), with no line between them and no path to a station
// the workspace does not know; one undo takes the devices off, the next the
// note.
TEST_F(RemoteRequestRoadTest, AWorkspaceDeviceGetsItsRemoteMapWithTheNoteAsOneUndoStep) {
    Request("hq-core1", "", "CPU above 90%");
    CNetMap* map = RemoteMap("Remote_HQ-CORE1");
    ASSERT_NE(map, nullptr) << "the map is named after the device as the workspace knows it";
    EXPECT_TRUE(fs::exists(MapFolder() / "Remote_HQ-CORE1.dgraph"));
    EXPECT_EQ(frame->GetActiveMapView()->GetNetMap(), map);

    CCompDevice* device = map->GetMapCompFinder().FindDevice("HQ-CORE1");
    CCompDevice* station = map->GetMapCompFinder().FindDevice("Polling Station");
    ASSERT_NE(device, nullptr);
    ASSERT_NE(station, nullptr) << "no router set and no source: the polling station";
    EXPECT_EQ(device->GetType(), canvas::kTypeL3Switch) << "the workspace's type";
    EXPECT_EQ(station->GetType(), canvas::kTypeUnknownDevice);
    EXPECT_FALSE(Linked(*map, "Polling Station", "HQ-CORE1"));
    EXPECT_TRUE(map->GetPathlets().empty()) << "no path from a station the workspace lacks";
    const auto notes = NotesOf(*map, "HQ-CORE1");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetText(), "CPU above 90%") << "found by name: no address line";
    EXPECT_EQ(notes[0]->GetRect().size(), QSize(100, 60));
    EXPECT_FALSE(notes[0]->GetRect().intersects(device->GetRect()));
    EXPECT_FALSE(notes[0]->GetRect().intersects(station->GetRect()));

    Command(kUndo);
    EXPECT_TRUE(map->GetRealDevices().empty()) << "the devices are one undo step";
    EXPECT_EQ(NotesOf(*map, "HQ-CORE1").size(), 1u) << "the note is a step of its own";
    Command(kUndo);
    EXPECT_TRUE(NotesOf(*map, "HQ-CORE1").empty());
    EXPECT_TRUE(map->GetLinksOf("HQ-CORE1").empty());
}

// Targets and sources as texts: the part after the last "/" goes; an
// address of a workspace device gives its name, and with a source the
// workspace knows the path from it to the device is drawn;
// an address nobody knows is the name itself, without an address.
TEST_F(RemoteRequestRoadTest, TargetsAndSourcesByAddress) {
    Request("10.1.255.1/32", "10.1.255.10", "down");
    CNetMap* byAddress = RemoteMap("Remote_HQ-CORE1");
    ASSERT_NE(byAddress, nullptr);
    EXPECT_TRUE(PathDrawn(*byAddress, "HQ-INET-R1", "HQ-CORE1")) << "the source's address names the router";
    EXPECT_FALSE(Linked(*byAddress, "HQ-INET-R1", "HQ-CORE1")) << "the path, not a line of its own";
    ASSERT_EQ(byAddress->GetPathlets().size(), 1u);
    EXPECT_EQ(byAddress->GetPathlets().front()->GetSource(), "10.1.255.10");
    EXPECT_EQ(byAddress->GetPathlets().front()->GetDestination(), "10.1.255.1");
    EXPECT_EQ(byAddress->GetMapCompFinder().FindDevice("Polling Station"), nullptr);
    ASSERT_EQ(NotesOf(*byAddress, "HQ-CORE1").size(), 1u);
    EXPECT_EQ(NotesOf(*byAddress, "HQ-CORE1")[0]->GetText(), "HQ-CORE1 10.1.255.1\ndown")
        << "the device as the request names it, then the note";

    Request("10.1.1.1/24", "", "unreachable");
    CNetMap* unknown = RemoteMap("Remote_10.1.1.1");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(fs::exists(MapFolder() / "Remote_10.1.1.1.dgraph"));
    CCompDevice* device = unknown->GetMapCompFinder().FindDevice("10.1.1.1");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetType(), canvas::kTypeUnknownDevice);
    ASSERT_EQ(NotesOf(*unknown, "10.1.1.1").size(), 1u);
    EXPECT_EQ(NotesOf(*unknown, "10.1.1.1")[0]->GetText(), "unreachable") << "the name is the address";
}

// A name only the system's resolver knows is looked up off the window
// thread; the request goes on when it answers, the note carrying the address.
TEST_F(RemoteRequestRoadTest, AHostNameIsResolvedAndTheNoteCarriesItsAddress) {
    Request("localhost", "", "looked up");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return RemoteMap("Remote_localhost") != nullptr; }, 8000,
                                       "the map of the resolved name"));
    CNetMap* map = RemoteMap("Remote_localhost");
    EXPECT_TRUE(fs::exists(MapFolder() / "Remote_localhost.dgraph"));
    ASSERT_NE(map->GetMapCompFinder().FindDevice("localhost"), nullptr);
    ASSERT_EQ(NotesOf(*map, "localhost").size(), 1u);
    EXPECT_EQ(NotesOf(*map, "localhost")[0]->GetText(), "localhost 127.0.0.1\nlooked up");
}

// A second request for the same device reuses the open map; without a
// router the next polling station is one not yet on the map.
TEST_F(RemoteRequestRoadTest, ASecondRequestReusesTheOpenMap) {
    Request("HQ-CORE1", "", "first");
    Request("HQ-CORE1", "", "second");
    ASSERT_EQ(OpenMaps("Remote_HQ-CORE1").size(), 1u);
    CNetMap* map = RemoteMap("Remote_HQ-CORE1");
    ASSERT_EQ(NotesOf(*map, "HQ-CORE1").size(), 2u);
    EXPECT_FALSE(NotesOf(*map, "HQ-CORE1")[0]->GetRect().intersects(NotesOf(*map, "HQ-CORE1")[1]->GetRect()));
    EXPECT_NE(map->GetMapCompFinder().FindDevice("Polling Station0"), nullptr);
    int drawn = 0;
    for (const CCompDevice* d : map->GetRealDevices())
        drawn += d->GetName() == "HQ-CORE1" ? 1 : 0;
    EXPECT_EQ(drawn, 1) << "the device is drawn once";

    // Saved and closed, the map is opened again with what it held, not
    // written over.
    answers->AnswerMessageBox("Save changes to Remote_HQ-CORE1.dgraph?", IDYES);
    OpenMaps("Remote_HQ-CORE1").front()->GetParentFrame()->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(20);
    ASSERT_TRUE(OpenMaps("Remote_HQ-CORE1").empty());
    Request("HQ-CORE1", "HQ-INET-R1", "third");
    ASSERT_NE(RemoteMap("Remote_HQ-CORE1"), nullptr);
    EXPECT_EQ(NotesOf(*RemoteMap("Remote_HQ-CORE1"), "HQ-CORE1").size(), 3u);
}

// The "Network Management Router" setting names the router while the
// workspace knows it; a stale one is emptied before the note is made.
TEST_F(RemoteRequestRoadTest, TheNetworkManagementRouterSetting) {
    CGlobalSet::GetConf().SetValue(kRouterSection, kRouterKey, "HQ-WAN-R1");
    Request("HQ-CORE1", "HQ-INET-R1", "kept");
    CNetMap* map = RemoteMap("Remote_HQ-CORE1");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(PathDrawn(*map, "HQ-WAN-R1", "HQ-CORE1")) << "the setting comes before the source";
    EXPECT_EQ(CGlobalSet::GetConf().GetStringValue(kRouterSection, kRouterKey, ""), "HQ-WAN-R1");

    CGlobalSet::GetConf().SetValue(kRouterSection, kRouterKey, "GONE-R9");
    Request("HQ-DIST1", "HQ-INET-R1", "stale");
    EXPECT_EQ(CGlobalSet::GetConf().GetStringValue(kRouterSection, kRouterKey, "x"), "");
    CNetMap* other = RemoteMap("Remote_HQ-DIST1");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetMapCompFinder().FindDevice("GONE-R9"), nullptr);
    EXPECT_TRUE(PathDrawn(*other, "HQ-INET-R1", "HQ-DIST1"));
}

// Targets that name nothing stop before any map is made, and the record
// goes on every path; names from outside never leave the map folder.
TEST_F(RemoteRequestRoadTest, EmptyTargetsStopAndNamesStayInTheMapFolder) {
    const std::size_t maps = MapViews().size();
    g_freed = 0;
    for (const char* target : {"", "/24", "/"}) {
        const uintptr_t request = MakeFramePayload<CountedRequest>(target, "HQ-INET-R1", "x");
        frame->SendMessage(shell::WM_QV_REMOTE_REQUEST, static_cast<WPARAM>(request), 0);
    }
    EXPECT_EQ(g_freed, 3);
    EXPECT_EQ(MapViews().size(), maps);

    Request("..\\..\\evil:*?|\x01", "", "x");
    const std::vector<CTopologyView*> opened = MapViews();
    ASSERT_EQ(opened.size(), maps + 1);
    const fs::path file = opened.back()->GetNetMap()->GetFullName();
    EXPECT_EQ(file.parent_path(), MapFolder());
    EXPECT_TRUE(fs::exists(file));
    const std::string name = file.stem().string();
    EXPECT_EQ(name.rfind("Remote_", 0), 0u);
    EXPECT_EQ(name.find(".."), std::string::npos);
    for (char c : name)
        EXPECT_TRUE(c != '\\' && c != ':' && c != '*' && c != '?' && c != '|' &&
                    static_cast<unsigned char>(c) >= 0x20)
            << name;
}
