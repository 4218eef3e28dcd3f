// Path drawing GUI (stand-in): the path panes and their mediator.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>

class CBaseProperty;

class PathpanelCenter : public CModhubBase {
    MODHUB_CENTRE(PathpanelCenter, "PathpanelCenter", "")
public:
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
    // The traffic path pane (a path text, a flag, the main frame).
    virtual bool OpenTrafficPath(const std::string& path, int flag, void* frame) {
        OUTSIDE_RECORD("PathpanelCenter::OpenTrafficPath");
        return outside::TellNotAvailable(kTrafficPath);
    }
    static constexpr const char* kTrafficPath = "Drawing traffic paths";
};
