// The flow-chart control: draws a FlowDrawing and lets the user select, move
// and connect its boxes and draw new ones. Its owner decides what an edit
// means (ids, kinds, refusals) through the signals and the arrow check.
#pragma once

#include "activex/FlowDrawing.h"

#include <QWidget>

#include <functional>
#include <set>

class QPainter;

namespace activex {

// Draws arrow head `head` (1 to 11) at tip, the arrow pointing along angle
// (radians): with the pen set, in color where the head is filled.
void PaintArrowHead(QPainter& painter, int head, const QPointF& tip, double angle, const QColor& color);

class FlowChartControl : public QWidget {
    Q_OBJECT
public:
    enum Mode { kPointer = 0, kDrawBoxes = 1, kDrawArrows = 2, kPan = 6 };

    explicit FlowChartControl(QWidget* parent = nullptr);

    FlowDrawing& Drawing() { return m_drawing; }
    const FlowDrawing& Drawing() const { return m_drawing; }
    // Replaces the drawing from its text; false (drawing unchanged) when the
    // text does not parse. An empty text gives an empty drawing.
    bool LoadText(const std::string& text);
    std::string SaveText() const { return m_drawing.Save(); }
    void RemoveAll();

    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    void SetMode(Mode mode) {
        m_mode = mode;
        UpdateCursor();
    }
    Mode GetMode() const { return m_mode; }
    void SetDrawShape(int shape) { m_drawShape = shape; }
    int DrawShape() const { return m_drawShape; }
    // How the arrows drawn next run (FlowArrowRoute).
    void SetArrowRoute(int route) { m_arrowRoute = route; }
    int ArrowRoute() const { return m_arrowRoute; }

    // Zoom in percent of the drawing's own size.
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }
    void ZoomIn();
    void ZoomOut();
    // The whole drawing in the visible part of the window.
    void ZoomToFit();
    static constexpr int kMinZoom = 10, kMaxZoom = 400;

    const std::set<int>& SelectedBoxes() const { return m_selectedBoxes; }
    const std::set<int>& SelectedArrows() const { return m_selectedArrows; }
    // Selected boxes in drawing order (the first is the "first selected").
    std::vector<int> SelectedBoxesInOrder() const;
    void Select(int key);
    void Unselect(int key);
    void ClearSelection();

    // Asked before an arrow is made from a box (the origin key); refusing
    // keeps the drawing as it is.
    std::function<bool(int originKey)> canStartArrow;

    // The selected boxes (with the arrows between them) through the
    // clipboard; Paste selects and returns the boxes it added.
    bool Copy();
    bool Cut();
    std::vector<int> Paste();
    // Whether the clipboard holds boxes of a chart.
    static bool CanPaste();

    // Undo keeps whole drawings: Checkpoint records the drawing as it is
    // before a change (the control does it for its own edits; the owner
    // before changes it makes).
    void Checkpoint();
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }

    // Grows the widget to the drawing's extent and repaints.
    void Refresh();
    QSize sizeHint() const override;

Q_SIGNALS:
    void boxCreated(int key);
    void arrowCreated(int key);
    void drawingChanged();
    // A double click edits a box's text in place; told once the edit ends.
    void boxTextEdited(int key, const std::string& oldText, const std::string& newText);
    void contextMenuAt(int boxKey, const QPoint& globalPos);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool StepBack(std::vector<std::string>& from, std::vector<std::string>& to);
    int ArrowAt(const QPoint& point) const;
    void EditText(int key);
    // Window point to drawing point and back, through the zoom.
    QPoint ToDrawing(const QPointF& point) const;
    void UpdateCursor();

    FlowDrawing m_drawing;
    std::set<int> m_selectedBoxes;
    std::set<int> m_selectedArrows;
    bool m_editable = true;
    Mode m_mode = kPointer;
    int m_drawShape = kShapeRect;
    int m_arrowRoute = kRoutePolyline;
    int m_zoom = 100;
    QPoint m_panFrom;
    // Dragging: the box pressed, where, and whether it moved; or an arrow
    // being drawn from a box to the pointer.
    int m_pressedBox = 0;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_moved = false;
    bool m_drawingArrow = false;
    std::string m_beforeMove;
    std::vector<std::string> m_undo, m_redo;
};

} // namespace activex
