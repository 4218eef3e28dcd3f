// Every command of the ribbon clicked once, as a new user would, through the
// real start-up with the sample's map open: the system menu, each tab's
// groups with their popups, the tab row and the quick-access bar. A command
// whose effect is known must show that one (the dialog it opens, its notice,
// its status text, the change it makes); any other must show something: a
// modal (the window layer's hook sees it), a window or pane shown or hidden,
// the map changed, the status line changed, a check toggled. A command that
// shows none of these fails with its id and caption.
#include "MapRoad.h"

#include "shell/FrameCommandIds.h"

#include "benchbase/Baseline.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/MapPageXml.h"
#include "outside/CallLog.h"
#include "xtp/CommandBarPickers.h"
#include "xtp/CommandBars.h"
#include "xtp/StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <set>

using namespace maproad;

namespace {

// One thing to click: where it sits, its caption, its command and how the
// engineer's click reaches it.
struct Click {
    std::string where;
    std::string caption;
    UINT id = 0;
    std::function<void()> press;
};

std::string Plain(const QString& text) {
    return QString(text).remove('&').replace('\n', ' ').trimmed().toStdString();
}

// What the engineer can see of the program, before and after a click.
struct Scene {
    size_t modals = 0;
    std::set<QWidget*> shown; // visible windows, panes and controls
    std::string status;
    std::map<UINT, bool> checks;
    std::string map;
    QImage picture;
    bool operator==(const Scene& o) const {
        return modals == o.modals && shown == o.shown && status == o.status && checks == o.checks &&
               map == o.map && picture == o.picture;
    }
    // What differs, named for a failure's message.
    std::string Difference(const Scene& before) const {
        std::string d;
        if (modals != before.modals)
            d += "a modal; ";
        if (shown != before.shown)
            d += "windows shown or hidden; ";
        if (status != before.status)
            d += "status line \"" + status + "\"; ";
        if (checks != before.checks)
            d += "a check toggled; ";
        if (map != before.map)
            d += "the map's state; ";
        if (picture != before.picture)
            d += "the map's picture; ";
        return d;
    }
};

class RibbonEveryCommandRoadTest;

// Commands that need a state of their own before the click shows anything,
// or whose effect the scene does not see: what the test sets up first and
// what it checks after the click instead of the scene.
struct OwnCheck {
    UINT id;
    const char* effect;
    std::function<void(RibbonEveryCommandRoadTest&)> prepare;
    std::function<bool(RibbonEveryCommandRoadTest&)> holds;
    bool freshStart = false; // the program started again first
};
const std::vector<OwnCheck>& OwnChecks();

// What a command is known to do, checked by value: the modal it opens (a
// part of the window layer's description of it: its class and caption, or a
// message box's text), the text the status line then shows at its start, or
// a change of the program's state. Commands not listed need only show some
// effect.
struct KnownEffect {
    enum Kind { Modal, Status, State };
    UINT id;
    Kind kind;
    const char* text;
    std::function<bool(RibbonEveryCommandRoadTest&)> holds = nullptr;
};
const std::vector<KnownEffect>& KnownEffects();

class RibbonEveryCommandRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        ribbon = frame->GetCommandBars()->GetRibbonBar();
        ASSERT_NE(ribbon, nullptr);
        map = Open(package);
        mapView = map.Page();
        ASSERT_NE(mapView, nullptr);
        // Every modal is taken and closed the least harmful way: a question
        // is cancelled, a dialog cancelled, a popup menu dismissed.
        answers->Add([this](win32::ModalContext& m) {
            if (leaving)
                return false; // the fixture's own answers close the program
            if (m.Kind() == win32::ModalKind::PopupMenu) {
                m.End(0);
            } else if (m.Kind() == win32::ModalKind::MessageBox) {
                const int button = m.HasControl(IDCANCEL) ? IDCANCEL : m.HasControl(IDNO) ? IDNO : IDOK;
                if (!m.Press(button))
                    m.End(button);
            } else if (!m.Press(IDCANCEL) || !m.Ended()) {
                m.End(IDCANCEL);
            }
            return true;
        });
    }
    void TearDown() override {
        // Windows a click left open go with the program.
        leaving = true;
        MapRoadTest::TearDown();
    }
    // A click that closed the workspace or the map (closing it, switching
    // the user) leaves the next one nothing to work on: the program starts
    // again on the same workspace with the map open.
    bool StartAgainWhenTheMapHasGone(bool anyway) {
        // Compared by address alone: the map's own windows may be gone.
        if (!anyway && CBaseline::Instance() && mapView && frame->GetActiveMapView() == mapView)
            return false;
        leaving = true;
        Quit(IDNO);
        leaving = false;
        Start();
        map = Open(package);
        mapView = map.Page();
        EXPECT_NE(mapView, nullptr) << "the map opens again";
        return true;
    }

    // The map as stored, with the view's zoom, tool, selection and the
    // drawing style the next shape takes.
    std::string MapState() const {
        CTopologyView* view = frame->GetActiveMapView();
        if (!view || !view->GetNetMap())
            return "no map";
        const CNetMap* net = view->GetNetMap();
        const canvas::CMapEditCtrl* edit = view->GetMapEditCtrl();
        std::string s = canvas::MapPageXml::Write(*net) + "|" + std::to_string(net->IsModified()) + "|" +
                        std::to_string(view->GetZoom()) + "|" + std::to_string(view->GetSelectMode()) + "|" +
                        std::to_string(net->IsLock()) + "|" + std::to_string(net->IsMonitoring()) + "|" +
                        std::to_string(net->IsShowCheckFailState());
        if (edit)
            s += "|" + std::to_string(edit->GetType()) + "|" + std::to_string(edit->GetActiveSymbol()) + "|" +
                 std::to_string(edit->GetSubType()) + "|" + std::to_string(edit->GetSelectCount()) + "|" +
                 edit->GetCurrentLineColor().name().toStdString() +
                 edit->GetCurrentFillColor().name().toStdString() +
                 edit->GetCurrentTextColor().name().toStdString() + edit->GetCurrentFont() + "|" +
                 std::to_string(edit->GetCurrentLineWidth()) + std::to_string(edit->GetCurrentDashStyle()) +
                 std::to_string(edit->GetCurrentArrowStyle());
        return s;
    }

    // The scene after the bars' update pass, as its timer runs it.
    Scene Look() {
        frame->GetCommandBars()->UpdateCommandBars();
        testsupport::PumpEvents(5);
        Scene s;
        s.modals = answers->Seen().size();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || qobject_cast<QMenu*>(top) || top->windowType() == Qt::ToolTip)
                continue;
            s.shown.insert(top);
            for (QWidget* w : top->findChildren<QWidget*>())
                if (w->isVisible())
                    s.shown.insert(w);
        }
        CXTPStatusBar& bar = frame->GetStatusBar();
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetItemID(i) != kClockPane)
                s.status += std::string(bar.GetPaneText(i).GetString()) + "|";
        for (const Click& c : clicks)
            if (c.id != 0)
                s.checks[c.id] = frame->GetCommandBars()->GetAction(c.id)->isChecked();
        s.map = MapState();
        if (CTopologyView* view = frame->GetActiveMapView())
            s.picture = view->GetPaintWidget()->grab().toImage();
        return s;
    }

    // The command of a menu's action: each command is one action of the bars.
    UINT CommandOf(const QAction* a) {
        if (commandOf.empty())
            for (UINT id = 1; id < 65536; ++id)
                if (frame->GetCommandBars()->HasAction(id))
                    commandOf[frame->GetCommandBars()->GetAction(id)] = id;
        const auto it = commandOf.find(a);
        return it == commandOf.end() ? 0 : it->second;
    }

    // The controls of the ribbon's tabs, its system menu, its tab row and
    // the quick-access bar, as the engineer reaches them.
    void CollectMenu(const std::string& where, QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (a->menu()) {
                CollectMenu(where + " / " + Plain(a->text()), a->menu());
                continue;
            }
            clicks.push_back({where, Plain(a->text()), CommandOf(a), [a] { a->trigger(); }});
        }
    }
    // A control: its own button when it runs a command, then its popup's
    // entries (or a picker's choices) as menu items.
    void CollectControl(const std::string& where, CXTPControl* c) {
        QToolButton* b = c->GetButton();
        const std::string caption = Plain(b ? b->text() : c->GetAction()->text());
        const bool runsItself = b && b->popupMode() != QToolButton::InstantPopup;
        if (runsItself)
            clicks.push_back({where, caption, c->GetID(), [b] { b->click(); }});
        if (!b || !b->menu())
            return;
        const auto entries = b->menu()->actions();
        const auto* picker = dynamic_cast<CXTPControlPicker*>(c);
        for (int i = 0; i < entries.size(); ++i) {
            QAction* a = entries[i];
            if (a->isSeparator())
                continue;
            UINT id = 0;
            if (picker && static_cast<size_t>(i) < picker->GetChoices().size())
                id = picker->GetChoices()[static_cast<size_t>(i)].command;
            else if (static_cast<size_t>(i) < c->GetPopupCommands().size())
                id = c->GetPopupCommands()[static_cast<size_t>(i)];
            clicks.push_back(
                {where + " / " + caption, Plain(a->text()), picker ? 0 : id, [a] { a->trigger(); }});
        }
    }
    void CollectTab(CXTPRibbonTab* tab) {
        for (int g = 0; g < tab->GetGroupCount(); ++g) {
            CXTPRibbonGroup* group = tab->GetGroup(g);
            for (int i = 0; i < group->GetCount(); ++i)
                CollectControl(std::string(tab->GetCaption()) + " / " + std::string(group->GetCaption()),
                               group->GetAt(i));
        }
    }
    void CollectBars() {
        QToolBar* quick = frame->GetWidget()->findChild<QToolBar*>("QuickAccess");
        ASSERT_NE(quick, nullptr);
        for (int q = 0; q < ribbon->GetQuickAccessCount(); ++q) {
            CXTPControl* c = ribbon->GetQuickAccessControl(q);
            if (c->GetID() == shell::ID_ZOOM_COMBO)
                continue;
            QAction* a = frame->GetCommandBars()->GetAction(c->GetID());
            auto* b = qobject_cast<QToolButton*>(quick->widgetForAction(a));
            ASSERT_NE(b, nullptr) << c->GetID();
            clicks.push_back({"Quick access", Plain(a->text()), c->GetID(), [b] { b->click(); }});
        }
        // The zoom box: a rate other than the map's.
        CXTPControlComboBox* zoom = frame->GetZoomBox();
        ASSERT_NE(zoom, nullptr);
        clicks.push_back({"Quick access", "Zoom", shell::ID_ZOOM_COMBO, [zoom] {
                              auto* combo = qobject_cast<QComboBox*>(zoom->GetWidget());
                              const int index = combo->currentIndex() == 1 ? 2 : 1;
                              combo->setCurrentIndex(index);
                              Q_EMIT combo->activated(index);
                          }});
        for (int r = 0; r < ribbon->GetTabRowCount(); ++r)
            CollectControl("Tab row", ribbon->GetTabRowControl(r));
    }

    // Clicks each collected control once and lists those nothing showed for.
    // `collect` gathers the clicks of the real frame; it runs again after
    // the program started again, as the controls are new ones then.
    std::string ClickEach(const std::function<void()>& collect) {
        // Each case is a run of its own: nothing has been told yet.
        outside::ResetNotAvailableNotices();
        collect();
        std::string silent;
        for (size_t i = 0; i < clicks.size(); ++i) {
            const OwnCheck* own = OwnCheckOf(clicks[i].id);
            BringBackTheMap();
            if (StartAgainWhenTheMapHasGone(own && own->freshStart) && !CollectAgain(collect))
                return silent + "the ribbon changed after starting again";
            silent += ClickOnce(clicks[i], own);
        }
        return silent;
    }
    static const KnownEffect* KnownEffectOf(UINT id) {
        for (const KnownEffect& k : KnownEffects())
            if (id != 0 && k.id == id)
                return &k;
        return nullptr;
    }
    // Whether the click had its known effect since the scene before it.
    bool Shows(const KnownEffect& known, const Scene& before) {
        switch (known.kind) {
        case KnownEffect::Modal:
            for (size_t k = before.modals; k < answers->Seen().size(); ++k)
                if (answers->Seen()[k].find(known.text) != std::string::npos)
                    return true;
            return false;
        case KnownEffect::Status:
            return std::string(frame->GetStatusText().GetString()).rfind(known.text, 0) == 0;
        case KnownEffect::State:
            return known.holds(*this);
        }
        return false;
    }
    std::string LastModal(const Scene& before) const {
        return answers->Seen().size() > before.modals ? "; " + answers->Seen().back() : "";
    }
    static const OwnCheck* OwnCheckOf(UINT id) {
        for (const OwnCheck& o : OwnChecks())
            if (o.id == id)
                return &o;
        return nullptr;
    }
    bool CollectAgain(const std::function<void()>& collect) {
        const size_t count = clicks.size();
        clicks.clear();
        commandOf.clear();
        ribbon = frame->GetCommandBars()->GetRibbonBar();
        collect();
        return clicks.size() == count;
    }
    // One click from a fresh map; an empty text when it showed its effect,
    // else a line naming it.
    std::string ClickOnce(const Click& c, const OwnCheck* own) {
        const std::string name = std::to_string(c.id) + " " + c.where + " / " + c.caption;
        FreshMap();
        if (own && own->prepare)
            own->prepare(*this);
        const Scene before = Look();
        // Greyed where it should act: not clickable, so not silent, but not
        // the state its row must give it either.
        if (c.id != 0 && !frame->GetCommandBars()->GetAction(c.id)->isEnabled())
            return name + ": greyed\n";
        c.press();
        testsupport::PumpEvents(20);
        const Scene after = Look();
        if (const KnownEffect* known = KnownEffectOf(c.id); known && !Shows(*known, before))
            return name + ": not " + known->text + " (seen: " + after.Difference(before) + LastModal(before) +
                   ")\n";
        if (own && own->holds && !own->holds(*this))
            return name + ": not " + own->effect + " (seen: " + after.Difference(before) + ")\n";
        if ((!own || !own->holds) && after == before)
            return name + (own ? std::string(": not ") + own->effect : std::string()) + "\n";
        return {};
    }
    // Closes what the last click opened on top of the map, so that the next
    // click meets the map window active.
    void BringBackTheMap() {
        for (int i = 0; i < 5 && map.frame && frame->MDIGetActive() != map.frame; ++i) {
            if (CMDIChildWnd* other = frame->MDIGetActive())
                other->SendMessage(WM_CLOSE);
            testsupport::PumpEvents(10);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != frame->GetWidget() && top->isWindow() &&
                !qobject_cast<QMenu*>(top))
                top->close();
        testsupport::PumpEvents(10);
    }
    // The map as it was opened, for the next click: nothing selected or
    // highlighted, the selection tool, and a drawing style that no choice
    // of the ribbon's pickers gives, so that every choice changes it.
    void FreshMap() {
        CTopologyView* view = frame->GetActiveMapView();
        if (!view || view != mapView)
            return;
        view->ClearAllHighlight();
        canvas::CMapEditCtrl* edit = view->GetMapEditCtrl();
        edit->SelectClear();
        edit->SetActiveSymbol(0, "");
        edit->SetSubType(0);
        edit->SetType(canvas::kEditSelect);
        edit->SetCurrentLineColor(kNoChoice);
        edit->SetCurrentFillColor(kNoChoice);
        edit->SetCurrentTextColor(kNoChoice);
        edit->SetCurrentFont("");
        edit->SetCurrentLineWidth(-1);
        edit->SetCurrentDashStyle(-1);
        edit->SetCurrentArrowStyle(-1);
        testsupport::PumpEvents(5);
    }

