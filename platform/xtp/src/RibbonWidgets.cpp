// Ribbon buttons, groups and pages over QToolButton and plain widgets.
#include "RibbonWidgets.h"

#include <QAction>
#include <QActionEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdlib>

namespace xtp_detail {

namespace {
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kGroupSpacing = 2;
} // namespace

// "Paste Special Now" has 17 characters, so the middle is 8; the blanks at 5 and 13 lie 3 and 5
// away, and the break falls after "Paste". The blank itself is replaced by the line break.
QString TwoLineCaption(const QString& caption) {
    const QString text = caption.trimmed();
    // Ten characters or fewer stay on one line even when they contain blanks.
    if (text.size() <= 10)
        return text;
    int best = -1;
    // The strict comparison keeps the earlier of two blanks equally far from the middle.
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    if (best < 0)
        return text;
    return text.left(best) + '\n' + text.mid(best + 1);
}

// "Save &As...\tF12" becomes "Save As". The part after the tab goes first, since the dots are at
// the end only once it is gone.
QString ButtonCaption(const QString& text) {
    QString caption = text;
    const int tab = caption.indexOf('\t');
    if (tab >= 0)
        caption.truncate(tab);
    if (caption.endsWith("..."))
        caption.chop(3);
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        // A single ampersand is dropped and a doubled one gives one literal character, so "R&&D"
        // shows as "R&D". An ampersand at the very end is kept.
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out.trimmed();
}

// ---- buttons ---------------------------------------------------------------

RibbonButton::RibbonButton(QAction* action, XTPButtonStyle style, QWidget* parent)
    : QToolButton(parent), style_(style) {
    setAutoRaise(true);
    // The action must be set before the style, because SetButtonStyle ends in ApplyAction, which
    // does nothing without a default action.
    setDefaultAction(action);
    SetButtonStyle(style);
}

void RibbonButton::SetButtonStyle(XTPButtonStyle style) {
    // The automatic style is resolved here and never stored, so ButtonStyle reports the style in
    // effect.
    style_ = style == xtpButtonAutomatic ? xtpButtonIconAndCaption : style;
    switch (style_) {
    case xtpButtonIconAndCaptionBelow:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(kLargeIcon, kLargeIcon));
        break;
    case xtpButtonIcon:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(kSmallIcon, kSmallIcon));
        break;
    case xtpButtonCaption:
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    default:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(kSmallIcon, kSmallIcon));
        break;
    }
    // The whole caption or nothing: the layout may not squeeze a button.
    setSizePolicy(QSizePolicy::Fixed, IsLarge() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // The caption's line breaks and the minimum size both depend on the style, so they are worked
    // out again.
    ApplyAction();
}

void RibbonButton::actionEvent(QActionEvent* event) {
    // The base class goes first: on a change it copies the action's raw text and tip into the
    // button, and ApplyAction then has to put the cleaned caption back.
    QToolButton::actionEvent(event);
    if (event->action() == defaultAction())
        ApplyAction();
}

void RibbonButton::ApplyAction() {
    QAction* a = defaultAction();
    if (a == nullptr)
        return;
    const QString caption = ButtonCaption(a->text());
    setText(IsLarge() ? TwoLineCaption(caption) : caption);
    setToolTip(a->property(kNoTipProperty).toBool() ? QString() : a->toolTip());
    // An action hidden by its update handler hides its button.
    setHidden(!a->isVisible());
    // Taken after the text is set, so that the minimum matches the new caption.
    setMinimumSize(sizeHint());
    updateGeometry();
}

// ---- groups ----------------------------------------------------------------

