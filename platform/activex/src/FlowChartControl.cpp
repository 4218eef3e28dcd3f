// Painting and mouse handling of the flow-chart control.
#include "activex/FlowChartControl.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <string_view>

namespace activex {

namespace {
constexpr int kPad = 40;

// Where a line from the box's centre towards target leaves the box (its
// outline for a diamond, its rectangle otherwise).
QPointF EdgePoint(const FlowBox& box, const QPointF& target) {
    const QRectF r(box.rect);
    const QPointF c = r.center();
    const QPointF d = target - c;
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return c;
    const double hw = r.width() / 2.0, hh = r.height() / 2.0;
    if (box.shape == kShapeDiamond)
        return c + d / (std::abs(d.x()) / hw + std::abs(d.y()) / hh);
    const double sx = d.x() != 0 ? hw / std::abs(d.x()) : 1e9;
    const double sy = d.y() != 0 ? hh / std::abs(d.y()) : 1e9;
    return c + d * std::min(sx, sy);
}

QPainterPath ShapePath(const FlowBox& box) {
    QPainterPath path;
    const QRectF r(box.rect);
    switch (box.shape) {
    case kShapeDiamond:
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.center().x(), r.bottom());
        path.lineTo(r.left(), r.center().y());
        path.closeSubpath();
        break;
    case kShapeTerminator:
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        break;
    case kShapeStart:
        path.addEllipse(r);
        break;
    case kShapeJump: {
        const double slant = std::min(15.0, r.width() / 5);
        path.moveTo(r.left() + slant, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right() - slant, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    }
    default:
        path.addRect(r);
    }
    return path;
}

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + ab * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}
} // namespace

FlowChartControl::FlowChartControl(QWidget* parent) : QWidget(parent) {
    setObjectName("FlowChartControl");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMouseTracking(false);
}

bool FlowChartControl::LoadText(const std::string& text) {
    if (text.empty()) {
        RemoveAll();
        return true;
    }
    if (!m_drawing.Load(text))
        return false;
    m_undo.clear();
    m_redo.clear();
    ClearSelection();
    Refresh();
    return true;
}

namespace {
constexpr char kClipboardFormat[] = "application/x-mapdesk-flowchart";
}

bool FlowChartControl::Copy() {
    if (m_selectedBoxes.empty())
        return false;
    auto* data = new QMimeData;
    data->setData(kClipboardFormat, QByteArray::fromStdString(m_drawing.SaveBoxes(m_selectedBoxes)));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool FlowChartControl::Cut() {
    if (m_selectedBoxes.empty())
        return false;
    Checkpoint();
    Copy();
    for (int key : std::set<int>(m_selectedBoxes))
        m_drawing.DeleteBox(key);
    ClearSelection();
    Refresh();
    return true;
}

std::vector<int> FlowChartControl::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kClipboardFormat))
        return {};
    Checkpoint();
    const std::vector<int> added = m_drawing.Merge(data->data(kClipboardFormat).toStdString());
    ClearSelection();
    for (int key : added)
        Select(key);
    Refresh();
    return added;
}

