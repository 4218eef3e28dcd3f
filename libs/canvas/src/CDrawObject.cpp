// Object ids and the few rules components carry themselves.
#include "canvas/CDrawObject.h"

#include "corelib/DeviceType.h"
#include "corelib/QVGuid2.h"

#include <QTextDocument>

#include <algorithm>

namespace canvas {

ObjectId NewObjectId() {
    return QVGuid2::GenerateGuid().GetValue();
}

bool CCompDevice::IsDeviceType(long long type) {
    switch (type) {
    case kTypeText:
    case kTypeLabel:
    case kTypeLinkObject:
    case kTypeLink:
    case kTypeMapNote:
    case kTypeRichText:
    case kTypeDeviceGroup:
    case kTypeSite:
    case kTypeSwitchPort:
        return false;
    default:
        return type >= 0 && type <= 0xFFFF;
    }
}

bool CCompDevice::IsRealDevice() const {
    // Switch ports are parts of their switch, not devices of the workspace.
    return GetType() != kTypeSwitchPort && (GetType() == kTypeSwitch || DeviceType::IsRealDevice(GetType()));
}

QRect CCompBase::GetExpandMarkerRect() const {
    const QRect& r = GetRect();
    return QRect(r.right() - kExpandMarkerSize + 1, r.top(), kExpandMarkerSize, kExpandMarkerSize);
}

int CCompBase::HitTestPart(QPoint mapPoint) const {
    if (GetExpandMarkerRect().contains(mapPoint))
        return 1;
    return GetRect().contains(mapPoint) ? 0 : -1;
}

int CCompDevice::HitTestPart(QPoint mapPoint) const {
    if (GetExpandMarkerRect().contains(mapPoint))
        return 1;
    // The name is written below the symbol and takes clicks like it.
    return GetRect().adjusted(0, 0, 0, 16).contains(mapPoint) ? 0 : -1;
}

ArrowHeads ArrowHeadsOf(int style) {
    // Styles 1 to 9 take three kinds of head at the end, the start or both
    // ends; 10 and 11 a round end at the end or at both.
    if (style < 1 || style > kArrowStyleCount)
        return {};
    if (style >= 10)
        return {style == 11 ? ArrowHead::Circle : ArrowHead::None, ArrowHead::Circle};
    static constexpr ArrowHead kKinds[] = {ArrowHead::Filled, ArrowHead::Open, ArrowHead::Diamond};
    const ArrowHead kind = kKinds[(style - 1) / 3];
    switch ((style - 1) % 3) {
    case 0:
        return {ArrowHead::None, kind};
    case 1:
        return {kind, ArrowHead::None};
    default:
        return {kind, kind};
    }
}

void CCompSimple::SetLine(QPoint a, QPoint b) {
    // Corners exactly at the ends, whichever way the line was drawn.
    SetRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
    // The line takes the other diagonal when its ends climb from left to right.
    m_antiDiagonal = (a.x() < b.x()) != (a.y() < b.y());
}

void CCompSimple::GetLine(QPoint& a, QPoint& b) const {
    const QRect& r = GetRect();
    if (m_antiDiagonal) {
        a = r.bottomLeft();
        b = r.topRight();
    } else {
        a = r.topLeft();
        b = r.bottomRight();
    }
}

std::string CCompRichText::GetPlainText() const {
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(m_html));
    return doc.toPlainText().toStdString();
}

} // namespace canvas
