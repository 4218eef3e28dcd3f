#include "mapfiles/mapbrowser/CThumbnailWnd.h"

#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

IMPLEMENT_DYNCREATE(CThumbnailWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CButtonOptions, CButton)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CThumbnailWnd, CMDIChildWnd)
END_MESSAGE_MAP()

int CButtonOptions::KindOfButton(UINT) {
    return 0;
}
void CButtonOptions::OnClicked() {}

CThumbnailWnd::CThumbnailWnd() = default;
CThumbnailWnd::~CThumbnailWnd() {
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this)
        *m_ppOwnerSlot = nullptr;
}
CThumbnailVisioMapView* CThumbnailWnd::GetMapBrowserView() const {
    return dynamic_cast<CThumbnailVisioMapView*>(GetActiveView());
}
CXTPControlComboBox* CThumbnailWnd::GetSearchBox() const {
    return nullptr;
}
void CThumbnailWnd::UpdateFolderPane() {}
void CThumbnailWnd::LayoutStatusPanes() {}
