// The session's commands of the frame: another account on the running session, the password changed and the
// local benchmark.
#pragma once

#include "commands/FrameCmdTarget.h"

class CFrameSessionCmdTarget : public CFrameCmdTarget {
public:
    explicit CFrameSessionCmdTarget(CMainFrame& frame) : CFrameCmdTarget(frame) {}

    afx_msg void OnLocalBenchmark();
    afx_msg void OnChangePassword();
    // Another account on the running session.
    afx_msg void OnSwitchUser();
    bool CloseMapsForSwitch();

    DECLARE_MESSAGE_MAP()
};
