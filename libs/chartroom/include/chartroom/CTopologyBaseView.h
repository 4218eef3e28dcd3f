// The base view of a map page: it shows one CNetMap, zooms and scrolls it,
// turns mouse and keys into edit-control actions, and offers every command
// routed to it to the command targets registered under their slot numbers.
#pragma once

#include "canvas/CMapEditCtrl.h"
#include "canvas/MapViewport.h"
#include "chartroom/MapOpContext.h"

#include "mfc/CView.h"

#include <map>
#include <memory>

class GlobalDevstock;
class CTopologyBaseDoc;
namespace canvas {
class CNetMap;
class CCompBase;
} // namespace canvas

class CTopologyBaseView : public CScrollView {
    DECLARE_DYNCREATE(CTopologyBaseView)
public:
    CTopologyBaseView();
    ~CTopologyBaseView() override;

    CTopologyBaseDoc* GetDocument() const;
    canvas::CNetMap* GetNetMap() const { return m_pNetMap; }
    void SetNetMap(canvas::CNetMap* map);
    canvas::CMapEditCtrl* GetMapEditCtrl() { return &m_editCtrl; }

    // Keeps the target for the view's life (and frees it with the view); a
    // second target under the same type replaces the first. Returns the type.
    int RegisterCmdTarget(int type, CCmdTarget* target);
    CCmdTarget* GetCmdByType(int type) const;
    // The view's own message map first, then the targets in type order, then
    // the document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL GetMapOpContext(MapOpContext* context) const;
    GlobalDevstock* GetCurrentGlobalDevstock() const { return nullptr; }
    void OnUpdateCmdUI_BaselineActive(CCmdUI* pCmdUI);
    void OnUpdateCmdUI_BaselineOpen(CCmdUI* pCmdUI);
    void OnUpdateBaselineOpenAndL3Map(CCmdUI* pCmdUI);

    // Tool 0 with true leaves drawing to the edit control; 0 with false
    // switches drawing off; other numbers select the view's own draw tools.
    void SetDrawToolType(int tool, bool flag);
    int GetDrawToolType() const { return m_drawTool; }

    // Zoom, kept between 5 % and 500 %, and the conversions the mouse needs.
    void OnSetZoom(double zoom);
    double GetZoom() const { return m_viewport.GetZoom(); }
    canvas::MapViewport GetViewport() const;
    CPoint ClientToMap(CPoint client) const;
    canvas::CCompBase* HitTest(CPoint client) const;
    void GetAddPoint(CPoint& point) const;
    void SyncScrollBar();

    void OnFileUndo();
    void OnFileRedo();
    void ClearAllHighlight() {}

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    canvas::CNetMap* m_pNetMap = nullptr;
    canvas::CMapEditCtrl m_editCtrl;
    canvas::MapViewport m_viewport;
    int m_drawTool = 0;

private:
    int HitTolerance() const;
    std::map<int, std::unique_ptr<CCmdTarget>> m_cmdTargets;
    DECLARE_MESSAGE_MAP()
};
