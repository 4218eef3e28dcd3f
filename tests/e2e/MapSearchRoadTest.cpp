// The search for the maps that hold a map's devices, through the real
// start-up: the map's "Search Relevant Maps" finds "Sample Network" for a
// selected router, the finder lists it once maps are ticked, and a double
// click brings the map forward at the page that matched; a device that no
// map shows finds nothing.
#include "MapRoad.h"

#include "mapcommands/BarCmdTarget.h"
#include "mapcommands/finder/CDlgSimilarVisios.h"

#include "corelib/CGlobalSet.h"
#include "findindex/FindindexCenter.h"
#include "mfc/AfxCtrls.h"
#include "outside/modhub/GuiCenter.h"

#include <QListWidget>

using namespace maproad;

namespace {

class MapSearchRoadTest : public MapRoadTest {
protected:
    // The test's package in the map index; false when the open workspace
    // gives no searcher.
    bool IndexPackage() {
        FindindexCenter* centre = FindindexCenter::Instance();
        IFullSearcher* probe = centre->CreateSearcher();
        centre->ReleaseSearcher(probe);
        if (!probe)
            return false;
        CQVIndexKey key;
        key.kind = findindex::kCategoryMap;
        key.path = package.string();
        centre->UpdateIndex(findindex::kCategoryMap, key);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return centre->WaitUntilIdle(50); }, 20000, "the index"));
        return true;
    }
};

TEST_F(MapSearchRoadTest, FinderListsTheMapOfTheRouterAndOpensItAtTheMatchingPage) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    // The map is found from another of its pages than the router's.
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    Select(*m.Page(), *router);
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    m.Page()->SendMessage(WM_COMMAND, mapcommands::CMapCmdTarget::ID_SEARCH_MAPS, 0);
    testsupport::PumpEvents(20);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(m.Page()->IsSimilarMapsDlgOpen());
    CDlgSimilarVisios* finder = m.Page()->GetSimilarMapsDlg();
    ASSERT_TRUE(finder->IsWindowVisible());
    CString count;
    finder->GetDlgItemText(CDlgSimilarVisios::kCountText, count);
    EXPECT_NE(std::string(count.GetString()).find(" (0 Visio maps, "), std::string::npos)
        << count.GetString();
    EXPECT_EQ(std::string(count.GetString()).find("Found 0 "), std::string::npos) << count.GetString();
    // Maps are listed only once their check is ticked.
    EXPECT_FALSE(finder->IsDgraphChecked());
    EXPECT_EQ(finder->GetListedCount(), 0);
    auto* dgraph = dynamic_cast<CButton*>(finder->GetDlgItem(CDlgSimilarVisios::kDgraphCheck));
    ASSERT_NE(dgraph, nullptr);
    dgraph->Click();
    testsupport::PumpEvents(10);
    EXPECT_TRUE(CGlobalSet::GetConf().GetBoolValue("RelevantMap", "DGraph", false));
    ASSERT_GE(finder->GetListedCount(), 1);
    const MapSearchHit hit = *finder->GetListedHit(0);
    EXPECT_EQ(fs::path(hit.fullPath), package);
    std::vector<CNetMap*> pages;
    m.doc->GetNetMapMediator()->GetNetMaps(pages);
    const auto page =
        std::find_if(pages.begin(), pages.end(), [&](CNetMap* p) { return p->GetName() == hit.pageName; });
    ASSERT_NE(page, pages.end()) << hit.pageName;
    EXPECT_NE((*page)->GetMapCompFinder().FindDevice("HQ-WAN-R1"), nullptr)
        << "the hit's page shows the router";
    CString details;
    finder->GetDlgItemText(CDlgSimilarVisios::kDetails, details);
    EXPECT_EQ(std::string(details.GetString()), "File: " + hit.fullPath + "::" + hit.pageName);

    // Another page is in front; the double click brings the hit's page.
    const std::string other =
        pages.front()->GetName() != hit.pageName ? pages.front()->GetName() : pages.back()->GetName();
    ASSERT_NE(other, hit.pageName);
    m.tabs->ActivatePageByName(other);
    testsupport::PumpEvents(10);
    ASSERT_EQ(m.Map()->GetName(), other);
    auto* list = finder->GetWidget()->findChild<QListWidget*>("RelevantMapsList");
    ASSERT_NE(list, nullptr);
    const QRect item = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    testsupport::PumpEvents(20);
    EXPECT_EQ(m.Map()->GetName(), hit.pageName);
    EXPECT_FALSE(finder->IsWindowVisible()) << "the finder hides once it opened the hit";
    EXPECT_TRUE(boxes.empty());
    answers = std::make_unique<testsupport::ModalAnswerers>();
}

TEST_F(MapSearchRoadTest, DeviceOnNoMapFindsNothing) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    // A device that no indexed map shows: it joined this map after it was
    // saved.
    GuiCenter::Instance()->AddUnknownDeviceToMap("NOWHERE-9", 120, 120);
    testsupport::PumpEvents(10);
    CCompDevice* stranger = m.Map()->GetMapCompFinder().FindDevice("NOWHERE-9");
    ASSERT_NE(stranger, nullptr);
    struct Case {
        UINT command;
        const char* text;
    };
    const Case cases[] = {
        {mapcommands::CMapCmdTarget::ID_SEARCH_MAPS, "No maps are found for your search."},
        {mapcommands::CBarCmdTarget::ID_BAR_SEARCH_MAPS, "No maps are found for your search"}};
    for (const Case& c : cases) {
        Select(*m.Page(), *stranger);
        std::vector<std::string> boxes;
        answers->RecordMessageBoxes(boxes);
        m.Page()->SendMessage(WM_COMMAND, c.command, 0);
        testsupport::PumpEvents(10);
        EXPECT_EQ(boxes, std::vector<std::string>{c.text}) << c.command;
        EXPECT_FALSE(m.Page()->IsSimilarMapsDlgOpen() && m.Page()->GetSimilarMapsDlg()->IsWindowVisible());
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
}

} // namespace
