// The edit control: selecting, dragging, rubber band, placing and deleting,
// each user action undone in one step, and nothing of it on a locked map.
#include "TestMaps.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/MapPageXml.h"
#include "canvas/XCommands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

using namespace canvas;
using namespace canvas::test;

namespace {

// Every test gets a fresh triangle page and a control bound to it. The coordinates used below
// follow from the device rectangles: R1 starts at (80,80), R2 at (280,80) and R3 at (280,280),
// each 40 by 40. So (100,100) hits R1, (300,300) hits R3, and (200,100) hits the link between R1
// and R2.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTriangle(map);
        edit.SetNetMap(&map);
        r1 = map.GetMapCompFinder().FindDevice("R1");
        r2 = map.GetMapCompFinder().FindDevice("R2");
        r3 = map.GetMapCompFinder().FindDevice("R3");
    }
    // Plays one whole gesture: press, a single move to the halfway point, release at the end
    // point. No move event reaches the end point, so the control has to take the final position
    // from the release itself. From (300,300) to (340,250) the move goes to (320,275), yet the
    // objects must end up shifted by the full (40,-50).
    void Drag(QPoint from, QPoint to, bool ctrl = false) {
        edit.OnLButtonDown(from, ctrl);
        edit.OnMouseMove((from + to) / 2);
        edit.OnLButtonUp(to);
    }
    // Declared before the control, so it is destroyed after it; the control is given this page's
    // address in SetUp.
    CNetMap map;
    CMapEditCtrl edit;
    // Borrowed pointers; the page owns the devices. They stay usable after a delete, because
    // deleting only marks a component and keeps the object.
    CCompDevice *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
};

} // namespace

TEST_F(EditTest, ClickSelectsCtrlClickTogglesEmptyClickClears) {
    edit.OnLButtonDown({100, 100}, false);
    edit.OnLButtonUp({100, 100});
    EXPECT_EQ(edit.GetSelectObjectList(), std::list<CCompBase*>{r1});
    // With ctrl the pick is added behind the earlier one, so the list keeps the order of picking
    // and the latest pick becomes the current one.
    edit.OnLButtonDown({300, 300}, true);
    edit.OnLButtonUp({300, 300});
    EXPECT_EQ(edit.GetSelectObjectList(), (std::list<CCompBase*>{r1, r3}));
    EXPECT_EQ(edit.GetCurrentSelect(), r3);
    // Ctrl on something already selected takes out just that object; R3 stays selected.
    edit.OnLButtonDown({100, 100}, true);
    edit.OnLButtonUp({100, 100});
    EXPECT_EQ(edit.GetSelectObjectList(), std::list<CCompBase*>{r3});
    // The middle of a link selects the link.
    edit.OnLButtonDown({200, 100}, false);
    edit.OnLButtonUp({200, 100});
    // Without ctrl the link replaces R3, hence a count of one. The check is an ASSERT because the
    // next line dereferences the current selection.
    ASSERT_EQ(edit.GetSelectCount(), 1);
    EXPECT_EQ(edit.GetCurrentSelect()->GetType(), kTypeLink);
    edit.OnLButtonDown({600, 600}, false);
    edit.OnLButtonUp({600, 600});
    EXPECT_EQ(edit.GetSelectCount(), 0);
    // Selecting is no edit: after all these clicks the page must still count as unchanged.
    EXPECT_FALSE(map.IsModified());
}

TEST_F(EditTest, DraggingTheSelectionMovesAllAndOneUndoPutsThemBack) {
    const QRect old1 = r1->GetRect(), old3 = r3->GetRect();
    edit.SetObjectSelect(r1);
    // Selecting by call adds to the selection, so R1 stays in it.
    edit.SetObjectSelect(r3);
    // The press lands on R3, which is already selected, and has no ctrl. It must keep the whole
    // selection; if it reduced it to R3, as a click on an unselected object does, R1 would stay
    // behind.
    Drag({300, 300}, {340, 250});
    EXPECT_EQ(r1->GetRect(), old1.translated(40, -50));
    EXPECT_EQ(r3->GetRect(), old3.translated(40, -50));
    EXPECT_EQ(r2->GetRect(), QRect(280, 80, 40, 40));
    EXPECT_TRUE(map.IsModified());
    // Two devices moved but one step was recorded, so the single Undo below has to restore both
    // rectangles.
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), 1u);
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(r1->GetRect(), old1);
    EXPECT_EQ(r3->GetRect(), old3);
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(r1->GetRect(), old1.translated(40, -50));
}

