// The define-path draw tool (draw tool 101): pressing on a device and
// dragging across further devices (or switch ports) collects them in the
// order they are touched, each lit while the mouse is held; releasing turns
// them into a path defined by hand, drawn on the page, and hands the view
// back to no tool. While the button is held the mouse's way is drawn over the
// page as a red freehand stroke, taken off at the release.
#pragma once

#include "mfc/AfxTypes.h"

#include <QPoint>

#include <string>
#include <vector>

class CTopologyBaseView;
class QPainter;

namespace mapcommands {

class CDefPathDrawTool {
public:
    static constexpr int kToolNumber = 101;
    // The stroke: 3 pixels wide, red.
    static constexpr int kStrokeWidth = 3;
    static constexpr unsigned kStrokeColour = 0xFF; // red | green << 8 | blue << 16

    // A collected hop: the device's workspace name and, on a switch, the
    // port touched last.
    struct Hop {
        std::string device;
        std::string port;
    };

    void OnLButtonDown(CTopologyBaseView& view, CPoint point);
    // Collects only while the button is held (the view holds the mouse).
    void OnMouseMove(CTopologyBaseView& view, CPoint point, bool held);
    // Draws the path (nothing without a collected device) and ends the tool.
    void OnLButtonUp(CTopologyBaseView& view, CPoint point);

    const std::vector<Hop>& GetHops() const { return m_hops; }
    // The stroke's points in map units, empty when no drag is under way.
    const std::vector<QPoint>& GetStroke() const { return m_stroke; }
    // Paints the stroke at the zoom, on a painter already moved by the
    // view's scroll position.
    void DrawStroke(QPainter& painter, double zoom) const;

private:
    bool HopAt(const CTopologyBaseView& view, CPoint point, Hop& hop) const;
    void Light(CTopologyBaseView& view, const std::string& device);
    void Unlight(CTopologyBaseView& view);
    void AddStrokePoint(CTopologyBaseView& view, CPoint point);

    std::vector<Hop> m_hops;
    std::vector<std::string> m_lit; // devices the tool lit, not lit before
    std::vector<QPoint> m_stroke;
};

} // namespace mapcommands
