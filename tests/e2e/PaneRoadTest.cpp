// The frame's chrome as the engineer meets it after start-up: a pane that
// the View tab toggles, found in its place again after a restart; the pane
// set's groups and floating panes; the status panes; the tab groups of the
// map windows; the shortcut bar's Workspace item.
#include "MapRoad.h"

#include "WorkspacePaneRoad.h"
#include "shell/MapOverviewPane.h"
#include "shell/MapsPane.h"
#include "shell/StatusLine.h"

#include "devicedata/CPropertyBar.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QTreeWidget>

#include <ctime>

namespace {

namespace fs = std::filesystem;

class PaneRoadTest : public maproad::MapRoadTest {
protected:
    QMainWindow* Main() const { return frame->GetMainWindowWidget(); }
    QDockWidget* Dock(UINT id) const {
        CXTPDockingPane* pane = frame->FindPane(id);
        return pane ? pane->GetDockWidget() : nullptr;
    }
    // Whether two panes share a tab group (both are shown to ask, as a group
    // holds only the panes that show; they are closed again after).
    bool TabbedTogether(UINT a, UINT b) {
        const bool openA = frame->IsPaneOpen(a), openB = frame->IsPaneOpen(b);
        frame->ShowDockingPane(a, true);
        frame->ShowDockingPane(b, true);
        testsupport::PumpEvents(2);
        const bool together = Main()->tabifiedDockWidgets(Dock(a)).contains(Dock(b));
        frame->ShowDockingPane(a, openA);
        frame->ShowDockingPane(b, openB);
        return together;
    }
    // Clicks the command's ribbon button (its action), as the engineer does.
    void Click(UINT id) {
        CXTPCommandBars* bars = frame->GetCommandBars();
        ASSERT_TRUE(bars->HasAction(id)) << id;
        bars->GetAction(id)->trigger();
        testsupport::PumpEvents(10);
        bars->UpdateCommandBars();
    }
    QString PaneText(UINT id) const {
        CXTPDockingPane* pane = frame->FindPane(id);
        auto* label =
            pane && pane->GetChild() ? qobject_cast<QLabel*>(pane->GetChild()->GetWidget()) : nullptr;
        return label ? label->text() : QString();
    }
    // The lines of the Maps pane's list.
    QStringList MapsPaneLines() const {
        CXTPDockingPane* pane = frame->FindPane(164);
        auto* maps = pane ? dynamic_cast<CMapsPane*>(pane->GetChild()) : nullptr;
        QStringList lines;
        if (maps && maps->List())
            for (int i = 0; i < maps->List()->count(); ++i)
                lines << maps->List()->item(i)->text();
        return lines;
    }
    // Whether the status text shows whole in its pane.
    bool StatusTextFits() const {
        CXTPStatusBar& bar = frame->GetStatusBar();
        auto* label = qobject_cast<QLabel*>(bar.GetPaneWidget(bar.CommandToIndex(shell::kPaneStatusText)));
        const bool fits = label && label->fontMetrics().horizontalAdvance(label->text()) < label->width();
        if (label && !fits)
            ADD_FAILURE() << label->fontMetrics().horizontalAdvance(label->text()) << " > " << label->width();
        return fits;
    }
    // Where a pane sits: its dock area and the panes it shares a tab group with.
    void ExpectMapsPaneInItsPlace() {
        ASSERT_TRUE(frame->IsPaneOpen(164));
        EXPECT_EQ(Main()->dockWidgetArea(Dock(164)), Qt::LeftDockWidgetArea);
        EXPECT_TRUE(TabbedTogether(164, 165)) << "the Maps pane is a tab of the Workspace pane's group";
        EXPECT_FALSE(Dock(164)->isFloating());
    }
};

TEST_F(PaneRoadTest, APaneTogglesFromTheViewTabAndComesBackWhereItWasAfterARestart) {
    constexpr UINT kViewMaps = 32792;
    ASSERT_NE(Dock(164), nullptr);
    EXPECT_FALSE(frame->IsPaneOpen(164)) << "every pane starts closed";

    Click(kViewMaps);
    ExpectMapsPaneInItsPlace();
    EXPECT_TRUE(frame->GetCommandBars()->GetAction(kViewMaps)->isChecked());
    // The map centre's open maps: none yet, then the one opened, shown
    // afresh when the pane shows again.
    EXPECT_EQ(MapsPaneLines(), QStringList{CMapsPane::kNoMaps});
    maproad::OpenMap m = Open(package);
    ASSERT_NE(m.doc, nullptr);
    Click(kViewMaps);
    Click(kViewMaps);
    EXPECT_EQ(MapsPaneLines(), QStringList{QString::fromUtf8(m.doc->GetTitle().GetString())});

    Click(kViewMaps);
    EXPECT_FALSE(frame->IsPaneOpen(164));
    EXPECT_FALSE(frame->GetCommandBars()->GetAction(kViewMaps)->isChecked());

    Click(kViewMaps);
    Quit(IDNO);
    Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsPaneOpen(164)) << "the saved layout is not applied at start";
    Click(kViewMaps);
    ExpectMapsPaneInItsPlace();
    EXPECT_EQ(MapsPaneLines(), QStringList{CMapsPane::kNoMaps});
}

