// Page files: what is saved comes back the same, and a bad file is refused
// with its name while the page in memory stays whole.
#include "TestMaps.h"

#include "canvas/CompMonitor.h"
#include "canvas/CompPath.h"
#include "canvas/MapPageXml.h"
#include "canvas/PathGeometry.h"
#include "canvas/XCommands.h"
#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace canvas;
using namespace canvas::test;
namespace fs = std::filesystem;

namespace {

// Fills a page with many kinds of components and explicit styles, so that a property lost on the
// way to the file and back shows up in the tests below.
void BuildFullPage(CNetMap& map) {
    BuildTriangle(map);
    map.SetName("Core");
    map.AssignNewGuid();
    map.SetBackColor(QColor(250, 250, 240));
    map.SetActiveZoom(1.5);
    map.SetShowMngIp(true);
    map.SetShowDevType(true);
    map.SetShowVendorModel(true);
    auto site = std::make_unique<CCompSite>();
    // These characters have a meaning in XML and must be escaped on writing and restored on
    // reading.
    site->SetName("HQ & <Lab>");
    site->SetRect(QRect(50, 50, 400, 300));
    site->SetAlias("HQ(L0)");
    site->SetDescription("18 devices");
    site->ShowDescription(true);
    site->SetTitleFont("Arial,-1,14,5,700,0,0,0,0,0");
    map.AddComponent(std::move(site));
    auto group = std::make_unique<CCompDeviceGroup>();
    group->SetName("WAN Edge Routers");
    group->SetRect(QRect(700, 50, 120, 120));
    group->SetFillColor(QColor(200, 220, 240));
    map.AddComponent(std::move(group));
    auto text = std::make_unique<CCompText>();
    // Line breaks and quotes belong to the text and must come back unchanged.
    text->SetText("line one\nline \"two\"");
    text->SetRect(QRect(10, 400, 200, 40));
    text->SetAlignment(1);
    text->SetFont("Serif,14,-1,5,700,1,0,0,0,0");
    map.AddComponent(std::move(text));
    auto label = std::make_unique<CCompLabel>();
    label->SetOwnerName("R1");
    label->SetTexts({"10.0.0.1", "uptime 3d"});
    label->SetAlarm(true);
    label->SetRect(QRect(60, 130, 80, 30));
    map.AddComponent(std::move(label));
    auto port = std::make_unique<CCompSwitchPort>();
    port->SetName("Fa0/1");
    port->SetSwitchName("R2");
    port->SetRect(QRect(330, 120, 10, 10));
    map.AddComponent(std::move(port));
    // Drawn shapes with their styles, and a styled link.
    auto line = std::make_unique<CCompSimple>(kShapeLine);
    // Drawn from right to left on purpose; after a reload the line reports its left end,
    // (500,180), first.
    line->SetLine(QPoint(600, 100), QPoint(500, 180));
    line->SetLineColor(QColor(200, 0, 0));
    line->SetLineWidth(3);
    line->SetDashStyle(2);
    line->SetArrowStyle(3);
    map.AddComponent(std::move(line));
    auto ellipse = std::make_unique<CCompSimple>(kShapeEllipse);
    ellipse->SetRect(QRect(600, 300, 80, 40));
    ellipse->SetFillColor(QColor(10, 200, 10));
    map.AddComponent(std::move(ellipse));
    // Styles only the first link found and leaves the rest as they were, so the page holds both
    // styled and unstyled links.
    for (const auto& c : map.GetComponentList())
        if (auto* link = dynamic_cast<CCompLink*>(c.get())) {
            link->SetDashStyle(1);
            link->SetArrowStyle(11);
            break;
        }
}

// A calculated path over the full page: a branch that reached and one that
// ended in a discard, and the path object that lists them.
void AddPath(CNetMap& map) {
    // One id ties the path together: the branches carry it as their path id and the path object
    // has it as its own.
    const ObjectId pathId = NewObjectId();
    for (int b = 0; b < 2; ++b) {
        auto link = std::make_unique<CPathLinkBezier>();
        link->SetName("R1 to R3 #" + std::to_string(b + 1));
        link->SetPathId(pathId);
        link->SetBranch(b);
        link->SetSource("10.0.0.1");
        link->SetDestination("10.9.0.1");
        link->SetColor(QColor(31, 119, 180));
        // The first hop has only an outgoing side and the last only an incoming one. The second
        // branch writes "r3" in lower case, to show that hops find their devices without regard to
        // case.
        link->SetHops(
            {{"R1", "", "", "Gi0/1", "10.0.12.1", "10.0.12.2", "O 10.9.0.0/16 via 10.0.12.2, Gi0/1"},
             {b == 0 ? "R2" : "r3", "Gi0/2", "10.0.12.2", "", "", "", "C 10.9.0.0/16 & <x>"}});
        // Only the second branch gets an end and a reason; the first is left with what a new
        // branch has.
        if (b == 1) {
            link->SetEnd("discard");
            link->SetReason(
                "R3 has no route to 10.9.0.1 (it discards it: \"O 10.9.0.0/16 is a summary, Null0\").");
        }
        map.AddComponent(std::move(link));
    }
    auto path = std::make_unique<CCompPathlet>();
    path->SetId(pathId);
    path->SetName("Path: R1 to R3");
    path->SetSource("10.0.0.1");
    path->SetDestination("10.9.0.1");
    path->SetLines({"1. reached, 2 hops: R1 > R2", "2. discard, 2 hops: R1 > r3"});
    path->SetRect(QRect(10, 500, 300, 54));
    map.AddComponent(std::move(path));
}

// The written document serves as a fingerprint of the whole page, so two pages can be compared
// without listing every property.
std::string Dump(const CNetMap& map) {
    return MapPageXml::Write(map);
}

} // namespace

