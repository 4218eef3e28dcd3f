// The view of a design map: one page view per page of the package inside the
// sheet tabs, one shown at a time, and the mediator through which the
// document and the rest of the program reach the pages.
#pragma once

#include "chartroom/INetMapMediator.h"
#include "corelib/FrameMessages.h"
#include "maps/CQVExcelTabCtrl.h"

#include "mfc/CView.h"

#include <memory>

class CTopologyView;
class CTopologyBaseDoc;
namespace chartroom {
class MapPages;
}

// Commands of the tab menu.
enum PageMenuId : UINT {
    ID_PAGE_INSERT_L3 = 1001,
    ID_PAGE_INSERT_L2 = 1002,
    ID_PAGE_DELETE = 1003,
    ID_PAGE_RENAME = 1004,
};

constexpr UINT kTabCtrlId = 100000;
constexpr const char* kDeletePageQuestion = "Are you sure you want to delete the map page?";
// Sent to a page that is shown again while its monitor chart is active, so
// that the chart follows it.
constexpr UINT kCmdShowMonitorChart = 34386;

class CExcelTabView : public CView, public INetMapMediator {
    DECLARE_DYNCREATE(CExcelTabView)
public:
    CExcelTabView();
    ~CExcelTabView() override;

    // --- INetMapMediator ---
    void GetNetMaps(std::vector<canvas::CNetMap*>& maps) override;
    void GetPageWindows(std::vector<CWnd*>& windows) override;
    bool IsModified() override;
    bool NeedSaveDialog() override;
    canvas::CNetMap* GetActiveNetMap() override;
    CWnd* GetActivePageWindow() override;
    bool SavePages(bool zip, CProgressInfo* progress) override;
    bool LoadPages(const std::vector<std::string>& pageFiles, CProgressInfo* progress) override;
    void RemovePageViews() override;
    CWnd* InsertPage(int mapType, const char* name, bool keepStatus) override;
    void ActivatePageByName(const std::string& name) override;
    void ActivatePageWindow(CWnd* page) override;
    void ActivatePage(int index) override;
    int SaveMapAs(const std::string& newName, const std::string& packagePath) override;
    CWnd* GetCurrentMapNote() override { return nullptr; }
    void SetPageStateByMap(canvas::CNetMap* map, CProgressInfo* progress, bool showProgress) override;
    void SetMasterPage(int index, CProgressInfo* progress, bool showProgress) override;
    int ActivateFirstMasterPage() override;
    bool IsMasterMap(canvas::CNetMap* map) override;
    bool IsMasterPage(int index) override;

    // The page view of a map (made with the tab control as parent).
    CTopologyView* AddPageView(canvas::CNetMap* map, bool initialUpdate, bool select);
    CQVExcelTabCtrl* GetTabCtrl() const { return m_pTabCtrl.get(); }
    CTopologyView* GetPageView(int index) const;
    int GetPageCount() const;
    std::string GetPageTabText(int index, bool withPrefix) const;
    void SetPageTabText(int index, bool master);

    // The tab menu and its commands; index-based forms are what the menu
    // runs at the clicked tab.
    void OnTabRightClick(CPoint screen);
    void OnInsertL3Page();
    void OnInsertL2Page();
    void OnDeletePage(CPoint screen);
    void OnRenamePage(CPoint screen);
    // The tab under a point in screen coordinates, or -1.
    int TabAtScreenPoint(CPoint screen) const;
    bool DeletePageAt(int index);
    bool RenamePageAt(int index);
    // A click on a tab, after the tab row has changed its selection.
    void OnTabSelected(int index);
    // The open workspace is the master page's: a command that changes or
    // leaves the master page first asks whether it can be let go (false,
    // with the reason shown where there is one, when it cannot).
    static bool CanReleaseWorkspace();

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnTabRButtonUpMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CTopologyBaseDoc* GetMapDocument() const;
    chartroom::MapPages* Pages() const;
    void InsertPageOfType(int mapType);
    void ActivatePageView(int index);
    void SwitchPage(int oldIndex, int newIndex);
    void ShowPage(int index, bool show);
    // A page that has just become the shown one: visible, the frame's active
    // view, the validate-map pane's map, and its monitor chart again.
    void ShowActivatedPage(int index);

    std::unique_ptr<CQVExcelTabCtrl> m_pTabCtrl;
    int m_nNextPageId = 1;
    std::vector<CWnd*> m_detachedPages;
};
