// Show-command results (stand-in): their table template and result windows.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class ShowcmdpanelCenter : public CModhubBase {
    MODHUB_CENTRE(ShowcmdpanelCenter, "ShowcmdpanelCenter", "")
public:
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("ShowcmdpanelCenter::CreateDocTemplates"); }
    virtual void Cleanup() { OUTSIDE_RECORD("ShowcmdpanelCenter::Cleanup"); }
};
