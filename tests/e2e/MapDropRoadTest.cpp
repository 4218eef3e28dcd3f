// Dropping workspace objects onto a map in the running program: a new map,
// devices and a site dropped onto its page through the page's own drop
// events (the platform cannot synthesise a drag, so the events are sent as
// the window system would deliver them), linked as the workspace links them,
// undone and redone in one step each, and saved. Devices dragged out of
// another map land the same way; a locked map refuses a drop; the route
// changes of an outside module colour the page's devices.
#include "MapRoad.h"

#include "maps/CDropAssistant.h"
#include "maps/DeviceKinds.h"
#include "maps/DragItems.h"
#include "maps/MapDragSource.h"

#include "chartroom/CDlgExtendNeighbor.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "topostore/Topostore.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <cstdlib>

using namespace maproad;

namespace {

class MapDropRoadTest : public MapRoadTest {
protected:
    static int KindOf(const std::string& device) {
        const TopoDevice d = GetCurrentGlobalDevstock()->FindDevice(device);
        return maps::DeviceKindOf(d.getMainType(), d.getSubType());
    }
    static std::string Device(const std::string& name) {
        return maps::FormatDragItem({maps::kDragWorkspaceObject, 0, KindOf(name), name});
    }
    static std::string Site(const std::string& name) {
        return maps::FormatDragItem(
            {maps::kDragWorkspaceObject, 0, maps::DeviceTypeCount() + maps::kKindSiteA, name});
    }
    // The text dragged in over the page and let go at a client point;
    // whether the page took it.
    static bool DropOnPage(CTopologyView& page, const std::string& text, QPoint at) {
        QMimeData data;
        data.setText(QString::fromStdString(text));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.GetPaintWidget(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.GetPaintWidget(), &drop);
        testsupport::PumpEvents(5);
        return drop.isAccepted();
    }
    static bool Linked(const CNetMap& map, const std::string& a, const std::string& b) {
        for (const canvas::CCompLink* link : map.GetLinksOf(a))
            if (StlHelper::iequals(link->GetDevName(0), b) || StlHelper::iequals(link->GetDevName(1), b))
                return true;
        return false;
    }
    static const canvas::CCompSite* SiteOn(const CNetMap& map, const std::string& name) {
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite && c->GetName() == name)
                return static_cast<const canvas::CCompSite*>(c.get());
        return nullptr;
    }
    CTopologyView* NewMap() {
        Command(shell::ID_FILE_NEW_MAP);
        return frame->GetActiveMapView();
    }
    // The message boxes shown once a test records them (the answerers live
    // until the program has closed).
    std::vector<std::string> boxes;
};

} // namespace

// New map; HQ-CORE1 onto it (its neighbours are offered), two more devices
// with their links to it, the site HQ; each drop is one undo step; the map
// is saved with all of it.
TEST_F(MapDropRoadTest, DevicesAndASiteDroppedOnANewMapAreLinkedUndoneRedoneAndSaved) {
    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetNetMap(), nullptr);
    CNetMap& map = *page->GetNetMap();
    page->OnSetZoom(1.0);

    ASSERT_TRUE(DropOnPage(*page, Device("HQ-CORE1"), QPoint(200, 150)));
    const CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr) << "the page takes the device";
    EXPECT_EQ(core->Center(), QPoint(200, 150));
    EXPECT_EQ(core->GetType(), canvas::kTypeL3Switch);
    EXPECT_TRUE(page->GetDlgExtendNeighbor()->IsWindowVisible()) << "the first device offers its neighbours";
    page->GetDlgExtendNeighbor()->Hide();

    ASSERT_TRUE(DropOnPage(*page, Device("HQ-DIST1") + "\r" + Device("HQ-CORE2"), QPoint(200, 400)));
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-DIST1"));
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-CORE2"));
    EXPECT_TRUE(Linked(map, "HQ-CORE2", "HQ-DIST1"));
    ASSERT_TRUE(DropOnPage(*page, Site("HQ"), QPoint(700, 300)));
    ASSERT_NE(SiteOn(map, "HQ"), nullptr);
    EXPECT_EQ(SiteOn(map, "HQ")->GetAlias(), "HQ(L0)");
    EXPECT_EQ(page->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), 3u);
    EXPECT_TRUE(page->GetDocument()->IsModified());
    if (const char* build = std::getenv("MAPDESK_BUILD_DIR"))
        page->GetPaintWidget()->grab().save(
            QString::fromStdString((fs::path(build) / "map-after-drop.png").string()));

    Command(kUndo);
    EXPECT_EQ(SiteOn(map, "HQ"), nullptr);
    Command(kUndo);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-DIST1"), nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-CORE2"), nullptr);
    EXPECT_FALSE(Linked(map, "HQ-CORE1", "HQ-DIST1"));
    Command(kRedo);
    Command(kRedo);
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-DIST1"));
    ASSERT_NE(SiteOn(map, "HQ"), nullptr);

    const fs::path chosen = fs::path(HomeFolder()) / "Dropped.map";
    answers->AnswerFileDialog(chosen.string());
    Command(CTopologyView::kCmdSaveMap);
    ASSERT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(page->GetDocument()->IsModified());
    chartroom::MapPages saved;
    ASSERT_TRUE(saved.OpenPackage(chosen));
    const CNetMap& back = *saved.GetPage(0);
    for (const char* name : {"HQ-CORE1", "HQ-DIST1", "HQ-CORE2"})
        EXPECT_NE(back.GetMapCompFinder().FindDevice(name), nullptr) << name;
    EXPECT_TRUE(Linked(back, "HQ-CORE2", "HQ-DIST1"));
    ASSERT_NE(SiteOn(back, "HQ"), nullptr);
    EXPECT_EQ(SiteOn(back, "HQ")->GetAlias(), "HQ(L0)");
}

