// The property sources of a map page and of the objects on it: the rows
// each kind shows, and the read-only state that follows the lock and the
// view's edit mode.
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapProperties.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "xtp/PropertyGrid.h"

#include <gtest/gtest.h>

#include <map>

using namespace chartroom;

namespace {

// Hands the component to the map, which owns it from then on. The caller's pointer is empty after
// the move, so names and link ends are set before the call.
canvas::CCompBase* Add(canvas::CNetMap& map, std::unique_ptr<canvas::CCompBase> comp) {
    return map.AddComponent(std::move(comp));
}

TEST(WndMapProperties, AMapPageShowsItsKindSizeAndReadOnlyState) {
    canvas::CNetMap map;
    map.SetName("Campus");
    map.SetNetMapType(canvas::kMapL2);
    for (const char* name : {"r1", "r2"}) {
        auto d = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
        d->SetName(name);
        Add(map, std::move(d));
    }
    auto link = std::make_unique<canvas::CCompLink>();
    link->SetEnd(0, "r1", "Gi0/0");
    link->SetEnd(1, "r2", "Gi0/0");
    Add(map, std::move(link));
    // A deleted link stays among the map's components, yet the "Links" row below must still read
    // 1, so the count has to skip it.
    auto gone = std::make_unique<canvas::CCompLink>();
    gone->SetDeleted(true);
    Add(map, std::move(gone));

    CTopologyBaseView view;
    // The map is a local of the test, so the view only refers to it and must not free it.
    view.SetNetMap(&map);
    PropertyRows rows = MapRows(map, &view);
    EXPECT_EQ(rows.category, "Map");
    const std::map<std::string, std::string> expected = {
        {"Name", "Campus"}, {"Type", "Layer 2"}, {"File", "Not saved"}, {"Pages", "1"},
        {"Devices", "2"},   {"Links", "1"},      {"Read Only", "No"}};
    // Compares just the captions listed, so a further row in the result would not fail the test.
    for (const auto& [caption, value] : expected)
        EXPECT_EQ(rows.Value(caption), value) << caption;
    // The map is not locked yet, so this "Yes" can come only from the view's edit mode.
    view.GetMapEditCtrl()->SetType(canvas::kEditReadOnly);
    EXPECT_EQ(MapRows(map, &view).Value("Read Only"), "Yes");
    // Puts the edit mode back and then locks the map. With no view passed, the next "Yes" can come
    // only from the lock.
    view.GetMapEditCtrl()->SetType(canvas::kEditSelect);
    map.Lock();
    EXPECT_EQ(MapRows(map, nullptr).Value("Read Only"), "Yes");

    // The centre's source fills a grid with the same rows, none editable.
    std::unique_ptr<CBaseProperty> source(ChartroomCenter::Instance()->CreateMapProperty(&map, &view));
    ASSERT_NE(source, nullptr);
    CXTPPropertyGrid grid;
    source->FillProperty(&grid, true);
    CXTPPropertyGridItem* item = grid.FindItem("Map")->FindItem("Links");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetValue().str(), "1");
    EXPECT_TRUE(item->GetReadOnly());
    // Without a map there is no source, even though a view is given.
    EXPECT_EQ(ChartroomCenter::Instance()->CreateMapProperty(nullptr, &view), nullptr);
    view.SetNetMap(nullptr);
}

TEST(WndMapProperties, EachKindOfObjectShowsItsOwnRows) {
    // The objects stand alone, in no map, and their rows are asked for with a null second
    // argument, so each row must come from the object itself.
    canvas::CCompLink link;
    link.SetEnd(0, "r1", "Gi0/0");
    link.SetEnd(1, "sw1", "Gi1/0/1");
    link.SetWidth(3);
    link.SetColor(QColor(255, 0, 0));
    canvas::CCompText text;
    text.SetText("Data centre");
    // Same class as the text above but another type: both fall under the category "Text", and the
    // "Type" row tells them apart.
    canvas::CCompText note(canvas::kTypeMapNote);
    note.SetText("Read me");
    canvas::CCompLabel label;
    // Two texts become one row, joined by " / ".
    label.SetTexts({"10.0.0.1", "uplink"});
    label.SetOwnerName("r1");
    canvas::CCompSite site;
    site.SetName("HQ");

    // Holds plain pointers to the locals above, which therefore have to outlive the table.
    struct Case {
        const canvas::CDrawObject* object;
        std::string category;
        std::map<std::string, std::string> rows;
    };
    const std::vector<Case> cases = {
        {&link,
         "Link",
         {{"Device 1", "r1"},
          {"Port 1", "Gi0/0"},
          {"Device 2", "sw1"},
          {"Port 2", "Gi1/0/1"},
          {"Kind", "Layer 3"},
          {"Width", "3"},
          {"Color", "#ff0000"}}},
        {&text, "Text", {{"Type", "Text"}, {"Text", "Data centre"}}},
        {&note, "Text", {{"Type", "Map Note"}, {"Text", "Read me"}}},
        {&label, "Label", {{"Type", "Label"}, {"Text", "10.0.0.1 / uplink"}, {"Owner", "r1"}}},
        {&site, "Site", {{"Type", "Site"}, {"Name", "HQ"}}},
    };
    for (const Case& c : cases) {
        // Gets the object through its base class, so the function itself has to find out which
        // kind it is.
        const PropertyRows rows = DrawObjectRows(*c.object, nullptr);
        EXPECT_EQ(rows.category, c.category);
        for (const auto& [caption, value] : c.rows)
            EXPECT_EQ(rows.Value(caption), value) << c.category << " / " << caption;
    }
    std::unique_ptr<CBaseProperty> source(
        ChartroomCenter::Instance()->CreateDrawObjectProperty(&site, nullptr));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ChartroomCenter::Instance()->CreateDrawObjectProperty(nullptr, nullptr), nullptr);
}

} // namespace