void FlowChartControl::Checkpoint() {
    // A long session does not keep every drawing it ever had.
    constexpr size_t kUndoDepth = 100;
    m_undo.push_back(m_drawing.Save());
    if (m_undo.size() > kUndoDepth)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

bool FlowChartControl::Undo() {
    return StepBack(m_undo, m_redo);
}

bool FlowChartControl::Redo() {
    return StepBack(m_redo, m_undo);
}

// Takes the drawing kept last in from, keeping the present one in to.
bool FlowChartControl::StepBack(std::vector<std::string>& from, std::vector<std::string>& to) {
    if (from.empty())
        return false;
    to.push_back(m_drawing.Save());
    m_drawing.Load(from.back());
    from.pop_back();
    ClearSelection();
    Refresh();
    return true;
}

void FlowChartControl::RemoveAll() {
    m_undo.clear();
    m_redo.clear();
    m_drawing.Clear();
    ClearSelection();
    Refresh();
}

std::vector<int> FlowChartControl::SelectedBoxesInOrder() const {
    std::vector<int> keys;
    for (const FlowBox& b : m_drawing.Boxes())
        if (m_selectedBoxes.count(b.key))
            keys.push_back(b.key);
    return keys;
}

void FlowChartControl::Select(int key) {
    if (m_drawing.Box(key))
        m_selectedBoxes.insert(key);
    else if (m_drawing.Arrow(key))
        m_selectedArrows.insert(key);
    update();
}

void FlowChartControl::Unselect(int key) {
    m_selectedBoxes.erase(key);
    m_selectedArrows.erase(key);
    update();
}

void FlowChartControl::ClearSelection() {
    m_selectedBoxes.clear();
    m_selectedArrows.clear();
    update();
}

QSize FlowChartControl::sizeHint() const {
    const QRect b = m_drawing.Bounds();
    return QSize(std::max(b.right() + kPad, 400), std::max(b.bottom() + kPad, 300));
}

void FlowChartControl::Refresh() {
    // The widget grows with the drawing so a scroll area around it scrolls.
    const QSize want = sizeHint();
    if (parentWidget())
        resize(std::max(want.width(), parentWidget()->width()),
               std::max(want.height(), parentWidget()->height()));
    update();
}

int FlowChartControl::ArrowAt(const QPoint& point) const {
    for (const FlowArrow& a : m_drawing.Arrows()) {
        const FlowBox* from = m_drawing.Box(a.origin);
        const FlowBox* to = m_drawing.Box(a.destination);
        if (!from || !to)
            continue;
        const QPointF p1 = EdgePoint(*from, QRectF(to->rect).center());
        const QPointF p2 = EdgePoint(*to, QRectF(from->rect).center());
        if (DistanceToSegment(point, p1, p2) < 4)
            return a.key;
    }
    return 0;
}

void FlowChartControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const FlowArrow& a : m_drawing.Arrows()) {
        const FlowBox* from = m_drawing.Box(a.origin);
        const FlowBox* to = m_drawing.Box(a.destination);
        if (!from || !to)
            continue;
        const QPointF p1 = EdgePoint(*from, QRectF(to->rect).center());
        const QPointF p2 = EdgePoint(*to, QRectF(from->rect).center());
        const bool selected = m_selectedArrows.count(a.key) > 0;
        p.setPen(QPen(selected ? QColor(0, 90, 200) : Qt::black, selected ? 2 : 1));
        p.drawLine(p1, p2);
        const double angle = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
        const QPointF h1 = p2 - QPointF(std::cos(angle - 0.4) * 10, std::sin(angle - 0.4) * 10);
        const QPointF h2 = p2 - QPointF(std::cos(angle + 0.4) * 10, std::sin(angle + 0.4) * 10);
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygonF({p2, h1, h2}));
        if (!a.label.empty()) {
            // Near the origin, above the line, so it names the branch it leaves on.
            const QPointF at = p1 + (p2 - p1) * 0.35;
            p.drawText(QRectF(at.x() + 2, at.y() - 18, 60, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(a.label));
        }
    }
    if (m_drawingArrow) {
        if (const FlowBox* from = m_drawing.Box(m_pressedBox)) {
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.drawLine(QRectF(from->rect).center(), m_lastPoint);
        }
    }
    for (const FlowBox& b : m_drawing.Boxes()) {
        const bool selected = m_selectedBoxes.count(b.key) > 0;
        p.setBrush(b.shape == kShapeDiamond ? QColor(255, 246, 214) : QColor(226, 238, 252));
        p.setPen(QPen(selected ? QColor(0, 90, 200) : Qt::black, selected ? 2.5 : 1));
        p.drawPath(ShapePath(b));
        p.setPen(Qt::black);
        const QRect inner = b.rect.adjusted(b.shape == kShapeDiamond ? b.rect.width() / 6 : 4, 2,
                                            b.shape == kShapeDiamond ? -b.rect.width() / 6 : -4, -2);
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(b.text));
    }
}

