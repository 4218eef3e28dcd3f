// The route-propagation window and the operations on saved propagations:
// not in this version yet (the analysis itself is Pathpanel's
// RoutePropagation). Only instantiated by the main frame.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class GuiPropagationCenter : public CModhubBase {
    MODHUB_CENTRE(GuiPropagationCenter, "GuiPropagationCenter", "")
public:
    // The route-propagation window.
    virtual bool ShowPropagation(int mode, int flags) { return outside::TellNotYet(kPropagationWindow); }
    // One operation (its number) on a saved route propagation (its name).
    virtual bool RunPropagationOperation(int operation, const std::string& propagation) {
        OUTSIDE_RECORD("GuiPropagationCenter::RunPropagationOperation");
        return outside::TellNotYet(kPropagationOperations);
    }
    static constexpr const char* kPropagationWindow = "The route propagation window";
    static constexpr const char* kPropagationOperations = "Working on a saved route propagation";
};
