// The edit control of a map page: selection, placing a symbol, dragging the
// selection, rubber-band selection and deletion, with every change going to
// the undo list as one step. Input comes from the view in map coordinates.
#pragma once

#include "canvas/CanvasIds.h"
#include "canvas/XCommands.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace canvas {

class CNetMap;
class CCompBase;
class CCompDevice;
class CCompLabel;

class CBaseEditControl {
public:
    virtual ~CBaseEditControl() = default;

    void SetNetMap(CNetMap* map);
    CNetMap* GetNetMap() const { return m_map; }
    void SetContainer(void* view) { m_container = view; }
    void* GetContainer() const { return m_container; }

    // A locked map is read-only whatever mode was set; unlocking it gives
    // the set mode back.
    std::uint16_t GetType() const;
    void SetType(std::uint16_t type) { m_type = type; }
    bool IsReadOnly() const { return GetType() == kEditReadOnly; }
    // Arms placing: the next click puts this device symbol on the map.
    // Symbol 0 disarms it.
    void SetActiveSymbol(int symbolId, const std::string& name);
    int GetActiveSymbol() const { return m_activeSymbol; }
    // What a press in drawing mode (type 0 without an active symbol) draws:
    // a simple shape dragged out from the press to the release, or a text
    // (type 52) where the press is. Other codes draw nothing here.
    void SetSubType(std::uint16_t subType) { m_subType = subType; }
    std::uint16_t GetSubType() const { return m_subType; }
    // Starts drawing the sub type: the next presses draw it.
    void StartDrawing(std::uint16_t subType);
    // The object the last press put on the page (a text to be typed in), once.
    CCompBase* TakeJustPlaced() {
        CCompBase* placed = m_justPlaced;
        m_justPlaced = nullptr;
        return placed;
    }
    // The shape being dragged out, in map coordinates.
    struct DrawingShape {
        int type;
        QPoint from;
        QPoint to;
        std::vector<QPoint> stroke; // the points so far of a stroke
    };
    std::optional<DrawingShape> GetDrawingShape() const;

    // --- selection ---
    std::uint16_t GetSelectCount() const { return static_cast<std::uint16_t>(m_selection.size()); }
    // In selection order: the first selected at the head.
    const std::list<CCompBase*>& GetSelectObjectList() const { return m_selection; }
    CCompBase* GetCurrentSelect() const { return m_current; }
    bool IsSelected(const CCompBase* obj) const;
    void SelectAll();
    void SelectReverse();
    // Adds every object whose type one of the selected objects has.
    void SelectObjectsofSameType();
    // A polyline's corners: the points of a stroke where it turns.
    static std::vector<QPoint> StraightenedStroke(const std::vector<QPoint>& points);
    void SelectClear();
    void SetObjectSelect(CCompBase* obj, bool select = true);
    // Deletes the selection, with the links of deleted devices and the labels
    // of deleted devices and links. With a bundle the commands join it;
    // without one the deletion cannot be undone.
    void DelSelect(CXCmdMultiple* bundle = nullptr);
    void RefreshObject(CCompBase* obj, double zoom) {}

    // --- mouse, in map coordinates; true when the page must be repainted ---
    bool OnLButtonDown(QPoint mapPoint, bool ctrl);
    bool OnMouseMove(QPoint mapPoint);
    bool OnLButtonUp(QPoint mapPoint);
    void OnCaptureChanged(void* newCapture);
    // The rubber band being drawn, in map coordinates.
    std::optional<QRect> GetRubberBand() const;
    bool IsBusy() const { return m_drag != Drag::None; }
    // The mouse is moving the selection (not drawing a band or a shape).
    bool IsMovingSelection() const { return m_drag == Drag::Move; }
    // The mouse went elsewhere since the press that is being tracked.
    bool HasMovedSincePress() const { return IsBusy() && m_dragNow != m_dragStart; }
    // How far from an object a click still hits it, in map units; the view
    // widens it when zoomed out so that thin links stay clickable.
    void SetHitTolerance(int tolerance) { m_hitTolerance = tolerance; }

protected:
    // A finished user action; the map edit control puts it on its undo list.
    virtual void CommitBundle(std::unique_ptr<CXCmdMultiple> bundle) = 0;

private:
    enum class Drag { None, Move, Band, Draw };
    bool PlaceDrawing(QPoint mapPoint);
    static bool IsTextFrameType(std::uint16_t subType);
    static std::unique_ptr<CCompBase> MakeDrawnObject(std::uint16_t subType, QPoint a, QPoint b,
                                                      const std::vector<QPoint>& stroke);
    std::vector<QPoint> m_stroke;
    void FinishDrawing(QPoint mapPoint);
    void CancelDrag();
    CNetMap* m_map = nullptr;
    void* m_container = nullptr;
    std::uint16_t m_type = kEditSelect;
    int m_activeSymbol = 0;
    std::string m_activeName;
    std::uint16_t m_subType = 0;
    CCompBase* m_justPlaced = nullptr;
    std::list<CCompBase*> m_selection;
    CCompBase* m_current = nullptr;
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QPoint m_dragNow;
    std::map<CCompBase*, QRect> m_dragOrigin;
    int m_hitTolerance = 3;
};

