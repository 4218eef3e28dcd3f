// A design map in its tabbed page view: opening the sample, editing with
// undo, the master page, the page commands of the tab menu, saving and
// reopening, refusals of missing and unreadable packages, and a picture.
#include "MapViewFixture.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CMapEditCtrl.h"
#include "chartroom/MapPages.h"
#include "maps/CDlgMapName.h"

#include "corelib/QVFileSystem.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/slapanel/SlapanelCenter.h"

#include <QImage>
#include <QTabBar>
#include <QTest>
#include <zip.h>

#include <fstream>

using namespace maptest;
using canvas::CNetMap;

namespace {

QPoint ClientOf(CTopologyView& view, QPoint mapPoint) {
    return view.GetViewport().MapToWindow(mapPoint);
}

// Clicks a mouse button on the tab row at a point of the bar.
void ClickTabBar(CExcelTabView& tabs, QPoint atBar, Qt::MouseButton button) {
    QTabBar* bar = tabs.GetTabCtrl()->GetTabBar();
    QTest::mouseClick(bar, button, {}, atBar);
}

QPoint TabCentre(CExcelTabView& tabs, int index) {
    return tabs.GetTabCtrl()->GetTabBar()->tabRect(index).center();
}

// Puts impl in place of a module centre for as long as it lives; restore
// puts back what was there (this binary registers no centre of its own).
template <class Centre, class Impl> class CentreSwap {
public:
    explicit CentreSwap(std::function<void()> restore =
                            [] { CModhubBase::SetFactoryFor(Centre::kModhubKey, ModhubFactory()); })
        : m_restore(std::move(restore)) {
        CModhubBase::SetFactoryFor(Centre::kModhubKey, ModhubFactory([this] { return &impl; }));
    }
    ~CentreSwap() { m_restore(); }
    Impl impl;

private:
    std::function<void()> m_restore;
};

// What the page container asks of the validate-map and map-data panes.
class RecordingGuiCenter : public GuiCenter {
public:
    void ValidateActiveMap(CView* view, bool) override { validated.push_back(view); }
    void RefreshMapDataPane() override { ++refreshed; }
    std::vector<CView*> validated;
    int refreshed = 0;
};

class DiscoveringSlapanel : public SlapanelCenter {
public:
    bool IsDiscovering() override { return true; }
};

// Records the commands routed to a page view; answers none of them.
class CommandRecorder : public CCmdTarget {
public:
    explicit CommandRecorder(std::vector<UINT>& ids) : m_ids(ids) {}
    BOOL OnCmdMsg(UINT nID, int nCode, void*, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nCode == CN_COMMAND && !pHandlerInfo)
            m_ids.push_back(nID);
        return FALSE;
    }

private:
    std::vector<UINT>& m_ids;
};
// A slot no map command target uses, routed before them all (the monitor
// target takes the chart command itself).
constexpr int kRecorderSlot = 0;

// What the page commands may change: the tabs, their colours, the page
// files, the shown and the master page, the document's modified mark.
struct PagesState {
    std::vector<std::string> tabs;
    std::vector<QColor> colours;
    std::vector<std::pair<fs::path, bool>> files;
    int shown = -1;
    bool modified = false;
    bool operator==(const PagesState&) const = default;
};

PagesState StateOf(const MapWindow& w) {
    PagesState s;
    for (int i = 0; i < w.tabs->GetPageCount(); ++i) {
        s.tabs.push_back(w.tabs->GetTabCtrl()->GetItemText(i).GetString());
        s.colours.push_back(w.tabs->GetTabCtrl()->GetTabBackColor(i));
        const fs::path file = w.tabs->GetPageView(i)->GetNetMap()->GetFullName();
        s.files.emplace_back(file, fs::exists(file));
    }
    s.shown = w.tabs->GetTabCtrl()->GetCurSel();
    s.modified = w.doc->IsModified() != FALSE;
    return s;
}

} // namespace

