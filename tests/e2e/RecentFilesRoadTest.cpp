// The recent files in the system button's menu as the engineer meets them:
// a map opened once is offered there, numbered, with its path as the tip;
// opening the menu again lists it once; choosing it opens the map again,
// and a file that has gone is said so and leaves the list.
#include "MapRoad.h"

#include "shell/RecentFileListCtrl.h"

#include "mfc/AfxRes.h"
#include "mfc/CDocTemplate.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace maproad;

namespace {

class RecentFilesRoadTest : public MapRoadTest {
protected:
    QMenu* SystemMenu() {
        CXTPControl* system = frame->GetCommandBars()->GetRibbonBar()->GetSystemButton();
        return system && system->GetButton() ? system->GetButton()->menu() : nullptr;
    }
    // The menu as it opens: its recent-file entries.
    std::vector<QAction*> Opened() {
        QMenu* menu = SystemMenu();
        Q_EMIT menu->aboutToShow();
        return frame->GetRecentFileListCtrl()->GetItems();
    }
    int OpenMapCount() {
        int n = 0;
        for (CDocument* doc : app->GetMapTemplate()->Documents())
            n += dynamic_cast<CTopologyDoc*>(doc) != nullptr;
        return n;
    }
};

TEST_F(RecentFilesRoadTest, AnOpenedMapIsOfferedOnceAndOpensAgain) {
    ASSERT_NE(SystemMenu(), nullptr);
    ASSERT_TRUE(frame->GetRecentFileListCtrl()->IsAttached());
    OpenMap m = Open(package);
    ASSERT_NE(m.doc, nullptr);
    m.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    ASSERT_EQ(OpenMapCount(), 0);

    Opened();
    const std::vector<QAction*> items = Opened();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front()->text().toStdString(), "&1 Sample Network.map");
    EXPECT_EQ(items.front()->toolTip().toStdString(), package.string());
    int listed = 0;
    for (QAction* a : SystemMenu()->actions())
        listed += a->toolTip().toStdString() == package.string();
    EXPECT_EQ(listed, 1) << "the menu opened twice lists the map once";

    items.front()->trigger();
    testsupport::PumpEvents(20);
    EXPECT_EQ(OpenMapCount(), 1);
}

TEST_F(RecentFilesRoadTest, AFileThatHasGoneIsSaidSoAndLeavesTheList) {
    const fs::path gone = fs::path(HomeFolder()) / "Gone.map";
    fs::copy_file(package, gone);
    OpenMap m = Open(gone);
    ASSERT_NE(m.doc, nullptr);
    m.frame->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    fs::remove(gone);

    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    std::vector<QAction*> items = Opened();
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(items.front()->toolTip().toStdString(), gone.string());
    items.front()->trigger();
    testsupport::PumpEvents(10);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("doesn't exist"), std::string::npos) << boxes[0];
    for (QAction* a : Opened())
        EXPECT_NE(a->toolTip().toStdString(), gone.string());
}

} // namespace