TEST(PageFile, SaveAndReloadGivesTheSameModel) {
    const fs::path dir = TempDir("page");
    CNetMap map;
    BuildFullPage(map);
    AddPath(map);
    map.GetComponentList()[0]->SetState(0x201);
    map.GetMapCompFinder().FindDevice("R1")->SetBackColor(QColor(255, 200, 0));
    // A deleted component is not saved.
    AddDevice(map, "Gone", 500, 500)->SetDeleted(true);
    map.SetFullName(dir / "Core.dgraph");
    ASSERT_TRUE(map.Save()) << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(map.GetStatus(), kStatusComplete);

    CNetMap back;
    back.SetFullName(map.GetFullName());
    ASSERT_TRUE(back.Load()) << QVLastError::Instance()->GetLastErrorText();
    EXPECT_EQ(back.GetId(), map.GetId());
    EXPECT_EQ(back.GetName(), "Core");
    EXPECT_EQ(back.GetActiveZoom(), 1.5);
    // One fewer, because the deleted device is still in the list in memory but not in the file.
    EXPECT_EQ(back.GetComponentList().size(), map.GetComponentList().size() - 1);
    EXPECT_EQ(back.GetMapCompFinder().FindDevice("Gone"), nullptr);
    const auto* link = back.GetMapCompFinder().FindLink("r3", "ETH0", "R2", "Gi0/2");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(back.GetMapCompFinder().FindSwitchPort("R2", "Fa0/1")->GetRect(), QRect(330, 120, 10, 10));
    std::vector<const CCompSimple*> shapes;
    for (const auto& c : back.GetComponentList())
        if (auto* shape = dynamic_cast<const CCompSimple*>(c.get()))
            shapes.push_back(shape);
    // The components come back in their saved order, so the first shape is the line and the second
    // the ellipse. ASSERT guards the indexing below.
    ASSERT_EQ(shapes.size(), 2u);
    QPoint a, b;
    // The line was set from (600,100) to (500,180); the ends come back swapped but the line is the
    // same.
    shapes[0]->GetLine(a, b);
    EXPECT_EQ(a, QPoint(500, 180));
    EXPECT_EQ(b, QPoint(600, 100));
    EXPECT_EQ(shapes[0]->GetLineColor(), QColor(200, 0, 0));
    EXPECT_EQ(shapes[0]->GetLineWidth(), 3);
    EXPECT_EQ(shapes[0]->GetDashStyle(), 2);
    EXPECT_EQ(shapes[0]->GetArrowStyle(), 3);
    EXPECT_FALSE(shapes[0]->IsFilled());
    EXPECT_TRUE(shapes[1]->IsFilled());
    EXPECT_EQ(shapes[1]->GetFillColor(), QColor(10, 200, 10));
    for (const auto& c : back.GetComponentList())
        if (auto* text = dynamic_cast<const CCompText*>(c.get()))
            EXPECT_TRUE(text->GetAlignment() == 1 && text->GetFont() == "Serif,14,-1,5,700,1,0,0,0,0")
                << "a text keeps its alignment and font";
    // Sites keep their texts and fonts; device groups and device colours come back.
    for (const auto& c : back.GetComponentList())
        if (auto* site = dynamic_cast<const CCompSite*>(c.get())) {
            // The title is the alias, not the name "HQ & <Lab>", since an alias was set.
            EXPECT_EQ(site->GetTitle(), "HQ(L0)");
            EXPECT_EQ(site->GetDescription(), "18 devices");
            EXPECT_TRUE(site->IsDescriptionShown());
            EXPECT_EQ(site->GetTitleFont(), "Arial,-1,14,5,700,0,0,0,0,0");
        } else if (auto* group = dynamic_cast<const CCompDeviceGroup*>(c.get())) {
            EXPECT_EQ(group->GetName(), "WAN Edge Routers");
            EXPECT_EQ(group->GetFillColor(), QColor(200, 220, 240));
        }
    EXPECT_EQ(back.GetMapCompFinder().FindDevice("R1")->GetBackColor(), QColor(255, 200, 0));
    // A device without a colour must come back without one, not with black or white.
    EXPECT_FALSE(back.GetMapCompFinder().FindDevice("R2")->GetBackColor().isValid());
    // Writing the reloaded page gives the same document, byte for byte.
    EXPECT_EQ(Dump(back), Dump(map));
    // The path comes back with its branches in order, their hops and ends.
    ASSERT_EQ(back.GetPathlets().size(), 1u);
    const CCompPathlet& path = *back.GetPathlets().front();
    EXPECT_EQ(path.GetLines().size(), 2u);
    // The branches arrive sorted by their place, so index 1 is the discarded one.
    const std::vector<CPathLinkBezier*> branches = back.GetPathLinks(path.GetId());
    ASSERT_EQ(branches.size(), 2u);
    EXPECT_EQ(branches[1]->GetEnd(), "discard");
    EXPECT_FALSE(branches[1]->GetReason().empty());
    EXPECT_EQ(branches[0]->GetHops().front().route, "O 10.9.0.0/16 via 10.0.12.2, Gi0/1");
    EXPECT_EQ(branches[0]->GetHops().back().route, "C 10.9.0.0/16 & <x>");
    fs::remove_all(dir);
}

