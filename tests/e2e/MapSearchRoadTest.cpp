// The search for the maps that hold a map's devices, through the real
// start-up: the map's "Search Relevant Maps" finds "Sample Network" for a
// selected router, the finder lists it once maps are ticked, and a double
// click brings the map forward at the page that matched; a device that no
// map shows finds nothing; the finder goes away when the engineer turns back
// to the map, and its top band moves it.
#include "MapRoad.h"

#include "mapcommands/BarCmdTarget.h"
#include "mapcommands/finder/CDlgMultiSelectFolder.h"
#include "mapcommands/finder/CDlgSimilarVisios.h"
#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "findindex/FindindexCenter.h"
#include "mfc/AfxCtrls.h"
#include "outside/modhub/GuiCenter.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include <chrono>
#include <set>

using namespace maproad;

namespace {

// Each test opens the copied sample package, feeds packages to the map index by hand, selects
// devices on the page in front and sends the search command to that page. The fixture's helpers
// cover the steps up to a visible finder and hand back null when none is shown, so a test asserts
// on the pointer before it goes on. Whether maps appear in the list depends on the stored setting
// "RelevantMap"/"DGraph", which outlives a single finder. Message boxes and dialogs are met
// through the shared answerers; tests replace that set once locals it refers to are about to go
// out of scope.
class MapSearchRoadTest : public MapRoadTest {
protected:
    // The test's package in the map index; false when the open workspace
    // gives no searcher.
    bool IndexPackage() { return IndexPackages({package}); }
    bool IndexPackages(const std::vector<fs::path>& packages) {
        // The searcher is created just to learn whether the open workspace has one, and it is
        // handed back before the null check, so the release is called in both cases.
        FindindexCenter* centre = FindindexCenter::Instance();
        IFullSearcher* probe = centre->CreateSearcher();
        centre->ReleaseSearcher(probe);
        if (!probe)
            return false;
        // The packages are queued one after another and waited for once, after the loop. The
        // category is given twice, in the key and as the argument, and both must name maps.
        for (const fs::path& path : packages) {
            CQVIndexKey key;
            key.kind = findindex::kCategoryMap;
            key.path = path.string();
            centre->UpdateIndex(findindex::kCategoryMap, key);
        }
        // The wait is cut into slices of 50 inside PumpUntil, so that events are handled between
        // them instead of being blocked for the whole time. A timeout is reported as a failure but
        // the function still returns true: ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return centre->WaitUntilIdle(50); }, 20000, "the index"));
        return true;
    }
    // A sample map copied beside the test's package.
    fs::path CopySampleMap(const std::string& name) {
        // The name comes without its extension: "HQ Campus" is copied to "HQ Campus.map" in the
        // home folder.
        const fs::path to = fs::path(HomeFolder()) / (name + ".map");
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / (name + ".map"), to,
                      fs::copy_options::overwrite_existing);
        return to;
    }
    // The finder shown for these devices selected on the page in front,
    // maps ticked; null when it is not shown.
    CDlgSimilarVisios* FinderFor(const OpenMap& m, const std::vector<std::string>& devices) {
        // Setting the stored choice before the search stands in for a click on the finder's check,
        // so that maps are listed as soon as the finder shows.
        CGlobalSet::GetConf().SetValue("RelevantMap", "DGraph", true);
        CTopologyView& view = *m.Page();
        view.GetMapEditCtrl()->SelectClear();
        QPoint at;
        // The devices are added to a selection emptied first. A name the page lacks is reported
        // and skipped, and the point ends up at the centre of the last device found, which is
        // where the right click goes later.
        for (const std::string& name : devices) {
            CCompDevice* device = m.Map()->GetMapCompFinder().FindDevice(name);
            EXPECT_NE(device, nullptr) << name;
            if (device) {
                view.GetMapEditCtrl()->SetObjectSelect(device, true);
                at = device->Center();
            }
        }
        // One device goes by the command (the blank map's entry); several
        // by the right-click menu of the selection, which keeps them.
        if (devices.size() < 2) {
            view.SendMessage(WM_COMMAND, mapcommands::CMapCmdTarget::ID_SEARCH_MAPS, 0);
            testsupport::PumpEvents(20);
            return view.IsSimilarMapsDlgOpen() && view.GetSimilarMapsDlg()->IsWindowVisible()
                       ? view.GetSimilarMapsDlg()
                       : nullptr;
        }
        // Zoom and scroll come first because the conversion to a window point depends on both. The
        // device lands about (300, 200) from the corner, with the scroll position held at 0 or
        // above: a centre at (900, 650) scrolls to (600, 450), one at (120, 120) scrolls to (0,
        // 0).
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, at.x() - 300), std::max(0, at.y() - 200)));
        const QPoint client = view.GetViewport().MapToWindow(at);
        // The menu's answer has to be in place before the click, since the menu opens while the
        // mouse events are being handled.
        answers->ChooseMenuItem(int(mapcommands::CMapCmdTarget::ID_SEARCH_MAPS));
        QTest::mousePress(view.GetPaintWidget(), Qt::RightButton, {}, client);
        QTest::mouseRelease(view.GetPaintWidget(), Qt::RightButton, {}, client);
        testsupport::PumpEvents(20);
        // The right click lands on one of the selected devices. Had it narrowed the selection to
        // that device, the count would be 1 and the search would cover too little.
        EXPECT_EQ(view.GetMapEditCtrl()->GetSelectCount(), int(devices.size())) << "the selection kept";
        if (!m.Page()->IsSimilarMapsDlgOpen() || !m.Page()->GetSimilarMapsDlg()->IsWindowVisible())
            return nullptr;
        return m.Page()->GetSimilarMapsDlg();
    }
    // The file names of the packages the finder lists.
    static std::set<std::string> ListedNames(const CDlgSimilarVisios& finder) {
        // A set, because a package can be listed once for each page that matched; its name then
        // counts once. Folders are dropped, so two packages with the same file name would become
        // one.
        std::set<std::string> names;
        for (int i = 0; i < finder.GetListedCount(); ++i)
            names.insert(fs::path(finder.GetListedHit(i)->fullPath).filename().string());
        return names;
    }
    // Map > Search Relevant Maps (34764) for the router on the page in
    // front: its finder when it is shown.
    CDlgSimilarVisios* ShowFinder(const OpenMap& m) {
        // The router is looked up anew on the page in front, as each page has its own device
        // objects. Unlike FinderFor, this leaves the stored check for maps as it is, so the finder
        // may come up with an empty list.
        CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
        if (!router)
            return nullptr;
        Select(*m.Page(), *router);
        m.Page()->SendMessage(WM_COMMAND, mapcommands::CMapCmdTarget::ID_SEARCH_MAPS, 0);
        testsupport::PumpEvents(20);
        // An open finder may still be hidden, so both are asked, and the dialog is fetched only
        // after the page says that it has one.
        if (!m.Page()->IsSimilarMapsDlgOpen() || !m.Page()->GetSimilarMapsDlg()->IsWindowVisible())
            return nullptr;
        return m.Page()->GetSimilarMapsDlg();
    }
};

