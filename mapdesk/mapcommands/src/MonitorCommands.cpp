// The map view's monitor commands.
#include "mapcommands/MonitorCmdTarget.h"

namespace mapcommands {

BEGIN_MESSAGE_MAP(CMonitorCmdTarget, CCmdTarget)
END_MESSAGE_MAP()

} // namespace mapcommands
