// The ribbon over a QTabWidget of group rows, the quick-access bar over a
// QToolBar, commands as QActions that send WM_COMMAND to the frame.
#include "xtp/CommandBars.h"
#include "xtp/CommandBarPickers.h"

#include "RibbonWidgets.h"

#include "mfc/CWinApp.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Applies an update handler's answer to the command's action.
class ActionCmdUI : public CCmdUI {
public:
    // Gives each command id one QAction, shared by the menus, tool bars and controls that show it,
    // so a change of text, icon or state appears in them together. GetAction makes the action on
    // first request, and its trigger reaches the frame as WM_NOTIFY if a handler takes that, else
    // as WM_COMMAND. In the other direction a timer runs UpdateCommandBars, which wraps an action
    // in an ActionCmdUI so that the frame's update handlers can enable, check or rename it.
    // LiveFrame stops both paths once the frame is gone.
    ActionCmdUI(QAction* a, CXTPCommandBars* bars, const CXTPRibbonBar* ribbon)
        : action_(a), bars_(bars), ribbon_(ribbon) {}
    // The ribbon's first control of the command, looked for only by the
    // handlers that change a control itself (its popup bar); for a command
    // that only tool bars carry (the map's floating bars), a plain control
    // over its action, so that a handler may hide or show that button.
    CXTPControl* Control() const {
        for (int t = 0; ribbon_ && t < ribbon_->GetTabCount(); ++t)
            for (int g = 0; g < ribbon_->GetTab(t)->GetGroupCount(); ++g)
                for (int c = 0; c < ribbon_->GetTab(t)->GetGroup(g)->GetCount(); ++c)
                    if (CXTPControl* control = ribbon_->GetTab(t)->GetGroup(g)->GetAt(c);
                        control->GetID() == m_nID)
                        return control;
        if (!barControl_ && bars_ && OnAToolBar())
            barControl_ = std::make_unique<CXTPControl>(bars_, m_nID, xtpControlButton);
        return barControl_.get();
    }
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        action_->setEnabled(bOn != FALSE);
    }
    void SetCheck(int nCheck) override {
        CCmdUI::SetCheck(nCheck);
        // Qt ignores setChecked on an action that is not checkable, so the first non-zero check
        // makes it so, and it stays so. A command that only ever gets 0 remains a plain button
        // that a click does not toggle. A check of 2 shows as checked.
        action_->setCheckable(action_->isCheckable() || nCheck != 0);
        action_->setChecked(nCheck != 0);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override {
        CCmdUI::SetText(lpszText);
        action_->setText(QString::fromUtf8(lpszText ? lpszText : ""));
    }

private:
    bool OnAToolBar() const {
        const QList<QObject*> owners = action_->associatedObjects();
        return std::any_of(owners.begin(), owners.end(),
                           [](QObject* o) { return qobject_cast<QToolBar*>(o) != nullptr; });
    }
    QAction* action_;
    CXTPCommandBars* bars_;
    const CXTPRibbonBar* ribbon_;
    mutable std::unique_ptr<CXTPControl> barControl_;
};

} // namespace

// The result is null for a CCmdUI of another kind, and also when neither the ribbon nor a tool bar
// has the command, so callers must test it.
CXTPControl* CXTPControl::FromUI(CCmdUI* pCmdUI) {
    const auto* ui = dynamic_cast<const ActionCmdUI*>(pCmdUI);
    return ui ? ui->Control() : nullptr;
}

void CXTPControl::SetCaption(LPCTSTR caption) {
    GetAction()->setText(QString::fromUtf8(caption ? caption : ""));
}
CString CXTPControl::GetCaption() const {
    return CString(GetAction()->text());
}
void CXTPControl::SetTooltip(LPCTSTR tip) {
    const QString text = QString::fromUtf8(tip ? tip : "");
    // An action without a tip of its own offers its text; an empty tip
    // set here means none at all.
    GetAction()->setProperty(xtp_detail::kNoTipProperty, text.isEmpty());
    GetAction()->setToolTip(text);
}
// An id without an icon gives an empty QIcon, which clears the picture.
void CXTPControl::SetIconId(UINT iconId) {
    GetAction()->setIcon(bars_->GetIcon(iconId));
}
void CXTPControl::SetVisible(BOOL visible) {
    GetAction()->setVisible(visible != FALSE);
}
BOOL CXTPControl::GetEnabled() const {
    return GetAction()->isEnabled();
}
BOOL CXTPControl::GetChecked() const {
    return GetAction()->isChecked();
}
QAction* CXTPControl::GetAction() const {
    return bars_->GetAction(id_);
}

