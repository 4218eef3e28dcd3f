// The map roads' fixture: Mapdesk started as `make run` starts it, on a
// copy of the sample workspace and of the sample map "Sample Network", with
// the helpers a road needs to reach an open map and drive it with the mouse.
#pragma once

#include "shell/GuiApp.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"

#include "mapcommands/MapCmdTargets.h"
#include "maps/CChildFrame.h"
#include "maps/CDlgMapName.h"
#include "maps/CExcelTabView.h"
#include "maps/CTopologyDoc.h"
#include "maps/CTopologyView.h"
#include "maps/MapIds.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "testsupport/GuiTest.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapOpContext.h"
#include "chartroom/MapPages.h"
#include "corelib/MessageDispatcher.h"
#include "devstock/GlobalDevstock.h"

#include "mfc/CDocument.h"
#include "outside/NotAvailable.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "xtp/CommandBars.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace maproad {

namespace fs = std::filesystem;
using canvas::CCompDevice;
using canvas::CNetMap;

constexpr UINT kUndo = 32987;
constexpr UINT kRedo = 32986;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One open design map as the test reaches it.
struct OpenMap {
    CTopologyDoc* doc = nullptr;
    CExcelTabView* tabs = nullptr;
    CChildFrame* frame = nullptr;
    CTopologyView* Page() const {
        return tabs ? dynamic_cast<CTopologyView*>(tabs->GetActivePageWindow()) : nullptr;
    }
    CNetMap* Map() const { return Page() ? Page()->GetNetMap() : nullptr; }
    std::string Title() const {
        CString t;
        if (frame)
            frame->GetWindowText(t);
        return t.GetString();
    }
};

class MapRoadTest : public testsupport::GuiTest {
protected:
    // The page at zoom 1 and scrolled to its origin, so that window points
    // are map points.
    static void ShowAtOrigin(CTopologyView& page) {
        page.OnSetZoom(1.0);
        page.ScrollToPosition(CPoint(0, 0));
        testsupport::PumpEvents(10);
    }
    // A ribbon button pressed, after the bars' update pass that runs before
    // a click.
    void PressRibbon(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        frame->GetCommandBars()->GetAction(id)->trigger();
        testsupport::PumpEvents(10);
    }
    // The page's components that are not deleted, in page order.
    static std::vector<canvas::CCompBase*> LiveComponents(const canvas::CNetMap& map) {
        std::vector<canvas::CCompBase*> all;
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted())
                all.push_back(c.get());
        return all;
    }
    // A window point of the page (zoom 1) that hits nothing, with room
    // around it; (0, 0) when there is none.
    static QPoint EmptySpotOn(const CTopologyView& page) {
        for (int y = 60; y < 600; y += 20)
            for (int x = 60; x < 900; x += 20) {
                bool free = true;
                for (int dy = -40; dy <= 40 && free; dy += 10)
                    for (int dx = -40; dx <= 40 && free; dx += 10)
                        free = !page.HitTest(CPoint(x + dx, y + dy));
                if (free)
                    return QPoint(x, y);
            }
        return {};
    }
    // A press, a drag and a release of the left button on the page, in
    // window points (at zoom 1 and no scroll, map points).
    static void DragOnPage(CTopologyView& page, QPoint from, QPoint to) {
        QWidget* surface = page.GetPaintWidget();
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, (from + to) / 2);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
        testsupport::PumpEvents(5);
    }
    // Every popup menu is answered with the command in `choose` (0, or a
    // command the menu lacks, closes it without a choice); `seen`, when
    // given, looks at each menu first.
    void AnswerMenusWith(const int& choose, std::function<void(win32::ModalContext&)> seen = {}) {
        answers->Add([&choose, seen](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            if (seen)
                seen(modal);
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
    }
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        CGuiApp::SetHardExit([](int) {});
        sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        setenv("MAPDESK_AUTOLOGIN_LOCAL", sample.c_str(), 1);
        package = fs::path(HomeFolder()) / "Sample Network.map";
        fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Sample Network.map",
                      package);
        Start();
    }
    void TearDown() override {
        Quit(IDNO);
        unsetenv("MAPDESK_AUTOLOGIN_LOCAL");
        answers.reset();
        GuiTest::TearDown();
    }

    // The ribbon's button of a command, or its entry in a ribbon button's
    // menu, as the engineer sees it.
    QAction* RibbonAction(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
        QAction* entry = nullptr;
        for (int t = 0; ribbon && t < ribbon->GetTabCount(); ++t)
            for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
                for (int c = 0; c < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++c) {
                    CXTPControl* control = ribbon->GetTab(t)->GetGroup(g)->GetAt(c);
                    if (control->GetID() == id)
                        return control->GetAction();
                    if (QMenu* menu = control->GetButton() ? control->GetButton()->menu() : nullptr)
                        if (menu->actions().contains(frame->GetCommandBars()->GetAction(id)))
                            entry = frame->GetCommandBars()->GetAction(id);
                }
        return entry;
    }

    // Start-up as `make run` does it.
    void Start() {
        CMainFrame::SetFirstWorkspace(true);
        app = std::make_unique<CGuiApp>();
        char* argv[] = {const_cast<char*>("mapdesk")};
        app->SetCommandLine(1, argv);
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // The window of an engineer's screen rather than the offscreen
        // platform's small one, so that the maps have room beside the panes.
        frame->GetWidget()->showNormal();
        frame->GetWidget()->resize(1400, 900);
        testsupport::PumpEvents(10);
    }
    // Closes the main window (answering the map question with `answer`)
    // and finishes the program.
    void Quit(int answer) {
        if (!app)
            return;
        if (auto* f = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) {
            answers->AnswerMessageBox(shell::kSaveMaps, answer);
            answers->AnswerMessageBox("", IDNO);
            f->SendMessage(WM_CLOSE);
        }
        app->ExitInstance();
        app.reset();
        frame = nullptr;
        testsupport::PumpEvents(20);
    }

    OpenMap Open(const fs::path& path) {
        OpenMap m;
        CView* view = app->OpenMapFile(path.string());
        m.doc = view ? dynamic_cast<CTopologyDoc*>(view->GetDocument()) : nullptr;
        testsupport::PumpEvents(30);
        if (!m.doc)
            return m;
        for (CView* v : m.doc->Views())
            if (!m.tabs)
                m.tabs = dynamic_cast<CExcelTabView*>(v);
        m.frame = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
        return m;
    }

    // Drags the device by delta (client pixels at zoom 1) with the mouse.
    static void Drag(CTopologyView& view, CCompDevice& dev, QPoint delta) {
        view.OnSetZoom(1.0);
        const QPoint c = dev.Center();
        view.ScrollToPosition(CPoint(std::max(0, c.x() - 300), std::max(0, c.y() - 200)));
        const QPoint at = view.GetViewport().MapToWindow(c);
        QWidget* surface = view.GetPaintWidget();
        QTest::mousePress(surface, Qt::LeftButton, {}, at);
        QTest::mouseMove(surface, at + delta / 2);
        QTest::mouseMove(surface, at + delta);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at + delta);
    }
    static void Select(CTopologyView& view, CCompDevice& dev) {
        view.GetMapEditCtrl()->SelectClear();
        view.GetMapEditCtrl()->SetObjectSelect(&dev, true);
    }
    void Command(UINT id) {
        frame->SendMessage(WM_COMMAND, id, 0);
        testsupport::PumpEvents(10);
    }

    std::string sample;
    fs::path package;
    std::unique_ptr<CGuiApp> app;
    CMainFrame* frame = nullptr;
    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

} // namespace maproad
