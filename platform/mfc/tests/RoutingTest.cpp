// Command routing through an MDI frame, its active child, view, document,
// template and the application; update handlers; window messages and input
// reaching PreTranslateMessage and the view's handlers.
#include "mfc/Afx.h"
#include "testsupport/GuiTest.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The plain ids run on from 32001, so ID_TARGET_OR_APP_CMD is 32009, well clear of the range 32100
// to 32109. ID_SHARED_CMD is mapped by the view, the document and the frame, ID_TARGET_OR_APP_CMD
// by the frame's target and the application, and ID_UNHANDLED_CMD by no map here.
enum : UINT {
    ID_VIEW_CMD = 32001,
    ID_DOC_CMD,
    ID_TEMPLATE_CMD,
    ID_CHILD_CMD,
    ID_FRAME_CMD,
    ID_APP_CMD,
    ID_SHARED_CMD,
    ID_UNHANDLED_CMD,
    ID_TARGET_OR_APP_CMD,
    ID_RANGE_FIRST = 32100,
    ID_RANGE_LAST = 32109,
};
constexpr UINT WM_VIEW_PING = WM_USER + 77;

// Command handlers append their tag here, so a test can compare both who ran and in what order. It
// is file-wide because the template creates documents and views itself and they hold no pointer to
// the fixture; it outlives a test, so SetUp clears it.
std::vector<std::string> calls;

