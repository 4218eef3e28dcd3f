// The drawing the flow-chart control shows: boxes, the arrows between them,
// their texts and tags, a tree layout and the control's own text form of the
// drawing. Plain data, so it is tested and saved without a window.
#pragma once

#include <QRect>
#include <QtCore/qglobal.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

QT_FORWARD_DECLARE_CLASS(QJsonObject)

namespace activex {

// Box shape codes as the group editor uses them.
enum FlowShape : int {
    kShapeRect = 0,
    kShapeTerminator = 2,
    kShapeDiamond = 3,
    kShapeStart = 4,
    kShapeJump = 5
};

// Colours are Windows colour values 0x00BBGGRR.
using FlowColor = std::uint32_t;

// A box's or an arrow's font; size in ten-thousandths of a point.
struct FlowFont {
    std::string name = "Arial";
    std::int64_t size = 100000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FlowFont&) const = default;
};

// Line styles as the platform's pens number them.
enum FlowLineStyle : int {
    kLineSolid = 0,
    kLineDash = 1,
    kLineDot = 2,
    kLineDashDot = 3,
    kLineDashDotDot = 4
};
// How an arrow runs from box to box.
enum FlowArrowRoute : int { kRouteCurve = 0, kRoutePolyline = 1, kRoutePerpendicular = 2 };

// The fill a box of a shape has until it is given one.
inline FlowColor DefaultFill(int shape) {
    return shape == kShapeDiamond ? 0xD6F6FF : 0xFCEEE2;
}

struct FlowBox {
    int key = 0; // the drawing's own handle of the box
    int nodeId = -1;
    int shape = kShapeRect;
    QRect rect;
    std::string text;
    std::string tag;
    // Unset colours and font draw in the control's own defaults.
    std::optional<FlowColor> fillColor;
    std::optional<FlowColor> frameColor;
    std::optional<FlowColor> textColor;
    int frameStyle = kLineSolid;
    int frameWidth = 1;
    std::optional<FlowFont> font;
};

struct FlowArrow {
    int key = 0;
    int origin = 0; // box keys
    int destination = 0;
    std::string label;
    int branch = 0;
    int route = kRoutePolyline;
    std::optional<FlowColor> color;
    int lineStyle = kLineSolid;
    int lineWidth = 1;
    int head = 1; // 1 to 11
    std::optional<FlowFont> font;
};

class FlowDrawing {
public:
    int AddBox(const QRect& rect, int shape = kShapeRect);
    // Null when either box is missing.
    std::optional<int> AddArrow(int originKey, int destinationKey);
    // Removes the box and every arrow that touches it.
    void DeleteBox(int key);
    void DeleteArrow(int key);
    void Clear();

    FlowBox* Box(int key);
    const FlowBox* Box(int key) const;
    FlowBox* BoxByNode(int nodeId);
    FlowArrow* Arrow(int key);
    // Read-only: boxes are added and removed through the drawing, which keeps
    // its index of them by key.
    const std::vector<FlowBox>& Boxes() const { return m_boxes; }
    const std::vector<FlowArrow>& Arrows() const { return m_arrows; }
    std::vector<FlowArrow>& Arrows() { return m_arrows; }
    // Arrows into and out of a box, in the order they were drawn.
    std::vector<const FlowArrow*> Incoming(int boxKey) const;
    std::vector<const FlowArrow*> Outgoing(int boxKey) const;
    // Top box under a point, or null.
    const FlowBox* BoxAt(const QPoint& point) const;
    QRect Bounds() const;

    // Lays the subtree of root (all roots when none) out as a tree growing
    // to the right (horizontal) or downwards.
    void TreeLayout(std::optional<int> rootKey, bool horizontal);

    // The boxes named and the arrows between them, as text (what the
    // clipboard carries); Merge adds such a text under new keys and returns
    // the keys of the boxes it added (none when it does not parse).
    std::string SaveBoxes(const std::set<int>& boxKeys) const;
    std::vector<int> Merge(const std::string& text);

    // The drawing as text and back; Load keeps the drawing when the text
    // does not parse or holds a key or a box out of range, and LoadError
    // then says why (empty after a load that succeeded).
    std::string Save() const;
    bool Load(const std::string& text);
    const std::string& LoadError() const { return m_loadError; }

    // What a stored drawing may hold: keys from 1 to kMaxKey, so that the
    // next key never overflows; box corners within kMaxCoordinate of the
    // origin and sides up to kMaxSide, so that no rectangle overflows.
    static constexpr int kMaxKey = 1 << 30;
    static constexpr int kMaxCoordinate = 1 << 24;
    static constexpr int kMaxSide = 1 << 16;
    // Lines are up to this wide; arrow heads are numbered 1 to kArrowHeads.
    static constexpr int kMaxLineWidth = 32;
    static constexpr int kArrowHeads = 11;

private:
    void PushBox(const FlowBox& box);
    void Reindex();
    // The reading of one stored box; false with m_loadError set when refused.
    bool LoadBox(const QJsonObject& o, int index);

    int m_nextKey = 1;
    std::vector<FlowBox> m_boxes;
    std::unordered_map<int, std::size_t> m_boxAt; // box key to its place in m_boxes
    std::vector<FlowArrow> m_arrows;
    std::string m_loadError;
};

} // namespace activex
