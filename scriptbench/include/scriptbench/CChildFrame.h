// The MDI child frame of every studio document: it lives inside the studio
// frame that the template was given.
#pragma once

#include "mfc/CFrameWnd.h"

namespace scriptbench {

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                   CCreateContext* pContext = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

} // namespace scriptbench