class TestDoc : public CDocument {
    // The template is given RUNTIME_CLASS of this type and creates documents from it by name of
    // class, which needs the dynamic-creation support declared here.
    DECLARE_DYNCREATE(TestDoc)
public:
    void OnDocCmd() { calls.push_back("doc"); }
    void OnShared() { calls.push_back("doc-shared"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(ID_DOC_CMD, &TestDoc::OnDocCmd)
ON_COMMAND(ID_SHARED_CMD, &TestDoc::OnShared)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    void OnViewCmd() { calls.push_back("view"); }
    void OnShared() { calls.push_back("view-shared"); }
    // Sets three separate pieces of state on the CCmdUI, which the update test reads back. It adds
    // nothing to calls, so that test can also show that an update did not run the command.
    void OnUpdateViewCmd(CCmdUI* ui) {
        ui->Enable(FALSE);
        ui->SetCheck(1);
        ui->SetText("Viewed");
    }
    // The wParam is kept as a sequence number, which lets the posting test check the order of
    // arrival as well as the count.
    LRESULT OnPing(WPARAM w, LPARAM) {
        pings.push_back(static_cast<int>(w));
        return 0;
    }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { keys.push_back(nChar); }
    afx_msg void OnLButtonDown(UINT, CPoint p) { clicks.push_back(p); }
    // A right press opens "a menu": while it runs, other input arrives.
    afx_msg void OnRButtonDown(UINT, CPoint) {
        ++rightPresses;
        // The key click is sent before this handler returns, so another event passes through the
        // window while the right press is still being delivered. The key is recorded like other
        // input, so a test must compare its key lists before it makes a right click.
        QTest::keyClick(GetWidget(), Qt::Key_B);
    }
    int rightPresses = 0;
    std::vector<int> pings;
    std::vector<UINT> keys;
    std::vector<CPoint> clicks;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(ID_VIEW_CMD, &TestView::OnViewCmd)
ON_COMMAND(ID_SHARED_CMD, &TestView::OnShared)
ON_UPDATE_COMMAND_UI(ID_VIEW_CMD, &TestView::OnUpdateViewCmd)
ON_MESSAGE(WM_VIEW_PING, &TestView::OnPing)
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestChild)
public:
    void OnChildCmd() { calls.push_back("child"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
ON_COMMAND(ID_CHILD_CMD, &TestChild::OnChildCmd)
END_MESSAGE_MAP()

class TestTemplate : public CMultiDocTemplate {
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    void OnTemplateCmd() { calls.push_back("template"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestTemplate, CMultiDocTemplate)
ON_COMMAND(ID_TEMPLATE_CMD, &TestTemplate::OnTemplateCmd)
END_MESSAGE_MAP()

// A group of the frame's commands kept in a target of its own.
class TestFrameTarget : public CCmdTarget {
public:
    void OnTargetCmd() { calls.push_back("frame-target"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestFrameTarget, CCmdTarget)
ON_COMMAND(ID_TARGET_OR_APP_CMD, &TestFrameTarget::OnTargetCmd)
END_MESSAGE_MAP()

class TestMainFrame : public CMDIFrameWnd {
public:
    // Hands the command to the separate target with its arguments unchanged and returns that
    // target's answer: TRUE ends the routing, FALSE lets it go on to the application.
    BOOL OnFrameTargetsCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        return target.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    TestFrameTarget target;
    void OnFrameCmd() { calls.push_back("frame"); }
    void OnShared() { calls.push_back("frame-shared"); }
    // Records the offset within the range rather than the raw id: 32104 gives "range 4".
    void OnRange(UINT id) { calls.push_back("range " + std::to_string(id - ID_RANGE_FIRST)); }
    // One handler serves ten ids, so it has to look at m_nID. It sets 0 explicitly for the ids
    // other than 32103.
    void OnUpdateRange(CCmdUI* ui) { ui->SetCheck(ui->m_nID == ID_RANGE_FIRST + 3 ? 1 : 0); }
    // Records input before deciding about it, so preKeys also holds the Escape that the view does
    // not get. Right presses are counted and let through; returning TRUE is what stops a message.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_RBUTTONDOWN)
            ++preRightPresses;
        if (pMsg->message == WM_KEYDOWN) {
            preKeys.push_back(static_cast<UINT>(pMsg->wParam));
            return pMsg->wParam == VK_ESCAPE; // the frame keeps Escape for itself
        }
        return FALSE;
    }
    std::vector<UINT> preKeys;
    int preRightPresses = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestMainFrame, CMDIFrameWnd)
ON_COMMAND(ID_FRAME_CMD, &TestMainFrame::OnFrameCmd)
ON_COMMAND(ID_SHARED_CMD, &TestMainFrame::OnShared)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &TestMainFrame::OnRange)
ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &TestMainFrame::OnUpdateRange)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
    void OnAppCmd() { calls.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_APP_CMD, &TestApp::OnAppCmd)
ON_COMMAND(ID_TARGET_OR_APP_CMD, &TestApp::OnAppCmd)
END_MESSAGE_MAP()

class RecordingCmdUI : public CCmdUI {};

// Builds a small MDI application for each test: an application object, a frame that is not yet
// shown, one document template and an empty file it can open. Tests open the document themselves,
// so routing can be tried with and without one.
class RoutingTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        calls.clear();
        app = std::make_unique<TestApp>();
        frame = new TestMainFrame;
        ASSERT_TRUE(frame->LoadFrame(0));
        // The handle is copied because a test may close the frame, which deletes the object.
        // TearDown can still ask IsWindow about the handle when the frame pointer is no longer
        // usable.
        mainHwnd = frame->m_hWnd;
        app->m_pMainWnd = frame;
        // The process-wide filter the application's Run installs.
        win32::SetMessageFilter([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
        auto* t =
            new TestTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
        // The fields are separated by newlines. The fifth, ".tst", is the extension by which the
        // application matches first.tst to this template; the leading empty field is the window
        // title.
        t->SetDocStrings("\nTest\nTest\nTest Files (*.tst)\n.tst\n");
        app->AddDocTemplate(t);
        path = HomeFolder() + "/first.tst";
        // The file has to exist for opening to succeed, but it may be empty.
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
    }
    // The order matters. The filter goes first because it calls through app, then the documents
    // and the frame are closed while the application still exists, and app is released last. The
    // middle step is skipped when the test has already closed the frame.
    void TearDown() override {
        win32::SetMessageFilter(nullptr);
        if (IsWindow(mainHwnd)) {
            app->CloseAllDocuments(TRUE);
            frame->DestroyWindow();
        }
        app.reset();
        GuiTest::TearDown();
    }
    // Sends the command in at the frame, the top of the chain. With no handler info passed, the
    // handler found is run and not just looked up; the result tells whether there was one.
    BOOL Route(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Gives null when no child is active or when its active view is not a TestView, so callers
    // check the result before using it.
    TestView* ActiveView() {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<TestView*>(child->GetActiveView()) : nullptr;
    }

    std::unique_ptr<TestApp> app;
    TestMainFrame* frame = nullptr; // deletes itself when destroyed
    HWND mainHwnd = nullptr;
    std::string path;
};

TEST_F(RoutingTest, CommandReachesTheFirstHandlerAlongTheChain) {
    CDocument* doc = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->GetDocument(), doc);

    struct Case {
        UINT id;
        const char* handler;
    } cases[] =
        {
            {ID_VIEW_CMD, "view"},          {ID_DOC_CMD, "doc"},     {ID_TEMPLATE_CMD, "template"},
            {ID_CHILD_CMD, "child"},        {ID_FRAME_CMD, "frame"}, {ID_APP_CMD, "app"},
            {ID_SHARED_CMD, "view-shared"}, // the view comes before the document and the frame
        };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_TRUE(Route(c.id)) << c.handler;
        // Comparing the whole list shows that the right handler ran and that the command went no
        // further: ID_SHARED_CMD must leave "view-shared" alone, without "doc-shared" or
        // "frame-shared".
        EXPECT_EQ(calls, std::vector<std::string>{c.handler});
    }
    calls.clear();
    EXPECT_FALSE(Route(ID_UNHANDLED_CMD));
    EXPECT_TRUE(calls.empty());

    // The same through the frame's window message.
    calls.clear();
    // The high word of wParam is 0 and lParam is 0, as for a menu choice, so the id reaches the
    // same routing as Route.
    frame->SendMessage(WM_COMMAND, ID_DOC_CMD, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"doc"});
}

TEST_F(RoutingTest, WithoutADocumentTheFrameAndApplicationStillHandle) {
    EXPECT_FALSE(Route(ID_VIEW_CMD));
    calls.clear();
    EXPECT_TRUE(Route(ID_SHARED_CMD));
    EXPECT_TRUE(Route(ID_APP_CMD));
    // With no child open, ID_SHARED_CMD falls to the frame's own entry, which the view's entry
    // hides in the test above.
    EXPECT_EQ(calls, (std::vector<std::string>{"frame-shared", "app"}));

    // After the document closes the view's commands are gone again.
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_TRUE(Route(ID_VIEW_CMD));
    app->CloseAllDocuments(FALSE);
    testsupport::PumpEvents();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_FALSE(Route(ID_VIEW_CMD));
}

// The frame's own command groups come before the application, as the
// frame's own map does.
TEST_F(RoutingTest, TheFramesCommandTargetsComeBeforeTheApplication) {
    EXPECT_TRUE(Route(ID_TARGET_OR_APP_CMD));
    EXPECT_EQ(calls, (std::vector<std::string>{"frame-target"}));
}

TEST_F(RoutingTest, RangeEntryPassesTheIdAndItsUpdateSeesEachId) {
    EXPECT_TRUE(Route(ID_RANGE_FIRST + 4));
    EXPECT_EQ(calls, std::vector<std::string>{"range 4"});
    // 32110 is one past the last id of the range, which no map claims.
    EXPECT_FALSE(Route(ID_RANGE_LAST + 1));

    // Tries 32102, which must come out unchecked, and its neighbour 32103, which must be checked.
    for (UINT id : {ID_RANGE_FIRST + 2, ID_RANGE_FIRST + 3}) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(frame, TRUE));
        EXPECT_EQ(ui.m_nCheck, id == ID_RANGE_FIRST + 3 ? 1 : 0);
    }
}

TEST_F(RoutingTest, UpdateHandlersEnableCheckAndNameAndMissingHandlersDisable) {
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    struct Case {
        UINT id;
        BOOL enabled;
        int check;
    } cases[] = {
        {ID_VIEW_CMD, FALSE, 1},     // its update handler disables and checks it
        {ID_APP_CMD, TRUE, 0},       // a command handler and no update handler: enabled
        {ID_UNHANDLED_CMD, FALSE, 0} // nobody handles it: disabled
    };
    for (const Case& c : cases) {
        RecordingCmdUI ui;
        ui.m_nID = c.id;
        // TRUE asks for the item to be disabled when no handler is found, which is what the
        // ID_UNHANDLED_CMD case relies on.
        ui.DoUpdate(frame, TRUE);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    }
    RecordingCmdUI named;
    named.m_nID = ID_VIEW_CMD;
    named.DoUpdate(frame, TRUE);
    EXPECT_EQ(named.m_strText, "Viewed");
    // Updates run handlers but no commands.
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoutingTest, PostedMessageReachesTheViewAndIsDroppedOnceItIsDestroyed) {
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    TestView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // The handle is kept apart from the view because it is used after the view has deleted itself.
    HWND h = view->m_hWnd;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(::PostMessage(h, WM_VIEW_PING, static_cast<WPARAM>(i), 0));
    // Posted messages wait in the queue until events are pumped, so the pings are not there right
    // after posting.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return view->pings.size() == 3; }));
    EXPECT_EQ(view->pings, (std::vector<int>{0, 1, 2}));

    ::PostMessage(h, WM_VIEW_PING, 9, 0);
    // Ping 9 is still queued at this point, so the view goes away between posting and delivery.
    // The pumping below then gives the message its chance to arrive, with no window left to take
    // it.
    app->CloseAllDocuments(FALSE); // the view deletes itself
    EXPECT_FALSE(IsWindow(h));
    testsupport::PumpEvents(20);
    EXPECT_FALSE(::PostMessage(h, WM_VIEW_PING, 10, 0));
}

TEST_F(RoutingTest, KeyAndMouseInputPassPreTranslateMessageBeforeTheView) {
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    frame->ShowWindow(SW_SHOW);
    TestView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    QWidget* w = view->GetWidget();
    // The same key twice checks that passing an event once does not mean dropping a second, equal
    // press.
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_Escape);
    // Each key once, although Qt hands an unaccepted key on to the parents.
    EXPECT_EQ(frame->preKeys, (std::vector<UINT>{'A', 'A', VK_ESCAPE}));
    EXPECT_EQ(view->keys, (std::vector<UINT>{'A', 'A'})) << "the frame swallowed Escape";

    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    ASSERT_EQ(view->clicks.size(), 1u);
    // The point arrives in the view's own coordinates, the same 12, 7 that was clicked on its
    // widget.
    EXPECT_EQ(view->clicks[0], CPoint(12, 7));

