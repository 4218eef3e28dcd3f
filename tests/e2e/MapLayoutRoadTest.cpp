// The layout road: "Sample Network" opened as the program starts up, Auto
// Layout from the frame's command routing lays it out with no device over
// another or over a note, no link through a device and each site's devices
// in their site; one Undo puts every object back, Redo lays it out again. A
// path calculated from HQ-PC1 to BR-PC1 onto a new map runs left to right.
// Both drawings are saved into the build folder (layout-sample.png,
// layout-path.png).
#include "MapRoad.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CompPath.h"
#include "canvas/MapRenderer.h"
#include "mapcommands/CRoutePropDlg.h"
#include "mapcommands/PathCommands.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <map>

using namespace maproad;

namespace {

// The map is keyed by the address of each object, so two results compare equal only if the same
// objects stand at the same rectangles; an object added, deleted or replaced in between counts as
// a difference too. Results of two different maps can't be compared.
std::map<const canvas::CCompBase*, QRect> Places(const CNetMap& map) {
    std::map<const canvas::CCompBase*, QRect> out;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() != canvas::kTypeLink)
            out[c.get()] = c->GetRect();
    return out;
}

// The icon's rectangle joined with the drawn name's box, which toAlignedRect rounds outward to
// whole pixels, so a name touching a neighbour counts as an overlap as well.
QRect BoxOf(const CCompDevice& d) {
    return d.GetRect() | canvas::MapRenderer::GetNameBox(d).toAlignedRect();
}

// The end points are tested first because a segment lying wholly inside the rectangle meets none
// of its edges. With a rectangle from (0,0) to (10,10), the line (-5,5) to (15,5) has both ends
// outside, misses the parallel top edge and is caught at (10,5) on the right one.
// BoundedIntersection counts only a crossing within both segments, not one on their extensions.
bool LineCrosses(QPointF a, QPointF b, const QRectF& r) {
    if (r.contains(a) || r.contains(b))
        return true;
    const QLineF line(a, b);
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges)
        if (line.intersects(e, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// What an engineer must see on a laid-out page.
void ExpectReadable(CNetMap& map) {
    map.InvalidateFinder();
    map.IndexParallelLinks();
    std::vector<const CCompDevice*> devices;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
            devices.push_back(static_cast<const CCompDevice*>(c.get()));
    // Without a device the loops below would pass with nothing checked. A failed ASSERT leaves
    // only this function; the calling test goes on.
    ASSERT_FALSE(devices.empty());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a device with itself: three
        // devices give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < devices.size(); ++j)
            EXPECT_FALSE(BoxOf(*devices[i]).intersects(BoxOf(*devices[j])))
                << devices[i]->GetName() << " over " << devices[j]->GetName();
        // Labels share the text base type but are exempt: they may lie over a device.
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseText &&
                c->GetType() != canvas::kTypeLabel) {
                EXPECT_FALSE(BoxOf(*devices[i]).intersects(c->GetRect()))
                    << devices[i]->GetName() << " over the note " << c->GetName();
            }
    }
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        const auto& link = static_cast<const canvas::CCompLink&>(*c);
        QPoint from, to;
        // A link for which the map yields no line has nothing to test.
        if (!map.GetLinkLine(link, from, to))
            continue;
        // The two devices the link joins are left out by name, since its line runs to them.
        for (const CCompDevice* d : devices)
            if (d->GetName() != link.GetDevName(0) && d->GetName() != link.GetDevName(1)) {
                // Only the icon counts here, not the name box, and it is shrunk by one pixel on
                // each side so that a line grazing the border passes: an icon spanning 100 to 140
                // is tested as 101 to 139.
                EXPECT_FALSE(LineCrosses(from, to, QRectF(d->GetRect()).adjusted(1, 1, -1, -1)))
                    << link.GetDevName(0) << "-" << link.GetDevName(1) << " runs through " << d->GetName();
            }
    }
}

// Does nothing unless MAPDESK_BUILD_DIR is set; with it set, a picture that can't be saved fails
// the test.
void SavePicture(const CNetMap& map, const char* name) {
    if (const char* build = std::getenv("MAPDESK_BUILD_DIR")) {
        EXPECT_TRUE(canvas::MapRenderer::PagePicture(map).save(
            QString::fromStdString((fs::path(build) / name).string())));
    }
}

