// Validating the page against the workspace: the validate-map pane compares
// the page's devices and lists them, and the page marks the ones that differ
// for as long as its check-fail display is on (a state saved with the page).
#include "maps/CTopologyView.h"

#include "canvas/CNetMap.h"
#include "outside/modhub/GuiCenter.h"

void CTopologyView::OnShowMapValidation() {
    if (!m_pNetMap)
        return;
    GuiCenter::Instance()->OpenValidateMapPane(this, true);
    if (!m_pNetMap->IsShowCheckFailState()) {
        m_pNetMap->ShowCheckFailState(true);
        // The document's title follows the mark by itself.
        m_pNetMap->SetModified(true);
    }
    DGraphValidate(nullptr, false);
}

void CTopologyView::OnCloseMapValidation() {
    if (!m_pNetMap)
        return;
    const int type = m_pNetMap->GetNetMapType();
    if (type != canvas::kMapL3 && type != canvas::kMapL2)
        return;
    if (m_pNetMap->IsShowCheckFailState()) {
        m_pNetMap->ShowCheckFailState(false);
        m_pNetMap->SetModified(true);
    }
    DGraphValidate(nullptr, false);
    GuiCenter::Instance()->CloseValidateMapPane();
    m_pNetMap->ClearMapWorkspaceDiffs();
}
