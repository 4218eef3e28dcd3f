// The studio's MDI child frame: created inside the frame its template was
// given, not inside the program's main window.
#include "scriptbench/CChildFrame.h"

namespace scriptbench {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BOOL CChildFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                            CCreateContext* pContext) {
    CWnd* parent = pContext && pContext->m_pCurrentFrame ? pContext->m_pCurrentFrame : pParentWnd;
    return CMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, parent, pContext);
}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

} // namespace scriptbench
