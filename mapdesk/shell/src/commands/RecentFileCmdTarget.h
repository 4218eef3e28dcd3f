// The system menu's recent files: opening an entry (removed when it fails to open).
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameRecentFileCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameRecentFileCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnOpenRecentFile(UINT nID);

    DECLARE_MESSAGE_MAP()
};
