// The map view of small and hidden map windows (previews, the mini map,
// frames that render a map off screen): one page on a CExTopDoc, without
// scroll bars, context menu, middle button, double-click commands or tips.
// A zoom bar and the instant-monitor and design-reader buttons sit in its
// corner and take the mouse before the map; a device click is reported to a
// window that asks for it.
#pragma once

#include "maps/CBmpButton.h"
#include "maps/CBmpZoomBar.h"
#include "maps/CTopologyView.h"

constexpr UINT WM_MAP_DEVICE_CLICKED = 0x0602;

class CExTopView : public CTopologyView {
    DECLARE_DYNCREATE(CExTopView)
public:
    // The corner buttons' commands, which are also their pictures' bitmap
    // resources, and the zoom bar's two pictures.
    static constexpr UINT kCmdMonitorButton = 6249;
    static constexpr UINT kCmdReaderButton = 6288;
    static constexpr UINT kBmpZoomBar = 6247;
    static constexpr UINT kBmpZoomThumb = 6254;

    CExTopView();
    ~CExTopView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    bool IsTipEnabled() const override { return false; }
    bool AllowShowMapTreeButton() const override { return false; }
    // The ribbon's zoom box follows the big map views only.
    void SetZoomComboValue() override {}
    // The zoom bar in the corner is this view's zoom control.
    bool WantsZoomWindow() const override { return false; }

    void SetNotifyWindow(CWnd* wnd) { m_pNotifyWnd = wnd; }
    // Empties the page and gives it a new size, zoom 1 and no undo history.
    void ResetMap(int width, int height);
    // Shows or hides both corner buttons (the reader button starts hidden).
    void SetButtonsVisible(bool visible);
    bool IsInstantMonitorActive() const { return m_bInstantMonitorActive; }

    CBmpZoomBar& GetZoomBar() { return m_zoomBar; }
    CBmpButton& GetMonitorButton() { return m_btnMonitor; }
    CBmpButton& GetReaderButton() { return m_btnReader; }

    // The corner buttons' commands: start the view's instant monitor, and
    // show the design-reader tip of the current (or first selected) object.
    afx_msg void OnMonitorButton();
    afx_msg void OnReaderButton();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT, CPoint) {}
    afx_msg void OnMButtonUp(UINT, CPoint) {}
    afx_msg void OnMButtonDblClk(UINT, CPoint) {}
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Puts the buttons at the top right of a client area that wide.
    void PlaceButtons(int cx);
    void UseWholeWindow();
    QPoint CursorPoint() const;

    CBmpButton m_btnMonitor;
    CBmpButton m_btnReader;
    CBmpZoomBar m_zoomBar;
    CWnd* m_pNotifyWnd = nullptr;
    bool m_bInstantMonitorActive = false;
};
