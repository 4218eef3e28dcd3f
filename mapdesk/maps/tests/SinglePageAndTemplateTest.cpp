// The single-page document and its view (previews and hidden frames), and
// opening a map through the registered design-map template.
#include "MapViewFixture.h"

#include "maps/CChildFrame.h"
#include "maps/CExNetMapMediator.h"
#include "maps/CExTopView.h"
#include "maps/MapTemplates.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/ChartroomCenter.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CWinApp.h"
#include "win32/Messages.h"

#include <QTest>

using namespace maptest;

namespace {

struct SinglePage {
    CExTopDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CExTopView* view = nullptr;
};

SinglePage MakeSinglePage() {
    SinglePage s;
    s.doc = new CExTopDoc;
    s.doc->m_bAutoDelete = FALSE;
    s.frame = new CFrameWnd;
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(CExTopView);
    ctx.m_pCurrentDoc = s.doc;
    s.frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &ctx);
    s.view = dynamic_cast<CExTopView*>(s.doc->Views().front());
    return s;
}

void Destroy(SinglePage& s) {
    s.frame->DestroyWindow();
    testsupport::PumpEvents();
    delete s.doc;
}

} // namespace

TEST_F(MapViewTest, SinglePageDocumentShowsThePageWithTheSmallestIdentifier) {
    SinglePage s = MakeSinglePage();
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.doc->OnOpenDocument(SamplePackage("Sample Network").string().c_str()));
    CExNetMapMediator* mediator = s.doc->GetSinglePageMediator();
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(s.doc->GetNetMapMediator(), mediator);
    EXPECT_EQ(mediator->GetActiveNetMap(), s.doc->GetPages().GetPage(0));
    EXPECT_EQ(s.view->GetNetMap(), s.doc->GetPages().GetPage(0));
    s.frame->InitialUpdateFrame(s.doc, TRUE);

    // The map list is appended to, not replaced.
    std::vector<canvas::CNetMap*> maps;
    mediator->GetNetMaps(maps);
    mediator->GetNetMaps(maps);
    EXPECT_EQ(maps.size(), 2u);
    // Nothing changed: nothing is saved.
    EXPECT_FALSE(mediator->SavePages(true, nullptr));

    // A move on the small view is undone with Ctrl+Z and redone with Ctrl+y.
    canvas::CNetMap& map = *s.view->GetNetMap();
    canvas::CCompDevice* dev = map.GetRealDevices().front();
    const QRect before = dev->GetRect();
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    auto cmd = std::make_unique<canvas::CXCmdChangedSize>();
    cmd->Init(&map, dev, before);
    cmd->SetNewRect(before.translated(10, 0));
    cmd->Do();
    bundle->AddCommand(std::move(cmd));
    s.view->GetMapEditCtrl()->AddMultiCmdToUndoList(std::move(bundle));
    // The application's message pump offers key messages to the windows
    // from the target up before they are dispatched.
    CFrameWnd* frame = s.frame;
    win32::SetMessageFilter([frame](MSG& m) { return frame->WalkPreTranslateTree(&m) != FALSE; });
    QWidget* surface = s.view->GetPaintWidget();
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dev->GetRect(), before);
    QTest::keyClick(surface, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(dev->GetRect(), before.translated(10, 0));
    win32::SetMessageFilter(nullptr);

    // A click on the zoom bar zooms and never reaches the map; a click on a
    // device beside it selects and is reported to the window that asked.
    s.frame->MoveWindow(0, 0, 800, 600);
    s.view->ScrollToPosition(CPoint(0, 0));
    ClickListener listener;
    ASSERT_TRUE(listener.Create(nullptr, "listener", WS_CHILD, CRect(), s.frame, 1));
    const double zoom = s.view->GetZoom();
    const QPoint plus = s.view->GetZoomBar().PlusRect().center();
    QTest::mouseClick(surface, Qt::LeftButton, {}, plus);
    EXPECT_DOUBLE_EQ(s.view->GetZoom(), zoom + 0.25);
    EXPECT_EQ(s.view->GetMapEditCtrl()->GetSelectCount(), 0);
    s.view->OnSetZoom(1.0);
    const QPoint devAt = s.view->GetViewport().MapToWindow(dev->Center());
    QTest::mouseClick(surface, Qt::LeftButton, {}, devAt);
    EXPECT_TRUE(s.view->GetMapEditCtrl()->IsSelected(dev));
    testsupport::PumpEvents();
    EXPECT_TRUE(listener.clicked.empty());
    s.view->SetNotifyWindow(&listener);
    s.view->GetMapEditCtrl()->SelectClear();
    QTest::mouseClick(surface, Qt::LeftButton, {}, devAt);
    testsupport::PumpEvents();
    EXPECT_EQ(listener.clicked, std::vector<const canvas::CCompBase*>{dev});
    s.view->SetNotifyWindow(nullptr);
    // Right button: no menu, and the selection stays.
    {
        testsupport::ModalAnswerers watch;
        QTest::mouseClick(surface, Qt::RightButton, {}, devAt);
        testsupport::PumpEvents();
        EXPECT_TRUE(watch.Seen().empty()) << "a small map window has no context menu";
        EXPECT_TRUE(s.view->GetMapEditCtrl()->IsSelected(dev));
    }

    // ResetMap empties the page and forgets its history.
    s.view->ResetMap(400, 300);
    EXPECT_TRUE(map.GetComponentList().empty());
    EXPECT_EQ(map.GetNetMapSize(), QSize(400, 300));
    EXPECT_FALSE(s.view->GetMapEditCtrl()->GetCommandsControler().CanUndo());
    Destroy(s);
}

