// Linking along link groups, link-group discovery and the device-group
// commands of a page of a sample map under a copy of the sample workspace,
// sent as WM_COMMAND to the page as the menus do.
#include "MapViewFixture.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "devstock/GlobalDevstock.h"
#include "netmodel/Groups.h"
#include "outside/devicepanel/DevicepanelCenter.h"

#include "mfc/AfxCtrls.h"

#include <functional>
#include <string>
#include <vector>

using namespace maptest;
using canvas::CNetMap;

namespace {

// The device centre's chooser, answered by the test.
class ChooserCentre : public DevicepanelCenter {
public:
    // Counts the call, keeps the links it was offered and lets the test's function fill in the
    // chosen groups. With no function set it returns false, which the command takes as Cancel.
    bool ChooseLinkGroups(const std::vector<std::string>&, const std::vector<LinkEntry>& links,
                          std::vector<LinkGroup>& chosen, CWnd*) override {
        ++asked;
        offeredLinks = links;
        return answer && answer(chosen);
    }
    std::function<bool(std::vector<LinkGroup>&)> answer;
    int asked = 0;
    // Holds the links of the latest call only; each call overwrites them.
    std::vector<LinkEntry> offeredLinks;
};

// Opens sample maps with the device centre replaced by the chooser above, so a command that would
// show its dialog gets the test's answer at once.
class MapLinkingCommandsTest : public WorkspaceMapViewTest {
protected:
    void SetUp() override {
        WorkspaceMapViewTest::SetUp();
        // The factory hands out the address of the fixture's own member, so the fixture keeps
        // ownership of the centre.
        CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey, ModhubFactory([this] { return &centre; }));
    }
    void TearDown() override {
        // The factory set in SetUp captures this fixture, so it is replaced by one that returns
        // null before the fixture goes away.
        CModhubBase::SetFactoryFor(DevicepanelCenter::kModhubKey,
                                   ModhubFactory([]() -> CModhubBase* { return nullptr; }));
        WorkspaceMapViewTest::TearDown();
    }
    static WorkspaceDb& Db() { return *CBaseline::Instance()->GetDB(); }
    // The workspace's link between the two devices.
    static LinkEntry TopoLink(const std::string& a, const std::string& b) {
        // Only L3 links count, the two names may come in either order, and the first match is
        // taken.
        for (const LinkEntry& l : Topo()->GetLinks())
            if (l.kind == LinkEntry::Kind::L3 && l.touches(a) && l.touches(b))
                return l;
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // the test goes on with an empty entry.
        ADD_FAILURE() << "no link " << a << " - " << b;
        return {};
    }
    // Finds the link drawn on the map, whichever end b is at. Null means not drawn, and the tests
    // use it that way after a deletion or an undo.
    static canvas::CCompLink* MapLink(const CNetMap& map, const std::string& a, const std::string& b) {
        for (canvas::CCompLink* l : map.GetLinksOf(a))
            if (l->GetDevName(0) == b || l->GetDevName(1) == b)
                return l;
        return nullptr;
    }
    // Deletes the map's links between each pair (one step of their own).
    static void DeleteLinks(canvas::CMapEditCtrl& edit, const CNetMap& map,
                            const std::vector<std::pair<std::string, std::string>>& pairs) {
        // Cleared first, so that nothing selected earlier is deleted along with the links.
        edit.SelectClear();
        for (const auto& [a, b] : pairs) {
            canvas::CCompLink* l = MapLink(map, a, b);
            // ASSERT returns from this helper only; the calling test carries on with the failure
            // recorded.
            ASSERT_NE(l, nullptr) << a << " - " << b;
            edit.SetObjectSelect(l);
        }
        ASSERT_TRUE(edit.DeleteSelection());
    }
    static LinkGroup Group(const std::string& name, const std::vector<LinkEntry>& links) {
        LinkGroup g(QVGuid2::GenerateGuid(), name);
        g.AddStaticEntries(links);
        return g;
    }
    ChooserCentre centre;
};

} // namespace