void FlowChartControl::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_pressPoint = m_lastPoint = pos;
    m_moved = false;
    const FlowBox* box = m_drawing.BoxAt(pos);
    m_pressedBox = box ? box->key : 0;
    m_beforeMove = box ? m_drawing.Save() : std::string();
    const bool add = event->modifiers() & Qt::ControlModifier;
    if (!box && m_mode == kDrawBoxes && m_editable) {
        Checkpoint();
        const int key = m_drawing.AddBox(
            QRect(pos, m_drawShape == kShapeDiamond ? QSize(140, 50) : QSize(100, 30)), m_drawShape);
        Q_EMIT boxCreated(key);
        ClearSelection();
        Select(key);
        Refresh();
        Q_EMIT drawingChanged();
        return;
    }
    m_drawingArrow = box && m_editable && (m_mode == kDrawArrows || (event->modifiers() & Qt::ShiftModifier));
    if (m_drawingArrow)
        return;
    if (box) {
        if (!add && !m_selectedBoxes.count(box->key))
            ClearSelection();
        if (add && m_selectedBoxes.count(box->key))
            Unselect(box->key);
        else
            Select(box->key);
    } else if (int arrow = ArrowAt(pos)) {
        if (!add)
            ClearSelection();
        Select(arrow);
    } else if (!add) {
        ClearSelection();
    }
}

void FlowChartControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_drawingArrow) {
        m_lastPoint = pos;
        update();
        return;
    }
    if (!m_pressedBox || !m_editable || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = pos - m_lastPoint;
    m_lastPoint = pos;
    if (delta.isNull())
        return;
    m_moved = true;
    for (int key : m_selectedBoxes)
        if (FlowBox* b = m_drawing.Box(key))
            b->rect.translate(delta);
    // Nothing is dragged past the top or left edge.
    for (int key : m_selectedBoxes)
        if (FlowBox* b = m_drawing.Box(key))
            b->rect.moveTo(std::max(b->rect.left(), 0), std::max(b->rect.top(), 0));
    update();
}

void FlowChartControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_drawingArrow) {
        m_drawingArrow = false;
        const FlowBox* to = m_drawing.BoxAt(pos);
        if (to && to->key != m_pressedBox && (!canStartArrow || canStartArrow(m_pressedBox))) {
            Checkpoint();
            if (auto key = m_drawing.AddArrow(m_pressedBox, to->key)) {
                Q_EMIT arrowCreated(*key);
                Q_EMIT drawingChanged();
            }
        }
        m_pressedBox = 0;
        update();
        return;
    }
    if (m_moved) {
        m_undo.push_back(m_beforeMove);
        m_redo.clear();
        Refresh();
        Q_EMIT drawingChanged();
    }
    m_pressedBox = 0;
    m_moved = false;
}

void FlowChartControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const FlowBox* box = m_drawing.BoxAt(event->position().toPoint()); box && m_editable)
        EditText(box->key);
}

void FlowChartControl::EditText(int key) {
    FlowBox* box = m_drawing.Box(key);
    if (!box)
        return;
    auto* edit = new QLineEdit(QString::fromStdString(box->text), this);
    edit->setObjectName("FlowChartTextEdit");
    edit->setGeometry(box->rect.adjusted(2, 2, -2, -2));
    edit->setAlignment(Qt::AlignCenter);
    edit->selectAll();
    edit->show();
    edit->setFocus();
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
        // Finishing can be reported twice (return, then the focus leaving).
        if (!edit->isVisible())
            return;
        edit->hide();
        edit->deleteLater();
        FlowBox* target = m_drawing.Box(key);
        if (!target)
            return;
        const std::string old = target->text;
        if (old != edit->text().toStdString())
            Checkpoint();
        target->text = edit->text().toStdString();
        update();
        Q_EMIT boxTextEdited(key, old, target->text);
    });
}

void FlowChartControl::contextMenuEvent(QContextMenuEvent* event) {
    const FlowBox* box = m_drawing.BoxAt(event->pos());
    if (box && !m_selectedBoxes.count(box->key)) {
        ClearSelection();
        Select(box->key);
    }
    Q_EMIT contextMenuAt(box ? box->key : 0, event->globalPos());
}

bool FlowChartControl::event(QEvent* event) {
    // The chart's own keys reach it even where the window has shortcuts for
    // them (the studio's Edit menu); the frame's keys (Ctrl+S, Ctrl+O, ...)
    // stay the frame's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (key->key() == Qt::Key_Delete ||
            (ctrl &&
             std::string_view("ZYAXCV").find(static_cast<char>(key->key())) != std::string_view::npos &&
             key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void FlowChartControl::keyPressEvent(QKeyEvent* event) {
    Q_EMIT keyPressed(event->key(), event->modifiers());
}

} // namespace activex