TEST_F(MapViewTest, SampleOpensInTabsWithItsDevicesLinksAndMasterPage) {
    MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_TRUE(w.opened) << QVLastError::Instance()->GetLastErrorText();
    ASSERT_EQ(w.tabs->GetPageCount(), 2);
    EXPECT_EQ(w.doc->GetNetMapMediator(), static_cast<INetMapMediator*>(w.tabs));

    // The first page in identifier order is shown and is the master page.
    EXPECT_TRUE(w.tabs->IsMasterPage(0));
    EXPECT_FALSE(w.tabs->IsMasterPage(1));
    EXPECT_FALSE(w.tabs->IsMasterPage(w.tabs->GetPageCount())) << "an index past the last page";
    const std::string first = w.tabs->GetPageTabText(0, false);
    EXPECT_EQ(w.tabs->GetTabCtrl()->GetItemText(0).GetString(), "$    " + first);
    EXPECT_EQ(w.tabs->GetTabCtrl()->GetTabBackColor(0), QColor(255, 255, 0));
    EXPECT_EQ(w.tabs->GetTabCtrl()->GetTabBackColor(1), QColor(236, 233, 216));
    EXPECT_TRUE(w.Page()->IsWindowVisible());
    EXPECT_FALSE(w.tabs->GetPageView(1)->IsWindowVisible());
    EXPECT_TRUE(w.Page()->IsTipEnabled()) << "tips are on unless the user switched them off";

    // An unknown page name keeps the page shown.
    CWnd* shown = w.tabs->GetActivePageWindow();
    w.tabs->ActivatePageByName("No such page");
    EXPECT_EQ(w.tabs->GetActivePageWindow(), shown);
    EXPECT_TRUE(shown->IsWindowVisible());

    w.tabs->ActivatePageByName("overview");
    ASSERT_NE(w.Map(), nullptr);
    EXPECT_EQ(w.Map()->GetName(), "Overview");
    EXPECT_EQ(w.doc->GetNetMap(), w.Map());
    const auto& finder = w.Map()->GetMapCompFinder();
    for (const char* name : {"HQ-CORE1", "HQ-FW1", "WAN-PE1", "BR-ACC4"})
        EXPECT_NE(finder.FindDevice(name), nullptr) << name;
    EXPECT_NE(finder.FindLink("HQ-CORE1", "Te1/0/24", "HQ-FW1", "Gi1/2"), nullptr);

    // A click on the other tab shows it and makes it the master page.
    const int other = w.tabs->GetTabCtrl()->GetCurSel() == 0 ? 1 : 0;
    ClickTabBar(*w.tabs, TabCentre(*w.tabs, other), Qt::LeftButton);
    EXPECT_EQ(w.tabs->GetTabCtrl()->GetCurSel(), other);
    EXPECT_TRUE(w.tabs->IsMasterPage(other));
    EXPECT_FALSE(w.tabs->IsMasterPage(1 - other));
    EXPECT_TRUE(w.tabs->GetPageView(other)->IsWindowVisible());
    EXPECT_FALSE(w.tabs->GetPageView(1 - other)->IsWindowVisible());
}

TEST_F(MapViewTest, ScreenshotOfTheSampleMap) {
    MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_TRUE(w.opened);
    w.tabs->ActivatePageByName("Overview");
    testsupport::PumpEvents(50);
    const QImage shot = w.frame->GetWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // A drawn network has many colours; an empty window has a few.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    const char* build = std::getenv("MAPDESK_BUILD_DIR");
    const fs::path out = fs::path(build ? build : Dir().string()) / "mapview-sample-network.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(out.string())));
}

