// Command-line windows to devices (stand-in). Terminal sessions to devices
// are not available on this platform.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class GuiTermclientCenter : public CModhubBase {
    MODHUB_CENTRE(GuiTermclientCenter, "GuiTermclientCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("GuiTermclientCenter::SetMainFrame"); }
    virtual void SetCliCallback(void* callback) { OUTSIDE_RECORD("GuiTermclientCenter::SetCliCallback"); }
    virtual void CloseAll() { OUTSIDE_RECORD("GuiTermclientCenter::CloseAll"); }
};

class CCliManager {
public:
    static void Cleanup() { OUTSIDE_RECORD("CCliManager::Cleanup"); }
};
