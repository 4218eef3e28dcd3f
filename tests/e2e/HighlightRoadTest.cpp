// The highlight of a device group on "Sample Network": the group's object on
// the page, its highlight chosen from the ribbon's Highlight button with
// the legend on, what the page lights and what the legend lists, then the
// highlight taken off; a group the workspace has lost; the master page.
#include "MapRoad.h"

#include "mapcommands/HighlightCommands.h"
#include "mapcommands/HighlightMenus.h"
#include "maps/CDropAssistant.h"

#include "canvas/MapLegend.h"
#include "chartroom/CTopologyBaseView.h"
#include "devicedata/CPropertyBar.h"
#include "devicedata/PropertyPaneIds.h"
#include "devicedata/SiteLookup.h"
#include "netmodel/Groups.h"
#include "outside/devicepanel/DevicepanelCenter.h"

#include <QImage>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

using namespace maproad;
using namespace mapcommands::highlight;

constexpr const char* kGroup = "WAN Edge Routers";
const std::set<std::string> kGroupDevices = {"HQ-WAN-R1", "HQ-WAN-R2", "BR-WAN-R1", "BR-WAN-R2"};

class HighlightRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        m = Open(package);
        ASSERT_NE(m.Page(), nullptr);
        m.Page()->OnSetZoom(1.0);
        m.Page()->ScrollToPosition(CPoint(0, 0));
        testsupport::PumpEvents(10);
    }
    // The group's object put on the page as a drag from the workspace puts
    // it there, and selected as a click selects it.
    canvas::CCompBase* PlaceGroupObject() {
        maps::CDropAssistant drop(*m.Page());
        if (!drop.DropDeviceGroup(kGroup, 900, 700))
            return nullptr;
        canvas::CCompBase* object = m.Map()->GetMapCompFinder().FindLinkObj(kGroup, canvas::kTypeDeviceGroup);
        if (object) {
            m.Page()->GetMapEditCtrl()->SelectClear();
            m.Page()->GetMapEditCtrl()->SetObjectSelect(object, true);
        }
        return object;
    }
    // The ribbon's Highlight button.
    CXTPControl* HighlightButton() const {
        CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
        for (int t = 0; ribbon && t < ribbon->GetTabCount(); ++t)
            for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
                for (int c = 0; c < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++c)
                    if (ribbon->GetTab(t)->GetGroup(g)->GetAt(c)->GetID() == mapcommands::ID_HIGHLIGHT_BUTTON)
                        return ribbon->GetTab(t)->GetGroup(g)->GetAt(c);
        return nullptr;
    }
    // A ribbon command pressed after the bars' update pass.
    void Press(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        frame->GetCommandBars()->GetAction(id)->trigger();
        testsupport::PumpEvents(10);
    }
    bool Checked(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        return frame->GetCommandBars()->GetAction(id)->isChecked();
    }
    // The devices of the page that are lit, and those drawn on a colour.
    std::set<std::string> Lit() const {
        std::set<std::string> names;
        for (const CCompDevice* d : m.Map()->GetRealDevices())
            if (d->IsHighlighted())
                names.insert(d->GetName());
        return names;
    }
    std::set<std::string> Coloured() const {
        std::set<std::string> names;
        for (const CCompDevice* d : m.Map()->GetRealDevices())
            if (d->GetBackColor().isValid())
                names.insert(d->GetName());
        return names;
    }
    // The group's devices that the page shows.
    std::set<std::string> GroupOnPage() const {
        std::set<std::string> names;
        for (const std::string& n : kGroupDevices)
            if (m.Map()->GetMapCompFinder().FindDevice(n))
                names.insert(n);
        return names;
    }
    // Pixels of that colour in the bottom-left corner of the painted page.
    int PaintedPixels(QColor colour) {
        m.Page()->Invalidate(FALSE);
        testsupport::PumpEvents(5);
        QWidget* surface = m.Page()->GetPaintWidget();
        const QImage shot = surface->grab(QRect(0, surface->height() - 120, 260, 120)).toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += QColor(shot.pixel(x, y)).rgb() == colour.rgb();
        return n;
    }
    OpenMap m;
    // The message boxes recorded; they are answered until the program ends.
    std::vector<std::string> boxes;
};