public:
    testsupport::ModalAnswerers& Answers() { return *answers; }
    CMainFrame& Frame() { return *frame; }
    CTopologyView* OpenedMapView() const { return mapView; }
    const OpenMap& MapOnScreen() const { return map; }
    void Send(UINT id) { Command(id); }
    canvas::CMapEditCtrl& Edit() { return *map.Page()->GetMapEditCtrl(); }
    // A text put down with the Text tool where the map is empty, selected.
    void PutDownAText() {
        Send(CTopologyBaseView::kCmdDrawText);
        QTest::mouseClick(map.Page()->GetPaintWidget(), Qt::LeftButton, {}, QPoint(450, 80));
        testsupport::PumpEvents(10);
        canvas::CCompText* text = map.Page()->GetEditingText();
        map.Page()->EndEditing();
        Edit().SelectClear();
        if (text)
            Edit().SetObjectSelect(text);
    }
    // A rectangle dragged out with Map > Draw where the map is empty; the
    // drawing leaves it selected.
    void DrawARectangle() {
        Send(mapcommands::ID_SHAPE_RECTANGLE);
        QWidget* surface = map.Page()->GetPaintWidget();
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(420, 60));
        QTest::mouseMove(surface, QPoint(470, 90));
        QTest::mouseMove(surface, QPoint(520, 120));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(520, 120));
        testsupport::PumpEvents(10);
        Edit().SetType(canvas::kEditSelect);
    }
    // A change the engineer can undo: a device dragged by the mouse.
    void DragADevice() {
        CCompDevice* device = map.Map()->GetRealDevices().front();
        Drag(*map.Page(), *device, QPoint(40, 30));
        testsupport::PumpEvents(10);
    }

