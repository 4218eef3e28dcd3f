// Data-source combo (stand-in): two table templates at start-up.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class SourcepickerCenter : public CModhubBase {
    MODHUB_CENTRE(SourcepickerCenter, "SourcepickerCenter", "")
public:
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("SourcepickerCenter::CreateDocTemplates"); }
    virtual void CreateSettingTemplates() { OUTSIDE_RECORD("SourcepickerCenter::CreateSettingTemplates"); }
};