// The threads of this process.
size_t ThreadCount() {
    // Linux keeps one entry per thread in this folder. With the error code, a folder that cannot
    // be opened gives an end iterator and thus a count of 0, not an exception.
    std::error_code ec;
    return size_t(std::distance(fs::directory_iterator("/proc/self/task", ec), fs::directory_iterator()));
}

// One turn of the wheel on the page, as the window system hands it over.
void WheelOnPage(CTopologyView& page, int delta) {
    // The event carries the same point twice, in the widget's coordinates and on the screen. A
    // delta of 120 is one notch of a common wheel, and a negative one turns it towards the user.
    QWidget* surface = page.GetPaintWidget();
    const QPoint at(200, 150);
    QWheelEvent e(QPointF(at), QPointF(surface->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  {}, Qt::NoScrollPhase, false);
    // Each turn is a new input event, not the last one seen again.
    static ulong stamp = 0;
    e.setTimestamp(++stamp);
    QApplication::sendEvent(surface, &e);
    testsupport::PumpEvents(5);
}

// Goes the whole way from the command to the opened page: the finder counts its hits, the tick
// lists them, and a double click on another page's finder brings back the page of the first hit.
TEST_F(MapSearchRoadTest, FinderListsTheMapOfTheRouterAndOpensItAtTheMatchingPage) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    // The map is found from another of its pages than the router's.
    CCompDevice* router = m.Map()->GetMapCompFinder().FindDevice("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    Select(*m.Page(), *router);
    std::vector<std::string> boxes;
    // The recorder is installed before the command so that a box raised during the search is
    // caught rather than left waiting for an answer.
    answers->RecordMessageBoxes(boxes);
    m.Page()->SendMessage(WM_COMMAND, mapcommands::CMapCmdTarget::ID_SEARCH_MAPS, 0);
    testsupport::PumpEvents(20);
    // The text after the stream operator is evaluated only when the expectation fails, so front()
    // is reached only with at least one box recorded.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(m.Page()->IsSimilarMapsDlgOpen());
    CDlgSimilarVisios* finder = m.Page()->GetSimilarMapsDlg();
    ASSERT_TRUE(finder->IsWindowVisible());
    CString count;
    finder->GetDlgItemText(CDlgSimilarVisios::kCountText, count);
    // The two checks together say that the search has hits and that none is a Visio drawing. The
    // count includes maps although the list below is still empty.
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
    // The click stores the choice, which is why the finder shown later from the other page lists
    // its maps without a second tick.
    EXPECT_TRUE(CGlobalSet::GetConf().GetBoolValue("RelevantMap", "DGraph", false));
    ASSERT_GE(finder->GetListedCount(), 1);
    // The hit is copied, because the finder that owns it goes away with its page further down
    // while the hit is still compared.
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
    // Nothing has been clicked in the list yet, so the details already describe the first hit.
    EXPECT_EQ(std::string(details.GetString()), "File: " + hit.fullPath + "::" + hit.pageName);

    // Another page is in front; the double click brings the hit's page.
    const std::string other =
        pages.front()->GetName() != hit.pageName ? pages.front()->GetName() : pages.back()->GetName();
    // The choice above takes the first page unless that is the hit's own, and then the last. With
    // a single page both are the same, and the test stops here.
    ASSERT_NE(other, hit.pageName);
    m.tabs->ActivatePageByName(other);
    testsupport::PumpEvents(10);
    ASSERT_EQ(m.Map()->GetName(), other);
    // A page put away takes its finder with it; the page in front shows the
    // router too and finds the same map.
    finder = ShowFinder(m);
    ASSERT_NE(finder, nullptr);
    ASSERT_GE(finder->GetListedCount(), 1);
    ASSERT_EQ(finder->GetListedHit(0)->fullPath, hit.fullPath);
    ASSERT_EQ(finder->GetListedHit(0)->pageName, hit.pageName);
    auto* list = finder->GetWidget()->findChild<QListWidget*>("RelevantMapsList");
    ASSERT_NE(list, nullptr);
    // The item's rectangle is given in the coordinates of the list's viewport, so the mouse events
    // go to the viewport and not to the list widget itself.
    const QRect item = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    testsupport::PumpEvents(20);
    EXPECT_EQ(m.Map()->GetName(), hit.pageName);
    // The finder is hidden and not destroyed, so the pointer can still be asked.
    EXPECT_FALSE(finder->IsWindowVisible()) << "the finder hides once it opened the hit";
    EXPECT_TRUE(boxes.empty());
    // The recorder writes into a local that dies with this body, while TearDown closes the program
    // afterwards and may meet more boxes. A new set of answerers drops that reference first.
    answers = std::make_unique<testsupport::ModalAnswerers>();
}

// The index was filled from the package on disk, so a device added to the open map afterwards is
// on the page but not in the index. Both commands must then give one message and no finder.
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
    // The two texts differ in their last character: the map's command ends its message with a full
    // stop, the bar's does not. The comparison below is exact.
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
        // The recorder refers to this round's vector. Without a new set, the next round would run
        // with a recorder whose vector is gone.
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
}

