// The common part of every property source: refilling the grid and titling
// the window that shows the source.
#include "widgetry/CBaseProperty.h"

#include "mfc/CWinApp.h"

void CBaseProperty::ShowProperty(CXTPPropertyGrid* grid, bool first) {
    m_grid = grid;
    if (!grid)
        return;
    grid->ResetContent();
    FillProperty(grid, first);
    SetDockingPaneTitle();
}

void CBaseProperty::SetPaneTitle(const std::string& title) const {
    if (m_parent) {
        m_parent->SetWindowText(title.c_str());
        return;
    }
    if (CWnd* main = AfxGetMainWnd()) {
        LentFramePayload<PaneTitlePayload> lent(title);
        main->SendMessage(kMsgSetPaneTitle, static_cast<WPARAM>(lent.Handle()), 0);
    }
}