TEST_F(MapViewTest, DragMovesTheSelectionAndOneUndoPutsItBack) {
    // The user has switched hover tips off.
    {
        std::ofstream ini(QVFileSystem::GetCurrentUserFolder() / "canvas.ini");
        ini << "[DGraph]\nShowTip=0\n";
    }
    MapWindow& w = Open(SamplePackage("HQ Campus"));
    ASSERT_TRUE(w.opened);
    EXPECT_FALSE(w.Page()->IsTipEnabled());
    CTopologyView& view = *w.Page();
    CNetMap& map = *w.Map();
    canvas::CCompDevice* dev = map.GetRealDevices().front();
    const QPoint before = dev->Center();
    // The view scrolls so that the device is in its client area.
    view.ScrollToPosition(CPoint(0, 0));
    view.OnSetZoom(1.0);
    CPoint scroll(std::max(0, before.x() - 300), std::max(0, before.y() - 200));
    view.ScrollToPosition(scroll);
    const QPoint at = ClientOf(view, before);
    QWidget* surface = view.GetPaintWidget();
    QTest::mousePress(surface, Qt::LeftButton, {}, at);
    QTest::mouseMove(surface, at + QPoint(20, 10));
    QTest::mouseMove(surface, at + QPoint(40, 30));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, at + QPoint(40, 30));
    EXPECT_TRUE(view.GetMapEditCtrl()->IsSelected(dev));
    EXPECT_EQ(dev->Center(), before + QPoint(40, 30));
    EXPECT_EQ(view.GetMapEditCtrl()->GetCommandsControler().GetUndoCount(), 1u);
    view.OnFileUndo();
    EXPECT_EQ(dev->Center(), before);
}

TEST_F(MapViewTest, TabMenuInsertsRenamesAndDeletesPagesWithTheirFiles) {
    MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_TRUE(w.opened);
    testsupport::ModalAnswerers answers;

    // Beside the tabs the menu offers only the two insert entries.
    std::vector<int> offered;
    answers.Add([&](win32::ModalContext& m) {
        if (m.Kind() != win32::ModalKind::PopupMenu || !offered.empty())
            return false;
        offered = m.ControlIds();
        m.Press(ID_PAGE_INSERT_L3);
        return true;
    });
    QTabBar* bar = w.tabs->GetTabCtrl()->GetTabBar();
    const QRect last = bar->tabRect(bar->count() - 1);
    ClickTabBar(*w.tabs, QPoint(last.right() + 40, last.center().y()), Qt::RightButton);
    EXPECT_EQ(offered, (std::vector<int>{ID_PAGE_INSERT_L3, ID_PAGE_INSERT_L2}));

    // The inserted page: "Page1", shown, the master page, its file written.
    ASSERT_EQ(w.tabs->GetPageCount(), 3);
    EXPECT_EQ(w.tabs->GetTabCtrl()->GetCurSel(), 2);
    EXPECT_EQ(w.Map()->GetName(), "Page1");
    EXPECT_TRUE(w.tabs->IsMasterPage(2));
    EXPECT_FALSE(w.tabs->IsMasterPage(0));
    const fs::path page1 = w.Map()->GetFullName();
    EXPECT_TRUE(fs::exists(page1));
    EXPECT_EQ(page1.extension(), ".dgraph");
    EXPECT_TRUE(w.doc->IsModified());

    // Rename through the menu on its tab: the dialog's answer, trimmed.
    answers.ChooseMenuItem(ID_PAGE_RENAME);
    answers.AnswerDialog("CDlgMapName", [](win32::ModalContext& m) {
        EXPECT_EQ(m.Caption(), "Rename Page");
        EXPECT_EQ(m.ItemText(IDC_MAP_NAME), "Page1");
        m.SetItemText(IDC_MAP_NAME, "  Core Ring ");
        m.Press(IDOK);
    });
    ClickTabBar(*w.tabs, TabCentre(*w.tabs, 2), Qt::RightButton);
    EXPECT_EQ(w.Map()->GetName(), "Core Ring");
    EXPECT_EQ(w.tabs->GetTabCtrl()->GetItemText(2).GetString(), std::string("$    Core Ring"));
    EXPECT_FALSE(fs::exists(page1));
    EXPECT_TRUE(fs::exists(page1.parent_path() / "Core Ring.dgraph"));

    // Delete: "No" keeps the page; "Yes" removes it and its file, and the
    // page then shown becomes the master page.
    answers.AnswerMessageBox(kDeletePageQuestion, IDNO);
    EXPECT_FALSE(w.tabs->DeletePageAt(2));
    EXPECT_EQ(w.tabs->GetPageCount(), 3);
    answers.ChooseMenuItem(ID_PAGE_DELETE);
    answers.AnswerMessageBox(kDeletePageQuestion, IDYES);
    ClickTabBar(*w.tabs, TabCentre(*w.tabs, 2), Qt::RightButton);
    ASSERT_EQ(w.tabs->GetPageCount(), 2);
    EXPECT_FALSE(fs::exists(page1.parent_path() / "Core Ring.dgraph"));
    const int shown = w.tabs->GetTabCtrl()->GetCurSel();
    EXPECT_TRUE(w.tabs->IsMasterPage(shown));
    EXPECT_TRUE(w.tabs->GetPageView(shown)->IsWindowVisible());
    EXPECT_EQ(w.doc->GetNetMap(), w.Map());

    answers.AnswerMessageBox(kDeletePageQuestion, IDYES);
    EXPECT_TRUE(w.tabs->DeletePageAt(0));
    // The last page stays.
    answers.AnswerMessageBox(chartroom::MapPages::kLastPageRefused, IDOK);
    EXPECT_FALSE(w.tabs->DeletePageAt(0));
    EXPECT_EQ(w.tabs->GetPageCount(), 1);
    EXPECT_NE(w.Map(), nullptr);

    // A layer-2 page is a ".l2map" file.
    w.tabs->OnInsertL2Page();
    ASSERT_EQ(w.tabs->GetPageCount(), 2);
    EXPECT_EQ(w.Map()->GetNetMapType(), canvas::kMapL2);
    EXPECT_EQ(w.Map()->GetFullName().extension(), ".l2map");
    EXPECT_TRUE(w.tabs->IsMasterPage(1));
}

