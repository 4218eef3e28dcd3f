// Route propagation (stand-in); only instantiated by the main frame.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class GuiPropagationCenter : public CModhubBase {
    MODHUB_CENTRE(GuiPropagationCenter, "GuiPropagationCenter", "")
public:
    // The route-propagation window: not available here.
    virtual bool ShowPropagation(int mode, int flags) { return outside::TellNotAvailable(kPropagation); }
    // One operation (its number) on a route-propagation object (its name):
    // not available here.
    virtual bool RunPropagationOperation(int operation, const std::string& propagation) {
        OUTSIDE_RECORD("GuiPropagationCenter::RunPropagationOperation");
        return outside::TellNotAvailable(kPropagation);
    }
    static constexpr const char* kPropagation = "Route propagation";
};
