// What other modules draw onto a page through its view (link groups and
// their titles, IP SLA links, unknown devices on a LAN, layer-2 relations),
// on real page views of sample maps under a copy of the sample workspace.
#include "MapViewFixture.h"

#include "maps/MapDrawing.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"

#include <QTextBlock>
#include <QTextDocument>

#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace maptest;
using canvas::CNetMap;

namespace {

// Opens a page from a package, calls one drawing method of its view, then reads the result back
// from the map and from the undo counter. The helpers look at the map itself and not at return
// values, so a method that reports success without drawing still fails its test. Deleted
// components can stay in the component list, which is why the loops over that list skip those with
// IsDeleted set. Undo counts are compared as well as components, because a drawing has to reach
// the undo history as one step, and a refused or repeated one as none.
class MapDrawingTest : public WorkspaceMapViewTest {
protected:
    // A package of one empty page of the type.
    fs::path BlankPackage(const std::string& name, int mapType) {
        // The name ends up in the source folder, the page file, the page's name attribute and the
        // package file, so calls within one test need different names or they would write over
        // each other. The file extension and the type attribute both come from mapType and so
        // agree.
        const fs::path folder = Dir() / ("src-" + name);
        fs::create_directories(folder / "DGraphs");
        // The stream is a temporary: it is destroyed at the semicolon, which flushes and closes
        // the page file before Zip reads the folder.
        std::ofstream(folder / "DGraphs" / (name + canvas::PageExtension(mapType)))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetMap version=\"1\" id=\"0100000000009001\" "
               "name=\""
            << name << "\" type=\"" << mapType << "\" status=\"5\" width=\"2000\" height=\"1500\"/>\n";
        const fs::path pkg = Dir() / (name + ".map");
        // EXPECT and not ASSERT, since a function that returns a value cannot use the ASSERT
        // macros. After a failure the path is still returned, and the caller's check of w.opened
        // ends the test.
        EXPECT_TRUE(canvas::MapPackage::Zip(folder, pkg)) << QVLastError::Instance()->GetLastErrorText();
        return pkg;
    }

    static std::size_t UndoCount(CTopologyView& view) {
        return view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    static std::vector<canvas::CCompDevice*> Devices(const CNetMap& map) { return map.GetRealDevices(); }
    // Counts links, labels and text boxes as well as devices, so an unchanged count shows that
    // nothing of any type was added.
    static std::size_t LiveCount(const CNetMap& map) {
        std::size_t n = 0;
        for (const auto& c : map.GetComponentList())
            n += !c->IsDeleted();
        return n;
    }
    // The live link between the two devices, whatever the port names.
    static const canvas::CCompLink* LinkBetween(const CNetMap& map, const std::string& a,
                                                const std::string& b) {
        // Either device may be stored at end 0, so both directions are tried: with e = 0 the link
        // has a at end 0 and b at end 1, with e = 1 the reverse. Names are compared without regard
        // to case. The first match is returned even if the two are joined by several links, and
        // null if there is none.
        for (const canvas::CCompLink* link : map.GetLinksOf(a))
            for (int e = 0; e < 2; ++e)
                if (StlHelper::iequals(link->GetDevName(e), a) &&
                    StlHelper::iequals(link->GetDevName(1 - e), b))
                    return link;
        return nullptr;
    }
    static void ExpectNoOverlap(const CNetMap& map) {
        // Compares device symbols and rich text boxes; links and labels are left out of the check.
        // The inner loop starts at i + 1, so each pair is tested once and no box against itself.
        // Boxes that merely touch pass, because QRect::intersects needs a shared pixel.
        std::vector<const canvas::CCompBase*> boxes;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() &&
                (c->GetBaseType() == canvas::kBaseDevice || c->GetType() == canvas::kTypeRichText))
                boxes.push_back(c.get());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i]->GetRect().intersects(boxes[j]->GetRect()))
                    << boxes[i]->GetName() << " and " << boxes[j]->GetName();
    }

    // Two layer-3 links of the workspace among the HQ devices, a lone
    // workspace device and a lone device the workspace does not know.
    LinkGroup SampleGroup() {
        std::vector<LinkEntry> links;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // The size condition stops collecting after two links, and the check below reports a
        // workspace that offers fewer.
        for (const LinkEntry& l : Topo()->GetLinks())
            if (l.kind == LinkEntry::Kind::L3 && l.device1.rfind("HQ-", 0) == 0 &&
                l.device2.rfind("HQ-", 0) == 0 && links.size() < 2)
                links.push_back(l);
        EXPECT_EQ(links.size(), 2u);
        LinkGroup group(QVGuid2(static_cast<std::int64_t>(77)), "Core links");
        // The group mixes links with devices that have no link, so drawing it has to cover both.
        // The test of DrawLinkGroup expects BR-SRV1 to appear as an end system and GHOST-1 as an
        // unknown device.
        group.AddStaticEntries(links, {{"BR-SRV1", 1004}, {"GHOST-1", 0}});
        return group;
    }
};

} // namespace

