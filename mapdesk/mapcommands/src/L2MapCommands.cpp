// The map view's layer-2 map commands.
#include "mapcommands/L2MapCmdTarget.h"

namespace mapcommands {

BEGIN_MESSAGE_MAP(CL2MapCmdTarget, CCmdTarget)
END_MESSAGE_MAP()

} // namespace mapcommands
