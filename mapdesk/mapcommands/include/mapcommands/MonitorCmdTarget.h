// The monitor commands of a map view (slot 1).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

class CMonitorCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    DECLARE_MESSAGE_MAP()
};

} // namespace mapcommands