// A branch is drawn over the devices it names, bowed aside by its place, and
// is hit near its curve; a path is taken off the page with one undo step.
TEST(PageFile, PathBranchesRunOverTheirDevices) {
    CNetMap map;
    BuildFullPage(map);
    AddPath(map);
    const ObjectId id = map.GetPathlets().front()->GetId();
    const std::vector<CPathLinkBezier*> branches = map.GetPathLinks(id);
    ASSERT_EQ(branches.size(), 2u);
    // The curves are worked out from the page, which is searched for the device of each hop.
    const std::vector<PathCurve> first = PathLinkCurves(map, *branches[0]);
    const std::vector<PathCurve> second = PathLinkCurves(map, *branches[1]);
    // Two hops make one curve, running from the centre of the first device to that of the second.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].from, QPointF(map.GetMapCompFinder().FindDevice("R1")->Center()));
    EXPECT_EQ(first[0].to, QPointF(map.GetMapCompFinder().FindDevice("R2")->Center()));
    ASSERT_EQ(second.size(), 1u) << "device names are matched without regard to case";
    // The branch is hit at the middle of its own curve, which is bowed aside and need not lie on
    // the straight line between the devices.
    EXPECT_EQ(map.HitTest(first[0].PointAt(0.5).toPoint()), branches[0]);
    // A hop whose device the page lacks leaves its steps out.
    branches[0]->SetHops({{"R1"}, {"Elsewhere"}});
    // The only step needs both devices, so with one of them unknown there is nothing to draw, and
    // no error either.
    EXPECT_TRUE(PathLinkCurves(map, *branches[0]).empty());

    CXCmdMultiple bundle;
    // Three components go: two branches and the path object. The call removes them at once and
    // records each removal in the bundle, so the bundle only has to be undone to bring them back.
    EXPECT_EQ(map.DeletePathBezierByGuid(id, &bundle), 3);
    EXPECT_TRUE(map.GetPathlets().empty());
    EXPECT_TRUE(map.GetPathLinks(id).empty());
    bundle.Undo();
    EXPECT_EQ(map.GetPathLinks(id).size(), 2u);
    EXPECT_EQ(map.GetPathlets().size(), 1u);
}

TEST(PageFile, HeadReadsIdentityOnly) {
    const fs::path dir = TempDir("head");
    CNetMap map;
    BuildFullPage(map);
    map.SetNetMapType(kMapL2);
    map.SetFullName(dir / "x.l2map");
    ASSERT_TRUE(map.Save());
    CNetMap head;
    head.SetFullName(map.GetFullName());
    // Reads the id, type and status but builds no components, so a page can be identified without
    // loading its content.
    ASSERT_TRUE(head.LoadHead());
    EXPECT_EQ(head.GetId(), map.GetId());
    EXPECT_EQ(head.GetNetMapType(), kMapL2);
    EXPECT_EQ(head.GetStatus(), kStatusComplete);
    EXPECT_TRUE(head.GetComponentList().empty());
    fs::remove_all(dir);
}