TEST_F(MapSearchRoadTest, FinderGoesAwayWhenTheEngineerTurnsBackToTheMap) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    std::vector<CNetMap*> pages;
    m.doc->GetNetMapMediator()->GetNetMaps(pages);
    // One case turns to another page, so the package needs at least two.
    ASSERT_GE(pages.size(), 2u);
    const std::string first = m.Map()->GetName();
    const std::string other =
        pages.front()->GetName() != first ? pages.front()->GetName() : pages.back()->GetName();
    struct Case {
        const char* what;
        double zoom;      // of the page when the finder is shown
        double threshold; // "RelevantMap"/"Show" of the user's canvas.ini; 0: not set
        std::function<void(CTopologyView&)> act;
        bool hidden;
    };
    const auto click = [](CTopologyView& page) {
        QTest::mouseClick(page.GetPaintWidget(), Qt::LeftButton, {}, QPoint(15, 15));
        testsupport::PumpEvents(5);
    };
    const auto otherPage = [&](CTopologyView&) {
        m.tabs->ActivatePageByName(other);
        testsupport::PumpEvents(10);
    };
    const auto zoomOut = [](CTopologyView& page) { WheelOnPage(page, -120); };
    // A wheel turn hides the finder when the new zoom is low enough. One notch takes 1.25 to 1.0,
    // which hides it, and 5.0 to 4.0, which by default does not; with the limit set to 4.5 the
    // same 4.0 lies below it and does. The case that sets the limit stands last because the loop
    // never removes it from the file again.
    const Case cases[] = {
        {"a left click on the map", 1.0, 0, click, true},
        {"another page in front", 1.0, 0, otherPage, true},
        {"the wheel zooms out to 100%", 1.25, 0, zoomOut, true},
        {"the wheel zooms out to 400%", 5.0, 0, zoomOut, false},
        {"the wheel zooms out to 400%, the user's limit 450%", 5.0, 4.5, zoomOut, true},
    };
    for (const Case& c : cases) {
        // A case may have left the other page in front, so each round returns to the first one.
        m.tabs->ActivatePageByName(first);
        testsupport::PumpEvents(10);
        CTopologyView* page = m.Page();
        ASSERT_EQ(page->GetNetMap()->GetName(), first) << c.what;
        if (c.threshold > 0)
            CConf("canvas.ini").SetValue("RelevantMap", "Show", c.threshold);
        // The starting zoom is set before the finder is shown, so that only the action under test
        // can make it go away.
        page->OnSetZoom(c.zoom);
        CDlgSimilarVisios* finder = ShowFinder(m);
        ASSERT_NE(finder, nullptr) << c.what;
        c.act(*page);
        EXPECT_EQ(!finder->IsWindowVisible(), c.hidden) << c.what << " at zoom " << page->GetZoom();
        // Some cases leave the finder up; hiding it lets the next round start without one.
        finder->ShowWindow(SW_HIDE);
    }
}

