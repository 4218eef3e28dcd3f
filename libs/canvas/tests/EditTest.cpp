// The edit control: selecting, dragging, rubber band, placing and deleting,
// each user action undone in one step.
#include "TestMaps.h"

#include "canvas/CMapEditCtrl.h"

#include <gtest/gtest.h>

using namespace canvas;
using namespace canvas::test;

namespace {

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTriangle(map);
        edit.SetNetMap(&map);
        r1 = map.GetMapCompFinder().FindDevice("R1");
        r2 = map.GetMapCompFinder().FindDevice("R2");
        r3 = map.GetMapCompFinder().FindDevice("R3");
    }
    void Drag(QPoint from, QPoint to, bool ctrl = false) {
        edit.OnLButtonDown(from, ctrl);
        edit.OnMouseMove((from + to) / 2);
        edit.OnLButtonUp(to);
    }
    CNetMap map;
    CMapEditCtrl edit;
    CCompDevice *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
};

} // namespace

TEST_F(EditTest, ClickSelectsCtrlClickTogglesEmptyClickClears) {
    edit.OnLButtonDown({100, 100}, false);
    edit.OnLButtonUp({100, 100});
    EXPECT_EQ(edit.GetSelectObjectList(), std::list<CCompBase*>{r1});
    edit.OnLButtonDown({300, 300}, true);
    edit.OnLButtonUp({300, 300});
    EXPECT_EQ(edit.GetSelectObjectList(), (std::list<CCompBase*>{r1, r3}));
    EXPECT_EQ(edit.GetCurrentSelect(), r3);
    edit.OnLButtonDown({100, 100}, true);
    edit.OnLButtonUp({100, 100});
    EXPECT_EQ(edit.GetSelectObjectList(), std::list<CCompBase*>{r3});
    // The middle of a link selects the link.
    edit.OnLButtonDown({200, 100}, false);
    edit.OnLButtonUp({200, 100});
    ASSERT_EQ(edit.GetSelectCount(), 1);
    EXPECT_EQ(edit.GetCurrentSelect()->GetType(), kTypeLink);
    edit.OnLButtonDown({600, 600}, false);
    edit.OnLButtonUp({600, 600});
    EXPECT_EQ(edit.GetSelectCount(), 0);
    EXPECT_FALSE(map.IsModified());
}

TEST_F(EditTest, DraggingTheSelectionMovesAllAndOneUndoPutsThemBack) {
    const QRect old1 = r1->GetRect(), old3 = r3->GetRect();
    edit.SetObjectSelect(r1);
    edit.SetObjectSelect(r3);
    Drag({300, 300}, {340, 250});
    EXPECT_EQ(r1->GetRect(), old1.translated(40, -50));
    EXPECT_EQ(r3->GetRect(), old3.translated(40, -50));
    EXPECT_EQ(r2->GetRect(), QRect(280, 80, 40, 40));
    EXPECT_TRUE(map.IsModified());
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), 1u);
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(r1->GetRect(), old1);
    EXPECT_EQ(r3->GetRect(), old3);
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(r1->GetRect(), old1.translated(40, -50));
}

TEST_F(EditTest, AttachedLabelsFollowTheirDeviceAndComeBackWithIt) {
    auto label = std::make_unique<CCompLabel>();
    label->SetOwnerName("r1");
    label->SetRect(QRect(70, 125, 60, 14));
    CCompBase* l = map.AddComponent(std::move(label));
    Drag({100, 100}, {130, 160});
    EXPECT_EQ(l->GetRect(), QRect(100, 185, 60, 14));
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(l->GetRect(), QRect(70, 125, 60, 14));
}

TEST_F(EditTest, AClickWithoutMovingAddsNoUndoStep) {
    edit.OnLButtonDown({100, 100}, false);
    edit.OnMouseMove({101, 100});
    edit.OnLButtonUp({101, 100});
    EXPECT_EQ(r1->GetRect(), QRect(80, 80, 40, 40));
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
}

