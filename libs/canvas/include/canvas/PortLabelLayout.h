// Where the interface name of a link end is drawn: on the link, past the
// device symbol and the name under it, so that neither hides the other. Pure
// geometry in map units, shared by the renderer and its tests.
#pragma once

#include <QLineF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace canvas {

class PortLabelLayout {
public:
    // Room kept between a port label and what it must not touch.
    static constexpr qreal kGap = 2.0;

    // The box of a device name as the renderer draws it: centred under the
    // symbol, one unit below it.
    static QRectF NameBox(const QRectF& deviceRect, qreal textWidth, qreal textHeight);

    // The label box for the end at link.p1(); link runs from that end's
    // device centre to the other end's. The label is centred on the link,
    // starting where the link leaves the device symbol with its name box and
    // pushed along until it is clear of both and of every box in avoid (the
    // far device, its name, the other end's label). Nothing when the link is
    // too short to show the label clear of them.
    static std::optional<QRectF> LabelRect(const QLineF& link, const QRectF& deviceRect,
                                           const QRectF& nameBox, const QSizeF& labelSize,
                                           const std::vector<QRectF>& avoid = {});
};

} // namespace canvas
