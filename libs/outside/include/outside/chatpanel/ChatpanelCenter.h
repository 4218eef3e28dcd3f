// Chat (stand-in); told when the main window goes.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/NotAvailable.h"

#include "outside/CallLog.h"
#include <cstdint>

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
};
