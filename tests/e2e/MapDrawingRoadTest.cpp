// The Map tab's drawing commands as an engineer reaches them on "Sample
// Network" after the real start-up: the highlight button lights up the
// routing devices, the draw button and its shapes draw on the page, the text
// tool puts a text down and opens its editor, the drawing pickers give the
// selection their colour, width, dash and arrow (kept when the map is saved),
// and Export writes the page as a picture.
#include "MapRoad.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "mfc/CFontDialog.h"

#include "shell/FrameCommandIds.h"
#include "shell/StartupView.h"
#include "topostore/Topostore.h"
#include "win32/ModalHook.h"

#include "xtp/CommandBarPickers.h"
#include "xtp/CommandBars.h"

#include <QAction>
#include <QImage>
#include <QTextBrowser>

using namespace maproad;
using namespace mapcommands;

namespace {

class MapDrawingRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        m = Open(package);
        ASSERT_NE(m.Page(), nullptr);
        m.Page()->OnSetZoom(1.0);
        m.Page()->ScrollToPosition(CPoint(0, 0));
        testsupport::PumpEvents(10);
    }
    // A ribbon button pressed, as a click on it sends it.
    void Press(UINT id) {
        // The bars' update pass first, as its timer runs it before a click.
        frame->GetCommandBars()->UpdateCommandBars();
        frame->GetCommandBars()->GetAction(id)->trigger();
        testsupport::PumpEvents(10);
    }
    // The ribbon picker of a command and the choice of it that sends choice
    // with value (any value when value is -2: the nth such choice, n = 1).
    // Returns the value chosen.
    long Pick(UINT picker, UINT choice, long value, size_t nth = 0) {
        CXTPRibbonBar* ribbon = frame->GetCommandBars()->GetRibbonBar();
        for (int t = 0; t < ribbon->GetTabCount(); ++t)
            for (int g = 0; g < ribbon->GetTab(t)->GetGroupCount(); ++g)
                for (int i = 0; i < ribbon->GetTab(t)->GetGroup(g)->GetCount(); ++i) {
                    auto* p = dynamic_cast<CXTPControlPicker*>(ribbon->GetTab(t)->GetGroup(g)->GetAt(i));
                    if (!p || p->GetID() != picker)
                        continue;
                    const auto& choices = p->GetChoices();
                    for (size_t c = 0; c < choices.size(); ++c)
                        if (choices[c].command == choice && (value == kAny || choices[c].value == value) &&
                            nth-- == 0) {
                            p->Choose(c);
                            testsupport::PumpEvents(5);
                            return choices[c].value;
                        }
                }
        ADD_FAILURE() << "no choice " << choice << " = " << value << " on picker " << picker;
        return 0;
    }
    static constexpr long kAny = -2;
    static QColor ColourOf(long value) {
        return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>((value >> 16) & 0xFF));
    }
    void DragOnPage(QPoint from, QPoint to) { MapRoadTest::DragOnPage(*m.Page(), from, to); }
    std::vector<canvas::CCompSimple*> Shapes() const {
        std::vector<canvas::CCompSimple*> shapes;
        for (const auto& c : m.Map()->GetComponentList())
            if (auto* s = dynamic_cast<canvas::CCompSimple*>(c.get()); s && !s->IsDeleted())
                shapes.push_back(s);
        return shapes;
    }
    canvas::CMapEditCtrl& Edit() { return *m.Page()->GetMapEditCtrl(); }
    OpenMap m;
};

