// The seven command targets of a map view, one per group of map commands.
// Each holds the view it serves (not owned) and is kept and freed by the
// base view once registered under its slot number.
#pragma once

#include "mapcommands/AnalysisCmdTarget.h"
#include "mapcommands/BarCmdTarget.h"
#include "mapcommands/CollaborationCmdTarget.h"
#include "mapcommands/L2MapCmdTarget.h"
#include "mapcommands/MapCmdTarget.h"
#include "mapcommands/MonitorCmdTarget.h"
#include "mapcommands/PathCmdTarget.h"

class CTopologyBaseView;

namespace mapcommands {

// Makes the seven targets for view and registers them in slot order.
void RegisterMapCmdTargets(CTopologyBaseView& view);

} // namespace mapcommands