TEST_F(EditTest, AttachedLabelsFollowTheirDeviceAndComeBackWithIt) {
    auto label = std::make_unique<CCompLabel>();
    // The owner is written in lower case while the device is R1: labels find their owner without
    // regard to case.
    label->SetOwnerName("r1");
    label->SetRect(QRect(70, 125, 60, 14));
    CCompBase* l = map.AddComponent(std::move(label));
    Drag({100, 100}, {130, 160});
    // The label was never selected; it moves because its owner does. The drag is (30,60), so
    // (70,125) becomes (100,185).
    EXPECT_EQ(l->GetRect(), QRect(100, 185, 60, 14));
    // One undo must bring back the label too, so its move has to sit in the same step as the
    // device's.
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(l->GetRect(), QRect(70, 125, 60, 14));
}

TEST_F(EditTest, AClickWithoutMovingAddsNoUndoStep) {
    edit.OnLButtonDown({100, 100}, false);
    edit.OnMouseMove({101, 100});
    // A release one pixel from the press still counts as a click. Without that tolerance a
    // slightly shaky click would nudge the device and fill the undo list.
    edit.OnLButtonUp({101, 100});
    EXPECT_EQ(r1->GetRect(), QRect(80, 80, 40, 40));
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
}

TEST_F(EditTest, RubberBandSelectsWhatLiesInside) {
    // The press has to fall on empty ground, or it would start moving an object instead. The band
    // covers x 50 to 350 and y 50 to 150, which encloses R1 and R2, while R3 only begins at y 280.
    Drag({50, 50}, {350, 150});
    EXPECT_EQ(edit.GetSelectCount(), 3); // R1, R2 and the link between them
    EXPECT_TRUE(edit.IsSelected(r1));
    EXPECT_TRUE(edit.IsSelected(r2));
    EXPECT_FALSE(edit.IsSelected(r3));
    // The band exists only during the gesture; after the release there must be none left to draw.
    EXPECT_FALSE(edit.GetRubberBand().has_value());
}

TEST_F(EditTest, DeletingADeviceTakesItsLinksAndUndoBringsAllBack) {
    edit.SetObjectSelect(r2);
    ASSERT_TRUE(edit.DeleteSelection());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R2"), nullptr);
    EXPECT_TRUE(map.GetLinksOf("R1").empty());
    EXPECT_TRUE(map.GetLinksOf("R3").empty());
    // The point is the middle of the former link between R1 and R2. Deleted components are still
    // held by the page, so the hit test has to pass over them.
    EXPECT_EQ(map.HitTest({200, 100}), nullptr);
    // Only the device is listed here, not the two links that went with it.
    ASSERT_EQ(map.GetDeletedRealDevices(true).size(), 1u);
    ASSERT_TRUE(edit.Undo());
    // The very same object comes back, not a copy, so pointers held elsewhere, such as r2, remain
    // good.
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("r2"), r2);
    EXPECT_EQ(map.GetLinksOf("R2").size(), 2u);
    EXPECT_TRUE(map.GetDeletedRealDevices(true).empty());
    // Nothing is left to undo: the device and both links were one step.
    EXPECT_FALSE(edit.Undo());
}

TEST_F(EditTest, ReadOnlyMapSelectsButNeverMoves) {
    edit.SetType(kEditReadOnly);
    // The press still selects R1, but the move and the release must leave its rectangle alone.
    Drag({100, 100}, {200, 200});
    EXPECT_TRUE(edit.IsSelected(r1));
    EXPECT_EQ(r1->GetRect(), QRect(80, 80, 40, 40));
    EXPECT_FALSE(edit.DeleteSelection());
    // Arming a symbol must not lead out of the read-only mode, or the next press could place a
    // device.
    edit.SetActiveSymbol(kTypeRouter, "New");
    EXPECT_EQ(edit.GetType(), kEditReadOnly);
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
}

