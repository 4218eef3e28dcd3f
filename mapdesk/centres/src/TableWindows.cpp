// Run-time classes of the plain table windows.
#include "centres/TableWindows.h"

namespace centres {

IMPLEMENT_DYNCREATE(CTableDocument, CDocument)
IMPLEMENT_DYNCREATE(CTableFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CTableView, CView)

} // namespace centres
