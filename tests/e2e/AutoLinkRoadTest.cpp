// Auto Link in the running program on a copy of the sample workspace: two
// devices the workspace links, placed unlinked on a new map, are linked by
// the ribbon's Auto Link as one undo step; Auto Link Groups draws a chosen
// link group's devices linked only through the group's interfaces.
#include "MapRoad.h"

#include "shell/FrameWorkspaceCommandIds.h"

#include "devicepanel/CDlgChooseLinkGroups.h"

#include "benchbase/Baseline.h"
#include "canvas/CMapEditCtrl.h"
#include "corelib/StrFormat.h"
#include "netmodel/Groups.h"
#include "netprims/InterfaceTypeCfg.h"
#include "topostore/Topostore.h"

#include <memory>

using namespace maproad;

namespace {

// Ends and Expected turn a drawn link and a workspace link into the same pair of texts, both with
// the named device first, so a test can compare them whichever way round each one is stored.
class AutoLinkRoadTest : public MapRoadTest {
protected:
    // May return null when no map view is active, so callers assert the page before using its map.
    CTopologyView* NewMap() {
        Command(shell::ID_FILE_NEW_MAP);
        return frame->GetActiveMapView();
    }
    // Tests compare this count before and after a command, which shows whether a whole command
    // went onto the undo stack as one step.
    static std::size_t Steps(CTopologyView& page) {
        return page.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    }
    // Components flagged as deleted are passed over, so a link that is only marked as gone does
    // not count. The pointers are borrowed from the map, so collect them afresh after Undo or
    // Redo.
    static std::vector<const canvas::CCompLink*> Links(const CNetMap& map) {
        std::vector<const canvas::CCompLink*> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink)
                out.push_back(static_cast<const canvas::CCompLink*>(c.get()));
        return out;
    }
    // The workspace's layer-3 link between the two devices.
    static LinkEntry TopoLink(const std::string& a, const std::string& b) {
        // The stored direction is not known, so a to b is tried first and b to a second. The entry
        // comes back as stored, so its device1 may be b.
        for (const LinkEntry& l : GetCurrentGlobalDevstock()->GetLinks())
            if (l.kind == LinkEntry::Kind::L3 && StlHelper::iequals(l.device1, a) &&
                StlHelper::iequals(l.device2, b))
                return l;
        for (const LinkEntry& l : GetCurrentGlobalDevstock()->GetLinks())
            if (l.kind == LinkEntry::Kind::L3 && StlHelper::iequals(l.device1, b) &&
                StlHelper::iequals(l.device2, a))
                return l;
        // A fatal ASSERT cannot be used in a function that returns a value, so this records the
        // failure and the caller goes on with an empty entry.
        ADD_FAILURE() << "the workspace does not link " << a << " and " << b;
        return {};
    }
    // "dev:port" of each end, the first device first.
    static std::pair<std::string, std::string> Ends(const canvas::CCompLink& link, const std::string& first) {
        // For a link stored from HQ-DIST1 to HQ-CORE1 with first "HQ-CORE1", f is 1 and the pair
        // is end 1, then end 0. A name matching neither end also gives 1; the device names in the
        // texts then show the mismatch.
        const int f = StlHelper::iequals(link.GetDevName(0), first) ? 0 : 1;
        return {link.GetDevName(f) + ":" + link.GetPortName(f),
                link.GetDevName(1 - f) + ":" + link.GetPortName(1 - f)};
    }
    // Interface names are shortened here because the drawn link's port names are expected in the
    // short form.
    static std::pair<std::string, std::string> Expected(const LinkEntry& l, const std::string& first) {
        const InterfaceTypeCfg& ifs = InterfaceTypeCfg::Instance();
        const bool straight = StlHelper::iequals(l.device1, first);
        const std::string a = l.device1 + ":" + ifs.getShortIfName(l.interface1);
        const std::string b = l.device2 + ":" + ifs.getShortIfName(l.interface2);
        return straight ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    // A workspace device put on the page as a plain symbol, with no link.
    static CCompDevice* Place(CNetMap& map, const std::string& name, QPoint centre) {
        // The type comes from the workspace, so the name must be one of its devices.
        auto dev = std::make_unique<CCompDevice>(GetCurrentGlobalDevstock()->GetDeviceType(name));
        dev->SetName(name);
        dev->SetDevNmgrID(name);
        // A 40 by 40 square around the centre: (150, 150) puts the top left corner at (130, 130).
        dev->SetRect(QRect(centre.x() - 20, centre.y() - 20, 40, 40));
        // The map takes ownership; the returned pointer is only borrowed.
        auto* placed = static_cast<CCompDevice*>(map.AddComponent(std::move(dev)));
        map.InvalidateFinder();
        return placed;
    }
};

} // namespace

TEST_F(AutoLinkRoadTest, AutoLinkDrawsTheWorkspaceLinkAsOneUndoStep) {
    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    CNetMap& map = *page->GetNetMap();
    CCompDevice* core = Place(map, "HQ-CORE1", QPoint(150, 150));
    CCompDevice* dist = Place(map, "HQ-DIST1", QPoint(450, 150));
    // Placing devices adds no link by itself, so a link found later comes from the command.
    ASSERT_TRUE(Links(map).empty());
    ASSERT_NE(RibbonAction(CTopologyView::kCmdAutoLinkSelected), nullptr) << "Auto Link is on the ribbon";

    // The command works on the selection, so exactly the two devices are selected first.
    page->GetMapEditCtrl()->SelectClear();
    page->GetMapEditCtrl()->SetObjectSelect(core);
    page->GetMapEditCtrl()->SetObjectSelect(dist);
    const std::size_t before = Steps(*page);
    Command(CTopologyView::kCmdAutoLinkSelected);
    const auto links = Links(map);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(Ends(*links[0], "HQ-CORE1"), Expected(TopoLink("HQ-CORE1", "HQ-DIST1"), "HQ-CORE1"));
    EXPECT_EQ(Steps(*page), before + 1);

    // Again: nothing more to draw, no further step.
    Command(CTopologyView::kCmdAutoLinkSelected);
    EXPECT_EQ(Links(map).size(), 1u);
    EXPECT_EQ(Steps(*page), before + 1);

    Command(kUndo);
    EXPECT_TRUE(Links(map).empty());
    Command(kRedo);
    ASSERT_EQ(Links(map).size(), 1u);
    EXPECT_EQ(Ends(*Links(map)[0], "HQ-CORE1"), Expected(TopoLink("HQ-CORE1", "HQ-DIST1"), "HQ-CORE1"));
}

