// The base view's device-group highlight: groups lit beside each other or
// alone, a device that two lit groups share, another analysis's colours
// giving way, and everything put out by Clear All Highlight.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "netmodel/Groups.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using canvas::CNetMap;

namespace {

void AddRouter(CNetMap& map, const std::string& name, int x) {
    auto d = std::make_unique<canvas::CCompDevice>(canvas::kTypeRouter);
    d->SetName(name);
    d->SetRect(QRect(x, 100, 40, 40));
    map.AddComponent(std::move(d));
}

DeviceList Group(const std::string& name, std::initializer_list<const char*> devices, unsigned colour) {
    DeviceList group(QVGuid2(), name);
    for (const char* d : devices)
        group.AddDeviceEntry({d, 0});
    group.SetColor(colour);
    return group;
}

// Each device of the map that is lit, with the colour it is drawn on.
std::map<std::string, QColor> LitDevices(const CNetMap& map) {
    std::map<std::string, QColor> lit;
    for (const canvas::CCompDevice* d : map.GetRealDevices()) {
        EXPECT_EQ(d->IsHighlighted(), d->GetBackColor().isValid()) << d->GetName();
        if (d->IsHighlighted())
            lit[d->GetName()] = d->GetBackColor();
    }
    return lit;
}

std::vector<std::string> Categories(const CNetMap& map) {
    std::vector<std::string> names;
    for (const auto& c : map.GetColorCategories())
        names.push_back(c->name);
    return names;
}

} // namespace

TEST(WndHighlight, GroupsLitBesideEachOtherAloneAndPutOut) {
    CNetMap map;
    for (const char* name : {"R1", "R2", "R3", "R4"})
        AddRouter(map, name, 100 * (name[1] - '0'));
    CTopologyBaseView view;
    view.SetNetMap(&map);
    const QColor red(255, 0, 0), green(0, 255, 0);
    const DeviceList a = Group("A", {"R1", "R2", "R9"}, 0x0000FF); // R9 is not on the map
    const DeviceList b = Group("B", {"R2", "R3"}, 0x00FF00);

    // Another analysis's colours on R4 give way to the first group.
    auto other = std::make_unique<canvas::ColorCategory>();
    other->tag = "RouteChange";
    other->name = "1-2";
    other->color = Qt::blue;
    other->devices = {"R4"};
    map.AddColorCategory(std::move(other));
    map.ApplyDeviceBackColors();
    view.HighlightDeviceList(a, true);
    EXPECT_EQ(Categories(map), (std::vector<std::string>{"A"}));
    EXPECT_EQ(LitDevices(map), (std::map<std::string, QColor>{{"R1", red}, {"R2", red}}));

    // Beside A: a shared device takes the later group's colour.
    view.HighlightDeviceList(b, true);
    EXPECT_EQ(Categories(map), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(LitDevices(map), (std::map<std::string, QColor>{{"R1", red}, {"R2", green}, {"R3", green}}));

    // A put out: the device B shares stays lit.
    view.NoHighlightDeviceList(a);
    EXPECT_EQ(Categories(map), (std::vector<std::string>{"B"}));
    EXPECT_EQ(LitDevices(map), (std::map<std::string, QColor>{{"R2", green}, {"R3", green}}));

    // A alone: B goes.
    view.HighlightDeviceList(a, false);
    EXPECT_EQ(Categories(map), (std::vector<std::string>{"A"}));
    EXPECT_EQ(LitDevices(map), (std::map<std::string, QColor>{{"R1", red}, {"R2", red}}));

    // A group put out that is not lit changes nothing.
    view.NoHighlightDeviceList(b);
    EXPECT_EQ(Categories(map), (std::vector<std::string>{"A"}));

    view.ClearAllHighlight();
    EXPECT_TRUE(map.GetColorCategories().empty());
    EXPECT_TRUE(LitDevices(map).empty());
    view.SetNetMap(nullptr);
}

TEST(WndHighlight, AGroupWithoutAColourTakesOneOfItsOwn) {
    EXPECT_EQ(CTopologyBaseView::DeviceGroupColour(0x00FF0000, 3), QColor(0, 0, 255));
    EXPECT_TRUE(CTopologyBaseView::DeviceGroupColour(0, 0).isValid());
    EXPECT_NE(CTopologyBaseView::DeviceGroupColour(0, 0), CTopologyBaseView::DeviceGroupColour(0, 1));
}