TEST_F(EditTest, RubberBandSelectsWhatLiesInside) {
    Drag({50, 50}, {350, 150});
    EXPECT_EQ(edit.GetSelectCount(), 3); // R1, R2 and the link between them
    EXPECT_TRUE(edit.IsSelected(r1));
    EXPECT_TRUE(edit.IsSelected(r2));
    EXPECT_FALSE(edit.IsSelected(r3));
    EXPECT_FALSE(edit.GetRubberBand().has_value());
}

TEST_F(EditTest, DeletingADeviceTakesItsLinksAndUndoBringsAllBack) {
    edit.SetObjectSelect(r2);
    ASSERT_TRUE(edit.DeleteSelection());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R2"), nullptr);
    EXPECT_TRUE(map.GetLinksOf("R1").empty());
    EXPECT_TRUE(map.GetLinksOf("R3").empty());
    EXPECT_EQ(map.HitTest({200, 100}), nullptr);
    ASSERT_EQ(map.GetDeletedRealDevices(true).size(), 1u);
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("r2"), r2);
    EXPECT_EQ(map.GetLinksOf("R2").size(), 2u);
    EXPECT_TRUE(map.GetDeletedRealDevices(true).empty());
    EXPECT_FALSE(edit.Undo());
}

TEST_F(EditTest, ReadOnlyMapSelectsButNeverMoves) {
    edit.SetType(kEditReadOnly);
    Drag({100, 100}, {200, 200});
    EXPECT_TRUE(edit.IsSelected(r1));
    EXPECT_EQ(r1->GetRect(), QRect(80, 80, 40, 40));
    EXPECT_FALSE(edit.DeleteSelection());
    edit.SetActiveSymbol(kTypeRouter, "New");
    EXPECT_EQ(edit.GetType(), kEditReadOnly);
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
}

TEST_F(EditTest, PlacingASymbolAddsADeviceWithAFreeNameAsOneStep) {
    // A taken name gets the first free number behind it.
    edit.SetActiveSymbol(kTypeSwitch, "R1");
    EXPECT_EQ(edit.GetType(), kEditPlacing);
    edit.OnLButtonDown({500, 400}, false);
    EXPECT_EQ(edit.GetType(), kEditSelect);
    CCompDevice* placed = map.GetMapCompFinder().FindDevice("R11");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), kTypeSwitch);
    EXPECT_EQ(placed->Center(), QPoint(500, 400));
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R11"), nullptr);
    EXPECT_EQ(edit.GetSelectCount(), 0);
    edit.SetActiveSymbol(kTypeRouter, "");
    edit.OnLButtonDown({500, 400}, false);
    EXPECT_NE(map.GetMapCompFinder().FindDevice("Device1"), nullptr);
}

TEST_F(EditTest, LosingTheMouseMidDragPutsObjectsBack) {
    edit.OnLButtonDown({100, 100}, false);
    edit.OnMouseMove({160, 160});
    EXPECT_NE(r1->GetRect(), QRect(80, 80, 40, 40));
    edit.OnCaptureChanged(nullptr);
    EXPECT_EQ(r1->GetRect(), QRect(80, 80, 40, 40));
    EXPECT_FALSE(edit.OnLButtonUp({160, 160}));
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
}

TEST(UndoBundle, EmptyBundlesNeverReachTheList) {
    CNetMap map;
    CMapEditCtrl edit;
    edit.SetNetMap(&map);
    edit.AddMultiCmdToUndoList(new CXCmdMultiple);
    EXPECT_FALSE(edit.GetCommandsControler().CanUndo());
    EXPECT_FALSE(map.IsModified());
}

TEST(Finder, FindsWithoutCaseAndAfterARename) {
    CNetMap map;
    BuildTriangle(map);
    CCompDevice* r1 = map.GetMapCompFinder().FindDevice("r1");
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("r1", true), nullptr);
    r1->SetName("Edge1");
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("EDGE1"), r1);
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("R1"), nullptr);
}