TEST_F(PaneRoadTest, ThePaneSetKeepsItsGroupsAndFloatingPanes) {
    // The bottom group, with validate map beside design notes.
    for (UINT id : {3988u, 290u, 241u, 32950u, 236u})
        EXPECT_TRUE(TabbedTogether(163, id)) << id;
    EXPECT_TRUE(TabbedTogether(236, 291));
    EXPECT_EQ(Main()->dockWidgetArea(Dock(163)), Qt::BottomDockWidgetArea);
    // The properties below the overview, on the right, the path details with them.
    EXPECT_EQ(Main()->dockWidgetArea(Dock(167)), Qt::RightDockWidgetArea);
    EXPECT_EQ(Main()->dockWidgetArea(Dock(169)), Qt::RightDockWidgetArea);
    EXPECT_FALSE(TabbedTogether(167, 169));
    EXPECT_TRUE(TabbedTogether(167, 401));
    EXPECT_TRUE(TabbedTogether(169, 1523));
    // The bottom panes show the bottom icon, the side panes their own.
    EXPECT_FALSE(Dock(163)->windowIcon().isNull());
    EXPECT_FALSE(Dock(165)->windowIcon().isNull());

    // Route propagation never docks: it floats at its window's size, fixed.
    CXTPDockingPane* propagation = frame->FindPane(228);
    EXPECT_TRUE(propagation->GetOptions() & xtpPaneNoDockable);
    frame->ShowDockingPane(228, true);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(Dock(228)->isFloating());
    EXPECT_EQ(Dock(228)->minimumWidth(), Dock(228)->maximumWidth());
    EXPECT_EQ(PaneText(228), "The Route Propagation pane is not available on this platform.");
    // Shown again, it keeps the window it has.
    CWnd* window = propagation->GetChild();
    frame->ShowDockingPane(228, false);
    frame->ShowDockingPane(228, true);
    EXPECT_EQ(propagation->GetChild(), window);

    // The panes of modules the program has show their windows.
    frame->ShowDockingPane(291, true);
    EXPECT_TRUE(frame->FindPane(291)->IsValid());
    EXPECT_TRUE(PaneText(291).isEmpty());
    EXPECT_EQ(frame->FindPane(169)->GetChild(), static_cast<CWnd*>(frame->GetPropertyBar()));
}

