// The flow-chart control: loading, clipboard, undo, selection, zoom and
// the mouse and keys (its drawing is in FlowChartPaint.cpp).
#include "activex/FlowChartControl.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <string_view>

namespace activex {

namespace {
// Room kept right of and below the drawing.
constexpr int kPad = 40;
} // namespace

FlowChartControl::FlowChartControl(QWidget* parent) : QWidget(parent) {
    setObjectName("FlowChartControl");
    // Strong focus takes in both Tab and clicks, and keyPressEvent hears nothing without focus.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMouseTracking(false);
}

// Empty text goes to RemoveAll, not to the parser. After a successful load the history and the
// selection are dropped, because both refer to the drawing just replaced; a failed load returns
// before touching either.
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
// Copy, Paste and CanPaste must agree on this name; plain text on the clipboard does not count as
// a chart.
constexpr char kClipboardFormat[] = "application/x-mapdesk-flowchart";
}

// Only boxes count: with nothing but arrows selected, this returns false and leaves the clipboard
// as it was.
bool FlowChartControl::Copy() {
    if (m_selectedBoxes.empty())
        return false;
    auto* data = new QMimeData;
    data->setData(kClipboardFormat, QByteArray::fromStdString(m_drawing.SaveBoxes(m_selectedBoxes)));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool FlowChartControl::Cut() {
    if (m_selectedBoxes.empty())
        return false;
    // The drawing is recorded before the first deletion, so one Undo brings back all the boxes
    // together with the arrows that DeleteBox removed along with them.
    Checkpoint();
    Copy();
    for (int key : std::set<int>(m_selectedBoxes))
        m_drawing.DeleteBox(key);
    ClearSelection();
    Refresh();
    return true;
}

bool FlowChartControl::CanPaste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(kClipboardFormat);
}

std::vector<int> FlowChartControl::Paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kClipboardFormat))
        return {};
    Checkpoint();
    const std::vector<int> added = m_drawing.Merge(data->data(kClipboardFormat).toStdString());
    ClearSelection();
    // Select signals each time, so pasting three boxes sends selectionChanged four times, counting
    // the clear before the loop.
    for (int key : added)
        Select(key);
    Refresh();
    return added;
}

void FlowChartControl::Checkpoint() {
    // A long session does not keep every drawing it ever had.
    constexpr size_t kUndoDepth = 100;
    m_undo.push_back(m_drawing.Save());
    // The 101st checkpoint pushes out the oldest one, which keeps the list at 100.
    if (m_undo.size() > kUndoDepth)
        m_undo.erase(m_undo.begin());
    // A new edit starts another line of history, so the steps undone before it can no longer be
    // redone.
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
    // The present drawing is saved before Load overwrites it; this is what lets Undo and Redo
    // share the method with the two lists swapped.
    to.push_back(m_drawing.Save());
    m_drawing.Load(from.back());
    // Load reads the string where it lies in the list, so it can be dropped only afterwards.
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
    // The selection set is sorted by key, so the drawing order has to come from walking the boxes
    // themselves.
    for (const FlowBox& b : m_drawing.Boxes())
        if (m_selectedBoxes.count(b.key))
            keys.push_back(b.key);
    return keys;
}

// The key is looked up among the boxes first, then among the arrows. A key that names neither
// selects nothing, but selectionChanged is still sent.
void FlowChartControl::Select(int key) {
    if (m_drawing.Box(key))
        m_selectedBoxes.insert(key);
    else if (m_drawing.Arrow(key))
        m_selectedArrows.insert(key);
    update();
    Q_EMIT selectionChanged();
}

void FlowChartControl::Unselect(int key) {
    m_selectedBoxes.erase(key);
    m_selectedArrows.erase(key);
    update();
    Q_EMIT selectionChanged();
}

void FlowChartControl::ClearSelection() {
    m_selectedBoxes.clear();
    m_selectedArrows.clear();
    update();
    Q_EMIT selectionChanged();
}

QSize FlowChartControl::sizeHint() const {
    const QRect b = m_drawing.Bounds();
    // The pad is scaled with the drawing: a right edge at 500 and a zoom of 200 give (500 + 40) *
    // 200 / 100 = 1080 pixels. The result never falls below 400 by 300.
    return QSize(std::max((b.right() + kPad) * m_zoom / 100, 400),
                 std::max((b.bottom() + kPad) * m_zoom / 100, 300));
}

