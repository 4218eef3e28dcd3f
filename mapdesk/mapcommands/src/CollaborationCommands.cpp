// The map view's collaboration commands.
#include "mapcommands/CollaborationCmdTarget.h"

namespace mapcommands {

BEGIN_MESSAGE_MAP(CCollaborationCmdTarget, CCmdTarget)
END_MESSAGE_MAP()

} // namespace mapcommands
