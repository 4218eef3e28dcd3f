// Picker popups over a QToolButton's menu: each choice an entry with a
// drawn sample (a colour swatch, a line of that width, dash or arrow).
#include "xtp/CommandBarPickers.h"

#include "mfc/CFrameWnd.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVariant>

#include <algorithm>

namespace {

// Fills a picker's button with a menu of drawn samples and reports what the user picks. SetChoices
// keeps the list and has AttachPopup build one menu entry per choice, each tied to its index.
// Triggering an entry runs Choose, which stores the value through SetValue, so that ShowValue
// repaints a colour picker's icon, and then sends WM_NOTIFY to the live frame. SetValue on its own
// tells the frame nothing.
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The sample of a choice, 32 x 16.
QIcon Sample(const CXTPControlPicker::Choice& c, UINT pickerId) {
    QPixmap pm(32, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (c.isColour) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(ToQColor(static_cast<COLORREF>(c.value)));
        p.drawRect(QRectF(8.5, 1.5, 15, 13));
        return QIcon(pm);
    }
    QPen pen(QColor(40, 40, 40), 1.5);
    switch (pickerId) {
    case 32869: // line widths
        pen.setWidthF(static_cast<double>(c.value));
        break;
    case 32870: { // dash styles 0 to 4: solid, dash, dot, dash-dot, dash-dot-dot
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                       Qt::DashDotDotLine};
        // A value out of range takes the nearest style, so 7 draws as dash-dot-dot.
        pen.setStyle(styles[std::clamp(static_cast<int>(c.value), 0, 4)]);
        break;
    }
    default:
        break;
    }
    p.setPen(pen);
    p.drawLine(QPointF(2, 8), QPointF(30, 8));
    if (pickerId == 34241) { // arrows 1 to 11: heads at the end, the start or both, open or filled
        const int arrow = static_cast<int>(c.value);
        // The remainder picks the ends and the size of the value the filling: 1 leaves 1, a head
        // at the end only, open; 5 leaves 2, the start only, open; 6 leaves 0, both ends, filled.
        const bool atEnd = arrow % 3 != 2, atStart = arrow % 3 != 1, filled = arrow > 5;
        p.setBrush(filled ? QBrush(QColor(40, 40, 40)) : QBrush(Qt::NoBrush));
        if (atEnd) {
            const QPointF head[] = {{30, 8}, {24, 4}, {24, 12}};
            p.drawPolygon(head, 3);
        }
        if (atStart) {
            const QPointF head[] = {{2, 8}, {8, 4}, {8, 12}};
            p.drawPolygon(head, 3);
        }
    }
    return QIcon(pm);
}

} // namespace

const std::vector<std::pair<COLORREF, const char*>>& PickerPalette() {
    static const std::vector<std::pair<COLORREF, const char*>> palette = {
        {RGB(0, 0, 0), "Black"},          {RGB(128, 128, 128), "Grey"}, {RGB(255, 255, 255), "White"},
        {RGB(192, 0, 0), "Dark Red"},     {RGB(255, 0, 0), "Red"},      {RGB(255, 192, 0), "Orange"},
        {RGB(255, 255, 0), "Yellow"},     {RGB(0, 176, 80), "Green"},   {RGB(0, 255, 0), "Light Green"},
        {RGB(0, 176, 240), "Light Blue"}, {RGB(0, 0, 255), "Blue"},     {RGB(0, 32, 96), "Dark Blue"},
        {RGB(112, 48, 160), "Purple"},
    };
    return palette;
}

CXTPControlPicker::CXTPControlPicker(CXTPCommandBars* bars, UINT id, XTPControlType type, bool colour)
    : CXTPControl(bars, id, type), colour_(colour) {}

void CXTPControlPicker::SetChoices(const std::vector<Choice>& choices) {
    choices_ = choices;
    AttachPopup();
}

void CXTPControlPicker::AttachPopup() {
    QToolButton* button = GetButton();
    // choices_ is kept even without a button, so a later call can still build the menu.
    if (button == nullptr)
        return;
    auto* menu = new QMenu(button);
    for (size_t i = 0; i < choices_.size(); ++i) {
        QAction* a = menu->addAction(Sample(choices_[i], GetID()), choices_[i].caption);
        QObject::connect(a, &QAction::triggered, a, [this, i] { Choose(i); });
    }
    // A tool button does not own the menu given to setMenu, so the old one goes here, while menu()
    // still points to it; otherwise each SetChoices would leave one more menu under the button.
    delete button->menu();
    button->setMenu(menu);
    button->setPopupMode(GetType() == xtpControlSplitButtonPopup ? QToolButton::MenuButtonPopup
                                                                 : QToolButton::InstantPopup);
    ShowValue();
}

void CXTPControlPicker::SetValue(long value) {
    value_ = value;
    ShowValue();
}

void CXTPControlPicker::Choose(size_t index) {
    if (index >= choices_.size())
        return;
    // The value is set before the frame is told, so a handler that reads the control through
    // pControl finds the new choice.
    SetValue(choices_[index].value);
    CFrameWnd* frame = Bars()->GetLiveSite();
    if (frame == nullptr)
        return;
    NMXTPCONTROL notify;
    notify.hdr.hwndFrom = frame->m_hWnd;
    // The frame hears the command of the choice, not the id of the picker.
    notify.hdr.idFrom = choices_[index].command;
    notify.hdr.code = kExecuteNotification;
    notify.pControl = this;
    frame->SendMessage(WM_NOTIFY, choices_[index].command, reinterpret_cast<LPARAM>(&notify));
}

void CXTPControlPicker::ShowValue() {
    if (!colour_)
        return;
    // The command's picture with the colour as a bar under it.
    QAction* action = GetAction();
    // The plain icon is put aside on the action at the first call; drawing from it each time keeps
    // the old colour bar out of the new picture.
    QIcon base = action->property("xtpPickerBase").value<QIcon>();
    if (base.isNull()) {
        base = action->icon();
        action->setProperty("xtpPickerBase", base);
    }
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(0, 0, base.pixmap(16, 16));
    p.fillRect(QRect(0, 13, 16, 3), ToQColor(GetColor()));
    p.setPen(QColor(90, 90, 90, 160));
    p.drawRect(QRect(0, 13, 15, 2));
    action->setIcon(QIcon(pm));
}