// One flow on one map: each part starts from the links, the undo count and the chooser's answer
// that the part before left behind.
TEST_F(MapLinkingCommandsTest, DiscoveryLinksTheSelectionOrTheWholeMapAsOneStep) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
    const auto& finder = map.GetMapCompFinder();

    // No link group yet: the engineer is told to define one.
    ASSERT_TRUE(NetmodelStore(Db()).SaveLinkGroups({}));
    std::vector<std::string> texts;
    {
        testsupport::ModalAnswerers answers;
        answers.RecordMessageBoxes(texts);
        // SendMessage returns only when the command is done, so the box has to have its answerer
        // beforehand and the results can be checked right after.
        view.SendMessage(WM_COMMAND, CTopologyView::kCmdLinkGroupDiscovery, 0);
    }
    EXPECT_EQ(texts, std::vector<std::string>{CTopologyView::kDefineLinkGroupFirst});
    EXPECT_EQ(centre.asked, 0);

    const LinkEntry coreDist = TopoLink("HQ-CORE2", "HQ-DIST1");
    ASSERT_TRUE(NetmodelStore(Db()).SaveLinkGroups({Group("Core", {coreDist})}));
    // Both links are taken off so that what comes back shows which devices a run covered: the
    // selection brings back the first only, the whole map both.
    DeleteLinks(edit, map, {{"HQ-CORE2", "HQ-DIST1"}, {"HQ-CORE1", "HQ-DIST2"}});
    // Taken after the deletion, which is a step of its own, so the counts below measure discovery
    // alone.
    const std::size_t undoBefore = edit.GetCommandsControler().GetUndoCount();

    // Cancelled: nothing changes.
    edit.SetObjectSelect(finder.FindDevice("HQ-CORE2"));
    edit.SetObjectSelect(finder.FindDevice("HQ-DIST1"));
    // The centre has no answer function yet, so the chooser is asked and reports a cancel.
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdLinkGroupDiscovery, 0);
    EXPECT_EQ(centre.asked, 1);
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore);

    // The chooser is offered the links of the selected devices only.
    centre.answer = [](std::vector<LinkGroup>& chosen) {
        // Chooses every stored group. This answer stays in force for the rest of the test.
        NetmodelStore(Db()).LoadLinkGroups(chosen);
        return true;
    };
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdLinkGroupDiscovery, 0);
    // A link may be offered when only one of its ends is selected.
    for (const LinkEntry& l : centre.offeredLinks)
        EXPECT_TRUE(l.touches("HQ-CORE2") || l.touches("HQ-DIST1"));
    EXPECT_NE(MapLink(map, "HQ-CORE2", "HQ-DIST1"), nullptr);
    EXPECT_EQ(MapLink(map, "HQ-CORE1", "HQ-DIST2"), nullptr) << "HQ-CORE1 was not selected";
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore + 1);
    // Takes the link off again, so the next run has to draw it anew.
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_EQ(MapLink(map, "HQ-CORE2", "HQ-DIST1"), nullptr);

    // Nothing selected: every device of the map.
    edit.SelectClear();
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdLinkGroupDiscovery, 0);
    EXPECT_NE(MapLink(map, "HQ-CORE2", "HQ-DIST1"), nullptr);
    EXPECT_NE(MapLink(map, "HQ-CORE1", "HQ-DIST2"), nullptr);
    // The undo brought the count back to undoBefore and this run added one step, although it drew
    // two links.
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore + 1);

    // A device the workspace lacks stops it before anything is asked.
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    // Neither its name nor its DevNmgrID is known to the workspace.
    auto stranger = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
    stranger->SetName("NOT-IN-WORKSPACE");
    stranger->SetDevNmgrID("NOT-IN-WORKSPACE");
    stranger->SetRect(QRect(900, 900, 40, 40));
    canvas::CCompBase* added = map.AddComponent(std::move(stranger));
    // The device was put on the map directly and not by a command, so the finder has to be told
    // that the map changed.
    map.InvalidateFinder();
    edit.SelectClear();
    edit.SetObjectSelect(finder.FindDevice("HQ-CORE2"));
    edit.SetObjectSelect(added);
    // The answer function would still say yes, so an unchanged count shows that the command
    // stopped before the chooser.
    const int askedBefore = centre.asked;
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdLinkGroupDiscovery, 0);
    EXPECT_EQ(centre.asked, askedBefore);
    EXPECT_EQ(MapLink(map, "HQ-CORE2", "HQ-DIST1"), nullptr);
}

// Calls AutoLinkGroup directly with a group that is never saved, so neither the store nor the
// chooser has a part in it.
TEST_F(MapLinkingCommandsTest, AutoLinkGroupDrawsOnlyThroughTheListedInterfaces) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
    // Two links of the same core switch are removed and the group lists one of them, so the other
    // shows whether unlisted links stay out.
    DeleteLinks(edit, map, {{"HQ-CORE2", "HQ-DIST1"}, {"HQ-CORE2", "HQ-DIST2"}});
    const std::size_t devicesBefore = map.GetRealDevices().size();
    const std::size_t undoBefore = edit.GetCommandsControler().GetUndoCount();

    const LinkGroup group = Group("Core", {TopoLink("HQ-CORE2", "HQ-DIST1")});
    view.AutoLinkGroup(&group, true, true);
    EXPECT_NE(MapLink(map, "HQ-CORE2", "HQ-DIST1"), nullptr);
    EXPECT_EQ(MapLink(map, "HQ-CORE2", "HQ-DIST2"), nullptr) << "not listed in the group";
    // Only links are added, between devices that were already on the map.
    EXPECT_EQ(map.GetRealDevices().size(), devicesBefore);
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore + 1);
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_EQ(MapLink(map, "HQ-CORE2", "HQ-DIST1"), nullptr);
}

