// Automatic diagrams on a real page view under a copy of the sample
// workspace: the grid they place on, the layout limit, one undo step per
// request, site diagrams and the overview's site tree.
#include "MapViewFixture.h"

#include "maps/DiagramGrid.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "devicepanel/CDlgChooseGroups.h"
#include "devicepanel/DevicepanelCenterImpl.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace maptest;
using canvas::CNetMap;
using maps::DiagramGrid;
using maps::DiagramSettings;

namespace {

// ---- the grid, without a window ----

TEST(DiagramGridTest, RowsBreakAtMaxColumnAndPackByWhatWasPlaced) {
    DiagramSettings s;
    s.maxColumn = 10;
    s.hSpace = 70;
    s.vSpace = 70;
    DiagramGrid grid(QPoint(100, 100), s);
    struct Step {
        int index;
        QPoint expected;
    };
    // Each item is 80 wide: the next centre is 70 past its right edge.
    QPoint last;
    for (int k = 0; k < 10; ++k) {
        last = grid.At(k);
        grid.Placed(QRect(last.x() - 40, last.y() - 40, 80, 80));
    }
    EXPECT_EQ(last, QPoint(100 + 9 * 110, 100)) << "ten on the first row";
    EXPECT_EQ(grid.At(10), QPoint(100, 170)) << "the eleventh starts the second row";
    grid.Placed(QRect(60, 130, 80, 80));
    EXPECT_EQ(grid.At(11), QPoint(210, 170));
    // A skipped index still counts for the row break, but leaves no gap.
    DiagramGrid skipping(QPoint(100, 100), s);
    skipping.At(0);
    skipping.Placed(QRect(60, 60, 80, 80));
    EXPECT_EQ(skipping.At(2), QPoint(210, 100));
    EXPECT_EQ(skipping.At(10), QPoint(100, 170));
}

TEST(DiagramGridTest, StartIsTheDefaultOnAnEmptyMapTheAddPointOtherwiseNeverBelow70) {
    const struct {
        bool hasComponents;
        QPoint add, empty, expected;
    } cases[] = {
        {false, QPoint(900, 900), QPoint(50, 50), QPoint(70, 70)},
        {false, QPoint(900, 900), QPoint(100, 100), QPoint(100, 100)},
        {true, QPoint(300, 400), QPoint(100, 100), QPoint(300, 400)},
        {true, QPoint(10, 400), QPoint(100, 100), QPoint(70, 400)},
        {true, QPoint(300, -5), QPoint(50, 50), QPoint(300, 70)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiagramGrid::StartPoint(c.hasComponents, c.add, c.empty), c.expected)
            << c.add.x() << "," << c.add.y();
}

// ---- requests on a page view ----

class MapDiagramsTest : public WorkspaceMapViewTest {
protected:
    void SetUp() override {
        WorkspaceMapViewTest::SetUp();
        SetSetting("MapDesk", "AutoLayoutLimition", 200);
        SetSetting("AutoDiagram", "MaxColumn", 10);
    }
    static void SetSetting(const char* section, const char* key, int value) {
        CGlobalSet::GetConf().SetValue(section, key, value);
    }

    CTopologyView& BlankPage() {
        const fs::path folder = Dir() / "src-blank";
        fs::create_directories(folder / "DGraphs");
        std::ofstream(folder / "DGraphs" / "Blank.dgraph")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetMap version=\"1\" id=\"0100000000009001\" "
               "name=\"Blank\" type=\"1\" status=\"5\" width=\"2000\" height=\"1500\"/>\n";
        const fs::path pkg = Dir() / "Blank.map";
        EXPECT_TRUE(canvas::MapPackage::Zip(folder, pkg));
        MapWindow& w = Open(pkg);
        EXPECT_TRUE(w.opened);
        return *w.Page();
    }

    static std::size_t UndoCount(CTopologyView& view) {
        return view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    // Every live component's name, type and place.
    static std::map<std::string, QRect> Snapshot(const CNetMap& map) {
        std::map<std::string, QRect> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted()) {
                std::string key = std::to_string(c->GetType()) + ":" + c->GetName();
                if (c->GetType() == canvas::kTypeLink) {
                    const auto& l = static_cast<const canvas::CCompLink&>(*c);
                    key += l.GetDevName(0) + "/" + l.GetPortName(0) + "-" + l.GetDevName(1) + "/" +
                           l.GetPortName(1);
                }
                out[key] = c->GetRect();
            }
        return out;
    }
    static int LinkCount(const CNetMap& map) {
        int n = 0;
        for (const auto& c : map.GetComponentList())
            n += !c->IsDeleted() && c->GetType() == canvas::kTypeLink;
        return n;
    }
    static int CountOfType(const CNetMap& map, int type) {
        int n = 0;
        for (const auto& c : map.GetComponentList())
            n += !c->IsDeleted() && c->GetType() == type;
        return n;
    }
    static const std::vector<std::string>& Cores() {
        static const std::vector<std::string> names{"HQ-CORE1", "HQ-CORE2", "HQ-DIST1", "HQ-DIST2"};
        return names;
    }
};

// Above "AutoLayoutLimition" the devices stay in the grid, unlinked; at the
// limit they are linked and laid out. The limit is read at every request.
TEST_F(MapDiagramsTest, TheLayoutLimitLeavesDevicesInTheGridUnlinked) {
    CTopologyView& above = BlankPage();
    SetSetting("MapDesk", "AutoLayoutLimition", 3);
    ASSERT_EQ(above.AutoDiagramDevicesByName(Cores(), 0, false, false, nullptr, true, true), 4);
    CNetMap& map = *above.GetNetMap();
    EXPECT_EQ(LinkCount(map), 0) << "no linking above the limit";
    // Left where the grid put them: one row, each HSpace (70) past the one before.
    const canvas::CCompDevice* first = map.GetMapCompFinder().FindDevice(Cores().front());
    ASSERT_NE(first, nullptr);
    int right = first->GetRect().right();
    for (std::size_t i = 1; i < Cores().size(); ++i) {
        const canvas::CCompDevice* d = map.GetMapCompFinder().FindDevice(Cores()[i]);
        ASSERT_NE(d, nullptr) << Cores()[i];
        EXPECT_EQ(d->Center().y(), first->Center().y()) << Cores()[i] << " on the grid's first row";
        EXPECT_EQ(d->Center().x(), right + 1 + 70) << Cores()[i];
        right = d->GetRect().right();
    }

    SetSetting("MapDesk", "AutoLayoutLimition", 4);
    CTopologyView& at = BlankPage();
    ASSERT_EQ(at.AutoDiagramDevicesByName(Cores(), 0, false, false, nullptr, true, true), 4);
    EXPECT_GT(LinkCount(*at.GetNetMap()), 0) << "linked at the limit";
}

// Auto Layout of devices the limit left in the grid, and of the overview's
// site tree after a site was moved: one step each, undone and redone whole.
TEST_F(MapDiagramsTest, AutoLayoutIsOneUndoStep) {
    CTopologyView& grid = BlankPage();
    SetSetting("MapDesk", "AutoLayoutLimition", 3);
    ASSERT_EQ(grid.AutoDiagramDevicesByName(Cores(), 0, false, false, nullptr, true, true), 4);
    CTopologyView& sites = BlankPage();
    ASSERT_GT(sites.LayoutSites(nullptr), 1);
    for (const auto& c : sites.GetNetMap()->GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite) {
            c->SetRect(c->GetRect().translated(900, 700));
            break;
        }
    for (CTopologyView* view : {&grid, &sites}) {
        const auto before = Snapshot(*view->GetNetMap());
        const std::size_t steps = UndoCount(*view);
        view->AutoLayoutMap();
        const auto after = Snapshot(*view->GetNetMap());
        EXPECT_NE(after, before) << "laid out";
        EXPECT_EQ(UndoCount(*view), steps + 1);
        ASSERT_TRUE(view->GetMapEditCtrl()->Undo());
        EXPECT_EQ(Snapshot(*view->GetNetMap()), before);
        ASSERT_TRUE(view->GetMapEditCtrl()->Redo());
        EXPECT_EQ(Snapshot(*view->GetNetMap()), after);
    }
}

// Each request is one undo step: Undo gives the page back as it was, Redo
// as the request left it.
TEST_F(MapDiagramsTest, EachRequestIsUndoneAndRedoneInOneStep) {
    const struct {
        const char* name;
        std::function<int(CTopologyView&)> request;
    } requests[] = {
        {"AutoDiagramDevicesByName",
         [](CTopologyView& v) {
             return v.AutoDiagramDevicesByName(Cores(), 0, false, false, nullptr, true, true);
         }},
        {"AutoDiagramDeviceLists",
         [](CTopologyView& v) {
             return v.AutoDiagramDeviceLists({{"HQ-CORE1", "HQ-CORE2"}, {"HQ-WAN-R1", "HQ-CORE1"}}, false,
                                             false);
         }},
        {"AutoDiagramSites (leaf site)",
         [](CTopologyView& v) {
             return v.AutoDiagramSites(devicedata::FindWorkspaceSite("Branch"), false, true);
         }},
        {"AutoDiagramSites (child sites)",
         [](CTopologyView& v) {
             return v.AutoDiagramSites(devicedata::WorkspaceSites()->GetRootSite(), false, true);
         }},
        {"LayoutSites", [](CTopologyView& v) { return v.LayoutSites(nullptr); }},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        CTopologyView& view = BlankPage();
        // A device the page had before: the request must leave it alone.
        ASSERT_EQ(view.AutoDiagramDevicesByName({"HQ-INET-R1"}, 0, false, false, nullptr, true, true), 1);
        const auto before = Snapshot(*view.GetNetMap());
        const std::size_t steps = UndoCount(view);
        view.GetNetMap()->SetModified(false);
        EXPECT_GT(r.request(view), 0);
        const auto after = Snapshot(*view.GetNetMap());
        EXPECT_GT(after.size(), before.size());
        for (const auto& [name, rect] : after) {
            EXPECT_GE(rect.left(), 0) << name << " on the page";
            EXPECT_GE(rect.top(), 0) << name << " on the page";
        }
        EXPECT_EQ(UndoCount(view), steps + 1) << "one step";
        EXPECT_TRUE(view.GetNetMap()->IsModified());
        ASSERT_TRUE(view.GetMapEditCtrl()->Undo());
        EXPECT_EQ(Snapshot(*view.GetNetMap()), before);
        ASSERT_TRUE(view.GetMapEditCtrl()->Redo());
        EXPECT_EQ(Snapshot(*view.GetNetMap()), after);
    }
}

// Devices already on the page are pointed at: no step, no change, the map
// not marked modified, the devices selected.
TEST_F(MapDiagramsTest, DevicesAlreadyOnThePageChangeNothing) {
    CTopologyView& view = BlankPage();
    ASSERT_EQ(view.AutoDiagramDevicesByName(Cores(), 0, false, false, nullptr, true, true), 4);
    const auto before = Snapshot(*view.GetNetMap());
    const std::size_t steps = UndoCount(view);
    view.GetNetMap()->SetModified(false);
    EXPECT_EQ(view.AutoDiagramDevicesByName({"HQ-CORE1", "HQ-CORE2"}, 0, true, false, nullptr, true, true),
              0);
    EXPECT_EQ(Snapshot(*view.GetNetMap()), before);
    EXPECT_EQ(UndoCount(view), steps);
    EXPECT_FALSE(view.GetNetMap()->IsModified());
    EXPECT_EQ(view.GetMapEditCtrl()->GetSelectObjectList().size(), 2u);
}

// A site with sites below it shows those sites, never its own devices; a
// leaf site shows its devices.
TEST_F(MapDiagramsTest, ASiteWithChildSitesDrawsOnlyItsChildSites) {
    SiteManager* sites = devicedata::WorkspaceSites();
    ASSERT_NE(sites, nullptr);
    Site* hq = sites->FindSite("HQ");
    ASSERT_NE(hq, nullptr);
    ASSERT_NE(sites->CreateSite("HQ-Floor1", hq), nullptr);
    ASSERT_NE(sites->CreateSite("HQ-Floor2", hq), nullptr);

    CTopologyView& parent = BlankPage();
    EXPECT_EQ(parent.AutoDiagramSites(hq, false, true), 2);
    EXPECT_EQ(CountOfType(*parent.GetNetMap(), canvas::kTypeSite), 2);
    EXPECT_TRUE(parent.GetNetMap()->GetRealDevices().empty()) << "no device of HQ itself";
    for (const auto& c : parent.GetNetMap()->GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite) {
            EXPECT_GE(c->GetRect().left(), 0) << c->GetName() << " on the page";
            EXPECT_GE(c->GetRect().top(), 0) << c->GetName() << " on the page";
        }

    CTopologyView& leaf = BlankPage();
    const Site* branch = sites->FindSite("Branch");
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(leaf.AutoDiagramSites(branch, false, true), static_cast<int>(branch->GetSize()));
    EXPECT_EQ(CountOfType(*leaf.GetNetMap(), canvas::kTypeSite), 0);
    for (const DeviceEntry& e : branch->GetDeviceList())
        EXPECT_NE(leaf.GetNetMap()->GetMapCompFinder().FindDevice(e.name), nullptr) << e.name;
}

// Child sites are joined as their devices are: one link of the automatic-
// link width for each pair of sites the topology links, none to a site
// whose devices it does not link; part of the request's one step.
TEST_F(MapDiagramsTest, ChildSitesAreLinkedWhereTheirDevicesAre) {
    SiteManager* sites = devicedata::WorkspaceSites();
    ASSERT_NE(sites, nullptr);
    bool coresLinked = false;
    for (const LinkEntry& l : Topo()->GetLinks())
        coresLinked |= (l.device1 == "HQ-CORE1" && l.device2 == "HQ-CORE2") ||
                       (l.device1 == "HQ-CORE2" && l.device2 == "HQ-CORE1");
    ASSERT_TRUE(coresLinked) << "the sample links the two cores";
    Site* parent = sites->CreateSite("Campus");
    ASSERT_NE(parent, nullptr);
    Site* floor1 = sites->CreateSite("Campus-Floor1", parent);
    Site* floor2 = sites->CreateSite("Campus-Floor2", parent);
    Site* floor3 = sites->CreateSite("Campus-Floor3", parent);
    ASSERT_TRUE(floor1 && floor2 && floor3);
    floor1->AddDeviceEntry({"HQ-CORE1"});
    // Floor 2's core sits one site lower: a site's devices include those below it.
    Site* room = sites->CreateSite("Campus-Floor2-Room", floor2);
    ASSERT_NE(room, nullptr);
    room->AddDeviceEntry({"HQ-CORE2"});

    CTopologyView& view = BlankPage();
    const std::size_t steps = UndoCount(view);
    EXPECT_EQ(view.AutoDiagramSites(parent, false, true), 3);
    const CNetMap& map = *view.GetNetMap();
    EXPECT_EQ(CountOfType(map, canvas::kTypeSite), 3);
    ASSERT_EQ(LinkCount(map), 1) << "one link, between floors 1 and 2 only";
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink) {
            const auto& l = static_cast<const canvas::CCompLink&>(*c);
            const std::set<std::string> ends{l.GetDevName(0), l.GetDevName(1)};
            EXPECT_EQ(ends, (std::set<std::string>{"Campus-Floor1", "Campus-Floor2"}));
            EXPECT_EQ(l.GetWidth(), PreferenceSettings::Instance().GetAutoLinkWidth());
            QPoint a, b;
            EXPECT_TRUE(map.GetLinkLine(l, a, b)) << "drawn between the two site objects";
        }
    EXPECT_EQ(UndoCount(view), steps + 1);
    ASSERT_TRUE(view.GetMapEditCtrl()->Undo());
    EXPECT_EQ(LinkCount(map), 0);

    // Above the limit the sites stay unlinked.
    SetSetting("MapDesk", "AutoLayoutLimition", 2);
    CTopologyView& above = BlankPage();
    EXPECT_EQ(above.AutoDiagramSites(parent, false, true), 3);
    EXPECT_EQ(LinkCount(*above.GetNetMap()), 0);
}

// "Apply device group colors": each group's devices take the group's
// colour behind their symbols, in the request's one step; without it, or
// for a group without a colour, none.
TEST_F(MapDiagramsTest, GroupColoursAreAppliedOnlyWhenAsked) {
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const std::vector<std::vector<std::string>> lists{{"HQ-CORE1", "HQ-CORE2"}, {"HQ-WAN-R1"}, {"HQ-DIST1"}};
    const std::vector<unsigned> colours{0x0000FFu, 0xFF0000u, 0u};
    auto back = [](CTopologyView& v, const char* name) {
        const canvas::CCompDevice* d = v.GetNetMap()->GetMapCompFinder().FindDevice(name);
        return d ? d->GetBackColor() : QColor(Qt::green);
    };
    CTopologyView& plain = BlankPage();
    ASSERT_EQ(plain.AutoDiagramDeviceLists(lists, false, false, colours), 4);
    for (const char* name : {"HQ-CORE1", "HQ-WAN-R1", "HQ-DIST1"})
        EXPECT_FALSE(back(plain, name).isValid()) << name;

    CTopologyView& view = BlankPage();
    ASSERT_EQ(view.AutoDiagramDevicesByName({"HQ-CORE1"}, 0, false, false, nullptr, true, true), 1);
    const std::size_t steps = UndoCount(view);
    ASSERT_EQ(view.AutoDiagramDeviceLists(lists, true, false, colours), 3);
    EXPECT_EQ(back(view, "HQ-CORE1"), red) << "a device the page had before too";
    EXPECT_EQ(back(view, "HQ-CORE2"), red);
    EXPECT_EQ(back(view, "HQ-WAN-R1"), blue);
    EXPECT_FALSE(back(view, "HQ-DIST1").isValid()) << "a group without a colour";
    EXPECT_EQ(UndoCount(view), steps + 1);
    ASSERT_TRUE(view.GetMapEditCtrl()->Undo());
    EXPECT_FALSE(back(view, "HQ-CORE1").isValid()) << "undone with the step";
    ASSERT_TRUE(view.GetMapEditCtrl()->Redo());
    EXPECT_EQ(back(view, "HQ-CORE1"), red);
}

// A path's end drawn by name: the view remembers it as that end, the device
// carries the mark, also when it was on the page already.
TEST_F(MapDiagramsTest, APathEndIsRememberedAndMarked) {
    CTopologyView& view = BlankPage();
    ASSERT_EQ(view.AutoDiagramDevicesByName({"HQ-CORE2"}, 0, false, false, nullptr, true, true), 1);
    EXPECT_EQ(view.AutoDiagramDevice("HQ-CORE1", 0, 0, 1), 1);
    EXPECT_EQ(view.AutoDiagramDevice("HQ-CORE2", 0, 0, 2), 0) << "already on the page";
    EXPECT_EQ(view.m_strRole1Device, "HQ-CORE1");
    EXPECT_EQ(view.m_strRole2Device, "HQ-CORE2");
    const CNetMap& map = *view.GetNetMap();
    const canvas::CCompDevice* a = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    const canvas::CCompDevice* b = map.GetMapCompFinder().FindDevice("HQ-CORE2");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetABType(), 1);
    EXPECT_EQ(b->GetABType(), 2);
    EXPECT_TRUE(a->GetState() & canvas::kStatePathSource);
    EXPECT_TRUE(b->GetState() & canvas::kStatePathDestination);
    EXPECT_FALSE(b->GetState() & canvas::kStatePathSource);
}

