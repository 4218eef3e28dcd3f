// The base of the main frame's command targets. Each target answers one
// group of the frame's commands through its own message map and reaches
// everything else through the frame it serves (not owned). The frame offers
// them every command, in the order of FrameCommandTargets, after its own
// routing.
#pragma once

#include "mfc/CCmdTarget.h"

class CMainFrame;

class CFrameCmdTarget : public CCmdTarget {
public:
    explicit CFrameCmdTarget(CMainFrame& frame) : m_frame(frame) {}

protected:
    // Rules several groups share: a command that is taken and does nothing,
    // and one that is usable while a workspace is open.
    afx_msg void OnNothing() {}
    afx_msg void OnUpdateWorkspaceOpen(CCmdUI* pCmdUI);
    static bool WorkspaceOpen();
    // Whether the engineer's level lets the monitors run (the shared
    // workspace asks another level than a local one).
    static bool MonitorLevelAllowed();

    CMainFrame& m_frame;
};
