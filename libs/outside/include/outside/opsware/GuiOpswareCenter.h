// Server automation centre (stand-in): its tasks are not available on this
// platform.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/NotAvailable.h"

class GuiOpswareCenter : public CModhubBase {
    MODHUB_CENTRE(GuiOpswareCenter, "GuiOpswareCenter", "")
public:
    virtual bool ShowTasks() { return outside::TellNotAvailable(kAutomation); }
    static constexpr const char* kAutomation = "Running server automation tasks";
};