protected:
    static inline const QColor kNoChoice = QColor(1, 2, 3);
    static constexpr UINT kClockPane = shell::kPaneDate;
    CXTPRibbonBar* ribbon = nullptr;
    OpenMap map;
    CTopologyView* mapView = nullptr;
    std::vector<Click> clicks;
    std::map<const QAction*, UINT> commandOf;
    bool leaving = false;
};

void ChangeTheMap(RibbonEveryCommandRoadTest& t) {
    t.MapOnScreen().Map()->SetModified(true);
}
void SelectAll(RibbonEveryCommandRoadTest& t) {
    t.Edit().SelectAll();
}
// A text of its own put down and aligned otherwise first.
void TextAlignedFirst(RibbonEveryCommandRoadTest& t, UINT alignment) {
    t.PutDownAText();
    t.Send(alignment);
}
// The start page opened, and the map brought back in front of it.
void OpenTheStartPageBehind(RibbonEveryCommandRoadTest& t) {
    t.Send(shell::ID_SHOW_START_PAGE);
    t.MapOnScreen().frame->MDIActivate();
    testsupport::PumpEvents(10);
}

// The last modal the program offered, as the hook describes it.
bool LastModalSays(RibbonEveryCommandRoadTest& t, const std::string& text) {
    const auto& seen = t.Answers().Seen();
    return !seen.empty() && seen.back().find(text) != std::string::npos;
}

