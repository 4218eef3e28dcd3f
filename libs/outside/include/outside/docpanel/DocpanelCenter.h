// Network documentation (stand-in): the documentation generator is not
// available on this platform; it says so and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

class DocpanelCenter : public CModhubBase {
    MODHUB_CENTRE(DocpanelCenter, "DocpanelCenter", "")
public:
    // The documentation of the workspace (given the main frame).
    virtual bool DocumentWorkspace(void* frame) {
        OUTSIDE_RECORD("DocpanelCenter::DocumentWorkspace");
        return outside::TellNotAvailable(kDocumentation);
    }
    static constexpr const char* kDocumentation = "Network documentation";
};
