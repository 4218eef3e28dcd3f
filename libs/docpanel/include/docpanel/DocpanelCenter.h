// Network documentation: the documentation generator, reached through its
// Modhub centre. Each operation asks the engineer which blocks to include and
// where to write, drives the caller's INetworkDocAction through one run
// (LoadMaps first, Reset last) and writes one document as an OpenDocument
// text file and, beside it, a PDF. The action stays the caller's.
#pragma once

#include "modhub/CModhubBase.h"

#include <string>
#include <vector>

class INetworkDocAction;

class DocpanelCenter : public CModhubBase {
    MODHUB_CENTRE(DocpanelCenter, "DocpanelCenter", "")
public:
    // The documentation of the workspace (given the main frame): the maps
    // and device groups the caller names.
    virtual bool DocumentWorkspace(void* frame, INetworkDocAction& action,
                                   const std::vector<std::string>& maps,
                                   const std::vector<std::string>& groups);
    // The documentation of maps (the main frame, the map files, further
    // files): the maps are the caller's, who deletes those it made afterwards.
    virtual bool DocumentMaps(void* frame, INetworkDocAction& action, const std::vector<std::string>& maps,
                              const std::vector<std::string>& others);
    // The documentation of device groups (the main frame, map files, the
    // groups' names).
    virtual bool DocumentDeviceGroups(void* frame, INetworkDocAction& action,
                                      const std::vector<std::string>& maps,
                                      const std::vector<std::string>& groups);
    static constexpr const char* kDocumentation = "Network documentation";
};
