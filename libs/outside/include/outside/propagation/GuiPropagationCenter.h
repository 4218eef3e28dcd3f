// Route propagation (stand-in); only instantiated by the main frame.
#pragma once

#include "modhub/CModhubBase.h"

class GuiPropagationCenter : public CModhubBase {
    MODHUB_CENTRE(GuiPropagationCenter, "GuiPropagationCenter", "")
};
