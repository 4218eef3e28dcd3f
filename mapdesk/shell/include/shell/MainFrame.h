// The main window: an MDI frame with the ribbon, the status bar and the tab
// client. Commands reach it through the framework's routing.
#pragma once

#include "mfc/CFrameWnd.h"
#include "xtp/Xtp.h"

#include <memory>

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    CXTPCommandBars* GetCommandBars() const { return commandBars_.get(); }
    CXTPStatusBar& GetStatusBar() { return statusBar_; }
    CXTPTabClientWnd& GetTabClient() { return tabClient_; }
    CXTPDockingPaneManager& GetDockingPaneManager() { return paneManager_; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL CreateRibbonBar();

    std::unique_ptr<CXTPCommandBars> commandBars_;
    CXTPStatusBar statusBar_;
    CXTPTabClientWnd tabClient_;
    CXTPDockingPaneManager paneManager_;

    DECLARE_MESSAGE_MAP()
};
