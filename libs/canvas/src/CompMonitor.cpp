// Monitor components, value labels and alarm marks on a map.
#include "canvas/CompMonitor.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace canvas {
namespace {

// Creates, finds and paints the monitor parts of a map: probes, the value labels placed near
// devices or interfaces, and alarm rings. New components are handed to the map, which owns them,
// while callers get plain pointers. Label placement reads the labels already on the map, so labels
// made one after another see those before them. Painting walks the same component list and leaves
// out deleted components and those outside the visible area.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Value labels stand below their object, one under the other.
QRect LabelSlotBelow(const CNetMap& map, const QRect& owner) {
    // QRect::bottom() is top + height - 1, so an owner at top 100 with height 40 gives a slot
    // starting at 157.
    QRect slot(owner.left(), owner.bottom() + 18, 60, 14);
    bool moved = true;
    while (moved) {
        moved = false;
        // Each hit moves the slot down by 16, its height of 14 plus a gap of 2. A move may bring
        // it onto a label already passed in the list, so passes repeat until one finds no overlap.
        // The slot only moves down, so the search ends.
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() == kTypeLabel && c->GetRect().intersects(slot)) {
                slot.translate(0, 16);
                moved = true;
            }
    }
    return slot;
}

} // namespace

void CCompPerfLabel::Refresh() {
    if (!m_visible || GetShownText().empty())
        SetTexts({});
    else
        SetTexts({GetShownText()});
}

void CCompPerfLabel::AdjusttoText(const std::string& text) {
    // The top left corner stays put. Text 50 wide in a font 14 high gives a label of 56 by 16, and
    // empty text still gets a width of 20.
    const QFontMetrics fm(QGuiApplication::font());
    const QRect r = GetRect();
    SetRect(QRect(r.left(), r.top(), std::max(20, fm.horizontalAdvance(Q(text)) + 6), fm.height() + 2));
}

