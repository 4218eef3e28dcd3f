// Data-source combo (stand-in): two table templates at start-up.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class SourcepickerCenter : public CModhubBase {
    MODHUB_CENTRE(SourcepickerCenter, "SourcepickerCenter", "")
public:
    // The data-source windows: not available here.
    virtual bool ShowDataSources() { return outside::TellNotAvailable(kDataSources); }
    virtual bool ShowDataSourceSettings() { return outside::TellNotAvailable(kDataSources); }
    static constexpr const char* kDataSources = "The data source of live devices";
    virtual void CreateDocTemplates() { OUTSIDE_RECORD("SourcepickerCenter::CreateDocTemplates"); }
    virtual void CreateSettingTemplates() { OUTSIDE_RECORD("SourcepickerCenter::CreateSettingTemplates"); }
};
