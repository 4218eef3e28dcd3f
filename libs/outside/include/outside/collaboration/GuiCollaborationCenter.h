// Collaboration (stand-in): map sharing between users of a shared workspace.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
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
    // The collaboration commands of the main frame on a shared workspace
    // (check-in and check-out of maps, the lock list, the review queue, the
    // server's change notes ...), by the centre's operation number and the
    // frame's argument: shared workspaces are not on this platform.
    virtual bool RunFrameCommand(int operation, void* frame, std::intptr_t argument) {
        OUTSIDE_RECORD("GuiCollaborationCenter::RunFrameCommand " + std::to_string(operation));
        return outside::TellNotAvailable(kSharedWorkspace);
    }
    static constexpr const char* kSharedWorkspace = "Collaboration on a shared workspace";
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiCollaborationCenter::SetMainFrame"); }
    virtual void Cleanup() { OUTSIDE_RECORD("GuiCollaborationCenter::Cleanup"); }
};