TEST_F(HighlightRoadTest, AGroupLitFromTheRibbonWithTheLegendOnAndPutOutAgain) {
    ASSERT_NE(PlaceGroupObject(), nullptr);
    const std::set<std::string> shown = GroupOnPage();
    ASSERT_FALSE(shown.empty()) << "the page shows some of the group's routers";
    const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(kGroup);
    ASSERT_NE(group, nullptr);
    const QColor colour = CTopologyBaseView::DeviceGroupColour(group->GetColor(), 0);

    // The Highlight button's bar offers the group entries and the legend.
    CXTPControl* button = HighlightButton();
    ASSERT_NE(button, nullptr);
    frame->GetCommandBars()->UpdateCommandBars();
    const std::vector<UINT> entries = button->GetPopupCommands();
    for (UINT id : {ID_GROUP_HIGHLIGHT, ID_GROUP_HIGHLIGHT_ALONE, ID_GROUP_HIGHLIGHT_OFF, ID_SHOW_LEGEND})
        EXPECT_NE(std::find(entries.begin(), entries.end(), id), entries.end()) << id;

    EXPECT_FALSE(Checked(ID_SHOW_LEGEND));
    // A pass over a tab without a map (the start page) leaves the entry
    // disabled; back on the map it is enabled again.
    frame->GetCommandBars()->GetAction(ID_SHOW_LEGEND)->setEnabled(false);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(frame->GetCommandBars()->GetAction(ID_SHOW_LEGEND)->isEnabled());
    Press(ID_SHOW_LEGEND);
    EXPECT_TRUE(m.Page()->IsLengendVisible());
    EXPECT_TRUE(Checked(ID_SHOW_LEGEND));
    EXPECT_EQ(PaintedPixels(colour), 0) << "nothing lit, no legend drawn";

    const size_t steps = m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount();
    Press(ID_GROUP_HIGHLIGHT);
    EXPECT_EQ(Lit(), shown);
    EXPECT_EQ(Coloured(), shown);
    for (const std::string& n : shown)
        EXPECT_EQ(m.Map()->GetMapCompFinder().FindDevice(n)->GetBackColor(), colour) << n;
    EXPECT_EQ(canvas::MapLegend::Rows(*m.Map()),
              (std::vector<canvas::LegendRow>{{kGroup, colour, static_cast<int>(shown.size())}}));
    EXPECT_GT(PaintedPixels(colour), 40) << "the legend's swatch in its corner";
    EXPECT_EQ(m.Page()->GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), steps)
        << "a highlight is no change of the map";

    // Lit twice, listed once.
    Press(ID_GROUP_HIGHLIGHT_ALONE);
    EXPECT_EQ(canvas::MapLegend::Rows(*m.Map()).size(), 1u);
    EXPECT_EQ(Lit(), shown);

    Press(ID_GROUP_HIGHLIGHT_OFF);
    EXPECT_TRUE(Lit().empty());
    EXPECT_TRUE(Coloured().empty());
    EXPECT_TRUE(canvas::MapLegend::Rows(*m.Map()).empty());
    EXPECT_EQ(PaintedPixels(colour), 0);

    // Clear All Highlight puts out the group too.
    Press(ID_GROUP_HIGHLIGHT);
    ASSERT_EQ(Lit(), shown);
    Press(mapcommands::ID_MAP_CLEAR_HIGHLIGHT);
    EXPECT_TRUE(Lit().empty());
    EXPECT_TRUE(Coloured().empty());
    EXPECT_TRUE(canvas::MapLegend::Rows(*m.Map()).empty());

    Press(ID_SHOW_LEGEND);
    EXPECT_FALSE(m.Page()->IsLengendVisible());
    EXPECT_FALSE(Checked(ID_SHOW_LEGEND));
}

// The object of a group the workspace no longer has: each entry says so
// and lights nothing.
TEST_F(HighlightRoadTest, AGroupTheWorkspaceLostIsToldAndLightsNothing) {
    canvas::CCompBase* object = PlaceGroupObject();
    ASSERT_NE(object, nullptr);
    object->SetName("Old Edge Routers");
    answers->RecordMessageBoxes(boxes);
    for (UINT id : {ID_GROUP_HIGHLIGHT, ID_GROUP_HIGHLIGHT_ALONE, ID_GROUP_HIGHLIGHT_OFF})
        Press(id);
    EXPECT_EQ(boxes, std::vector<std::string>(3, kDeviceGroupGone));
    boxes.clear();
    EXPECT_TRUE(Lit().empty());
    EXPECT_TRUE(canvas::MapLegend::Rows(*m.Map()).empty());
}