TEST_F(MapDrawingRoadTest, TheHighlightButtonLightsUpTheDevicesThatRunARoutingProtocol) {
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(frame->GetCommandBars()->GetAction(ID_HIGHLIGHT_BUTTON)->isEnabled());
    Press(ID_HIGHLIGHT_BUTTON);
    const canvas::CMapCompFinder& finder = m.Map()->GetMapCompFinder();
    // The core and distribution routers run OSPF; access switches and the
    // firewall run none.
    for (const char* routing : {"HQ-CORE1", "HQ-DIST1"}) {
        ASSERT_NE(finder.FindDevice(routing), nullptr) << routing;
        EXPECT_TRUE(finder.FindDevice(routing)->IsHighlighted()) << routing;
    }
    for (const char* plain : {"BR-ACC1", "HQ-FW1"}) {
        ASSERT_NE(finder.FindDevice(plain), nullptr) << plain;
        EXPECT_FALSE(finder.FindDevice(plain)->IsHighlighted()) << plain;
    }
    // The button's bar: the highlight itself, the device-group highlights,
    // the legend and the undoing of every highlight.
    const auto& entries = [&]() -> const std::vector<UINT>& {
        CXTPRibbonTab* tab = frame->GetCommandBars()->GetRibbonBar()->FindTab(34284);
        for (int g = 0; g < tab->GetGroupCount(); ++g)
            for (int i = 0; i < tab->GetGroup(g)->GetCount(); ++i)
                if (tab->GetGroup(g)->GetAt(i)->GetID() == ID_HIGHLIGHT_BUTTON)
                    return tab->GetGroup(g)->GetAt(i)->GetPopupCommands();
        static const std::vector<UINT> none;
        return none;
    }();
    EXPECT_EQ(entries, (std::vector<UINT>{ID_HIGHLIGHT_ROUTING_PROTOCOLS, 33182, 33183, 33184, 34168,
                                          ID_MAP_CLEAR_HIGHLIGHT}));
    Press(ID_MAP_CLEAR_HIGHLIGHT);
    EXPECT_FALSE(finder.FindDevice("HQ-CORE1")->IsHighlighted());
}

TEST_F(MapDrawingRoadTest, TheDrawButtonDrawsTheChosenShapeUntilPressedAgain) {
    const size_t before = Shapes().size();
    Press(ID_SHAPE_RECTANGLE); // the rectangle, until the Draw button is pressed
    DragOnPage(QPoint(420, 60), QPoint(520, 120));
    DragOnPage(QPoint(540, 60), QPoint(600, 110));
    ASSERT_EQ(Shapes().size(), before + 2) << "drawing goes on until the button is pressed again";
    EXPECT_EQ(Shapes().back()->GetType(), canvas::kShapeRectangle);
    EXPECT_TRUE(m.doc->IsModified());
    Press(ID_DRAW_SHAPE);
    DragOnPage(QPoint(620, 60), QPoint(700, 110));
    EXPECT_EQ(Shapes().size(), before + 2) << "the second press ended drawing";

    Press(ID_SHAPE_LINE);
    DragOnPage(QPoint(700, 140), QPoint(620, 200));
    ASSERT_EQ(Shapes().size(), before + 3);
    canvas::CCompSimple* line = Shapes().back();
    EXPECT_TRUE(line->IsLine());
    QPoint a, b;
    line->GetLine(a, b);
    EXPECT_TRUE(line->IsAntiDiagonal()) << "from the upper right down to the lower left";
    EXPECT_LT(a.x(), b.x());
    EXPECT_GT(a.y(), b.y());
    EXPECT_NEAR(b.x() - a.x(), 80, 2);
    EXPECT_NEAR(a.y() - b.y(), 60, 2);
    // Undo takes the line back.
    Command(kUndo);
    EXPECT_TRUE(line->IsDeleted());
}

