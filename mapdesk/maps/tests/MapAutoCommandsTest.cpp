// Auto link and auto layout of a page of a sample map opened under a copy of
// the sample workspace, sent as WM_COMMAND to the page as the ribbon does.
#include "MapViewFixture.h"

#include "mapcommands/MapCmdTargets.h"

#include "canvas/CMapEditCtrl.h"

#include "mfc/AfxCtrls.h"

#include <string>
#include <vector>

using namespace maptest;
using canvas::CNetMap;

namespace {

// Drives the page through WM_COMMAND and then looks at the map, the undo count and the modified
// flags to see what the command did. Both tests open the same sample map, bring it into a known
// state through the edit control or the devices themselves, and take their baselines after that,
// so that only the command under test is measured. Undo, and in the layout test redo, are sent the
// same way.
class MapAutoCommandsTest : public WorkspaceMapViewTest {
protected:
    // Leaves out components marked as deleted, since they can still be in the map's list. The type
    // is tested before the cast, and the pointers returned still belong to the map.
    static std::vector<const canvas::CCompLink*> Links(const CNetMap& map) {
        std::vector<const canvas::CCompLink*> out;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == canvas::kTypeLink)
                out.push_back(static_cast<const canvas::CCompLink*>(c.get()));
        return out;
    }
};

} // namespace

// Deletes one link, lets auto link restore it from the workspace, undoes that, and finally shows
// that links already on the page are left alone.
TEST_F(MapAutoCommandsTest, AutoLinkBringsBackADeletedWorkspaceLinkAsOneUndoStep) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CMapEditCtrl& edit = *view.GetMapEditCtrl();

    // The workspace knows these ports by their full names, the page by the
    // short ones.
    const auto& finder = map.GetMapCompFinder();
    canvas::CCompLink* link = finder.FindLink("HQ-CORE2", "Te1/0/2", "HQ-DIST1", "Te1/0/2");
    ASSERT_NE(link, nullptr);
    // DeleteSelection acts on whatever is selected, so the selection is emptied first and then
    // holds this link alone.
    edit.SelectClear();
    edit.SetObjectSelect(link);
    ASSERT_TRUE(edit.DeleteSelection());
    // Both baselines are taken after the deletion, so the undo step of the deletion itself is
    // already counted.
    const std::size_t linksBefore = Links(map).size();
    const std::size_t undoBefore = edit.GetCommandsControler().GetUndoCount();

    edit.SelectClear();
    edit.SetObjectSelect(finder.FindDevice("HQ-DIST1"));
    // The lower-case name has to find HQ-CORE2 as well; otherwise one device would be selected and
    // no link could come back.
    edit.SetObjectSelect(finder.FindDevice("hq-core2"));
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdAutoLinkSelected, 0);
    // The ends are given the other way round than in the first search and with the page's short
    // port names, under which the restored link must be found.
    const canvas::CCompLink* back = finder.FindLink("HQ-DIST1", "Te1/0/2", "HQ-CORE2", "Te1/0/2");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 1);
    EXPECT_EQ(Links(map).size(), linksBefore + 1);
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore + 1);
    EXPECT_TRUE(w.doc->IsModified());

    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_EQ(finder.FindLink("HQ-DIST1", "Te1/0/2", "HQ-CORE2", "Te1/0/2"), nullptr);
    // One undo takes away the restored link but not the deletion before it, so the count returns
    // to linksBefore and not to one more.
    EXPECT_EQ(Links(map).size(), linksBefore);

    // The links the page shows already, under their short port names, are
    // not drawn a second time.
    edit.SelectClear();
    // HQ-CORE2 is left out because its link is missing again after the undo; selecting it would
    // let the command draw that link.
    for (const char* name : {"HQ-CORE1", "HQ-DIST1", "HQ-DIST2", "HQ-WAN-R1"})
        edit.SetObjectSelect(finder.FindDevice(name));
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdAutoLinkSelected, 0);
    EXPECT_EQ(Links(map).size(), linksBefore);
    // A command that draws nothing must not leave an empty undo step behind.
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore);
}

// Sends the same layout command twice, first to a read-only page and then to an editable one. Two
// devices lying exactly on top of each other make both results visible: they stay piled up, or
// they come apart.
TEST_F(MapAutoCommandsTest, AutoLayoutSeparatesEveryDeviceAndIsRefusedOnAReadOnlyPage) {
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    std::vector<canvas::CCompDevice*> devices = map.GetRealDevices();
    ASSERT_GT(devices.size(), 2u);
    // Pile two devices onto each other first.
    devices[1]->SetRect(devices[0]->GetRect());

    // The recorder writes into this list, so the list is declared first and outlives it.
    std::vector<std::string> boxes;
    testsupport::ModalAnswerers answers;
    answers.RecordMessageBoxes(boxes);
    view.GetMapEditCtrl()->SetType(canvas::kEditReadOnly);
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdAutoLayoutMap, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{mapcommands::kReadOnlyText});
    EXPECT_EQ(devices[1]->GetRect(), devices[0]->GetRect()) << "a read-only page stays as it is";

    view.GetMapEditCtrl()->SetType(canvas::kEditSelect);
    // Clears the flag so that the check after the layout shows a change made by the command and
    // not by the earlier setup.
    map.SetModified(false);
    const std::size_t undo = view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    view.SendMessage(WM_COMMAND, CTopologyView::kCmdAutoLayoutMap, 0);
    // The count is still one from the refusal, so the second command ran without a message.
    EXPECT_EQ(boxes.size(), 1u);
    // Starting j at i + 1 compares each pair once and no device with itself.
    for (std::size_t i = 0; i < devices.size(); ++i)
        for (std::size_t j = i + 1; j < devices.size(); ++j)
            EXPECT_FALSE(devices[i]->GetRect().intersects(devices[j]->GetRect()))
                << devices[i]->GetName() << " and " << devices[j]->GetName();
    EXPECT_TRUE(map.IsModified());
    EXPECT_TRUE(w.doc->IsModified());
    EXPECT_EQ(view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), undo + 1)
        << "the layout is one undo step";
    // Kept before the undo, so that the redo can be compared with the exact positions of the first
    // layout and not just with a layout free of overlaps.
    std::vector<QRect> laidOut;
    for (const canvas::CCompDevice* d : devices)
        laidOut.push_back(d->GetRect());
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_EQ(devices[1]->GetRect(), devices[0]->GetRect()) << "undo puts the page back as it was";
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdRedo, 0);
    for (std::size_t i = 0; i < devices.size(); ++i)
        EXPECT_EQ(devices[i]->GetRect(), laidOut[i]) << devices[i]->GetName();
}