TEST_F(AutoLinkRoadTest, AutoLinkGroupsDrawsTheChosenGroupThroughItsInterfacesOnly) {
    const LinkEntry coreDist = TopoLink("HQ-CORE2", "HQ-DIST1");
    LinkGroup group(QVGuid2::GenerateGuid(), "Core uplinks");
    group.AddStaticEntries({coreDist});
    // The second group is there to be left out: its devices, HQ-CORE1 and HQ-DIST2, must not
    // appear on the map.
    LinkGroup other(QVGuid2::GenerateGuid(), "WAN");
    other.AddStaticEntries({TopoLink("HQ-CORE1", "HQ-DIST2")});
    ASSERT_TRUE(NetmodelStore(*CBaseline::Instance()->GetDB()).SaveLinkGroups({group, other}));

    CTopologyView* page = NewMap();
    ASSERT_NE(page, nullptr);
    CNetMap& map = *page->GetNetMap();
    std::vector<std::string> offered;
    // The answer is registered before the command, because the dialog is modal and has to be
    // answered while the command is still running.
    answers->AnswerDialog("CDlgChooseLinkGroups", [&offered](win32::ModalContext& dialog) {
        auto* chooser =
            static_cast<devicepanel::CDlgChooseLinkGroups*>(static_cast<CDialog*>(dialog.Object()));
        offered = chooser->OfferedNames();
        EXPECT_TRUE(chooser->Choose("Core uplinks"));
        dialog.Press(IDOK);
    });
    Command(CTopologyView::kCmdAutoLinkGroups);
    EXPECT_EQ(offered, (std::vector<std::string>{"Core uplinks", "WAN"}));

    std::vector<std::string> drawn;
    for (const CCompDevice* d : map.GetRealDevices())
        drawn.push_back(d->GetDevNmgrID());
    // Sorted so that the check does not depend on the order of drawing.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"HQ-CORE2", "HQ-DIST1"}));
    const auto links = Links(map);
    ASSERT_EQ(links.size(), 1u) << "only the group's interface is linked";
    EXPECT_EQ(Ends(*links[0], "HQ-CORE2"), Expected(coreDist, "HQ-CORE2"));
    // No device was placed by hand, so the single step holds both the devices and their link.
    EXPECT_EQ(Steps(*page), 1u);

    Command(kUndo);
    EXPECT_TRUE(map.GetRealDevices().empty());
    EXPECT_TRUE(Links(map).empty());
    Command(kRedo);
    EXPECT_EQ(map.GetRealDevices().size(), 2u);
    EXPECT_EQ(Links(map).size(), 1u);
}

// On the overview site map Auto Link joins each site to its parent with a
// grey link of thickness 3 and lays the tree out again, as one undo step.
TEST_F(AutoLinkRoadTest, OnTheOverviewMapAutoLinkJoinsSitesToTheirParents) {
    Command(shell::ID_OVERVIEW_MAP);
    CTopologyView* page = frame->GetActiveMapView();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsOverviewSiteMap());
    CNetMap& map = *page->GetNetMap();
    const std::size_t drawn = Links(map).size();
    // Without this, the later comparison of link counts could pass with zero on both sides.
    ASSERT_GT(drawn, 0u);
    // The engineer deletes the links and moves a site away.
    canvas::CMapEditCtrl& edit = *page->GetMapEditCtrl();
    edit.SelectClear();
    for (const canvas::CCompLink* l : Links(map))
        edit.SetObjectSelect(const_cast<canvas::CCompLink*>(l));
    ASSERT_TRUE(edit.DeleteSelection());
    // The loop has no break, so the last live site is taken; which one does not matter.
    canvas::CCompBase* site = nullptr;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite)
            site = c.get();
    ASSERT_NE(site, nullptr);
    // The rectangle is set directly on the component, and Undo of the Auto Link must return to
    // this moved place, not to the first layout.
    site->SetRect(site->GetRect().translated(900, 900));
    const QRect moved = site->GetRect();
    edit.SelectClear();
    // Read after the deletion, so only the step of Auto Link is counted. The selection is empty,
    // yet every link is expected back.
    const std::size_t before = Steps(*page);

    Command(CTopologyView::kCmdAutoLinkSelected);
    const auto links = Links(map);
    EXPECT_EQ(links.size(), drawn);
    for (const canvas::CCompLink* l : links) {
        EXPECT_EQ(l->GetColor(), QColor(100, 100, 100));
        EXPECT_EQ(l->GetWidth(), 3);
    }
    EXPECT_NE(site->GetRect(), moved) << "the site tree is laid out again";
    EXPECT_EQ(Steps(*page), before + 1);
    EXPECT_TRUE(page->GetDocument()->IsModified());
    Command(kUndo);
    EXPECT_TRUE(Links(map).empty());
    EXPECT_EQ(site->GetRect(), moved);
}