TEST_F(MapViewTest, SinglePageDocumentRefusalsAndFirstPage) {
    {
        CExTopDoc doc;
        doc.SetOpenInPlace(true);
        EXPECT_FALSE(doc.OnOpenDocument(nullptr));
        EXPECT_EQ(doc.GetNetMapMediator(), nullptr);
    }
    {
        // A package that cannot be opened leaves no mediator behind.
        CExTopDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument((Dir() / "absent.map").string().c_str()));
        EXPECT_EQ(doc.GetNetMapMediator(), nullptr);
        EXPECT_EQ(doc.GetSinglePageMediator(), nullptr);
    }
    CExTopDoc doc;
    canvas::CNetMap* first = doc.CreateFirstPage(nullptr, canvas::kMapL2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "L2 Page1");
    EXPECT_EQ(first->GetFullName().extension(), ".l2map");
    EXPECT_TRUE(fs::exists(first->GetFullName()));
    EXPECT_EQ(doc.GetNetMapMediator()->GetActiveNetMap(), first);
    EXPECT_EQ(doc.CreateFirstPage(nullptr, canvas::kMapL3), nullptr);
    EXPECT_EQ(doc.GetPages().GetPageCount(), 1);
}

TEST_F(MapViewTest, TheTemplateOpensAMapInItsFrameAndTabs) {
    CWinApp app("MapviewTest");
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(0));
    app.m_pMainWnd = main;
    CMultiDocTemplate* tmpl = maps::RegisterMapTemplates(app);
    ASSERT_NE(tmpl, nullptr);

    CTopologyBaseView* page = ChartroomCenter::Instance()->OpenMap(SamplePackage("Branch Access"));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<CTopologyView*>(page), nullptr);
    auto* doc = dynamic_cast<CTopologyDoc*>(page->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(dynamic_cast<CExcelTabView*>(doc->Views().front()), nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(page->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMapView(), page);
    ASSERT_NE(page->GetNetMap(), nullptr);
    EXPECT_EQ(page->GetNetMap()->GetNetMapType(), canvas::kMapL2);
    EXPECT_FALSE(page->GetNetMap()->GetRealDevices().empty());
    // Commands reach the page's targets through the frame.
    page->GetMapEditCtrl()->SetCurrentBackColor(QColor(1, 2, 3));
    EXPECT_TRUE(frame->OnCmdMsg(32868, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(page->GetNetMap()->GetBackColor(), QColor(1, 2, 3));

    // A new map: one page in the tabs, in the temporary folder.
    CTopologyBaseView* fresh = ChartroomCenter::Instance()->NewMap(0, 0, 0);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->GetNetMap(), nullptr);
    EXPECT_EQ(fresh->GetNetMap()->GetName(), "Page1");

    // Closing a map's frame closes its document with all its pages.
    CTopologyBaseView* second = ChartroomCenter::Instance()->OpenMap(SamplePackage("Sample Network"));
    ASSERT_NE(second, nullptr);
    CFrameWnd* secondFrame = second->GetParentFrame();
    ASSERT_EQ(tmpl->Documents().size(), 3u);
    secondFrame->DestroyWindow();
    testsupport::PumpEvents();
    EXPECT_EQ(tmpl->Documents().size(), 2u);

    app.CloseAllDocuments(TRUE);
    main->DestroyWindow();
    testsupport::PumpEvents();
    ChartroomCenter::Instance()->SetMapOpeners(nullptr, nullptr);
    app.m_pMainWnd = nullptr;
}
