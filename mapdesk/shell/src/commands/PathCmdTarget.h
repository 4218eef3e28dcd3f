// The frame's path commands: the traffic path, route tables, device commands on the Workspace pane's device
// and the trace route results.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFramePathCmdTarget : public CFrameCmdTarget {
public:
    explicit CFramePathCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    // The path group.
    afx_msg void OnCalculatePath();
    afx_msg void OnRouteTable();
    afx_msg void OnTreeDeviceCommand(UINT id);
    afx_msg void OnTraceRouteResults();

    DECLARE_MESSAGE_MAP()
};
