// Path drawing GUI (stand-in): the path panes and their mediator.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class PathpanelCenter : public CModhubBase {
    MODHUB_CENTRE(PathpanelCenter, "PathpanelCenter", "")
public:
    virtual void SetMediator(void* mediator, void* frame) { OUTSIDE_RECORD("PathpanelCenter::SetMediator"); }
    virtual void WorkspaceClosed() { OUTSIDE_RECORD("PathpanelCenter::WorkspaceClosed"); }
    virtual void ClearPaths() { OUTSIDE_RECORD("PathpanelCenter::ClearPaths"); }
    virtual void ClearLog() { OUTSIDE_RECORD("PathpanelCenter::ClearLog"); }
    virtual void Cleanup() { OUTSIDE_RECORD("PathpanelCenter::Cleanup"); }
};