TEST_F(MapDrawingRoadTest, ThePickersFormatTheSelectionAndTheMapKeepsIt) {
    Press(ID_SHAPE_LINE);
    DragOnPage(QPoint(420, 60), QPoint(560, 120));
    Press(ID_DRAW_SHAPE);
    ASSERT_FALSE(Shapes().empty());
    canvas::CCompSimple* line = Shapes().back();
    ASSERT_EQ(Edit().GetSelectCount(), 1);
    ASSERT_EQ(Edit().GetCurrentSelect(), line);

    const QColor lineColour = ColourOf(Pick(ID_LINE_COLOR, ID_LINE_PALETTE, kAny, 1));
    EXPECT_EQ(line->GetLineColor(), lineColour);
    Pick(ID_LINE_WIDTH, ID_LINE_WIDTH, 4);
    EXPECT_EQ(line->GetLineWidth(), 4);
    Pick(ID_DASH_STYLE, ID_DASH_STYLE, 2);
    EXPECT_EQ(line->GetDashStyle(), 2);
    Pick(ID_ARROW_STYLE, ID_ARROW_STYLE, 3);
    EXPECT_EQ(line->GetArrowStyle(), 3);

    // A link of the map takes a colour and a width the same way.
    canvas::CCompLink* link = nullptr;
    for (const auto& c : m.Map()->GetComponentList())
        if (!link && c->GetType() == canvas::kTypeLink)
            link = static_cast<canvas::CCompLink*>(c.get());
    ASSERT_NE(link, nullptr);
    Edit().SelectClear();
    Edit().SetObjectSelect(link);
    const QColor linkColour = ColourOf(Pick(ID_LINE_COLOR, ID_LINE_PALETTE, kAny, 4));
    ASSERT_NE(linkColour, lineColour);
    Pick(ID_LINE_WIDTH, ID_LINE_WIDTH, 3);
    EXPECT_EQ(link->GetColor(), linkColour);
    EXPECT_EQ(link->GetWidth(), 3);
    EXPECT_EQ(line->GetLineColor(), lineColour) << "only the selection changes";
    const std::string linkEnds = link->GetDevName(0) + "|" + link->GetDevName(1);

    ASSERT_TRUE(m.doc->IsModified());
    Command(CTopologyView::kCmdSaveMap);
    ASSERT_FALSE(m.doc->IsModified());
    Quit(IDCANCEL);
    Start();
    m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    ASSERT_FALSE(Shapes().empty());
    const canvas::CCompSimple* again = Shapes().back();
    EXPECT_TRUE(again->IsLine());
    EXPECT_EQ(again->GetLineColor(), lineColour);
    EXPECT_EQ(again->GetLineWidth(), 4);
    EXPECT_EQ(again->GetDashStyle(), 2);
    EXPECT_EQ(again->GetArrowStyle(), 3);
    bool linkKept = false;
    for (const auto& c : m.Map()->GetComponentList())
        if (auto* l = dynamic_cast<canvas::CCompLink*>(c.get());
            l && l->GetDevName(0) + "|" + l->GetDevName(1) == linkEnds)
            linkKept = l->GetColor() == linkColour && l->GetWidth() == 3;
    EXPECT_TRUE(linkKept);
}

TEST_F(MapDrawingRoadTest, TheTextToolPutsATextDownAndOpensItsEditor) {
    Press(CTopologyBaseView::kCmdDrawText);
    QTest::mouseClick(m.Page()->GetPaintWidget(), Qt::LeftButton, {}, QPoint(450, 80));
    testsupport::PumpEvents(10);
    canvas::CCompText* text = m.Page()->GetEditingText();
    ASSERT_NE(text, nullptr) << "the new text's editor is open";
    EXPECT_EQ(text->GetType(), canvas::kTypeText);
    EXPECT_EQ(text->GetRect().topLeft(), QPoint(450, 80));
    EXPECT_EQ(Edit().GetType(), canvas::kEditSelect) << "one text per press of the tool";
    EXPECT_TRUE(m.doc->IsModified());

    // The alignment buttons align the selected text.
    m.Page()->EndEditing();
    Edit().SelectClear();
    Edit().SetObjectSelect(text);
    Press(ID_ALIGN_CENTER);
    EXPECT_EQ(text->GetAlignment(), 1);
    Press(ID_ALIGN_RIGHT);
    EXPECT_EQ(text->GetAlignment(), 2);
    EXPECT_TRUE(frame->GetCommandBars()->GetAction(ID_ALIGN_LEFT)->isEnabled());

    // The font button's dialog gives the selected text the font chosen.
    const std::string bold = "Serif,18,-1,5,700,0,0,0,0,0";
    const int token = win32::ModalHook::Push([&](win32::ModalContext& dialog) {
        if (dialog.ClassName() != "CFontDialog")
            return false;
        dialog.SetItemText(CFontDialog::kFontId, bold);
        return dialog.Press(IDOK);
    });
    Press(ID_TEXT_FONT);
    win32::ModalHook::Remove(token);
    QFont font;
    font.fromString(QString::fromStdString(text->GetFont()));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 18);
    EXPECT_EQ(Edit().GetCurrentFont(), text->GetFont()) << "the font chosen is the current font";
}