TEST_F(MapSearchRoadTest, FinderMovesByItsTopBand) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    CDlgSimilarVisios* finder = ShowFinder(m);
    ASSERT_NE(finder, nullptr);
    QWidget* window = finder->GetWidget();
    // The count text lies in the band over the preview.
    QWidget* count = finder->GetDlgItem(CDlgSimilarVisios::kCountText)->GetWidget();
    const QPoint from = count->mapToGlobal(count->rect().center());
    const QPoint to = from + QPoint(-60, 35);
    // The window moves under the pointer during the drag, so the local point is worked out anew
    // from the screen point for each event. The last argument holds the buttons still down, which
    // is none at the release.
    auto send = [count](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(count->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, held, {});
        QApplication::sendEvent(count, &e);
    };
    const QPoint before = window->pos();
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(-30, 15), Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    testsupport::PumpEvents(5);
    // The window follows the pointer's total way, (-60, 35). Adding up each move's distance from
    // the press would give (-90, 50) instead.
    EXPECT_EQ(window->pos(), before + (to - from));
    EXPECT_TRUE(finder->IsWindowVisible()) << "moving the finder keeps it up";
    // The next move without the button leaves it where it is.
    send(QEvent::MouseMove, to + QPoint(50, 50), Qt::NoButton);
    EXPECT_EQ(window->pos(), before + (to - from));
}

// The resize checks run inside the answerer, while the folder dialog is open; the flag proves
// afterwards that the dialog came up and the checks took place.
TEST_F(MapSearchRoadTest, TheFolderDialogsTreeGrowsWithItAndItsButtonsKeepToTheCorner) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    CDlgSimilarVisios* finder = ShowFinder(m);
    ASSERT_NE(finder, nullptr);
    bool seen = false;
    answers->AnswerDialog("CDlgMultiSelectFolder", [&](win32::ModalContext& d) {
        seen = true;
        auto* dialog = static_cast<CDialog*>(d.Object());
        QWidget* w = dialog->GetWidget();
        QWidget* tree = dialog->GetDlgItem(CDlgMultiSelectFolder::kTree)->GetWidget();
        QWidget* ok = dialog->GetDlgItem(IDOK)->GetWidget();
        QWidget* cancel = dialog->GetDlgItem(IDCANCEL)->GetWidget();
        // Sizes and positions are read before the resize, as the checks compare differences and
        // not fixed layouts.
        const QSize treeBefore = tree->size();
        const QPoint okBefore = ok->pos(), cancelBefore = cancel->pos();
        const QSize grow(200, 150);
        w->resize(w->size() + grow);
        testsupport::PumpEvents(5);
        // Growing by 200 by 150 must add exactly that to the tree and shift both buttons by (200,
        // 150), while the OK button keeps its size.
        EXPECT_EQ(tree->size(), treeBefore + grow);
        EXPECT_EQ(ok->pos(), okBefore + QPoint(grow.width(), grow.height()));
        EXPECT_EQ(cancel->pos(), cancelBefore + QPoint(grow.width(), grow.height()));
        EXPECT_EQ(ok->size(), QSize(60, 23));
        // The answerer has to close the dialog itself, or the command that opened it would not
        // come back.
        d.Press(IDCANCEL);
    });
    finder->SendMessage(WM_COMMAND, CDlgSimilarVisios::kFolderLink, 0);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(seen);
}

