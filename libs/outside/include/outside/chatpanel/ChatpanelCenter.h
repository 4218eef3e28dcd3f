// Chat (stand-in); told when the main window goes.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class ChatpanelCenter : public CModhubBase {
    MODHUB_CENTRE(ChatpanelCenter, "ChatpanelCenter", "")
public:
    virtual void OnClosing() { OUTSIDE_RECORD("ChatpanelCenter::OnClosing"); }
};
