// The toolkit layer on a real frame: ribbon commands travel the frame's
// routing, the update pass sets their state, panes are found, closed and
// restored from a saved layout, status panes and MDI tabs.
#include "xtp/Xtp.h"
#include "FrameBarsTest.h"
#include "mfc/Afx.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>

namespace {

// Runs ribbon, docking panes, status bar and MDI tabs against a real MDI frame and checks that
// they agree with the frame's state. A command travels from the shared action to the frame's
// message map, while state travels back when the update pass calls the frame's update handler and
// applies the result to the action. RibbonFrame therefore keeps just a counter and a flag for the
// tests to compare. The layout tests save one arrangement, change it and load it again. ChildDoc
// and ChildView exist so that a document template can open files as MDI children.
enum : UINT {
    ID_MAP_OPEN = 33001,
    ID_MAP_LOCK,
    ID_MAP_GONE,
    ID_PANE_BROWSER = 34001,
    ID_PANE_OUTPUT,
    ID_PANE_STATE = 35001
};

class RibbonFrame : public CMDIFrameWnd {
public:
    void OnOpen() { ++opened; }
    void OnLock() { locked = !locked; }
    // Derives both check mark and text from `locked` in each update pass, so OnLock need not touch
    // any control: after one toggle the action is checked and reads "Unlock".
    void OnUpdateLock(CCmdUI* ui) {
        ui->SetCheck(locked ? 1 : 0);
        ui->SetText(locked ? "Unlock" : "Lock");
    }
    int opened = 0;
    bool locked = false;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RibbonFrame, CMDIFrameWnd)
ON_COMMAND(ID_MAP_OPEN, &RibbonFrame::OnOpen)
ON_COMMAND(ID_MAP_LOCK, &RibbonFrame::OnLock)
ON_UPDATE_COMMAND_UI(ID_MAP_LOCK, &RibbonFrame::OnUpdateLock)
END_MESSAGE_MAP()

class ChildDoc : public CDocument {
    DECLARE_DYNCREATE(ChildDoc)
};
// The template is given runtime classes and creates its objects from them, which needs the dynamic
// creation macros on document and view.
IMPLEMENT_DYNCREATE(ChildDoc, CDocument)
class ChildView : public CView {
    DECLARE_DYNCREATE(ChildView)
};
IMPLEMENT_DYNCREATE(ChildView, CView)

class XtpTest : public FrameBarsTest<RibbonFrame> {};

TEST_F(XtpTest, RibbonButtonsShareOneActionPerCommandThatRoutesToTheFrame) {
    CXTPRibbonBar* ribbon = bars->AddRibbonBar("Ribbon");
    CXTPRibbonTab* home = ribbon->AddTab("Home", 1);
    CXTPRibbonGroup* maps = home->AddGroup("Maps");
    CXTPControl* open = maps->Add(xtpControlButton, ID_MAP_OPEN);
    open->SetCaption("Open Map");
    maps->Add(xtpControlCheckBox, ID_MAP_LOCK);
    ribbon->AddQuickAccessControl(xtpControlButton, ID_MAP_OPEN);
    maps->Add(xtpControlButton, ID_MAP_GONE);

    EXPECT_EQ(ribbon->GetTabCount(), 1);
    EXPECT_EQ(ribbon->FindTab(1), home);
    // The quick access control is kept apart from the group, so the group still counts three
    // although ID_MAP_OPEN was added twice.
    EXPECT_EQ(home->GetGroup(0)->GetCount(), 3);
    EXPECT_EQ(bars->GetAction(ID_MAP_OPEN)->text(), "Open Map");

    bars->GetAction(ID_MAP_OPEN)->trigger();
    bars->GetAction(ID_MAP_LOCK)->trigger();
    EXPECT_EQ(frame->opened, 1);
    EXPECT_TRUE(frame->locked);

    // Triggering a command changes the frame but not yet the action; this pass carries the state
    // over.
    bars->UpdateCommandBars();
    EXPECT_TRUE(bars->GetAction(ID_MAP_OPEN)->isEnabled());
    EXPECT_TRUE(bars->GetAction(ID_MAP_LOCK)->isChecked());
    EXPECT_EQ(bars->GetAction(ID_MAP_LOCK)->text(), "Unlock");
    EXPECT_FALSE(bars->GetAction(ID_MAP_GONE)->isEnabled()) << "no handler: disabled";

    CXTPRibbonTab* view = ribbon->AddTab("View", 2);
    ribbon->SetCurrentTab(view);
    // Saved while "View" is current. Going back to "Home" first means that the load has to change
    // something to pass.
    ASSERT_TRUE(bars->SaveCommandBarsState("CommandBarsPos"));
    ribbon->SetCurrentTab(home);
    ASSERT_TRUE(bars->LoadCommandBarsState("CommandBarsPos"));
    EXPECT_EQ(ribbon->GetSelectedTab(), view);
    EXPECT_FALSE(bars->LoadCommandBarsState("Never saved"));

    // A command triggered after the frame is gone goes nowhere.
    QAction* a = bars->GetAction(ID_MAP_OPEN);
    frame->DestroyWindow();
    a->trigger();
    // The update pass must also cope with the frame's window being gone, not just the triggered
    // action.
    bars->UpdateCommandBars();
}

TEST_F(XtpTest, IdleTimerRunsTheUpdatePass) {
    // Asks for the action beforehand so that it exists when the timer's first pass runs.
    bars->GetAction(ID_MAP_LOCK);
    // Set directly, without a command, so the check mark can come only from an update pass.
    frame->locked = true;
    bars->SetIdleUpdateInterval(10);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return bars->GetAction(ID_MAP_LOCK)->isChecked(); }, 3000,
                                       "the refresh timer's update pass"));
}

