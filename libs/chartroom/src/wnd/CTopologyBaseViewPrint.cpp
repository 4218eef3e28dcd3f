// Printing the page a base view shows, and its preview.
#include "chartroom/CTopologyBaseView.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"

#include "mfc/CPrintJob.h"
#include "mfc/CWinApp.h"

namespace {

// The job keeps the map's bare pointer in its drawing callback, so the map must outlive the job. A
// page wider than it is tall prints landscape; a square one stays portrait.
CPrintJob PrintJobOf(CTopologyBaseView* view, const canvas::CNetMap* map) {
    CPrintJob job(map->GetName(), view, 1, [map](QPainter& painter, const QRectF& page, int) {
        canvas::MapRenderer::DrawPrintPage(painter, *map, page);
    });
    const QRect extent = map->GetExtent();
    job.SetLandscape(extent.width() > extent.height());
    return job;
}

void TellPrintFailed() {
    AfxMessageBox("The map could not be printed: the printer did not open.", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Ending the edit first puts text still in the in-place editor onto the map before it is drawn.
// Only a result of -1 brings the message.
void CTopologyBaseView::OnFilePrint() {
    EndEditing();
    if (m_pNetMap && PrintJobOf(this, m_pNetMap).DoPrint() == -1)
        TellPrintFailed();
}

void CTopologyBaseView::OnFilePrintPreview() {
    EndEditing();
    if (m_pNetMap)
        PrintJobOf(this, m_pNetMap).DoPreview();
}

void CTopologyBaseView::OnUpdateFilePrint(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pNetMap != nullptr);
}
