// The collaboration commands of a map view (slot 2).
#pragma once

#include "mapcommands/MapCmdTargetBase.h"

namespace mapcommands {

class CCollaborationCmdTarget : public MapCmdTargetBase {
public:
    using MapCmdTargetBase::MapCmdTargetBase;
    DECLARE_MESSAGE_MAP()
};

} // namespace mapcommands