TEST_F(PaneRoadTest, TheStatusPanesShowUserConnectionDateAndProgress) {
    using namespace shell;
    EXPECT_EQ(frame->GetPaneText(kPaneUser).GetString(), CGlobalSet::GetCurUser());
    EXPECT_FALSE(CGlobalSet::GetCurUser().empty());
    EXPECT_EQ(std::string(frame->GetPaneText(kPaneConnection).GetString()), "Local Workspace");
    EXPECT_EQ(frame->GetPaneText(kPaneDate).GetString(), DatePaneText(std::time(nullptr)));
    // The widths follow the window (1400 pixels wide).
    CXTPStatusBar& bar = frame->GetStatusBar();
    const StatusPaneWidths w = StatusPaneWidthsFor(Main()->width());
    EXPECT_EQ(bar.GetPaneWidget(bar.CommandToIndex(kPaneDate))->minimumWidth(), 150);
    EXPECT_EQ(bar.GetPaneWidget(bar.CommandToIndex(kPaneConnection))->minimumWidth(), w.connection);
    EXPECT_EQ(bar.GetPaneWidget(bar.CommandToIndex(kPaneProgress))->minimumWidth(), w.other);
    EXPECT_GT(w.other, 100);
    // A status text shows whole: the notice after a crash, the end of a
    // topology build; a short one keeps the pane's share.
    for (const char* text : {"Mapdesk ended unexpectedly last time; its crash report is "
                             "mapdesk-20240101-120000.dmp in the crash folder.",
                             "Build network topology successfully"}) {
        frame->SetStatusText(text);
        testsupport::PumpEvents(2);
        EXPECT_TRUE(StatusTextFits()) << text;
    }
    frame->SetStatusText("Ready");
    EXPECT_EQ(bar.GetPaneWidget(bar.CommandToIndex(kPaneStatusText))->minimumWidth(), w.other);
    // Progress shows inside its own pane while an operation runs.
    auto* progress = bar.GetPaneWidget(bar.CommandToIndex(kPaneProgress))->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    frame->ShowProgress(-1, 0);
    frame->ShowProgress(5, 10);
    EXPECT_EQ(progress->value(), ProgressPosition(5, 10));
    EXPECT_TRUE(frame->IsTimerRunning(kTimerAnimation));
    frame->ShowProgress(10, 10);
    EXPECT_EQ(progress->value(), 0);
    EXPECT_FALSE(frame->IsTimerRunning(kTimerAnimation));

    // A shared workspace shows its synchronisation state, "Idle" only once.
    EXPECT_LT(bar.CommandToIndex(kPaneSync), 0) << "a local workspace has no synchronisation pane";
    QVEnvironment::Instance()->SetShareWorkspace(true);
    const auto sync = [&] { return std::string(frame->GetPaneText(kPaneSync).GetString()); };
    frame->SetSyncState(0);
    EXPECT_EQ(sync(), "Idle");
    frame->SetSyncState(2);
    EXPECT_EQ(sync(), "Data Ready");
    EXPECT_EQ(bar.GetPaneWidget(bar.CommandToIndex(kPaneSync))->minimumWidth(), 90);
    frame->SetSyncState(0);
    EXPECT_EQ(sync(), "In Sync");
    frame->SetSyncState(6);
    EXPECT_EQ(frame->GetSyncState(), 6);
    EXPECT_EQ(sync(), "In Sync") << "an unknown state only is kept";
    QVEnvironment::Instance()->SetShareWorkspace(false);
}

TEST_F(PaneRoadTest, DesignMapsOpenInTheFirstTabGroup) {
    CQVTabClientWnd2& tabs = frame->GetTabClient();
    maproad::OpenMap first = Open(package);
    ASSERT_NE(first.frame, nullptr);
    const fs::path second = fs::path(HomeFolder()) / "Second.map";
    fs::copy_file(package, second);
    maproad::OpenMap other = Open(second);
    ASSERT_NE(other.frame, nullptr);
    ASSERT_EQ(tabs.GetWorkspaceCount(), 1);
    EXPECT_FALSE(tabs.IsWorkspaceCommandEnabled(ID_WINDOW_ARRANGE_NEXT_GROUP));

    // The engineer splits the tabs: the active map gets a group of its own,
    // which has the focus.
    Command(ID_WINDOW_NEW_VERTICAL_GROUP);
    ASSERT_EQ(tabs.GetWorkspaceCount(), 2);
    EXPECT_EQ(tabs.FindWorkspace(other.frame), 1);
    EXPECT_EQ(tabs.FindWorkspace(first.frame), 0);
    EXPECT_EQ(tabs.GetActiveWorkspaceIndex(), 1);
    EXPECT_EQ(frame->MDIGetActive(), other.frame);

    // A map opened now still goes to the first group.
    const fs::path third = fs::path(HomeFolder()) / "Third.map";
    fs::copy_file(package, third);
    maproad::OpenMap last = Open(third);
    ASSERT_NE(last.frame, nullptr);
    EXPECT_EQ(tabs.FindWorkspace(last.frame), 0);
    EXPECT_EQ(tabs.GetWorkspace(0)->GetItemCount(), 3) << "the start page, the first map and this one";

    // Moved back, the second group goes.
    frame->MDIActivate(other.frame);
    testsupport::PumpEvents(5);
    Command(ID_WINDOW_ARRANGE_PREVIOUS_GROUP);
    EXPECT_EQ(tabs.GetWorkspaceCount(), 1);
    EXPECT_EQ(tabs.FindWorkspace(other.frame), 0);
    for (CChildFrame* f : {first.frame, other.frame, last.frame})
        if (f->GetMapView() && f->GetMapView()->GetNetMap())
            f->GetMapView()->GetNetMap()->SetModified(false);
}

