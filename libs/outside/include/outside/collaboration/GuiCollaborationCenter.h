// Collaboration (stand-in): map sharing between users of a shared workspace.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class GuiCollaborationCenter : public CModhubBase {
    MODHUB_CENTRE(GuiCollaborationCenter, "GuiCollaborationCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiCollaborationCenter::SetMainFrame"); }
    virtual void Cleanup() { OUTSIDE_RECORD("GuiCollaborationCenter::Cleanup"); }
};
