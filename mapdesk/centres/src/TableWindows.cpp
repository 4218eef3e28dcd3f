// Run-time classes of the plain table windows.
#include "centres/TableWindows.h"

#include "mfc/CDC.h"
#include "outside/NotAvailable.h"

namespace centres {

// Gives the table windows run-time creation by class; the view paints one note made from the
// caption of its parent frame.
IMPLEMENT_DYNCREATE(CTableDocument, CDocument)
IMPLEMENT_DYNCREATE(CTableFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CTableView, CView)

std::string CTableView::NoteFor(const std::string& caption) {
    return outside::NotYetText("The " + caption + " table");
}

void CTableView::OnDraw(CDC* pDC) {
    CString caption;
    // Without a parent frame the caption stays empty and the note is still drawn.
    if (CFrameWnd* frame = GetParentFrame())
        frame->GetWindowText(caption);
    pDC->TextOut(12, 12, CString(NoteFor(caption.GetString()).c_str()));
}

} // namespace centres