void CXTPControl::SetPopupCommands(const std::vector<UINT>& ids) {
    // The ids are kept even when there is no button yet to hang a menu on.
    popupIds_ = ids;
    if (!button_)
        return;
    // Deleting later lets the old menu live until the event loop runs again, so this may be called
    // from a command picked in that very menu.
    if (QMenu* old = button_->menu())
        old->deleteLater();
    auto* menu = new QMenu(button_);
    // The entries are the shared actions themselves, so they follow the command's state; the menu
    // does not own them and they outlive it.
    for (UINT id : ids)
        menu->addAction(bars_->GetAction(id));
    button_->setMenu(menu);
    if (onStyle_)
        onStyle_(); // the arrow widens the button
    // A popup opens its bar on any click; a split popup runs its own command
    // and opens the bar from its arrow.
    button_->setPopupMode(type_ == xtpControlPopup || type_ == xtpControlButtonPopup
                              ? QToolButton::InstantPopup
                              : QToolButton::MenuButtonPopup);
}

// The style is stored for any button, but only a RibbonButton is told of it directly; a plain tool
// button keeps the look its creator gave it unless onStyle_ changes it.
void CXTPControl::SetStyle(XTPButtonStyle style) {
    style_ = style;
    if (auto* b = dynamic_cast<xtp_detail::RibbonButton*>(button_))
        b->SetButtonStyle(style);
    if (onStyle_)
        onStyle_();
}

void CXTPControl::SetFlags(DWORD flags) {
    flags_ = flags;
    // Manual update is recorded by command id, not by control: the last SetFlags for an id decides
    // for every place that shows the command.
    bars_->SetManualUpdate(id_, (flags & xtpFlagManualUpdate) != 0);
}

void CXTPControl::SetWidth(int width) {
    // The width is a lower limit and never cuts the content: with a size hint of 60, asking for 40
    // gives 60 and asking for 90 gives 90.
    if (button_ && width > 0)
        button_->setMinimumWidth(std::max(width, button_->sizeHint().width()));
    if (onStyle_)
        onStyle_();
}

CXTPCommandBars::CXTPCommandBars(CFrameWnd* pFrame)
    : frame_(pFrame), siteHwnd_(pFrame ? pFrame->m_hWnd : nullptr) {
    // Actions and the timer hang on this one object, a child of the frame's widget, so they go
    // when that widget goes even if this object lives on.
    owner_ = new QObject(pFrame ? static_cast<QObject*>(pFrame->GetWidget()) : nullptr);
    SetIdleUpdateInterval(500);
}

// The actions and the timer refer to this object, so they go with it.
CXTPCommandBars::~CXTPCommandBars() {
    delete owner_.data();
}

// The frame is looked up by its handle and the pointers are only compared, so frame_ is not
// followed after the window is gone. A handle that now belongs to another window fails the
// comparison.
CFrameWnd* CXTPCommandBars::LiveFrame() const {
    CWnd* w = CWnd::FromHandle(siteHwnd_);
    return w == frame_ ? frame_ : nullptr;
}

namespace xtp_detail {
void FillCommandMenu(CXTPCommandBars& bars, QMenu* target, const CMenu& menu) {
    for (const CMenu::Item& item : menu.Items()) {
        const QString text = item.text.ToQString();
        if (item.flags & MF_SEPARATOR) {
            target->addSeparator();
        } else if (item.popup != nullptr) {
            FillCommandMenu(bars, target->addMenu(text), *item.popup);
        } else {
            QAction* a = bars.GetAction(static_cast<UINT>(item.id));
            const int tab = text.indexOf('\t');
            // The first text wins: a caption from the string table or from an earlier menu is
            // kept. For "Save\tCtrl+S" the tab is at 4, so the text is "Save" and the shortcut, if
            // the action has none, "Ctrl+S".
            if (a->text().isEmpty())
                a->setText(tab >= 0 ? text.left(tab) : text);
            if (tab >= 0 && a->shortcut().isEmpty())
                a->setShortcut(QKeySequence(text.mid(tab + 1)));
            target->addAction(a);
        }
    }
}
} // namespace xtp_detail

BOOL CXTPCommandBars::AddMenuBar(LPCTSTR lpszName, const CMenu& menu) {
    QMainWindow* mw = frame_ ? frame_->GetMainWindowWidget() : nullptr;
    if (mw == nullptr)
        return FALSE;
    auto* bar = new QMenuBar(mw);
    bar->setObjectName(QString::fromUtf8(lpszName ? lpszName : ""));
    // A top-level item without a popup becomes a command right on the bar; separators at this
    // level are dropped.
    for (const CMenu::Item& item : menu.Items()) {
        if (item.popup != nullptr)
            xtp_detail::FillCommandMenu(*this, bar->addMenu(item.text.ToQString()), *item.popup);
        else if (!(item.flags & MF_SEPARATOR))
            bar->addAction(GetAction(static_cast<UINT>(item.id)));
    }
    // The main window takes the bar over and disposes of the one it had; bars_ holds guarded
    // pointers, so ShowBars skips a bar that was deleted.
    mw->setMenuBar(bar);
    bars_.push_back(bar);
    return TRUE;
}

