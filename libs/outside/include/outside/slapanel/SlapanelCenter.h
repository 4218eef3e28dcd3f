// Live access and IP SLA (stand-in). Live access to devices is not available
// on this platform.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <string>

class SlapanelCenter : public CModhubBase {
    MODHUB_CENTRE(SlapanelCenter, "SlapanelCenter", "")
public:
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("SlapanelCenter::SetMainFrame"); }
    virtual bool IsDiscovering() { return false; }
    virtual std::string GetPaneTitle(int paneId) { return "IP Accounting"; }
    virtual void OnClosing() { OUTSIDE_RECORD("SlapanelCenter::OnClosing"); }
    virtual void Cleanup() { OUTSIDE_RECORD("SlapanelCenter::Cleanup"); }
};
