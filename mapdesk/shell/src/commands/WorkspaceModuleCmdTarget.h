// The commands that the workspace, path and collaboration modules carry out for the frame.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameWorkspaceModuleCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameWorkspaceModuleCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    // Commands the workspace, path and collaboration modules carry out, and
    // those modules' messages (MainFrmWorkspaceModules.cpp).
    afx_msg void OnWorkspaceModuleCommand(UINT nID);
    afx_msg void OnUpdateProjectCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReloadAccessSettings(CCmdUI* pCmdUI);
    afx_msg void OnCollaborationCommand(UINT nID);
    afx_msg void OnUpdateCollaborationCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
