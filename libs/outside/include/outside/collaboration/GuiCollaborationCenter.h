// Collaboration (stand-in): map sharing between users of a shared workspace.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class GuiCollaborationCenter : public CModhubBase {
    MODHUB_CENTRE(GuiCollaborationCenter, "GuiCollaborationCenter", "")
public:
    // Import and export of workspace data with other engineers: not available here.
    virtual bool Import(void* frame) { return outside::TellNotAvailable(kCollaboration); }
    virtual bool Export(void* frame) { return outside::TellNotAvailable(kCollaboration); }
    static constexpr const char* kCollaboration = "Sharing workspace data with other engineers";
    // A collaboration command on one device (name and device type): not
    // available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiCollaborationCenter::SetMainFrame"); }
    virtual void Cleanup() { OUTSIDE_RECORD("GuiCollaborationCenter::Cleanup"); }
};