class CMapEditCtrl : public CBaseEditControl {
public:
    // One user action: a non-empty bundle becomes one undo step (taken over),
    // an empty one is dropped.
    void AddMultiCmdToUndoList(CXCmdMultiple* bundle);
    void AddMultiCmdToUndoList(std::unique_ptr<CXCmdMultiple> bundle);
    // Refused while dragging and on a read-only (or locked) map.
    bool Undo();
    bool Redo();
    CXCommandsControler& GetCommandsControler() { return m_undo; }
    // The delete key: deletes the selection as one undo step; refused on a
    // read-only (or locked) map.
    bool DeleteSelection();

    // Whether labels (type 55) are drawn.
    void ShowObjectLables(bool show) { m_showLabels = show; }
    bool IsShowObjectLables() const { return m_showLabels; }
    // Device names are drawn while this is the device base kind (the default).
    void ShowObjectName(std::uint16_t baseType) { m_nameBaseType = baseType; }
    std::uint16_t GetShowObjectName() const { return m_nameBaseType; }
    // Device labels of a value type (a label kind) shown or hidden; every
    // kind is shown until hidden.
    void ShowDeviceLables(int kind, bool show) {
        if (show)
            m_hiddenLabelKinds.erase(kind);
        else
            m_hiddenLabelKinds.insert(kind);
    }
    bool IsDeviceLabelKindShown(int kind) const { return !m_hiddenLabelKinds.count(kind); }
    // The selected labels (every label of the map when none is selected)
    // take the size their text needs; gives each resized label with its
    // bounds before.
    std::vector<std::pair<CCompLabel*, QRect>> LabelSizeToContent();
    // The selected monitor labels show their alias (true) or their value.
    bool SwitchLabel(bool alias);

    // Selected objects (devices, sites) for which this answers true carry the
    // expand marker through which the engineer extends their neighbours;
    // without it no object does.
    using ExpandablePredicate = std::function<bool(const CCompBase&)>;
    void SetExpandable(ExpandablePredicate expandable) { m_expandable = std::move(expandable); }
    bool IsExpandable(const CCompBase& object) const { return m_expandable && m_expandable(object); }

    // The port under the mouse, drawn highlighted on its links and switch
    // port symbols: a device and a port name (empty for none).
    struct PortHighlight {
        std::string device;
        std::string port;
        bool IsEmpty() const { return device.empty(); }
    };
    void SetPortHighlight(const std::string& device, const std::string& port) {
        m_portHighlight = {device, port};
    }
    void ClearPortHighlight() { m_portHighlight = {}; }
    const PortHighlight& GetPortHighlight() const { return m_portHighlight; }

    // The colour the background command gives the map.
    QColor GetCurrentBackColor() const { return m_backColor; }
    void SetCurrentBackColor(QColor color) { m_backColor = color; }
    // What the formatting commands give the selection: line, fill and text
    // colours, and the line width, dash style and arrow style of lines.
    QColor GetCurrentLineColor() const { return m_lineColor; }
    void SetCurrentLineColor(QColor color) { m_lineColor = color; }
    QColor GetCurrentFillColor() const { return m_fillColor; }
    void SetCurrentFillColor(QColor color) { m_fillColor = color; }
    QColor GetCurrentTextColor() const { return m_textColor; }
    void SetCurrentTextColor(QColor color) { m_textColor = color; }
    // The font the font command last chose, as QFont::toString() text.
    const std::string& GetCurrentFont() const { return m_currentFont; }
    void SetCurrentFont(const std::string& font) { m_currentFont = font; }
    int GetCurrentLineWidth() const { return m_lineWidth; }
    void SetCurrentLineWidth(int width) { m_lineWidth = width; }
    int GetCurrentDashStyle() const { return m_dashStyle; }
    void SetCurrentDashStyle(int dash) { m_dashStyle = dash; }
    int GetCurrentArrowStyle() const { return m_arrowStyle; }
    void SetCurrentArrowStyle(int arrow) { m_arrowStyle = arrow; }

protected:
    void CommitBundle(std::unique_ptr<CXCmdMultiple> bundle) override;

private:
    void AfterUndoStep();

    CXCommandsControler m_undo;
    bool m_showLabels = true;
    std::set<int> m_hiddenLabelKinds;
    std::uint16_t m_nameBaseType = kBaseDevice;
    QColor m_backColor = Qt::white;
    // The ribbon's pickers start with these: blue lines, green fill, black text.
    QColor m_lineColor = QColor(0, 0, 255);
    QColor m_fillColor = QColor(0, 255, 0);
    QColor m_textColor = Qt::black;
    std::string m_currentFont;
    int m_lineWidth = 1;
    int m_dashStyle = 0;
    int m_arrowStyle = 0;
    ExpandablePredicate m_expandable;
    PortHighlight m_portHighlight;
};

} // namespace canvas