// Boxes and hit tests use drawing units, so mouse positions pass through here first: at 150
// percent, window x 300 is drawing x 200.
QPoint FlowChartControl::ToDrawing(const QPointF& point) const {
    return (point * 100.0 / m_zoom).toPoint();
}

void FlowChartControl::SetZoom(int percent) {
    // The clamp also keeps m_zoom above zero, which ToDrawing relies on when it divides by it.
    // ZoomIn from 390 therefore ends at 400, not 415.
    m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    Refresh();
}

void FlowChartControl::ZoomIn() {
    SetZoom(m_zoom + 25);
}

void FlowChartControl::ZoomOut() {
    SetZoom(m_zoom - 25);
}

void FlowChartControl::ZoomToFit() {
    const QRect b = m_drawing.Bounds();
    QWidget* view = parentWidget();
    if (b.isEmpty() || !view) {
        SetZoom(100);
        return;
    }
    // The fit is measured from the origin, not from the left edge of the bounds. A drawing ending
    // at 760 by 360 in a 400 by 300 parent gives 400 / 800 = 0.5 and 300 / 400 = 0.75, and the
    // smaller one sets the zoom to 50.
    const double across = static_cast<double>(view->width()) / (b.right() + kPad);
    const double down = static_cast<double>(view->height()) / (b.bottom() + kPad);
    SetZoom(static_cast<int>(std::min(across, down) * 100));
}

void FlowChartControl::UpdateCursor() {
    if (m_mode == kPan)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

// The wheel scrolls ten pixels a notch, sideways with Shift.
void FlowChartControl::wheelEvent(QWheelEvent* event) {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            // A wheel notch is 120 units of angle, so 240 gives 20 pixels. Turning the wheel away
            // from the user is positive and lowers the bar's value.
            const int step = (event->angleDelta().y() / 120) * 10;
            QScrollBar* bar = event->modifiers() == Qt::ShiftModifier ? area->horizontalScrollBar()
                                                                      : area->verticalScrollBar();
            bar->setValue(std::max(0, bar->value() - step));
            event->accept();
            return;
        }
    QWidget::wheelEvent(event);
}

void FlowChartControl::Refresh() {
    // The widget grows with the drawing so a scroll area around it scrolls.
    const QSize want = sizeHint();
    // The widget is at least as large as its parent, so clicks in the blank area around a small
    // drawing still reach it. Without a parent its size is left alone.
    if (parentWidget())
        resize(std::max(want.width(), parentWidget()->width()),
               std::max(want.height(), parentWidget()->height()));
    update();
}

// The press decides what the drag will be: a pan, a new box, an arrow, or a selection that may be
// moved. The move and release handlers go by the members set here.
void FlowChartControl::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_mode == kPan) {
        // Global coordinates are needed because scrolling shifts the widget under the pointer,
        // which would change its local position as well.
        m_panFrom = event->globalPosition().toPoint();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPoint pos = ToDrawing(event->position());
    m_pressPoint = m_lastPoint = pos;
    m_moved = false;
    const FlowBox* box = m_drawing.BoxAt(pos);
    m_pressedBox = box ? box->key : 0;
    // The drawing is saved now because a drag changes the boxes as it goes; the release puts this
    // text on the undo list only if something moved.
    m_beforeMove = box ? m_drawing.Save() : std::string();
    const bool add = event->modifiers() & Qt::ControlModifier;
    // The new box has its top left corner at the press. m_pressedBox is 0 here, so dragging on
    // does not move it.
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
    // Shift starts an arrow from a box in the other modes too. The early return below leaves the
    // selection alone, and canStartArrow is asked only on release.
    m_drawingArrow = box && m_editable && (m_mode == kDrawArrows || (event->modifiers() & Qt::ShiftModifier));
    if (m_drawingArrow)
        return;
    if (box) {
        // Pressing a box that is already selected keeps the whole selection, so that a group can
        // be dragged by any of its boxes.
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
    if (m_mode == kPan) {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint now = event->globalPosition().toPoint();
        const QPoint delta = now - m_panFrom;
        m_panFrom = now;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                // The bars move against the pointer so the drawing follows it: 15 pixels to the
                // right lowers the horizontal value by 15.
                area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - delta.x());
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - delta.y());
                break;
            }
        return;
    }
    const QPoint pos = ToDrawing(event->position());
    if (m_drawingArrow) {
        m_lastPoint = pos;
        update();
        return;
    }
    if (!m_pressedBox || !m_editable || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = pos - m_lastPoint;
    m_lastPoint = pos;
    // Movement too small to change the rounded drawing position is not a move, so a plain click
    // adds no undo step.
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
    // Only a repaint happens during the drag; the widget's size is adjusted once, by Refresh on
    // release.
    update();
}