TEST_F(EditTest, PlacingASymbolAddsADeviceWithAFreeNameAsOneStep) {
    // A taken name gets the first free number behind it.
    edit.SetActiveSymbol(kTypeSwitch, "R1");
    EXPECT_EQ(edit.GetType(), kEditPlacing);
    // The press alone places the device, with no release needed, and the mode falls back to
    // selecting. "R1" is taken, so the number 1 is put behind it, which gives "R11".
    edit.OnLButtonDown({500, 400}, false);
    EXPECT_EQ(edit.GetType(), kEditSelect);
    CCompDevice* placed = map.GetMapCompFinder().FindDevice("R11");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), kTypeSwitch);
    // The pressed point becomes the centre of the symbol, not its top left corner.
    EXPECT_EQ(placed->Center(), QPoint(500, 400));
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R11"), nullptr);
    // The selection must not go on holding a device that the undo has just taken off the page.
    EXPECT_EQ(edit.GetSelectCount(), 0);
    edit.SetActiveSymbol(kTypeRouter, "");
    edit.OnLButtonDown({500, 400}, false);
    EXPECT_NE(map.GetMapCompFinder().FindDevice("Device1"), nullptr);
}

TEST_F(EditTest, LosingTheMouseMidDragPutsObjectsBack) {
    edit.OnLButtonDown({100, 100}, false);
    edit.OnMouseMove({160, 160});
    // Objects follow the mouse during the drag, before any undo step exists, so a drag that breaks
    // off has to restore them itself.
    EXPECT_NE(r1->GetRect(), QRect(80, 80, 40, 40));
    edit.OnCaptureChanged(nullptr);
    EXPECT_EQ(r1->GetRect(), QRect(80, 80, 40, 40));
    // The gesture ended when the capture was lost. The late release finds nothing in progress, so
    // it returns false and records no step.
    EXPECT_FALSE(edit.OnLButtonUp({160, 160}));
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
}

TEST(UndoBundle, EmptyBundlesNeverReachTheList) {
    CNetMap map;
    CMapEditCtrl edit;
    edit.SetNetMap(&map);
    // The test keeps no pointer to the bundle, so freeing it is left to the control, although an
    // empty bundle never enters the list. An empty step would cost the user an undo that changes
    // nothing.
    edit.AddMultiCmdToUndoList(new CXCmdMultiple);
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
    EXPECT_FALSE(map.IsModified());
}

TEST(Finder, FindsWithoutCaseAndAfterARename) {
    CNetMap map;
    BuildTriangle(map);
    CCompDevice* r1 = map.GetMapCompFinder().FindDevice("r1");
    ASSERT_NE(r1, nullptr);
    // With true as the second argument the case counts, so "r1" does not match "R1".
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("r1", true), nullptr);
    // The device is renamed directly, without telling the finder. Lookups must follow at once: the
    // new name is found and the old one is gone.
    r1->SetName("Edge1");
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("EDGE1"), r1);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R1"), nullptr);
}

namespace {

// Puts a label on the page and returns a borrowed pointer, as the page takes ownership. The text
// carries the owner's name so that a test can search a written page for it.
CCompLabel* AddLabel(CNetMap& map, const std::string& owner, QRect rect) {
    auto label = std::make_unique<CCompLabel>();
    label->SetOwnerName(owner);
    label->SetTexts({"label of " + owner});
    label->SetRect(rect);
    return static_cast<CCompLabel*>(map.AddComponent(std::move(label)));
}

} // namespace

