// The fixture of the road that clicks every command of the ribbon: the
// program started on the sample with its map open, the ribbon's commands
// gathered with where they sit, and the scene compared before and after a
// click; the tables of what particular commands do are in
// RibbonEveryCommandTables.cpp.
#pragma once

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

namespace ribbonroad {

using namespace maproad;

// One thing to click: where it sits, its caption, its command and how the
// engineer's click reaches it.
struct Click {
    std::string where;
    std::string caption;
    UINT id = 0;
    std::function<void()> press;
};

inline std::string Plain(const QString& text) {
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
                 edit->GetCurrentTextColor().name().toStdString() +
                 edit->GetCurrentBackColor().name().toStdString() + edit->GetCurrentFont() + "|" +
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
        edit->SetCurrentBackColor(kNoChoice);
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

} // namespace ribbonroad
