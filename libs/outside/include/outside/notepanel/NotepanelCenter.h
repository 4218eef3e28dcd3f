// Design notes (stand-in).
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class NotepanelCenter : public CModhubBase {
    MODHUB_CENTRE(NotepanelCenter, "NotepanelCenter", "")
public:
    virtual void Init() { OUTSIDE_RECORD("NotepanelCenter::Init"); }
    virtual void WorkspaceClosing() { OUTSIDE_RECORD("NotepanelCenter::WorkspaceClosing"); }
    virtual void Cleanup() { OUTSIDE_RECORD("NotepanelCenter::Cleanup"); }
    // The design-reader tip of a map object (its device or object name) in a
    // map view: not available here.
    virtual bool ShowTip(const std::string& title, void* view) {
        return outside::TellNotAvailable(kDesignReader);
    }
    static constexpr const char* kDesignReader = "The design reader";
};