// The overview site map is stamped as such.
TEST_F(MapDiagramsTest, TheOverviewSiteMapIsStamped) {
    CTopologyView& view = BlankPage();
    view.GetNetMap()->SetStamp(1);
    ASSERT_GT(view.LayoutSites(nullptr), 0);
    EXPECT_EQ(view.GetNetMap()->GetStamp(), 3u) << "2 joins what the map had";
}

// The overview's site tree: every site whose parent is on the map is
// joined to it by exactly one grey link of thickness 3.
TEST_F(MapDiagramsTest, EverySiteIsJoinedToItsParentByOneGreyLink) {
    SiteManager* sites = devicedata::WorkspaceSites();
    ASSERT_NE(sites, nullptr);
    ASSERT_NE(sites->CreateSite("HQ-Floor1", sites->FindSite("HQ")), nullptr);
    CTopologyView& view = BlankPage();
    const int dropped = view.LayoutSites(nullptr);
    const CNetMap& map = *view.GetNetMap();
    EXPECT_EQ(dropped, static_cast<int>(sites->GetAllSites().size()));
    int expected = 0;
    for (Site* s : sites->GetAllSites()) {
        Site* parent = sites->GetParentSite(s);
        if (!parent)
            continue;
        ++expected;
        int links = 0;
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
                continue;
            const auto& l = static_cast<const canvas::CCompLink&>(*c);
            if ((l.GetDevName(0) == s->GetName() && l.GetDevName(1) == parent->GetName()) ||
                (l.GetDevName(1) == s->GetName() && l.GetDevName(0) == parent->GetName())) {
                ++links;
                EXPECT_EQ(l.GetColor(), QColor(100, 100, 100)) << s->GetName();
                EXPECT_EQ(l.GetWidth(), 3) << s->GetName();
                QPoint a, b;
                EXPECT_TRUE(map.GetLinkLine(l, a, b)) << "drawn between the two site objects";
            }
        }
        EXPECT_EQ(links, 1) << s->GetName();
    }
    EXPECT_EQ(LinkCount(map), expected);
    // A second run adds no second link.
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    EXPECT_EQ(view.LinkSitesToParents(*bundle), 0);
}

