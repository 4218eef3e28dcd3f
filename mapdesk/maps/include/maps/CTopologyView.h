// The window in which one page of a design map is shown and edited: the base
// map view with the program's seven command targets, its selection modes and
// the refusal of changes to a read-only map.
#pragma once

#include "chartroom/CTopologyBaseView.h"

class CChildFrame;

class CTopologyView : public CTopologyBaseView {
    DECLARE_DYNCREATE(CTopologyView)
public:
    CTopologyView();
    ~CTopologyView() override;

    void OnInitialUpdate() override;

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

    // Hands the saved map to the procedure studio, asking to save it first
    // when it has changes or was never saved.
    void RunProceduresOnMap();
    static constexpr const char* kSaveBeforeRun =
        "You must save the current map before running procedure, \nwould you like to save it now?";
    // The view's save command.
    static constexpr UINT kCmdSaveMap = 32824;

    int m_nDrawShape = 104;
    // 0 hand (dragging empty space pans), 1 area select, 2 multiple select.
    int m_nSelectMode = 0;
    bool m_bFirstClickInfo = true;

protected:
    void PostNcDestroy() override;

    bool m_bShowTip = true;
    bool m_bMonitorChartActive = false;
    CPoint m_ptRightClick;

    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVerifyMap();
    afx_msg void OnRunProcedureOnDevices();
    afx_msg void OnRunProcedureOnLink();
    DECLARE_MESSAGE_MAP()
};
