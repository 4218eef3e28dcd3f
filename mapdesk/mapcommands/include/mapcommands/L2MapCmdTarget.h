// The layer-2 map commands of a map view (slot 3).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

class CL2MapCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    DECLARE_MESSAGE_MAP()
};

} // namespace mapcommands
