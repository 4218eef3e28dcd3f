// The drawing toolbar's styles on the selection, the undo record of a
// style change, renaming a drawn device, the bar that fits the selection,
// and a text component edited at a zoom other than 100 %.
#include "MapViewFixture.h"

#include "maps/CTextInputDlg.h"
#include "maps/ContextBarKind.h"
#include "maps/DeviceRename.h"
#include "maps/SelectionStyles.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"

#include <gtest/gtest.h>

using namespace canvas;
using maps::SelectionStyles;
using maps::StyledObjects;

// Each row builds a selection from the objects it gives a width for, applies one width and checks
// both the returned list and the objects. The part after the rows covers the "nothing" half: one
// object without a line width blocks the change for the others.
TEST(MapStyles, LineWidthTakesTheWholeSelectionOrNothing) {
    struct Row {
        const char* what;
        int width;
        // Zero is a real expected width, so only a negative value can mean "not selected"; the
        // tests on these fields therefore use >= 0.
        int box, link, shape; // the widths after; -1 not selected
        bool changes;
    };
    // The last row relies on new objects having width 1: applying 1 is still allowed, but the
    // returned list is empty because no object changed.
    const Row rows[] = {
        {"width 0 on a box switches its outline off", 0, 0, -1, -1, true},
        {"width 0 on a link draws it at thickness 0", 0, -1, 0, -1, true},
        {"box, link and shape take the width together", 5, 5, 5, 5, true},
        {"the width they have already", 1, 1, 1, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Built anew for each row, so every row starts from the default widths and not from what
        // the previous row applied.
        CCompRichText box;
        CCompLink link;
        CCompSimple shape{kShapeRectangle};
        StyledObjects selection;
        if (r.box >= 0)
            selection.push_back(&box);
        if (r.link >= 0)
            selection.push_back(&link);
        if (r.shape >= 0)
            selection.push_back(&shape);
        EXPECT_TRUE(SelectionStyles::TakesLineWidth(selection));
        EXPECT_EQ(!SelectionStyles::ApplyLineWidth(selection, r.width).empty(), r.changes);
        if (r.box >= 0) {
            EXPECT_EQ(box.GetFrameWidth(), r.box);
        }
        if (r.link >= 0) {
            EXPECT_EQ(link.GetWidth(), r.link);
        }
        if (r.shape >= 0) {
            EXPECT_EQ(shape.GetLineWidth(), r.shape);
        }
    }
    // A device in the selection keeps everything as it is.
    CCompLink link;
    CCompDevice device;
    CCompText text;
    // The casts give both list elements the common type CCompBase*, without which the braced list
    // has no single type to loop over.
    for (CCompBase* other : {static_cast<CCompBase*>(&device), static_cast<CCompBase*>(&text)}) {
        // The link comes first on purpose of the check below: applying object by object until the
        // device is met would already have set its width to 6, while it must still be 1.
        const StyledObjects selection{&link, other};
        EXPECT_FALSE(SelectionStyles::TakesLineWidth(selection));
        EXPECT_TRUE(SelectionStyles::ApplyLineWidth(selection, 6).empty());
        EXPECT_EQ(link.GetWidth(), 1);
    }
}

TEST(MapStyles, LineStyleSkipsWhatHasNoneAndArrowsNeedOnlyLines) {
    CCompLink link;
    CCompSimple line{kShapeLine};
    CCompSimple box{kShapeRectangle};
    CCompDevice device;
    // Unlike line width, a dash style is applied to the objects that have one, so three selected
    // objects give a result of two: the link and the rectangle.
    EXPECT_EQ(SelectionStyles::ApplyLineStyle({&link, &device, &box}, 3).size(), 2u)
        << "the device is skipped";
    EXPECT_EQ(link.GetDashStyle(), 3);
    EXPECT_EQ(box.GetDashStyle(), 3);

    // Arrows mix both rules: a device in the selection refuses the whole change, while the
    // rectangle further down is merely skipped and the link and line still take style 4.
    EXPECT_FALSE(SelectionStyles::TakesArrowStyle({&link, &device}));
    EXPECT_TRUE(SelectionStyles::ApplyArrowStyle({&link, &device}, 4).empty());
    EXPECT_EQ(link.GetArrowStyle(), 0);
    EXPECT_EQ(SelectionStyles::ApplyArrowStyle({&link, &line, &box}, 4).size(), 2u);
    EXPECT_EQ(link.GetArrowStyle(), 4);
    EXPECT_EQ(line.GetArrowStyle(), 4);
    EXPECT_EQ(box.GetArrowStyle(), 0) << "a box has no ends";
}

// The command takes the old state when it is constructed and the new state in Finish(), which
// returns false if the two are the same. The edits must therefore lie between the two calls;
// Undo() and Do() then switch between the recorded states.
TEST(MapStyles, AStyleChangeIsUndoneAndRedoneWithTheMapsBackground) {
    CNetMap map;
    auto* link = static_cast<CCompLink*>(map.AddComponent(std::make_unique<CCompLink>()));
    auto* label = static_cast<CCompLabel*>(map.AddComponent(std::make_unique<CCompLabel>()));
    const QRect labelAt(10, 10, 40, 12);
    label->SetRect(labelAt);

    maps::CXCmdStyleChange unchanged(&map, {link, label});
    EXPECT_FALSE(unchanged.Finish()) << "nothing changed, nothing to undo";

    maps::CXCmdStyleChange change(&map, {link, label});
    link->SetWidth(4);
    link->SetDashStyle(2);
    label->SetFont("Serif,14,-1,5,700,0,0,0,0,0");
    label->SetRect(labelAt.translated(0, 30));
    // The background belongs to the map and not to either listed object, yet the same command has
    // to record and restore it.
    map.SetBackColor(Qt::yellow);
    ASSERT_TRUE(change.Finish());
    // Cleared so that the IsModified() check after Undo() proves that undoing marks the map as
    // changed, and not that the edits above did.
    map.SetModified(false);
    change.Undo();
    EXPECT_EQ(link->GetWidth(), 1);
    EXPECT_EQ(link->GetDashStyle(), 0);
    EXPECT_EQ(label->GetFont(), "");
    EXPECT_EQ(label->GetRect(), labelAt);
    EXPECT_NE(map.GetBackColor(), QColor(Qt::yellow));
    EXPECT_TRUE(map.IsModified());
    change.Do();
    EXPECT_EQ(link->GetWidth(), 4);
    EXPECT_EQ(label->GetFont(), "Serif,14,-1,5,700,0,0,0,0,0");
    EXPECT_EQ(label->GetRect(), labelAt.translated(0, 30));
    EXPECT_EQ(map.GetBackColor(), QColor(Qt::yellow));
}

// The owner spans 100 to 132 both ways and the label is 40 by 10. Above and below, the label is
// centred at x = 100 + (32 - 40) / 2 = 96; at the sides, at y = 100 + (32 - 10) / 2 = 111. The gap
// separates it from the owner's edge, and on the top and left the label's own size is subtracted
// as well.
TEST(MapStyles, ALabelGoesToEachSideOfItsOwner) {
    const QRect owner(100, 100, 32, 32);
    const QRect label(0, 0, 40, 10);
    const int gap = SelectionStyles::kLabelGap;
    struct Row {
        unsigned command;
        QRect at;
    };
    for (const Row& r :
         {Row{221, QRect(96, 100 - gap - 10, 40, 10)}, Row{222, QRect(96, 132 + gap, 40, 10)},
          Row{223, QRect(132 + gap, 111, 40, 10)}, Row{224, QRect(100 - gap - 40, 111, 40, 10)}}) {
        const int position = SelectionStyles::LabelPositionOfCommand(r.command);
        EXPECT_EQ(SelectionStyles::LabelRectAround(label, owner, position), r.at) << r.command;
    }
    // The first command past the four positions maps to -1, not to a neighbouring side.
    EXPECT_EQ(SelectionStyles::LabelPositionOfCommand(225), -1);
}

// Links and labels refer to a device by its name, not by pointer, so a rename has to rewrite those
// names as well or they would lose their device.
TEST(MapStyles, ARenamedDeviceTakesItsLinksAndLabelsAlong) {
    CNetMap map;
    auto* device = static_cast<CCompDevice*>(map.AddComponent(std::make_unique<CCompDevice>()));
    device->SetName("Device1");
    auto* other = static_cast<CCompDevice*>(map.AddComponent(std::make_unique<CCompDevice>()));
    other->SetName("Device2");
    auto* link = static_cast<CCompLink*>(map.AddComponent(std::make_unique<CCompLink>()));
    link->SetEnd(0, "Device2", "e0");
    // Spelled in lower case to show that link ends are matched without regard to case. Undo writes
    // the device's old name into the end, so it reads "Device1" afterwards.
    link->SetEnd(1, "device1", "e1");
    auto* label = static_cast<CCompLabel*>(map.AddComponent(std::make_unique<CCompLabel>()));
    label->SetOwnerName("Device1");

    // A free name is neither empty, nor the name the device has now, nor another device's name in
    // whatever case.
    EXPECT_FALSE(maps::CXCmdRenameDevice::IsFreeName(map, *device, ""));
    EXPECT_FALSE(maps::CXCmdRenameDevice::IsFreeName(map, *device, "Device1"));
    EXPECT_FALSE(maps::CXCmdRenameDevice::IsFreeName(map, *device, "DEVICE2")) << "another device's name";
    ASSERT_TRUE(maps::CXCmdRenameDevice::IsFreeName(map, *device, "Core"));

    maps::CXCmdRenameDevice rename(map, *device, "Core");
    rename.Do();
    EXPECT_EQ(device->GetName(), "Core");
    EXPECT_EQ(link->GetDevName(1), "Core");
    EXPECT_EQ(link->GetPortName(1), "e1");
    EXPECT_EQ(link->GetDevName(0), "Device2");
    EXPECT_EQ(label->GetOwnerName(), "Core");
    // Lookup by name must follow the rename too, so the finder has to return the same device under
    // "Core".
    EXPECT_EQ(map.GetMapCompFinder().FindDevice("Core"), device);
    rename.Undo();
    EXPECT_EQ(device->GetName(), "Device1");
    EXPECT_EQ(link->GetDevName(1), "Device1");
    EXPECT_EQ(label->GetOwnerName(), "Device1");
}

// The choice of bar is a function of the facts struct alone, so no window or workspace is opened:
// callbacks answer by name what the workspace would know. Each row is checked twice, with the
// workspace open and then closed.
TEST(MapStyles, TheBarFitsTheSelection) {
    using maps::DeviceRole;
    CCompDevice router, sw, host, cloud{kTypeMplsCloud}, lanKnown{kTypeLan}, lanUnknown{kTypeLan};
    router.SetName("R1");
    sw.SetName("S1");
    host.SetName("PC1");
    lanKnown.SetName("LAN-A");
    lanUnknown.SetName("LAN-X");
    CCompDeviceGroup group, gone;
    group.SetName("Core Group");
    gone.SetName("Deleted Group");
    CCompSite site;
    site.SetName("HQ");
    CCompLink link;

    // "LAN-X" falls through to Unknown, which is what leaves lanUnknown without a bar. "PC1" and
    // "LAN-A" share the role Other but get different results, so the object's type counts as well
    // as its role.
    const auto role = [](const std::string& name) {
        return name == "R1"      ? DeviceRole::Router
               : name == "S1"    ? DeviceRole::Switch
               : name == "PC1"   ? DeviceRole::Other
               : name == "LAN-A" ? DeviceRole::Other
                                 : DeviceRole::Unknown;
    };
    struct Row {
        const char* what;
        int mapType;
        bool overview;
        // Given apart from the object: the "two objects" row still passes the router, and the
        // count of 2 alone must suppress its bar.
        std::size_t count;
        const CCompBase* object;
        int bar;
    };
    const Row rows[] = {
        {"nothing on a layer-3 map", 1, false, 0, nullptr, maps::kMapBar},
        {"nothing on a layer-2 map", 2, false, 0, nullptr, maps::kL2MapBar},
        {"nothing on the overview map", 1, true, 0, nullptr, maps::kSiteMapBar},
        {"two objects", 1, false, 2, &router, maps::kNoBar},
        {"a router", 1, false, 1, &router, maps::kDevice2Bar},
        {"a switch", 1, false, 1, &sw, maps::kDeviceBar},
        {"a host", 1, false, 1, &host, maps::kNoBar},
        {"an MPLS cloud on a layer-3 map", 1, false, 1, &cloud, maps::kMplsBar},
        {"an MPLS cloud on a layer-2 map", 2, false, 1, &cloud, maps::kNoBar},
        {"a device group of the workspace", 1, false, 1, &group, maps::kDeviceGroupBar},
        {"a device group the workspace lost", 1, false, 1, &gone, maps::kNoBar},
        {"a site", 1, false, 1, &site, maps::kDeviceGroupBar},
        {"a site on the overview map", 1, true, 1, &site, maps::kNoBar},
        {"a LAN the workspace knows", 1, false, 1, &lanKnown, maps::kLanBar},
        {"a LAN it does not know", 1, false, 1, &lanUnknown, maps::kNoBar},
        {"a link", 1, false, 1, &link, maps::kNoBar},
    };
    for (const Row& r : rows) {
        maps::ContextBarFacts f;
        f.hasMap = true;
        f.workspaceOpen = true;
        f.mapType = r.mapType;
        f.overviewSiteMap = r.overview;
        f.selectCount = r.count;
        f.selected = r.object;
        f.roleOf = role;
        f.deviceGroupExists = [](const std::string& name) { return name == "Core Group"; };
        f.siteExists = [](const std::string& name) { return name == "HQ"; };
        EXPECT_EQ(maps::ContextBarKindOf(f), r.bar) << r.what;
        // Only this fact changes, and every row must then give no bar, even the rows with nothing
        // selected that gave a map bar before.
        f.workspaceOpen = false;
        EXPECT_EQ(maps::ContextBarKindOf(f), maps::kNoBar) << r.what << " without a workspace";
    }
}

// A text component edited at 150 %: the new text, the old bounds, and the
// notice that the size only follows the text at 100 %.
class MapTextComponentTest : public maptest::MapViewTest {};

TEST_F(MapTextComponentTest, EditedAwayFromZoomOneItKeepsItsBounds) {
    maptest::MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_NE(w.Map(), nullptr);
    CTopologyView& view = *w.Page();
    auto text = std::make_unique<CCompText>();
    text->SetText("old");
    text->SetRect(QRect(50, 50, 60, 20));
    // The map takes over the component; the raw pointer stays usable because the same component
    // remains on the map through both passes and the final undo.
    auto* placed = static_cast<CCompText*>(w.Map()->AddComponent(std::move(text)));
    CMapEditCtrl& edit = *view.GetMapEditCtrl();
    const auto undoBefore = edit.GetCommandsControler().GetUndoCount();

    for (double zoom : {1.5, 1.0}) {
        SCOPED_TRACE(zoom);
        view.OnSetZoom(zoom);
        // The edit command works on the selection, so it is reduced to this one text before each
        // pass.
        edit.SelectClear();
        edit.SetObjectSelect(placed);
        testsupport::ModalAnswerers answers;
        std::vector<std::string> notices;
        answers.AnswerDialog("CTextInputDlg", [](win32::ModalContext& d) {
            // Only the first three characters are compared, so whatever the field may hold after
            // the text does not matter.
            EXPECT_EQ(d.ItemText(IDC_TEXT_INPUT).substr(0, 3), "old");
            d.SetItemText(IDC_TEXT_INPUT, "a much longer text than before");
            d.Press(IDOK);
        });
        // Collects message boxes only; other modals are declined, which leaves the text dialog to
        // the answerer registered above.
        answers.Add([&notices](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox)
                return false;
            notices.push_back(m.Text());
            m.Press(IDOK);
            return true;
        });
        // The first pass leaves the long text behind, so text and bounds are reset here. These
        // direct setters add no undo step, which the count after the loop depends on.
        placed->SetText("old");
        placed->SetRect(QRect(50, 50, 60, 20));
        view.SendMessage(WM_COMMAND, CTopologyView::kCmdEditTextComponent, 0);
        testsupport::PumpEvents(5);
        EXPECT_EQ(placed->GetText(), "a much longer text than before");
        // Away from 100 % the rectangle must be exactly the old one and the notice must appear
        // once. At 100 % the top left corner stays at (50, 50), the width grows past 60 and no
        // notice is shown.
        if (zoom != 1.0) {
            EXPECT_EQ(placed->GetRect(), QRect(50, 50, 60, 20));
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0], CTopologyView::kTextSizeNeedsZoomOne);
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(placed->GetRect().topLeft(), QPoint(50, 50));
            EXPECT_GT(placed->GetRect().width(), 60) << "the bounds follow the longer text";
        }
    }
    EXPECT_EQ(edit.GetCommandsControler().GetUndoCount(), undoBefore + 2) << "one step per edit";
    // Takes back the edit of the second pass only; the text returns to "old" because that pass had
    // reset it before its command ran.
    view.SendMessage(WM_COMMAND, CTopologyBaseView::kCmdUndo, 0);
    EXPECT_EQ(placed->GetText(), "old");
}
