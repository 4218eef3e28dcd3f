// Object ids and the few rules components carry themselves.
#include "canvas/CDrawObject.h"

#include "corelib/DeviceType.h"
#include "corelib/QVGuid2.h"

#include <QTextDocument>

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

std::string CCompRichText::GetPlainText() const {
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(m_html));
    return doc.toPlainText().toStdString();
}

} // namespace canvas