TEST_F(MapDrawingRoadTest, ExportWritesThePageAsAPicture) {
    const fs::path file = fs::path(HomeFolder()) / "export" / "sample.png";
    fs::create_directories(file.parent_path());
    answers->AnswerFileDialog(file.string());
    Press(CTopologyBaseView::kCmdExportPicture);
    ASSERT_TRUE(fs::exists(file));
    QImage picture(QString::fromStdString(file.string()));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 200);
}

} // namespace

namespace {

// The zoom box follows the page on screen, and a rate chosen in it zooms the
// page.
TEST_F(MapDrawingRoadTest, TheZoomBoxFollowsThePageAndZoomsIt) {
    CXTPControlComboBox* box = frame->GetZoomBox();
    ASSERT_NE(box, nullptr);
    m.Page()->OnSetZoom(1.5);
    m.Page()->SetZoomComboValue();
    EXPECT_EQ(std::string(box->GetEditText()), "150%");
    box->SetCurSel(box->GetCount() - 3); // "50%"
    NMHDR hdr{};
    hdr.hwndFrom = box->GetComboBox()->m_hWnd;
    hdr.idFrom = CTopologyView::kCtrlZoomCombo;
    hdr.code = CXTPControlComboBox::kExecuteNotification;
    frame->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_DOUBLE_EQ(m.Page()->GetZoom(), 0.5);
    // Another map window taking the activation shows its own zoom; coming
    // back shows this page's again.
    const fs::path branch = fs::path(HomeFolder()) / "Branch Access.map";
    fs::copy_file(fs::path(testsupport::SystemFolder()) / "samples" / "maps" / "Branch Access.map", branch);
    OpenMap other = Open(branch);
    ASSERT_NE(other.Page(), nullptr);
    other.Page()->OnSetZoom(2.0);
    other.Page()->SetZoomComboValue();
    EXPECT_EQ(std::string(box->GetEditText()), "200%");
    frame->MDIActivate(m.frame);
    testsupport::PumpEvents(10);
    EXPECT_EQ(std::string(box->GetEditText()), "50%");
}

} // namespace

namespace {

// Windows (View tab) opens the start page on the open workspace; a click on
// one of its tasks runs the task's command.
TEST_F(MapDrawingRoadTest, WindowsShowsTheStartPageWhoseTasksRunTheirCommands) {
    Press(shell::ID_SHOW_START_PAGE);
    testsupport::PumpEvents(20);
    CFrameWnd* start = frame->GetStartPageFrame();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(frame->MDIGetActive(), start);
    CString title;
    start->GetWindowText(title);
    EXPECT_EQ(std::string(title), CStartupView::kTitle);
    auto* view = dynamic_cast<CStartupView*>(start->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPage().GetElementText("workspace_name"), "Sample Network");
    EXPECT_EQ(view->GetPage().GetElementText("router_count"),
              std::to_string(GetCurrentGlobalDevstock()->GetDevicesOfType(1000).size()));
    const std::string shown = view->GetBrowser()->Browser()->toPlainText().toStdString();
    EXPECT_NE(shown.find("Sample Network"), std::string::npos) << shown;
    // Pressed again it stays one window.
    Press(shell::ID_SHOW_START_PAGE);
    EXPECT_EQ(frame->GetStartPageFrame(), start);

    // "New Map" on the page opens a new design map.
    int index = 0;
    for (const HtmlElementRef& e : view->GetBrowser()->Elements()) {
        if (e.id == "nav_new_map")
            break;
        if (e.className == "task")
            ++index;
    }
    const size_t children = frame->GetChildFrames().size();
    ASSERT_TRUE(view->GetBrowser()->ClickElement("task", index));
    testsupport::PumpEvents(30);
    EXPECT_EQ(frame->GetChildFrames().size(), children + 1);
    EXPECT_NE(dynamic_cast<CChildFrame*>(frame->MDIGetActive()), nullptr) << "the new map is in front";
    EXPECT_TRUE(frame->IsZoomBoxEnabled()) << "the new map's zoom is in the box";
}

} // namespace
