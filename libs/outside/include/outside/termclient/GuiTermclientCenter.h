// Command-line windows to devices (stand-in). Terminal sessions to devices
// are not available on this platform.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class CWnd;

// How the command-line window module calls back into the GUI: the workspace
// tree, the path dialog, the mini-maps and live access. Deleted through the
// implementing class (no virtual destructor).
class ICliCallFunction {
public:
    virtual int LocateDeviceChild(int deviceType, const std::string& hostName,
                                  const std::string& childText) = 0;
    virtual void DiscoverPathFromIp(const std::string& source, const std::string& destination,
                                    const std::string& mask) = 0;
    // messageText comes in and may carry the refusal back out.
    virtual bool DropDeviceOnMiniMap(const std::string& deviceText, std::string& messageText) = 0;
    virtual bool ShowPathOnMiniMap(int value, void* pathObject, CWnd* parent) = 0;
    virtual int LocateDevice(int ignored, const std::string& hostName) = 0;
    virtual void RunLiveAccess(const std::string& deviceName, const std::string& firstText, int deviceType,
                               bool flag, const std::string& secondText) = 0;

protected:
    ~ICliCallFunction() = default;
};

class GuiTermclientCenter : public CModhubBase {
    MODHUB_CENTRE(GuiTermclientCenter, "GuiTermclientCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiTermclientCenter::SetMainFrame"); }
    virtual void SetCliCallback(ICliCallFunction* callback) {
        OUTSIDE_RECORD("GuiTermclientCenter::SetCliCallback");
        m_callback = callback;
    }
    ICliCallFunction* GetCliCallback() const { return m_callback; }
    virtual void CloseAll() { OUTSIDE_RECORD("GuiTermclientCenter::CloseAll"); }
    // A command-line window to a device (by name, or by address when the
    // name is empty): not available here.
    virtual bool OpenCliWindow(const std::string& device, const std::string& address, int type) {
        return outside::TellNotAvailable(kCliSessions);
    }
    // A command-line session to a device or address that runs the command
    // (target, 0, 0, command text): not available here.
    virtual bool OpenCliSession(const std::string& target, int a, int b, const std::string& command) {
        OUTSIDE_RECORD("GuiTermclientCenter::OpenCliSession " + target);
        return outside::TellNotAvailable(kCliSessions);
    }
    // Hands a text to the open command-line window: not available here.
    virtual bool PassTextToCli(const std::string& text) {
        OUTSIDE_RECORD("GuiTermclientCenter::PassTextToCli");
        return outside::TellNotAvailable(kCliSessions);
    }
    static constexpr const char* kCliSessions = "A command-line session to a device";

private:
    ICliCallFunction* m_callback = nullptr;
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
