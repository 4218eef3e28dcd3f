// The frame's procedure commands: the studio, the result manager, runs on the map on screen and the output
// pane's title.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameProcedureCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameProcedureCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnOpenProcedureStudio();
    afx_msg void OnActiveStudioFrame();
    afx_msg void OnShowResultManager();
    afx_msg void OnRunProceduresOnMap();
    afx_msg void OnOutputPaneTitle();

    DECLARE_MESSAGE_MAP()
};