class MapLayoutRoadTest : public MapRoadTest {};

TEST_F(MapLayoutRoadTest, AutoLayoutOfTheSampleIsReadableAndOneUndoStep) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CNetMap& map = *m.Map();
    // Which site each device stands in before the layout.
    std::vector<std::pair<const canvas::CCompBase*, const CCompDevice*>> inSite;
    // Membership goes by the device's centre, so one that juts over the border still belongs to
    // the site. After the layout the stricter test below wants its whole rectangle inside.
    for (const auto& site : map.GetComponentList())
        if (site->GetType() == canvas::kTypeSite)
            for (const auto& c : map.GetComponentList())
                if (c->GetBaseType() == canvas::kBaseDevice && site->GetRect().contains(c->Center()))
                    inSite.emplace_back(site.get(), static_cast<const CCompDevice*>(c.get()));
    ASSERT_FALSE(inSite.empty());
    const auto before = Places(map);
    const std::size_t undoBefore = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();

    Command(CTopologyView::kCmdAutoLayoutMap);
    const auto laidOut = Places(map);
    // If the layout moved nothing, the Undo and Redo comparisons below would prove nothing.
    EXPECT_NE(laidOut, before);
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), undoBefore + 1);
    EXPECT_TRUE(m.doc->IsModified());
    ExpectReadable(map);
    for (const auto& [site, dev] : inSite)
        EXPECT_TRUE(site->GetRect().contains(dev->GetRect()))
            << dev->GetName() << " left " << site->GetName();
    SavePicture(map, "layout-sample.png");

    Command(kUndo);
    EXPECT_EQ(Places(map), before) << "one Undo puts every object back";
    Command(kRedo);
    EXPECT_EQ(Places(map), laidOut);
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(MapLayoutRoadTest, APathFromHqToTheBranchRunsLeftToRightOnANewMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    // The answer is registered before the command is sent, because the dialog is filled in and
    // closed while that command runs.
    answers->AnswerDialog("CRoutePropDlg", [&](win32::ModalContext& d) {
        d.SetItemText(mapcommands::CRoutePropDlg::IDC_FROM, "10.1.10.21"); // HQ-PC1
        d.SetItemText(mapcommands::CRoutePropDlg::IDC_TO, "10.2.10.31");   // BR-PC1
        d.Press(mapcommands::CRoutePropDlg::IDC_NEW_MAP);
        d.Press(mapcommands::CRoutePropDlg::IDC_ROUTE_CACHED);
        d.Press(IDOK);
    });
    frame->SendMessage(WM_COMMAND, mapcommands::ID_PATH_BETWEEN_DEVICES, 0);
    testsupport::PumpEvents(20);
    CTopologyView* view = frame->GetActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetNetMap(), m.Map()) << "the path went onto a new map";
    CNetMap& map = *view->GetNetMap();
    const std::vector<canvas::CCompPathlet*> paths = map.GetPathlets();
    ASSERT_EQ(paths.size(), 1u);
    const auto branches = map.GetPathLinks(paths.front()->GetId());
    ASSERT_FALSE(branches.empty());
    for (const canvas::CPathLinkBezier* b : branches) {
        const auto& hops = b->GetHops();
        // Besides asking for a real route, this makes front() and back() valid.
        ASSERT_GE(hops.size(), 4u);
        EXPECT_EQ(hops.front().device, "HQ-PC1");
        EXPECT_EQ(hops.back().device, "BR-PC1");
        // Each hop's centre must lie strictly right of the one before, so two neighbouring hops at
        // the same x fail. Heights are free.
        for (std::size_t i = 1; i < hops.size(); ++i) {
            const CCompDevice* a = map.GetMapCompFinder().FindDevice(hops[i - 1].device);
            const CCompDevice* c = map.GetMapCompFinder().FindDevice(hops[i].device);
            ASSERT_TRUE(a && c) << hops[i].device;
            EXPECT_LT(a->Center().x(), c->Center().x()) << hops[i - 1].device << " then " << hops[i].device;
        }
    }
    ExpectReadable(map);
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice) {
            EXPECT_FALSE(paths.front()->GetRect().intersects(c->GetRect()))
                << "the path object covers " << c->GetName();
        }
    SavePicture(map, "layout-path.png");
    answers->AnswerMessageBox("Save changes", IDNO);
}

} // namespace