// The two refused rows each change one condition of the row that draws: one passes no group, the
// other uses a layer-2 page.
TEST_F(MapDrawingTest, ALinkGroupIsDrawnLaidOutAsOneStepOnlyOnADesignPage) {
    const LinkGroup group = SampleGroup();
    struct Case {
        const char* what;
        int mapType;
        bool withGroup;
        bool drawn;
    } cases[] = {
        {"design page", canvas::kMapL3, true, true},
        {"null group", canvas::kMapL3, false, false},
        {"layer-2 page", canvas::kMapL2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two rows share a map type, so it is the row's text that keeps their packages
        // apart. A fresh page for each row also lets the undo counts below be absolute numbers.
        MapWindow& w =
            Open(BlankPackage(std::string("Group") + std::to_string(c.mapType) + c.what, c.mapType));
        ASSERT_TRUE(w.opened);
        CTopologyView& view = *w.Page();
        CNetMap& map = *w.Map();
        const std::size_t live = LiveCount(map);
        EXPECT_EQ(view.DrawLinkGroup(c.withGroup ? &group : nullptr, true, false), c.drawn);
        // A refusal must leave no trace: no component added and no empty step in the undo history.
        if (!c.drawn) {
            EXPECT_EQ(LiveCount(map), live);
            EXPECT_EQ(UndoCount(view), 0u);
            continue;
        }
        const InterfaceTypeCfg& ifs = InterfaceTypeCfg::Instance();
        for (const LinkEntry& l : group.GetLinkEntries()) {
            const canvas::CCompLink* link = LinkBetween(map, l.device1, l.device2);
            ASSERT_NE(link, nullptr) << l.device1 << " - " << l.device2;
            // The link may be stored in either direction, so e is first set to the end that holds
            // device1, and 1 - e is then the end of device2. Ports are compared through
            // InterfaceTypeCfg and not as strings, so the page need not spell an interface as the
            // workspace does.
            const int e = StlHelper::iequals(link->GetDevName(0), l.device1) ? 0 : 1;
            EXPECT_TRUE(ifs.sameInterface(link->GetPortName(e), l.interface1)) << link->GetPortName(e);
            EXPECT_TRUE(ifs.sameInterface(link->GetPortName(1 - e), l.interface2))
                << link->GetPortName(1 - e);
            EXPECT_EQ(map.GetMapCompFinder().FindDevice(l.device1)->GetType(),
                      Topo()->GetDeviceMainType(l.device1));
        }
        ASSERT_NE(map.GetMapCompFinder().FindDevice("BR-SRV1"), nullptr);
        EXPECT_EQ(map.GetMapCompFinder().FindDevice("BR-SRV1")->GetType(), canvas::kTypeEndSystem);
        ASSERT_NE(map.GetMapCompFinder().FindDevice("GHOST-1"), nullptr);
        EXPECT_EQ(map.GetMapCompFinder().FindDevice("GHOST-1")->GetType(), canvas::kTypeUnknownDevice);
        ExpectNoOverlap(map);
        EXPECT_EQ(UndoCount(view), 1u);
        EXPECT_TRUE(w.doc->IsModified());

        // Drawn again: nothing new, no further step.
        const std::size_t drawnCount = LiveCount(map);
        // The same call returned true before. The result therefore says whether something was
        // drawn, not whether the group is on the page.
        EXPECT_FALSE(view.DrawLinkGroup(&group, true, false));
        EXPECT_EQ(LiveCount(map), drawnCount);
        EXPECT_EQ(UndoCount(view), 1u);

        // One undo takes the whole drawing back.
        view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
        // The page started without devices, so one undo must remove them all; the live count also
        // covers the links that came with them.
        EXPECT_TRUE(Devices(map).empty());
        EXPECT_EQ(LiveCount(map), live);
    }
}

TEST_F(MapDrawingTest, TheTitleBoxSitsAtTheWindowRectangleAndTheDevicesBelowIt) {
    const LinkGroup group = SampleGroup();
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        MapWindow& w = Open(BlankPackage("Title" + std::to_string(static_cast<int>(zoom)), canvas::kMapL3));
        ASSERT_TRUE(w.opened);
        CTopologyView& view = *w.Page();
        CNetMap& map = *w.Map();
        // The zoom has to be set before the title is added, because the box is converted from
        // window units with the zoom active at that moment.
        map.SetActiveZoom(zoom);
        view.AddLinkGroupTitle(group, "Links of the core");
        const canvas::CCompRichText* title = nullptr;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeRichText)
                title = static_cast<const canvas::CCompRichText*>(c.get());
        ASSERT_NE(title, nullptr);
        // QRect built from two corner points includes both, hence the - 1 on the right and bottom.
        // At zoom 1 the box runs from (100, 50) to (599, 149), which is 500 by 100; at zoom 2 from
        // (50, 25) to (299, 74), which is 250 by 50.
        const QRect expected(QPoint(qRound(100 / zoom), qRound(50 / zoom)),
                             QPoint(qRound(600 / zoom) - 1, qRound(150 / zoom) - 1));
        EXPECT_EQ(title->GetRect(), expected);
        EXPECT_EQ(title->GetPlainText(), "Core links\nLinks of the core");
        EXPECT_EQ(title->GetFillColor(), QColor(Qt::white));
        EXPECT_EQ(title->GetFrameColor(), QColor(Qt::white));
        EXPECT_EQ(title->GetFrameWidth(), 0);
        EXPECT_EQ(UndoCount(view), 1u);

        // The title is already on the page when the group is drawn, so the layout has to take it
        // into account. The comparison below is strict because QRect::bottom() is still a row of
        // the box.
        ASSERT_TRUE(view.DrawLinkGroup(&group, true, false));
        for (const canvas::CCompDevice* d : Devices(map))
            EXPECT_GT(d->GetRect().top(), title->GetRect().bottom()) << d->GetName();
        ExpectNoOverlap(map);
    }
}

