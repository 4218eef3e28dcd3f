// Design notes (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class NotepanelCenter : public CModhubBase {
    MODHUB_CENTRE(NotepanelCenter, "NotepanelCenter", "")
public:
    virtual void Init() { OUTSIDE_RECORD("NotepanelCenter::Init"); }
    virtual void WorkspaceClosing() { OUTSIDE_RECORD("NotepanelCenter::WorkspaceClosing"); }
    virtual void Cleanup() { OUTSIDE_RECORD("NotepanelCenter::Cleanup"); }
};
