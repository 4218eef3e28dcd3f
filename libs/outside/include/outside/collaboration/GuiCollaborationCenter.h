// Collaboration (stand-in): map sharing between users of a shared workspace.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // A map's collaboration commands by command id: the names of the map's
    // devices and LAN segments and the main window (34006, 34008, 34167),
    // or (sub type, name) of its workspace devices and the main window's
    // handle (34007). Shared workspaces are not on this platform.
    virtual bool RunMapCommand(unsigned command, const std::vector<std::string>& devices,
                               const std::vector<std::string>& lanSegments, void* mainWindow) {
        OUTSIDE_RECORD("GuiCollaborationCenter::RunMapCommand " + std::to_string(command));
        return outside::TellNotAvailable(kSharedWorkspace);
    }
    virtual bool RunMapDeviceTypesCommand(unsigned command,
                                          const std::vector<std::pair<int, std::string>>& devices,
                                          void* mainWindowHandle) {
        OUTSIDE_RECORD("GuiCollaborationCenter::RunMapDeviceTypesCommand " + std::to_string(command));
        return outside::TellNotAvailable(kSharedWorkspace);
    }
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiCollaborationCenter::SetMainFrame"); }
    virtual void Cleanup() { OUTSIDE_RECORD("GuiCollaborationCenter::Cleanup"); }
};
