// Port label placement: a walk along the link from the edge of the device's
// symbol and name, one map unit at a time; the first clear spot wins, which
// keeps the label as close to its own device as the drawing allows.
#include "canvas/PortLabelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace canvas {

namespace {

// How far a ray from p (inside box) along the unit vector u runs before it
// leaves box; 0 when p lies outside.
qreal ExitDistance(const QRectF& box, QPointF p, QPointF u) {
    if (!box.contains(p))
        return 0;
    qreal s = std::numeric_limits<qreal>::max();
    if (u.x() > 0)
        s = std::min(s, (box.right() - p.x()) / u.x());
    else if (u.x() < 0)
        s = std::min(s, (box.left() - p.x()) / u.x());
    if (u.y() > 0)
        s = std::min(s, (box.bottom() - p.y()) / u.y());
    else if (u.y() < 0)
        s = std::min(s, (box.top() - p.y()) / u.y());
    return s;
}

} // namespace

QRectF PortLabelLayout::NameBox(const QRectF& deviceRect, qreal textWidth, qreal textHeight) {
    if (textWidth <= 0 || textHeight <= 0)
        return QRectF();
    return QRectF(deviceRect.center().x() - textWidth / 2, deviceRect.bottom() + 1, textWidth, textHeight);
}

std::optional<QRectF> PortLabelLayout::LabelRect(const QLineF& link, const QRectF& deviceRect,
                                                 const QRectF& nameBox, const QSizeF& labelSize,
                                                 const std::vector<QRectF>& avoid) {
    const qreal length = link.length();
    if (length <= 0 || labelSize.isEmpty())
        return std::nullopt;
    const QPointF u = (link.p2() - link.p1()) / length;

    std::vector<QRectF> blocked;
    blocked.reserve(avoid.size() + 2);
    blocked.push_back(deviceRect.adjusted(-kGap, -kGap, kGap, kGap));
    if (!nameBox.isEmpty())
        blocked.push_back(nameBox.adjusted(-kGap, -kGap, kGap, kGap));
    for (const QRectF& r : avoid)
        if (!r.isEmpty())
            blocked.push_back(r.adjusted(-kGap, -kGap, kGap, kGap));

    const QRectF own = nameBox.isEmpty() ? deviceRect : deviceRect.united(nameBox);
    QRectF label(QPointF(), labelSize);
    for (qreal s = ExitDistance(own, link.p1(), u); s <= length; s += 1.0) {
        label.moveCenter(link.p1() + u * s);
        const bool clear = std::none_of(blocked.begin(), blocked.end(),
                                        [&](const QRectF& r) { return r.intersects(label); });
        if (clear)
            return label;
    }
    return std::nullopt;
}

} // namespace canvas
