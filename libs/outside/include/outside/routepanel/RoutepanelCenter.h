// Route tables (stand-in): the route-table panes of the bottom group.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class RoutepanelCenter : public CModhubBase {
    MODHUB_CENTRE(RoutepanelCenter, "RoutepanelCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("RoutepanelCenter::SetMainFrame"); }
    virtual void SetCallback(void* callback) { OUTSIDE_RECORD("RoutepanelCenter::SetCallback"); }
    virtual void SetEnabled(bool on) { OUTSIDE_RECORD("RoutepanelCenter::SetEnabled"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("RoutepanelCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("RoutepanelCenter::Cleanup"); }
};