TEST_F(EditTest, DeletingADeviceTakesTheLabelsOfItAndItsLinksInTheSameStep) {
    // R1's links all end at R2, since deleting R2 leaves R1 with none, so the first one is sure to
    // go with R2.
    CCompLink* r1r2 = map.GetLinksOf("R1")[0];
    // Labels are tied to their owner by name, so the link needs one before a label can belong to
    // it.
    r1r2->SetName("R1-R2");
    CCompLabel* ofDevice = AddLabel(map, "r2", QRect(270, 130, 60, 14));
    CCompLabel* ofLink = AddLabel(map, "R1-R2", QRect(180, 70, 60, 14));
    CCompLabel* ofOther = AddLabel(map, "R3", QRect(270, 330, 60, 14));
    CCompLabel* free = AddLabel(map, "", QRect(400, 400, 60, 14));
    edit.SetObjectSelect(r2);
    ASSERT_TRUE(edit.DeleteSelection());
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), 1u);
    // Reading the labels after the delete works because they are only marked; the page still holds
    // the objects.
    EXPECT_TRUE(ofDevice->IsDeleted());
    EXPECT_TRUE(ofLink->IsDeleted());
    EXPECT_FALSE(ofOther->IsDeleted());
    EXPECT_FALSE(free->IsDeleted());
    // The saved page holds neither the device nor its labels.
    const std::string page = MapPageXml::Write(map);
    EXPECT_EQ(page.find("label of r2"), std::string::npos);
    EXPECT_EQ(page.find("label of R1-R2"), std::string::npos);
    EXPECT_NE(page.find("label of R3"), std::string::npos);

    ASSERT_TRUE(edit.Undo());
    for (const CCompBase* c : std::initializer_list<const CCompBase*>{r2, r1r2, ofDevice, ofLink})
        EXPECT_FALSE(c->IsDeleted()) << c->GetName();
    // Redo must take the same set again: the device, its link and the labels of both.
    ASSERT_TRUE(edit.Redo());
    for (const CCompBase* c : std::initializer_list<const CCompBase*>{r2, r1r2, ofDevice, ofLink})
        EXPECT_TRUE(c->IsDeleted()) << c->GetName();
    EXPECT_FALSE(ofOther->IsDeleted());
}

TEST_F(EditTest, DeletingALinkAloneTakesItsLabelsButNotItsDevices) {
    CCompLink* r2r3 = map.GetLinksOf("R3")[0];
    r2r3->SetName("uplink");
    // The owner differs from the link's name in case only and must still match.
    CCompLabel* ofLink = AddLabel(map, "UPLINK", QRect(310, 190, 60, 14));
    CCompLabel* ofDevice = AddLabel(map, "R2", QRect(270, 130, 60, 14));
    edit.SetObjectSelect(r2r3);
    ASSERT_TRUE(edit.DeleteSelection());
    EXPECT_TRUE(ofLink->IsDeleted());
    // R2 is an end of the deleted link, but it stays, and so does its label: a delete goes from a
    // device to its links, not from a link to its devices.
    EXPECT_FALSE(ofDevice->IsDeleted());
    EXPECT_FALSE(r2->IsDeleted());
    ASSERT_TRUE(edit.Undo());
    EXPECT_FALSE(ofLink->IsDeleted());
}

TEST_F(EditTest, ALockedMapSelectsButRefusesEveryEditUntilUnlocked) {
    Drag({100, 100}, {130, 100}); // one step to undo later
    const QRect moved = r1->GetRect();
    edit.SelectClear();
    // The symbol is armed before the lock, so the test can show that locking only covers the
    // placing mode and does not discard it.
    edit.SetActiveSymbol(kTypeRouter, "New");
    ASSERT_EQ(edit.GetType(), kEditPlacing);
    map.Lock();
    // The drag above marked the page changed. Clearing the mark here lets the check further down
    // prove that the refused actions did not set it again.
    map.SetModified(false);
    EXPECT_EQ(edit.GetType(), kEditReadOnly);
    EXPECT_TRUE(edit.IsReadOnly());

    // The armed symbol is not placed: the click selects instead.
    edit.OnLButtonDown({300, 300}, false);
    edit.OnLButtonUp({300, 300});
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("New1"), nullptr);
    EXPECT_EQ(edit.GetSelectObjectList(), std::list<CCompBase*>{r3});
    // No drag-move, no delete, no undo.
    Drag({300, 300}, {400, 400});
    EXPECT_EQ(r3->GetRect(), QRect(280, 280, 40, 40));
    EXPECT_FALSE(edit.DeleteSelection());
    EXPECT_FALSE(r3->IsDeleted());
    EXPECT_FALSE(edit.Undo());
    EXPECT_EQ(r1->GetRect(), moved);
    // The refused undo must not use up its step; it is still there once the page is unlocked.
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), 1u);
    EXPECT_FALSE(map.IsModified());

    // Unlocked, the mode that was set comes back and placing works.
    map.Unlock();
    EXPECT_EQ(edit.GetType(), kEditPlacing);
    // No symbol is armed again here: the one from before the lock is still waiting. "New" is not
    // taken, so it is used without a number.
    edit.OnLButtonDown({500, 100}, false);
    EXPECT_NE(map.GetMapCompFinder().FindDevice("New"), nullptr);
    EXPECT_TRUE(map.IsModified());
}

