// Object ids and the few rules components carry themselves.
#include "canvas/CDrawObject.h"

#include "corelib/DeviceType.h"
#include "corelib/QVGuid2.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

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
    case kTypeNoteHyperlink:
    case kTypeDeviceGroup:
    case kTypeSite:
    case kTypeSwitchPort:
    case kTypePathLink:
    case kTypePathlet:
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
    // As the arrow picker shows them: the style's remainder by three puts
    // the head at the end (1), the start (2) or both ends (0); styles up to 5
    // draw open heads, the later ones filled heads.
    if (style < 1 || style > kArrowStyleCount)
        return {};
    const ArrowHead kind = style > 5 ? ArrowHead::Filled : ArrowHead::Open;
    switch (style % 3) {
    case 1:
        return {ArrowHead::None, kind};
    case 2:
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

void CCompSimple::SetStroke(const std::vector<QPoint>& points) {
    m_stroke.clear();
    if (points.empty())
        return;
    QRect bounds(points.front(), QSize(1, 1));
    for (const QPoint& p : points)
        bounds |= QRect(p, QSize(1, 1));
    SetRect(bounds);
    const double w = std::max(1, bounds.width() - 1), h = std::max(1, bounds.height() - 1);
    for (const QPoint& p : points)
        m_stroke.emplace_back((p.x() - bounds.left()) / w, (p.y() - bounds.top()) / h);
}

std::vector<QPointF> CCompSimple::GetStroke() const {
    const QRect& r = GetRect();
    const double w = std::max(1, r.width() - 1), h = std::max(1, r.height() - 1);
    std::vector<QPointF> points;
    for (const QPointF& f : m_stroke)
        points.emplace_back(r.left() + f.x() * w, r.top() + f.y() * h);
    return points;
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

std::string CCompRichText::GetFont() const {
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(m_html));
    if (doc.isEmpty())
        return doc.defaultFont().toString().toStdString();
    QTextCursor first(&doc);
    first.movePosition(QTextCursor::NextCharacter);
    return first.charFormat().font().toString().toStdString();
}

void CCompRichText::SetFont(const std::string& font) {
    QFont chosen;
    if (!chosen.fromString(QString::fromStdString(font)))
        return;
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(m_html));
    doc.setDefaultFont(chosen);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(chosen, QTextCharFormat::FontPropertiesAll);
    all.mergeCharFormat(format);
    m_html = doc.toHtml().toStdString();
}

} // namespace canvas
