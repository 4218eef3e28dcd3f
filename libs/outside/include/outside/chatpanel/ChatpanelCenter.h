// Chat (stand-in); told when the main window goes.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/NotAvailable.h"

#include "outside/CallLog.h"
#include <cstdint>
#include <string>

class ChatpanelCenter : public CModhubBase {
    MODHUB_CENTRE(ChatpanelCenter, "ChatpanelCenter", "")
public:
    virtual void OnClosing() { OUTSIDE_RECORD("ChatpanelCenter::OnClosing"); }
    // The IM client: it never starts here.
    virtual bool IsStarted() { return false; }
    virtual bool Start(int flags) { return outside::TellNotAvailable(kIm); }
    virtual bool ShowContacts() { return outside::TellNotAvailable(kIm); }
    virtual bool PassMessage(int flags, std::uintptr_t wParam, std::intptr_t lParam) {
        return outside::TellNotAvailable(kIm);
    }
    static constexpr const char* kIm = "Instant messaging";
    // A file another engineer sent (its object type and path), unpacked and
    // opened by the module of its kind: not available here.
    virtual bool OpenReceivedFile(std::intptr_t objectType, const std::string& path) {
        OUTSIDE_RECORD("ChatpanelCenter::OpenReceivedFile " + path);
        return outside::TellNotAvailable(kReceivedFiles);
    }
    static constexpr const char* kReceivedFiles = "Opening files sent by other engineers";
    // Sends a workspace object (its kind and file) to other engineers.
    virtual bool ShareObject(int flags, const std::string& objectType, const std::string& path) {
        OUTSIDE_RECORD("ChatpanelCenter::ShareObject " + objectType);
        return outside::TellNotAvailable(kSharing);
    }
    static constexpr const char* kSharing = "Sharing workspace objects with other engineers";
};
