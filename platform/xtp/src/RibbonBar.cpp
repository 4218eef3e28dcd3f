// The ribbon: tabs of groups of buttons, the system button and the
// quick-access bar left of the tabs, and the ribbon's own buttons at the
// right end of the tab row.
#include "xtp/CommandBars.h"

#include "RibbonWidgets.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using xtp_detail::RibbonButton;
using xtp_detail::RibbonGroupWidget;
using xtp_detail::RibbonPage;

namespace {
constexpr int kSmallRows = 3; // small buttons stack three to a column
} // namespace

CXTPRibbonGroup::CXTPRibbonGroup(CXTPCommandBars* bars, QWidget* group, CString caption)
    : bars_(bars), widget_(group), caption_(caption) {
    auto* g = static_cast<RibbonGroupWidget*>(widget_);
    // Both callbacks capture this, so the group object must stay at its address for as long as the
    // widget can call them. An empty group gives a null icon, since front() needs at least one
    // element.
    g->SetIconSource([this] { return controls_.empty() ? QIcon() : controls_.front()->GetAction()->icon(); });
    // The reduced group's popup: each command, a popup control's commands
    // as a submenu under its caption.
    g->SetPopupBuilder([this](QMenu* menu) {
        for (const auto& c : controls_) {
            QAction* own = c->GetAction();
            // A hidden command is left out together with its whole submenu.
            if (!own->isVisible())
                continue;
            if (c->GetPopupCommands().empty()) {
                menu->addAction(own);
                continue;
            }
            QMenu* sub = menu->addMenu(own->icon(), xtp_detail::ButtonCaption(own->text()));
            // A split button carries a command of its own beside its popup, so that command leads
            // the submenu; for other types the submenu lists the popup commands alone.
            if (c->GetType() == xtpControlSplitButtonPopup) {
                sub->addAction(own);
                sub->addSeparator();
            }
            for (UINT id : c->GetPopupCommands())
                sub->addAction(bars_->GetAction(id));
        }
    });
}

CXTPControl* CXTPRibbonGroup::Add(XTPControlType type, UINT nID) {
    return AddControl(std::make_unique<CXTPControl>(bars_, nID, type));
}

CXTPControl* CXTPRibbonGroup::AddControl(std::unique_ptr<CXTPControl> control) {
    QAction* a = bars_->GetAction(control->GetID());
    if (control->GetType() == xtpControlCheckBox)
        a->setCheckable(true);
    auto* g = static_cast<RibbonGroupWidget*>(widget_);
    // The button starts large and is a child of the content widget, which deletes it.
    auto* button = new RibbonButton(a, xtpButtonIconAndCaptionBelow, g->Content());
    control->SetButton(button);
    // Large and small buttons take different cells, so the hook lets a change of style lay the
    // whole group out again.
    control->onStyle_ = [this] { Arrange(); };
    // The control has to be in the list before Arrange, which walks controls_. After the move the
    // local pointer is null, hence the return through back().
    controls_.push_back(std::move(control));
    Arrange();
    return controls_.back().get();
}

BOOL CXTPRibbonGroup::IsReduced() const {
    return static_cast<RibbonGroupWidget*>(widget_)->IsReduced();
}