TEST_F(PaneRoadTest, TheShortcutBarHoldsTheWorkspacePane) {
    ASSERT_TRUE(frame->IsPaneOpen(165)) << "an open workspace shows the Workspace pane";
    CQVShortcutBar* bar = frame->GetShortcutBar();
    ASSERT_EQ(frame->FindPane(165)->GetChild(), bar);
    CXTPShortcutBarItem* item = bar->FindItem(5556);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsSelected());
    EXPECT_EQ(item->GetClientWindow(), frame->GetWorkspacePane());
    EXPECT_EQ(std::string(frame->FindPane(165)->GetTitle().GetString()), "Workspace");
    CWorkspacePane* ws = frame->GetWorkspacePane();
    ASSERT_NE(ws, nullptr);
    CXTPTreeCtrl& devices = ws->DeviceTree();
    QTreeWidget* tree = paneroad::TreeWidget(devices);
    paneroad::ShowWholeWorkspace(*ws);
    // The '*' key opens a folder with everything below it, each router
    // loaded before it opens.
    HTREEITEM router = paneroad::FindDevice(*ws, "HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    HTREEITEM folder = devices.GetParentItem(router);
    devices.SelectItem(folder);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Asterisk);
    testsupport::PumpEvents(10);
    int opened = 0;
    for (HTREEITEM d = devices.GetChildItem(folder); d; d = devices.GetNextSiblingItem(d), ++opened) {
        EXPECT_EQ(devices.GetItemState(d, TVIS_EXPANDED), TVIS_EXPANDED) << devices.GetItemText(d).str();
        HTREEITEM first = devices.GetChildItem(d);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(devices.GetItemData(first), static_cast<DWORD_PTR>(-1))
            << "loaded: " << devices.GetItemText(d).str();
    }
    EXPECT_GT(opened, 1);
    // The device names are whole: the name column fits them.
    const QFontMetrics fm(tree->font());
    for (HTREEITEM device : ws->DeviceItems())
        EXPECT_GE(tree->columnWidth(0),
                  fm.horizontalAdvance(QString::fromStdString(devices.GetItemText(device).str())) + 20)
            << devices.GetItemText(device).str();
}

TEST_F(PaneRoadTest, TheOverviewShowsTheActiveMapAndPansItsWindow) {
    maproad::OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    Command(32804); // View: Overview
    ASSERT_TRUE(frame->IsPaneOpen(167));
    auto* overview = dynamic_cast<CMapOverviewPane*>(frame->FindPane(167)->GetChild());
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(CMapOverviewPane::ActiveView(), m.Page());
    // The map is drawn: the picture is not all white.
    QImage picture(300, 200, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        overview->Paint(p, picture.size());
    }
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            coloured += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(coloured, 50);
    // A press at the overview's lower right brings that part into the window.
    m.Page()->OnSetZoom(2.0);
    m.Page()->ScrollToPosition(CPoint(0, 0));
    overview->PanTo(QPoint(290, 190), picture.size());
    EXPECT_GT(m.Page()->GetViewport().GetScroll().x(), 0);
    EXPECT_GT(m.Page()->GetViewport().GetScroll().y(), 0);
    m.Map()->SetModified(false);
}

// The map browser's item, as its module adds it: only the first release
// over it opens the map browser (message 0x4AF); other items never do.
TEST_F(PaneRoadTest, OnlyTheFirstClickOnTheMapBrowserItemAsksForTheMapBrowser) {
    std::vector<std::string> notices;
    answers->RecordMessageBoxes(notices);
    CQVShortcutBar* bar = frame->GetShortcutBar();
    bar->AddItem(CQVShortcutBar::kMapBrowserItem)->SetCaption("Map Browser");
    CQVShortcutBar::ResetFirstClickForTest();
    const auto click = [&](UINT id) {
        const CPoint at = bar->GetItemRect(bar->FindItem(id)).CenterPoint();
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        testsupport::PumpEvents(5);
    };
    click(5556);
    EXPECT_EQ(frame->GetThumbnailWnd(), nullptr);
    EXPECT_TRUE(CQVShortcutBar::IsFirstClick());

    click(CQVShortcutBar::kMapBrowserItem);
    ASSERT_NE(frame->GetThumbnailWnd(), nullptr);
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_FALSE(CQVShortcutBar::IsFirstClick());
    EXPECT_TRUE(bar->FindItem(CQVShortcutBar::kMapBrowserItem)->IsSelected());
    EXPECT_EQ(std::string(frame->FindPane(165)->GetTitle().GetString()), "Map Browser")
        << "the pane takes the selected item's caption";

    frame->GetThumbnailWnd()->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(5);
    click(5556);
    click(CQVShortcutBar::kMapBrowserItem);
    EXPECT_EQ(frame->GetThumbnailWnd(), nullptr) << "later clicks only select the item";
    EXPECT_TRUE(bar->FindItem(CQVShortcutBar::kMapBrowserItem)->IsSelected());
}

} // namespace
