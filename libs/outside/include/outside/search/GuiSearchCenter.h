// Full-text search (stand-in): the search pane and its mediator.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"

#include <string>

// How the search module calls back into the GUI: its pane, opening a result
// and the image of a result.
class SearchModuleMediator {
public:
    virtual ~SearchModuleMediator() = default;
    virtual void ShowPane(unsigned paneId) = 0;
    virtual void OpenResult(int itemType, int ignored, const std::string& itemText) = 0;
    virtual int GetFirstValue() = 0;
    virtual int GetSecondValue() = 0;
    virtual int GetItemImage(const std::string& itemText, int itemType) = 0;
    virtual void SetPaneTitle(unsigned paneId, const std::string& title) = 0;
};

class GuiSearchCenter : public CModhubBase {
    MODHUB_CENTRE(GuiSearchCenter, "GuiSearchCenter", "")
public:
    virtual void SetMediator(SearchModuleMediator* mediator, void* frame) {
        OUTSIDE_RECORD("GuiSearchCenter::SetMediator");
        m_mediator = mediator;
    }
    SearchModuleMediator* GetMediator() const { return m_mediator; }
    virtual void SetSearchState(int a, int b) { OUTSIDE_RECORD("GuiSearchCenter::SetSearchState"); }
    virtual void Reset() { OUTSIDE_RECORD("GuiSearchCenter::Reset"); }

private:
    SearchModuleMediator* m_mediator = nullptr;
};

// The search centres that must exist before the main window does.
class FindindexCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexCenter, "FindindexCenter", "")
};
class FindindexParserCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexParserCenter, "FindindexParserCenter", "")
};