const std::vector<OwnCheck>& OwnChecks() {
    static const std::vector<OwnCheck> rows = {
        // Leaving with nothing changed ends the program, which would end the
        // test: with a changed map the close asks first (and is cancelled).
        {shell::ID_EXIT, "asking whether to save the changed map", ChangeTheMap,
         [](RibbonEveryCommandRoadTest& t) { return LastModalSays(t, shell::kSaveMaps); }},
        // Saving writes only what changed: the map is changed first, and
        // afterwards it is no longer marked (the scene's map state).
        {CMainFrame::kCmdTabSaveMap, "the changed map saved", ChangeTheMap, nullptr},
        {shell::ID_SAVE_WORKSPACE, "the workspace with its changed map saved", ChangeTheMap, nullptr},
        // Undo and redo need a step to take back and one to take again.
        {kUndo, "the dragged device back", [](RibbonEveryCommandRoadTest& t) { t.DragADevice(); }, nullptr},
        {kRedo, "the dragged device moved again",
         [](RibbonEveryCommandRoadTest& t) {
             t.DragADevice();
             t.Send(kUndo);
         },
         nullptr},
        // The hand is the tool a map opens with: another tool is taken first.
        {mapcommands::ID_SELECT_MODE_HAND, "the hand tool taken again",
         [](RibbonEveryCommandRoadTest& t) { t.Send(mapcommands::ID_SELECT_MODE_AREA); }, nullptr},
        // The colour buttons and the alignments format what is selected.
        {mapcommands::ID_TEXT_COLOR, "the selected text coloured",
         [](RibbonEveryCommandRoadTest& t) { t.PutDownAText(); }, nullptr},
        {mapcommands::ID_FILL_COLOR, "the selection filled", SelectAll, nullptr},
        {mapcommands::ID_LINE_COLOR, "the selection's lines coloured", SelectAll, nullptr},
        {mapcommands::ID_ALIGN_LEFT, "the selected texts aligned left",
         [](RibbonEveryCommandRoadTest& t) { TextAlignedFirst(t, mapcommands::ID_ALIGN_RIGHT); }, nullptr},
        {mapcommands::ID_ALIGN_CENTER, "the selected texts centred",
         [](RibbonEveryCommandRoadTest& t) { TextAlignedFirst(t, mapcommands::ID_ALIGN_LEFT); }, nullptr},
        {mapcommands::ID_ALIGN_RIGHT, "the selected texts aligned right",
         [](RibbonEveryCommandRoadTest& t) { TextAlignedFirst(t, mapcommands::ID_ALIGN_LEFT); }, nullptr},
        // A tab group needs a second window beside the map.
        {shell::ID_TAB_NEW_HORIZONTAL_GROUP, "the tabs split in two rows", OpenTheStartPageBehind, nullptr},
        // Groups lie one way, so the columns need a program whose tabs the
        // rows did not split.
        {shell::ID_TAB_NEW_VERTICAL_GROUP, "the tabs split in two columns", OpenTheStartPageBehind, nullptr,
         true},
        {mapcommands::ID_MAP_CLEAR_HIGHLIGHT, "the highlight taken off",
         [](RibbonEveryCommandRoadTest& t) { t.Send(mapcommands::ID_HIGHLIGHT_ROUTING_PROTOCOLS); }, nullptr},
        // Expanding needs a minimised ribbon.
        {shell::ID_RIBBON_EXPAND, "the ribbon shown whole",
         [](RibbonEveryCommandRoadTest& t) { t.Send(shell::ID_RIBBON_MINIMIZE); }, nullptr},
    };
    return rows;
}