TEST_F(XtpTest, PanesAreFoundClosedShownAndTheirLayoutRestored) {
    CXTPDockingPaneManager panes;
    ASSERT_TRUE(panes.InstallDockingPanes(frame));
    CXTPDockingPane* browser = panes.CreatePane(ID_PANE_BROWSER, CRect(0, 0, 200, 300), xtpPaneDockLeft);
    CXTPDockingPane* output = panes.CreatePane(ID_PANE_OUTPUT, CRect(0, 0, 400, 120), xtpPaneDockBottom);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(panes.CreatePane(ID_PANE_OUTPUT, CRect(), xtpPaneDockBottom), nullptr) << "ids are unique";
    browser->SetTitle("Workspace");
    EXPECT_EQ(panes.FindPane(ID_PANE_BROWSER)->GetTitle(), "Workspace");
    EXPECT_EQ(panes.FindPane(999), nullptr);

    CStatic content;
    content.Create("tree", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 1);
    browser->Attach(&content);
    // The dock widget holds the content's own widget, not a wrapper around it.
    EXPECT_EQ(browser->GetDockWidget()->widget(), content.GetWidget());

    frame->ShowWindow(SW_SHOW);
    panes.ShowPane(ID_PANE_BROWSER);
    panes.ClosePane(ID_PANE_OUTPUT);
    EXPECT_FALSE(browser->IsClosed());
    EXPECT_TRUE(output->IsClosed());
    ASSERT_TRUE(panes.SaveState("Default"));

    // Both panes are put in the opposite of their saved state, so a load that restored just one of
    // them would fail.
    panes.ShowPane(ID_PANE_OUTPUT);
    panes.ClosePane(ID_PANE_BROWSER);
    ASSERT_TRUE(panes.LoadState("Default"));
    EXPECT_FALSE(browser->IsClosed());
    EXPECT_TRUE(output->IsClosed());
    EXPECT_FALSE(panes.LoadState("Never saved"));
}