TEST(PageFile, BadFilesAreRefusedWithTheirNameAndLoseNothing) {
    const fs::path dir = TempDir("bad");
    // Each case breaks a different rule. In the last one device A is valid and the fault comes
    // only with B's negative width, so a reader that filled the page while parsing would already
    // have lost the old content.
    struct Case {
        const char* what;
        const char* xml;
    } cases[] = {
        {"not xml", "this is not a page"},
        {"cut off", "<NetMap id=\"1\"><Device name=\"A\" x=\"1\" y=\"2\""},
        {"other root", "<Visio/>"},
        {"bad number", "<NetMap><Device name=\"A\" x=\"ten\" y=\"2\"/></NetMap>"},
        {"missing x", "<NetMap><Device name=\"A\" y=\"2\"/></NetMap>"},
        {"link with one end", "<NetMap><Link dev0=\"A\" port0=\"p\"/></NetMap>"},
        {"bad colour", "<NetMap background=\"pinkish\"/>"},
        {"bad id", "<NetMap id=\"zz\"/>"},
        {"unknown map type", "<NetMap type=\"9\"/>"},
        {"newer format", "<NetMap version=\"7\"/>"},
        {"path of a bad id", "<NetMap><PathLink path=\"zz\"/></NetMap>"},
        {"hop without device",
         "<NetMap><PathLink path=\"0000000000000001\"><Hop in=\"Gi0/1\"/></PathLink></NetMap>"},
        {"late fault", "<NetMap><Device name=\"A\" x=\"1\" y=\"1\"/><Device name=\"B\" x=\"1\" y=\"1\" "
                       "w=\"-4\"/></NetMap>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "Broken.dgraph";
        // The same file is overwritten in every round, and closes with the statement, before Load
        // opens it.
        std::ofstream(file) << c.xml;
        CNetMap map;
        BuildTriangle(map);
        map.SetFullName(file);
        // Set beforehand to show that a failed load does not clear it: changes not yet saved must
        // still count as such.
        map.SetModified(true);
        EXPECT_FALSE(map.Load());
        EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find(file.string()), std::string::npos)
            << QVLastError::Instance()->GetLastErrorText();
        // The triangle is intact: three devices and two links.
        EXPECT_EQ(map.GetComponentList().size(), 5u);
        EXPECT_TRUE(map.IsModified());
    }
    CNetMap missing;
    missing.SetFullName(dir / "none.dgraph");
    EXPECT_FALSE(missing.LoadHead());
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("none.dgraph"), std::string::npos);
    fs::remove_all(dir);
}

TEST(PageFile, UnknownElementsAreSkipped) {
    CNetMap map;
    // The unknown element comes first, so the device is found only if reading goes on after it.
    // This differs from a newer version number on the root, which is refused outright.
    ASSERT_TRUE(MapPageXml::Read("<NetMap><Future a=\"1\"/><Device name=\"A\" x=\"1\" y=\"1\"/></NetMap>",
                                 map, false, "mem"));
    EXPECT_EQ(map.GetComponentList().size(), 1u);
}

TEST(PageFile, AFailedSaveIsReportedAndKeepsThePageModified) {
    const fs::path dir = TempDir("keep");
    // A folder with something in it stands where the file should go, so it cannot simply be
    // replaced and the save has to fail.
    fs::create_directories(dir / "p.dgraph" / "in-the-way");
    CNetMap map;
    BuildTriangle(map);
    map.SetModified(true);
    map.SetFullName(dir / "p.dgraph");
    EXPECT_FALSE(map.Save());
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("p.dgraph"), std::string::npos);
    // The mark may be cleared only after a successful write, or the user could close the page and
    // lose the changes.
    EXPECT_TRUE(map.IsModified());
    // The status moves to complete only when a save succeeds.
    EXPECT_EQ(map.GetStatus(), kStatusNew);
    fs::remove_all(dir);
}

