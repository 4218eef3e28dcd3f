// The zoom bar of a map page.
#include "widgetry/CZoomWnd.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

// The click handlers hold a pointer to this object, so the bar must not outlive it.
CZoomWnd::~CZoomWnd() {
    DestroyWindow();
}

// A null parent leaves an existing bar as it is; otherwise the old bar is replaced. The new one
// starts hidden.
bool CZoomWnd::Create(QWidget* parent, StepAction action) {
    if (!parent)
        return false;
    DestroyWindow();
    m_action = std::move(action);
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    m_bar = frame;
    m_bar->setObjectName("zoomWindow");
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, QColor(250, 250, 252, 235));
    m_bar->setPalette(pal);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    const auto button = [this](const char* name, const QString& text, const QString& tip, int step) {
        auto* b = new QToolButton(m_bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // With the bar as context object, deleting it also ends the connection.
        QObject::connect(b, &QToolButton::clicked, m_bar, [this, step] {
            if (m_action)
                m_action(step);
        });
        return b;
    };
    row->addWidget(button(kZoomOutName, QStringLiteral("\u2212"), "Zoom Out", -1));
    m_value = button(kResetName, "100%", "Zoom to 100%", 0);
    // Room for "500%" keeps the button from changing width as shorter values come and go.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance("500%") + 10);
    row->addWidget(m_value);
    row->addWidget(button(kZoomInName, "+", "Zoom In", +1));
    m_bar->adjustSize();
    m_bar->hide();
    return true;
}

void CZoomWnd::DestroyWindow() {
    delete m_bar.data();
    // The value button is a child of the bar and is deleted with it, so SetZoom and GetZoomText
    // must find null from here on.
    m_value = nullptr;
}

// The factor is rounded to a whole percentage: 0.666 shows "67%".
void CZoomWnd::SetZoom(double zoom) {
    if (m_value)
        m_value->setText(QString::number(static_cast<int>(std::lround(zoom * 100))) + "%");
}

QString CZoomWnd::GetZoomText() const {
    return m_value ? m_value->text() : QString();
}
