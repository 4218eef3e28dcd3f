// Object ids and the few rules components carry themselves.
#include "canvas/CDrawObject.h"

#include "corelib/DeviceType.h"
#include "corelib/QVGuid2.h"

namespace canvas {

ObjectId NewObjectId() {
    return QVGuid2::GenerateGuid().GetValue();
}

bool CCompDevice::IsRealDevice() const {
    // Switch ports are parts of their switch, not devices of the workspace.
    return GetType() != kTypeSwitchPort && (GetType() == kTypeSwitch || DeviceType::IsRealDevice(GetType()));
}

} // namespace canvas