void FlowChartControl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_mode == kPan) {
        UpdateCursor();
        return;
    }
    const QPoint pos = ToDrawing(event->position());
    if (m_drawingArrow) {
        m_drawingArrow = false;
        const FlowBox* to = m_drawing.BoxAt(pos);
        // A drop on empty space or on the starting box adds nothing, and the owner is not asked.
        // With no canStartArrow set, the arrow is allowed.
        if (to && to->key != m_pressedBox && (!canStartArrow || canStartArrow(m_pressedBox))) {
            Checkpoint();
            if (auto key = m_drawing.AddArrow(m_pressedBox, to->key)) {
                // The route is set before the signals, so their receivers see the finished arrow.
                m_drawing.Arrow(*key)->route = m_arrowRoute;
                Q_EMIT arrowCreated(*key);
                Q_EMIT drawingChanged();
            }
        }
        m_pressedBox = 0;
        update();
        return;
    }
    if (m_moved) {
        // Checkpoint would not do here: it would save the drawing with the boxes already moved.
        m_undo.push_back(m_beforeMove);
        m_redo.clear();
        Refresh();
        Q_EMIT drawingChanged();
    }
    m_pressedBox = 0;
    m_moved = false;
}

void FlowChartControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const FlowBox* box = m_drawing.BoxAt(ToDrawing(event->position())); box && m_editable)
        EditText(box->key);
}

void FlowChartControl::EditText(int key) {
    FlowBox* box = m_drawing.Box(key);
    if (!box)
        return;
    auto* edit = new QLineEdit(QString::fromStdString(box->text), this);
    edit->setObjectName("FlowChartTextEdit");
    const QRect r = box->rect.adjusted(2, 2, -2, -2);
    // The editor is a child widget in window pixels, so the box is scaled: 100 by 30 at (20, 10)
    // under 200 percent gives 192 by 52 at (44, 24).
    edit->setGeometry(QRect(r.topLeft() * m_zoom / 100, r.size() * m_zoom / 100));
    edit->setAlignment(Qt::AlignCenter);
    edit->selectAll();
    edit->show();
    edit->setFocus();
    // The key is captured, not the box pointer, because boxes may be added or removed while the
    // editor is open. If the box has gone by then, the typed text is dropped.
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
        // Finishing can be reported twice (return, then the focus leaving).
        if (!edit->isVisible())
            return;
        edit->hide();
        // The editor is still sending its signal here, so its deletion waits for the event loop.
        edit->deleteLater();
        FlowBox* target = m_drawing.Box(key);
        if (!target)
            return;
        const std::string old = target->text;
        // The checkpoint must come before the assignment below, and an unchanged text records
        // none. boxTextEdited is sent either way.
        if (old != edit->text().toStdString())
            Checkpoint();
        target->text = edit->text().toStdString();
        update();
        Q_EMIT boxTextEdited(key, old, target->text);
    });
}

void FlowChartControl::contextMenuEvent(QContextMenuEvent* event) {
    const FlowBox* box = m_drawing.BoxAt(ToDrawing(event->pos()));
    // A right click on a selected box keeps the group selected for the menu; the signal carries
    // key 0 when no box was hit.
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
        // Accepting the override makes Qt deliver an ordinary key press in place of the shortcut.
        // The range test is needed because the cast keeps only the low byte: Qt::Key_Help,
        // 0x01000058, would pass for X.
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

// No key is acted on here; the owner turns keys into calls such as Undo, Copy or Cut.
void FlowChartControl::keyPressEvent(QKeyEvent* event) {
    Q_EMIT keyPressed(event->key(), event->modifiers());
}

} // namespace activex
