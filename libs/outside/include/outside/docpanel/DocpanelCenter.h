// Network documentation (stand-in): the documentation generator is not in
// this version yet; it says so and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>
#include <vector>

class DocpanelCenter : public CModhubBase {
    MODHUB_CENTRE(DocpanelCenter, "DocpanelCenter", "")
public:
    // The documentation of the workspace (given the main frame).
    virtual bool DocumentWorkspace(void* frame) {
        OUTSIDE_RECORD("DocpanelCenter::DocumentWorkspace");
        return outside::TellNotYet(kDocumentation);
    }
    // The documentation of maps (the main frame, the map files, further
    // files): the maps are the caller's, who deletes those it made afterwards.
    virtual bool DocumentMaps(void* frame, const std::vector<std::string>& maps,
                              const std::vector<std::string>& others) {
        OUTSIDE_RECORD("DocpanelCenter::DocumentMaps");
        return outside::TellNotYet(kDocumentation);
    }
    // The documentation of device groups (the main frame, map files, the
    // groups' names).
    virtual bool DocumentDeviceGroups(void* frame, const std::vector<std::string>& maps,
                                      const std::vector<std::string>& groups) {
        OUTSIDE_RECORD("DocpanelCenter::DocumentDeviceGroups " + std::to_string(groups.size()));
        return outside::TellNotYet(kDocumentation);
    }
    static constexpr const char* kDocumentation = "Network documentation";
};
