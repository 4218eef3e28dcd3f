// The colour picker button over a QToolButton with a palette menu.
#include "xtp/ColorPicker.h"

#include <QColorDialog>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {
// A COLORREF keeps red in its lowest byte, so 0x407FFF gives red 0xFF, green 0x7F, blue 0x40,
// which the menu lists as #FF7F40.
QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
// The inverse of ToQColor; alpha is dropped and the top byte stays zero.
COLORREF FromQColor(const QColor& c) {
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}
QIcon Swatch(COLORREF c) {
    QPixmap pix(16, 16);
    pix.fill(ToQColor(c));
    return QIcon(pix);
}
} // namespace

QWidget* CXTPColorPicker::CreateWidget(QWidget* parent, DWORD) {
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    static const COLORREF palette[] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x0000FF, 0x00FF00,
                                       0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00007F, 0x007F00,
                                       0x7F0000, 0x007F7F, 0x7F007F, 0x7F7F00, 0x407FFF, 0x00C000};
    for (COLORREF c : palette) {
        QAction* a = menu->addAction(Swatch(c), ToQColor(c).name().toUpper());
        // The button is the connection's context, so the connection ends with the button; c is
        // captured by value because it changes on each pass.
        QObject::connect(a, &QAction::triggered, button, [this, c] { ChooseColor(c); });
    }
    menu->addSeparator();
    QAction* more = menu->addAction("More Colors...");
    QObject::connect(more, &QAction::triggered, button, [this, button] {
        const QColor chosen = QColorDialog::getColor(ToQColor(m_color), button);
        // Cancelling the dialog returns an invalid colour; the current one then stays and the
        // parent hears nothing.
        if (chosen.isValid())
            ChooseColor(FromQColor(chosen));
    });
    button->setMenu(menu);
    return button;
}

BOOL CXTPColorPicker::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                             UINT nID) {
    if (!CWnd::Create(nullptr, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // The swatch needs the button, which exists only after CWnd::Create; this also shows a colour
    // set earlier.
    Paint();
    return TRUE;
}

void CXTPColorPicker::SetColor(COLORREF color) {
    m_color = color;
    Paint();
}

// The path for the user's picks: unlike SetColor alone, it notifies the parent, and it stores the
// colour first so that a handler already finds the new one.
void CXTPColorPicker::ChooseColor(COLORREF color) {
    SetColor(color);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CPN_XTP_SELENDOK),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CXTPColorPicker::Paint() {
    if (auto* button = qobject_cast<QToolButton*>(GetWidget()))
        button->setIcon(Swatch(m_color));
}