// The view's own commands: "Map Device Group" (33108) and the site devices
// (34206) draw what the engineer picks in the device panel's chooser.
TEST_F(MapDiagramsTest, TheGroupAndSiteCommandsDrawWhatIsChosen) {
    devicepanel::RegisterCentre();
    const struct {
        UINT command;
        const char* chosen;
    } rows[] = {
        {CTopologyView::kCmdMapDeviceGroup, "WAN Edge Routers"},
        {CTopologyView::kCmdDiagramSiteDevices, "Branch"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        std::vector<std::string> expected;
        if (const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(row.chosen))
            for (const DeviceEntry& e : group->GetDeviceList())
                expected.push_back(e.name);
        if (const Site* site = devicedata::FindWorkspaceSite(row.chosen))
            for (const DeviceEntry& e : site->GetDeviceList())
                expected.push_back(e.name);
        ASSERT_FALSE(expected.empty());
        CTopologyView& view = BlankPage();
        testsupport::ModalAnswerers answers;
        std::string title;
        answers.AnswerDialog("CDlgChooseGroups", [&](win32::ModalContext& d) {
            auto* dialog = static_cast<devicepanel::CDlgChooseGroups*>(static_cast<CDialog*>(d.Object()));
            title = d.Caption();
            EXPECT_TRUE(dialog->Choose(row.chosen));
            d.Press(IDOK);
        });
        const std::size_t steps = UndoCount(view);
        view.SendMessage(WM_COMMAND, row.command, 0);
        testsupport::PumpEvents(5);
        if (row.command == CTopologyView::kCmdMapDeviceGroup) {
            EXPECT_EQ(title, CTopologyView::kMapDeviceGroupTitle);
        }
        for (const std::string& name : expected)
            EXPECT_NE(view.GetNetMap()->GetMapCompFinder().FindDevice(name), nullptr) << name;
        EXPECT_EQ(view.GetNetMap()->GetRealDevices().size(), expected.size());
        EXPECT_EQ(UndoCount(view), steps + 1);
    }
}

} // namespace