// A pane docked below a neighbour shares the neighbour's column: the width
// it was made with does not widen the column, also when the neighbour has tabs.
TEST_F(XtpTest, APaneBelowANeighbourTakesTheNeighboursWidth) {
    // Wide enough for a column of 600 pixels, so the result below is not merely the frame's lack
    // of room.
    frame->GetWidget()->resize(1200, 800);
    frame->ShowWindow(SW_SHOW);
    CXTPDockingPaneManager panes;
    ASSERT_TRUE(panes.InstallDockingPanes(frame));
    CXTPDockingPane* top = panes.CreatePane(34101, CRect(0, 0, 300, 200), xtpPaneDockRight);
    CXTPDockingPane* tab = panes.CreatePane(34102, CRect(0, 0, 300, 200), xtpPaneDockRight);
    ASSERT_TRUE(top && tab);
    panes.AttachPane(tab, top);
    CXTPDockingPane* below = panes.CreatePane(34103, CRect(0, 0, 600, 500), xtpPaneDockBottom, top);
    ASSERT_NE(below, nullptr);
    // With both tabs closed, the lower pane is alone in the column when it shows, and must still
    // take over the width of 300.
    panes.ClosePane(34101);
    panes.ClosePane(34102);
    panes.ShowPane(34103);
    testsupport::PumpUntil([&] { return below->GetDockWidget()->isVisible(); }, 2000, "the pane shows");
    testsupport::PumpEvents(20);
    // 450 lies midway between the neighbour's 300 and the 600 the pane was made with, which leaves
    // room for borders and still tells the two apart.
    EXPECT_LT(below->GetDockWidget()->width(), 450) << "the column keeps the neighbour's width";
}

TEST_F(XtpTest, StatusPanesKeepTextAndWidthByIndexAndId) {
    CXTPStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT ids[] = {ID_SEPARATOR, ID_PANE_STATE};
    ASSERT_TRUE(status.SetIndicators(ids, 2));
    EXPECT_EQ(status.CommandToIndex(ID_PANE_STATE), 1);
    EXPECT_EQ(status.CommandToIndex(12345), -1);
    EXPECT_TRUE(status.SetPaneText(1, "Offline"));
    EXPECT_TRUE(status.SetPaneWidth(1, 120));
    // There are two panes, so index 5 is refused and no pane is added for it.
    EXPECT_FALSE(status.SetPaneText(5, "nowhere"));
    EXPECT_EQ(status.GetPaneText(1), "Offline");
    EXPECT_EQ(status.GetPaneWidth(1), 120);
    // Inserted at index 1, which moves ID_PANE_STATE from 1 to 2. Its text must move with it, so
    // panes cannot be tied to a fixed index.
    ASSERT_TRUE(status.AddIndicator(ID_PANE_STATE + 1, 1));
    EXPECT_EQ(status.CommandToIndex(ID_PANE_STATE), 2);
    EXPECT_EQ(status.GetPaneText(2), "Offline");
}

TEST_F(XtpTest, TabClientShowsEachMdiChildAsATabNamedForItsDocument) {
    CXTPTabClientWnd tabs;
    ASSERT_TRUE(tabs.Attach(frame));
    auto* t = new CMultiDocTemplate(0, RUNTIME_CLASS(ChildDoc), RUNTIME_CLASS(CMDIChildWnd),
                                    RUNTIME_CLASS(ChildView));
    // The fields are separated by line breaks; the last filled one, ".map", is the extension by
    // which a file opened below is matched to this template.
    t->SetDocStrings("\nMap\nMap\nMaps (*.map)\n.map\n");
    app->AddDocTemplate(t);
    for (const char* name : {"core.map", "edge.map"}) {
        // The files are created empty beforehand so that there is something on disk for
        // OpenDocumentFile to open.
        QFile f(QString::fromStdString(HomeFolder() + "/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_NE(app->OpenDocumentFile((HomeFolder() + "/core.map").c_str()), nullptr);
    ASSERT_NE(app->OpenDocumentFile((HomeFolder() + "/edge.map").c_str()), nullptr);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetItemText(0), "core.map");
    EXPECT_EQ(tabs.GetItemText(1), "edge.map");
    // The document opened last is the active one, so its tab at index 1 is current.
    EXPECT_EQ(tabs.GetCurSel(), 1);
    app->CloseAllDocuments(FALSE);
    // Lets pending events run before the tabs are counted, so that windows still closing are gone
    // by then.
    testsupport::PumpEvents();
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

} // namespace
