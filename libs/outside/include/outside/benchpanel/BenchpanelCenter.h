// Workspace and baseline GUI (stand-in): the frame hand-over, the busy query
// asked before the workspace windows close and the delayed start-up work.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class BenchpanelCenter : public CModhubBase {
    MODHUB_CENTRE(BenchpanelCenter, "BenchpanelCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("BenchpanelCenter::SetMainFrame"); }
    // True while the workspace pane is busy with work of its own.
    virtual bool IsBusy() { return false; }
    virtual void DelayedOperation() { OUTSIDE_RECORD("BenchpanelCenter::DelayedOperation"); }
    virtual void Synchronise(int how) { OUTSIDE_RECORD("BenchpanelCenter::Synchronise"); }
    virtual void Cleanup() { OUTSIDE_RECORD("BenchpanelCenter::Cleanup"); }
};