// One device is searched by the command and two by the selection's right-click menu, so the cases
// cover both ways through FinderFor.
TEST_F(MapSearchRoadTest, TwoSelectedDevicesListTheMapsOfBoth) {
    const fs::path campus = CopySampleMap("HQ Campus");
    const fs::path branch = CopySampleMap("Branch Access");
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_EQ(m.Map()->GetName(), "Overview");
    ASSERT_TRUE(IndexPackages({package, campus, branch})) << "the open workspace has a map index";
    struct Case {
        std::vector<std::string> devices;
        std::set<std::string> listed; // among the three packages
    };
    // Two devices give the union of their maps: HQ-ACC1 brings the campus, BR-ACC1 the branch, and
    // the sample network holds both. A search for maps with both devices would list the sample
    // network alone.
    const Case cases[] = {
        {{"HQ-ACC1"}, {"Sample Network.map", "HQ Campus.map"}},
        {{"BR-ACC1"}, {"Sample Network.map", "Branch Access.map"}},
        {{"HQ-ACC1", "BR-ACC1"}, {"Sample Network.map", "HQ Campus.map", "Branch Access.map"}},
    };
    for (const Case& c : cases) {
        CDlgSimilarVisios* finder = FinderFor(m, c.devices);
        ASSERT_NE(finder, nullptr) << c.devices.size() << " devices";
        std::set<std::string> listed;
        // The index may also hold the workspace's own maps, so names other than the three packages
        // are left out of the comparison.
        for (const std::string& name : ListedNames(*finder))
            if (name == "Sample Network.map" || name == "HQ Campus.map" || name == "Branch Access.map")
                listed.insert(name);
        EXPECT_EQ(listed, c.listed) << c.devices.front() << " of " << c.devices.size();
        finder->ShowWindow(SW_HIDE);
    }
}

