// Route propagation (stand-in); only instantiated by the main frame.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/NotAvailable.h"

class GuiPropagationCenter : public CModhubBase {
    MODHUB_CENTRE(GuiPropagationCenter, "GuiPropagationCenter", "")
public:
    // The route-propagation window: not available here.
    virtual bool ShowPropagation(int mode, int flags) { return outside::TellNotAvailable(kPropagation); }
    static constexpr const char* kPropagation = "Route propagation";
};
