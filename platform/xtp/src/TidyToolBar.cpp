// The floating map toolbar over a QToolBar that is a child of the frame's
// window: framed, one row, never moved by the mouse, raised on a click.
#include "xtp/TidyToolBar.h"

#include "xtp/CommandBars.h"

#include "mfc/CMenu.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>
#include <QToolButton>

namespace {
// Raises the bar before a click reaches the button under it.
class RaiseOnPress : public QObject {
public:
    // The filter is a child of the bar it raises, so it is destroyed with the bar and its raw
    // pointer is not used after that.
    RaiseOnPress(QWidget* bar) : QObject(bar), bar_(bar) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress)
            bar_->raise();
        // Passing each event on lets the press that raised the bar still reach the button, so one
        // click does both.
        return false;
    }

private:
    QWidget* bar_;
};
} // namespace

CTidyToolBar::CTidyToolBar(CXTPCommandBars* bars, const CString& title) : bars_(bars), title_(title) {}

CTidyToolBar::~CTidyToolBar() {
    // Deletes the filter and the overflow connection along with the bar. A bar that was never
    // loaded is null here, and deleting null does nothing.
    delete bar_.data();
}

// Builds the bar once: a second call, an empty list or a null parent returns false and changes
// nothing. An id of 0 stands for a separator.
bool CTidyToolBar::LoadToolBar(QWidget* parent, const std::vector<UINT>& ids) {
    if (!bars_ || !parent || ids.empty() || bar_)
        return false;
    auto* bar = new QToolBar(title_.ToQString(), parent);
    bar->setObjectName(title_.ToQString());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setOrientation(Qt::Horizontal);
    bar->setIconSize(QSize(16, 16));
    // A button shows its caption beside its icon unless the bar's owner
    // styles it otherwise.
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(
        "QToolBar { border: 2px solid palette(mid); background: palette(window); padding: 1px; }");
    auto* raiser = new RaiseOnPress(bar);
    bar->installEventFilter(raiser);
    for (UINT id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = bars_->GetAction(id);
        // The icon is set on the action itself, so other widgets showing that action get it too.
        // An action that already has an icon keeps it.
        if (a->icon().isNull())
            a->setIcon(bars_->GetIcon(id));
        if (a->icon().isNull() && a->text().isEmpty())
            continue; // a button with nothing to show is left out
        bar->addAction(a);
        // Only buttons really placed are recorded, so separators and skipped ids cannot turn up in
        // the overflow menu.
        buttons_.emplace_back(id, a);
        // A press on a button goes to the button and not to the bar behind it, so each button
        // needs the filter as well.
        if (QWidget* w = bar->widgetForAction(a))
            w->installEventFilter(raiser);
    }
    // The bar's overflow button lists the buttons that did not fit as a
    // menu of their commands, in bar order.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        // Receivers already connected to clicked are dropped first, so that a click opens only the
        // menu from ShowOverflow.
        QObject::disconnect(more, &QToolButton::clicked, nullptr, nullptr);
        more->setCheckable(false);
        QObject::connect(more, &QToolButton::clicked, bar, [this, more] { ShowOverflow(more); });
    }
    bar->adjustSize();
    // A SetVisible call made before loading was kept in hidden_ and takes effect here.
    bar->setVisible(!hidden_);
    bar_ = bar;
    return true;
}

void CTidyToolBar::SetVisible(bool visible) {
    hidden_ = !visible;
    if (!bar_)
        return;
    bar_->setVisible(visible);
    if (visible)
        bar_->raise();
}

QToolButton* CTidyToolBar::GetButton(UINT id) const {
    if (!bar_ || !bars_ || !bars_->HasAction(id))
        return nullptr;
    // An action that is not on this bar has no widget here, and the cast of null gives null.
    return qobject_cast<QToolButton*>(bar_->widgetForAction(bars_->GetAction(id)));
}

QSize CTidyToolBar::GetSize() const {
    return bar_ ? bar_->sizeHint() : QSize();
}

void CTidyToolBar::MoveTo(const QPoint& screenTopLeft, QSize size) {
    if (!bar_)
        return;
    QWidget* parent = bar_->parentWidget();
    // A default QSize is invalid (-1 by -1) and so asks for the bar's own preferred size.
    bar_->resize(size.isValid() ? size : bar_->sizeHint());
    // A child widget is placed in its parent's coordinates, so the screen point is converted
    // first. GetScreenPos does the reverse.
    bar_->move(parent ? parent->mapFromGlobal(screenTopLeft) : screenTopLeft);
    bar_->update();
}

std::vector<UINT> CTidyToolBar::GetOverflowCommands() const {
    std::vector<UINT> hidden;
    if (!bar_)
        return hidden;
    for (const auto& [id, action] : buttons_) {
        const QWidget* w = bar_->widgetForAction(action);
        // A button that did not fit is invisible while its action is still visible. A button whose
        // command was hidden on purpose fails the second test and is not listed.
        if (w && !w->isVisible() && action->isVisible())
            hidden.push_back(id);
    }
    return hidden;
}

void CTidyToolBar::ShowOverflow(QToolButton* more) {
    const std::vector<UINT> hidden = GetOverflowCommands();
    if (hidden.empty())
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    for (UINT id : hidden) {
        const QAction* a = bars_->GetAction(id);
        menu.AppendMenu(MF_STRING | (a->isEnabled() ? 0 : MF_GRAYED), id,
                        CString(a->text().remove(QLatin1Char('&')).toStdString().c_str()));
    }
    const QPoint at = more->mapToGlobal(QPoint(0, more->height()));
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is closed without a
    // choice, so the command is run here through its action.
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, at.x(), at.y(), nullptr);
    if (chosen != 0 && bars_->HasAction(chosen))
        bars_->GetAction(chosen)->trigger();
}

QPoint CTidyToolBar::GetScreenPos() const {
    if (!bar_)
        return {};
    QWidget* parent = bar_->parentWidget();
    return parent ? parent->mapToGlobal(bar_->pos()) : bar_->pos();
}

QWidget* CTidyToolBar::GetWidget() const {
    return bar_;
}
