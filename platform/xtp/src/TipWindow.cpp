// The hover-tip popup over a Qt label with the tool-tip look.
#include "xtp/TipWindow.h"

#include "mfc/CWnd.h"

#include <QLabel>

CXTTipWindowEx::CXTTipWindowEx() = default;

CXTTipWindowEx::~CXTTipWindowEx() {
    DestroyWindow();
}

BOOL CXTTipWindowEx::Create(CWnd* owner) {
    if (m_label)
        return TRUE;
    QWidget* parent = owner ? owner->GetWidget() : nullptr;
    if (!parent)
        return FALSE;
    // A tool window of the owner's top-level window: it floats over the view
    // without taking the focus from it.
    m_label = new QLabel(parent->window(), Qt::ToolTip | Qt::FramelessWindowHint);
    m_label->setObjectName("MapTipWindow");
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMargin(4);
    m_label->setStyleSheet("QLabel#MapTipWindow { background: #ffffe1; border: 1px solid #767676; }");
    m_label->hide();
    return TRUE;
}

void CXTTipWindowEx::DestroyWindow() {
    if (m_label)
        delete m_label.data();
}

void CXTTipWindowEx::ShowTip(const CString& text, POINT screen) {
    if (!m_label)
        return;
    if (text.IsEmpty()) {
        HideTip();
        return;
    }
    m_label->setText(text.ToQString());
    m_label->adjustSize();
    m_label->move(screen.x, screen.y);
    m_label->show();
    m_label->raise();
}

void CXTTipWindowEx::HideTip() {
    if (m_label)
        m_label->hide();
}

bool CXTTipWindowEx::IsShown() const {
    return m_label && m_label->isVisible();
}

CString CXTTipWindowEx::GetText() const {
    return m_label ? CString(m_label->text()) : CString();
}