// Each case sets the stored choice, lists one made-up drawing hit, presses Enter and compares the
// question asked, the box shown and what is stored afterwards.
TEST_F(MapSearchRoadTest, ADrawingHitAsksHowToOpenItUnlessTheChoiceIsSaved) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    // The file has a drawing's extension but only plain text in it; what counts is that the hit is
    // handled as a drawing.
    const fs::path drawing = fs::path(HomeFolder()) / "A.vsd";
    std::ofstream(drawing) << "drawing";
    const std::string noVisio = "Open Visio file failed, please check your Visio installation firstly!";
    struct Case {
        const char* what;
        bool saved;      // "SaveOpenVisioType" before Enter on the hit
        int answer;      // IDOK or IDCANCEL; 0: no question expected
        int keepDefault; // the dialog's check box when answered OK
        bool opens;      // the drawing is handed on (and says it cannot open here)
        bool savedAfter; // "SaveOpenVisioType" afterwards
    };
    // In the second case the dialog's box is unticked and OK pressed: the drawing is handed on,
    // but no choice is kept. In the first the box stays ticked, and the cancel must still store
    // nothing.
    const Case cases[] = {
        {"cancelled", false, IDCANCEL, 1, false, false},
        {"OK, the choice not kept", false, IDOK, 0, true, false},
        {"OK, the choice kept", false, IDOK, 1, true, true},
        {"the kept choice asks nothing", true, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        // This is the program's shared configuration, so what one case stores would carry over;
        // the key is therefore set or removed at the start of each round.
        CConf& conf = CGlobalSet::GetConf();
        if (c.saved)
            conf.SetValue("PreviewMaps", "SaveOpenVisioType", true);
        else
            conf.RemoveKey("PreviewMaps", "SaveOpenVisioType");
        CGlobalSet::SetOpenVisioBy(0);
        CDlgSimilarVisios* finder = ShowFinder(m);
        ASSERT_NE(finder, nullptr) << c.what;
        // The made-up hit replaces the result of the router's search, so no drawing has to be in
        // the index.
        finder->SearchRelevantMaps({{drawing.string(), "Page-1", ""}});
        ASSERT_EQ(finder->GetListedCount(), 1) << c.what;
        std::vector<std::string> asked, boxes;
        answers->AnswerDialog("CDlgOpenVisioOption", [&](win32::ModalContext& d) {
            asked.push_back(d.Caption());
            // What the dialog starts with: the stored way, and saving on.
            EXPECT_EQ(d.Check(CDlgOpenVisioOption::kOpenByVisio), 1) << c.what;
            EXPECT_EQ(d.Check(CDlgOpenVisioOption::kSaveAsDefault), 1) << c.what;
            d.SetCheck(CDlgOpenVisioOption::kSaveAsDefault, c.keepDefault);
            d.Press(c.answer);
        });
        answers->RecordMessageBoxes(boxes);
        // Enter on the selected hit.
        finder->SendMessage(WM_COMMAND, IDOK, 0);
        testsupport::PumpEvents(20);
        EXPECT_EQ(asked, c.answer ? std::vector<std::string>{"Open With"} : std::vector<std::string>{})
            << c.what;
        // The failure message is the sign that the drawing was handed on, so a case that opens
        // expects that one box and a cancelled one expects none.
        EXPECT_EQ(boxes, c.opens ? std::vector<std::string>{noVisio} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(conf.GetBoolValue("PreviewMaps", "SaveOpenVisioType", false), c.savedAfter) << c.what;
        if (!c.opens) {
            EXPECT_FALSE(conf.HasKey("PreviewMaps", "SaveOpenVisioType")) << "a cancel stores nothing";
        }
        EXPECT_EQ(CGlobalSet::GetOpenVisioBy(), 0) << c.what;
        // The dialog's answerer refers to this round's case and vectors, so it must be gone before
        // the next round or the teardown.
        answers = std::make_unique<testsupport::ModalAnswerers>();
        finder->ShowWindow(SW_HIDE);
    }
}

// Closes the map while the finder's loader thread is still busy, and checks that the close is
// quick and leaves no thread behind.
TEST_F(MapSearchRoadTest, ClosingTheMapWhileThumbnailsLoadIsClean) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    ASSERT_TRUE(IndexPackage()) << "the open workspace has a map index";
    CDlgSimilarVisios* finder = FinderFor(m, {"HQ-WAN-R1"});
    ASSERT_NE(finder, nullptr);
    ASSERT_GE(finder->GetListedCount(), 1);
    // The threads of the program while no loader runs.
    const MapSearchHit hit = *finder->GetListedHit(0);
    ASSERT_FALSE(hit.previewImage.empty());
    // An empty result leaves the loader nothing to do, so the threads counted next are the
    // program's without it.
    finder->SearchRelevantMaps({});
    const size_t idle = ThreadCount();
    // Far more hits than the loader gets through before the map is closed.
    constexpr int kHits = 10000;
    finder->SearchRelevantMaps(std::vector<MapSearchHit>(kHits, hit));
    ASSERT_EQ(finder->GetListedCount(), kHits);
    // However many hits there are, the finder uses a single loader thread.
    EXPECT_EQ(ThreadCount(), idle + 1) << "the loader runs";
    auto* list = finder->GetWidget()->findChild<QListWidget*>("RelevantMapsList");
    ASSERT_NE(list, nullptr);
    // The last item is loaded last, so its icon is still the placeholder. Copies of an icon share
    // their cache key, so a different key means that an item has received its own thumbnail.
    const qint64 placeholder = list->item(kHits - 1)->icon().cacheKey();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return list->item(0)->icon().cacheKey() != placeholder; }, 5000,
                                       "a first thumbnail"));
    // The first item has its thumbnail and the last has not, which proves that the close below
    // falls in the middle of the loading.
    ASSERT_EQ(list->item(kHits - 1)->icon().cacheKey(), placeholder) << "the loader is still at work";

    // The handle is kept because the frame object may no longer be used once the close was sent.
    const HWND window = m.frame->GetSafeHwnd();
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    const auto before = std::chrono::steady_clock::now();
    // The message is sent and not posted, so the time measured covers the close handling,
    // including any wait for the loader.
    m.frame->SendMessage(WM_CLOSE);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::seconds(2)) << "the loader stops within an entry";
    // Events still queued for the closed map are handled here, before the window and the threads
    // are checked.
    testsupport::PumpEvents(1000);
    EXPECT_FALSE(::IsWindow(window)) << "the map is closed";
    EXPECT_EQ(ThreadCount(), idle) << "the loader was stopped and joined with the map";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace
