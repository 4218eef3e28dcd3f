// Path drawing GUI (stand-in): the path panes and their mediator.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <cstdint>

class CBaseProperty;

class PathpanelCenter : public CModhubBase {
    MODHUB_CENTRE(PathpanelCenter, "PathpanelCenter", "")
public:
    // The route-propagation definitions of a workspace document manager (the
    // manager, 1, the user): not available here.
    virtual bool ShowPropagationDefinitions(void* manager, int mode, const std::string& user) {
        return outside::TellNotAvailable(kPropagation);
    }
    static constexpr const char* kPropagation = "Route propagation";
    virtual void SetMediator(void* mediator, void* frame) { OUTSIDE_RECORD("PathpanelCenter::SetMediator"); }
    virtual void WorkspaceClosed() { OUTSIDE_RECORD("PathpanelCenter::WorkspaceClosed"); }
    virtual void ClearPaths() { OUTSIDE_RECORD("PathpanelCenter::ClearPaths"); }
    virtual void ClearLog() { OUTSIDE_RECORD("PathpanelCenter::ClearLog"); }
    virtual void Cleanup() { OUTSIDE_RECORD("PathpanelCenter::Cleanup"); }
    // Path objects are not drawn on this platform's maps, so there is no path
    // source: none is made and no source shows a path.
    virtual CBaseProperty* CreatePathProperty(void* pathNode) { return nullptr; }
    virtual bool IsPropertyOfPath(CBaseProperty* source, void* pathObject) { return false; }
    virtual bool IsPropertyOfPathId(CBaseProperty* source, std::uint64_t id) { return false; }
};