BOOL CXTPCommandBars::AddToolBar(LPCTSTR lpszName, const std::vector<UINT>& ids) {
    QMainWindow* mw = frame_ ? frame_->GetMainWindowWidget() : nullptr;
    if (mw == nullptr)
        return FALSE;
    const QString name = QString::fromUtf8(lpszName ? lpszName : "");
    auto* bar = new QToolBar(name, mw);
    // QMainWindow's saved state tells tool bars apart by object name, so each bar needs a name of
    // its own.
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (UINT id : ids) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(GetAction(id));
    }
    mw->addToolBar(Qt::TopToolBarArea, bar);
    bars_.push_back(bar);
    return TRUE;
}

BOOL CXTPCommandBars::AddToolBar(LPCTSTR lpszName, const std::vector<UINT>& ids,
                                 const XTPCreateControlFn& createControl) {
    // The empty list makes just the bar, which is then the last entry of bars_; the lines below
    // rely on that.
    if (!AddToolBar(lpszName, {}))
        return FALSE;
    auto* bar = qobject_cast<QToolBar*>(bars_.back().data());
    for (UINT id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        XTPCreateControlRequest request;
        request.id = id;
        // An empty callback, or one that answers false, leads to the default button, and whatever
        // it wrote into the request is then ignored.
        const bool supplied = createControl && createControl(request);
        std::unique_ptr<CXTPControl> control = std::move(request.control);
        if (supplied && control) {
            // A window of its own: a combo box or a custom control.
            QWidget* w = nullptr;
            if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control.get()))
                w = combo->GetWidget();
            else if (auto* custom = dynamic_cast<CXTPControlCustom*>(control.get()))
                w = custom->GetControl() ? custom->GetControl()->GetWidget() : nullptr;
            // A supplied control that is neither a combo box nor a custom control, or has no
            // widget, ends the call with FALSE; the bar and the controls before it stay.
            if (w == nullptr)
                return FALSE;
            if (control->GetBeginGroup())
                bar->addSeparator();
            // A combo box that shows its caption has it on a label before it.
            const XTPButtonStyle style = control->GetStyle();
            if (dynamic_cast<CXTPControlComboBox*>(control.get()) &&
                (style == xtpButtonCaption || style == xtpButtonIconAndCaption) &&
                !GetAction(id)->text().isEmpty()) {
                auto* caption = new QLabel(xtp_detail::ButtonCaption(GetAction(id)->text()) + " ", bar);
                caption->setObjectName(QString("Caption%1").arg(id));
                bar->addWidget(caption);
            }
            bar->addWidget(w);
            w->show();
            // The bar takes only the widget, so the control object is kept alive here, where
            // FindToolBarControl can find it.
            toolBarControls_.push_back(std::move(control));
            continue;
        }
        // The default button, of the kind the answer asked for.
        const XTPControlType type = supplied ? request.controlType : xtpControlButton;
        control = std::make_unique<CXTPControl>(this, id, type);
        QAction* action = GetAction(id);
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        // Unless icons alone are asked for, the look depends on whether the action has an icon at
        // this moment.
        button->setToolButtonStyle(supplied && request.buttonStyle == xtpButtonIcon ? Qt::ToolButtonIconOnly
                                   : action->icon().isNull()                        ? Qt::ToolButtonTextOnly
                                                             : Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        if (type == xtpControlCheckBox)
            action->setCheckable(true);
        bar->addWidget(button);
        // The button must be known before the popup commands are set, as SetPopupCommands builds
        // no menu without one.
        control->SetButton(button);
        if (supplied)
            control->SetStyle(request.buttonStyle);
        if (type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup || type == xtpControlPopup) {
            control->SetPopupCommands(request.popupCommands);
            // On a tool bar the button runs its command and the arrow beside
            // it opens the drop-down.
            if (type != xtpControlPopup)
                button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        toolBarControls_.push_back(std::move(control));
    }
    return TRUE;
}

// Only controls made by the AddToolBar that takes a callback are found; of several with the same
// id the first one added is returned.
CXTPControl* CXTPCommandBars::FindToolBarControl(UINT nID) const {
    for (const auto& control : toolBarControls_)
        if (control->GetID() == nID)
            return control.get();
    return nullptr;
}

void CXTPCommandBars::ShowBars(BOOL bShow) {
    for (const QPointer<QWidget>& bar : bars_)
        if (bar)
            bar->setVisible(bShow != FALSE);
}