const std::vector<KnownEffect>& KnownEffects() {
    using K = KnownEffect;
    static const std::vector<KnownEffect> rows = {
        // The workspace.
        {shell::ID_NEW_WORKSPACE, K::Modal, "dialog CCreateBaselineDialog \"Workspace Wizard\""},
        {32918, K::Modal, "dialog CDlgOpenWorkspace \"Open Workspace\""},
        {33902, K::Modal, "dialog CCreateBaselineDialog \"Workspace Wizard\""},
        {33134, K::State, "the workspace closed",
         [](RibbonEveryCommandRoadTest&) { return CBaseline::Instance() == nullptr; }},
        {shell::ID_SAVE_WORKSPACE, K::Status, "Workspace saved."},
        {33065, K::Modal, "dialog CFolderPickerDialog \"Import Configuration Files\""},
        {shell::ID_BUILD_TOPOLOGY, K::Status, "Build network topology successfully"},
        {33137, K::Status, "Access settings reloaded."},
        {33064, K::Modal, "dialog CDlgLogin"},
        // What this platform lacks says so, in the feature's own words.
        {33136, K::Modal, "Answering the workspace module's requests is not available on this platform."},
        {32886, K::Modal, "The change log of a shared workspace is not available on this platform."},
        {33008, K::Modal, "Exchanging workspace packages with the server is not available on this platform."},
        {32952, K::Modal, "Exchanging workspace packages with the server is not available on this platform."},
        {32818, K::Modal, "The schedule of the workspace's project is not available on this platform."},
        {33032, K::Modal, "Keeping path baselines of a project is not available on this platform."},
        {33037, K::Modal, "Keeping path baselines of a project is not available on this platform."},
        {33483, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {33482, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {33421, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {33971, K::Modal, "Collaboration on a shared workspace is not available on this platform."},
        {34817, K::Modal, "Discovery of the live network is not available on this platform."},
        {6696, K::Modal, "Live access to devices is not available on this platform."},
        {6704, K::Modal, "Showing the show-command results of a map is not available on this platform."},
        {34022, K::Modal, "Live access to devices is not available on this platform."},
        {34706, K::Modal, "Live traceroute is not available on this platform."},
        {33057, K::Modal, "Traceroute to a device is not available on this platform."},
        {34704, K::Modal, "The history of live traceroutes is not available on this platform."},
        {57670, K::Modal, "The help is not available on this platform."},
        // Commands that need a selection say what to select.
        {33093, K::Modal, "No device is selected."},
        {33138, K::Modal, "Select a device on the map or in the Workspace pane to see its route table."},
        {32887, K::Status, "Select the devices to link, and try again."},
        {33572, K::Status, "Define Path: drag from the path's first device"},
        // The dialogs and windows of the commands.
        {34823, K::Modal, "dialog CDlgChooseDevices \"Select Devices\""},
        {32823, K::Modal, "dialog CFileDialog \"Open Map\""},
        {33898, K::Modal, "dialog CFileDialog \"Save Map As\""},
        {32911, K::Modal, "dialog CRoutePropDlg \"Map Traffic Path\""},
        {3892, K::Modal, "dialog CTraceRouteResultDlg \"Map Traceroute Results\""},
        {mapcommands::ID_TEXT_FONT, K::Modal, "dialog CFontDialog \"Font\""},
        {3976, K::Modal, "dialog CFileDialog \"Export Map Picture\""},
        {57607, K::Modal, "dialog CPrintDialog \"Print\""},
        {57664, K::Modal, "dialog CAboutDlg"},
        // The links of the help menu need their addresses.
        {33021, K::Modal, "No address of the manual is set in the settings."},
        {33003, K::Modal, "No address of the tutorial is set in the settings."},
        {33022, K::Modal, "No address of the online help is set in the settings."},
        {34270, K::Modal, "No address of the forum is set in the settings."},
        {33030, K::Modal, "No address of the support e-mail is set in the settings."},
        {33899, K::Modal, "No address of the feedback page is set in the settings."},
        // The map itself.
        {3630, K::State, "a new map in front",
         [](RibbonEveryCommandRoadTest& t) {
             CTopologyView* view = t.Frame().GetActiveMapView();
             return view && view != t.OpenedMapView() && view->GetNetMap() != nullptr;
         }},
        {33511, K::State, "the map laid out and marked changed",
         [](RibbonEveryCommandRoadTest& t) { return t.MapOnScreen().Map()->IsModified(); }},
    };
    return rows;
}

// A formatting command that finds nothing to change says why, once.
struct Refusal {
    UINT id;
    const char* selection; // "", "a rectangle" or "a text"
    const char* text;
};
const std::vector<Refusal>& Refusals() {
    using namespace mapcommands;
    static const std::vector<Refusal> rows = {
        {ID_NO_FILL, "", "Select the objects whose fill should be cleared."},
        {ID_ALIGN_LEFT, "", "Select the texts to align."},
        {ID_ALIGN_CENTER, "", "Select the texts to align."},
        {ID_ALIGN_RIGHT, "", "Select the texts to align."},
        {ID_LINE_WIDTH, "", "Select the lines and shapes whose line width should change."},
        {ID_DASH_STYLE, "", "Select the lines and shapes whose dash style should change."},
        {ID_ARROW_STYLE, "", "Select the lines and links whose arrows should change."},
        {ID_TEXT_COLOR, "a rectangle", "The selected objects have no text whose colour could change."},
        {ID_ALIGN_LEFT, "a rectangle", "The selected objects have no text to align."},
        {ID_ALIGN_CENTER, "a rectangle", "The selected objects have no text to align."},
        {ID_ALIGN_RIGHT, "a rectangle", "The selected objects have no text to align."},
        {ID_ARROW_STYLE, "a rectangle", "The selected objects have no line that could have arrows."},
        {ID_TEXT_FONT, "a rectangle", "The selected objects have no text whose font could change."},
        {ID_LINE_WIDTH, "a text", "The selected objects have no line whose width could change."},
        {ID_DASH_STYLE, "a text", "The selected objects have no line whose dash style could change."},
    };
    return rows;
}

TEST_F(RibbonEveryCommandRoadTest, AFormattingCommandWithNothingToChangeSaysWhyOnce) {
    for (const Refusal& row : Refusals()) {
        SCOPED_TRACE(std::to_string(row.id) + " with " +
                     (*row.selection ? row.selection : "nothing selected"));
        FreshMap();
        if (std::string(row.selection) == "a rectangle")
            DrawARectangle();
        else if (std::string(row.selection) == "a text")
            PutDownAText();
        ASSERT_EQ(Edit().GetSelectCount(), *row.selection ? 1 : 0);
        const auto stored = [this] {
            return canvas::MapPageXml::Write(*map.Map()) + std::to_string(map.Map()->IsModified());
        };
        const std::string before = stored();
        const size_t modals = answers->Seen().size();
        Send(row.id);
        ASSERT_EQ(answers->Seen().size(), modals + 1) << "one notice";
        EXPECT_NE(answers->Seen().back().find(row.text), std::string::npos) << answers->Seen().back();
        EXPECT_EQ(stored(), before) << "the map is left as it was";
    }
}

// A colour picked with nothing selected is kept for what is drawn next: the
// status line says so and no notice interrupts the engineer.
TEST_F(RibbonEveryCommandRoadTest, AColourPickedWithNothingSelectedIsKeptForNewObjects) {
    using namespace mapcommands;
    const std::pair<UINT, const char*> rows[] = {
        {ID_LINE_COLOR, "New objects take this line colour; select objects to change theirs."},
        {ID_FILL_COLOR, "New objects take this fill colour; select objects to fill them."},
        {ID_TEXT_COLOR, "New texts take this colour; select texts to change theirs."},
    };
    for (const auto& [id, text] : rows) {
        SCOPED_TRACE(id);
        FreshMap();
        ASSERT_EQ(Edit().GetSelectCount(), 0);
        const size_t modals = answers->Seen().size();
        Send(id);
        EXPECT_EQ(answers->Seen().size(), modals) << "no notice";
        EXPECT_EQ(std::string(frame->GetStatusText().GetString()), text);
        EXPECT_FALSE(map.Map()->IsModified());
    }
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheSystemMenuShowsItsEffect) {
    EXPECT_EQ(
        ClickEach([this] { CollectMenu("System menu", ribbon->GetSystemButton()->GetButton()->menu()); }),
        "");
    EXPECT_GT(clicks.size(), 15u);
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheHomeTabShowsItsEffect) {
    EXPECT_EQ(ClickEach([this] { CollectTab(ribbon->GetTab(0)); }), "");
    EXPECT_GT(clicks.size(), 15u);
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheMapTabShowsItsEffect) {
    EXPECT_EQ(ClickEach([this] { CollectTab(ribbon->GetTab(1)); }), "");
    EXPECT_GT(clicks.size(), 60u) << "the edit group's popups and the drawing pickers' choices";
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheViewTabShowsItsEffect) {
    ASSERT_EQ(ribbon->GetTabCount(), 3);
    EXPECT_EQ(ClickEach([this] { CollectTab(ribbon->GetTab(2)); }), "");
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheTabRowAndTheQuickAccessBarShowsItsEffect) {
    EXPECT_EQ(ClickEach([this] { CollectBars(); }), "");
    EXPECT_GT(clicks.size(), 10u) << "six buttons and the zoom box, three tab-row buttons, the help menu";
}

} // namespace
