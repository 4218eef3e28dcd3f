// The frame's topology commands: the topology built again or afresh, and saving the workspace with its maps.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameTopologyCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameTopologyCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    // The topology built again, and saving what is open.
    afx_msg void OnRebuildTopology();
    afx_msg void OnBuildTopology();
    afx_msg void OnSaveWorkspace();
    afx_msg void OnUpdateSaveWorkspace(CCmdUI* pCmdUI);
    void VerifyOpenMaps();

    DECLARE_MESSAGE_MAP()
};