TEST_F(EditTest, DraggingOnlyALinkIsNoStepAndNoChange) {
    edit.OnLButtonDown({200, 100}, false);
    // Makes sure the press hit the link. Had it missed, the drag would only draw a rubber band and
    // the checks below would prove nothing.
    ASSERT_EQ(edit.GetCurrentSelect()->GetType(), kTypeLink);
    edit.OnMouseMove({220, 140});
    edit.OnLButtonUp({240, 180});
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
    EXPECT_FALSE(map.IsModified());
}

TEST_F(EditTest, UndoAndRedoOfAMoveMarkTheSavedPageChanged) {
    Drag({100, 100}, {150, 150});
    // Without this reset the mark left by the drag would satisfy the check after the undo; the
    // same goes for the second reset before the redo.
    map.SetModified(false); // as after a save
    ASSERT_TRUE(edit.Undo());
    EXPECT_TRUE(map.IsModified());
    map.SetModified(false);
    ASSERT_TRUE(edit.Redo());
    EXPECT_TRUE(map.IsModified());
}

TEST_F(EditTest, DeletingASwitchTakesItsPortsInTheSameStep) {
    auto port = std::make_unique<CCompSwitchPort>();
    port->SetName("Gi0/1");
    port->SetSwitchName("r2"); // names compare without case
    port->SetRect(QRect(290, 140, 20, 10));
    CCompBase* p = map.AddComponent(std::move(port));
    auto other = std::make_unique<CCompSwitchPort>();
    // This port has the same name as the first and differs only in its switch, so the delete has
    // to go by the switch's name, not by the port's.
    other->SetName("Gi0/1");
    other->SetSwitchName("SW9");
    CCompBase* q = map.AddComponent(std::move(other));

    edit.SetObjectSelect(r2);
    ASSERT_TRUE(edit.DeleteSelection());
    EXPECT_TRUE(p->IsDeleted());
    EXPECT_FALSE(q->IsDeleted()) << "another switch keeps its ports";
    ASSERT_TRUE(edit.Undo());
    EXPECT_FALSE(p->IsDeleted());
    EXPECT_FALSE(r2->IsDeleted());
    ASSERT_TRUE(edit.Redo());
    EXPECT_TRUE(p->IsDeleted());
}

TEST_F(EditTest, DrawingAShapeIsOneStepAndAClickDrawsNothing) {
    // Counts are compared because undone and deleted components stay in the list, marked.
    const size_t before = map.GetComponentList().size();
    edit.StartDrawing(kShapeRectangle);
    EXPECT_EQ(edit.GetType(), kEditPlacing);
    edit.OnLButtonDown({700, 500}, false);
    edit.OnLButtonUp({701, 500});
    EXPECT_EQ(map.GetComponentList().size(), before) << "a click is no shape";
    // The shape tool is still armed, as the click above drew nothing and did not end the drawing.
    Drag({700, 500}, {800, 560});
    ASSERT_EQ(map.GetComponentList().size(), before + 1);
    auto* shape = dynamic_cast<CCompSimple*>(map.GetComponentList().back().get());
    ASSERT_NE(shape, nullptr);
    // A QRect made from two points includes both, so this one is 101 wide and 61 high.
    EXPECT_EQ(shape->GetRect(), QRect(QPoint(700, 500), QPoint(800, 560)));
    EXPECT_EQ(edit.GetType(), kEditPlacing) << "drawing goes on";
    // An empty shape is hit on its outline, not inside; a filled one inside.
    EXPECT_EQ(map.HitTest({750, 530}, 3), nullptr);
    // With a tolerance of 3, (700,530) lies on the left edge and hits. The point (750,530) is 50
    // from that edge and 30 from the top, so it hits only once the shape is filled.
    EXPECT_EQ(map.HitTest({700, 530}, 3), shape);
    shape->SetFillColor(Qt::yellow);
    EXPECT_EQ(map.HitTest({750, 530}, 3), shape);
    ASSERT_TRUE(edit.Undo());
    // Undoing the drawing marks the shape deleted and leaves it in the list, so the pointer is
    // still good here.
    EXPECT_TRUE(shape->IsDeleted());
}