// Symbols selected on the sample map leave it as drag text; the new map's
// page takes them with their links to what it shows. A locked map refuses a
// drop with a word and stays as it was.
TEST_F(MapDropRoadTest, DevicesFromAnotherMapLandAndALockedMapRefuses) {
    OpenMap sample = Open(package);
    ASSERT_NE(sample.Map(), nullptr);
    const CNetMap& source = *sample.Map();
    std::list<canvas::CCompBase*> selection;
    for (const char* name : {"HQ-CORE1", "HQ-DIST1"})
        if (CCompDevice* d = source.GetMapCompFinder().FindDevice(name))
            selection.push_back(d);
    ASSERT_EQ(selection.size(), 2u);
    const std::string text = maps::MapDragText(selection, GetCurrentGlobalDevstock());

    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(DropOnPage(*page, Device("HQ-CORE2"), QPoint(150, 150)));
    page->GetDlgExtendNeighbor()->Hide();
    ASSERT_TRUE(DropOnPage(*page, text, QPoint(400, 150)));
    const CNetMap& map = *page->GetNetMap();
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-CORE2"));
    EXPECT_TRUE(Linked(map, "HQ-DIST1", "HQ-CORE2"));
    EXPECT_TRUE(Linked(map, "HQ-CORE1", "HQ-DIST1"));

    answers->RecordMessageBoxes(boxes);
    page->GetNetMap()->Lock();
    const std::size_t steps = page->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    EXPECT_FALSE(DropOnPage(*page, Device("HQ-WAN-R1"), QPoint(600, 300)));
    EXPECT_EQ(boxes, std::vector<std::string>{maps::CDropAssistant::kReadOnlyText});
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("HQ-WAN-R1"), nullptr);
    EXPECT_EQ(page->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps);
}

// An outside module's route-change list (message 1096, a lent payload)
// colours the active map's devices by the bounds each carries.
TEST_F(MapDropRoadTest, RouteChangesOfAModuleColourTheActiveMapsDevices) {
    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(DropOnPage(*page, Device("HQ-CORE1") + "\r" + Device("HQ-CORE2"), QPoint(200, 150)));
    page->GetDlgExtendNeighbor()->Hide();
    LentFramePayload<maps::RouteChangeListPayload> changes(
        std::vector<maps::RouteChangeEntry>{{"HQ-CORE1", 0, 0}, {"HQ-CORE2", 3, 5}});
    EXPECT_TRUE(frame->SendMessage(1096, 0, static_cast<LPARAM>(changes.Handle())));
    const CNetMap& map = *page->GetNetMap();
    ASSERT_NE(map.FindColorCategory("0-0"), nullptr);
    ASSERT_NE(map.FindColorCategory("3-5"), nullptr);
    const QColor calm = map.GetMapCompFinder().FindDevice("HQ-CORE1")->GetBackColor();
    const QColor busy = map.GetMapCompFinder().FindDevice("HQ-CORE2")->GetBackColor();
    EXPECT_TRUE(calm.isValid());
    EXPECT_TRUE(busy.isValid());
    EXPECT_NE(calm, busy);
    // A number that is no lent list is dropped, and nothing changes.
    int bogus = 0;
    frame->SendMessage(1096, 0, reinterpret_cast<LPARAM>(&bogus));
    EXPECT_EQ(map.GetColorCategories().size(), 2u);
}
