// Full-text search (stand-in): the search pane and its mediator.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <string>

class GuiSearchCenter : public CModhubBase {
    MODHUB_CENTRE(GuiSearchCenter, "GuiSearchCenter", "")
public:
    virtual void SetMediator(void* mediator, void* frame) { OUTSIDE_RECORD("GuiSearchCenter::SetMediator"); }
    virtual void SetSearchState(int a, int b) { OUTSIDE_RECORD("GuiSearchCenter::SetSearchState"); }
    virtual void Reset() { OUTSIDE_RECORD("GuiSearchCenter::Reset"); }
    virtual void SetPaneState(int flag) {
        OUTSIDE_RECORD("GuiSearchCenter::SetPaneState " + std::to_string(flag));
    }
};

// The search centres that must exist before the main window does.
class FindindexCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexCenter, "FindindexCenter", "")
};
class FindindexParserCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexParserCenter, "FindindexParserCenter", "")
};