TEST_F(MapViewTest, SavedMapReopensWithTheSamePagesAndPositions) {
    const fs::path pkg = SamplePackage("Sample Network");
    std::string moved;
    QPoint movedTo;
    std::vector<std::string> pageNames;
    {
        MapWindow& w = Open(pkg);
        ASSERT_TRUE(w.opened);
        w.tabs->ActivatePageByName("Overview");
        canvas::CCompDevice* dev = w.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
        ASSERT_NE(dev, nullptr);
        canvas::CMapEditCtrl& edit = *w.Page()->GetMapEditCtrl();
        auto bundle = std::make_unique<canvas::CXCmdMultiple>();
        auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
        cmd->Init(w.Map(), dev, dev->GetRect());
        cmd->SetNewRect(dev->GetRect().translated(55, 33));
        cmd->Do();
        bundle->AddCommand(std::move(cmd));
        edit.AddMultiCmdToUndoList(std::move(bundle));
        w.Map()->SetModified(true);
        moved = dev->GetName();
        movedTo = dev->Center();
        ASSERT_TRUE(w.doc->OnSaveDocument(pkg.string().c_str()));
        EXPECT_FALSE(w.tabs->IsModified());
        // The page's picture is saved beside it.
        const canvas::CDGraphFileSystem files(w.Map()->GetFullName());
        EXPECT_TRUE(fs::exists(files.GetSub_ImageFolder(false) / "Overview.png"));
        std::vector<CNetMap*> maps;
        w.tabs->GetNetMaps(maps);
        for (CNetMap* m : maps)
            pageNames.push_back(m->GetName());
    }
    MapWindow& again = Open(pkg);
    ASSERT_TRUE(again.opened);
    std::vector<CNetMap*> maps;
    again.tabs->GetNetMaps(maps);
    std::vector<std::string> names;
    for (CNetMap* m : maps)
        names.push_back(m->GetName());
    EXPECT_EQ(names, pageNames);
    again.tabs->ActivatePageByName("Overview");
    EXPECT_EQ(again.Map()->GetMapCompFinder().FindDevice(moved)->Center(), movedTo);
}

