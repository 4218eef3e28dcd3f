// The ribbon over a QTabWidget of group rows, the quick-access bar over a
// QToolBar, commands as QActions that send WM_COMMAND to the frame.
#include "xtp/CommandBars.h"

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

#include <cstdlib>

namespace {

// Applies an update handler's answer to the command's action.
class ActionCmdUI : public CCmdUI {
public:
    explicit ActionCmdUI(QAction* a) : action_(a) {}
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        action_->setEnabled(bOn != FALSE);
    }
    void SetCheck(int nCheck) override {
        CCmdUI::SetCheck(nCheck);
        action_->setCheckable(action_->isCheckable() || nCheck != 0);
        action_->setChecked(nCheck != 0);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override {
        CCmdUI::SetText(lpszText);
        action_->setText(QString::fromUtf8(lpszText ? lpszText : ""));
    }

private:
    QAction* action_;
};

QToolButton* MakeButton(QAction* a, QWidget* parent, bool large) {
    auto* b = new QToolButton(parent);
    b->setDefaultAction(a);
    b->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

namespace {

// A large ribbon button writes a caption of several words on two lines,
// broken at the blank nearest the middle, as ribbons do; menus and tips keep
// the caption on one line.
QString TwoLineCaption(const QString& caption) {
    const QString text = caption.trimmed();
    if (text.size() <= 10)
        return text;
    int best = -1;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    if (best < 0)
        return text;
    return text.left(best) + '\n' + text.mid(best + 1);
}

} // namespace

void CXTPControl::SetCaption(LPCTSTR caption) {
    const QString text = QString::fromUtf8(caption ? caption : "");
    GetAction()->setText(text);
    if (button_ && button_->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        GetAction()->setIconText(TwoLineCaption(text));
}
CString CXTPControl::GetCaption() const {
    return CString(GetAction()->text());
}
void CXTPControl::SetTooltip(LPCTSTR tip) {
    GetAction()->setToolTip(QString::fromUtf8(tip ? tip : ""));
}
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
    popupIds_ = ids;
    if (!button_)
        return;
    auto* menu = new QMenu(button_);
    for (UINT id : ids)
        menu->addAction(bars_->GetAction(id));
    button_->setMenu(menu);
    // A popup opens its bar on any click; a split popup runs its own command
    // and opens the bar from its arrow.
    button_->setPopupMode(type_ == xtpControlPopup ? QToolButton::InstantPopup
                                                   : QToolButton::MenuButtonPopup);
}

CXTPControl* CXTPRibbonGroup::Add(XTPControlType type, UINT nID) {
    auto control = std::make_unique<CXTPControl>(bars_, nID, type);
    QAction* a = bars_->GetAction(nID);
    if (type == xtpControlCheckBox)
        a->setCheckable(true);
    QToolButton* button = MakeButton(a, box_, true);
    box_->layout()->addWidget(button);
    control->SetButton(button);
    controls_.push_back(std::move(control));
    return controls_.back().get();
}

CXTPRibbonGroup* CXTPRibbonTab::AddGroup(LPCTSTR caption) {
    auto* box = new QGroupBox(QString::fromUtf8(caption ? caption : ""), page_);
    box->setAlignment(Qt::AlignHCenter);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    auto* pageLayout = static_cast<QHBoxLayout*>(page_->layout());
    pageLayout->insertWidget(pageLayout->count() - 1, box); // before the stretch
    groups_.push_back(std::make_unique<CXTPRibbonGroup>(bars_, box, CString(caption)));
    return groups_.back().get();
}

CXTPRibbonTab* CXTPRibbonBar::AddTab(LPCTSTR caption, UINT nID) {
    auto* page = new QWidget(tabs_);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addStretch(1);
    tabs_->addTab(page, QString::fromUtf8(caption ? caption : ""));
    tabs__.push_back(std::make_unique<CXTPRibbonTab>(bars_, page, nID, CString(caption)));
    return tabs__.back().get();
}

CXTPRibbonTab* CXTPRibbonBar::FindTab(UINT nID) const {
    for (const auto& t : tabs__)
        if (t->GetID() == nID)
            return t.get();
    return nullptr;
}

void CXTPRibbonBar::SetCurrentTab(CXTPRibbonTab* tab) {
    if (tab)
        tabs_->setCurrentWidget(tab->GetPage());
}

CXTPRibbonTab* CXTPRibbonBar::GetSelectedTab() const {
    for (const auto& t : tabs__)
        if (t->GetPage() == tabs_->currentWidget())
            return t.get();
    return nullptr;
}

CXTPControl* CXTPRibbonBar::AddQuickAccessControl(XTPControlType type, UINT nID) {
    quick_->addAction(bars_->GetAction(nID));
    quickControls_.push_back(std::make_unique<CXTPControl>(bars_, nID, type));
    return quickControls_.back().get();
}

CXTPCommandBars::CXTPCommandBars(CFrameWnd* pFrame)
    : frame_(pFrame), siteHwnd_(pFrame ? pFrame->m_hWnd : nullptr) {
    owner_ = new QObject(pFrame ? static_cast<QObject*>(pFrame->GetWidget()) : nullptr);
    SetIdleUpdateInterval(500);
}

// The actions and the timer refer to this object, so they go with it.
CXTPCommandBars::~CXTPCommandBars() {
    delete owner_.data();
}

CFrameWnd* CXTPCommandBars::LiveFrame() const {
    CWnd* w = CWnd::FromHandle(siteHwnd_);
    return w == frame_ ? frame_ : nullptr;
}

CXTPRibbonBar* CXTPCommandBars::AddRibbonBar(LPCTSTR) {
    if (ribbon_)
        return ribbon_.get();
    QMainWindow* mw = frame_ ? frame_->GetMainWindowWidget() : nullptr;
    auto* container = new QWidget(mw);
    container->setObjectName("RibbonBar");
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* quick = new QToolBar(container);
    quick->setObjectName("QuickAccess");
    quick->setIconSize(QSize(16, 16));
    auto* tabs = new QTabWidget(container);
    tabs->setDocumentMode(true);
    // The corner holds the system button (when there is one) and the
    // quick-access bar.
    auto* corner = new QWidget(tabs);
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 0, 0);
    cornerRow->setSpacing(2);
    cornerRow->addWidget(quick);
    tabs->setCornerWidget(corner, Qt::TopLeftCorner);
    layout->addWidget(tabs);
    if (mw)
        mw->setMenuWidget(container);
    ribbon_ = std::make_unique<CXTPRibbonBar>(this, tabs, quick);
    return ribbon_.get();
}

namespace {
void FillMenu(CXTPCommandBars& bars, QMenu* target, const CMenu& menu);
} // namespace

CXTPControl* CXTPRibbonBar::AddSystemButton(UINT nID, LPCTSTR caption, const CMenu& menu) {
    QWidget* corner = tabs_->cornerWidget(Qt::TopLeftCorner);
    if (!corner || !corner->layout())
        return nullptr;
    auto* button = new QToolButton(corner);
    button->setObjectName("SystemButton");
    button->setText(QString::fromUtf8(caption ? caption : ""));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet("QToolButton#SystemButton { font-weight: bold; padding: 2px 10px; }");
    auto* popup = new QMenu(button);
    FillMenu(*bars_, popup, menu);
    button->setMenu(popup);
    static_cast<QHBoxLayout*>(corner->layout())->insertWidget(0, button);
    system_ = std::make_unique<CXTPControl>(bars_, nID, xtpControlPopup);
    system_->SetButton(button);
    return system_.get();
}

namespace {
void FillMenu(CXTPCommandBars& bars, QMenu* target, const CMenu& menu) {
    for (const CMenu::Item& item : menu.Items()) {
        const QString text = item.text.ToQString();
        if (item.flags & MF_SEPARATOR) {
            target->addSeparator();
        } else if (item.popup != nullptr) {
            FillMenu(bars, target->addMenu(text), *item.popup);
        } else {
            QAction* a = bars.GetAction(static_cast<UINT>(item.id));
            const int tab = text.indexOf('\t');
            if (a->text().isEmpty())
                a->setText(tab >= 0 ? text.left(tab) : text);
            if (tab >= 0 && a->shortcut().isEmpty())
                a->setShortcut(QKeySequence(text.mid(tab + 1)));
            target->addAction(a);
        }
    }
}
} // namespace

BOOL CXTPCommandBars::AddMenuBar(LPCTSTR lpszName, const CMenu& menu) {
    QMainWindow* mw = frame_ ? frame_->GetMainWindowWidget() : nullptr;
    if (mw == nullptr)
        return FALSE;
    auto* bar = new QMenuBar(mw);
    bar->setObjectName(QString::fromUtf8(lpszName ? lpszName : ""));
    for (const CMenu::Item& item : menu.Items()) {
        if (item.popup != nullptr)
            FillMenu(*this, bar->addMenu(item.text.ToQString()), *item.popup);
        else if (!(item.flags & MF_SEPARATOR))
            bar->addAction(GetAction(static_cast<UINT>(item.id)));
    }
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
    QObject::connect(a, &QAction::triggered, a, [this, nID] {
        if (CFrameWnd* frame = LiveFrame())
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
    });
    actions_[nID] = a;
    return a;
}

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
    QString path = iconFolder_.ToQString() + "/" + QString::number(iconId) + ".png";
    return !iconFolder_.IsEmpty() && QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

void CXTPCommandBars::UpdateCommandBars() {
    CFrameWnd* frame = LiveFrame();
    if (frame == nullptr)
        return;
    for (auto& [id, action] : actions_) {
        ActionCmdUI ui(action);
        ui.m_nID = id;
        ui.DoUpdate(frame, frame->m_bAutoMenuEnable);
    }
}

void CXTPCommandBars::SetIdleUpdateInterval(int ms) {
    if (ms <= 0) {
        delete timer_;
        timer_ = nullptr;
        return;
    }
    if (timer_ == nullptr) {
        timer_ = new QTimer(owner_);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { UpdateCommandBars(); });
    }
    timer_->start(ms);
}

BOOL CXTPCommandBars::SaveCommandBarsState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !ribbon_)
        return FALSE;
    return app->WriteProfileInt(lpszProfileName, "SelectedTab", ribbon_->GetTabWidget()->currentIndex());
}

BOOL CXTPCommandBars::LoadCommandBarsState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !ribbon_)
        return FALSE;
    int tab = static_cast<int>(app->GetProfileInt(lpszProfileName, "SelectedTab", -1));
    if (tab < 0 || tab >= ribbon_->GetTabCount())
        return FALSE; // nothing saved, or a tab that no longer exists
    ribbon_->SetCurrentTab(ribbon_->GetTab(tab));
    return TRUE;
}
