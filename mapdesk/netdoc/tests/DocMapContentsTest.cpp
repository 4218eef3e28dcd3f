// What the documentation reads of a map page: the texts that lines join to
// devices (a switch port's under its switch, whichever end the line starts
// at), and the interfaces the page's links end on.
#include "netdoc/DocMapContents.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"

#include <gtest/gtest.h>

using namespace canvas;

namespace {

// The map takes ownership, and the returned pointer is for further set-up while the map lives.
// Name and rectangle are set before the move, since comp is empty afterwards.
template <class T> T* Add(CNetMap& map, std::unique_ptr<T> comp, const std::string& name, QRect rect) {
    comp->SetName(name);
    comp->SetRect(rect);
    return static_cast<T*>(map.AddComponent(std::move(comp)));
}

void AddLine(CNetMap& map, QPoint a, QPoint b) {
    auto line = std::make_unique<CCompSimple>(kShapeLine);
    line->SetLine(a, b);
    map.AddComponent(std::move(line));
}

class DocMapContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add(map, std::make_unique<CCompDevice>(kTypeRouter), "R1", QRect(100, 100, 40, 40));
        auto* sw = Add(map, std::make_unique<CCompSwitch>(), "SW1", QRect(400, 100, 40, 40));
        // The switch is drawn as "SW1" but known by this ID. The port refers to the ID, so results
        // are expected under "core-sw1".
        sw->SetDevNmgrID("core-sw1");
        auto port = std::make_unique<CCompSwitchPort>();
        port->SetSwitchName("core-sw1");
        Add(map, std::move(port), "Gi0/1", QRect(400, 300, 20, 20));
    }
    CCompRichText* RichText(const std::string& text, QRect rect) {
        auto box = std::make_unique<CCompRichText>();
        // The text is wrapped in markup, yet the test expects plain "Rack 4", so the tags have to
        // be stripped.
        box->SetRichText("<p>" + text + "</p>");
        return Add(map, std::move(box), "", rect);
    }
    CCompText* PlainText(const std::string& text, QRect rect) {
        auto box = std::make_unique<CCompText>();
        box->SetText(text);
        return Add(map, std::move(box), "", rect);
    }
    CNetMap map;
};

TEST_F(DocMapContentsTest, TextsJoinedByALineAreFiledUnderTheirDevice) {
    RichText("Rack 4", QRect(100, 300, 80, 30));
    // Joining goes by position: (120,120) lies in R1's square from 100 to 140, and (140,310) in
    // the text's box.
    AddLine(map, QPoint(120, 120), QPoint(140, 310)); // from the device to the text
    PlainText("Spare", QRect(100, 400, 80, 30));
    AddLine(map, QPoint(110, 410), QPoint(110, 130)); // from the text to the device
    PlainText("Uplink", QRect(600, 300, 80, 30));
    // (410,310) is inside the port's square, but the text must be filed under the switch that owns
    // the port.
    AddLine(map, QPoint(610, 310), QPoint(410, 310)); // to the switch port
    PlainText("Loose", QRect(600, 500, 80, 30));
    AddLine(map, QPoint(610, 510), QPoint(900, 900)); // to nothing
    // Neither end touches a text, so this line adds nothing.
    AddLine(map, QPoint(120, 120), QPoint(420, 120)); // device to device

    const auto texts = netdoc::LinkedDeviceTexts(map);
    const std::map<std::string, std::set<std::string>> expected = {
        {"R1", {"Rack 4", "Spare"}},
        {"core-sw1", {"Uplink"}},
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(DocMapContentsTest, DeletedLinesAndTextsJoinNothing) {
    // A deleted text under a live line; the second pair below is the reverse, a live text under a
    // deleted line.
    RichText("Gone", QRect(100, 300, 80, 30))->SetDeleted(true);
    AddLine(map, QPoint(120, 120), QPoint(140, 310));
    PlainText("Unjoined", QRect(100, 400, 80, 30));
    AddLine(map, QPoint(110, 410), QPoint(110, 130));
    // back() is the line just added, so this has to follow AddLine before another component goes
    // in.
    map.GetComponentList().back()->SetDeleted(true);
    EXPECT_TRUE(netdoc::LinkedDeviceTexts(map).empty());
}

TEST_F(DocMapContentsTest, DevicesAreNamedAsTheWorkspaceKnowsThemAndInterfacesByLinkEnd) {
    auto link = std::make_unique<CCompLink>();
    link->SetEnd(0, "R1", "Gi0/0");
    // This end names no interface, so the link adds no entry for core-sw1 to the interface list.
    link->SetEnd(1, "core-sw1", "");
    map.AddComponent(std::move(link));
    auto second = std::make_unique<CCompLink>();
    second->SetEnd(0, "R1", "Gi0/1");
    second->SetEnd(1, "core-sw1", "Gi0/1");
    map.AddComponent(std::move(second));

    EXPECT_EQ(netdoc::MapDeviceNames(map), (std::vector<std::string>{"R1", "core-sw1"}))
        << "switch ports are parts of their switch";
    // The first link gives just R1's end and the second gives both, which makes three pairs,
    // grouped by device.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"R1", "Gi0/0"}, {"R1", "Gi0/1"}, {"core-sw1", "Gi0/1"}};
    EXPECT_EQ(netdoc::MapDeviceInterfaces(map), expected);
}

} // namespace