QAction* CXTPCommandBars::GetAction(UINT nID) {
    auto it = actions_.find(nID);
    if (it != actions_.end())
        return it->second;
    auto* a = new QAction(owner_);
    CString caption;
    if (AfxLoadString(nID, caption)) {
        // Resource strings are "prompt\ncaption"; the caption names the button.
        int nl = caption.Find('\n');
        a->setText((nl >= 0 ? caption.Mid(nl + 1) : caption).ToQString());
        a->setStatusTip((nl >= 0 ? caption.Left(nl) : caption).ToQString());
    }
    // An icon registered before the command's first control.
    if (auto icon = icons_.find(nID); icon != icons_.end())
        a->setIcon(icon->second);
    QObject::connect(a, &QAction::triggered, a, [this, nID] {
        CFrameWnd* frame = LiveFrame();
        if (frame == nullptr)
            return;
        // As the toolkit does, a control first tells the frame it was
        // executed; only a control whose notification nothing takes sends
        // its command.
        AFX_CMDHANDLERINFO info{};
        const int notifyCode = static_cast<int>(MAKELONG(CXTPControlPicker::kExecuteNotification, WM_NOTIFY));
        // With a handler info passed in, OnCmdMsg only looks for a handler and does not run it;
        // the SendMessage below does that.
        if (frame->OnCmdMsg(nID, notifyCode, nullptr, &info)) {
            NMXTPCONTROL notify;
            notify.hdr.hwndFrom = frame->m_hWnd;
            notify.hdr.idFrom = nID;
            notify.hdr.code = CXTPControlPicker::kExecuteNotification;
            frame->SendMessage(WM_NOTIFY, nID, reinterpret_cast<LPARAM>(&notify));
            return;
        }
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
    });
    actions_[nID] = a;
    return a;
}

// The action is made if need be, so a caption can be set before any control exists, and a menu
// filled later will not replace it.
void CXTPCommandBars::SetCommandCaption(UINT nID, LPCTSTR caption) {
    GetAction(nID)->setText(QString::fromUtf8(caption ? caption : ""));
}

void CXTPCommandBars::SetIcon(UINT iconId, const QIcon& icon) {
    icons_[iconId] = icon;
    // A command registered later than its control shows the new icon at once.
    if (auto it = actions_.find(iconId); it != actions_.end())
        it->second->setIcon(icon);
}

QIcon CXTPCommandBars::GetIcon(UINT iconId) const {
    auto it = icons_.find(iconId);
    if (it != icons_.end())
        return it->second;
    // A registered icon comes before a file. With the folder "icons", id 120 reads
    // "icons/120.png"; with no folder set no file is tried. GetAction looks in icons_ alone, not
    // in the folder.
    QString path = iconFolder_.ToQString() + "/" + QString::number(iconId) + ".png";
    return !iconFolder_.IsEmpty() && QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

void CXTPCommandBars::UpdateCommandBars() {
    CFrameWnd* frame = LiveFrame();
    if (frame == nullptr)
        return;
    for (auto& [id, action] : actions_) {
        // Such a command keeps the state its owner gave it; a handler run here could undo it.
        if (manualUpdate_.count(id))
            continue;
        ActionCmdUI ui(action, this, ribbon_.get());
        ui.m_nID = id;
        // With m_bAutoMenuEnable set, a command that has no handler is disabled.
        ui.DoUpdate(frame, frame->m_bAutoMenuEnable);
    }
}

void CXTPCommandBars::SetManualUpdate(UINT nID, bool manual) {
    if (manual)
        manualUpdate_.insert(nID);
    else
        manualUpdate_.erase(nID);
}

void CXTPCommandBars::SetIdleUpdateInterval(int ms) {
    if (ms <= 0) {
        // Zero or less ends the timed updates, though UpdateCommandBars can still be called
        // directly. The pointer is cleared so that a later positive interval makes a new timer.
        delete timer_;
        timer_ = nullptr;
        return;
    }
    if (timer_ == nullptr) {
        timer_ = new QTimer(owner_);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { UpdateCommandBars(); });
    }
    // Starting a running timer restarts it with the new interval.
    timer_->start(ms);
}

BOOL CXTPCommandBars::SaveCommandBarsState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !ribbon_)
        return FALSE;
    // Only the selected tab is saved, as a page index of the tab widget. Loading uses it as an
    // index for GetTab, so both must count the tabs in the same order.
    return app->WriteProfileInt(lpszProfileName, "SelectedTab", ribbon_->GetTabWidget()->currentIndex());
}

BOOL CXTPCommandBars::LoadCommandBarsState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !ribbon_)
        return FALSE;
    // The default of -1 marks a missing entry; the cast to int is needed for the test below to see
    // it as negative.
    int tab = static_cast<int>(app->GetProfileInt(lpszProfileName, "SelectedTab", -1));
    if (tab < 0 || tab >= ribbon_->GetTabCount())
        return FALSE; // nothing saved, or a tab that no longer exists
    ribbon_->SetCurrentTab(ribbon_->GetTab(tab));
    return TRUE;
}
