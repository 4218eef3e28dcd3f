// Command-line windows to devices (stand-in). Terminal sessions to devices
// are not available on this platform.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class GuiTermclientCenter : public CModhubBase {
    MODHUB_CENTRE(GuiTermclientCenter, "GuiTermclientCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiTermclientCenter::SetMainFrame"); }
    virtual void SetCliCallback(void* callback) { OUTSIDE_RECORD("GuiTermclientCenter::SetCliCallback"); }
    virtual void CloseAll() { OUTSIDE_RECORD("GuiTermclientCenter::CloseAll"); }
    // A command-line window to a device (by name, or by address when the
    // name is empty): not available here.
    virtual bool OpenCliWindow(const std::string& device, const std::string& address, int type) {
        return outside::TellNotAvailable(kCliSessions);
    }
    static constexpr const char* kCliSessions = "Command-line sessions to devices";
};

class CCliManager {
public:
    // The address tip of the command-line module (text, address, where,
    // flag): not available here.
    static bool OnTipIp(const std::string& text, const std::string& address, int x, int y, bool flag) {
        return outside::TellNotAvailable(GuiTermclientCenter::kCliSessions);
    }
    static void Cleanup() { OUTSIDE_RECORD("CCliManager::Cleanup"); }
};