bool IsMonitorLabelType(int valueType) {
    switch (valueType) {
    case 7:
    case 8:
    case 9:
    case 13:
    case 28:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

CCompProbe* AddProbeComponent(CNetMap& map, const QRect& rect) {
    // A locked map gets no probe, so callers must check for null.
    if (map.IsLock())
        return nullptr;
    auto probe = std::make_unique<CCompProbe>();
    probe->SetRect(rect);
    return static_cast<CCompProbe*>(map.AddComponent(std::move(probe)));
}

CCompProbe* FindMonitorComp(const CNetMap& map, ObjectId monitorId) {
    for (const auto& c : map.GetComponentList())
        if (auto* probe = dynamic_cast<CCompProbe*>(c.get());
            probe && !probe->IsDeleted() && probe->GetObjectGuid() == monitorId)
            return probe;
    return nullptr;
}

// Returns the number of labels made, 0 or 1, and appends a new one to made. Without a matching
// port or device nothing is added.
int CreatePerformanceLabel(CNetMap& map, std::vector<CCompPerfLabel*>& made, const std::string& device,
                           const std::string& interfaceName, int valueType) {
    const CMapCompFinder& finder = map.GetMapCompFinder();
    const CCompBase* owner = nullptr;
    QRect near;
    if (!interfaceName.empty()) {
        if (const CCompSwitchPort* port = finder.FindSwitchPort(device, interfaceName)) {
            owner = port;
            near = port->GetRect();
        } else if (const CCompDevice* d = finder.FindDevice(device)) {
            // The end of the interface's link, else the device itself.
            owner = d;
            near = d->GetRect();
            for (const CCompLink* l : map.GetLinksOf(device)) {
                QPoint a, b;
                // The end is the side where device and interface both match, or -1 if neither
                // does. A link without a line is passed over too, and if no link fits, near stays
                // the device's own rectangle.
                const int end = l->GetDevName(0) == device && l->GetPortName(0) == interfaceName   ? 0
                                : l->GetDevName(1) == device && l->GetPortName(1) == interfaceName ? 1
                                                                                                   : -1;
                if (end < 0 || !map.GetLinkLine(*l, a, b))
                    continue;
                const QPoint from = end == 0 ? a : b, to = end == 0 ? b : a;
                const QPoint at = from + (to - from) / 3;
                // The anchor lies a third of the way along the link from this device. Its height
                // of 0 cancels most of the usual drop: with the point at y 200 the bottom is 179
                // and the label slot starts at 197.
                near = QRect(at.x() - 20, at.y() - 20, 40, 0);
                break;
            }
        }
    } else {
        owner = finder.FindDevice(device);
        if (owner)
            near = owner->GetRect();
    }
    if (!owner)
        return 0;
    auto label = std::make_unique<CCompPerfLabel>();
    label->SetOwnerName(owner->GetType() == kTypeSwitchPort ? owner->GetName() : device);
    label->SetValueType(valueType);
    label->SetPortName(interfaceName);
    // The slot is chosen before the label joins the map, so the label cannot collide with itself.
    label->SetRect(LabelSlotBelow(map, near));
    made.push_back(static_cast<CCompPerfLabel*>(map.AddComponent(std::move(label))));
    return 1;
}

void DrawMonitorObjects(QPainter& p, const CNetMap& map, const QRect& visible, const CBaseEditControl* edit) {
    const auto* mapEdit = dynamic_cast<const CMapEditCtrl*>(edit);
    // Without a map edit control, a null edit included, names are drawn; with one, only while it
    // is set to show monitor names.
    const bool names = !mapEdit || mapEdit->GetShowObjectName() == kBaseMonitor;
    p.save();
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || !visible.intersects(c->GetRect()))
            continue;
        if ((c->GetState() & kStateAlarm) && c->GetBaseType() == kBaseDevice) {
            p.setPen(QPen(QColor(220, 0, 0), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(c->GetRect()).adjusted(-6, -6, 6, 6));
            continue;
        }
        const auto* probe = dynamic_cast<const CCompProbe*>(c.get());
        if (!probe)
            continue;
        // A small screen with a pulse line; a missing monitor's is grey and
        // crossed out.
        const QRectF r(probe->GetRect());
        const bool missing = probe->IsMonitorMissing();
        p.setPen(QPen(QColor(40, 60, 90), 1.5));
        p.setBrush(missing ? QColor(200, 200, 200) : QColor(225, 240, 255));
        p.drawRoundedRect(r.adjusted(4, 4, -4, -14), 4, 4);
        QPainterPath pulse;
        // The line is centred on the screen, whose margins of 4 above and 14 below put its middle
        // 5 above the centre of r. For a width of 56, w is 40 and the points lie 8, 22, 26, 30, 34
        // and 48 from the left.
        const double y = r.center().y() - 5, w = r.width() - 16;
        pulse.moveTo(r.left() + 8, y);
        pulse.lineTo(r.left() + 8 + w * 0.35, y);
        pulse.lineTo(r.left() + 8 + w * 0.45, y - r.height() * 0.2);
        pulse.lineTo(r.left() + 8 + w * 0.55, y + r.height() * 0.2);
        pulse.lineTo(r.left() + 8 + w * 0.65, y);
        pulse.lineTo(r.right() - 8, y);
        p.setPen(QPen(missing ? QColor(120, 120, 120) : QColor(0, 150, 60), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pulse);
        if (missing) {
            p.setPen(QPen(QColor(200, 0, 0), 2));
            p.drawLine(r.topLeft() + QPointF(6, 6), r.bottomRight() - QPointF(6, 16));
        }
        const std::string& name = probe->GetName().empty() ? probe->GetObjectName() : probe->GetName();
        if (names && !name.empty()) {
            p.setPen(Qt::black);
            // The text uses the strip left free below the screen and may reach 40 past either
            // side.
            p.drawText(QRectF(r.left() - 40, r.bottom() - 13, r.width() + 80, 14), Qt::AlignHCenter, Q(name));
        }
    }
    p.restore();
}

} // namespace canvas
