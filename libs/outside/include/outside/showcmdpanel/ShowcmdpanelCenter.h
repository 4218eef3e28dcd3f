// Show-command results (stand-in): their table template and result windows.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class ShowcmdpanelCenter : public CModhubBase {
    MODHUB_CENTRE(ShowcmdpanelCenter, "ShowcmdpanelCenter", "")
public:
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("ShowcmdpanelCenter::CreateDocTemplates"); }
    virtual void Cleanup() { OUTSIDE_RECORD("ShowcmdpanelCenter::Cleanup"); }
};
