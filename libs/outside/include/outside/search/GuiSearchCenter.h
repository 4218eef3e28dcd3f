// Full-text search (stand-in): the search pane and its mediator.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

class GuiSearchCenter : public CModhubBase {
    MODHUB_CENTRE(GuiSearchCenter, "GuiSearchCenter", "")
public:
    // The search window of the workspace: not available here.
    virtual bool Search() { return outside::TellNotAvailable(kSearch); }
    static constexpr const char* kSearch = "Searching the workspace";
    virtual void SetMediator(void* mediator, void* frame) { OUTSIDE_RECORD("GuiSearchCenter::SetMediator"); }
    virtual void SetSearchState(int a, int b) { OUTSIDE_RECORD("GuiSearchCenter::SetSearchState"); }
    virtual void Reset() { OUTSIDE_RECORD("GuiSearchCenter::Reset"); }
};

// The search centres that must exist before the main window does.
class FindindexCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexCenter, "FindindexCenter", "")
};
class FindindexParserCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexParserCenter, "FindindexParserCenter", "")
};