RibbonGroupWidget::RibbonGroupWidget(const QString& caption, QWidget* parent)
    : QWidget(parent), content_(new QWidget(this)), grid_(new QGridLayout(content_)),
      caption_(new QLabel(caption, this)), reduced_(new QToolButton(this)), popup_(new QMenu(reduced_)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 3, 1);
    column->setSpacing(1);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(1);
    grid_->setVerticalSpacing(0);
    grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(content_, 1);
    caption_->setAlignment(Qt::AlignHCenter);
    caption_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(caption_);
    reduced_->setText(TwoLineCaption(caption));
    reduced_->setToolTip(caption);
    reduced_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    reduced_->setIconSize(QSize(kLargeIcon, kLargeIcon));
    reduced_->setAutoRaise(true);
    reduced_->setPopupMode(QToolButton::InstantPopup);
    reduced_->setMenu(popup_);
    reduced_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    reduced_->setMinimumSize(reduced_->sizeHint());
    reduced_->hide();
    column->addWidget(reduced_, 1);
    // The popup is emptied and rebuilt at each opening, so it reflects the commands and their
    // visibility at that moment.
    QObject::connect(popup_, &QMenu::aboutToShow, popup_, [this] {
        popup_->clear();
        if (build_)
            build_(popup_);
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void RibbonGroupWidget::SetReduced(bool reduced) {
    // Fit calls this for every group on each pass; leaving early avoids needless visibility
    // changes and the layout requests they cause.
    if (reduced == isReduced_)
        return;
    isReduced_ = reduced;
    if (reduced && iconSource_) {
        reduced_->setIcon(iconSource_());
        // The icon may change the button's preferred size, so the minimum is taken again.
        reduced_->setMinimumSize(reduced_->sizeHint());
    }
    content_->setVisible(!reduced);
    caption_->setVisible(!reduced);
    reduced_->setVisible(reduced);
}

// Uses the size hints, not the current width, so Fit can ask for the full width even while the
// group is reduced.
int RibbonGroupWidget::FullWidth() const {
    const QMargins m = layout()->contentsMargins();
    return std::max(grid_->sizeHint().width(), caption_->sizeHint().width()) + m.left() + m.right();
}

int RibbonGroupWidget::ReducedWidth() const {
    const QMargins m = layout()->contentsMargins();
    return reduced_->sizeHint().width() + m.left() + m.right();
}

void RibbonGroupWidget::paintEvent(QPaintEvent*) {
    // A thin line closes the group on its right.
    QPainter p(this);
    QColor line = palette().color(QPalette::Mid);
    line.setAlpha(140);
    p.setPen(line);
    p.drawLine(width() - 1, 4, width() - 1, height() - 4);
}

// ---- pages -----------------------------------------------------------------

RibbonPage::RibbonPage(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(kGroupSpacing);
    // The stretch at the end takes up spare width and keeps the groups packed to the left.
    row->addStretch(1);
}

void RibbonPage::AddGroup(RibbonGroupWidget* group) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->count() - 1, group); // before the stretch
    groups_.push_back(group);
    Fit();
}

void RibbonPage::Fit() {
    // SetReduced shows and hides widgets, which can lead back here through a resize or layout
    // request; the flag stops that recursion.
    if (fitting_)
        return;
    fitting_ = true;
    const QMargins m = layout()->contentsMargins();
    const int available = width() - m.left() - m.right();
    std::vector<int> full, reduced;
    int total = 0;
    for (RibbonGroupWidget* g : groups_) {
        full.push_back(g->FullWidth());
        reduced.push_back(g->ReducedWidth());
        total += full.back() + kGroupSpacing;
    }
    std::vector<bool> reduce(groups_.size(), false);
    // The choice starts from all groups at full width, so groups open again when the page grows.
    // Three groups of 120 full and 50 reduced need 366 with spacing; with 300 available, reducing
    // the last one gives 296 and the loop stops. If even that is not enough for all of them, every
    // group ends up reduced.
    for (size_t i = groups_.size(); i-- > 0 && total > available;) {
        reduce[i] = true;
        total -= full[i] - reduced[i];
    }
    for (size_t i = 0; i < groups_.size(); ++i)
        groups_[i]->SetReduced(reduce[i]);
    fitting_ = false;
}

// The layout's own minimum follows the groups as they stand now, and would keep the page from
// shrinking to the width at which Fit reduces them. The height is still the layout's.
QSize RibbonPage::minimumSizeHint() const {
    // Every group reduced: the least width the page can take.
    const QMargins m = layout()->contentsMargins();
    int width = m.left() + m.right();
    for (const RibbonGroupWidget* g : groups_)
        width += g->ReducedWidth() + kGroupSpacing;
    return QSize(width, QWidget::minimumSizeHint().height());
}

void RibbonPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Fit();
}

bool RibbonPage::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A button that changes its caption or visibility alters its group's width without resizing
    // the page, so the fit is also checked on layout requests.
    if (event->type() == QEvent::LayoutRequest)
        Fit();
    return handled;
}

} // namespace xtp_detail
