// The window in which one page of a design map is shown and edited: the base
// map view with the program's seven command targets, its selection modes and
// the refusal of changes to a read-only map.
#pragma once

#include "chartroom/CTopologyBaseView.h"

#include <memory>

class CChildFrame;
class CXTTipWindowEx;
class TopEventSubscriber;
class TopMessageReceiver;

class CTopologyView : public CTopologyBaseView {
    DECLARE_DYNCREATE(CTopologyView)
public:
    CTopologyView();
    ~CTopologyView() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // view core: attaching the map, notices from the modules, the tip window
    // (CTopologyViewCore.cpp)
    // Makes the map the view's own and binds the edit control to it; the
    // map's modified state is left as it was.
    void AttachNetMap(canvas::CNetMap* map);
    // Paths deleted elsewhere leave the map: every path component of that
    // id is deselected and marked deleted. 1 when done, 0 without a context.
    int RemovePathComponents(std::uint64_t pathId);
    // Takes off the first live label of the device and port with that value
    // type (1 done or nothing to do, 0 on another map); a monitored map keeps
    // its labels.
    int RemoveDeviceValueLabels(std::uint64_t mapId, const std::string& device, const std::string& port,
                                int valueType);
    CXTTipWindowEx* GetTipWnd() const { return m_pTipWnd.get(); }
    // The hover tip for a component: its name and what the workspace knows
    // of it (an empty text for nothing worth telling).
    std::string TipTextFor(const canvas::CCompBase* comp) const;
    void ShowHoverTip(const canvas::CCompBase* comp, CPoint client);
    void HideHoverTip();
    int GetMessageReceiverId() const { return m_nMessageReceiverId; }
    // The view's tip window, subscriber and receiver: made with the view and
    // taken off the dispatchers before anything else of the view goes.
    void ConstructCore();
    void DestroyCore();
    // end of view core

    // Shows or hides the page (the page container hides every page but one).
    void ShowChildWnd(BOOL show);
    bool IsMonitorChartActive() const { return m_bMonitorChartActive; }
    void SetMonitorChartActive(bool active) { m_bMonitorChartActive = active; }
    virtual bool IsTipEnabled() const { return m_bShowTip; }
    virtual bool AllowShowMapTreeButton() const { return true; }
    virtual void SetZoomComboValue() {}
    // The design-map frame around the view, or null.
    CChildFrame* GetChildFrame() const;
    // Shows "The current D-graph is read only." and returns true on a
    // read-only map; handlers that change the map ask first.
    bool RefuseReadOnly() const;
    // The page as a picture, at the map's own size.
    bool Exportpng(const std::string& path) const;
    // The picture into the page's image folder, as "<page name>.png".
    bool ExportPagePicture() const;

    // Hands the saved map to the procedure studio, asking to save it first
    // when it has changes or was never saved.
    void RunProceduresOnMap();
    static constexpr const char* kSaveBeforeRun =
        "You must save the current map before running procedure, \nwould you like to save it now?";
    // The view's save commands: Save Map saves the map (asking for a name
    // when it has none), Save Map As asks for a new package path.
    static constexpr UINT kCmdSaveMap = 32824;
    static constexpr UINT kCmdSaveMapAs = 33898;
    void SaveMap();
    void SaveMapAs();

    int m_nDrawShape = 104;
    // 0 hand (dragging empty space pans), 1 area select, 2 multiple select.
    int m_nSelectMode = 0;
    bool m_bFirstClickInfo = true;

    // mouse, cursor and wheel (CTopologyViewInput.cpp)
    void SetSelectMode(int mode, bool panOnDrag) override;
    int GetSelectMode() const override { return m_nSelectMode; }
    // Cursor resources: the hand over empty space that a drag pans, and the
    // grabbing hand while the map moves.
    static constexpr UINT kCursorHand = 1043;
    static constexpr UINT kCursorGrab = 4092;
    // Ends a pan (sent by windows that take the mouse from the view).
    static constexpr UINT kMsgEndPan = 0x681;
    static constexpr UINT kCmdCropMapAndResetScroll = 32981;
    // Last client point of a pan.
    CPoint m_ptPanLast;
    // 1 while the mouse is over empty map space that a drag would pan.
    int m_nHandCursor = 1;

protected:
    void BeginPan(UINT nFlags, CPoint point);
    void PanTo(UINT nFlags, CPoint point);
    void EndPan();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnEndPanRequest(WPARAM, LPARAM);
    afx_msg void OnCropMapAndResetScroll();
    // The pan was started by the middle button (which then also moves it).
    bool m_bMiddlePan = false;
    // end of mouse, cursor and wheel

protected:
    void PostNcDestroy() override;

    std::unique_ptr<CXTTipWindowEx> m_pTipWnd;
    std::unique_ptr<TopEventSubscriber> m_pEventSubscriber;
    std::unique_ptr<TopMessageReceiver> m_pMessageReceiver;
    int m_nMessageReceiverId = -1;
    const canvas::CCompBase* m_pTipComp = nullptr;

    bool m_bShowTip = true;
    bool m_bMonitorChartActive = false;
    CPoint m_ptRightClick;

    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVerifyMap();
    afx_msg void OnRunProcedureOnDevices();
    afx_msg void OnRunProcedureOnLink();
    afx_msg void OnUpdateSaveMap(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
