// The frame's window commands: the ribbon minimised and expanded, the floating map bar reduced and restored,
// the start page and the system menu's Exit.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameWindowCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameWindowCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnCollapseMapToolBar();
    afx_msg void OnExpandMapToolBar();
    afx_msg void OnMinimizeRibbon();
    afx_msg void OnExpandRibbon();
    afx_msg void OnUpdateMinimizeRibbon(CCmdUI* pCmdUI);
    afx_msg void OnUpdateExpandRibbon(CCmdUI* pCmdUI);
    afx_msg void OnShowStartPageCommand();
    // The system menu's Exit: as closing the window.
    afx_msg void OnAppExit();

    DECLARE_MESSAGE_MAP()
};