// Runs the delete command on four group objects in turn: one without a stored list, one of the
// system's, and one of the engineer's own, refused and then confirmed.
TEST_F(MapLinkingCommandsTest, DeletingADeviceGroupAsksAndIsOneStep) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();

    DeviceList mine(QVGuid2::GenerateGuid(), "Cores");
    mine.AddDeviceEntry({"HQ-CORE1", 0});
    DeviceList system(QVGuid2::GenerateGuid(), "All Routers");
    // This mark is what makes the command refuse the list; the other one lacks it.
    system.SetIsSystemCreate(true);
    ASSERT_TRUE(NetmodelStore(Db()).SaveDeviceLists({mine, system}));
    // Puts a new group object on the map. It is given a name and no GUID, so the name is what ties
    // it to a stored list.
    const auto object = [&map](const std::string& name) {
        auto g = std::make_unique<canvas::CCompDeviceGroup>();
        g->SetName(name);
        g->SetRect(QRect(800, 50, 120, 120));
        return map.AddComponent(std::move(g));
    };

    struct Case {
        const char* group;
        int answer; // to the question; 0: none is asked
        const char* told;
        const char* caption;
        bool deleted;
    };
    // The confirmed deletion comes last, because it removes "Cores" from the store and the IDNO
    // row still needs it there.
    const Case cases[] = {
        {"Gone", 0, CTopologyView::kDeviceGroupGone, "Error", false},
        {"All Routers", 0, CTopologyView::kSystemDeviceGroup, "Error", false},
        {"Cores", IDNO, CTopologyView::kConfirmDeleteDeviceGroup, "Warning", false},
        {"Cores", IDYES, CTopologyView::kConfirmDeleteDeviceGroup, "Warning", true},
    };
    for (const Case& c : cases) {
        canvas::CCompBase* comp = object(c.group);
        edit.SelectClear();
        edit.SetObjectSelect(comp);
        // Read after the object is added, so only what the command does is counted.
        const std::size_t undoBefore = edit.GetCommandsControler().GetUndoCount();
        std::vector<std::pair<std::string, std::string>> boxes;
        {
            testsupport::ModalAnswerers answers;
            answers.Add([&](win32::ModalContext& box) {
                // False declines dialogs that are not message boxes, and they are not recorded.
                if (box.Kind() != win32::ModalKind::MessageBox)
                    return false;
                boxes.emplace_back(box.Text(), box.Caption());
                // A row with 0 expects a plain notice, which is closed with OK; the "Cores" rows
                // pass their own IDNO or IDYES.
                box.End(c.answer ? c.answer : IDOK);
                return true;
            });
            view.SendMessage(WM_COMMAND, CTopologyView::kCmdDeleteDeviceGroup, 0);
        }
        // Must stop the test on failure, since boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u) << c.group;
        EXPECT_EQ(boxes[0].first, c.told) << c.group;
        EXPECT_EQ(boxes[0].second, c.caption) << c.group;
        EXPECT_EQ(comp->IsDeleted(), c.deleted) << c.group;
        EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore + (c.deleted ? 1 : 0)) << c.group;
        if (!c.deleted)
            continue;
        // Two lists were saved, so one left means that the command deleted the stored list as well
        // as the object on the map.
        std::vector<DeviceList> left;
        ASSERT_TRUE(NetmodelStore(Db()).LoadDeviceLists(left));
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].GetName(), "All Routers");
        // Only the object on the map is checked after the undo; nothing here says that the stored
        // list returns.
        view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
        EXPECT_FALSE(comp->IsDeleted()) << "one undo brings the object back";
    }
}

TEST_F(MapLinkingCommandsTest, MapAllDevicesDrawsTheGroupOrSaysItIsGone) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();
    // The device must be missing at the start, or finding it at the end would prove nothing.
    ASSERT_EQ(map.GetMapCompFinder().FindDevice("BR-DIST1"), nullptr);
    DeviceList branch(QVGuid2::GenerateGuid(), "Branch");
    branch.AddDeviceEntry({"BR-DIST1", 0});
    ASSERT_TRUE(NetmodelStore(Db()).SaveDeviceLists({branch}));
    // Adds a group object of that name and makes it the whole selection, which is what the command
    // works on.
    const auto select = [&](const std::string& name) {
        auto g = std::make_unique<canvas::CCompDeviceGroup>();
        g->SetName(name);
        g->SetRect(QRect(800, 50, 120, 120));
        edit.SelectClear();
        edit.SetObjectSelect(map.AddComponent(std::move(g)));
    };

    select("Gone");
    std::vector<std::pair<std::string, std::string>> boxes;
    {
        testsupport::ModalAnswerers answers;
        answers.Add([&](win32::ModalContext& box) {
            // Takes every dialog, so an unexpected second one would show up in the comparison
            // below.
            boxes.emplace_back(box.Text(), box.Caption());
            box.End(IDOK);
            return true;
        });
        view.SendMessage(WM_COMMAND, CTopologyView::kCmdOpenDeviceGroup, 0);
    }
    // The text is the one the delete command shows for a missing group, but the caption here is
    // the product's and not "Error".
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{
                         {CTopologyView::kDeviceGroupGone, CTopologyView::kProductCaption}}));

    select("Branch");
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdOpenDeviceGroup, 0);
    // The test does not invalidate the finder itself, so the command has to leave it able to find
    // the new device.
    EXPECT_NE(map.GetMapCompFinder().FindDevice("BR-DIST1"), nullptr);
}