// "Set as Master Page" of the blank map's menu moves the master mark to
// the page shown.
TEST_F(HighlightRoadTest, TheMasterPageFollowsThePageShown) {
    ASSERT_GE(m.tabs->GetPageCount(), 2);
    int other = -1;
    for (int i = 0; i < m.tabs->GetPageCount() && other < 0; ++i)
        if (!m.tabs->IsMasterPage(i))
            other = i;
    ASSERT_GE(other, 0);
    m.tabs->ActivatePage(other);
    testsupport::PumpEvents(10);
    CNetMap* shown = m.Map();
    ASSERT_FALSE(m.tabs->IsMasterMap(shown));
    m.Page()->SendMessage(WM_COMMAND, ID_SET_MASTER_PAGE, 0);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(m.tabs->IsMasterMap(shown));
    int masters = 0;
    for (int i = 0; i < m.tabs->GetPageCount(); ++i)
        masters += m.tabs->IsMasterPage(i) ? 1 : 0;
    EXPECT_EQ(masters, 1);
}

// The Highlight button's bar follows the kind of map in front: the
// layer-2 map's entries over "Branch Access", the design map's again over
// "Sample Network"; an update on the same kind leaves the bar as it is.
TEST_F(HighlightRoadTest, TheHighlightBarFollowsTheKindOfMapInFront) {
    CXTPControl* button = HighlightButton();
    ASSERT_NE(button, nullptr);
    const std::vector<unsigned> design = mapcommands::HighlightMenus::Entries(canvas::kMapL3);
    const std::vector<unsigned> layer2 = mapcommands::HighlightMenus::Entries(canvas::kMapL2);
    ASSERT_FALSE(layer2.empty());
    ASSERT_NE(design, layer2);
    auto bar = [&] {
        return std::vector<unsigned>(button->GetPopupCommands().begin(), button->GetPopupCommands().end());
    };

    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_EQ(bar(), design);
    const QMenu* shown = button->GetButton()->menu();

    const fs::path l2 = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", l2);
    OpenMap access = Open(l2);
    ASSERT_NE(access.Map(), nullptr);
    ASSERT_EQ(access.Map()->GetNetMapType(), canvas::kMapL2);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_EQ(bar(), layer2);
    EXPECT_NE(button->GetButton()->menu(), shown) << "the bar made again";
    shown = button->GetButton()->menu();
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_EQ(button->GetButton()->menu(), shown) << "the same kind keeps the bar";

    m.frame->MDIActivate();
    testsupport::PumpEvents(10);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_EQ(bar(), design);
}

// "Properties..." of a device-group or site object: a site the workspace
// has is shown in the property pane; the group's own properties are the
// device panel's, which says they are not here yet; an object whose group
// or site the workspace lost says so.
TEST_F(HighlightRoadTest, PropertiesOfAGroupOrASiteObject) {
    canvas::CCompBase* group = PlaceGroupObject();
    ASSERT_NE(group, nullptr);
    canvas::CCompBase* site = m.Map()->GetMapCompFinder().FindLinkObj("HQ", canvas::kTypeSite);
    ASSERT_NE(site, nullptr);
    const QColor fill = static_cast<canvas::CCompDeviceGroup*>(group)->GetFillColor();
    struct Case {
        canvas::CCompBase* object;
        const char* renamed; // the name the workspace does not know, or null
        const char* told;    // a part of the one box shown, or null for none
    };
    const Case cases[] = {
        {site, nullptr, nullptr},
        {site, "Old HQ", kSiteGone},
        {group, nullptr, DevicepanelCenter::kDeviceGroupProperties},
        {group, "Old Edge Routers", kDeviceGroupGone},
    };
    answers->RecordMessageBoxes(boxes);
    for (const Case& c : cases) {
        const std::string name = c.object->GetName();
        if (c.renamed)
            c.object->SetName(c.renamed);
        outside::ResetNotAvailableNotices();
        boxes.clear();
        m.Page()->GetMapEditCtrl()->SelectClear();
        m.Page()->GetMapEditCtrl()->SetObjectSelect(c.object, true);
        m.Page()->SendMessage(WM_COMMAND, ID_GROUP_OR_SITE_PROPERTIES, 0);
        testsupport::PumpEvents(5);
        if (c.told) {
            ASSERT_EQ(boxes.size(), 1u) << c.object->GetName();
            EXPECT_NE(boxes[0].find(c.told), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(frame->GetPropertyBar()->GetPageKind(), propertypane::kPageDataObject);
            EXPECT_EQ(frame->GetPropertyBar()->GetCurrentName(), name);
        }
        c.object->SetName(name);
    }
    EXPECT_EQ(static_cast<canvas::CCompDeviceGroup*>(group)->GetFillColor(), fill);
    boxes.clear();
}

} // namespace
