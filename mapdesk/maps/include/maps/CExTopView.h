// The map view of small and hidden map windows (previews, the mini map,
// frames that render a map off screen): one page on a CExTopDoc, without
// context menu, middle-button panning, double-click commands or tips, with a
// zoom bar in its corner and a device click reported to a window that asks
// for it.
#pragma once

#include "maps/CBmpZoomBar.h"
#include "maps/CTopologyView.h"

constexpr UINT WM_MAP_DEVICE_CLICKED = 0x0602;

class CExTopView : public CTopologyView {
    DECLARE_DYNCREATE(CExTopView)
public:
    CExTopView();
    ~CExTopView() override;

    void OnInitialUpdate() override;
    bool IsTipEnabled() const override { return false; }
    bool AllowShowMapTreeButton() const override { return false; }

    void SetNotifyWindow(CWnd* wnd) { m_pNotifyWnd = wnd; }
    // Empties the page and gives it a new size, zoom 1 and no undo history.
    void ResetMap(int width, int height);
    CBmpZoomBar& GetZoomBar() { return m_zoomBar; }

    void OnDraw(CDC* pDC) override;

protected:
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMButtonDown(UINT, CPoint) {}
    afx_msg void OnMButtonUp(UINT, CPoint) {}
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pNotifyWnd = nullptr;
    CBmpZoomBar m_zoomBar;
    bool m_bBarClick = false;
};
