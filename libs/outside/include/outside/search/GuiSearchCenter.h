// The workspace's search pane and its mediator (stand-in). The map index
// behind it is Findindex's; the pane itself is not in this version yet, and
// each of its entries says so and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

inline constexpr const char* kFullTextSearch = "Full-text search";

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
    // The search window of the workspace.
    virtual bool Search() { return outside::TellNotYet(kSearch); }
    static constexpr const char* kSearch = "Searching the workspace";
    // No search of the workspace can run here.
    virtual bool IsSearchRunning() { return false; }
    virtual void SetSearchState(int a, int b) { OUTSIDE_RECORD("GuiSearchCenter::SetSearchState"); }
    virtual void Reset() { OUTSIDE_RECORD("GuiSearchCenter::Reset"); }
    virtual void SetPaneState(int flag) {
        OUTSIDE_RECORD("GuiSearchCenter::SetPaneState " + std::to_string(flag));
    }
    // The search option the ribbon's check box shows.
    virtual bool GetSearchOption() { return m_searchOption; }
    virtual void SetSearchOption(bool on) { m_searchOption = on; }
    virtual bool OpenSearch() { return outside::TellNotYet(kFullTextSearch); }
    // The search group's options at a screen point.
    virtual bool ShowSearchOptions(int x, int y) { return outside::TellNotYet(kFullTextSearch); }

private:
    SearchModuleMediator* m_mediator = nullptr;
    bool m_searchOption = false;
};

// The search tip of the full search (given the main frame).
class GuiFullSearchCenter : public CModhubBase {
    MODHUB_CENTRE(GuiFullSearchCenter, "GuiFullSearchCenter", "")
public:
    virtual bool ShowSearchTip(void* frame) { return outside::TellNotYet(kFullTextSearch); }
};

// The parser centre of the full-text search, which must exist before the
// main window does.
class FindindexParserCenter : public CModhubBase {
    MODHUB_CENTRE(FindindexParserCenter, "FindindexParserCenter", "")
};