TEST_F(MapViewTest, MissingAndUnreadablePackagesAreRefusedWithMessages) {
    testsupport::ModalAnswerers answers;
    std::vector<std::string> texts;
    answers.RecordMessageBoxes(texts);
    const fs::path missing = Dir() / "nowhere.map";
    MapWindow& a = Open(missing);
    EXPECT_FALSE(a.opened);
    EXPECT_EQ(a.doc->GetNetMapMediator(), nullptr);

    const fs::path evil = Dir() / "evil.map";
    int err = 0;
    zip_t* z = zip_open(evil.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static const char page[] = "<NetMap/>";
    zip_file_add(z, "DGraphs/A.dgraph", zip_source_buffer(z, page, sizeof page - 1, 0), 0);
    zip_file_add(z, "../outside.dgraph", zip_source_buffer(z, page, sizeof page - 1, 0), 0);
    zip_close(z);
    MapWindow& b = Open(evil);
    EXPECT_FALSE(b.opened);
    EXPECT_EQ(b.tabs->GetPageCount(), 0);
    EXPECT_FALSE(fs::exists(Dir().parent_path() / "outside.dgraph"));

    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], missing.string() + " was not found.");
    EXPECT_EQ(texts[1].rfind(chartroom::MapPages::kOpenFailed, 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("evil.map"), std::string::npos) << "the refusal names the file: " << texts[1];
}

TEST_F(MapViewTest, SaveMapAsRenamesThePackageWithItsPageAndSaveAsWritesACopy) {
    const fs::path pkg = SamplePackage("HQ Campus");
    MapWindow& w = Open(pkg);
    ASSERT_TRUE(w.opened);
    EXPECT_EQ(w.tabs->SaveMapAs("HQ Campus", pkg.string()), 0) << "the same name changes nothing";
    // The page named like the package follows the package's new name; the
    // old package goes once the new one is written.
    const fs::path renamed = Dir() / "Campus.map";
    EXPECT_EQ(w.tabs->SaveMapAs("Campus", pkg.string()), 1);
    EXPECT_TRUE(fs::exists(renamed));
    EXPECT_FALSE(fs::exists(pkg));
    EXPECT_EQ(w.tabs->GetPageTabText(0, false), "Campus");
    EXPECT_EQ(w.doc->GetPathName().GetString(), renamed.string());

    const fs::path copy = Dir() / "Copy.map";
    w.doc->SaveAs(copy.string().c_str(), FALSE);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(renamed));
    // No page is named like the copy: nothing is renamed.
    EXPECT_EQ(w.tabs->SaveMapAs("Other", copy.string()), 1);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(w.tabs->GetPageTabText(0, false), "Campus");

    MapWindow& again = Open(renamed);
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(again.Map()->GetName(), "Campus");
    EXPECT_EQ(again.Map()->GetRealDevices().size(), w.Map()->GetRealDevices().size());
}

TEST_F(MapViewTest, DeletingTheMasterPageMakesThePageThenShownTheMasterAndShowsItAgain) {
    CentreSwap<GuiCenter, RecordingGuiCenter> gui;
    MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_TRUE(w.opened);
    testsupport::ModalAnswerers answers;
    w.tabs->OnInsertL3Page();
    ASSERT_EQ(w.tabs->GetPageCount(), 3);
    ASSERT_TRUE(w.tabs->IsMasterPage(2));
    // The first page is shown without becoming the master page.
    w.tabs->ActivatePage(0);
    ASSERT_EQ(w.tabs->GetTabCtrl()->GetCurSel(), 0);
    ASSERT_TRUE(w.tabs->IsMasterPage(2));
    CTopologyView* shown = w.tabs->GetPageView(0);
    std::vector<UINT> commands;
    shown->RegisterCmdTarget(kRecorderSlot, new CommandRecorder(commands));
    shown->SetMonitorChartActive(true);
    gui.impl.validated.clear();
    gui.impl.refreshed = 0;
    const std::string name = w.tabs->GetPageTabText(0, false);

    answers.AnswerMessageBox(kDeletePageQuestion, IDYES);
    ASSERT_TRUE(w.tabs->DeletePageAt(2));
    ASSERT_EQ(w.tabs->GetPageCount(), 2);
    ASSERT_EQ(w.tabs->GetTabCtrl()->GetCurSel(), 0);
    CQVExcelTabCtrl& tabs = *w.tabs->GetTabCtrl();
    EXPECT_EQ(tabs.GetItemText(0).GetString(), "$    " + name);
    EXPECT_EQ(tabs.GetTabBackColor(0), QColor(255, 255, 0));
    EXPECT_EQ(tabs.GetSelTabBackColor(0), QColor(255, 255, 153));
    EXPECT_EQ(std::string(tabs.GetItemText(1).GetString()).find('$'), std::string::npos);
    EXPECT_EQ(tabs.GetTabBackColor(1), QColor(236, 233, 216));
    EXPECT_TRUE(w.tabs->IsMasterPage(0));
    EXPECT_FALSE(w.tabs->IsMasterPage(1));
    EXPECT_TRUE(shown->GetNetMap()->IsMaster());
    EXPECT_EQ(w.doc->GetPages().GetMasterPage(), 0);
    // The page shown now is the validate-map pane's, the map-data pane
    // follows it, and its monitor chart comes back.
    EXPECT_EQ(gui.impl.validated, std::vector<CView*>{shown});
    EXPECT_GE(gui.impl.refreshed, 1);
    EXPECT_EQ(commands, std::vector<UINT>{kCmdShowMonitorChart});

    // A page reached by its tab is shown the same way; one without an active
    // monitor chart gets no chart command.
    shown->SetMonitorChartActive(false);
    std::vector<UINT> otherCommands;
    CTopologyView* other = w.tabs->GetPageView(1);
    other->RegisterCmdTarget(kRecorderSlot, new CommandRecorder(otherCommands));
    other->SetMonitorChartActive(true);
    ClickTabBar(*w.tabs, TabCentre(*w.tabs, 1), Qt::LeftButton);
    ASSERT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(gui.impl.validated.back(), other);
    EXPECT_EQ(otherCommands, std::vector<UINT>{kCmdShowMonitorChart});
    ClickTabBar(*w.tabs, TabCentre(*w.tabs, 0), Qt::LeftButton);
    EXPECT_EQ(gui.impl.validated.back(), shown);
    EXPECT_EQ(commands, std::vector<UINT>{kCmdShowMonitorChart});
}