void CXTPRibbonGroup::Arrange() {
    auto* g = static_cast<RibbonGroupWidget*>(widget_);
    QGridLayout* grid = g->Grid();
    // takeAt hands over the layout item, and deleting it leaves the button itself alive as a child
    // of the content widget.
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;
    // Large buttons take a column each; small ones fill columns of three.
    int column = -1, row = kSmallRows;
    // Starting with row at kSmallRows makes the first small button open column 0. For small,
    // small, large, small the cells are column 0 rows 0 and 1, then all of column 1, then column 2
    // row 0.
    for (const auto& c : controls_) {
        auto* b = static_cast<RibbonButton*>(c->GetButton());
        // Marking the current column as full makes the next small button start a new one, so a
        // separator or a large button is never followed by a small one in an older column.
        if (b->IsLarge() || c->GetBeginGroup()) {
            row = kSmallRows;
        }
        if (b->IsLarge()) {
            grid->addWidget(b, 0, ++column, kSmallRows, 1, Qt::AlignTop);
            continue;
        }
        if (row >= kSmallRows) {
            ++column;
            row = 0;
        }
        grid->addWidget(b, row++, column, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Drops the grid's cached size, because Fit measures the group through the grid's size hint.
    grid->invalidate();
    if (auto* page = dynamic_cast<RibbonPage*>(g->parentWidget()))
        page->Fit();
}

CXTPRibbonGroup* CXTPRibbonTab::AddGroup(LPCTSTR caption) {
    // The cast relies on page_ being the RibbonPage that AddTab created.
    auto* page = static_cast<RibbonPage*>(page_);
    auto* box = new RibbonGroupWidget(QString::fromUtf8(caption ? caption : ""), page);
    // The group's constructor installs the icon and popup callbacks, so it runs before the page's
    // AddGroup, whose Fit may reduce the new box at once.
    groups_.push_back(std::make_unique<CXTPRibbonGroup>(bars_, box, CString(caption)));
    page->AddGroup(box);
    return groups_.back().get();
}

// Here tabs_ is the Qt tab widget and tabs__ the list that owns the tab objects; the two are
// linked by the page pointer. A null caption shows as an empty one.
CXTPRibbonTab* CXTPRibbonBar::AddTab(LPCTSTR caption, UINT nID) {
    auto* page = new RibbonPage(tabs_);
    tabs_->addTab(page, QString::fromUtf8(caption ? caption : ""));
    tabs__.push_back(std::make_unique<CXTPRibbonTab>(bars_, page, nID, CString(caption)));
    return tabs__.back().get();
}

// With duplicate IDs the tab added first is found. The bar keeps ownership of the result.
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

// Matches by page pointer instead of index, so the two lists need not be in the same order.
// Returns null while no page is current.
CXTPRibbonTab* CXTPRibbonBar::GetSelectedTab() const {
    for (const auto& t : tabs__)
        if (t->GetPage() == tabs_->currentWidget())
            return t.get();
    return nullptr;
}

CXTPControl* CXTPRibbonBar::AddQuickAccessControl(XTPControlType type, UINT nID) {
    // The toolbar makes its own button for the action, so no RibbonButton is created here as in
    // the tab row.
    quick_->addAction(bars_->GetAction(nID));
    quickControls_.push_back(std::make_unique<CXTPControl>(bars_, nID, type));
    quickControls_.back()->SetStyle(xtpButtonIcon);
    return quickControls_.back().get();
}

CXTPControlComboBox* CXTPRibbonBar::AddQuickAccessComboBox(UINT nID) {
    auto box = std::make_unique<CXTPControlComboBox>(bars_, nID);
    // Without a widget the combo box is still kept and returned, but nothing appears in the
    // toolbar.
    if (QWidget* w = box->GetWidget())
        quick_->addWidget(w);
    quickControls_.push_back(std::move(box));
    // The cast holds because the last element is the combo box just added.
    return static_cast<CXTPControlComboBox*>(quickControls_.back().get());
}

CXTPControl* CXTPRibbonBar::AddTabRowControl(XTPControlType type, UINT nID) {
    QWidget* corner = tabs_->cornerWidget(Qt::TopRightCorner);
    // The right corner is created with the first control, and later ones join its row in the order
    // they are added.
    if (corner == nullptr) {
        corner = new QWidget(tabs_);
        auto* row = new QHBoxLayout(corner);
        row->setContentsMargins(0, 0, 2, 0);
        row->setSpacing(0);
        tabs_->setCornerWidget(corner, Qt::TopRightCorner);
    }
    auto control = std::make_unique<CXTPControl>(bars_, nID, type);
    auto* button = new RibbonButton(bars_->GetAction(nID), xtpButtonIcon, corner);
    corner->layout()->addWidget(button);
    control->SetButton(button);
    control->SetFlags(xtpFlagRightAlign);
    tabRow_.push_back(std::move(control));
    // The corner widget is sized again after each addition so that the new button has room.
    corner->adjustSize();
    return tabRow_.back().get();
}

CXTPControl* CXTPRibbonBar::FindTabRowControl(UINT nID) const {
    for (const auto& c : tabRow_)
        if (c->GetID() == nID)
            return c.get();
    return nullptr;
}

void CXTPRibbonBar::SetRibbonMinimized(BOOL minimized) {
    minimized_ = minimized != FALSE;
    // Minimizing caps the height at that of the tab row and hides no page, so the current tab
    // stays selected; QWIDGETSIZE_MAX lifts the cap again.
    tabs_->setMaximumHeight(minimized_ ? tabs_->tabBar()->sizeHint().height() : QWIDGETSIZE_MAX);
}

CXTPControl* CXTPRibbonBar::AddSystemButton(UINT nID, LPCTSTR caption, const CMenu& menu) {
    QWidget* corner = tabs_->cornerWidget(Qt::TopLeftCorner);
    // The left corner and its row are made in AddRibbonBar, and without them there is nowhere to
    // put the button.
    if (!corner || !corner->layout())
        return nullptr;
    auto* button = new QToolButton(corner);
    button->setObjectName("SystemButton");
    button->setText(QString::fromUtf8(caption ? caption : ""));
    button->setToolTip(button->text());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    // The button has no command of its own to run: a click opens the menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet("QToolButton#SystemButton { font-weight: bold; padding: 2px 8px; }");
    auto* popup = new QMenu(button);
    xtp_detail::FillCommandMenu(*bars_, popup, menu);
    button->setMenu(popup);
    // Position 0 puts the button left of the quick-access bar, which is already in the row.
    static_cast<QHBoxLayout*>(corner->layout())->insertWidget(0, button);
    system_ = std::make_unique<CXTPControl>(bars_, nID, xtpControlPopup);
    system_->SetButton(button);
    return system_.get();
}

CXTPRibbonBar* CXTPCommandBars::AddRibbonBar(LPCTSTR) {
    // There is one ribbon for each command bars object; further calls return the existing one.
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
    quick->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* tabs = new QTabWidget(container);
    tabs->setObjectName("RibbonTabs");
    tabs->setDocumentMode(true);
    // The left corner holds the system button (when there is one) and the
    // quick-access bar.
    auto* corner = new QWidget(tabs);
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, 6, 0);
    cornerRow->setSpacing(2);
    cornerRow->addWidget(quick);
    tabs->setCornerWidget(corner, Qt::TopLeftCorner);
    layout->addWidget(tabs);
    // The main window takes the container in place of its menu bar and owns it from then on. With
    // no frame the ribbon is still built, but no window shows it.
    if (mw)
        mw->setMenuWidget(container);
    ribbon_ = std::make_unique<CXTPRibbonBar>(this, tabs, quick);
    return ribbon_.get();
}