    // A press whose handler ran a menu that saw other input is still one
    // press: handed on to the parents, it reaches no window again.
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(20, 9));
    EXPECT_EQ(view->rightPresses, 1);
    EXPECT_EQ(frame->preRightPresses, 1);
}

TEST_F(RoutingTest, OpeningTheSameFileTwiceGivesTheOpenDocumentAndWrongTypesAreRefused) {
    CDocument* first = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(first, nullptr);
    // The second open returns the same document object, and the count of 1 below shows that no
    // other was made.
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), first);
    EXPECT_EQ(app->m_pDocManager->GetOpenDocumentCount(), 1);
    EXPECT_EQ(first->GetTitle(), "first.tst");
    EXPECT_EQ(app->OpenDocumentFile((HomeFolder() + "/missing.tst").c_str()), nullptr);
    EXPECT_EQ(app->m_pDocManager->GetOpenDocumentCount(), 1) << "a failed open leaves no document behind";
    // Neither the repeated open nor the failed one may leave an extra child window.
    EXPECT_EQ(frame->GetChildFrames().size(), 1u);
}

TEST_F(RoutingTest, ClosingTheMainFrameQuitsAndDestroysItsChildren) {
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    // Both handles are read before the close, since the frame and child objects cannot be asked
    // for them afterwards.
    HWND child = frame->MDIGetActive()->m_hWnd;
    HWND main = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(app->m_pDocManager->GetOpenDocumentCount(), 0);
    testsupport::PumpEvents(); // the quit request finds no loop running
}

} // namespace

// A document opened into a tabbed area before the main window shows still
// fills the area once it does, instead of lying there as a small window.
TEST_F(RoutingTest, AWindowOfATabbedAreaFillsItEvenWhenOpenedBeforeTheFrameShows) {
    // The tabbed mode is set before the document opens and the frame is shown after it, which is
    // the order under test.
    frame->GetMdiArea()->setViewMode(QMdiArea::TabbedView);
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(0, 0, 900, 600);
    testsupport::PumpEvents(10);
    auto* sub = qobject_cast<QMdiSubWindow*>(child->GetWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    // In a frame 900 wide, a width above 400 backs up the maximized flag with the size the window
    // really got.
    EXPECT_GT(sub->width(), 400);
}