TEST(LinkGroupTitle, TheNameLineIsBlueBoldCentredAndTheRestArialLeft) {
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(maps::LinkGroupTitleHtml("WAN", "two lines\nof text")));
    // One block for the name and one for each line of the text: the line feed must start a new
    // paragraph, or the alignment checks below would not see the second line separately.
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock name = doc.firstBlock();
    EXPECT_EQ(name.text(), "WAN");
    // A block's alignment can carry vertical flags too, so the mask keeps the horizontal part for
    // the comparison.
    EXPECT_EQ(name.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Character formatting set inside the paragraph belongs to its text fragments, so the format
    // is read from the first fragment and not from the block.
    const QTextCharFormat nameFormat = name.begin().fragment().charFormat();
    EXPECT_EQ(nameFormat.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(nameFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(nameFormat.fontPointSize(), 10);
    for (QTextBlock b = name.next(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.text().toStdString());
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        const QTextCharFormat f = b.begin().fragment().charFormat();
        // value(0) gives an empty string when no family is set, so a missing font fails the
        // comparison and does not read past the list.
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Arial");
        EXPECT_EQ(f.fontPointSize(), 8);
        EXPECT_EQ(f.foreground().color(), QColor(0, 0, 0));
        EXPECT_NE(f.fontWeight(), QFont::Bold);
    }
}

// The rows run in order on one page and build on each other: the second repeats the first and must
// find its link. It still returns true with no new step, so here true means the link is on the
// page, unlike DrawLinkGroup, which returns false for a repeat. The last row differs from its
// source only in case and counts as the same device.
TEST_F(MapDrawingTest, AnIpSlaLinkAddsMissingDevicesAndIsDrawnOnce) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    const std::string text = "IP SLA 12, 10.9.9.9";
    struct Case {
        const char* what;
        const char* source;
        const char* target;
        bool result;
        int newDevices;
        int newSteps;
    } cases[] = {
        {"both on the page", "HQ-CORE1", "HQ-CORE2", true, 0, 1},
        {"drawn before", "HQ-CORE1", "HQ-CORE2", true, 0, 0},
        {"both missing", "BR-WAN-R1", "10.9.9.9", true, 2, 1},
        {"no source", "", "HQ-CORE2", false, 0, 0},
        {"the same device", "HQ-CORE1", "hq-core1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t devices = Devices(map).size();
        const std::size_t steps = UndoCount(view);
        EXPECT_EQ(view.DrawIpSlaLink(c.source, c.target, "12", "10.9.9.9"), c.result);
        EXPECT_EQ(Devices(map).size(), devices + c.newDevices);
        EXPECT_EQ(UndoCount(view), steps + c.newSteps);
        if (!c.result)
            continue;
        // The page may link the two already; the IP SLA link is one more.
        const canvas::CCompLink* link = nullptr;
        int slaLinks = 0;
        // The text at port 0 tells the IP SLA link from ordinary links between the same devices.
        // Counting the matches, and not stopping at the first, is what shows that the repeated row
        // drew no second one.
        for (const canvas::CCompLink* l : map.GetLinksOf(c.source))
            if (l->GetPortName(0) == text) {
                link = l;
                ++slaLinks;
            }
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(slaLinks, 1);
        EXPECT_TRUE(StlHelper::iequals(link->GetDevName(0), c.source));
        EXPECT_TRUE(StlHelper::iequals(link->GetDevName(1), c.target));
        int labels = 0;
        for (const auto& comp : map.GetComponentList())
            if (!comp->IsDeleted() && comp->GetType() == canvas::kTypeLabel) {
                const auto& l = static_cast<const canvas::CCompLabel&>(*comp);
                // A label belongs to a link through the link's name. It must carry exactly this
                // one text, and a repeated request must not add another label.
                labels +=
                    l.GetOwnerName() == link->GetName() && l.GetTexts() == std::vector<std::string>{text};
            }
        EXPECT_EQ(labels, 1);
    }
    // The devices drawn anew: the workspace's router under its own type, the
    // address as an end system 300 units right of it, both clear of the rest.
    const canvas::CCompDevice* source = map.GetMapCompFinder().FindDevice("BR-WAN-R1");
    const canvas::CCompDevice* target = map.GetMapCompFinder().FindDevice("10.9.9.9");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(source->GetType(), canvas::kTypeRouter);
    EXPECT_EQ(target->GetType(), canvas::kTypeEndSystem);
    // At least 300, not exactly: the check leaves room for a target that is placed further right.
    EXPECT_GE(target->GetRect().left(), source->GetRect().right() + 300);
    ExpectNoOverlap(map);

    // Undo takes the last drawing back whole.
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    // The last two rows added no step, so the newest step is still the one that drew both missing
    // devices, and a single undo removes the pair.
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("BR-WAN-R1"), nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("10.9.9.9"), nullptr);

    CTopologyView bare; // no map
    EXPECT_FALSE(bare.DrawIpSlaLink("A", "B", "1", "2"));
}

TEST_F(MapDrawingTest, AnUnknownDeviceGoesToAFreeSpotAndIsLinkedToItsLan) {
    MapWindow& w = Open(SamplePackage("Branch Access"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    const canvas::CCompDevice* dist1 = map.GetMapCompFinder().FindDevice("BR-DIST1");
    ASSERT_NE(dist1, nullptr);
    struct Case {
        const char* name;
        bool linkedToDist1;
    } cases[] = {{"10.2.10.77", true}, {"printer-3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point goes in as a wish and comes back as the place used. It starts on the corner of
        // BR-DIST1, so the device cannot be put there without overlapping, and the view has to
        // look for another spot and write it back.
        CPoint point(dist1->GetRect().left(), dist1->GetRect().top()); // taken
        const std::size_t steps = UndoCount(view);
        view.AddUnknownDeviceOnLan(c.name, point);
        const canvas::CCompDevice* added = map.GetMapCompFinder().FindDevice(c.name);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetType(), canvas::kTypeUnknownDevice);
        EXPECT_EQ(added->GetRect().topLeft(), QPoint(point.x, point.y)) << "the point follows the device";
        EXPECT_EQ(LinkBetween(map, "BR-DIST1", c.name) != nullptr, c.linkedToDist1);
        // The first row draws a device and a link, the second a device alone; either way it is one
        // step.
        EXPECT_EQ(UndoCount(view), steps + 1);
        ExpectNoOverlap(map);

        // Asked again: the device is not drawn twice.
        CPoint again(0, 0);
        view.AddUnknownDeviceOnLan(c.name, again);
        // The point started at (0, 0), so equality shows that the view reported where the existing
        // device stands and did not just leave the argument untouched.
        EXPECT_EQ(again, point);
        int copies = 0;
        for (const auto& comp : map.GetComponentList())
            copies += !comp->IsDeleted() && comp->GetName() == c.name;
        EXPECT_EQ(copies, 1);
    }
    // A missing link was already reported in the loop; the condition just keeps the port check
    // from using a null pointer.
    if (const canvas::CCompLink* link = LinkBetween(map, "BR-DIST1", "10.2.10.77")) {
        const int e = link->GetDevName(0) == "BR-DIST1" ? 0 : 1;
        EXPECT_TRUE(InterfaceTypeCfg::Instance().sameInterface(link->GetPortName(e), "Vlan10"))
            << link->GetPortName(e);
    }
}

TEST_F(MapDrawingTest, LayerTwoRelationsDrawTheirKnownEndsOnALayerTwoPage) {
    MapWindow& w = Open(SamplePackage("Branch Access"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    const auto relation = [](const char* a, const char* pa, int ta, const char* b, const char* pb, int tb) {
        ConnectRelation r;
        r.deviceA = a;
        r.interfaceA = pa;
        r.deviceTypeA = ta;
        r.deviceB = b;
        r.interfaceB = pb;
        r.deviceTypeB = tb;
        return r;
    };
    struct Case {
        const char* what;
        ConnectRelation relation;
        std::vector<std::string> drawn; // devices the page shows afterwards
        const char* linkedA;            // a link expected between these two
        const char* linkedB;
        bool refused; // told that no device is in the workspace
    } cases[] = {
        {"both known",
         relation("BR-CORE1", "Te1/0/3", 2001, "BR-DIST1", "Te1/0/1", 2001),
         {"BR-CORE1", "BR-DIST1"},
         "BR-CORE1",
         "BR-DIST1",
         false},
        {"an end system and a switch",
         relation("HOST-A", "", 1004, "BR-ACC1", "Gi1/0/5", 1009),
         {"HOST-A"},
         "HOST-A",
         "BR-ACC1",
         false},
        {"only one end known",
         relation("BR-CORE2", "Te1/0/3", 2001, "NOT-THERE", "Gi0/0", -1),
         {"BR-CORE2"},
         nullptr,
         nullptr,
         false},
        {"no end known", relation("X-1", "Gi0/0", -1, "X-2", "Gi0/1", -1), {}, nullptr, nullptr, true},
    };
    // The page is not reopened between rows, so earlier drawings remain and the counts are read
    // anew each time. Every row drops at the same point, which makes the overlap check after the
    // loop a test of how later drops avoid earlier ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> boxes;
        testsupport::ModalAnswerers answers;
        answers.RecordMessageBoxes(boxes);
        const std::size_t steps = UndoCount(view);
        const std::size_t devices = Devices(map).size();
        view.DropItemsAsDevices({c.relation}, 400, 300);
        for (const std::string& name : c.drawn)
            EXPECT_NE(map.GetMapCompFinder().FindDevice(name), nullptr) << name;
        // The rows that expect no link hold null here, and a std::string must not be built from a
        // null pointer.
        if (c.linkedA) {
            EXPECT_NE(LinkBetween(map, c.linkedA, c.linkedB), nullptr);
        }
        EXPECT_EQ(map.GetMapCompFinder().FindDevice("NOT-THERE"), nullptr);
        if (c.refused) {
            // Comparing the whole list also proves that the message appeared once and that no
            // other box came up.
            EXPECT_EQ(boxes, std::vector<std::string>{CTopologyView::kNoDeviceInWorkspace});
            EXPECT_EQ(UndoCount(view), steps);
            EXPECT_EQ(Devices(map).size(), devices);
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(UndoCount(view), steps + 1);
        }
    }
    ExpectNoOverlap(map);
}

TEST_F(MapDrawingTest, OffALayerTwoPageTheDropAsksForANewLayerTwoPage) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    ConnectRelation r;
    r.deviceA = "BR-CORE1";
    r.interfaceA = "Te1/0/3";
    r.deviceB = "BR-DIST1";
    r.interfaceB = "Te1/0/1";
    const int pages = w.tabs->GetPageCount();
    const std::size_t live = LiveCount(*w.Map());
    {
        testsupport::ModalAnswerers answers;
        answers.AnswerMessageBox(CTopologyView::kAskCreateL2Page, IDNO);
        view.DropItemsAsDevices({r}, 300, 300);
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_EQ(w.tabs->GetPageCount(), pages);
    EXPECT_EQ(LiveCount(*w.Map()), live);
    {
        testsupport::ModalAnswerers answers;
        answers.AnswerMessageBox(CTopologyView::kAskCreateL2Page, IDYES);
        view.DropItemsAsDevices({r}, 300, 300);
    }
    ASSERT_EQ(w.tabs->GetPageCount(), pages + 1);
    // The current page is fetched again because the new page has taken over from the one view
    // refers to. The relation must be drawn on the new page, while view still gives access to the
    // old one for the last check.
    CTopologyView* page = w.Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page, &view);
    ASSERT_EQ(page->GetNetMap()->GetNetMapType(), canvas::kMapL2);
    EXPECT_NE(LinkBetween(*page->GetNetMap(), "BR-CORE1", "BR-DIST1"), nullptr);
    EXPECT_EQ(view.GetNetMap()->GetMapCompFinder().FindDevice("BR-CORE1"), nullptr)
        << "the design page is left";
}

TEST_F(MapDrawingTest, ThePageIsLookedUpByItsPackageAndItsName) {
    const fs::path package = SamplePackage("Sample Network");
    MapWindow& w = Open(package);
    ASSERT_TRUE(w.opened);
    // The start values make sure that the call really writes both strings.
    std::string first = "stale", second = "stale";
    ASSERT_TRUE(w.Page()->GetViewKeys(first, second));
    EXPECT_EQ(first, w.doc->GetMapPath().GetZipPath().string());
    EXPECT_EQ(fs::path(first).filename(), package.filename());
    EXPECT_EQ(second, w.Map()->GetName());
    // Every page of the map has keys of its own.
    std::vector<CWnd*> pages;
    w.tabs->GetPageWindows(pages);
    ASSERT_GE(pages.size(), 2u);
    std::set<std::string> seconds;
    for (CWnd* p : pages) {
        std::string a, b;
        ASSERT_TRUE(dynamic_cast<CTopologyView*>(p)->GetViewKeys(a, b));
        EXPECT_EQ(a, first);
        seconds.insert(b);
    }
    // A set drops duplicates, so equal sizes mean that no two pages share the second key. The
    // first key is the same for all of them, which leaves the second to tell them apart.
    EXPECT_EQ(seconds.size(), pages.size());

    CTopologyView bare;
    // Both strings hold real keys from the calls above, so a failing call has to clear them and
    // not leave the old page's keys behind.
    EXPECT_FALSE(bare.GetViewKeys(first, second));
    EXPECT_TRUE(first.empty() && second.empty());
}

TEST_F(MapDrawingTest, SelectingDevicesByNameDrawsTheMissingWorkspaceDevicesAndSelectsAll) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CCompDevice* core = map.GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    const QRect coreAt = core->GetRect();
    const std::size_t devices = Devices(map).size();

    // The result counts the devices drawn, not those selected: hq-core1 is found on the page
    // despite its case, BR-WAN-R1 is added, and the unknown name is passed over, which gives 1
    // with two devices selected.
    EXPECT_EQ(view.SelectDevicesByName({"hq-core1", "BR-WAN-R1", "NO-SUCH-DEVICE"}, false), 1);
    EXPECT_EQ(Devices(map).size(), devices + 1);
    const canvas::CCompDevice* wan = map.GetMapCompFinder().FindDevice("BR-WAN-R1");
    ASSERT_NE(wan, nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("NO-SUCH-DEVICE"), nullptr);
    const auto& selection = view.GetMapEditCtrl()->GetSelectObjectList();
    // Compared as sets, because the order of the selection does not matter here.
    EXPECT_EQ(std::set<const canvas::CCompBase*>(selection.begin(), selection.end()),
              (std::set<const canvas::CCompBase*>{core, wan}));
    EXPECT_EQ(core->GetRect(), coreAt) << "without the whole-map layout the page keeps its places";
    EXPECT_EQ(UndoCount(view), 1u);
    ExpectNoOverlap(map);

    // Nothing missing: no device and no step added, the selection still made.
    EXPECT_EQ(view.SelectDevicesByName({"HQ-CORE2"}, true), 0);
    EXPECT_EQ(view.GetMapEditCtrl()->GetSelectCount(), 1);
    EXPECT_EQ(UndoCount(view), 1u);
}