TEST_F(MapViewTest, CancellingRenameOrAnsweringNoToDeleteChangesNothing) {
    MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_TRUE(w.opened);
    testsupport::ModalAnswerers answers;
    const PagesState before = StateOf(w);
    ASSERT_FALSE(before.modified);

    answers.ChooseMenuItem(ID_PAGE_RENAME);
    answers.AnswerDialog("CDlgMapName", [](win32::ModalContext& m) {
        m.SetItemText(IDC_MAP_NAME, "Renamed");
        m.Press(IDCANCEL);
    });
    ClickTabBar(*w.tabs, TabCentre(*w.tabs, 0), Qt::RightButton);
    EXPECT_EQ(StateOf(w), before);

    for (int page : {0, 1}) {
        answers.ChooseMenuItem(ID_PAGE_DELETE);
        answers.AnswerMessageBox(kDeletePageQuestion, IDNO);
        ClickTabBar(*w.tabs, TabCentre(*w.tabs, page), Qt::RightButton);
        EXPECT_EQ(StateOf(w), before) << "page " << page;
    }
    EXPECT_EQ(answers.Seen().size(), 6u) << "each menu and its question or dialog were shown";
}

TEST_F(MapViewTest, PageCommandsWaitWhileDiscoveryRuns) {
    MapWindow& w = Open(SamplePackage("Sample Network"));
    ASSERT_TRUE(w.opened);
    CentreSwap<SlapanelCenter, DiscoveringSlapanel> discovering;
    testsupport::ModalAnswerers answers;
    answers.AnswerMessageBox(kDeletePageQuestion, IDYES);
    answers.AnswerDialog("CDlgMapName", [](win32::ModalContext& m) {
        m.SetItemText(IDC_MAP_NAME, "Renamed");
        m.Press(IDOK);
    });
    std::vector<std::string> texts;
    answers.RecordMessageBoxes(texts);
    const int master = w.doc->GetPages().GetMasterPage();
    ASSERT_TRUE(w.tabs->IsMasterPage(master));
    const PagesState before = StateOf(w);

    w.tabs->OnInsertL3Page();
    EXPECT_FALSE(w.tabs->DeletePageAt(master));
    EXPECT_FALSE(w.tabs->RenamePageAt(master));
    EXPECT_EQ(StateOf(w), before);
    EXPECT_EQ(texts, std::vector<std::string>(3, kDiscoveringText));
}
