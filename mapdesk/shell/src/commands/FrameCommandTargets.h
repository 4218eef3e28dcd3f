// The main frame's command targets, one per group of commands, in the fixed
// order in which the frame offers them a command that its own routing left
// unanswered. The shared command-state rules come last, so that a group's
// own update handler decides first.
#pragma once

#include "mfc/CCmdTarget.h"

#include <memory>
#include <vector>

class CMainFrame;

class FrameCommandTargets {
public:
    explicit FrameCommandTargets(CMainFrame& frame);
    ~FrameCommandTargets();

    // Offers the command to each target in turn; TRUE when one took it.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // Runs a command of one of the targets as its button would.
    BOOL Run(UINT nID) { return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }
    const std::vector<std::unique_ptr<CCmdTarget>>& Targets() const { return m_targets; }

private:
    std::vector<std::unique_ptr<CCmdTarget>> m_targets;
};
