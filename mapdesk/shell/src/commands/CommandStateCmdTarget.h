// The shared command-state rules of the frame's commands: shared-workspace nodes, the monitors, and the rule
// table that every command not decided before passes.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameCommandStateCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameCommandStateCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnUpdateSharedNodeCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStopAllMonitors(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStartMonitor(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStopMonitor(CCmdUI* pCmdUI);
    // The shared command-state rules; a
    // command that no rule covers goes on along the routing.
    afx_msg void OnUpdateSharedCommandState(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