TEST_F(EditTest, TheTextToolPutsOneTextWhereThePressIs) {
    edit.StartDrawing(kTypeText);
    edit.OnLButtonDown({640, 420}, false);
    CCompBase* placed = edit.TakeJustPlaced();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), kTypeText);
    // A text starts at the pressed point with its top left corner, whereas a device symbol is
    // centred on it.
    EXPECT_EQ(placed->GetRect().topLeft(), QPoint(640, 420));
    EXPECT_EQ(edit.TakeJustPlaced(), nullptr) << "handed out once";
    // Unlike the shapes, the text tool is spent after one use.
    EXPECT_EQ(edit.GetType(), kEditSelect);
}

// The order commands' new orders, as letters from back to front: moved
// components are upper case, a deleted one is '-' and keeps its place.
TEST(ComponentOrderTest, TheOrderCommandsMoveTheSelectionPastLiveComponents) {
    // Moved components keep their order among themselves: in "AbCd" to the front, A and C are
    // lifted out, "bd" closes up and "AC" follows, giving "bdAC". One step forward in "A-b" takes
    // A past the live b, while the deleted slot stays in the middle: "b-A".
    struct Case {
        const char* before;
        OrderChange change;
        const char* after;
    } cases[] = {
        {"aBc", OrderChange::ToFront, "acB"},   {"aBc", OrderChange::ToBack, "Bac"},
        {"AbCd", OrderChange::ToFront, "bdAC"}, {"aBcD", OrderChange::ToBack, "BDac"},
        {"Abc", OrderChange::Forward, "bAc"},   {"ABc", OrderChange::Forward, "cAB"},
        {"abC", OrderChange::Forward, "abC"},   {"aBc", OrderChange::Backward, "Bac"},
        {"A-b", OrderChange::Forward, "b-A"},   {"a-B", OrderChange::Backward, "B-a"},
        {"aB-", OrderChange::ToFront, "aB-"},   {"-aB", OrderChange::ToBack, "-Ba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        CNetMap page;
        std::vector<const CCompBase*> moved;
        // The texts carry nothing to tell them apart, so the letters are kept by address to spell
        // out the resulting order.
        std::map<const CCompBase*, char> letter;
        for (const char* ch = c.before; *ch; ++ch) {
            CCompBase* t = page.AddComponent(std::make_unique<CCompText>());
            t->SetDeleted(*ch == '-');
            // The cast is needed because isupper is undefined for negative char values.
            if (std::isupper(static_cast<unsigned char>(*ch)))
                moved.push_back(t);
            letter[t] = *ch;
        }
        // This only computes the new order. SetComponentOrder applies it, and it needs the deleted
        // components in the list as well.
        const std::vector<CCompBase*> next = ReorderedComponents(page.GetComponentOrder(), moved, c.change);
        ASSERT_TRUE(page.SetComponentOrder(next));
        std::string got;
        for (const auto& comp : page.GetComponentList())
            got += letter[comp.get()];
        EXPECT_EQ(got, c.after);
    }
}

// An order that is not exactly the page's components is refused whole; an
// order step is undone and redone with the rest of the undo list.
TEST(ComponentOrderTest, AnOrderIsTakenOnlyWholeAndUndoesAsOneStep) {
    CNetMap page;
    CCompBase* a = page.AddComponent(std::make_unique<CCompText>());
    CCompBase* b = page.AddComponent(std::make_unique<CCompText>());
    CCompText stranger;
    EXPECT_FALSE(page.SetComponentOrder({b}));
    // Has the right count but names b twice and leaves a out, so comparing sizes alone would not
    // catch it; the stranger in the next line is the same trap.
    EXPECT_FALSE(page.SetComponentOrder({b, b}));
    EXPECT_FALSE(page.SetComponentOrder({b, &stranger}));
    EXPECT_EQ(page.GetComponentOrder(), (std::vector<CCompBase*>{a, b})) << "nothing changed";

    CXCommandsControler undo;
    auto bundle = std::make_unique<CXCmdMultiple>();
    auto cmd = std::make_unique<CXCmdOrder>();
    cmd->Init(&page, page.GetComponentOrder(), {b, a});
    // The step is carried out here, before it goes into the undo list.
    cmd->Do();
    bundle->AddCommand(std::move(cmd));
    undo.Add(std::move(bundle));
    EXPECT_EQ(page.GetComponentOrder(), (std::vector<CCompBase*>{b, a}));
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(page.GetComponentOrder(), (std::vector<CCompBase*>{a, b}));
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(page.GetComponentOrder(), (std::vector<CCompBase*>{b, a}));

    // A component added after the step (and its add undone, so it stays,
    // deleted) keeps its place while the step is undone and redone.
    auto add = std::make_unique<CXCmdMultiple>();
    // The order is now b, a, c, but the order step below knows only a and b. The first undo marks
    // c deleted, the second puts a and b back, and c must keep its third place although the step
    // never heard of it.
    CCompBase* c = AddComponentAsStep(page, std::make_unique<CCompText>(), *add);
    undo.Add(std::move(add));
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(page.GetComponentOrder(), (std::vector<CCompBase*>{a, b, c}));
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(page.GetComponentOrder(), (std::vector<CCompBase*>{b, a, c}));
}

// A locked page takes no new device symbol; an unlocked one takes it under
// the device type's own class.
TEST(MapModel, ALockedPageRefusesANewDevice) {
    CNetMap page;
    page.Lock();
    EXPECT_EQ(page.AddDeviceComponent(QRect(0, 0, 40, 40), kTypeRouter), nullptr);
    page.Unlock();
    EXPECT_EQ(page.AddDeviceComponent(QRect(0, 0, 40, 40), kTypeSwitchPort), nullptr) << "no device type";
    EXPECT_EQ(page.AddDeviceComponent(QRect(0, 0, 40, 40), kTypeSite), nullptr) << "no device type";
    // None of the three refusals may leave a half-made component behind.
    EXPECT_TRUE(page.GetComponentList().empty());
    EXPECT_NE(dynamic_cast<CCompSwitch*>(page.AddDeviceComponent(QRect(0, 0, 40, 40), kTypeSwitch)), nullptr);
}

// Colour categories colour the devices they name; a category of a name the
// page has is refused; clearing keeps or drops the categories.
TEST(MapModel, ColourCategoriesColourTheirDevices) {
    CNetMap page;
    CCompDevice* r1 = AddDevice(page, "R1", 100, 100);
    CCompDevice* r2 = AddDevice(page, "R2", 300, 100);
    auto hot = std::make_unique<ColorCategory>();
    hot->name = "5-6";
    hot->color = Qt::red;
    hot->AddDevice("r1");
    hot->AddDevice("R1");
    EXPECT_EQ(hot->devices.size(), 1u) << "a name is held once";
    // The category is moved into the page, so hot must not be used after this line.
    ASSERT_TRUE(page.AddColorCategory(std::move(hot)));
    auto again = std::make_unique<ColorCategory>();
    again->name = "5-6";
    EXPECT_FALSE(page.AddColorCategory(std::move(again)));
    // The colours reach the devices only through this call. R2 is in no category and keeps an
    // invalid colour, which stands for none.
    page.ApplyDeviceBackColors();
    EXPECT_EQ(r1->GetBackColor(), QColor(Qt::red));
    EXPECT_FALSE(r2->GetBackColor().isValid());
    // False takes the colours off the devices but keeps the categories, so they could be applied
    // again; true drops the categories as well.
    page.ClearDeviceBackColors(false);
    EXPECT_FALSE(r1->GetBackColor().isValid());
    EXPECT_EQ(page.GetColorCategories().size(), 1u);
    page.ClearDeviceBackColors(true);
    EXPECT_TRUE(page.GetColorCategories().empty());
}