// The backgrounds and fonts of texts, notes, labels and text boxes come back
// as they were saved, transparent ones included; a page without them reads
// with each kind's own default.
TEST(PageFile, TextBackgroundsAndFontsAreKept) {
    const std::string font = "Serif,18,-1,5,700,0,0,0,0,0";
    // Qt's transparent is black with zero alpha, so a file that kept only red, green and blue
    // would bring it back as solid black. That is why the checks below look at the alpha.
    const QColor none(Qt::transparent);
    CNetMap map;
    auto* text = static_cast<CCompText*>(map.AddComponent(std::make_unique<CCompText>()));
    text->SetFillColor(QColor(51, 102, 204));
    auto* note = static_cast<CCompText*>(map.AddComponent(std::make_unique<CCompText>(kTypeMapNote)));
    note->SetFillColor(none);
    auto* label = static_cast<CCompLabel*>(map.AddComponent(std::make_unique<CCompLabel>()));
    label->SetFont(font);
    label->SetFillColor(QColor(250, 230, 120));
    auto* box = static_cast<CCompRichText*>(map.AddComponent(std::make_unique<CCompRichText>()));
    box->SetFillColor(none);
    CNetMap again;
    ASSERT_TRUE(MapPageXml::Read(MapPageXml::Write(map), again, false, "mem"));
    // The casts below go by position and do not check the type, so all four components must be
    // there in the order they were added.
    ASSERT_EQ(again.GetComponentList().size(), 4u);
    const auto& c = again.GetComponentList();
    EXPECT_EQ(static_cast<const CCompText&>(*c[0]).GetFillColor(), QColor(51, 102, 204));
    EXPECT_EQ(static_cast<const CCompText&>(*c[1]).GetFillColor().alpha(), 0) << "a transparent note";
    EXPECT_EQ(static_cast<const CCompLabel&>(*c[2]).GetFont(), font);
    EXPECT_EQ(static_cast<const CCompLabel&>(*c[2]).GetFillColor(), QColor(250, 230, 120));
    EXPECT_EQ(static_cast<const CCompRichText&>(*c[3]).GetFillColor().alpha(), 0) << "not black";

    CNetMap plain;
    ASSERT_TRUE(
        MapPageXml::Read("<NetMap><Text type=\"65\" x=\"1\" y=\"1\">n</Text><Text x=\"1\" y=\"1\">t</Text>"
                         "<Label owner=\"A\" x=\"1\" y=\"1\"/></NetMap>",
                         plain, false, "mem"));
    ASSERT_EQ(plain.GetComponentList().size(), 3u);
    // Without a stored background each kind falls back to its own default: a note gets the note's
    // fill, while the plain text beside it stays transparent.
    EXPECT_EQ(static_cast<const CCompText&>(*plain.GetComponentList()[0]).GetFillColor(),
              CCompText::DefaultFill(kTypeMapNote));
    EXPECT_EQ(static_cast<const CCompText&>(*plain.GetComponentList()[1]).GetFillColor().alpha(), 0);
    EXPECT_TRUE(static_cast<const CCompLabel&>(*plain.GetComponentList()[2]).GetFont().empty());
}

// A monitor component comes back as one, naming the same monitor, with its
// missing mark; without its element it would be dropped on saving.
TEST(PageFile, MonitorComponentsKeepTheirMonitor) {
    const fs::path dir = TempDir("monitor");
    CNetMap map;
    BuildTriangle(map);
    CCompProbe* probe = AddProbeComponent(map, QRect(400, 40, 80, 80));
    ASSERT_NE(probe, nullptr);
    // The highest bit is set, so this id does not fit a signed 64-bit number and must be written
    // and read as unsigned.
    probe->SetObjectGuid(0x8000000012345678ull);
    probe->SetObjectName("Core & <Edge>");
    // The mark is added to the state so that the other bits are kept.
    probe->SetState(probe->GetState() | kStateMonitorMissing);
    map.SetFullName(dir / "Core.dgraph");
    ASSERT_TRUE(map.Save()) << QVLastError::Instance()->GetLastErrorText();

    CNetMap back;
    back.SetFullName(map.GetFullName());
    ASSERT_TRUE(back.Load()) << QVLastError::Instance()->GetLastErrorText();
    // The lookup goes by the monitor's id, so finding the component also proves that the id
    // survived the file.
    const CCompProbe* again = FindMonitorComp(back, 0x8000000012345678ull);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetBaseType(), kBaseMonitor);
    EXPECT_EQ(again->GetObjectName(), "Core & <Edge>");
    EXPECT_EQ(again->GetRect(), QRect(400, 40, 80, 80));
    EXPECT_TRUE(again->IsMonitorMissing());
    EXPECT_EQ(Dump(back), Dump(map));
    // A locked page takes no new component.
    back.Lock();
    // Locking blocks this way of adding as well: the call returns null and no component is made.
    EXPECT_EQ(AddProbeComponent(back, QRect(0, 0, 80, 80)), nullptr);
    fs::remove_all(dir);
}
